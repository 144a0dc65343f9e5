// Every filter panel of the program's catalogue, shown by the program's
// filters docks (a video one and an audio one, as the window makes them)
// on the program's one QML engine: each must load without a single QML
// warning, show the filter's values and write none of them by merely
// showing them. The video overlays of the rectangle filters are
// loaded as the video display loads them and driven with the mouse.
//
// Setting ORVANTA_PANEL_SCREENSHOTS to a folder saves pictures of the
// panels there, for people to look at.

#include "filtertestcase.h"
#include "filtertestutil.h"
#include "logcapture.h"
#include "quickitems.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "treepaths.h"

#include "filtercontroller.h"
#include "filtersdock.h"
#include "mainwindow.h"
#include "multitrackmodel.h"
#include "ovlanvoe.h"
#include "qmlfilter.h"

#include <lanvoe.h>
#include <mltcontroller.h>
#include <qmlkeyframesmetadata.h>
#include <qmlkeyframesparameter.h>
#include <qmlmetadata.h>
#include <qmlprofile.h>

#include <Mlt.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWidget>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

using namespace FilterTest;
using namespace PanelTest;

namespace {

const int kV1 = 1;

QString qmlDir()
{
    return OrvantaTest::inBuildTree(ORVANTA_QML_DIR);
}

// Warnings and worse since the capture was last cleared, as text; empty
// when there were none. Qt 5.15's animation timer reports that it stopped
// a driver it had already stopped when a scroll bar's fade-out pause
// starts and ends within one pass of its queued stop: its own bookkeeping,
// which says nothing of the panels, and comes or not with the timing.
QString warnings()
{
    QStringList lines;
    const QVector<LogCapture::Record> records = LogCapture::instance()->records();
    for (const LogCapture::Record& record : records) {
        if (record.level >= Logger::Warning
            && !record.message.contains(
                QLatin1String("QUnifiedTimer::stopAnimationDriver: driver is not running")))
            lines << record.message;
    }
    return lines.join('\n');
}

// No image of the tree is still loading.
bool imagesSettled(QQuickItem* root)
{
    const int loading = 2; // Image.Loading
    return findItems(root,
                     [&](QQuickItem* item) {
                         return item->inherits("QQuickImageBase")
                             && item->property("status").toInt() == loading;
                     })
        .isEmpty();
}

// The picture is not one colour: something was drawn.
bool hasContent(const QImage& image)
{
    if (image.isNull() || image.width() < 10 || image.height() < 10)
        return false;
    const QRgb first = image.pixel(0, 0);
    int different = 0;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first)
                ++different;
        }
    }
    return different > 50;
}

// The program's dark palette, so that the panels look here as they do in
// the program.
void useDarkPalette()
{
    QApplication::setPalette(MainWindow::darkPalette());
}

} // namespace

// Gives the dock's QML view that size (the dock adds its title bar).
void resizeView(FiltersDock& dock, const QSize& size)
{
    const QSize frame = dock.size() - dock.quickView()->size();
    dock.resize(size + frame);
    QTRY_COMPARE(dock.quickView()->size(), size);
}

// Moves the playhead inside the clip as the timeline does: it tells the
// dock the clip position, then that the playhead moved.
void seek(FiltersDock& dock, int position)
{
    dock.setCurrentClipFrameFromTimeline(position);
    dock.onChangePosition();
}

// Calls a function each time a QML property it is connected to changes.
class ChangeWatch : public QObject
{
    Q_OBJECT

public:
    explicit ChangeWatch(std::function<void()> onChange)
        : m_onChange(std::move(onChange))
    {
    }

public slots:
    void changed() { m_onChange(); }

private:
    std::function<void()> m_onChange;
};

// What the video display gives its overlay as "video".
class VideoStub : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QRect rect READ rect CONSTANT)
    Q_PROPERTY(float zoom READ zoom CONSTANT)
    Q_PROPERTY(QPoint offset READ offset CONSTANT)

public:
    explicit VideoStub(const QRect& rect)
        : m_rect(rect)
    {
    }
    QRect rect() const { return m_rect; }
    float zoom() const { return 0.0f; }
    QPoint offset() const { return QPoint(); }

