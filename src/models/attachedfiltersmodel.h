#ifndef ATTACHEDFILTERSMODEL_H
#define ATTACHEDFILTERSMODEL_H

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class MultitrackModel;
class QmlMetadata;

namespace Mlt {
class Filter;
class Producer;
class Service;
} // namespace Mlt

// The filters attached to the producer selected on the timeline (a clip, a
// track or the whole timeline), one row per MLT filter with its catalogue
// entry. Rows are ordered by kind: GPU filters, the other video filters,
// then audio filters; the producer's MLT filter list keeps its own order, and
// a row-to-MLT-position map ties the two together. Filters MLT's loader
// attached ("_loader") are never listed.
//
// The user's attaches, detaches and reorders are handed to the undo
// recorders that the window installs (the undo commands call back with
// bFromUndo set, so nothing is recorded twice). The model knows neither the
// catalogue nor the undo stack: the filter controller gives it the catalogue
// look-up, and the commands library installs the recorders. GUI thread only.
class AttachedFiltersModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
    Q_PROPERTY(QString producerTitle READ producerTitle NOTIFY trackTitleChanged)
    Q_PROPERTY(bool isProducerSelected READ isProducerSelected NOTIFY isProducerSelectedChanged)
    Q_PROPERTY(AttachedMetadataFilter filter READ filter WRITE setFilter NOTIFY filterChanged)

public:
    enum AttachedMetadataFilter
    {
        NoFilter = 0,
        VideoFilter = 1,
        AudioFilter = 2
    };
    Q_ENUM(AttachedMetadataFilter)

    enum ModelRoles
    {
        TypeDisplayRole = Qt::UserRole + 1,
        ThumbnailRole
    };

    // An attach or detach the user made, for its undo step. filter is valid
    // during the call only (a receiver that keeps it takes its own
    // reference); mltIndex is where the filter sits (attach) or sat
    // (detach) in the producer's MLT filter list.
    struct AttachEdit
    {
        QmlMetadata* metadata = nullptr;
        // Attach: the list's last row; detach: the row removed.
        int row = -1;
        // The row the filter was inserted at or removed from.
        int secondIndex = -1;
        bool attach = true;
        Mlt::Filter* filter = nullptr;
        int mltIndex = -1;
    };

    // A reorder the user made: rows and the MLT positions before the move
    // (the filter went from fromMltIndex to toMltIndex).
    struct MoveEdit
    {
        int fromRow = -1;
        int toRow = -1;
        int fromMltIndex = -1;
        int toMltIndex = -1;
    };

    using AttachRecorder = std::function<void(const AttachEdit&)>;
    using MoveRecorder = std::function<void(const MoveEdit&)>;
    // The catalogue entry that describes an MLT filter, or null.
    using MetadataLookup = std::function<QmlMetadata*(Mlt::Service&)>;

    explicit AttachedFiltersModel(QObject* parent = nullptr);
    ~AttachedFiltersModel() override;

    // The timeline whose selection decides what may be listed and attached
    // to; null (the default) for none, which refuses every attach. Not owned.
    void setTimelineModel(MultitrackModel* model) { m_timeline = model; }
    MultitrackModel* timelineModel() const { return m_timeline; }
    void setMetadataLookup(MetadataLookup lookup) { m_lookup = std::move(lookup); }
    // Empty functions (the default) record nothing.
    void setAttachRecorder(AttachRecorder recorder) { m_attachRecorder = std::move(recorder); }
    void setMoveRecorder(MoveRecorder recorder) { m_moveRecorder = std::move(recorder); }
    AttachRecorder attachRecorder() const { return m_attachRecorder; }
    MoveRecorder moveRecorder() const { return m_moveRecorder; }

    // The producer whose filters are listed; null when none is held. A held
    // producer may be invalid (it then lists nothing).
    Mlt::Producer* producer() const { return m_producer.get(); }
    // Lists the filters of producer when it is the timeline's selected
    // producer and not already listed.
    void setProducer(Mlt::Producer* producer);
    // Rebuilds the rows from producer (a model reset).
    void reset(Mlt::Producer* producer = nullptr);

    // A new wrapper, owned by the caller, of the row's filter; null without
    // a valid producer or for a row outside the list.
    Mlt::Filter* getFilter(int row) const;
    // The row's catalogue entry (may be null); null outside the list.
    QmlMetadata* getMetadata(int row) const;
    // The row's position in the producer's MLT filter list; -1 outside the list.
    int mltIndex(int row) const;
    // The row listing the MLT filter at that position; -1 for none.
    int rowOfMltIndex(int mltIndex) const;

    bool isReady() const { return m_producer != nullptr; }
    bool isProducerSelected() const { return m_producer != nullptr; }
    // The listed producer's name; for a text template, its words.
    QString producerTitle() const;
    // The row of the first word filter of a listed text template (where its
    // words are edited); -1 for any other producer.
    int textTemplateRow() const;
    AttachedMetadataFilter filter() const { return m_filter; }
    void setFilter(AttachedMetadataFilter filter);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;
    Qt::DropActions supportedDropActions() const override;
    // The drag-reorder protocol of the QML list: a drop announces its row
    // with insertRows, then removeRows of the dragged row moves it there.
    // A move that would take a row out of its kind's rows is refused.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;

    // Moves the listed producer's MLT filter at fromMltIndex to toMltIndex,
    // exactly, and moves its row to where the kind order puts it (undo and
    // redo of a reorder: rows follow MLT's order within a kind, so putting
    // MLT's list back puts the rows back). Records nothing; false when
    // either position is outside MLT's list.
    bool moveMltFilter(int fromMltIndex, int toMltIndex);
    // A new MLT filter for the entry on the engine's profile, with its
    // catalogue id and every parameter at its default value; owned by the
    // caller. Null (and a Warning) when MLT cannot make it.
    Mlt::Filter* createFilter(QmlMetadata* metadata) const;
    // Puts back a filter that an undo or redo step takes care of: attaches
    // it to the listed producer at MLT position mltIndex and lists it at
    // row (both kept within range), with the signals of an attach. Records
    // nothing. metadata null: the catalogue's entry for the filter.
    void reattach(Mlt::Filter& filter, QmlMetadata* metadata, int row, int mltIndex);

