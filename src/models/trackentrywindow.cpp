/*
 * Maps one unbroken range of a track's source entries onto list rows that stand in no fixed order.
 * m_entryOfRow gives the entry of a row, m_rowOfEntry is its inverse counted from m_first, and
 * indexRows() rebuilds that inverse once the range has changed. A view change runs from setView()
 * through updateReach() and fitRows() to holdEntries(). Insertions, removals and moves inside the
 * track first bring the rows to the source's new numbering, then run fitRows() too. A new model,
 * track or layout goes through rebind(), which resets the list.
 */
#include "trackentrywindow.h"

#include <QtGlobal>

#include <algorithm>

namespace {

// Calls emitRun(first, last) for each run of consecutive numbers in rows.
template<typename EmitRun>
void forEachRun(QVector<int> rows, EmitRun emitRun)
{
    // Sorts a copy, so the caller's order survives. {5, 2, 3} gives emitRun(2, 3) and emitRun(5,
    // 5); an empty list gives no call.
    std::sort(rows.begin(), rows.end());
    for (int i = 0; i < rows.size();) {
        int j = i;
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) + 1)
            ++j;
        emitRun(rows.at(i), rows.at(j));
        i = j + 1;
    }
}

} // namespace

TrackEntryWindow::TrackEntryWindow(QObject* parent)
    : QAbstractListModel(parent)
{
}

void TrackEntryWindow::setSourceModel(QAbstractItemModel* model)
{
    if (m_source == model)
        return;
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = model;
    if (model) {
        // m_source is a QPointer and already null when destroyed() arrives, so the rebind() it
        // triggers leaves the window empty.
        m_connections << connect(model, &QAbstractItemModel::dataChanged, this,
                                 &TrackEntryWindow::onDataChanged)
                      << connect(model, &QAbstractItemModel::rowsInserted, this,
                                 &TrackEntryWindow::onRowsInserted)
                      << connect(model, &QAbstractItemModel::rowsRemoved, this,
                                 &TrackEntryWindow::onRowsRemoved)
                      << connect(model, &QAbstractItemModel::rowsMoved, this,
                                 &TrackEntryWindow::onRowsMoved)
                      << connect(model, &QAbstractItemModel::modelReset, this,
                                 &TrackEntryWindow::rebind)
                      << connect(model, &QAbstractItemModel::layoutChanged, this,
                                 &TrackEntryWindow::rebind)
                      << connect(model, &QObject::destroyed, this, &TrackEntryWindow::rebind);
    }
    rebind();
    emit sourceModelChanged();
}

void TrackEntryWindow::setTrack(int track)
{
    if (m_track == track)
        return;
    m_track = track;
    // The track's index follows the source's rows: when tracks above it
    // come or go, the view's new row for it names the track already held.
    if (!m_trackIndex.isValid() || m_trackIndex.row() != track)
        rebind();
    emit trackChanged();
}

void TrackEntryWindow::setView(const QPointF& view)
{
    if (m_view == view)
        return;
    m_view = view;
    const double reachStart = m_reachStart;
    const double reachEnd = m_reachEnd;
    updateReach();
    if (reachStart != m_reachStart || reachEnd != m_reachEnd)
        fitRows();
    emit viewChanged();
}

int TrackEntryWindow::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_entryOfRow.size();
}