private:
    QRect m_rect;
};

class TestFilterPanels : public FilterTestCase
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TimelineFixture::prepareEngine();
        QVERIFY(Mlt::Controller::singleton());
        OvLanvoe::registerCommonTypes();
        useDarkPalette();
        QVERIFY(QFile::exists(qmlDir() + QStringLiteral("/views/filter/filterview.qml")));
        QVERIFY(setUpTimeline({{kV1, QStringLiteral("A:0-99")}}, qmlDir()));
        QVERIFY(m_bench->controller.isLoaded());
        QVERIFY(m_bench->showClip(kV1, 0));

        FilterController& controller = m_bench->controller;
        for (bool video : {true, false}) {
            auto dock = std::make_unique<FiltersDock>(
                controller.metadataModel(), controller.attachedModel(), video, QDir(qmlDir()));
            QVERIFY2(dock->rootObject(), qPrintable(warnings()));
            connect(&controller, &FilterController::currentFilterAboutToChange, dock.get(),
                    &FiltersDock::clearCurrentFilter);
            connect(&controller, &FilterController::currentFilterChanged, dock.get(),
                    &FiltersDock::setCurrentFilter);
            connect(dock.get(), &FiltersDock::currentFilterRequested, &controller,
                    &FilterController::setCurrentFilter, Qt::QueuedConnection);
            // The timeline seeks where a panel puts the playhead and reports
            // the move back.
            FiltersDock* raw = dock.get();
            connect(raw, &FiltersDock::changePosition, raw, [raw]() { raw->onChangePosition(); });
            dock->show();
            QVERIFY(QTest::qWaitForWindowExposed(dock.get()));
            resizeView(*dock, QSize(520, 600));
            (video ? m_videoDock : m_audioDock) = std::move(dock);
        }
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));
    }

    void cleanupTestCase()
    {
        m_videoDock.reset();
        m_audioDock.reset();
        tearDownTimeline();
    }

    void init()
    {
        QVERIFY(m_bench->list().rowCount() == 0);
        m_stack->clear();
        LogCapture::instance()->clear();
    }

    void cleanup()
    {
        AttachedFiltersModel& list = m_bench->list();
        while (list.rowCount() > 0)
            list.remove(list.rowCount() - 1);
        QCoreApplication::processEvents();
        seek(*m_videoDock, 0);
    }

    void panelLoads_data()
    {
        QTest::addColumn<QString>("id");
        MetadataModel& catalogue = *m_bench->controller.metadataModel();
        int frei0r = 0;
        for (int row = 0; row < catalogue.rowCount(); ++row) {
            const QString id = catalogue.get(row)->uniqueId();
            QTest::newRow(qPrintable(id)) << id;
            if (id.startsWith(QLatin1String("frei0r_")))
                ++frei0r;
        }
        QVERIFY(frei0r >= 3);
    }

    // The panel of every entry loads in the dock of its kind without a QML
    // warning, shows the filter's values and writes nothing; the other
    // dock shows no panel. Taking the filter away unloads it cleanly.
    void panelLoads()
    {
        QFETCH(QString, id);
        QmlMetadata* meta = m_bench->entry(id);
        QVERIFY(meta);
        std::unique_ptr<Mlt::Filter> filter;
        QVERIFY(attach(meta, &filter));
        FiltersDock& dock = meta->isAudio() ? *m_audioDock : *m_videoDock;
        FiltersDock& other = meta->isAudio() ? *m_videoDock : *m_audioDock;
        QTRY_VERIFY2(panelOf(dock), qPrintable(warnings()));
        QVERIFY(!panelOf(other));
        QQuickItem* panel = panelOf(dock);
        QTRY_VERIFY(panel->height() > 0);
        QTRY_VERIFY(panel->implicitHeight() > 20);
        QCoreApplication::processEvents();
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));

        // Showing the panel wrote nothing: no undo step, no value changed.
        QCOMPARE(m_stack->count(), m_stepsAfterAttach);
        QCOMPARE(propertyTexts(*filter), m_textsAfterAttach);

        // Each setting the panel lists shows the filter's value.
        const QmlKeyframesMetadata* keyframes = meta->keyframes();
        for (int i = 0; i < keyframes->paramCount(); ++i) {
            const QmlKeyframesParameter* parameter = keyframes->paramAt(i);
            QQuickItem* row = findItem(panel, QStringLiteral("row_") + parameter->property());
            if (!row)
                continue;
            const QString kind = row->property("kind").toString();
            QObject* control = qvariant_cast<QObject*>(row->property("control"));
            QVERIFY2(control, qPrintable(parameter->property()));
            const QByteArray name = parameter->property().toUtf8();
            if (kind == QLatin1String("double") || kind == QLatin1String("int"))
                QVERIFY2(qAbs(control->property("value").toDouble()
                              - filter->get_double(name.constData()))
                             < 1e-6,
                         name.constData());
            else if (kind == QLatin1String("bool"))
                QCOMPARE(control->property("checked").toBool(),
                         filter->get_int(name.constData()) != 0);
        }

        m_bench->list().remove(m_row);
        QTRY_VERIFY(!panelOf(dock));
        QCoreApplication::processEvents();
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));
    }

    // A number typed into the brightness panel is a percentage of the
    // level, stored as one undo step; the same number again stores nothing.
    void brightnessLevelInPercent()
    {
        std::unique_ptr<Mlt::Filter> filter;
        QVERIFY(attach(m_bench->entry(QStringLiteral("brightness")), &filter));
        QTRY_VERIFY(panelOf(*m_videoDock));
        QQuickItem* row = findItem(panelOf(*m_videoDock), QStringLiteral("row_level"));
        QVERIFY(row);
        QQuickItem* number = findItem(row, QStringLiteral("number"));
        QVERIFY(number);
        QCOMPARE(number->property("text").toString(), QStringLiteral("100"));
        QVERIFY(QMetaObject::invokeMethod(number, "commit", Q_ARG(QVariant, QVariant(50.0))));
        QCOMPARE(filter->get_double("level"), 0.5);
        QCOMPARE(m_stack->count(), m_stepsAfterAttach + 1);
        QVERIFY(QMetaObject::invokeMethod(number, "commit", Q_ARG(QVariant, QVariant(50.0))));
        QCOMPARE(m_stack->count(), m_stepsAfterAttach + 1);
        // Undo may show the filter anew (a new panel): the value is found
        // again.
        m_stack->undo();
        QCOMPARE(filter->get_double("level"), 1.0);
        auto shownLevel = [this]() {
            QQuickItem* panel = panelOf(*m_videoDock);
            QQuickItem* field = panel
                ? findItem(findItem(panel, QStringLiteral("row_level")), QStringLiteral("number"))
                : nullptr;
            return field ? field->property("text").toString() : QString();
        };
        QTRY_COMPARE(shownLevel(), QStringLiteral("100"));
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));
    }

    // The keyframe button sets a keyframe at the playhead; moving the
    // playhead shows the animated value there, and a change made there is
    // a keyframe of its own. Removing the last keyframe keeps the value.
    void keyframesFollowThePlayhead()
    {
        std::unique_ptr<Mlt::Filter> filter;
        QVERIFY(attach(m_bench->entry(QStringLiteral("brightness")), &filter));
        QTRY_VERIFY(panelOf(*m_videoDock));
        QQuickItem* panel = panelOf(*m_videoDock);
        QQuickItem* row = findItem(panel, QStringLiteral("row_level"));
        QQuickItem* toggle = findItem(row, QStringLiteral("keyframeButton"));
        QQuickItem* number = findItem(row, QStringLiteral("number"));
        QVERIFY(toggle && number);
        QCOMPARE(toggle->property("filled").toBool(), false);

        QVERIFY(QMetaObject::invokeMethod(toggle, "clicked"));
        QVERIFY(filter->get_animation("level"));
        QCOMPARE(toggle->property("filled").toBool(), true);

        seek(*m_videoDock, 50);
        QTRY_COMPARE(toggle->property("filled").toBool(), false);
        QVERIFY(QMetaObject::invokeMethod(number, "commit", Q_ARG(QVariant, QVariant(20.0))));
        QCOMPARE(toggle->property("filled").toBool(), true);
        QmlFilter* current = m_bench->controller.currentFilter();
        QVERIFY(current);
        QCOMPARE(current->cache_getKeyFrameNumber(QStringLiteral("level")), 2);
        QCOMPARE(current->getAnimDoubleValue(50, QStringLiteral("level")), 0.2);

        // Half-way the panel shows the interpolated level.
        seek(*m_videoDock, 25);
        QTRY_COMPARE(number->property("text").toString(), QStringLiteral("60"));

        // The previous-keyframe button moves the playhead to frame 0.
        QQuickItem* previous = findItem(row, QStringLiteral("previousKeyframeButton"));
        QVERIFY(previous && previous->isEnabled());
        QVERIFY(QMetaObject::invokeMethod(previous, "clicked"));
        QCOMPARE(m_videoDock->position(), 0);
        QTRY_COMPARE(number->property("text").toString(), QStringLiteral("100"));

        // Both keyframes removed, the level stays what it was at frame 50.
        seek(*m_videoDock, 0);
        QVERIFY(QMetaObject::invokeMethod(toggle, "clicked"));
        seek(*m_videoDock, 50);
        QVERIFY(QMetaObject::invokeMethod(toggle, "clicked"));
        QCOMPARE(current->cache_getKeyFrameNumber(QStringLiteral("level")), 0);
        QCOMPARE(filter->get_double("level"), 0.2);
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));
    }

    // Three video filters: the video page lists the three, the current one
    // highlighted; the audio page lists none of them.
    void listShowsTheFiltersOfItsKind()
    {
        for (const char* id : {"brightness", "dynamicText", "crop"}) {
            std::unique_ptr<Mlt::Filter> filter;
            QVERIFY(attach(m_bench->entry(QString::fromLatin1(id)), &filter));
        }
        std::unique_ptr<Mlt::Filter> audio;
        QVERIFY(attach(m_bench->entry(QStringLiteral("audioGainVolume")), &audio));
        auto listedRows = [](FiltersDock& dock) {
            return findItems(dock.rootObject(),
                             [](QQuickItem* item) {
                                 return item->objectName().startsWith(QLatin1String("attachedRow_"))
                                     && item->isVisible() && item->height() > 0;
                             })
                .size();
        };
        QTRY_COMPARE(listedRows(*m_videoDock), 3);
        QTRY_COMPARE(listedRows(*m_audioDock), 1);

        // A click on a row makes that filter current.
        QQuickItem* first = findItem(m_videoDock->rootObject(), QStringLiteral("attachedRow_0"));
        QVERIFY(first);
        m_videoDock->quickView()->grabFramebuffer();
        const QPointF centre = first->mapToScene(QPointF(first->width() / 2, first->height() / 2));
        QTest::mouseClick(m_videoDock->quickView(), Qt::LeftButton, Qt::NoModifier,
                          centre.toPoint());
        QTRY_COMPARE(m_bench->controller.currentRow(), 0);
        QTRY_COMPARE(m_videoDock->rootObject()->property("currentRow").toInt(), 0);
        QTRY_VERIFY(panelOf(*m_videoDock));
        QVERIFY(!panelOf(*m_audioDock));

        screenshots(QStringLiteral("filterview"), *m_videoDock);
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));
    }

    // Filters added one after another, and a click on the first, turn the
    // scroll bar of the panel's page on and off only as the panels shown
    // need it. It went off while one panel gave way to the next, the page
    // empty for a moment, and on again: the bar blinked.
    void panelBarFollowsThePanel()
    {
        QQuickItem* root = m_videoDock->rootObject();
        QQuickItem* flick = findItem(root, QStringLiteral("panelFlick"));
        QVERIFY(flick);
        const QList<QQuickItem*> bars = findItems(flick, [flick](QQuickItem* item) {
            return item->parentItem() == flick && item->inherits("QQuickScrollBar");
        });
        QCOMPARE(bars.size(), 1);
        QQuickItem* bar = bars.first();
        // Each change of the bar, and whether a panel was shown on a page
        // of some height then.
        QStringList changes;
        ChangeWatch watch([&]() {
            const bool shown = root->property("showingPanel").toBool() && flick->height() > 0;
            changes << QStringLiteral("%1 %2")
                           .arg(bar->property("policy").toInt() == 2 ? "on" : "off",
                                shown ? "over a panel" : "over no panel");
        });
        QVERIFY(QQmlProperty(bar, QStringLiteral("policy"))
                    .connectNotifySignal(&watch, SLOT(changed())));
        for (const char* id : {"brightness", "dynamicText", "crop"}) {
            std::unique_ptr<Mlt::Filter> filter;
            QVERIFY(attach(m_bench->entry(QString::fromLatin1(id)), &filter));
        }
        // A filter of the other kind: a row the list holds but hides.
        std::unique_ptr<Mlt::Filter> audio;
        QVERIFY(attach(m_bench->entry(QStringLiteral("audioGainVolume")), &audio));
        QQuickItem* first = findItem(m_videoDock->rootObject(), QStringLiteral("attachedRow_0"));
        QVERIFY(first);
        QTRY_VERIFY(first->height() > 0);
        m_videoDock->quickView()->grabFramebuffer();
        const QPointF centre = first->mapToScene(QPointF(first->width() / 2, first->height() / 2));
        QTest::mouseClick(m_videoDock->quickView(), Qt::LeftButton, Qt::NoModifier,
                          centre.toPoint());
        QTRY_VERIFY(panelOf(*m_videoDock));
        m_videoDock->quickView()->grabFramebuffer();
        QVERIFY2(!changes.join(',').contains(QLatin1String("no panel")),
                 qPrintable(changes.join(", ")));
    }

    // Every panel's names read whole on a page as narrow as the window's
    // least size gives it (about 410 pixels): no name of a row is cut off
    // ("Horizontal Ra...", "Keep Aspect R...").
    void labelsReadWhole_data() { panelLoads_data(); }

    void labelsReadWhole()
    {
        QFETCH(QString, id);
        QmlMetadata* meta = m_bench->entry(id);
        QVERIFY(meta);
        FiltersDock& dock = meta->isAudio() ? *m_audioDock : *m_videoDock;
        resizeView(dock, QSize(410, 316));
        std::unique_ptr<Mlt::Filter> filter;
        QVERIFY(attach(meta, &filter));
        QTRY_VERIFY2(panelOf(dock), qPrintable(warnings()));
        QQuickItem* panel = panelOf(dock);
        QTRY_VERIFY(panel->width() > 0);
        QCoreApplication::processEvents();
        const QList<QQuickItem*> labels = findItems(panel, [](QQuickItem* item) {
            return item->objectName() == QLatin1String("label") && item->isVisible()
                && item->property("truncated").isValid();
        });
        QStringList cut;
        for (QQuickItem* label : labels) {
            if (label->property("truncated").toBool())
                cut << label->property("text").toString();
        }
        resizeView(dock, QSize(520, 600));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }

    // Four video filters on a page as narrow as the window's least size
    // gives it, where the list shows three rows: the list says it scrolls
    // (its bar shows) and the fourth, just added and current, is in view.
    void fourthFilterInView()
    {
        resizeView(*m_videoDock, QSize(410, 316));
        for (const char* id : {"brightness", "dynamicText", "crop", "sepia"}) {
            std::unique_ptr<Mlt::Filter> filter;
            QVERIFY(attach(m_bench->entry(QString::fromLatin1(id)), &filter));
        }
        QQuickItem* root = m_videoDock->rootObject();
        QTRY_COMPARE(root->property("currentRow").toInt(), 3);
        auto list = qobject_cast<QQuickItem*>(findItem(root, QStringLiteral("attachedList")));
        QVERIFY(list);
        QQuickItem* fourth = nullptr;
        QTRY_VERIFY((fourth = findItem(root, QStringLiteral("attachedRow_3"))));
        auto inView = [list, fourth]() {
            const QPointF top = fourth->mapToItem(list, QPointF(0, 0));
            return fourth->height() > 0 && top.y() >= 0
                && top.y() + fourth->height() <= list->height() + 0.5;
        };
        QTRY_VERIFY2(inView(), "the current, fourth row is in the list's view");
        QObject* bar = findItem(root, QStringLiteral("attachedScrollBar"));
        QVERIFY(bar);
        auto barItem = qobject_cast<QQuickItem*>(bar);
        QQuickItem* handle = barItem ? qvariant_cast<QQuickItem*>(barItem->property("contentItem"))
                                     : nullptr;
        QVERIFY(handle);
        QTRY_VERIFY2(barItem->isVisible() && handle->opacity() > 0.1,
                     "the list shows that it scrolls");
        screenshots(QStringLiteral("filterlist-four"), *m_videoDock);
        resizeView(*m_videoDock, QSize(520, 600));
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));
    }

    // The + button opens the catalogue of the page's kind; a search
    // narrows it, and a click on a tile attaches that filter.
    void catalogueAddsTheChosenFilter()
    {
        QQuickItem* root = m_videoDock->rootObject();
        QQuickItem* add = findItem(root, QStringLiteral("addButton"));
        QVERIFY(add);
        QVERIFY(QMetaObject::invokeMethod(add, "clicked"));
        QQuickItem* catalogue = findItem(root, QStringLiteral("catalogue"));
        QVERIFY(catalogue && catalogue->isVisible());
        MetadataModel& models = *m_bench->controller.metadataModel();
        auto shownTiles = [&]() {
            return findItems(catalogue, [](QQuickItem* item) {
                return item->objectName().startsWith(QLatin1String("catalogueTile_"))
                    && item->isVisible();
            });
        };
        QTRY_VERIFY(!shownTiles().isEmpty());
        // Only video filters on the video page.
        for (QQuickItem* tile : shownTiles()) {
            const int row = tile->objectName().mid(int(qstrlen("catalogueTile_"))).toInt();
            QVERIFY2(!models.get(row)->isAudio(), qPrintable(models.get(row)->uniqueId()));
        }
        if (!qEnvironmentVariableIsEmpty("ORVANTA_PANEL_SCREENSHOTS")) {
            for (const QSize& size : {QSize(520, 600), QSize(520, 272), QSize(1000, 900)}) {
                resizeView(*m_videoDock, size);
                QTRY_COMPARE(qRound(root->width()), size.width());
                QTRY_VERIFY(imagesSettled(root));
                m_videoDock->quickView()->grabFramebuffer();
                QCoreApplication::processEvents();
                screenshot(QStringLiteral("catalogue-%1x%2").arg(size.width()).arg(size.height()),
                           m_videoDock->quickView()->grabFramebuffer());
            }
            resizeView(*m_videoDock, QSize(520, 600));
        }

        QQuickItem* search = findItem(root, QStringLiteral("searchField"));
        QVERIFY(search);
        search->setProperty("text", QStringLiteral("BRIGHT"));
        QTRY_VERIFY(!shownTiles().isEmpty());
        QStringList names;
        for (QQuickItem* tile : shownTiles()) {
            const int row = tile->objectName().mid(int(qstrlen("catalogueTile_"))).toInt();
            names << models.get(row)->name();
            QVERIFY2(models.get(row)->name().contains(QLatin1String("bright"), Qt::CaseInsensitive),
                     qPrintable(models.get(row)->name()));
        }
        QVERIFY(names.contains(QStringLiteral("Brightness")));

        QQuickItem* tile = nullptr;
        for (QQuickItem* shown : shownTiles()) {
            const int row = shown->objectName().mid(int(qstrlen("catalogueTile_"))).toInt();
            if (models.get(row)->uniqueId() == QLatin1String("brightness"))
                tile = shown;
        }
        QVERIFY(tile);
        // The tiles are placed when the scene is next drawn.
        m_videoDock->quickView()->grabFramebuffer();
        const QPointF centre = tile->mapToScene(QPointF(tile->width() / 2, tile->height() - 8));
        QTest::mouseClick(m_videoDock->quickView(), Qt::LeftButton, Qt::NoModifier,
                          centre.toPoint());
        QTRY_COMPARE(m_bench->list().rowCount(), 1);
        QCOMPARE(clipFilterIds(*m_model, kV1, 0), QStringList({QStringLiteral("brightness")}));
        QVERIFY(!catalogue->isVisible());
        QTRY_VERIFY(panelOf(*m_videoDock));
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));
    }

    void overlaysDrag_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("property");
        QTest::newRow("size and position") << "affineSizePosition"
                                           << "transition.rect";
        QTest::newRow("text") << "dynamicText"
                              << "geometry";
    }

    // The video overlay of a rectangle filter draws the rectangle where the
    // picture shows it, and dragging it moves the filter's rectangle by the
    // same distance in the picture's pixels.
    void overlaysDrag()
    {
        QFETCH(QString, id);
        QFETCH(QString, property);
        QmlMetadata* meta = m_bench->entry(id);
        std::unique_ptr<Mlt::Filter> filter;
        QVERIFY(attach(meta, &filter));
        QTRY_VERIFY(m_bench->controller.currentFilter());
        QmlFilter* current = m_bench->controller.currentFilter();

        // The picture fills a 480 by 270 area of the display (a quarter
        // of the profile's size for a 1920 by 1080 profile).
        const QRectF before = current->getRect(property);
        QVERIFY(before.width() > 0);
        QQuickWidget display(Lanvoe::sharedEngine(), nullptr);
        const double scale = 480.0 / QmlProfile::singleton().width();
        VideoStub video(QRect(20, 10, 480, qRound(QmlProfile::singleton().height() * scale)));
        display.rootContext()->setContextProperty(QStringLiteral("video"), &video);
        display.rootContext()->setContextProperty(QStringLiteral("profile"),
                                                  &QmlProfile::singleton());
        display.rootContext()->setContextProperty(QStringLiteral("filter"), current);
        display.setResizeMode(QQuickWidget::SizeRootObjectToView);
        display.resize(520, 320);
        display.setSource(meta->vuiFilePath());
        QVERIFY2(display.rootObject(), qPrintable(warnings()));
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));

        QQuickItem* move = findItem(display.rootObject(), QStringLiteral("moveArea"));
        QVERIFY(move);
        const QPointF from = move->mapToScene(QPointF(move->width() / 2, move->height() / 2));
        QCOMPARE(qRound(from.x()), qRound(20 + (before.x() + before.width() / 2) * scale));
        QTest::mousePress(&display, Qt::LeftButton, Qt::NoModifier, from.toPoint());
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = (from + QPointF(10 * step, 5 * step)).toPoint();
            QMouseEvent move(QEvent::MouseMove, at, display.mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&display, &move);
        }
        QTest::mouseRelease(&display, Qt::LeftButton, Qt::NoModifier,
                            (from + QPointF(40, 20)).toPoint());
        const QRectF after = current->getRect(property);
        QCOMPARE(after.x(), before.x() + qRound(40 / scale));
        QCOMPARE(after.y(), before.y() + qRound(20 / scale));
        QCOMPARE(after.size(), before.size());
        screenshot(QStringLiteral("overlay-") + id, display.grabFramebuffer());
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));
    }

    // The rotate overlay turns the picture by the angle of the handle
    // around the picture's centre: dragged to the right of the centre, the
    // rotation is a quarter turn.
    void rotateOverlayTurns()
    {
        QmlMetadata* meta = m_bench->entry(QStringLiteral("affineRotate"));
        std::unique_ptr<Mlt::Filter> filter;
        QVERIFY(attach(meta, &filter));
        QmlFilter* current = m_bench->controller.currentFilter();
        QVERIFY(current);
        QQuickWidget display(Lanvoe::sharedEngine(), nullptr);
        VideoStub video(QRect(20, 10, 480, 270));
        display.rootContext()->setContextProperty(QStringLiteral("video"), &video);
        display.rootContext()->setContextProperty(QStringLiteral("profile"),
                                                  &QmlProfile::singleton());
        display.rootContext()->setContextProperty(QStringLiteral("filter"), current);
        display.setResizeMode(QQuickWidget::SizeRootObjectToView);
        display.resize(520, 300);
        display.setSource(meta->vuiFilePath());
        QVERIFY2(display.rootObject(), qPrintable(warnings()));
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        display.grabFramebuffer();

        QQuickItem* handle = findItem(display.rootObject(), QStringLiteral("rotationHandle"));
        QVERIFY(handle);
        const QPointF from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2));
        const QPointF centre(20 + 240, 10 + 135);
        QVERIFY(qAbs(from.x() - centre.x()) < 1.0 && from.y() < centre.y());
        QTest::mousePress(&display, Qt::LeftButton, Qt::NoModifier, from.toPoint());
        const QPoint to = (centre + QPointF(60, 0)).toPoint();
        QMouseEvent move(QEvent::MouseMove, to, display.mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&display, &move);
        QTest::mouseRelease(&display, Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(filter->get_double("transition.fix_rotate_x"), 90.0);
        screenshot(QStringLiteral("overlay-affineRotate"), display.grabFramebuffer());
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("id");
        for (const char* id : {"brightness", "affineSizePosition", "dynamicText", "affineRotate",
                               "crop", "audioGainVolume", "fadeInBrightness", "colorGrading",
                               "frei0r_glow", "frei0r_cartoon"})
            QTest::newRow(id) << QString::fromLatin1(id);
    }

    // The panels drawn at the dock's smallest size and at a large one: the
    // pictures are there to be looked at; the test only asks that something
    // was drawn.
    void screenshots()
    {
        QFETCH(QString, id);
        QmlMetadata* meta = m_bench->entry(id);
        if (!meta)
            QSKIP("not in this machine's catalogue");
        std::unique_ptr<Mlt::Filter> filter;
        QVERIFY(attach(meta, &filter));
        FiltersDock& dock = meta->isAudio() ? *m_audioDock : *m_videoDock;
        QTRY_VERIFY(panelOf(dock));
        screenshots(id, dock);
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));
    }

