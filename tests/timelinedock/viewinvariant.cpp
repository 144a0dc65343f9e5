/*
 * Compares the clip items found in the timeline's Qt Quick scene with the model, and the model
 * with the MLT playlists behind it. Everything starts from the dock's root object; when that isn't
 * the timeline document, the helpers return empty results and the check reports nothing. Two
 * separate routes lead to what is in view: one computes positions from the model's frames and the
 * view's scale, the other reads the geometry of the items themselves. The full check indexes the
 * items by row and entry, walks the model's rows against that index, then looks for items that
 * match no entry or no row.
 */
#include "viewinvariant.h"

#include "multitrackmodel.h"
#include "timelinedock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMap>
#include <QQuickItem>
#include <QtMath>

namespace {

// Walks the visual tree (childItems), not the QObject tree, depth first. It doesn't descend into a
// clip it has found, so anything named "clip" inside another clip isn't counted.
void collectClips(QQuickItem* item, QList<QQuickItem*>& clips)
{
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == QLatin1String("clip"))
            clips << child;
        else
            collectClips(child, clips);
    }
}

QString where(int row, int entry)
{
    return QStringLiteral("row %1 entry %2: ").arg(row).arg(entry);
}

QQuickItem* programRoot(TimelineDock& dock)
{
    QQuickItem* root = dock.rootObject();
    return root && root->objectName() == QLatin1String("timelineRoot") ? root : nullptr;
}

qreal viewScale(TimelineDock& dock)
{
    QQuickItem* root = programRoot(dock);
    return root ? root->property("scaleFactor").toReal() : 0.0;
}

// Whether something drawn from left to right shows in the pixels.
bool overlaps(qreal left, qreal right, const QPair<qreal, qreal>& shown)
{
    // Both comparisons are strict, so touching edges don't count: with 100 to 300 shown, an entry
    // drawn from 50 to 100 is out, one from 50 to 101 is in.
    return left < shown.second && right > shown.first;
}

} // namespace

// The pointers are borrowed from the scene; use them before events run again, since the view may
// delete items then.
QList<QQuickItem*> clipItems(TimelineDock& dock)
{
    QList<QQuickItem*> items;
    if (QQuickItem* root = programRoot(dock)) {
        // Items of entries taken away are deleted later; none may count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        collectClips(root, items);
    }
    return items;
}

QPair<qreal, qreal> shownPixels(TimelineDock& dock)
{
    QQuickItem* root = programRoot(dock);
    QQuickItem* flick
        = root ? root->findChild<QQuickItem*>(QStringLiteral("tracksFlick")) : nullptr;
    if (!flick)
        return {0.0, 0.0};
    const qreal left = flick->property("contentX").toReal();
    // A negative width counts as zero, so the right end is never left of the left end.
    return {left, left + qMax<qreal>(0.0, flick->width())};
}

QSet<ViewEntry> entriesInView(TimelineDock& dock)
{
    QSet<ViewEntry> entries;
    const QPair<qreal, qreal> shown = shownPixels(dock);
    const qreal scale = viewScale(dock);
    MultitrackModel& model = dock.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex track = model.index(row, 0);
        for (int entry = 0; entry < model.rowCount(track); ++entry) {
            const QModelIndex index = model.index(entry, 0, track);
            // At 2 pixels a frame, an entry with start 50 and length 100 covers pixels 100 to 300.
            const qreal x = index.data(MultitrackModel::StartRole).toInt() * scale;
            const qreal width
                = qMax<qreal>(1.0, index.data(MultitrackModel::DurationRole).toInt() * scale);
            if (overlaps(x, x + width, shown))
                entries.insert({row, entry});
        }
    }
    return entries;
}

QSet<ViewEntry> itemsInView(TimelineDock& dock)
{
    QSet<ViewEntry> entries;
    const QPair<qreal, qreal> shown = shownPixels(dock);
    for (QQuickItem* item : clipItems(dock)) {
        if (overlaps(item->x(), item->x() + item->width(), shown))
            entries.insert(
                {item->property("trackIndex").toInt(), item->property("clipIndex").toInt()});
    }
    return entries;
}

