// The window of a track's entries that the timeline view makes clip items
// for: it holds every entry in the frames shown and none far from them,
// its rows agree with the source's entries, and the rows of entries that
// stay near keep their identity (the view keeps their items) through the
// source's edits and the view's scrolling and zooming.

#include "testsupport.h"
#include "trackentrywindow.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Tracks of named entries laid end to end, as the timeline model shows a
// playlist: roles "name", "start" and "duration".
class EntryTree : public QAbstractItemModel
{
public:
    enum Role
    {
        NameRole = Qt::UserRole + 1,
        StartRole,
        DurationRole
    };
    struct Entry
    {
        QString name;
        int length;
    };

    QVector<QVector<Entry>> tracks;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (column != 0 || row < 0 || row >= rowCount(parent))
            return QModelIndex();
        return createIndex(row, 0, parent.isValid() ? quintptr(parent.row()) : kTrack);
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid() || child.internalId() == kTrack)
            return QModelIndex();
        return createIndex(int(child.internalId()), 0, kTrack);
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (!parent.isValid())
            return tracks.size();
        return parent.internalId() == kTrack ? tracks.at(parent.row()).size() : 0;
    }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.internalId() == kTrack)
            return QVariant();
        const QVector<Entry>& track = tracks.at(int(index.internalId()));
        switch (role) {
        case NameRole:
            return track.at(index.row()).name;
        case StartRole:
            return start(int(index.internalId()), index.row());
        case DurationRole:
            return track.at(index.row()).length;
        default:
            return QVariant();
        }
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return {{NameRole, "name"}, {StartRole, "start"}, {DurationRole, "duration"}};
    }

    int start(int track, int entry) const
    {
        int frame = 0;
        for (int i = 0; i < entry; ++i)
            frame += tracks.at(track).at(i).length;
        return frame;
    }
    int entryAt(int track, const QString& name) const
    {
        for (int i = 0; i < tracks.at(track).size(); ++i)
            if (tracks.at(track).at(i).name == name)
                return i;
        return -1;
    }

    // The edits, each announced as the timeline model does: the starts of
    // the entries after it change once the edit is done.
    void insert(int track, int at, const QVector<Entry>& entries)
    {
        beginInsertRows(index(track, 0), at, at + entries.size() - 1);
        for (int i = 0; i < entries.size(); ++i)
            tracks[track].insert(at + i, entries.at(i));
        endInsertRows();
        startsMovedFrom(track, at + entries.size());
    }
    void remove(int track, int first, int last)
    {
        beginRemoveRows(index(track, 0), first, last);
        tracks[track].remove(first, last - first + 1);
        endRemoveRows();
        startsMovedFrom(track, first);
    }
    void move(int track, int from, int to)
    {
        const QModelIndex parent = index(track, 0);
        beginMoveRows(parent, from, from, parent, to > from ? to + 1 : to);
        tracks[track].move(from, to);
        endMoveRows();
        startsMovedFrom(track, qMin(from, to));
    }
    void resize(int track, int entry, int length)
    {
        tracks[track][entry].length = length;
        emit dataChanged(index(entry, 0, index(track, 0)), index(entry, 0, index(track, 0)),
                         {DurationRole});
        startsMovedFrom(track, entry + 1);
    }
    void reset(const QVector<QVector<Entry>>& content)
    {
        beginResetModel();
        tracks = content;
        endResetModel();
    }
    void insertTrack(int at)
    {
        beginInsertRows(QModelIndex(), at, at);
        tracks.insert(at, {});
        endInsertRows();
    }
    void removeTrack(int at)
    {
        beginRemoveRows(QModelIndex(), at, at);
        tracks.remove(at);
        endRemoveRows();
    }

private:
    static const quintptr kTrack = ~quintptr(0);

    void startsMovedFrom(int track, int first)
    {
        const int count = tracks.at(track).size();
        if (first < count)
            emit dataChanged(index(first, 0, index(track, 0)), index(count - 1, 0, index(track, 0)),
                             {StartRole});
    }
};

QVector<EntryTree::Entry> entries(const QString& prefix, int count, int firstLength = 10)
{
    QVector<EntryTree::Entry> made;
    for (int i = 0; i < count; ++i)
        made.append({prefix + QString::number(i), firstLength + (i * 7) % 23});
    return made;
}

// The track the window shows: 200 entries of 10 to 32 frames (4 200 frames
// in all), between two other tracks.
const int kTrack = 1;

// Whether an entry from start to end touches the frames from first to last.
bool touches(int start, int end, double first, double last)
{
    return end > first && start <= last;
}

} // namespace

Q_DECLARE_METATYPE(std::function<void(EntryTree&)>)
Q_DECLARE_METATYPE(std::function<void(TrackEntryWindow&)>)