private:
    // Attaches the entry's filter to the clip, as the catalogue's list
    // does, and waits until it is the current one.
    bool attach(QmlMetadata* meta, std::unique_ptr<Mlt::Filter>* filter)
    {
        if (!meta)
            return false;
        AttachedFiltersModel& list = m_bench->list();
        QSignalSpy added(&list, &AttachedFiltersModel::filterAdded);
        list.add(meta);
        if (added.count() != 1)
            return false;
        // The values as the attach left them, before any panel shows them:
        // the filter becomes current once the event loop runs.
        m_row = added.first().first().toInt();
        filter->reset(list.getFilter(m_row));
        m_stepsAfterAttach = m_stack->count();
        m_textsAfterAttach = propertyTexts(**filter);
        return QTest::qWaitFor([&]() {
            return m_bench->controller.currentRow() == m_row && m_bench->controller.currentFilter();
        });
    }

    static QStringList propertyTexts(Mlt::Filter& filter)
    {
        QStringList texts;
        for (int i = 0; i < filter.count(); ++i) {
            const char* name = filter.get_name(i);
            if (name && name[0] != '_')
                texts << QString::fromUtf8(name) + '=' + QString::fromUtf8(filter.get(i));
        }
        return texts;
    }

    void screenshot(const QString& name, const QImage& image)
    {
        QVERIFY2(hasContent(image), qPrintable(name));
        const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QVERIFY(image.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }

    void screenshots(const QString& name, FiltersDock& dock)
    {
        for (const QSize& size : {QSize(520, 600), QSize(1000, 900), QSize(520, 272)}) {
            resizeView(dock, size);
            QTRY_COMPARE(qRound(dock.rootObject()->width()), size.width());
            // Thumbnails load in the background.
            QTRY_VERIFY(imagesSettled(dock.rootObject()));
            // Canvases paint on the frame after they were asked to: one
            // frame is drawn first.
            dock.quickView()->grabFramebuffer();
            QCoreApplication::processEvents();
            screenshot(QStringLiteral("%1-%2x%3").arg(name).arg(size.width()).arg(size.height()),
                       dock.quickView()->grabFramebuffer());
        }
        resizeView(dock, QSize(520, 600));
    }

    std::unique_ptr<FiltersDock> m_videoDock;
    std::unique_ptr<FiltersDock> m_audioDock;
    int m_row = -1;
    int m_stepsAfterAttach = 0;
    QStringList m_textsAfterAttach;
};

ORVANTA_TEST_MAIN(TestFilterPanels)
#include "tst_filterpanels.moc"