public slots:
    // Attaches a new filter made from metadata after the rows of its kind.
    void add(QmlMetadata* metadata, bool bFromUndo = false);
    // Detaches the row's filter.
    void remove(int row, bool bFromUndo = false);
    // Moves a row (fromRow -1: the last row); false when refused.
    bool move(int fromRow, int toRow, bool bFromUndo = false);
    // The row has an entry and the entry is not audio.
    Q_INVOKABLE bool isVisible(int row) const;
    void setDefaultValueForAllParemeters(Mlt::Filter* filter, QmlMetadata* metadata) const;
    void emitFiltersLoaded();
    // A filter's setting changed, which may change the title (a text
    // template's words).
    void refreshTitle() { emit trackTitleChanged(); }

signals:
    void changed();
    void readyChanged();
    void duplicateAddFailed(int row);
    void trackTitleChanged();
    void isProducerSelectedChanged();
    void filterChanged();
    void filtersLoaded();
    // A text template is listed: row is its textTemplateRow().
    void filtersLoadedForTextTemplateProducer(int row);
    void filterAdded(int row);
    void filterRemoved(int row);
    void filterMoved(int fromRow, int toRow);
    // An attach was refused because no timeline clip is selected: the window
    // tells the user (title "Tips"), after the call returns.
    void clipSelectionNeeded(const QString& title, const QString& text);
    // The listed producer is a template whose size-and-position filter is at
    // row: the window opens that filter's panel.
    void templateSizeAndPositionListed(int row);

private:
    bool hasValidProducer() const;
    // Where an entry of that kind goes: after every row of its own kind or
    // of a kind listed before it.
    int kindPosition(const QmlMetadata* metadata) const;
    QmlMetadata* lookup(Mlt::Service& filter) const;
    // Has the timeline refresh the selected clip's filter marks.
    void notifyTimeline() const;
    bool showsTimelineClip(int* trackIndex, int* clipIndex) const;
    void ownProducer();
    void joinProducer();

    std::unique_ptr<Mlt::Producer> m_producer;
    QList<QmlMetadata*> m_metaList;
    QList<int> m_mltIndexMap;
    int m_dropRow = -1;
    AttachedMetadataFilter m_filter = VideoFilter;
    MultitrackModel* m_timeline = nullptr;
    MetadataLookup m_lookup;
    AttachRecorder m_attachRecorder;
    MoveRecorder m_moveRecorder;
};

#endif // ATTACHEDFILTERSMODEL_H