QVariant TrackEntryWindow::data(const QModelIndex& index, int role) const
{
    if (!m_source || !m_trackIndex.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const int entry = m_entryOfRow.at(index.row());
    if (role == EntryRole)
        return entry;
    return m_source->index(entry, 0, m_trackIndex).data(role);
}

QHash<int, QByteArray> TrackEntryWindow::roleNames() const
{
    QHash<int, QByteArray> names = m_source ? m_source->roleNames() : QHash<int, QByteArray>();
    names.insert(EntryRole, QByteArrayLiteral("entry"));
    return names;
}

int TrackEntryWindow::entryCount() const
{
    return m_source && m_trackIndex.isValid() ? m_source->rowCount(m_trackIndex) : 0;
}

// Neither this nor entryEnd() checks m_source or the entry: the searches below pass only entries
// under entryCount(), which is 0 without a source or a track.
int TrackEntryWindow::entryStart(int entry) const
{
    return m_source->index(entry, 0, m_trackIndex).data(m_startRole).toInt();
}

int TrackEntryWindow::entryEnd(int entry) const
{
    const QModelIndex index = m_source->index(entry, 0, m_trackIndex);
    return index.data(m_startRole).toInt() + index.data(m_durationRole).toInt();
}

// A binary search, which relies on ends that rise with the entry number. An end is the first frame
// past its entry: with entries at 0-10, 10-30 and 30-50, frame 10 gives entry 1, since entry 0
// ends at 10 and not after it.
int TrackEntryWindow::firstEndingAfter(double frame) const
{
    int low = 0;
    int high = entryCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (entryEnd(middle) > frame)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Finds the first entry that starts after the frame and steps back one, so an empty track gives
// -1. With starts 0, 10 and 30, frame 30 ends the search at 3 and gives entry 2.
int TrackEntryWindow::lastStartingAtOrBefore(double frame) const
{
    int low = 0;
    int high = entryCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (entryStart(middle) > frame)
            high = middle;
        else
            low = middle + 1;
    }
    return low - 1;
}

void TrackEntryWindow::rebind()
{
    beginResetModel();
    m_trackIndex = QPersistentModelIndex();
    m_startRole = m_durationRole = -1;
    if (m_source && m_track >= 0) {
        const QHash<int, QByteArray> names = m_source->roleNames();
        m_startRole = names.key(QByteArrayLiteral("start"), -1);
        m_durationRole = names.key(QByteArrayLiteral("duration"), -1);
        // If either role is missing, the track index stays invalid, entryCount() is 0 and the
        // window stays empty.
        if (m_startRole >= 0 && m_durationRole >= 0)
            m_trackIndex = m_source->index(m_track, 0);
    }
    m_first = 0;
    m_entryOfRow.clear();
    updateReach();
    if (m_hasReach && entryCount() > 0) {
        m_first = firstEndingAfter(m_reachStart);
        const int last = lastStartingAtOrBefore(m_reachEnd);
        for (int entry = m_first; entry <= last; ++entry)
            m_entryOfRow.append(entry);
    }
    indexRows();
    endResetModel();
    emit rangeChanged();
}

// Takes the view's ends in either order. A view of 100-200 sets a reach of 50-250. From there,
// 140-240 keeps it and 160-260 moves it to 110-310; zooming in to 120-170 makes it 95-195, as its
// 200 frames exceed 3 * 50.
void TrackEntryWindow::updateReach()
{
    const double start = qMin(m_view.x(), m_view.y());
    const double end = qMax(m_view.x(), m_view.y());
    const double width = end - start;
    // A reach more than three views wide was made before a zoom in; kept,
    // it would hold items far out of sight, which every further zoom
    // would lay out again.
    if (m_hasReach && m_reachStart <= start && m_reachEnd >= end
        && m_reachEnd - m_reachStart <= 3 * width)
        return;
    m_reachStart = start - width / 2;
    m_reachEnd = end + width / 2;
    m_hasReach = true;
    emit reachChanged();
}

void TrackEntryWindow::fitRows()
{
    const int entries = entryCount();
    if (!m_hasReach || entries == 0) {
        holdEntries(qMin(m_first, entries), 0);
        return;
    }
    // With the reach past the track's end, first is the entry count and last is one less, so the
    // count becomes 0.
    const int first = firstEndingAfter(m_reachStart);
    const int last = lastStartingAtOrBefore(m_reachEnd);
    holdEntries(first, qMax(0, last - first + 1));
}

// With entries 3 to 6 in rows 0 to 3 and 5 to 8 wanted, 3 and 4 leave while 7 and 8 come: row 0 is
// given 7, row 1 is given 8, one dataChanged covers both, and no row is added or removed.
void TrackEntryWindow::holdEntries(int first, int count)
{
    const int oldFirst = m_first;
    const int oldCount = m_entryOfRow.size();
    const int end = first + count;
    const int oldEnd = oldFirst + oldCount;
    if (first == oldFirst && count == oldCount)
        return;

    QVector<int> leaving;
    for (int entry = oldFirst; entry < oldEnd; ++entry)
        if (entry < first || entry >= end)
            leaving.append(entry);
    QVector<int> coming;
    for (int entry = first; entry < end; ++entry)
        if (entry < oldFirst || entry >= oldEnd)
            coming.append(entry);

    // Rows handed from leaving entries to coming ones.
    const int handed = qMin(leaving.size(), coming.size());
    QVector<int> handedRows;
    for (int i = 0; i < handed; ++i) {
        const int row = m_rowOfEntry.at(leaving.at(i) - oldFirst);
        m_entryOfRow[row] = coming.at(i);
        handedRows.append(row);
    }
    forEachRun(handedRows, [this](int low, int high) {
        emit dataChanged(index(low), index(high), {});
    });

    // All rows to go are looked up before the first is removed: a removal shifts the rows behind
    // it, and m_rowOfEntry is right again only after indexRows().
    QVector<int> goneRows;
    for (int i = handed; i < leaving.size(); ++i)
        goneRows.append(m_rowOfEntry.at(leaving.at(i) - oldFirst));
    removeRows(goneRows);
    appendRows(coming.mid(handed));

    m_first = first;
    indexRows();
    emit rangeChanged();
}

// Suppose 5 to 8 are held and two entries are inserted. At 5, the held ones become 7 to 10. At 7,
// the old 7 and 8 become 9 and 10 and the new ones get rows at the end. From 9 on, nothing held
// changes.
void TrackEntryWindow::takeInEntries(int first, int last)
{
    const int added = last - first + 1;
    const int end = m_first + m_entryOfRow.size();
    if (first <= m_first) {
        // Before the entries held (or right before the first): where they
        // belong is for the reach to tell.
        renumberFrom(m_first, added);
        m_first += added;
    } else if (first < end) {
        // Comes before the append, or the new entries would be renumbered too.
        renumberFrom(first, added);
        QVector<int> entries;
        for (int entry = first; entry <= last; ++entry)
            entries.append(entry);
        appendRows(entries);
    }
    indexRows();
}

// With 5 to 8 held, removing 3 to 6 drops the rows of 5 and 6, turns 7 and 8 into 3 and 4, and
// moves m_first back to 3, by the two entries removed ahead of it.
void TrackEntryWindow::letGoEntries(int first, int last)
{
    const int removed = last - first + 1;
    const int end = m_first + m_entryOfRow.size();
    QVector<int> goneRows;
    for (int entry = qMax(first, m_first); entry <= qMin(last, end - 1); ++entry)
        goneRows.append(m_rowOfEntry.at(entry - m_first));
    removeRows(goneRows);
    renumberFrom(last + 1, -removed);
    m_first -= qMax(0, qMin(last + 1, m_first) - first);
    indexRows();
}

void TrackEntryWindow::appendRows(const QVector<int>& entries)
{
    if (entries.isEmpty())
        return;
    const int rows = m_entryOfRow.size();
    beginInsertRows(QModelIndex(), rows, rows + entries.size() - 1);
    m_entryOfRow << entries;
    endInsertRows();
}

void TrackEntryWindow::removeRows(QVector<int> rows)
{
    // From the last run to the first, so that the rows still to go keep
    // their numbers.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int i = 0; i < rows.size();) {
        int j = i;
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) - 1)
            ++j;
        // The rows are sorted downwards, so a run's lowest row comes last: 1, 2 and 5 go as 5
        // first, then as 1 to 2.
        const int low = rows.at(j);
        const int high = rows.at(i);
        beginRemoveRows(QModelIndex(), low, high);
        m_entryOfRow.remove(low, high - low + 1);
        endRemoveRows();
        i = j + 1;
    }
}

