/*
 * Drives a Qt Quick scene as a user would and runs command-line programs for the tests. The
 * lookups rest on findItems(), a recursive walk of the visual tree. addFromCatalogue() chains them
 * with clickItem(): it opens the catalogue, narrows it by name and clicks the tile left, polling
 * between steps because the scene changes only while events are processed. runTool() stands apart
 * and blocks until its process ends.
 */
#include "quickitems.h"

#include "filtersdock.h"
#include "metadatamodel.h"

#include <qmlmetadata.h>

#include <QProcess>
#include <QQuickItem>
#include <QQuickWidget>
#include <QtTest>

namespace PanelTest {

QList<QQuickItem*> findItems(QQuickItem* item, const std::function<bool(QQuickItem*)>& match)
{
    QList<QQuickItem*> found;
    // A null item gives an empty list, so callers can pass a root that has not loaded.
    if (!item)
        return found;
    if (match(item))
        found << item;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        found << findItems(child, match);
    return found;
}

QQuickItem* findItem(QQuickItem* root, const QString& objectName)
{
    const QList<QQuickItem*> items
        = findItems(root, [&](QQuickItem* item) { return item->objectName() == objectName; });
    return items.isEmpty() ? nullptr : items.first();
}

QQuickItem* panelOf(FiltersDock& dock)
{
    QQuickItem* root = dock.rootObject();
    return root ? qvariant_cast<QQuickItem*>(root->property("panel")) : nullptr;
}

void clickItem(QQuickWidget* view, QQuickItem* item, int fromBottom)
{
    // Items are placed when the scene is next drawn.
    view->grabFramebuffer();
    // An item 100 high is clicked at y = 50 by default, and at y = 92 when fromBottom is 8.
    const qreal y = fromBottom > 0 ? item->height() - fromBottom : item->height() / 2;
    const QPointF point = item->mapToScene(QPointF(item->width() / 2, y));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, point.toPoint());
}

int catalogueRow(MetadataModel& catalogue, const char* id)
{
    for (int row = 0; row < catalogue.rowCount(); ++row) {
        if (catalogue.get(row)->uniqueId() == QLatin1String(id))
            return row;
    }
    return -1;
}

bool addFromCatalogue(FiltersDock& filters, MetadataModel& catalogue, const char* id)
{
    QQuickItem* root = filters.rootObject();
    QQuickItem* add = findItem(root, QStringLiteral("addButton"));
    if (!add)
        return false;
    clickItem(filters.quickView(), add);
    QQuickItem* search = findItem(root, QStringLiteral("searchField"));
    if (!search || !QTest::qWaitFor([&] { return search->isVisible(); }))
        return false;
    const int row = catalogueRow(catalogue, id);
    // The row is taken before the search text is set, and the tile's object name is built from it,
    // so tiles must keep their numbers while the search narrows.
    if (row < 0)
        return false;
    search->setProperty("text", catalogue.get(row)->name());
    QQuickItem* tile = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        // Looked up afresh on each poll, since the search can create or destroy tiles.
        tile = findItem(root, QStringLiteral("catalogueTile_%1").arg(row));
        return tile && tile->isVisible();
    });
    if (!shown)
        return false;
    clickItem(filters.quickView(), tile, 8);
    // True means the tile was clicked; callers still have to wait for the filter to appear.
    return true;
}

bool runTool(const QString& program, const QStringList& arguments, QByteArray* log)
{
    QProcess process;
    // ffmpeg reports on standard error, so both channels must reach the log for callers that parse
    // it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // ffmpeg reads keys from standard input; the null device keeps it from waiting on the
    // terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    // The document's own video mode: the tests' empty MLT_PROFILE would
    // make melt render in its default one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("MLT_PROFILE"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const QByteArray what = (program + ' ' + arguments.join(' ')).toUtf8();
    if (!process.waitForStarted(60 * 1000)) {
        *log = what + " did not start: " + process.errorString().toUtf8();
        return false;
    }
    // melt loads every MLT module before it renders, which on a busy
    // machine has taken minutes: the wait only bounds a hang.
    if (!process.waitForFinished(240 * 1000)) {
        *log = what + " did not finish within 240 s; its output so far:\n" + process.readAll();
        process.kill();
        // Gives the killed process time to end before QProcess is destroyed.
        process.waitForFinished(5000);
        return false;
    }
    *log = process.readAll();
    // The exit code means nothing after a crash, so the exit status is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        log->prepend(what + " failed; its output:\n");
        return false;
    }
    return true;
}

} // namespace PanelTest
