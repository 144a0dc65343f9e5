/*
 * Makes files for docks to read, drives a dock with mouse events, and turns what it shows into
 * strings and colours that tests can compare. The dock's parts are found by object name, and the
 * walk over the section layout serves both the readings and the wait in showDock(). A dock should
 * be shown that way before a gesture, because click positions come from the laid-out item
 * rectangles.
 */
#include "dockfixture.h"

#include "baseitemdelegate.h"
#include "baseitemmodel.h"
#include "baselistview.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace DockFixture {

bool writeFile(const QString& path, const QByteArray& content)
{
    // Opening a file for writing does not create its folders, so they come first; mkpath() also
    // succeeds when they exist.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool writeTranslations(const QString& path, const QList<QStringList>& rows)
{
    QJsonObject object;
    // A short row gives empty texts for its missing columns, and a repeated key replaces the
    // earlier entry.
    for (const QStringList& row : rows) {
        QJsonObject texts;
        texts.insert(QStringLiteral("zh_CN"), row.value(1));
        texts.insert(QStringLiteral("en"), row.value(2));
        object.insert(row.value(0), texts);
    }
    return writeFile(path, QJsonDocument(object).toJson());
}

bool drawThumbnail(const QString& path, const QColor& colour)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    // The band covers rows 56 to 69, clear of row 20, where iconColour() samples a picture of this
    // size.
    painter.fillRect(QRect(0, 56, 120, 14), colour.lighter(170));
    painter.end();
    // JPEG is lossy even at quality 95, so a colour read back can differ slightly from the one
    // given.
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path, "JPG", 95);
}

bool showDock(QWidget* dock, int height)
{
    dock->resize(420, height);
    dock->show();
    if (!QTest::qWaitForWindowExposed(dock))
        return false;
    // Hidden and empty lists are skipped, since they would never get a valid first rectangle and
    // the wait would time out.
    for (BaseListView* view : listViews(dock)) {
        if (!view->isHidden() && view->model()->rowCount() > 0 && !QTest::qWaitFor([view] {
                return view->visualRect(view->model()->index(0, 0)).isValid();
            }))
            return false;
    }
    return true;
}

bool perform(BaseListView* view, const QString& gesture, int row)
{
    const QModelIndex index = view->model()->index(row, 0);
    const QRect rect = view->visualRect(index);
    QWidget* viewport = view->viewport();
    // The delegate may have no timer, in which case the closing wait passes at once.
    auto timer = view->itemDelegate()->findChild<QTimer*>();
    if (gesture == QLatin1String("click")) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, rect.center());
    } else if (gesture == QLatin1String("add")) {
        QTest::mouseClick(viewport, Qt::LeftButton, {},
                          BaseItemDelegate::addButtonRect(rect).center());
    } else if (gesture == QLatin1String("double")) {
        // Follows the order in which Qt reports a real double click: press and release, the
        // double-click event, then a last release.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, rect.center());
    } else if (gesture == QLatin1String("right")) {
        QTest::mouseClick(viewport, Qt::RightButton, {}, rect.center());
    } else if (gesture == QLatin1String("right-add")) {
        QTest::mouseClick(viewport, Qt::RightButton, {},
                          BaseItemDelegate::addButtonRect(rect).center());
    } else {
        // An unknown gesture fails before any event is sent.
        return false;
    }
    // A click may take effect only when the timer fires, so returning earlier would let a test
    // look too soon. False here means the timer was still active at the time limit.
    return QTest::qWaitFor([timer] { return !timer || !timer->isActive(); });
}

QVBoxLayout* sectionLayout(QWidget* dock)
{
    // The lookup gives null when the dock has no such child; shape() and listViews() then return
    // empty lists.
    return dock->findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_scrollarea"));
}

QComboBox* classCombo(QWidget* dock)
{
    return dock->findChild<QComboBox*>(QStringLiteral("comboBox_class"));
}

QScrollArea* scrollArea(QWidget* dock)
{
    return dock->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
}

QStringList shape(QWidget* dock)
{
    QStringList result;
    QVBoxLayout* layout = sectionLayout(dock);
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* entry = layout->itemAt(i);
        // Nested rows are tested first and judged by their first item alone. A row labelled Fade,
        // a list of three items and a spacer read as "label:Fade", "view:3", "spacer".
        if (QLayout* row = entry->layout()) {
            QLabel* label =
                row->itemAt(0) ? qobject_cast<QLabel*>(row->itemAt(0)->widget()) : nullptr;
            result << (label ? QStringLiteral("label:") + label->text() : QStringLiteral("?"));
        } else if (auto view = qobject_cast<BaseListView*>(entry->widget())) {
            // A view without a model shows -1, which keeps it apart from an empty one with 0.
            result << QStringLiteral("view:%1").arg(view->model() ? view->model()->rowCount() : -1);
        } else if (entry->spacerItem()) {
            result << QStringLiteral("spacer");
        } else {
            result << QStringLiteral("?");
        }
    }
    return result;
}

QList<BaseListView*> listViews(QWidget* dock)
{
    QList<BaseListView*> views;
    QVBoxLayout* layout = sectionLayout(dock);
    for (int i = 0; layout && i < layout->count(); ++i) {
        // widget() is null for nested layouts and spacers, and the cast passes null through, so
        // these are skipped.
        if (auto view = qobject_cast<BaseListView*>(layout->itemAt(i)->widget()))
            views << view;
    }
    return views;
}

QStringList comboEntries(QWidget* dock)
{
    QStringList entries;
    QComboBox* combo = classCombo(dock);
    for (int i = 0; combo && i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

QStandardItem* item(QAbstractItemView* view, int row)
{
    return view->model() ? BaseItemModel::itemOf(view->model()->index(row, 0)) : nullptr;
}

QStringList names(QAbstractItemView* view)
{
    QStringList result;
    // Names come in row order, so a position in the result is also the row to give to perform().
    for (int row = 0; view->model() && row < view->model()->rowCount(); ++row)
        result << item(view, row)->text();
    return result;
}

QStringList fileNames(QAbstractItemView* view)
{
    QStringList result;
    // Folders are dropped, so expected values need not know where the test's files were put.
    for (int row = 0; view->model() && row < view->model()->rowCount(); ++row)
        result << QFileInfo(BaseItemModel::fileOfItem(item(view, row))).fileName();
    return result;
}

QColor iconColour(QStandardItem* item)
{
    const QImage image = item->icon().pixmap(QSize(120, 80)).toImage();
    if (image.isNull())
        return QColor();
    // The point is taken from the picture's real size, since an icon may return a smaller one than
    // asked for. At 120 x 80 it is (60, 20), above the band that drawThumbnail() paints.
    return image.pixelColor(image.width() / 2, image.height() / 4);
}

} // namespace DockFixture
