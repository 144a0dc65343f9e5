// The recent files dock over files the test makes, with a program side that
// classes each file as the test says: which files are listed and which
// stored, in what order across restarts, how the classes show and hide, the
// search, the context menu's Remove and Remove All, the icons and the drag.
// Every test ends with every handle the dock opened freed.

#include "dockfixture.h"
#include "fakemaininterface.h"
#include "testsupport.h"

#include "baseitemdelegate.h"
#include "baselistview.h"
#include "lineeditclear.h"
#include "recentdockwidget.h"
#include "tamselsettings.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace DockFixture;

namespace {

enum Class { Backgrounds = 0, Videos = 1, Audios = 2, Images = 3 };

const QColor kRed(220, 30, 30);
const QColor kGreen(30, 200, 40);
const QColor kBlue(30, 40, 220);
const QColor kGrey(128, 128, 128);

bool near(const QColor& a, const QColor& b)
{
    return a.isValid() && qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40
        && qAbs(a.blue() - b.blue()) < 40;
}

QImage solid(const QColor& colour)
{
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A grey field with a block of the colour around its centre pixel only.
QImage centred(const QColor& colour)
{
    QImage image = solid(kGrey);
    for (int y = 14; y < 23; ++y) {
        for (int x = 24; x < 41; ++x)
            image.setPixelColor(x, y, colour);
    }
    return image;
}

} // namespace

class TestRecentDock : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QByteArray m_savedTmpdir;
    std::unique_ptr<FakeMainInterface> m_fake;
    std::unique_ptr<RecentDockWidget> m_dock;

    QString resources(const QString& relative = QString()) const
    {
        return m_root.filePath("resources/" + relative);
    }
    QString sample(const QString& name) const
    {
        return resources("template/backgrounds/videos/" + name);
    }

    // A media file outside the temporary and the resources folders, of the
    // program's file type, with a thumbnail of the colour.
    QString media(const QString& name, int type = Videos, const QColor& colour = QColor())
    {
        const QString path = m_root.filePath("media/" + name);
        if (!QFileInfo::exists(path) && !writeFile(path))
            return QString();
        m_fake->fileTypes.insert(path, type);
        if (colour.isValid())
            m_fake->thumbnails.insert(path, solid(colour));
        return path;
    }

    RecentDockWidget* makeDock()
    {
        m_dock.reset();
        m_dock.reset(new RecentDockWidget(m_fake.get()));
        m_dock->setupUi();
        m_dock->setProxyModel();
        return m_dock.get();
    }

    bool showDock(int height = 700) { return DockFixture::showDock(m_dock.get(), height); }

    BaseListView* view(int cls) const { return listViews(m_dock.get()).value(cls); }
    QLabel* label(int cls) const
    {
        QLayoutItem* row = sectionLayout(m_dock.get())->itemAt(2 * cls);
        return row && row->layout() ? qobject_cast<QLabel*>(row->layout()->itemAt(0)->widget())
                                    : nullptr;
    }
    bool shown(int cls) const { return !label(cls)->isHidden() && !view(cls)->isHidden(); }
    QStandardItem* itemOf(int cls, const QString& fileName) const
    {
        const int row = fileNames(view(cls)).indexOf(fileName);
        return row < 0 ? nullptr : item(view(cls), row);
    }

    QAction* action(const char* name) const
    {
        return m_dock->findChild<QAction*>(QLatin1String(name));
    }
    QMenu* openMenu() const
    {
        for (QMenu* menu : m_dock->findChildren<QMenu*>()) {
            if (menu->isVisible())
                return menu;
        }
        return nullptr;
    }

    // A click of the button at the point of the class's row; waits for a
    // left click to count as one.
    static bool click(BaseListView* view, int row, Qt::MouseButton button, bool onAddButton)
    {
        const bool left = button == Qt::LeftButton;
        return perform(view,
                       left ? (onAddButton ? "add" : "click") : (onAddButton ? "right-add" : "right"),
                       row);
    }