void TrackEntryWindow::renumberFrom(int first, int by)
{
    QVector<int> moved;
    for (int row = 0; row < m_entryOfRow.size(); ++row) {
        if (m_entryOfRow.at(row) >= first) {
            m_entryOfRow[row] += by;
            moved.append(row);
        }
    }
    // The signals wait until all numbers are changed, as a listener may read other rows. Only
    // EntryRole is named, since each row still shows the same entry under a new number.
    forEachRun(moved, [this](int low, int high) {
        emit dataChanged(index(low), index(high), {EntryRole});
    });
}

// Clips the source's range to the entries held. Neighbouring entries may sit in rows far apart, so
// one source change can become several signals.
void TrackEntryWindow::entriesChanged(int first, int last, const QVector<int>& roles)
{
    QVector<int> rows;
    const int end = m_first + m_entryOfRow.size();
    for (int entry = qMax(first, m_first); entry <= qMin(last, end - 1); ++entry)
        rows.append(m_rowOfEntry.at(entry - m_first));
    forEachRun(rows, [this, &roles](int low, int high) {
        emit dataChanged(index(low), index(high), roles);
    });
}

// Needs the entries held to be exactly m_first to m_first + count() - 1, each once; another number
// would index outside the array.
void TrackEntryWindow::indexRows()
{
    m_rowOfEntry.fill(-1, m_entryOfRow.size());
    for (int row = 0; row < m_entryOfRow.size(); ++row)
        m_rowOfEntry[m_entryOfRow.at(row) - m_first] = row;
}

