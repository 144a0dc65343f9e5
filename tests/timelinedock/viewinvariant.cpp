#include "viewinvariant.h"

#include "multitrackmodel.h"
#include "timelinedock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMap>
#include <QQuickItem>
#include <QtMath>

namespace {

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

} // namespace

QStringList viewProblems(TimelineDock& dock)
{
    QStringList problems;
    QQuickItem* root = dock.rootObject();
    if (!root || root->objectName() != QLatin1String("timelineRoot"))
        return problems;
    // Items of entries taken away are deleted later; none may be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QList<QQuickItem*> items;
    collectClips(root, items);
    QMap<int, QMap<int, QQuickItem*>> shown;
    for (QQuickItem* item : qAsConst(items)) {
        const int row = item->property("trackIndex").toInt();
        const int entry = item->property("clipIndex").toInt();
        if (shown[row].contains(entry))
            problems << where(row, entry) + QStringLiteral("two items");
        shown[row][entry] = item;
    }

    MultitrackModel& model = dock.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex track = model.index(row, 0);
        const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
        const int entries = model.rowCount(track);
        if (!playlist) {
            problems << QStringLiteral("row %1: no playlist").arg(row);
            continue;
        }
        if (entries != playlist->count())
            problems << QStringLiteral("row %1: %2 entries in the model, %3 in the playlist")
                            .arg(row)
                            .arg(entries)
                            .arg(playlist->count());
        if (shown.value(row).size() != entries)
            problems << QStringLiteral("row %1: %2 items shown for %3 entries")
                            .arg(row)
                            .arg(shown.value(row).size())
                            .arg(entries);
        for (int entry = 0; entry < entries; ++entry) {
            const QModelIndex index = model.index(entry, 0, track);
            const int start = index.data(MultitrackModel::StartRole).toInt();
            const int length = index.data(MultitrackModel::DurationRole).toInt();
            if (entry < playlist->count()
                && (start != playlist->clip_start(entry) || length != playlist->clip_length(entry)))
                problems << where(row, entry)
                                + QStringLiteral("model %1+%2, playlist %3+%4")
                                      .arg(start)
                                      .arg(length)
                                      .arg(playlist->clip_start(entry))
                                      .arg(playlist->clip_length(entry));
            QQuickItem* item = shown.value(row).value(entry);
            if (!item) {
                problems << where(row, entry) + QStringLiteral("no item");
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
            const qreal scale = item->property("pixelsPerFrame").toReal();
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
    }
    for (auto row = shown.cbegin(); row != shown.cend(); ++row) {
        if (row.key() < 0 || row.key() >= model.rowCount())
            problems << QStringLiteral("items shown on row %1, which is no track").arg(row.key());
    }
    return problems;
}