    static QStringList stored() { return TamselSettings::singleton().recent(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        TamselSettings::singleton().setLanguage(QStringLiteral("en"));
        BaseDockWidget::setResourcesPath(resources());
        // The system's temporary folder of this test is a folder of its own,
        // so that the test's media lie outside it.
        m_savedTmpdir = qgetenv("TMPDIR");
        QVERIFY(QDir().mkpath(m_root.filePath("tmp")));
        qputenv("TMPDIR", QFile::encodeName(m_root.filePath("tmp")));
        QCOMPARE(QDir::tempPath(), m_root.filePath("tmp"));

        QVERIFY(writeTranslations(resources("template/backgrounds/"
                                            "background_name_translation_info.json"),
                                  {{"white", "白色", "Snow"}, {"amber", "琥珀", "Amber glow"}}));
        QVERIFY(writeFile(sample("white.mp4")));
        QVERIFY(writeFile(sample("Black.mp4")));
        QVERIFY(writeFile(sample("amber.mp4")));
        QVERIFY(writeFile(sample(".hidden.mp4")));
    }

    void cleanupTestCase()
    {
        BaseDockWidget::setResourcesPath(QString());
        qputenv("TMPDIR", m_savedTmpdir);
    }

    void init()
    {
        TamselSettings::singleton().setRecent({});
        m_fake.reset(new FakeMainInterface);
        m_fake->fileTypes.insert(sample("white.mp4"), Videos);
        m_fake->fileTypes.insert(sample("Black.mp4"), Videos);
        m_fake->fileTypes.insert(sample("amber.mp4"), Videos);
        m_fake->thumbnails.insert(sample("white.mp4"), centred(QColor(250, 250, 250)));
        m_fake->thumbnails.insert(sample("Black.mp4"), centred(QColor(10, 10, 10)));
        m_fake->thumbnails.insert(sample("amber.mp4"), centred(QColor(255, 190, 0)));
    }

    void cleanup()
    {
        m_dock.reset();
        QVERIFY(m_fake->handlesBalanced());
    }

    // At the start: the samples by name in the backgrounds, under their
    // translated names, each the swatch of its thumbnail's centre; the
    // other classes hidden, in the sections and in the class box.
    void startsWithTheSamples()
    {
        makeDock();
        QCOMPARE(m_dock->objectName(), QStringLiteral("RecentDockWidget"));
        QCOMPARE(fileNames(view(Backgrounds)),
                 (QStringList {"amber.mp4", "Black.mp4", "white.mp4"}));
        QCOMPARE(names(view(Backgrounds)), (QStringList {"Amber glow", "Black", "Snow"}));
        QCOMPARE(item(view(Backgrounds), 0)->toolTip(), QStringLiteral("Amber glow"));
        QVERIFY(near(iconColour(item(view(Backgrounds), 0)), QColor(255, 190, 0)));
        QVERIFY(near(iconColour(item(view(Backgrounds), 2)), QColor(250, 250, 250)));
        QCOMPARE(comboEntries(m_dock.get()), QStringList {"Backgrounds"});
        QVERIFY(shown(Backgrounds));
        for (int cls : {Videos, Audios, Images})
            QVERIFY(!shown(cls));
        QVERIFY(m_dock->files().isEmpty());
        auto search = m_dock->findChild<LineEditClear*>(QStringLiteral("searchLineEdit"));
        QVERIFY(search);
        QCOMPARE(search->placeholderText(), QStringLiteral("Search"));
    }

    // The build makes each sample's first picture beside the samples: its
    // swatch comes from that picture, and the dock opens no sample to make
    // one. A sample without a picture is opened, and its swatch comes from
    // its thumbnail, as before.
    void samplesFromTheirBuiltPictures_data()
    {
        QTest::addColumn<QStringList>("pictured");
        QTest::newRow("every sample") << QStringList {"white", "Black", "amber"};
        QTest::newRow("one sample without") << QStringList {"white", "amber"};
    }

    void samplesFromTheirBuiltPictures()
    {
        QFETCH(QStringList, pictured);
        const QString folder = resources("template/backgrounds/thumbnails/");
        const QMap<QString, QColor> pictures {{"white", QColor(200, 230, 255)},
                                              {"Black", QColor(40, 0, 60)},
                                              {"amber", QColor(0, 160, 90)}};
        QVERIFY(QDir().mkpath(folder));
        for (const QString& name : pictured)
            QVERIFY(centred(pictures.value(name)).save(folder + name + ".png"));
        makeDock();
        QDir(folder).removeRecursively();

        QCOMPARE(fileNames(view(Backgrounds)),
                 (QStringList {"amber.mp4", "Black.mp4", "white.mp4"}));
        QCOMPARE(names(view(Backgrounds)), (QStringList {"Amber glow", "Black", "Snow"}));
        QCOMPARE(item(view(Backgrounds), 0)->toolTip(), QStringLiteral("Amber glow"));
        const QStringList files {"amber.mp4", "Black.mp4", "white.mp4"};
        for (int row = 0; row < files.size(); ++row) {
            const QString name = QFileInfo(files.at(row)).completeBaseName();
            const bool hasPicture = pictured.contains(name);
            const QColor expected = hasPicture ? pictures.value(name)
                                               : m_fake->thumbnails.value(sample(files.at(row)))
                                                     .pixelColor(32, 18);
            const QColor shown = iconColour(item(view(Backgrounds), row));
            QVERIFY2(near(shown, expected), qPrintable(name + ": " + shown.name()));
            QCOMPARE(m_fake->calls.contains("openFile(" + files.at(row) + ")"), !hasPicture);
        }
    }

    // Only media outside the temporary and the resources folders are
    // listed and stored; a folder that only begins like the resources
    // folder is another folder.
    void whatIsListed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("listed");

        QTest::newRow("video") << "media/clip.mp4" << true << true;
        QTest::newRow("project") << "media/show.ovp" << true << false;
        QTest::newRow("clip template") << "media/titles.mlt" << true << false;
        QTest::newRow("clip template in capitals") << "media/TITLES.MLT" << true << false;
        QTest::newRow("xml") << "media/data.xml" << true << false;
        QTest::newRow("temporary folder") << "tmp/take.mp4" << true << false;
        QTest::newRow("resources folder") << "resources/template/own.mp4" << true << false;
        QTest::newRow("resources folder in capitals") << "RESOURCES/template/own.mp4" << true
                                                      << false;
        QTest::newRow("beside the resources folder") << "resources-more/own.mp4" << true << true;
        QTest::newRow("does not open") << "media/broken.mp4" << false << false;
    }