class TestTrackEntryWindow : public QObject
{
    Q_OBJECT

private:
    using Edit = std::function<void(EntryTree&)>;
    using Move = std::function<void(TrackEntryWindow&)>;

    QScopedPointer<EntryTree> m_tree;
    QScopedPointer<TrackEntryWindow> m_window;
    QScopedPointer<QAbstractItemModelTester> m_tester;

    // What is wrong with the window: rows that are not the track's
    // entries, entries in view without a row, rows far from it.
    QStringList problems()
    {
        QStringList found;
        TrackEntryWindow& window = *m_window;
        const int track = window.track();
        if (window.rowCount() != window.count())
            found << QStringLiteral("%1 rows, count %2").arg(window.rowCount()).arg(window.count());
        const int entryCount = track < m_tree->tracks.size() ? m_tree->tracks.at(track).size() : 0;
        QSet<int> held;
        for (int row = 0; row < window.rowCount(); ++row) {
            const QModelIndex index = window.index(row);
            const int entry = index.data(TrackEntryWindow::EntryRole).toInt();
            if (held.contains(entry))
                found << QStringLiteral("row %1: entry %2 has another row too").arg(row).arg(entry);
            held.insert(entry);
            if (entry < 0 || entry >= entryCount) {
                found << QStringLiteral("row %1: no entry %2").arg(row).arg(entry);
                continue;
            }
            const QString name = m_tree->tracks.at(track).at(entry).name;
            if (index.data(EntryTree::NameRole).toString() != name
                || index.data(EntryTree::StartRole).toInt() != m_tree->start(track, entry)
                || index.data(EntryTree::DurationRole).toInt()
                       != m_tree->tracks.at(track).at(entry).length)
                found << QStringLiteral("row %1: %2 at %3, the entry is %4 at %5")
                             .arg(row)
                             .arg(index.data(EntryTree::NameRole).toString())
                             .arg(index.data(EntryTree::StartRole).toInt())
                             .arg(name)
                             .arg(m_tree->start(track, entry));
        }
        // One run of entries, as firstEntry and count say.
        for (int entry = window.firstEntry(); entry < window.firstEntry() + window.count(); ++entry)
            if (!held.contains(entry))
                found << QStringLiteral("entry %1 is among those held but has no row").arg(entry);
        const double first = window.view().x();
        const double last = window.view().y();
        const double width = last - first;
        for (int entry = 0; entry < entryCount; ++entry) {
            const int start = m_tree->start(track, entry);
            const int end = start + m_tree->tracks.at(track).at(entry).length;
            if (!held.contains(entry) && touches(start, end, first, last))
                found << QStringLiteral("entry %1 (%2-%3) is in the view %4-%5 but has no row")
                             .arg(entry)
                             .arg(start)
                             .arg(end)
                             .arg(first)
                             .arg(last);
            if (held.contains(entry) && !touches(start, end, first - 2 * width, last + 2 * width))
                found << QStringLiteral("entry %1 (%2-%3) is far from the view %4-%5 but has a row")
                             .arg(entry)
                             .arg(start)
                             .arg(end)
                             .arg(first)
                             .arg(last);
        }
        return found;
    }

    // The entries' rows, to see which kept their identity.
    QHash<QString, QPersistentModelIndex> rowsByName()
    {
        QHash<QString, QPersistentModelIndex> rows;
        for (int row = 0; row < m_window->rowCount(); ++row)
            rows.insert(m_window->index(row).data(EntryTree::NameRole).toString(),
                        QPersistentModelIndex(m_window->index(row)));
        return rows;
    }

    // Every entry that has a row before and after kept the row it had.
    QStringList identityProblems(const QHash<QString, QPersistentModelIndex>& before)
    {
        QStringList found;
        for (int row = 0; row < m_window->rowCount(); ++row) {
            const QString name = m_window->index(row).data(EntryTree::NameRole).toString();
            if (before.contains(name) && before.value(name) != m_window->index(row))
                found << QStringLiteral("%1 has a new row").arg(name);
        }
        return found;
    }

private slots:
    void init()
    {
        m_tree.reset(new EntryTree);
        m_tree->tracks = {entries("a", 50, 100), entries("e", 200), entries("c", 300)};
        m_window.reset(new TrackEntryWindow);
        m_tester.reset(new QAbstractItemModelTester(
            m_window.data(), QAbstractItemModelTester::FailureReportingMode::QtTest));
        m_window->setSourceModel(m_tree.data());
        m_window->setTrack(kTrack);
        m_window->setView(QPointF(1000, 1200));
    }

    void cleanup()
    {
        m_tester.reset();
        m_window.reset();
        m_tree.reset();
    }

