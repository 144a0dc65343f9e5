#ifndef TRACKENTRYWINDOW_H
#define TRACKENTRYWINDOW_H

#include <QAbstractListModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointF>
#include <QPointer>
#include <QVector>

// The entries of one track that lie in or near the visible part of the
// timeline, as a flat list model: the timeline view makes clip items only
// for these, so that scrolling and zooming a long timeline costs what its
// visible part costs.
//
// The source is a tree model whose root rows are tracks and whose children
// are a track's entries in time order, each with the roles "start" and
// "duration" in frames, every entry starting where the one before ends (a
// playlist, blanks included). Each row of the window is one entry of the
// track, with the source's roles and the role "entry", the entry's row in
// the source.
//
// The view tells which frames it shows. The window holds every entry that
// touches the frames it reaches: when the view leaves them, the window
// reaches anew from half a view before the view to half a view after it,
// so that scrolling moves it only every half a view, and zooming in a step
// and back out does not move it at all; after a zoom in that leaves it
// more than three views wide, it reaches anew too. So it never holds an
// entry more than two view widths away from the view.
//
// An entry keeps its row, and so its item, for as long as it stays in
// reach, also while the source adds, removes and moves entries around it.
// The rows are in no particular order: when the reach moves, the row of an
// entry it left behind is handed to an entry it takes in, so that the view
// fills the item it has with the new entry's data instead of making a new
// one.
class TrackEntryWindow : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* model READ sourceModel WRITE setSourceModel NOTIFY
                   sourceModelChanged)
    Q_PROPERTY(int track READ track WRITE setTrack NOTIFY trackChanged)
    Q_PROPERTY(QPointF view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(int firstEntry READ firstEntry NOTIFY rangeChanged)
    Q_PROPERTY(int count READ count NOTIFY rangeChanged)
    Q_PROPERTY(double reachStart READ reachStart NOTIFY reachChanged)
    Q_PROPERTY(double reachEnd READ reachEnd NOTIFY reachChanged)

public:
    // Beyond the roles a model of the program uses.
    static constexpr int EntryRole = Qt::UserRole + 0x4000;

    explicit TrackEntryWindow(QObject* parent = nullptr);

    QAbstractItemModel* sourceModel() const { return m_source; }
    void setSourceModel(QAbstractItemModel* model);
    // The track's row in the source.
    int track() const { return m_track; }
    void setTrack(int track);

    // The frames the view shows: from x up to y. One value, so that a zoom,
    // which changes where the view starts and ends, moves the window once.
    QPointF view() const { return m_view; }
    void setView(const QPointF& view);

    // The entries held: count of them from firstEntry on.
    int firstEntry() const { return m_first; }
    int count() const { return m_entryOfRow.size(); }
    // The frames whose entries the window holds.
    double reachStart() const { return m_reachStart; }
    double reachEnd() const { return m_reachEnd; }

    // The source row of a row's entry; -1 for no row.
    int entryOfRow(int row) const { return m_entryOfRow.value(row, -1); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sourceModelChanged();
    void trackChanged();
    void viewChanged();
    void rangeChanged();
    void reachChanged();

private:
    int entryCount() const;
    int entryStart(int entry) const;
    int entryEnd(int entry) const;
    // The first entry that ends after the frame; the entry count when none.
    int firstEndingAfter(double frame) const;
    // The last entry that starts at or before the frame; -1 when none.
    int lastStartingAtOrBefore(double frame) const;

    // Follows the track anew after the source, its tracks or the track
    // asked for changed: the rows are made afresh.
    void rebind();
    // Moves the reach when the view left what it needs or it is far wider
    // than the view needs.
    void updateReach();
    // Brings the rows to the entries in reach.
    void fitRows();
    // Holds the entries first to first + count - 1: the rows of entries
    // that stay are kept, those of entries that leave go to entries that
    // come, and only what is left over is added or taken away.
    void holdEntries(int first, int count);

    // The source added entries first to last: those inside the range held
    // get rows; the entries after them move on.
    void takeInEntries(int first, int last);
    // The source took away entries first to last: their rows go; the
    // entries after them move back.
    void letGoEntries(int first, int last);
    void appendRows(const QVector<int>& entries);
    // Removes rows, which need not be next to each other.
    void removeRows(QVector<int> rows);
    // The rows of the entries from first on learn their new entry.
    void renumberFrom(int first, int by);
    void entriesChanged(int first, int last, const QVector<int>& roles);
    void indexRows();

    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                       const QVector<int>& roles);
    void onRowsInserted(const QModelIndex& parent, int first, int last);
    void onRowsRemoved(const QModelIndex& parent, int first, int last);
    void onRowsMoved(const QModelIndex& source, int first, int last, const QModelIndex& target,
                     int row);

    QPointer<QAbstractItemModel> m_source;
    QList<QMetaObject::Connection> m_connections;
    int m_track = -1;
    QPersistentModelIndex m_trackIndex;
    int m_startRole = -1;
    int m_durationRole = -1;
    QPointF m_view;
    double m_reachStart = 0;
    double m_reachEnd = 0;
    bool m_hasReach = false;
    // The entries held are m_first to m_first + count() - 1.
    int m_first = 0;
    QVector<int> m_entryOfRow;
    // The row of each entry held, from m_first on.
    QVector<int> m_rowOfEntry;
};

#endif // TRACKENTRYWINDOW_H