QStringList viewProblems(TimelineDock& dock)
{
    QStringList problems;
    if (!programRoot(dock))
        return problems;
    const QPair<qreal, qreal> shown = shownPixels(dock);
    // Noted as a problem, but the comparisons below still run.
    if (shown.second <= shown.first)
        problems << QStringLiteral("the view shows no part of the tracks");

    QMap<int, QMap<int, QQuickItem*>> made;
    for (QQuickItem* item : clipItems(dock)) {
        const int row = item->property("trackIndex").toInt();
        const int entry = item->property("clipIndex").toInt();
        if (made[row].contains(entry))
            problems << where(row, entry) + QStringLiteral("two items");
        // With duplicates the later item replaces the earlier one, so the checks below look at the
        // last one found.
        made[row][entry] = item;
    }

    MultitrackModel& model = dock.model();
    const QSet<ViewEntry> inView = entriesInView(dock);
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex track = model.index(row, 0);
        const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
        const int entries = model.rowCount(track);
        if (!playlist) {
            problems << QStringLiteral("row %1: no playlist").arg(row);
            continue;
        }
        // A differing count doesn't end the row; the entries both sides have are still compared.
        if (entries != playlist->count())
            problems << QStringLiteral("row %1: %2 entries in the model, %3 in the playlist")
                            .arg(row)
                            .arg(entries)
                            .arg(playlist->count());
        for (int entry = 0; entry < entries; ++entry) {
            const QModelIndex index = model.index(entry, 0, track);
            const int start = index.data(MultitrackModel::StartRole).toInt();
            const int length = index.data(MultitrackModel::DurationRole).toInt();
            // The model may list more entries than the playlist holds, so the index is tested
            // before the playlist is asked about it.
            if (entry < playlist->count()
                && (start != playlist->clip_start(entry) || length != playlist->clip_length(entry)))
                problems << where(row, entry)
                                + QStringLiteral("model %1+%2, playlist %3+%4")
                                      .arg(start)
                                      .arg(length)
                                      .arg(playlist->clip_start(entry))
                                      .arg(playlist->clip_length(entry));
            QQuickItem* item = made.value(row).value(entry);
            if (!item) {
                // A missing item is a problem only in view; the view may leave out the others.
                if (inView.contains({row, entry}))
                    problems << where(row, entry) + QStringLiteral("in view, no item");
                continue;
            }
            const int shownStart = item->property("start").toInt();
            const int shownLength = item->property("duration").toInt();
            if (shownStart != start || shownLength != length)
                problems << where(row, entry)
                                + QStringLiteral("shown %1+%2, model %3+%4")
                                      .arg(shownStart)
                                      .arg(shownLength)
                                      .arg(start)
                                      .arg(length);
            if (item->property("isBlank").toBool() != index.data(MultitrackModel::BlankRole).toBool())
                problems << where(row, entry) + QStringLiteral("blank or not, view and model differ");
            // The item's own scale, so this tests each item against the scale it was given, not
            // against the root's scaleFactor.
            const qreal scale = item->property("pixelsPerFrame").toReal();
            // qFuzzyCompare is relative and of no use near zero, where a first clip's x lies;
            // adding 1.0 to both sides avoids that. Start 50 at scale 2 compares 101 with 1 + x.
            if (!qFuzzyCompare(1.0 + item->x(), 1.0 + start * scale)
                || !qFuzzyCompare(1.0 + item->width(), 1.0 + qMax<qreal>(1.0, length * scale)))
                problems << where(row, entry)
                                + QStringLiteral("drawn at %1 wide %2, frames %3+%4 at %5 a frame")
                                      .arg(item->x())
                                      .arg(item->width())
                                      .arg(start)
                                      .arg(length)
                                      .arg(scale);
        }
        // The loop above visits only the model's entries, so leftover items are found here: on a
        // track with 3 entries, an item with index 3 or -1 is reported.
        const QList<int> madeEntries = made.value(row).keys();
        for (int entry : madeEntries) {
            if (entry < 0 || entry >= entries)
                problems << where(row, entry)
                                + QStringLiteral("an item, but the track has %1 entries")
                                      .arg(entries);
        }
    }
    // Likewise for rows the model doesn't have, which the row loop never reaches.
    for (auto row = made.cbegin(); row != made.cend(); ++row) {
        if (row.key() < 0 || row.key() >= model.rowCount())
            problems << QStringLiteral("items shown on row %1, which is no track").arg(row.key());
    }
    return problems;
}
