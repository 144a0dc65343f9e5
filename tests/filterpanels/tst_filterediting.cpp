// The filters as a person edits them in the program's window: the filters
// dock with its real document and panels, the playhead of the timeline, the
// undo history and the project file MLT renders.
//
// The test runs from a folder beside the application tree's own, so the
// window finds the program's QML documents and filter catalogue as the
// program does.

#include "commandtestutil.h"
#include "filtertestutil.h"
#include "quickitems.h"
#include "scripteddialogservice.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"
#include "windowfixture.h"

#include "containerdock.h"
#include "filtercontroller.h"
#include "filtersdock.h"
#include "mainwindow.h"
#include "multitrackmodel.h"
#include "player.h"
#include "qmlfilter.h"
#include "startup.h"
#include "timelinedock.h"

#include <enginecriticalsection.h>
#include <glwidget.h>
#include <mltcontroller.h>
#include <qmlmetadata.h>

#include <Mlt.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QJSValue>
#include <QListView>
#include <QProcess>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScopedPointer>
#include <QUndoStack>
#include <QtTest>

using namespace FilterTest;
using namespace PanelTest;

namespace {

const int kV1 = 1;
// A name the tests give the filters of a clip, kept in the project.
const char* const kLabel = "orvanta:testLabel";

// The first text template of the text dock, as the build makes it: its
// words, and where its title is drawn (in fractions of the frame).
const QString kClassicTitle = QStringLiteral("YOUR TITLE HERE");
const QString kClassicWords = QStringLiteral("YOUR TITLE HERE A short line to introduce it");
const QRectF kClassicTitleBox(0.08, 0.30, 0.84, 0.22);

// Frames of a project exported by melt to an H.264 file (the first
// `frames' of the timeline), each then taken from the file by ffmpeg as a
// picture; null pictures (and the tools' words in log) when either failed.
QList<QImage> exportedFrames(const QString& project, const QString& folder, int frames,
                             const QList<int>& wanted, QByteArray* log)
{
    QList<QImage> pictures;
    const QString video = QFileInfo(project).absolutePath() + "/"
                          + QFileInfo(project).completeBaseName() + ".mp4";
    QFile::remove(video);
    if (!PanelTest::runTool(QStringLiteral("melt"),
                 {project, "in=0", QStringLiteral("out=%1").arg(frames - 1), "-consumer",
                  "avformat:" + video, "vcodec=libx264", "preset=ultrafast", "crf=12", "an=1",
                  "real_time=-1"},
                 log)
        || !QFileInfo(video).size())
        return {QImage()};
    for (int frame : wanted) {
        const QString png = QStringLiteral("%1/%2-%3.png")
                                .arg(folder, QFileInfo(project).completeBaseName())
                                .arg(frame);
        if (!PanelTest::runTool(QStringLiteral("ffmpeg"),
                     {"-hide_banner", "-nostdin", "-loglevel", "error", "-y", "-i", video, "-vf",
                      QStringLiteral("select=eq(n\\,%1)").arg(frame), "-frames:v", "1", png},
                     log))
            return {QImage()};
        pictures << QImage(png).convertToFormat(QImage::Format_RGB32);
    }
    return pictures;
}

// The part of a picture in a box given in fractions of it.
QImage crop(const QImage& image, const QRectF& box)
{
    return image.copy(QRectF(box.x() * image.width(), box.y() * image.height(),
                             box.width() * image.width(), box.height() * image.height())
                          .toRect());
}

// Pixels of a picture whose every channel is above 200: white letters.
int whitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
        }
    }
    return count;
}

// The columns from the first to the last that hold white letters.
int whiteColumns(const QImage& image)
{
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
        }
    }
    return last < first ? 0 : last - first + 1;
}

// Pixels where two pictures of one size differ by more than 64 in a
// channel.
int differentPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y) {
        for (int x = 0; x < qMin(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            count += qAbs(qRed(p) - qRed(q)) > 64 || qAbs(qGreen(p) - qGreen(q)) > 64
                     || qAbs(qBlue(p) - qBlue(q)) > 64;
        }
    }
    return count;
}

} // namespace

class TestFilterEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_fixture.reset(new WindowFixture);
        QTRY_VERIFY_WITH_TIMEOUT(window().filterController()->isLoaded(), 30000);
        QVERIFY(window().filterController()->metadataForUniqueId("brightness"));
        // A filter with a setting of plain text, which the catalogue's own
        // panels do not have: the generic panel shows it as a text field.
        window().filterController()->addMetadata(m_extraEntries.entry(QStringLiteral("dynamicText")));
        // Keys reach the field that has the focus only in the active window.
        window().activateWindow();
        QApplication::setActiveWindow(&window());
        QTRY_VERIFY(window().isActiveWindow());
    }

    void cleanupTestCase() { m_fixture.reset(); }

    // Brightness added from the dock's catalogue, set to 50 %, then
    // animated from 0 % at the clip's first frame to 100 % one second in:
    // the saved project renders a dark first frame and the clip as it is
    // at one second. Each step is one undo step, and undoing them all and
    // redoing them all gives back the same projects.
    void brightnessKeyframesRender()
    {
        reset();
        const QString plain = m_fixture->folder() + QStringLiteral("/plain.ovp");
        window().saveXML(plain);
        const QString before = m_fixture->project();
        dock().setSelection({0}, kV1);
        QVERIFY(QMetaObject::invokeMethod(&window(), "onShowPropertiesVideoFilterDock"));
        FiltersDock& filters = *window().videoFiltersDock();
        QTRY_VERIFY(filters.isVisible());
        QQuickItem* root = filters.rootObject();
        QVERIFY(root);

        // The catalogue: the add button, a search, the tile.
        QQuickItem* add = findItem(root, QStringLiteral("addButton"));
        QVERIFY(add);
        clickItem(filters.quickView(), add);
        QQuickItem* search = findItem(root, QStringLiteral("searchField"));
        QTRY_VERIFY(search && search->isVisible());
        search->setProperty("text", QStringLiteral("Brightness"));
        MetadataModel& catalogue = *window().filterController()->metadataModel();
        QQuickItem* tile = nullptr;
        QTRY_VERIFY(tile = [&]() -> QQuickItem* {
            const QList<QQuickItem*> tiles = findItems(root, [&](QQuickItem* item) {
                if (!item->objectName().startsWith(QLatin1String("catalogueTile_"))
                    || !item->isVisible())
                    return false;
                const int row = item->objectName().mid(int(qstrlen("catalogueTile_"))).toInt();
                return catalogue.get(row)->uniqueId() == QLatin1String("brightness");
            });
            return tiles.isEmpty() ? nullptr : tiles.first();
        }());
        clickItem(filters.quickView(), tile, 8);
        AttachedFiltersModel& attached = *window().filterController()->attachedModel();
        QTRY_COMPARE(attached.rowCount(), 1);
        QCOMPARE(window().undoStack()->count(), 1);
        QTRY_VERIFY(panelOf(filters));

        // 50 % typed into the level's field.
        QTRY_VERIFY(isCurrent("brightness"));
        QPointer<QmlFilter> brightness = window().filterController()->currentFilter();
        QQuickItem* number = levelField(filters);
        QVERIFY(number);
        QVERIFY(QMetaObject::invokeMethod(number, "commit", Q_ARG(QVariant, QVariant(50.0))));
        QCOMPARE(brightness->getDouble(QStringLiteral("level")), 0.5);
        QCOMPARE(window().undoStack()->count(), 2);
        const QString halved = m_fixture->project();

        // A keyframe at the clip's first frame, set to 0 %.
        showTimelineAt(0);
        QTRY_COMPARE(filters.position(), 0);
        QQuickItem* keyframe = findItem(panelOf(filters), QStringLiteral("keyframeButton"));
        QVERIFY(keyframe);
        clickItem(filters.quickView(), keyframe);
        QTRY_COMPARE(brightness->cache_getKeyFrameNumber(QStringLiteral("level")), 1);
        number = levelField(filters);
        QVERIFY(QMetaObject::invokeMethod(number, "commit", Q_ARG(QVariant, QVariant(0.0))));
        // One second in, 100 %: a second keyframe.
        showTimelineAt(25);
        QTRY_COMPARE(filters.position(), 25);
        number = levelField(filters);
        QTRY_COMPARE(number->property("text").toString(), QStringLiteral("0"));
        QVERIFY(QMetaObject::invokeMethod(number, "commit", Q_ARG(QVariant, QVariant(100.0))));
        QCOMPARE(QString::fromUtf8(brightness->filter()->get("level")), QStringLiteral("0=0;25=1"));

        // Saved through Save As, as a person saves it.
        const QString saved = m_fixture->folder() + QStringLiteral("/animated.ovp");
        m_fixture->dialogs().answerNextFileDialog({saved});
        QAction* saveAs = window().findChild<QAction*>(QStringLiteral("actionSave_As"));
        QVERIFY(saveAs);
        saveAs->trigger();
        QTRY_VERIFY(QFileInfo(saved).size() > 0);

        QByteArray log;
        const QImage plainFrame = renderFrame(plain, m_fixture->folder() + "/plain.png", 25, &log);
        QVERIFY2(!plainFrame.isNull(), log.right(2000).constData());
        const QImage first = renderFrame(saved, m_fixture->folder() + "/first.png", 0, &log);
        QVERIFY2(!first.isNull(), log.right(2000).constData());
        const QImage second = renderFrame(saved, m_fixture->folder() + "/second.png", 25, &log);
        QVERIFY2(!second.isNull(), log.right(2000).constData());
        const double plainLuma = meanLuma(plainFrame);
        QVERIFY(plainLuma > 40.0);
        QVERIFY2(meanLuma(first) < 0.1 * plainLuma,
                 qPrintable(QStringLiteral("first %1 of %2").arg(meanLuma(first)).arg(plainLuma)));
        QVERIFY2(meanLuma(second) > 0.9 * plainLuma,
                 qPrintable(QStringLiteral("second %1 of %2").arg(meanLuma(second)).arg(plainLuma)));

        // Every step back and forth.
        QUndoStack& stack = *window().undoStack();
        const int steps = stack.count();
        QVERIFY(steps >= 4);
        const QString animated = m_fixture->project();
        while (stack.canUndo())
            stack.undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        stack.redo();
        stack.redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), halved);
        while (stack.canRedo())
            stack.redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), animated);
        VERIFY_TIMELINE_CHECKS(model(), TimelineInvariant::BasicChecks);
    }

    // A fade's length set in its panel is the clip's fade on the timeline:
    // the fade filters follow, the clip shows it, and it is one undo step.
    void fadeLengthIsTheClipsFade()
    {
        reset();
        // The clip's fade drawn on the timeline, then the clip selected and
        // the fade's filter shown.
        dock().fadeIn(kV1, 0, 5);
        window().undoStack()->clear();
        dock().setSelection(QList<int>(), kV1);
        dock().setSelection({0}, kV1);
        AttachedFiltersModel& attached = *window().filterController()->attachedModel();
        QTRY_COMPARE(attached.rowCount(), 2);
        int row = -1;
        for (int i = 0; i < attached.rowCount(); ++i) {
            if (attached.getMetadata(i)->uniqueId() == QLatin1String("fadeInBrightness"))
                row = i;
        }
        QVERIFY(row >= 0);
        window().filterController()->setCurrentFilter(row);
        QVERIFY(isCurrent("fadeInBrightness"));
        QVERIFY(QMetaObject::invokeMethod(&window(), "onShowPropertiesVideoFilterDock"));
        FiltersDock& filters = *window().videoFiltersDock();
        QTRY_VERIFY(panelOf(filters) && findItem(panelOf(filters), QStringLiteral("fadeDuration")));
        QQuickItem* fade = findItem(panelOf(filters), QStringLiteral("fadeDuration"));
        QTRY_COMPARE(fade->property("duration").toInt(), 5);
        const QString before = m_fixture->project();

        QVERIFY(QMetaObject::invokeMethod(fade, "apply", Q_ARG(QVariant, QVariant(10))));
        QCOMPARE(window().undoStack()->count(), 1);
        const QModelIndex clip = model().index(0, 0, model().index(kV1, 0));
        QCOMPARE(model().data(clip, MultitrackModel::FadeInRole).toInt(), 10);
        std::unique_ptr<Mlt::Filter> brightness(attached.getFilter(row));
        QCOMPARE(brightness->get_out(), 9);
        QTRY_COMPARE(fade->property("duration").toInt(), 10);
        undoAndRedo(*window().undoStack(), before);
    }

    // A new fade, from a quick-filter key on the selected clip or from the
    // filters dock's catalogue, covers one second at its end of the clip, or
    // the whole clip when that is shorter: the panel shows that length, the
    // clip draws it and a render of the project fades. One undo step.
    void newFadeLastsASecond_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("id");
        // The quick-filter key with Alt (and Shift for sound); 0: the
        // catalogue of the dock of the filter's kind.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        // The fade's frames; -1: one second of the video mode.
        QTest::addColumn<int>("length");

        QTest::newRow("Alt+I, 100 frames") << "A:0-99" << "fadeInBrightness" << int(Qt::Key_I)
                                           << false << -1;
        QTest::newRow("Alt+O, 100 frames") << "A:0-99" << "fadeOutBrightness" << int(Qt::Key_O)
                                           << false << -1;
        QTest::newRow("Alt+I, 10 frames") << "A:0-9" << "fadeInBrightness" << int(Qt::Key_I)
                                          << false << 10;
        QTest::newRow("Alt+O, frames 40-59") << "A:40-59" << "fadeOutBrightness" << int(Qt::Key_O)
                                             << false << 20;
        QTest::newRow("Alt+Shift+I, 100 frames") << "A:0-99" << "fadeInVolume" << int(Qt::Key_I)
                                                 << true << -1;
        QTest::newRow("Alt+Shift+O, frames 30-39") << "A:30-39" << "fadeOutVolume" << int(Qt::Key_O)
                                                   << true << 10;
        QTest::newRow("catalogue, video in, frames 40-99") << "A:40-99" << "fadeInBrightness" << 0
                                                           << false << -1;
        QTest::newRow("catalogue, video out, 10 frames") << "A:0-9" << "fadeOutBrightness" << 0
                                                         << false << 10;
        QTest::newRow("catalogue, audio in, 100 frames") << "A:0-99" << "fadeInVolume" << 0
                                                         << false << -1;
    }

    void newFadeLastsASecond()
    {
        QFETCH(QString, clip);
        QFETCH(QString, id);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, length);

        const double fps = Mlt::Controller::singleton()->profile().fps();
        QVERIFY(fps >= 20);
        if (length < 0)
            length = qRound(fps);
        const QStringList points = clip.section(QLatin1Char(':'), 1).split(QLatin1Char('-'));
        const int first = points.value(0).toInt();
        const int last = points.value(1).toInt();
        const int clipLength = last - first + 1;
        const bool audio = id.endsWith(QLatin1String("Volume"));
        const bool fadeIn = id.startsWith(QLatin1String("fadeIn"));
        const int in = fadeIn ? first : last - length + 1;
        const int out = fadeIn ? first + length - 1 : last;

        reset(clip);
        QVERIFY(clearClipFilters());
        dock().setSelection(QList<int>(), kV1);
        dock().setSelection({0}, kV1);
        FilterController& controller = *window().filterController();
        AttachedFiltersModel& attached = *controller.attachedModel();
        QTRY_VERIFY(attached.isProducerSelected());
        QCOMPARE(attached.rowCount(), 0);
        const QString before = m_fixture->project();

        FiltersDock& filters = audio ? *window().audioFiltersDock() : *window().videoFiltersDock();
        if (key) {
            m_fixture->press(key, shift ? Qt::AltModifier | Qt::ShiftModifier : Qt::AltModifier);
        } else {
            QVERIFY(QMetaObject::invokeMethod(&window(), audio ? "onShowPropertiesAudioFilterDock"
                                                               : "onShowPropertiesVideoFilterDock"));
            QTRY_VERIFY(filters.isVisible());
            QVERIFY(addFromCatalogue(filters, *window().filterController()->metadataModel(),
                                     id.toLatin1().constData()));
        }
        QTRY_COMPARE(attached.rowCount(), 1);
        QCOMPARE(attached.getMetadata(0)->uniqueId(), id);
        QCOMPARE(window().undoStack()->count(), 1);

        std::unique_ptr<Mlt::Filter> fade(attached.getFilter(0));
        QCOMPARE(fade->get_in(), in);
        QCOMPARE(fade->get_out(), out);
        QCOMPARE(fade->get_length(), out - in + 1);
        const QModelIndex item = model().index(0, 0, model().index(kV1, 0));
        QCOMPARE(model().data(item, fadeIn ? MultitrackModel::FadeInRole : MultitrackModel::FadeOutRole)
                     .toInt(),
                 out - in + 1);
        QTRY_VERIFY(isCurrent(id.toLatin1().constData()));
        QVERIFY(QMetaObject::invokeMethod(&window(), audio ? "onShowPropertiesAudioFilterDock"
                                                           : "onShowPropertiesVideoFilterDock"));
        QTRY_VERIFY(panelOf(filters) && findItem(panelOf(filters), QStringLiteral("fadeDuration")));
        QTRY_COMPARE(findItem(panelOf(filters), QStringLiteral("fadeDuration"))
                         ->property("duration")
                         .toInt(),
                     out - in + 1);

        if (!audio) {
            // The clip's end the fade reaches is black, its other end is not.
            const QString saved = m_fixture->folder() + QStringLiteral("/fade.ovp");
            window().saveXML(saved);
            const int darkFrame = fadeIn ? 0 : clipLength - 1;
            const int brightFrame = fadeIn ? clipLength - 1 : 0;
            QByteArray log;
            const QImage dark = renderFrame(saved, m_fixture->folder() + "/dark.png", darkFrame, &log);
            QVERIFY2(!dark.isNull(), log.right(2000).constData());
            const QImage bright
                = renderFrame(saved, m_fixture->folder() + "/bright.png", brightFrame, &log);
            QVERIFY2(!bright.isNull(), log.right(2000).constData());
            QVERIFY2(meanLuma(bright) > 40.0, qPrintable(QString::number(meanLuma(bright))));
            QVERIFY2(meanLuma(dark) < 0.1 * meanLuma(bright),
                     qPrintable(QStringLiteral("dark %1, bright %2")
                                    .arg(meanLuma(dark))
                                    .arg(meanLuma(bright))));
        }

        verifyAttachedList(attached);
        VERIFY_TIMELINE_CHECKS(model(), TimelineInvariant::BasicChecks);
        undoAndRedo(*window().undoStack(), before);
    }

    // A text template from the text dock opens on its words: the clip and
    // the filters page are named by them, and the Text panel shows its
    // title. New words typed there are one undo step, name the clip and
    // are what the export shows; a fade-in added with Alt+I then starts
    // the export dark. A double click on the clip shows the panel again.
    // (The view's double click is tst_timelineqml's.)
    void textTemplateWordsEdited()
    {
        // The title alone on V1, over the black background.
        reset();
        Mlt::EngineCriticalSection::enter();
        const bool emptied = TimelineFixture::setEntries(model(), kV1, QStringLiteral("_1"));
        model().adjustBackgroundDuration();
        Mlt::EngineCriticalSection::leave();
        QVERIFY(emptied);
        dock().setCurrentTrack(kV1);
        QUndoStack& stack = *window().undoStack();
        QVERIFY(doubleClickResourceItem(QStringLiteral("TextDockWidget"), 0));
        QTRY_COMPARE(stack.count(), 1);
        const QModelIndex clip = model().index(0, 0, model().index(kV1, 0));
        QVERIFY(model().data(clip, MultitrackModel::TextRole).toBool());
        QCOMPARE(model().data(clip, MultitrackModel::NameRole).toString(), kClassicWords);

        // The filters page shows the title's panel.
        FilterController& controller = *window().filterController();
        AttachedFiltersModel& attached = *controller.attachedModel();
        FiltersDock& filters = *window().videoFiltersDock();
        QTRY_VERIFY(filters.isVisible());
        QTRY_VERIFY(isCurrent("dynamicText"));
        QCOMPARE(attached.producerTitle(), kClassicWords);
        QTRY_VERIFY(panelOf(filters) && textFieldOf(filters, QStringLiteral("argument")));
        QQuickItem* field = textFieldOf(filters, QStringLiteral("argument"));
        QCOMPARE(field->property("text").toString(), kClassicTitle);
        // The page lists the title's and the short line's words and the
        // fade at the end (the short line's shadow is no filter of its own
        // to a person: it follows the words).
        QStringList names;
        for (int row = 0; row < attached.rowCount(); ++row) {
            if (attached.isVisible(row))
                names << attached.getMetadata(row)->uniqueId();
        }
        QCOMPARE(names.count(QStringLiteral("dynamicText")), 2);

        // A frame where every word is drawn shown first: MLT writes a
        // keyframed value in frames until it has been animated once, and in
        // clock times from then on.
        showTimelineAt(35);
        const QString original = m_fixture->folder() + QStringLiteral("/original.ovp");
        window().saveXML(original);
        const QString before = m_fixture->project();

        // New words typed into the panel's text field.
        clickItem(filters.quickView(), field);
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(QMetaObject::invokeMethod(field, "selectAll"));
        QWindow* keys = window().windowHandle();
        for (const QChar c : QStringLiteral("WXW"))
            QTest::keyClick(keys, c.toLatin1());
        QTest::keyClick(keys, Qt::Key_Return);
        QCOMPARE(stack.count(), 2);
        QVERIFY(!stack.text(1).isEmpty());
        const QString words = QStringLiteral("WXW A short line to introduce it");
        QCOMPARE(model().data(clip, MultitrackModel::NameRole).toString(), words);
        QTRY_COMPARE(attached.producerTitle(), words);
        undoAndRedo(stack, before);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(model().data(clip, MultitrackModel::NameRole).toString(), words);

        const QString edited = m_fixture->folder() + QStringLiteral("/edited.ovp");
        window().saveXML(edited);

        // A fade-in with the window's key on the selected title.
        m_fixture->press(Qt::Key_I, Qt::AltModifier);
        QTRY_COMPARE(stack.count(), 3);
        const QString faded = m_fixture->folder() + QStringLiteral("/faded.ovp");
        window().saveXML(faded);

        // The exports: the new words where the title was, a fade from dark.
        const int frames = 40;
        QByteArray log;
        const QList<QImage> was = exportedFrames(original, m_fixture->folder(), frames, {35}, &log);
        QVERIFY2(!was.first().isNull(), log.constData());
        const QList<QImage> now = exportedFrames(edited, m_fixture->folder(), frames, {35}, &log);
        QVERIFY2(!now.first().isNull(), log.constData());
        const QList<QImage> fade
            = exportedFrames(faded, m_fixture->folder(), frames, {0, 35}, &log);
        QVERIFY2(!fade.first().isNull() && !fade.last().isNull(), log.constData());
        savePicture(was.first(), QStringLiteral("text-original"));
        savePicture(now.first(), QStringLiteral("text-edited"));
        savePicture(fade.first(), QStringLiteral("text-fade-first"));
        savePicture(fade.last(), QStringLiteral("text-fade-after"));
        const QImage oldTitle = crop(was.first(), kClassicTitleBox);
        const QImage newTitle = crop(now.first(), kClassicTitleBox);
        const int letters = whitePixels(newTitle);
        QVERIFY2(letters > newTitle.width() * newTitle.height() / 50, qPrintable(QString::number(letters)));
        // "WXW" takes a much narrower band than the words it replaced.
        const int newWidth = whiteColumns(newTitle);
        const int oldWidth = whiteColumns(oldTitle);
        QVERIFY2(oldWidth > 0.8 * oldTitle.width() && newWidth < 0.6 * oldWidth,
                 qPrintable(QStringLiteral("%1 %2").arg(oldWidth).arg(newWidth)));
        QVERIFY(differentPixels(oldTitle, newTitle) > letters / 2);
        QCOMPARE(whitePixels(crop(fade.first(), kClassicTitleBox)), 0);
        QVERIFY(meanLuma(fade.first()) < 2.0);
        QVERIFY(differentPixels(crop(fade.last(), kClassicTitleBox), newTitle) < letters / 20);

        // Another page, then a double click on the clip (the dock's call
        // the timeline view makes for it): the title's panel.
        QVERIFY(QMetaObject::invokeMethod(&window(), "onShowPropertiesAudioFilterDock"));
        QTRY_VERIFY(!filters.isVisible());
        controller.setCurrentFilter(-1);
        dock().editClip(kV1, 0);
        QTRY_VERIFY(filters.isVisible());
        QTRY_VERIFY(isCurrent("dynamicText"));
        QCOMPARE(controller.currentRow(), attached.textTemplateRow());
        VERIFY_TIMELINE_CHECKS(model(), TimelineInvariant::BasicChecks);
    }

    // A filter added with a quick-filter key shows the filters page of its
    // kind with the filter's panel.
    void quickFilterShowsItsPage_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("id");

        QTest::newRow("Alt+T text") << int(Qt::Key_T) << false << "dynamicText";
        QTest::newRow("Alt+I video fade in") << int(Qt::Key_I) << false << "fadeInBrightness";
        QTest::newRow("Alt+Shift+O audio fade out") << int(Qt::Key_O) << true << "fadeOutVolume";
        QTest::newRow("Alt+V volume") << int(Qt::Key_V) << false << "audioGainVolume";
    }

    void quickFilterShowsItsPage()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QString, id);

        reset();
        QVERIFY(clearClipFilters());
        dock().setSelection(QList<int>(), kV1);
        dock().setSelection({0}, kV1);
        AttachedFiltersModel& attached = *window().filterController()->attachedModel();
        QTRY_VERIFY(attached.isProducerSelected());
        // The other kind's page shown before.
        QmlMetadata* entry = window().filterController()->metadataForUniqueId(id.toLatin1().constData());
        QVERIFY(entry);
        const bool audio = entry->isAudio();
        QVERIFY(QMetaObject::invokeMethod(&window(), audio ? "onShowPropertiesVideoFilterDock"
                                                           : "onShowPropertiesAudioFilterDock"));
        m_fixture->press(key, shift ? Qt::AltModifier | Qt::ShiftModifier : Qt::AltModifier);
        QTRY_COMPARE(attached.rowCount(), 1);

        FiltersDock& shown = audio ? *window().audioFiltersDock() : *window().videoFiltersDock();
        FiltersDock& hidden = audio ? *window().videoFiltersDock() : *window().audioFiltersDock();
        QTRY_VERIFY(shown.isVisible());
        QVERIFY(!hidden.isVisible());
        QTRY_VERIFY(isCurrent(id.toLatin1().constData()));
        QTRY_VERIFY(panelOf(shown));
        auto* panelFilter = qobject_cast<QmlFilter*>(shown.currentFilter());
        QVERIFY(panelFilter && panelFilter->metadata());
        QCOMPARE(panelFilter->metadata()->uniqueId(), id);
        verifyAttachedList(attached);
        VERIFY_TIMELINE_CHECKS(model(), TimelineInvariant::BasicChecks);
    }

    // The text filter's ready-made presets, copied as start-up copies them
    // from the application tree on a Chinese system, are the choices of the
    // text panel's preset box under their Chinese names; choosing one
    // applies it as one undo step.
    void textPresetsInThePresetBox()
    {
        copyTextFilterPresetFile(QStringLiteral("zh_CN"));
        reset();
        QVERIFY(clearClipFilters());
        dock().setSelection(QList<int>(), kV1);
        dock().setSelection({0}, kV1);
        AttachedFiltersModel& attached = *window().filterController()->attachedModel();
        QTRY_VERIFY(attached.isProducerSelected());
        m_fixture->press(Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(attached.rowCount(), 1);
        QTRY_VERIFY(isCurrent("dynamicText"));
        FiltersDock& filters = *window().videoFiltersDock();
        QQuickItem* combo = nullptr;
        QTRY_VERIFY((combo = findItem(panelOf(filters), QStringLiteral("presetCombo"))));

        QStringList choices;
        QTRY_VERIFY((choices = choiceTexts(combo)).size() > 1);
        QCOMPARE(choices.takeFirst(), QStringLiteral("(none)"));
        std::sort(choices.begin(), choices.end());
        QStringList expected = {QString::fromUtf8("底部字幕"), QString::fromUtf8("左上"),
                                QString::fromUtf8("左下"), QString::fromUtf8("右上"),
                                QString::fromUtf8("右下")};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(choices, expected);

        const QString before = m_fixture->project();
        const int steps = window().undoStack()->count();
        const int lowerThird = choiceTexts(combo).indexOf(QString::fromUtf8("底部字幕"));
        QVERIFY(QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, lowerThird)));
        std::unique_ptr<Mlt::Filter> text(attached.getFilter(0));
        QVERIFY(text);
        QCOMPARE(QString::fromUtf8(text->get("geometry")), QStringLiteral("0% 72% 100% 14% 1"));
        QCOMPARE(QString::fromUtf8(text->get("halign")), QStringLiteral("left"));
        QCOMPARE(window().undoStack()->count(), steps + 1);
        undoAndRedo(*window().undoStack(), before);
        verifyAttachedList(attached);
    }

    // The size-and-position filter draws its rectangle over the player;
    // dragging its middle moves the rectangle, as one undo step.
    void sizeAndPositionHandlesOnThePlayer()
    {
        reset();
        dock().setSelection({0}, kV1);
        window().filterController()->addFilter(QStringLiteral("affineSizePosition"));
        // The new filter becomes current once the event loop runs.
        QTRY_VERIFY(isCurrent("affineSizePosition"));
        QPointer<QmlFilter> filter = window().filterController()->currentFilter();
        auto* display = qobject_cast<Mlt::GLWidget*>(Mlt::Controller::singleton()->videoWidget());
        QVERIFY(display);
        QTRY_VERIFY(display->rootObject()
                    && display->source().toString().endsWith(QLatin1String("vui.qml")));
        QQuickItem* overlay = display->rootObject();
        QQuickItem* body = findItem(overlay, QStringLiteral("moveArea"));
        QVERIFY2(body, "the overlay has no rectangle");
        const QRectF start = filter->getRect(QStringLiteral("transition.rect"));
        const int steps = window().undoStack()->count();

        display->grabFramebuffer();
        const QPoint from = body->mapToScene(QPointF(body->width() / 2, body->height() / 2)).toPoint();
        const QPoint to = from + QPoint(40, 20);
        QTest::mousePress(display, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 10; ++i) {
            QMouseEvent move(QEvent::MouseMove, from + (to - from) * i / 10, Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(display, &move);
        }
        QTest::mouseRelease(display, Qt::LeftButton, Qt::NoModifier, to);
        const QRectF moved = filter->getRect(QStringLiteral("transition.rect"));
        QVERIFY2(moved.x() > start.x() && moved.y() > start.y(),
                 qPrintable(QStringLiteral("%1,%2 -> %3,%4")
                                .arg(start.x()).arg(start.y()).arg(moved.x()).arg(moved.y())));
        QCOMPARE(moved.size(), start.size());
        QCOMPARE(window().undoStack()->count(), steps + 1);
        window().undoStack()->undo();
        QCOMPARE(filter->getRect(QStringLiteral("transition.rect")), start);
        VERIFY_TIMELINE_CHECKS(model(), TimelineInvariant::BasicChecks);
    }


    // Return or Enter in a field of a panel commits what was typed there,
    // at the playhead where it was typed, and does nothing more: the
    // playhead stays, and the field gives no second write when it loses
    // the focus, even after the playhead moved meanwhile.
    void returnCommitsTheField_data()
    {
        QTest::addColumn<QString>("filterId");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("expected");

        // Keyframes at the clip's start and at frame 60, the field typed
        // into at frame 60 (a percentage).
        QTest::newRow("number, Return") << "brightness" << "level" << "0=0.5;60=1" << "90"
                                        << int(Qt::Key_Return) << Qt::KeyboardModifiers()
                                        << "0=0.5;60=0.9";
        QTest::newRow("number, Enter") << "brightness" << "level" << "0=0.5;60=1" << "90"
                                       << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                       << "0=0.5;60=0.9";
        QTest::newRow("text, Return") << "dynamicText" << "argument" << "hello" << "world"
                                      << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "world";
        QTest::newRow("text, Enter") << "dynamicText" << "argument" << "hello" << "world"
                                     << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                     << "world";
    }

    void returnCommitsTheField()
    {
        QFETCH(QString, filterId);
        QFETCH(QString, property);
        QFETCH(QString, initial);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, expected);

        reset();
        dock().setSelection({0}, kV1);
        FilterController& controller = *window().filterController();
        controller.addFilter(filterId);
        QTRY_VERIFY(isCurrent(filterId.toLatin1().constData()));
        const int row = controller.currentRow();
        // The values a loaded project would bring, read by a panel made
        // afresh.
        {
            std::unique_ptr<Mlt::Filter> filter(controller.attachedModel()->getFilter(row));
            filter->set(property.toUtf8().constData(), initial.toUtf8().constData());
        }
        controller.setCurrentFilter(-1);
        controller.setCurrentFilter(row);
        QVERIFY(QMetaObject::invokeMethod(&window(), "onShowPropertiesVideoFilterDock"));
        FiltersDock& filters = *window().videoFiltersDock();
        QTRY_VERIFY(filters.isVisible() && panelOf(filters));
        showTimelineAt(60);
        QTRY_COMPARE(filters.position(), 60);
        QPointer<QmlFilter> shown = controller.currentFilter();
        QVERIFY(shown);
        QUndoStack& stack = *window().undoStack();
        const int steps = stack.count();
        const QString before = m_fixture->project();

        QQuickItem* field = textFieldOf(filters, property);
        QVERIFY2(field, qPrintable("no field for " + property));
        clickItem(filters.quickView(), field);
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(QMetaObject::invokeMethod(field, "selectAll"));
        QWindow* keys = window().windowHandle();
        for (const QChar c : typed)
            QTest::keyClick(keys, c.toLatin1());
        QTest::keyClick(keys, Qt::Key(key), modifiers);

        QCOMPARE(QString::fromUtf8(shown->filter()->get(property.toUtf8().constData())), expected);
        QCOMPARE(stack.count(), steps + 1);
        QCoreApplication::processEvents();
        QCOMPARE(dock().position(), 60);
        QCOMPARE(window().player()->position(), 60);
        QCOMPARE(filters.position(), 60);
        QVERIFY(field->hasActiveFocus());

        // The playhead moved while the field keeps the focus, then the
        // focus went elsewhere: nothing more is written.
        showTimelineAt(30);
        QTRY_COMPARE(filters.position(), 30);
        window().timelineDock()->setFocus();
        QTRY_VERIFY(!field->hasActiveFocus());
        QCOMPARE(QString::fromUtf8(shown->filter()->get(property.toUtf8().constData())), expected);
        QCOMPARE(stack.count(), steps + 1);

        undoAndRedo(stack, before);
    }

    // The dock's buttons and the undo history change the attached list;
    // afterwards the list's highlighted row, the filter the panel shows and
    // the filter the "-" button removes are always the same one. Three
    // filters A, B and C are attached, C current; select makes a filter
    // current by a click on its row first.
    void listPanelAndRemoveAgree_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("current");

        const QString none;
        QTest::newRow("up") << none << QStringList{"up"} << "ACB" << "C";
        QTest::newRow("up twice") << none << QStringList{"up", "up"} << "CAB" << "C";
        QTest::newRow("down") << "A" << QStringList{"down"} << "BAC" << "A";
        QTest::newRow("up, down") << none << QStringList{"up", "down"} << "ABC" << "C";
        QTest::newRow("up, undo") << none << QStringList{"up", "undo"} << "ABC" << "C";
        QTest::newRow("up, undo, redo") << none << QStringList{"up", "undo", "redo"} << "ACB" << "C";
        QTest::newRow("down, undo") << "A" << QStringList{"down", "undo"} << "ABC" << "A";
        QTest::newRow("down, undo, redo") << "A" << QStringList{"down", "undo", "redo"} << "BAC" << "A";
        QTest::newRow("up, remove") << none << QStringList{"up", "remove"} << "AB" << "B";
        QTest::newRow("remove") << "B" << QStringList{"remove"} << "AC" << "C";
        QTest::newRow("remove, undo") << "B" << QStringList{"remove", "undo"} << "ABC" << "B";
        QTest::newRow("remove, undo, redo") << "B" << QStringList{"remove", "undo", "redo"} << "AC" << "C";
        QTest::newRow("add") << none << QStringList{"add"} << "ABC?" << "?";
        QTest::newRow("add, undo") << none << QStringList{"add", "undo"} << "ABC" << "C";
        QTest::newRow("add, undo, redo") << none << QStringList{"add", "undo", "redo"} << "ABC?" << "?";
        QTest::newRow("add, up, undo, undo") << none << QStringList{"add", "up", "undo", "undo"} << "ABC"
                                             << "C";
        QTest::newRow("down, up, undo, undo, redo")
            << "A" << QStringList{"down", "up", "undo", "undo", "redo"} << "BAC" << "A";
    }

    void listPanelAndRemoveAgree()
    {
        QFETCH(QString, select);
        QFETCH(QStringList, actions);
        QFETCH(QString, order);
        QFETCH(QString, current);

        reset();
        QVERIFY(clearClipFilters());
        dock().setSelection(QList<int>(), kV1);
        dock().setSelection({0}, kV1);
        FilterController& controller = *window().filterController();
        AttachedFiltersModel& attached = *controller.attachedModel();
        QTRY_VERIFY(attached.isProducerSelected());
        QCOMPARE(attached.rowCount(), 0);
        for (const char* label : {"A", "B", "C"}) {
            const int count = attached.rowCount();
            controller.addFilter(QStringLiteral("brightness"));
            QTRY_COMPARE(attached.rowCount(), count + 1);
            QTRY_COMPARE(controller.currentRow(), count);
            std::unique_ptr<Mlt::Filter> filter(attached.getFilter(count));
            filter->set(kLabel, label);
        }
        QVERIFY(QMetaObject::invokeMethod(&window(), "onShowPropertiesVideoFilterDock"));
        FiltersDock& filters = *window().videoFiltersDock();
        QTRY_VERIFY(filters.isVisible() && panelOf(filters));
        QQuickItem* root = filters.rootObject();
        QTRY_COMPARE(root->property("currentRow").toInt(), 2);
        if (!select.isEmpty()) {
            const int row = labels(attached).indexOf(select);
            QQuickItem* item = findItem(root, QStringLiteral("attachedRow_%1").arg(row));
            QVERIFY(item);
            clickItem(filters.quickView(), item);
            QTRY_COMPARE(controller.currentRow(), row);
        }

        for (const QString& action : actions) {
            const int steps = window().undoStack()->index();
            if (action == QLatin1String("undo") || action == QLatin1String("redo")) {
                QAction* menu = window().findChild<QAction*>(action == QLatin1String("undo")
                                                                 ? QStringLiteral("actionUndo")
                                                                 : QStringLiteral("actionRedo"));
                QVERIFY(menu && menu->isEnabled());
                menu->trigger();
            } else if (action == QLatin1String("add")) {
                const int count = attached.rowCount();
                QVERIFY(addFromCatalogue(filters, *window().filterController()->metadataModel(),
                                         "brightness"));
                QTRY_COMPARE(attached.rowCount(), count + 1);
            } else {
                const QString name = action == QLatin1String("up")     ? QStringLiteral("moveUpButton")
                                     : action == QLatin1String("down") ? QStringLiteral("moveDownButton")
                                                                       : QStringLiteral("removeButton");
                QQuickItem* button = findItem(root, name);
                QVERIFY(button);
                QVERIFY2(button->isEnabled(), qPrintable(action));
                clickItem(filters.quickView(), button);
            }
            QTRY_VERIFY2(window().undoStack()->index() != steps, qPrintable(action + " made no step"));
            // Queued requests of the view reach the controller.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }

        QCOMPARE(labels(attached).join(QString()), order);
        QTRY_VERIFY(panelOf(filters));
        // The row the list highlights.
        const QList<QQuickItem*> highlighted = findItems(root, [](QQuickItem* item) {
            return item->objectName().startsWith(QLatin1String("attachedRow_")) && item->isVisible()
                   && item->property("current").toBool();
        });
        QCOMPARE(highlighted.size(), 1);
        const int listRow = highlighted.first()->objectName().mid(int(qstrlen("attachedRow_"))).toInt();
        QCOMPARE(labels(attached).value(listRow), current);
        // The panel's filter.
        auto* panelFilter = qobject_cast<QmlFilter*>(filters.currentFilter());
        QVERIFY(panelFilter && panelFilter->filter());
        const mlt_filter shown = panelFilter->filter()->get_filter();
        QCOMPARE(controller.currentRow(), listRow);
        QCOMPARE(std::unique_ptr<Mlt::Filter>(attached.getFilter(listRow))->get_filter(), shown);
        // The filter "-" removes: the one that goes when it is clicked.
        QList<mlt_filter> rows;
        for (int row = 0; row < attached.rowCount(); ++row)
            rows << std::unique_ptr<Mlt::Filter>(attached.getFilter(row))->get_filter();
        const QString beforeRemove = m_fixture->project();
        QQuickItem* remove = findItem(root, QStringLiteral("removeButton"));
        QVERIFY(remove && remove->isEnabled());
        clickItem(filters.quickView(), remove);
        QTRY_COMPARE(attached.rowCount(), rows.size() - 1);
        for (int row = 0; row < attached.rowCount(); ++row)
            rows.removeOne(std::unique_ptr<Mlt::Filter>(attached.getFilter(row))->get_filter());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first(), shown);
        window().undoStack()->undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), beforeRemove);
        verifyAttachedList(attached);
        VERIFY_TIMELINE_CHECKS(model(), TimelineInvariant::BasicChecks);
    }