    // The view moves: the window follows it, only when the view left what
    // it holds or it holds far more than the view needs; and then it hands
    // the rows of entries it lets go to those it takes in, adding or
    // taking away only as many rows as it holds more or fewer entries.
    void followsTheView_data()
    {
        QTest::addColumn<Move>("move");
        QTest::addColumn<bool>("moves");

        QTest::newRow("scroll by a tenth of a view")
            << Move([](TrackEntryWindow& w) { w.setView(QPointF(1020, 1220)); }) << false;
        QTest::newRow("scroll back and forth by less than half a view")
            << Move([](TrackEntryWindow& w) {
                   for (int x = 1000; x <= 1090; x += 10)
                       w.setView(QPointF(x, x + 200));
                   for (int x = 1090; x >= 910; x -= 10)
                       w.setView(QPointF(x, x + 200));
               })
            << false;
        QTest::newRow("zoom in a step and out again")
            << Move([](TrackEntryWindow& w) {
                   w.setView(QPointF(1000, 1160));
                   w.setView(QPointF(1000, 1200));
               })
            << false;
        QTest::newRow("scroll by a view") << Move([](TrackEntryWindow& w) {
            w.setView(QPointF(1200, 1400));
        }) << true;
        QTest::newRow("scroll a view at a time to the end")
            << Move([this](TrackEntryWindow& w) {
                   // Every step on the way is right too.
                   for (int x = 1000; x < 4400; x += 200) {
                       w.setView(QPointF(x, x + 200));
                       QVERIFY2(problems().isEmpty(), qPrintable(problems().join('\n')));
                   }
               })
            << true;
        QTest::newRow("jump to the end") << Move([](TrackEntryWindow& w) {
            w.setView(QPointF(4100, 4300));
        }) << true;
        QTest::newRow("jump past the end") << Move([](TrackEntryWindow& w) {
            w.setView(QPointF(9000, 9200));
        }) << true;
        QTest::newRow("jump before the start") << Move([](TrackEntryWindow& w) {
            w.setView(QPointF(-900, -700));
        }) << true;
        QTest::newRow("zoom out to the whole track") << Move([](TrackEntryWindow& w) {
            w.setView(QPointF(0, 4200));
        }) << true;
        QTest::newRow("zoom in far") << Move([](TrackEntryWindow& w) {
            w.setView(QPointF(1100, 1110));
        }) << true;
        QTest::newRow("a view of no width") << Move([](TrackEntryWindow& w) {
            w.setView(QPointF(1100, 1100));
        }) << true;
    }