    void whatIsListed()
    {
        QFETCH(QString, path);
        QFETCH(bool, opens);
        QFETCH(bool, listed);
        path = m_root.filePath(path);
        m_fake->fileTypes.insert(path, Videos);
        if (!opens)
            m_fake->refused.insert(path);
        makeDock();

        m_dock->add(path);
        const QStringList expected = listed ? QStringList {path} : QStringList();
        QCOMPARE(m_dock->files(), expected);
        QCOMPARE(stored(), expected);
        QCOMPARE(view(Videos)->model()->rowCount(), listed ? 1 : 0);
        QCOMPARE(shown(Videos), listed);
        QCOMPARE(view(Backgrounds)->model()->rowCount(), 3);
    }

    // The display name is the file name up to its first dot, the tool tip
    // the whole file name.
    void itemNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("text");

        QTest::newRow("two dots") << "a.b.mp4"
                                  << "a";
        QTest::newRow("hidden file") << ".hidden"
                                     << "";
        QTest::newRow("no dot") << "clip"
                                << "clip";
    }

    void itemNames()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, text);
        const QString path = media(fileName);
        makeDock();
        m_dock->add(path);
        QStandardItem* added = item(view(Videos), 0);
        QVERIFY(added);
        QCOMPARE(added->text(), text);
        QCOMPARE(added->toolTip(), fileName);
    }

    // Files of one class that share a name read apart: by their whole file
    // names, and by their folders where those are shared too; files of
    // other classes and other names keep their short names. A file of no
    // class (a document of the engine, type -1) is not listed.
    void sameNames_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QStringList>("audio");
        QTest::addColumn<QStringList>("video");

        QTest::newRow("a WAV and an MP3")
            << QStringList {"speech.wav", "speech.mp3", "song.wav"}
            << QList<int> {Audios, Audios, Audios}
            << QStringList {"song", "speech.mp3", "speech.wav"} << QStringList();
        QTest::newRow("one name in two folders")
            << QStringList {"a/take.wav", "b/take.wav"} << QList<int> {Audios, Audios}
            << QStringList {"b/take.wav", "a/take.wav"} << QStringList();
        QTest::newRow("one name in two classes")
            << QStringList {"speech.wav", "speech.mp4"} << QList<int> {Audios, Videos}
            << QStringList {"speech"} << QStringList {"speech"};
        QTest::newRow("a project of another program")
            << QStringList {"speech.wav", "speech.story"} << QList<int> {Audios, -1}
            << QStringList {"speech"} << QStringList();
    }

    void sameNames()
    {
        QFETCH(QStringList, files);
        QFETCH(QList<int>, types);
        QFETCH(QStringList, audio);
        QFETCH(QStringList, video);
        makeDock();
        QStringList added;
        for (int i = 0; i < files.size(); ++i) {
            const QString path = media(files.at(i), types.at(i));
            QVERIFY(!path.isEmpty());
            m_dock->add(path);
            if (types.at(i) >= 0)
                added.prepend(path);
        }
        QCOMPARE(names(view(Audios)), audio);
        QCOMPARE(names(view(Videos)), video);
        QCOMPARE(view(Images)->model()->rowCount(), 0);
        QCOMPARE(m_dock->files(), added);

        // Stored and read at the next start, they read the same.
        makeDock();
        QCOMPARE(names(view(Audios)), audio);
        QCOMPARE(names(view(Videos)), video);
    }

    // Removing one of two that shared a name gives the other its short
    // name back.
    void removingOneOfTwoNames()
    {
        const QString wav = media("speech.wav", Audios);
        const QString mp3 = media("speech.mp3", Audios);
        makeDock();
        m_dock->add(wav);
        m_dock->add(mp3);
        QVERIFY(showDock());
        QCOMPARE(names(view(Audios)), (QStringList {"speech.mp3", "speech.wav"}));
        QVERIFY(click(view(Audios), 0, Qt::RightButton, false));
        QMenu* menu = openMenu();
        QVERIFY(menu);
        menu->close();
        QTRY_VERIFY(m_dock->findChildren<QMenu*>().isEmpty());
        action("actionRemove")->trigger();
        QCOMPARE(names(view(Audios)), QStringList {"speech"});
        QCOMPARE(m_dock->files(), QStringList {wav});
    }

    // A file opened again keeps its place and is stored once.
    void sameFileTwice()
    {
        const QString first = media("first.mp4");
        const QString second = media("second.mp4");
        makeDock();
        m_dock->add(first);
        m_dock->add(second);
        m_dock->add(first);
        QCOMPARE(fileNames(view(Videos)), (QStringList {"second.mp4", "first.mp4"}));
        QCOMPARE(stored(), (QStringList {second, first}));
    }

    // Three videos stored red, green, blue (red the newest) come back
    // newest first, red above green above blue, each with its thumbnail; a
    // video opened while the dock runs goes on top, and first into the
    // stored list, and stays on top after the next start.
    void orderAcrossRestarts()
    {
        const QString red = media("red.mp4", Videos, kRed);
        const QString green = media("green.mp4", Videos, kGreen);
        const QString blue = media("blue.mp4", Videos, kBlue);
        TamselSettings::singleton().setRecent({red, green, blue});
        makeDock();
        QCOMPARE(fileNames(view(Videos)), (QStringList {"red.mp4", "green.mp4", "blue.mp4"}));
        QVERIFY(near(iconColour(item(view(Videos), 0)), kRed));
        QVERIFY(near(iconColour(item(view(Videos), 2)), kBlue));
        QCOMPARE(comboEntries(m_dock.get()), (QStringList {"Backgrounds", "Videos"}));

        const QString cyan = media("cyan.mp4");
        m_dock->add(cyan);
        QCOMPARE(fileNames(view(Videos)),
                 (QStringList {"cyan.mp4", "red.mp4", "green.mp4", "blue.mp4"}));
        QCOMPARE(stored(), (QStringList {cyan, red, green, blue}));

        makeDock();
        QCOMPARE(m_dock->files(), (QStringList {cyan, red, green, blue}));
        QCOMPARE(fileNames(view(Videos)),
                 (QStringList {"cyan.mp4", "red.mp4", "green.mp4", "blue.mp4"}));
    }

    // The first audio file shows its class, puts it into the class box in
    // class order and scrolls the dock to it.
    void firstAudioShowsItsClass()
    {
        QStringList recent;
        for (int i = 0; i < 10; ++i)
            recent << media(QStringLiteral("video%1.mp4").arg(i), Videos);
        for (int i = 0; i < 10; ++i)
            recent << media(QStringLiteral("picture%1.png").arg(i), Images);
        TamselSettings::singleton().setRecent(recent);
        makeDock();
        QVERIFY(showDock(300));
        QCOMPARE(comboEntries(m_dock.get()), (QStringList {"Backgrounds", "Videos", "Images"}));
        QVERIFY(!shown(Audios));

        m_dock->add(media("song.wav", Audios));
        QVERIFY(shown(Audios));
        QCOMPARE(comboEntries(m_dock.get()),
                 (QStringList {"Backgrounds", "Videos", "Audios", "Images"}));
        QCOMPARE(classCombo(m_dock.get())->currentText(), QStringLiteral("Audios"));
        QScrollBar* bar = scrollArea(m_dock.get())->verticalScrollBar();
        QVERIFY(label(Audios)->y() > 0);
        QCOMPARE(bar->value(), label(Audios)->y());
        QCOMPARE(fileNames(view(Audios)), QStringList {"song.wav"});
    }

    // The search filters every class on its display names, ignoring case;
    // the classes shown stay shown, with the lists cut to what matches.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("videos");
        QTest::addColumn<int>("backgrounds");

        QTest::newRow("capitals") << "CLIP" << QStringList {"clip.mp4"} << 0;
        QTest::newRow("part of a sample") << "glow" << QStringList() << 1;
        QTest::newRow("no match") << "zzz" << QStringList() << 0;
        QTest::newRow("empty") << "" << QStringList {"clip.mp4", "other.mp4"} << 3;
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, videos);
        QFETCH(int, backgrounds);
        TamselSettings::singleton().setRecent({media("clip.mp4"), media("other.mp4")});
        makeDock();
        QVERIFY(showDock());
        auto search = m_dock->findChild<LineEditClear*>(QStringLiteral("searchLineEdit"));
        search->setText(QStringLiteral("x"));
        search->setText(text);

        QCOMPARE(fileNames(view(Videos)), videos);
        QCOMPARE(view(Backgrounds)->model()->rowCount(), backgrounds);
        QCOMPARE(view(Videos)->height(), videos.isEmpty() ? 0 : view(Videos)->gridSize().height());
        QVERIFY(shown(Backgrounds));
        QVERIFY(shown(Videos));
        QVERIFY(!shown(Audios));
        QCOMPARE(comboEntries(m_dock.get()), (QStringList {"Backgrounds", "Videos"}));
    }

    // A right click on a sample previews it and opens no menu.
    void rightClickOnABackground()
    {
        makeDock();
        QVERIFY(showDock());
        m_fake->clearCalls();
        QVERIFY(click(view(Backgrounds), 0, Qt::RightButton, false));
        QCOMPARE(m_fake->calls, (QStringList {"openFile(amber.mp4)", "playFile(amber.mp4)",
                                              "destroyFileHandle(amber.mp4)"}));
        QVERIFY(!openMenu());
        QVERIFY(m_dock->findChildren<QMenu*>().isEmpty());
    }

    // Remove acts on the item right-clicked last, also on its add button,
    // not on the one selected before; the menu opens without waiting.
    void removeTheRightClickedItem_data()
    {
        QTest::addColumn<bool>("onAddButton");
        QTest::newRow("on the item") << false;
        QTest::newRow("on the add button") << true;
    }

    void removeTheRightClickedItem()
    {
        QFETCH(bool, onAddButton);
        const QString kept = media("kept.mp4");
        const QString gone = media("gone.mp4");
        TamselSettings::singleton().setRecent({kept, gone});
        makeDock();
        QVERIFY(showDock());
        QCOMPARE(fileNames(view(Videos)), (QStringList {"kept.mp4", "gone.mp4"}));

        QVERIFY(click(view(Videos), 0, Qt::LeftButton, false));
        QVERIFY(click(view(Videos), 1, Qt::RightButton, onAddButton));
        QMenu* menu = openMenu();
        QVERIFY(menu);
        QCOMPARE(menu->actions(), (QList<QAction*> {action("actionRemove"),
                                                    action("actionRemoveAll")}));
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Remove"));
        menu->close();
        QTRY_VERIFY(m_dock->findChildren<QMenu*>().isEmpty());

        action("actionRemove")->trigger();
        QCOMPARE(fileNames(view(Videos)), QStringList {"kept.mp4"});
        QCOMPARE(m_dock->files(), QStringList {kept});
        QCOMPARE(stored(), QStringList {kept});
        QVERIFY(shown(Videos));

        // The removed item was the current one: a second Remove does nothing.
        action("actionRemove")->trigger();
        QCOMPARE(fileNames(view(Videos)), QStringList {"kept.mp4"});
    }

    // Without a selection Remove does nothing; a sample is never removed.
    void removeWithoutAVideo()
    {
        TamselSettings::singleton().setRecent({media("clip.mp4")});
        makeDock();
        QVERIFY(showDock());
        action("actionRemove")->trigger();
        QCOMPARE(view(Videos)->model()->rowCount(), 1);

        QVERIFY(click(view(Backgrounds), 0, Qt::LeftButton, false));
        action("actionRemove")->trigger();
        QCOMPARE(view(Backgrounds)->model()->rowCount(), 3);
        QCOMPARE(view(Videos)->model()->rowCount(), 1);
        QCOMPARE(stored().size(), 1);
    }

    // Removing the last video hides the class, in the sections and in the
    // class box.
    void removingTheLastVideo()
    {
        const QString only = media("only.mp4");
        TamselSettings::singleton().setRecent({only, media("song.wav", Audios)});
        makeDock();
        QVERIFY(showDock());
        QCOMPARE(comboEntries(m_dock.get()), (QStringList {"Backgrounds", "Videos", "Audios"}));
        QVERIFY(click(view(Videos), 0, Qt::RightButton, true));
        QVERIFY(openMenu());
        openMenu()->close();

        action("actionRemove")->trigger();
        QVERIFY(!shown(Videos));
        QCOMPARE(comboEntries(m_dock.get()), (QStringList {"Backgrounds", "Audios"}));
        QCOMPARE(stored(), QStringList {m_root.filePath("media/song.wav")});
        QCOMPARE(shape(m_dock.get()).at(3), QStringLiteral("view:0"));
    }

    // Remove All empties the stored list and every class but the samples,
    // the opened files among the backgrounds included, and leaves the class
    // box with the backgrounds alone, also after a restart.
    void removeAll()
    {
        TamselSettings::singleton().setRecent({media("clip.mp4"), media("song.wav", Audios),
                                               media("photo.png", Images),
                                               media("colour.mp4", Backgrounds)});
        makeDock();
        QVERIFY(showDock());
        QCOMPARE(view(Backgrounds)->model()->rowCount(), 4);
        QVERIFY(click(view(Images), 0, Qt::RightButton, false));
        QVERIFY(openMenu());
        openMenu()->close();

        action("actionRemoveAll")->trigger();
        QVERIFY(m_dock->files().isEmpty());
        QVERIFY(stored().isEmpty());
        QCOMPARE(fileNames(view(Backgrounds)),
                 (QStringList {"amber.mp4", "Black.mp4", "white.mp4"}));
        for (int cls : {Videos, Audios, Images}) {
            QVERIFY(!shown(cls));
            QCOMPARE(view(cls)->model()->rowCount(), 0);
        }
        QCOMPARE(comboEntries(m_dock.get()), QStringList {"Backgrounds"});
        // Nothing is left selected for Remove.
        action("actionRemove")->trigger();
        QCOMPARE(view(Backgrounds)->model()->rowCount(), 3);

        makeDock();
        QCOMPARE(comboEntries(m_dock.get()), QStringList {"Backgrounds"});
        QCOMPARE(view(Backgrounds)->model()->rowCount(), 3);
    }

    // A stored file that is not there now, or that the program no longer
    // opens, is not shown but stays stored until Remove All; a missing
    // file or a network address is not even asked for at the start.
    void storedFileThatNoLongerOpens_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("asked");
        QTest::newRow("refused") << "refused" << true;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("network address") << "url" << false;
    }

    void storedFileThatNoLongerOpens()
    {
        QFETCH(QString, kind);
        QFETCH(bool, asked);
        QString lost;
        if (kind == QLatin1String("refused")) {
            lost = media("lost.mp4");
            m_fake->refused.insert(lost);
        } else if (kind == QLatin1String("missing")) {
            lost = m_root.filePath("media/lost.mp4");
            QFile::remove(lost);
        } else {
            lost = QStringLiteral("http://example.invalid/lost.mp4");
        }
        const QString clip = media("clip.mp4");
        TamselSettings::singleton().setRecent({lost, clip});
        makeDock();
        QCOMPARE(fileNames(view(Videos)), QStringList {"clip.mp4"});
        QCOMPARE(m_fake->calls.contains(QStringLiteral("openFile(lost.mp4)")), asked);
        QCOMPARE(m_dock->files(), (QStringList {lost, clip}));

        m_dock->add(media("new.mp4"));
        QCOMPARE(stored(), (QStringList {m_root.filePath("media/new.mp4"), lost, clip}));
        makeDock();
        QCOMPARE(m_dock->files().size(), 3);
        action("actionRemoveAll")->trigger();
        QVERIFY(stored().isEmpty());
    }

    // The icons: a video's thumbnail drawn whole, a picture file drawn from
    // the file, and the palette's base colour for anything without a
    // picture (a picture file that does not read, a sound without the
    // program's audio picture, which only the program has compiled in).
    void icons_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("type");
        QTest::addColumn<QColor>("colour");

        const QColor base = QGuiApplication::palette().color(QPalette::Base);
        QTest::newRow("video") << "clip.mp4" << int(Videos) << kRed;
        QTest::newRow("picture") << "photo.jpg" << int(Images) << kGreen;
        QTest::newRow("unreadable picture") << "broken.png" << int(Images) << base;
        QTest::newRow("sound") << "song.wav" << int(Audios) << base;
        QTest::newRow("video without thumbnail") << "dark.mp4" << int(Videos) << base;
    }

    void icons()
    {
        QFETCH(QString, fileName);
        QFETCH(int, type);
        QFETCH(QColor, colour);
        const QString path = m_root.filePath("media/" + fileName);
        if (fileName == QLatin1String("photo.jpg"))
            QVERIFY(drawThumbnail(path, kGreen));
        const QString file = media(fileName, type, fileName == "clip.mp4" ? kRed : QColor());
        QCOMPARE(file, path);
        makeDock();
        m_dock->add(path);
        QStandardItem* added = item(view(type), 0);
        QVERIFY(added);
        QCOMPARE(added->icon().availableSizes().value(0), QSize(120, 80));
        QVERIFY2(near(iconColour(added), colour), qPrintable(iconColour(added).name()));
    }

    // A drag of an item, through its class's filtering proxy, carries the
    // program's XML of the file and its play time; a file the program no
    // longer opens gives no drag.
    void drag()
    {
        const QString clip = media("clip.mp4");
        const QString other = media("other.mp4");
        TamselSettings::singleton().setRecent({clip, other});
        makeDock();
        m_dock->findChild<LineEditClear*>(QStringLiteral("searchLineEdit"))->setText("clip");
        QAbstractItemModel* proxy = view(Videos)->model();
        QCOMPARE(proxy->rowCount(), 1);
        m_fake->clearCalls();
        std::unique_ptr<QMimeData> data(proxy->mimeData({proxy->index(0, 0)}));
        QVERIFY(data);
        QCOMPARE(data->data(m_fake->mimeType), FakeMainInterface::xmlFor(clip).toUtf8());
        QCOMPARE(data->text(), QString::number(FakeMainInterface::playTimeFor(clip)));
        QCOMPARE(m_fake->calls,
                 (QStringList {"openFile(clip.mp4)", "getXMLMimeTypeForDragDrop",
                               "getXmlForDragDrop(clip.mp4)", "getPlayTime(clip.mp4)",
                               "destroyFileHandle(clip.mp4)"}));

        m_fake->refused.insert(clip);
        QVERIFY(!proxy->mimeData({proxy->index(0, 0)}));
        QVERIFY(!proxy->mimeData({}));
    }

    // A click previews the item, its add button puts it on the timeline.
    void clicksReachTheProgram()
    {
        TamselSettings::singleton().setRecent({media("clip.mp4")});
        makeDock();
        QVERIFY(showDock());
        m_fake->clearCalls();
        QVERIFY(click(view(Videos), 0, Qt::LeftButton, false));
        QCOMPARE(m_fake->calls, (QStringList {"openFile(clip.mp4)", "playFile(clip.mp4)",
                                              "destroyFileHandle(clip.mp4)"}));
        m_fake->clearCalls();
        QVERIFY(click(view(Videos), 0, Qt::LeftButton, true));
        QCOMPARE(m_fake->calls, (QStringList {"openFile(clip.mp4)", "addToTimeLine(clip.mp4)",
                                              "destroyFileHandle(clip.mp4)"}));
    }
};

ORVANTA_TEST_MAIN(TestRecentDock)

#include "tst_recentdock.moc"