void TrackEntryWindow::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                     const QVector<int>& roles)
{
    if (!m_trackIndex.isValid() || topLeft.parent() != m_trackIndex)
        return;
    entriesChanged(topLeft.row(), bottomRight.row(), roles);
    if (roles.isEmpty() || roles.contains(m_startRole) || roles.contains(m_durationRole))
        fitRows();
}

void TrackEntryWindow::onRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (!parent.isValid()) {
        // Perhaps the track asked for, which was not there before.
        if (!m_trackIndex.isValid())
            rebind();
        return;
    }
    if (parent != m_trackIndex)
        return;
    const int oldFirst = m_first;
    const int oldCount = m_entryOfRow.size();
    takeInEntries(first, last);
    if (m_first != oldFirst || m_entryOfRow.size() != oldCount)
        emit rangeChanged();
    fitRows();
}

void TrackEntryWindow::onRowsRemoved(const QModelIndex& parent, int first, int last)
{
    // The persistent index turns invalid when its own track is removed; when another track goes,
    // it stays valid and the rows stay as they are.
    if (!parent.isValid()) {
        // The track went, and its row in the view goes with it: nothing is
        // left to show, least of all the entries of the track now in its
        // place.
        if (!m_trackIndex.isValid() && !m_entryOfRow.isEmpty()) {
            beginResetModel();
            m_first = 0;
            m_entryOfRow.clear();
            m_rowOfEntry.clear();
            endResetModel();
            emit rangeChanged();
        }
        return;
    }
    if (parent != m_trackIndex)
        return;
    const int oldFirst = m_first;
    const int oldCount = m_entryOfRow.size();
    letGoEntries(first, last);
    if (m_first != oldFirst || m_entryOfRow.size() != oldCount)
        emit rangeChanged();
    fitRows();
}

void TrackEntryWindow::onRowsMoved(const QModelIndex& source, int first, int last,
                                   const QModelIndex& target, int row)
{
    if (!m_trackIndex.isValid() || (source != m_trackIndex && target != m_trackIndex))
        return;
    // The moved entries are let go and taken in again where they landed:
    // their items are filled anew, which a move of one entry hardly costs.
    const int oldFirst = m_first;
    const int oldCount = m_entryOfRow.size();
    const int moved = last - first + 1;
    if (source == m_trackIndex)
        letGoEntries(first, last);
    if (target == m_trackIndex) {
        // The signal gives row as counted before the move. Entries 2 and 3 moved to before 6 land
        // at 6 - 2 = 4, because taking them out closes the gap; moved up, or in from another
        // track, they land at row itself.
        const int landed = source == target && row > last ? row - moved : row;
        takeInEntries(landed, landed + moved - 1);
    }
    if (m_first != oldFirst || m_entryOfRow.size() != oldCount)
        emit rangeChanged();
    fitRows();
}