    void followsTheView()
    {
        QFETCH(Move, move);
        QFETCH(bool, moves);
        QVERIFY2(problems().isEmpty(), qPrintable(problems().join('\n')));
        const auto before = rowsByName();
        QSignalSpy inserted(m_window.data(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(m_window.data(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(m_window.data(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(m_window.data(), &QAbstractItemModel::modelReset);
        QSignalSpy range(m_window.data(), &TrackEntryWindow::rangeChanged);
        move(*m_window);
        QVERIFY2(problems().isEmpty(), qPrintable(problems().join('\n')));
        QCOMPARE(range.count() > 0, moves);
        if (!moves)
            QCOMPARE(inserted.count() + removed.count() + changed.count(), 0);
        QCOMPARE(reset.count(), 0);
        // One move adds rows or takes them away, never both: the rows of
        // the entries let go went to those taken in.
        if (range.count() == 1)
            QVERIFY(inserted.isEmpty() || removed.isEmpty());
        const QStringList renewed = identityProblems(before);
        QVERIFY2(renewed.isEmpty(), qPrintable(renewed.join('\n')));
    }

    // The source changes: the rows follow its entries, and the entries
    // that stay near the view keep their rows (but an entry moved, which
    // comes anew).
    void followsTheSource_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("trackAfter");
        QTest::addColumn<QString>("moved");

        // The view shows frames 1000 to 1200: entries 48 to 57.
        QTest::newRow("insert before the window")
            << Edit([](EntryTree& t) { t.insert(kTrack, 3, {{"new", 40}}); }) << kTrack << "";
        QTest::newRow("insert long entries before the window")
            << Edit([](EntryTree& t) { t.insert(kTrack, 0, {{"x", 900}, {"y", 900}}); }) << kTrack
            << "";
        QTest::newRow("insert in the view")
            << Edit([](EntryTree& t) { t.insert(kTrack, 52, {{"new", 5}, {"new2", 7}}); })
            << kTrack << "";
        QTest::newRow("insert after the window")
            << Edit([](EntryTree& t) { t.insert(kTrack, 150, {{"new", 40}}); }) << kTrack << "";
        QTest::newRow("append") << Edit([](EntryTree& t) {
            t.insert(kTrack, t.tracks.at(kTrack).size(), {{"new", 40}});
        }) << kTrack << "";
        QTest::newRow("remove before the window")
            << Edit([](EntryTree& t) { t.remove(kTrack, 2, 4); }) << kTrack << "";
        QTest::newRow("remove in the view")
            << Edit([](EntryTree& t) { t.remove(kTrack, 52, 53); }) << kTrack << "";
        QTest::newRow("remove across the window's start")
            << Edit([](EntryTree& t) { t.remove(kTrack, 20, 50); }) << kTrack << "";
        QTest::newRow("remove all")
            << Edit([](EntryTree& t) { t.remove(kTrack, 0, 199); }) << kTrack << "";
        QTest::newRow("remove after the window")
            << Edit([](EntryTree& t) { t.remove(kTrack, 120, 199); }) << kTrack << "";
        QTest::newRow("move into the view")
            << Edit([](EntryTree& t) { t.move(kTrack, 3, 52); }) << kTrack << "e3";
        QTest::newRow("move out of the view")
            << Edit([](EntryTree& t) { t.move(kTrack, 52, 3); }) << kTrack << "e52";
        QTest::newRow("move within the view")
            << Edit([](EntryTree& t) { t.move(kTrack, 50, 55); }) << kTrack << "e50";
        QTest::newRow("move far away")
            << Edit([](EntryTree& t) { t.move(kTrack, 52, 190); }) << kTrack << "e52";
        QTest::newRow("lengthen an entry before the window")
            << Edit([](EntryTree& t) { t.resize(kTrack, 10, 500); }) << kTrack << "";
        QTest::newRow("lengthen an entry in the view")
            << Edit([](EntryTree& t) { t.resize(kTrack, 52, 2000); }) << kTrack << "";
        QTest::newRow("shorten entries before the window") << Edit([](EntryTree& t) {
            for (int i = 0; i < 50; ++i)
                t.resize(kTrack, i, 1);
        }) << kTrack << "";
        QTest::newRow("edit another track")
            << Edit([](EntryTree& t) { t.remove(kTrack + 1, 0, 100); }) << kTrack << "";
        QTest::newRow("a track inserted above")
            << Edit([](EntryTree& t) { t.insertTrack(0); }) << kTrack + 1 << "";
        QTest::newRow("a track removed above")
            << Edit([](EntryTree& t) { t.removeTrack(0); }) << kTrack - 1 << "";
        QTest::newRow("a track removed below")
            << Edit([](EntryTree& t) { t.removeTrack(kTrack + 1); }) << kTrack << "";
    }

    void followsTheSource()
    {
        QFETCH(Edit, edit);
        QFETCH(int, trackAfter);
        QFETCH(QString, moved);
        QVERIFY2(problems().isEmpty(), qPrintable(problems().join('\n')));
        QVERIFY(m_window->count() > 0);
        auto before = rowsByName();
        before.remove(moved);
        QSignalSpy reset(m_window.data(), &QAbstractItemModel::modelReset);
        edit(*m_tree);
        // The view tells the window its track's new row, as the track's
        // delegate does.
        m_window->setTrack(trackAfter);
        QVERIFY2(problems().isEmpty(), qPrintable(problems().join('\n')));
        QCOMPARE(reset.count(), 0);
        const QStringList renewed = identityProblems(before);
        QVERIFY2(renewed.isEmpty(), qPrintable(renewed.join('\n')));
    }

    // New content: the window holds the new entries near the view.
    void sourceReset()
    {
        m_tree->reset({entries("p", 3), entries("q", 300, 5), entries("r", 3)});
        QVERIFY2(problems().isEmpty(), qPrintable(problems().join('\n')));
        QVERIFY(m_window->count() > 0);
        QVERIFY(m_window->index(0).data(EntryTree::NameRole).toString().startsWith('q'));
    }

    // A window whose track goes holds nothing, not the entries of the
    // track that takes its row.
    void trackRemoved()
    {
        QVERIFY(m_window->count() > 0);
        m_tree->removeTrack(kTrack);
        QCOMPARE(m_window->rowCount(), 0);
    }

    // Without a source, a track or entries there is nothing to hold; the
    // window fills once there is.
    void fillsOnceThereIsSomething()
    {
        TrackEntryWindow window;
        QAbstractItemModelTester tester(&window,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.setView(QPointF(0, 100));
        window.setTrack(0);
        QCOMPARE(window.rowCount(), 0);
        EntryTree tree;
        window.setSourceModel(&tree);
        QCOMPARE(window.rowCount(), 0);
        tree.insertTrack(0);
        QCOMPARE(window.rowCount(), 0);
        tree.insert(0, 0, {{"a", 10}, {"b", 10}});
        QCOMPARE(window.rowCount(), 2);
        QCOMPARE(window.roleNames().value(EntryTree::StartRole), QByteArray("start"));
        window.setSourceModel(nullptr);
        QCOMPARE(window.rowCount(), 0);
    }
};

ORVANTA_TEST_CORE_MAIN(TestTrackEntryWindow)
#include "tst_trackentrywindow.moc"