private:
    // Undo of the last step gives back the project before it, redo the
    // project after it, and the timeline then still agrees with MLT.
    void undoAndRedo(QUndoStack& stack, const QString& before)
    {
        const QString after = m_fixture->project();
        stack.undo();
        VERIFY_SAME_PROJECT(m_fixture->project(), before);
        stack.redo();
        VERIFY_SAME_PROJECT(m_fixture->project(), after);
        VERIFY_TIMELINE_CHECKS(model(), TimelineInvariant::BasicChecks);
    }

    MainWindow& window() { return m_fixture->window(); }

    // A person's double click on the row-th item of the resource dock of
    // that object name, its tab shown first.
    bool doubleClickResourceItem(const QString& name, int row)
    {
        ContainerDock* container = window().resourceContainer();
        QDockWidget* shown = nullptr;
        for (QDockWidget* dock : container->docks()) {
            if (dock->objectName() == name)
                shown = dock;
        }
        if (!shown)
            return false;
        container->showDock(shown);
        QListView* view = nullptr;
        const bool listed = QTest::qWaitFor([&] {
            for (QListView* list : shown->findChildren<QListView*>()) {
                if (!view && list->isVisible() && list->model() && list->model()->rowCount() > row)
                    view = list;
            }
            return view != nullptr;
        });
        if (!listed)
            return false;
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        const QPoint point = view->visualRect(index).center();
        QWidget* viewport = view->viewport();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        return true;
    }

    // Keeps a picture of the test where ORVANTA_PANEL_SCREENSHOTS names a
    // folder.
    static void savePicture(const QImage& image, const QString& name)
    {
        const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    MultitrackModel& model() { return m_fixture->model(); }
    TimelineDock& dock() { return *window().timelineDock(); }

    // A timeline of one colour clip on V1 (its entry as TimelineFixture
    // writes it), nothing to undo, the timeline in the player.
    void reset(const QString& clip = QStringLiteral("A:0-99"))
    {
        QUndoStack* stack = window().undoStack();
        while (stack->canUndo())
            stack->undo();
        stack->clear();
        Mlt::EngineCriticalSection::enter();
        bool built = true;
        const QString rows[] = {QStringLiteral("_1"), clip, QStringLiteral("_1"),
                                QStringLiteral("_1")};
        for (int row = 0; row < 4; ++row)
            built = TimelineFixture::setEntries(model(), row, rows[row]) && built;
        model().adjustBackgroundDuration();
        Mlt::EngineCriticalSection::leave();
        QVERIFY(built);
        // Frame 10, or the clip's last when it is shorter.
        const QStringList points = clip.section(QLatin1Char(':'), 1).split(QLatin1Char('-'));
        showTimelineAt(qMin(10, points.value(1).toInt() - points.value(0).toInt()));
    }

    // Leaves V1's clip without filters of its own (tests before may leave
    // some).
    bool clearClipFilters()
    {
        std::unique_ptr<Mlt::Producer> clip = clipProducer(model(), kV1, 0);
        if (!clip)
            return false;
        Mlt::EngineCriticalSection::enter();
        for (int index = clip->filter_count() - 1; index >= 0; --index) {
            std::unique_ptr<Mlt::Filter> filter(clip->filter(index));
            if (!filter->get_int("_loader"))
                clip->detach(*filter);
        }
        Mlt::EngineCriticalSection::leave();
        return true;
    }

    void showTimelineAt(int frame)
    {
        auto shown = [&] {
            return window().player()->position() == frame && dock().position() == frame;
        };
        window().seekTimeline(frame);
        for (int attempt = 0; attempt < 4 && !QTest::qWaitFor(shown, 3000); ++attempt)
            window().seekTimeline(frame);
        QCOMPARE(dock().position(), frame);
    }

    // The texts a combo box of a panel offers, in its order.
    static QStringList choiceTexts(QQuickItem* combo)
    {
        QStringList texts;
        QVariant value = combo->property("choices");
        if (value.userType() == qMetaTypeId<QJSValue>())
            value = value.value<QJSValue>().toVariant();
        const QVariantList choices = value.toList();
        for (const QVariant& choice : choices)
            texts << choice.toMap().value(QStringLiteral("text")).toString();
        return texts;
    }

    // Whether the panels show the filter of that catalogue id.
    bool isCurrent(const char* id)
    {
        QmlFilter* current = window().filterController()->currentFilter();
        return current && current->metadata()
               && current->metadata()->uniqueId() == QLatin1String(id);
    }

    // The level's number field of the brightness panel now shown.
    QQuickItem* levelField(FiltersDock& filters)
    {
        return findItem(findItem(panelOf(filters), QStringLiteral("row_level")),
                        QStringLiteral("number"));
    }

    // The text or number field of a setting in the panel now shown.
    QQuickItem* textFieldOf(FiltersDock& filters, const QString& property)
    {
        const QList<QQuickItem*> fields
            = findItems(findItem(panelOf(filters), "row_" + property),
                        [](QQuickItem* item) { return item->inherits("QQuickTextInput"); });
        return fields.isEmpty() ? nullptr : fields.first();
    }

    // The label of each attached row's filter in the list's order; "?" for
    // a filter without one.
    static QStringList labels(AttachedFiltersModel& attached)
    {
        QStringList names;
        for (int row = 0; row < attached.rowCount(); ++row) {
            std::unique_ptr<Mlt::Filter> filter(attached.getFilter(row));
            const QString label = QString::fromUtf8(filter->get(kLabel));
            names << (label.isEmpty() ? QStringLiteral("?") : label);
        }
        return names;
    }

    // The list against the selected clip's MLT filters: each row's filter
    // at its MLT index, and every listed MLT filter in a row.
    static void verifyAttachedList(AttachedFiltersModel& attached)
    {
        Mlt::Producer* producer = attached.producer();
        QVERIFY(producer && producer->is_valid());
        QList<mlt_filter> inRows;
        for (int row = 0; row < attached.rowCount(); ++row) {
            std::unique_ptr<Mlt::Filter> filter(attached.getFilter(row));
            std::unique_ptr<Mlt::Filter> atIndex(producer->filter(attached.mltIndex(row)));
            QVERIFY(filter && atIndex);
            QCOMPARE(filter->get_filter(), atIndex->get_filter());
            inRows << filter->get_filter();
        }
        for (int index = 0; index < producer->filter_count(); ++index) {
            std::unique_ptr<Mlt::Filter> filter(producer->filter(index));
            if (filter->get_int("_loader"))
                continue;
            QVERIFY2(inRows.contains(filter->get_filter()), qPrintable(QString::number(index)));
        }
    }

    QScopedPointer<WindowFixture> m_fixture;
    Catalogue m_extraEntries;
};

ORVANTA_TEST_MAIN(TestFilterEditing)

#include "tst_filterediting.moc"
