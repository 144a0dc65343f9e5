// The library's entry points called by name, as the program calls them,
// with a program side made in this executable: one dock of each kind per
// process, nothing made for a null interface, the filter catalogue handed
// over before and after its dock exists, and the recent-files report. The
// docks reach the program only through the interface's table of virtual
// operations, and the library itself needs no symbol of the program.
//
// The cases run in order: the library's docks live as long as the process.

#include "dockfixture.h"
#include "fakemaininterface.h"
#include "testsupport.h"

#include "basedockwidget.h"
#include "baselistview.h"
#include "filterdockwidget.h"
#include "pallisk.h"
#include "recentdockwidget.h"
#include "tamselsettings.h"

#include <QDockWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <dlfcn.h>

using namespace DockFixture;

class TestPalliskExports : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    FakeMainInterface m_fake;

    QList<FilterInfo> videoFilters() const
    {
        FilterInfo blur;
        blur.name = QStringLiteral("Blur");
        blur.category = QStringLiteral("Blur");
        blur.index = 12;
        blur.previewFile = m_root.filePath(QStringLiteral("preview/Blur.mlt"));
        FilterInfo glow = blur;
        glow.name = QStringLiteral("Glow");
        glow.category = QStringLiteral("Light");
        glow.index = 13;
        return {blur, glow};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        BaseDockWidget::setResourcesPath(m_root.path());
        FilterDockWidget::setQmlDirPath(m_root.path());
        TamselSettings::singleton().setLanguage(QStringLiteral("en"));
        QVERIFY(writeFile(m_root.filePath("template/text/template_en/titles/Hello.mlt")));
        QVERIFY(writeFile(m_root.filePath("template/text/template_en/credits/Roll.mlt")));
        QVERIFY(writeFile(m_root.filePath("template/audio/resource/music/Tune.wav")));
    }

    // Before any dock exists: a null interface makes none, and the
    // hand-over functions and the recent-files report do nothing.
    void beforeAnyDock()
    {
        QCOMPARE(Pallisk_CreateRecentDock(nullptr), nullptr);
        QCOMPARE(Pallisk_CreateVideoFilterDock(nullptr), nullptr);
        QCOMPARE(Pallisk_CreateAudioFilterDock(nullptr), nullptr);
        QCOMPARE(Pallisk_CreateTextDock(nullptr), nullptr);
        QCOMPARE(Pallisk_CreateStickerDock(nullptr), nullptr);
        QCOMPARE(Pallisk_CreateAudioDock(nullptr), nullptr);
        Pallisk_SetVideoFiltersInfo(videoFilters());
        Pallisk_SetAudioFiltersInfo(videoFilters());
        Pallisk_AddFileToRecentDock(QStringLiteral("/media/early.mp4"));
        QVERIFY(m_fake.calls.isEmpty());
    }

    // One dock of each kind, in the order the program makes them; a second
    // call, also with a null interface, gives the same dock unbuilt again.
    // Only the recent-files dock, the window's first page, has its sections
    // at once; the others build theirs when first shown, and not before.
    void factories()
    {
        const QList<QDockWidget*> docks {
            Pallisk_CreateRecentDock(&m_fake),      Pallisk_CreateVideoFilterDock(&m_fake),
            Pallisk_CreateAudioFilterDock(&m_fake), Pallisk_CreateTextDock(&m_fake),
            Pallisk_CreateStickerDock(&m_fake),     Pallisk_CreateAudioDock(&m_fake)};
        QStringList names;
        for (QDockWidget* dock : docks) {
            QVERIFY(dock);
            QVERIFY(!dock->parent());
            names << dock->objectName();
        }
        QCOMPARE(names,
                 (QStringList {"RecentDockWidget", "VideoFilterDockWidget", "AudioFilterDockWidget",
                               "TextDockWidget", "StickerDockWidget", "AudioDockWidget"}));

        QDockWidget* text = docks.at(3);
        for (QDockWidget* dock : docks.mid(3))
            QVERIFY2(shape(dock).isEmpty(), qPrintable(dock->objectName()));
        text->resize(400, 600);
        text->show();
        QCOMPARE(shape(text),
                 (QStringList {"label:credits", "view:1", "label:titles", "view:1", "spacer"}));
        // Laid out as a dock built beforehand: each section below the one
        // before it, the lists as tall as their rows.
        QCoreApplication::processEvents();
        QVBoxLayout* sections = sectionLayout(text);
        int bottom = -1;
        for (int i = 0; i + 1 < sections->count(); ++i) {
            QLayoutItem* entry = sections->itemAt(i);
            QWidget* widget = entry->layout() ? entry->layout()->itemAt(0)->widget() : entry->widget();
            QVERIFY(widget && widget->isVisible());
            QVERIFY2(widget->y() >= bottom, qPrintable(QStringLiteral("section item %1 at %2, above %3")
                                                           .arg(i)
                                                           .arg(widget->y())
                                                           .arg(bottom)));
            bottom = widget->geometry().bottom();
        }
        for (BaseListView* view : listViews(text))
            QVERIFY(view->height() >= view->gridSize().height());
        const QList<BaseListView*> views = listViews(text);
        QCOMPARE(Pallisk_CreateTextDock(&m_fake), text);
        QCOMPARE(Pallisk_CreateTextDock(nullptr), text);
        QCOMPARE(listViews(text), views);
        QCOMPARE(Pallisk_CreateRecentDock(nullptr), docks.at(0));
        QCOMPARE(Pallisk_CreateVideoFilterDock(&m_fake), docks.at(1));
        QCOMPARE(Pallisk_CreateAudioFilterDock(nullptr), docks.at(2));
        QCOMPARE(Pallisk_CreateStickerDock(&m_fake), docks.at(4));
        QCOMPARE(Pallisk_CreateAudioDock(nullptr), docks.at(5));
        QVERIFY(shape(docks.at(5)).isEmpty());
        docks.at(5)->show();
        QCOMPARE(shape(docks.at(5)), (QStringList {"view:1", "spacer"}));
        // Shown again, a dock keeps the sections it built.
        text->hide();
        text->show();
        QCOMPARE(listViews(text), views);
        text->hide();
        docks.at(5)->hide();

        // The catalogue handed over before the filter docks existed is not
        // theirs: they start empty.
        QVERIFY(shape(docks.at(1)).isEmpty());
        QVERIFY(shape(docks.at(2)).isEmpty());
        QVERIFY(qobject_cast<FilterDockWidget*>(docks.at(1))->filtersInfo().isEmpty());
        QVERIFY(m_fake.calls.isEmpty());
    }

    void recentFiles()
    {
        auto recent = qobject_cast<RecentDockWidget*>(Pallisk_CreateRecentDock(nullptr));
        QVERIFY(recent);
        QVERIFY(recent->files().isEmpty());
        Pallisk_AddFileToRecentDock(QStringLiteral("/media/a.mp4"));
        Pallisk_AddFileToRecentDock(QStringLiteral("/media/b.mp4"));
        QCOMPARE(recent->files(), (QStringList {"/media/b.mp4", "/media/a.mp4"}));
        // The dock opens each file through the program to class it, and
        // frees it again.
        QVERIFY(m_fake.calls.contains(QStringLiteral("openFile(b.mp4)")));
        QVERIFY(m_fake.handlesBalanced());
        m_fake.clearCalls();
    }

    // Each hand-over builds the sections from the list, in place of those
    // of an earlier one: at once in a shown dock, else when it shows.
    void filterHandOver()
    {
        QDockWidget* video = Pallisk_CreateVideoFilterDock(nullptr);
        QDockWidget* audio = Pallisk_CreateAudioFilterDock(nullptr);
        const QStringList sections {"label:Blur", "view:1", "label:Light", "view:1", "spacer"};
        Pallisk_SetVideoFiltersInfo(videoFilters());
        QVERIFY(shape(video).isEmpty());
        video->show();
        QCOMPARE(shape(video), sections);
        Pallisk_SetVideoFiltersInfo(videoFilters());
        QCOMPARE(shape(video), sections);
        QCOMPARE(comboEntries(video), (QStringList {"Blur", "Light"}));

        QList<FilterInfo> audioFilters = videoFilters();
        for (FilterInfo& info : audioFilters)
            info.category.clear();
        audio->show();
        Pallisk_SetAudioFiltersInfo(audioFilters);
        QCOMPARE(shape(audio), (QStringList {"view:2", "spacer"}));
        Pallisk_SetAudioFiltersInfo({});
        QVERIFY(shape(audio).isEmpty());
        QVERIFY(m_fake.calls.isEmpty());
    }

    // The library calls the program through the table of virtual
    // operations of an object made in another binary: each gesture reaches
    // the operation it means.
    void callsReachTheProgram()
    {
        QDockWidget* video = Pallisk_CreateVideoFilterDock(nullptr);
        BaseListView* blur = listViews(video).first();
        const QModelIndex filter = blur->model()->index(0, 0);
        QVERIFY(
            QMetaObject::invokeMethod(video, "onDoubleClickedItem", Q_ARG(QModelIndex, filter)));
        QCOMPARE(m_fake.calls, QStringList {"addFilter(12)"});
        m_fake.clearCalls();
        QVERIFY(QMetaObject::invokeMethod(video, "onLeftClickedItem", Q_ARG(QModelIndex, filter)));
        QCOMPARE(m_fake.calls,
                 (QStringList {"openFile(Blur.mlt)", "playFile(Blur.mlt)",
                               "destroyFileHandle(Blur.mlt)"}));
        m_fake.clearCalls();

        QDockWidget* text = Pallisk_CreateTextDock(nullptr);
        text->show();
        BaseListView* titles = listViews(text).at(1);
        const QModelIndex hello = titles->model()->index(0, 0);
        QVERIFY(QMetaObject::invokeMethod(text, "onLeftClickedAddButtonInItem",
                                          Q_ARG(QModelIndex, hello)));
        QCOMPARE(m_fake.calls,
                 (QStringList {"openFile(Hello.mlt)", "addToTimeLine(Hello.mlt)",
                               "destroyFileHandle(Hello.mlt)"}));
        m_fake.clearCalls();
        delete titles->model()->mimeData({hello});
        QCOMPARE(m_fake.calls,
                 (QStringList {"openFile(Hello.mlt)", "getXMLMimeTypeForDragDrop",
                               "getXmlForDragDrop(Hello.mlt)", "getPlayTime(Hello.mlt)",
                               "destroyFileHandle(Hello.mlt)"}));
        QVERIFY(m_fake.handlesBalanced());
    }

    // The library names no symbol of the program: the interface's
    // operations are reached through the object alone.
    void libraryNeedsNothingOfTheProgram()
    {
        Dl_info info;
        QVERIFY(dladdr(reinterpret_cast<void*>(&Pallisk_CreateTextDock), &info) && info.dli_fname);
        const QString nm = QStandardPaths::findExecutable(QStringLiteral("nm"));
        if (nm.isEmpty())
            QSKIP("no nm to list the library's symbols");
        QProcess process;
        process.start(nm, {"-D", "-C", "--undefined-only", QString::fromLocal8Bit(info.dli_fname)});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QString symbols = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY(symbols.contains(QStringLiteral("QDockWidget")));
        QVERIFY2(!symbols.contains(QStringLiteral("MainInterface")), qPrintable(symbols));
    }
};

ORVANTA_TEST_MAIN(TestPalliskExports)

#include "tst_palliskexports.moc"
