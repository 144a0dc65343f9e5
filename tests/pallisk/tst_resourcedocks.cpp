// The text, music and filter docks over folders and catalogues the test
// makes, with a program side that counts what the docks ask of it: which
// folders and names each language shows, how the classes are laid out, and
// the calls and handles behind a preview, an add and a drag.

#include "dockfixture.h"
#include "fakemaininterface.h"
#include "logcapture.h"
#include "testsupport.h"

#include "audiodockwidget.h"
#include "audioitemmodel.h"
#include "baseitemdelegate.h"
#include "baselistview.h"
#include "filterdockwidget.h"
#include "filteritemmodel.h"
#include "tamselsettings.h"
#include "textdockwidget.h"
#include "textitemmodel.h"

#include <QComboBox>
#include <QFile>
#include <QMimeData>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace DockFixture;

namespace {

// Each pair of these colours differs by at least 140 in one channel, for example blue 200 against
// 60 for English and the third colour. That is far beyond twice the tolerance of near(), so a
// measured colour can match one of them at most.
const QColor kChineseColour(200, 40, 40);
const QColor kEnglishColour(40, 60, 200);
const QColor kOtherColour(30, 160, 60);

// The differences must stay below 40 in each channel, so a red of 200 accepts 161 to 239. The
// slack is there because the thumbnails are .jpg files and JPEG does not keep colours exactly. An
// invalid colour, which an item without a thumbnail gives, is refused before its channels count.
bool near(const QColor& a, const QColor& b)
{
    return a.isValid() && qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40
        && qAbs(a.blue() - b.blue()) < 40;
}

// The index is the filter's number in the catalogue, which need not be its position in the list or
// its row in a view. The preview file can be left out where nothing is played.
FilterInfo filter(const QString& name, const QString& category, int index,
                  const QString& previewFile = QString())
{
    FilterInfo info;
    info.name = name;
    info.category = category;
    info.index = index;
    info.previewFile = previewFile;
    return info;
}

// The calls the fake expects for a gesture on the file, the path's file
// name standing for "%1".
QStringList expand(const QStringList& calls, const QString& fileName)
{
    // Replacing text instead of using arg() lets entries without a marker, such as
    // "getXMLMimeTypeForDragDrop", pass through unchanged. With "Memo.mlt", "openFile(%1)" becomes
    // "openFile(Memo.mlt)". The work is done on copies, so the same lists serve the text and the
    // music rows.
    QStringList result;
    for (const QString& call : calls)
        result << QString(call).replace(QStringLiteral("%1"), fileName);
    return result;
}

} // namespace

// The slots share process-wide settings: the resources path, the QML folder and the language.
// initTestCase points the resources path at the common tree, and a slot that needs a tree of its
// own swaps the path only while it builds its dock. A new slot has to set what its dock reads
// before it builds it, because the values left by earlier slots remain in force.
class TestResourceDocks : public QObject
{
    Q_OBJECT

private:
    // Owns the common tree for the whole run; the folder is removed when the test object is
    // destroyed.
    QTemporaryDir m_root;
    // Filled in by initTestCase, this is the folder to hand to setQmlDirPath(). The script itself
    // lies below it in views/filter.
    QString m_scriptFolder;

    QString text(const QString& relative) const
    {
        return m_root.filePath("template/text/" + relative);
    }
    QString audio(const QString& relative) const
    {
        return m_root.filePath("template/audio/" + relative);
    }

    // Any kind other than "text" gives the music dock. The dock comes back already built, so the
    // language and the resources path must be set before the call. It is given a bare pointer to
    // the fake, so callers declare the fake first and it is destroyed last.
    std::unique_ptr<BaseDockWidget> makeFileDock(const QString& kind, FakeMainInterface* fake)
    {
        std::unique_ptr<BaseDockWidget> dock;
        if (kind == QLatin1String("text"))
            dock.reset(new TextDockWidget(fake));
        else
            dock.reset(new AudioDockWidget(fake));
        dock->setupUi();
        return dock;
    }

private slots:
    void initTestCase()
    {
        // Everything below writes into this folder, so a failure must stop here. Qt Test runs no
        // test function once initTestCase has failed.
        QVERIFY(m_root.isValid());
        BaseDockWidget::setResourcesPath(m_root.path());

        // Text templates: Chinese and English trees of two classes, and
        // thumbnails in a colour of each language.
        QVERIFY(
            writeTranslations(text("textclass_name_translation_info.json"),
                              {{"titles", "标题", "Titles"}, {"captions", "字幕", "Captions"}}));
        // A row holds the name on disk, the Chinese name and the English name. Memo has no row.
        QVERIFY(writeTranslations(text("textfile_name_translation_info.json"),
                                  {{"Hello", "你好", "Hello there"}, {"Bye", "再见", "Goodbye"}}));
        QVERIFY(writeFile(text("template/titles/Hello.mlt")));
        // Memo is the only file of the captions class in both trees, and captions is the first
        // section. That is why fileActions can expect it at row 0 of the first list.
        QVERIFY(writeFile(text("template/captions/Memo.mlt")));
        QVERIFY(writeFile(text("template_en/titles/Hello.mlt")));
        // Bye exists in the English tree only. The titles class therefore has one row in Chinese
        // and two in English, which makes the two trees distinguishable by row count as well as by
        // name.
        QVERIFY(writeFile(text("template_en/titles/Bye.mlt")));
        QVERIFY(writeFile(text("template_en/captions/Memo.mlt")));
        // Both thumbnails have the same file name, so only their colour shows which language's
        // folder an icon came from.
        QVERIFY(drawThumbnail(text("thumbnail/titles/Hello.jpg"), kChineseColour));
        QVERIFY(drawThumbnail(text("thumbnail_en/titles/Hello.jpg"), kEnglishColour));

        // Music and sounds: two classes, the same files in every language.
        QVERIFY(
            writeTranslations(audio("audioclass_name_translation_info.json"),
                              {{"A_music", "音乐", "Music"}, {"b_effects", "音效", "Effects"}}));
        // Beat is left without a row so that one item keeps its name on disk in each language,
        // next to one that is translated.
        QVERIFY(writeTranslations(audio("audiofile_name_translation_info.json"),
                                  {{"tune", "曲子", "Tune"}, {"hit", "敲击", "Hit"}}));
        // The classes and the files of A_music are written in the reverse of the order expected on
        // screen, so that order cannot simply be the one in which they were created.
        QVERIFY(writeFile(audio("resource/b_effects/hit.wav")));
        // This file must not be listed: musicSections expects exactly one row in the effects
        // class.
        QVERIFY(writeFile(audio("resource/b_effects/.hidden.wav")));
        QVERIFY(writeFile(audio("resource/A_music/tune.wav")));
        QVERIFY(writeFile(audio("resource/A_music/Beat.wav")));

        // The filter names' translation script.
        m_scriptFolder = m_root.filePath(QStringLiteral("qml"));
        // The script declines in three ways: transEn2Ch returns an empty string for an unknown
        // name, transEn2Short returns undefined, and transEn2Short throws for "Broken". Each needs
        // its own handling in the dock, and filterNames has a row for each.
        QVERIFY(writeFile(m_scriptFolder + "/views/filter/translateTool.js", R"(
            var names = { "Blur": ["模糊", "Blur+"], "Glow": ["辉光", "Glow+"] };
            function transEn2Ch(name) { return names[name] ? names[name][0] : ""; }
            function transEn2Short(name) {
                if (name === "Broken")
                    throw new Error("no short name");
                return names[name] ? names[name][1] : undefined;
            }
        )"));
        // The function body is left open, so this file can be read but fails to parse. It is a
        // different case from a folder that has no script.
        QVERIFY(writeFile(m_root.filePath("broken/views/filter/translateTool.js"),
                          "function transEn2Short(name) { return "));
    }

    void cleanupTestCase()
    {
        // Both paths are static and would otherwise go on pointing into the temporary tree after
        // it is removed.
        BaseDockWidget::setResourcesPath(QString());
        FilterDockWidget::setQmlDirPath(QString());
    }

    void textFolders_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("shape");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QColor>("colour");

        // A shape lists the dock's layout from top to bottom: "label:" with the class name,
        // "view:" with the number of rows, and "spacer" at the end. "view:2" for the English
        // titles counts Bye and Hello.
        const QStringList chinese {"label:字幕", "view:1", "label:标题", "view:1", "spacer"};
        const QStringList english {"label:Captions", "view:1", "label:Titles", "view:2", "spacer"};
        QTest::newRow("zh_CN") << "zh_CN"
                               << "template" << chinese << "你好" << kChineseColour;
        QTest::newRow("zh") << "zh"
                            << "template" << chinese << "你好" << kChineseColour;
        // The first title is "Goodbye" because the files are ordered by their names on disk, where
        // Bye.mlt comes before Hello.mlt.
        QTest::newRow("en") << "en"
                            << "template_en" << english << "Goodbye" << kEnglishColour;
        // Only "zh" and "zh_CN" choose the Chinese folders. This row would fail if the choice were
        // made by the "zh" prefix alone.
        QTest::newRow("zh_TW") << "zh_TW"
                               << "template_en" << english << "Goodbye" << kEnglishColour;
        QTest::newRow("no language") << ""
                                     << "template_en" << english << "Goodbye" << kEnglishColour;
    }

    // Chinese has template and thumbnail folders of its own; every other
    // language shows the English ones.
    void textFolders()
    {
        QFETCH(QString, language);
        QFETCH(QString, folder);
        QFETCH(QStringList, shape);
        QFETCH(QString, firstName);
        QFETCH(QColor, colour);

        TamselSettings::singleton().setLanguage(language);
        FakeMainInterface fake;
        TextDockWidget dock(&fake);
        dock.setupUi();
        QCOMPARE(DockFixture::shape(&dock), shape);
        // List 0 holds the captions and list 1 the titles, in the order of the sections.
        BaseListView* titles = listViews(&dock).at(1);
        QCOMPARE(names(titles).first(), firstName);
        // The names cannot tell an entry of the wrong tree, since Hello.mlt exists in both, so the
        // folder of each row's file is compared too.
        for (int row = 0; row < titles->model()->rowCount(); ++row) {
            const QString path = BaseItemModel::fileOfItem(item(titles, row));
            QCOMPARE(QFileInfo(path).absolutePath(),
                     QFileInfo(text(folder + "/titles")).absoluteFilePath());
        }
        // The row is looked up by file name because it depends on the tree: Hello is row 0 in
        // Chinese and row 1 in English, after Bye.
        const int hello = fileNames(titles).indexOf(QStringLiteral("Hello.mlt"));
        QVERIFY(near(iconColour(item(titles, hello)), colour));
        // Building the dock asks nothing of the program.
        QVERIFY(fake.calls.isEmpty());
    }

    // Names come from the file's base name (up to the first dot); hidden
    // files and folders and symbolic links are left out; order ignores
    // case; a class folder holding only a folder shows an empty class.
    void textNames()
    {
        QTemporaryDir dir;
        // This slot needs odd files that would upset the counts in the common tree, so it builds
        // its dock over a folder of its own.
        BaseDockWidget::setResourcesPath(dir.path());
        const QString root = dir.filePath(QStringLiteral("template/text"));
        QVERIFY(writeTranslations(root + "/textclass_name_translation_info.json",
                                  {{"titles", "标题", "Titles"}}));
        // The keys are base names, so "c" has to match c.two.mlt, which is then shown as "Third".
        // There is no row for b, which keeps its own name.
        QVERIFY(writeTranslations(root + "/textfile_name_translation_info.json",
                                  {{"A", "甲", "First"}, {"c", "丙", "Third"}}));
        const QString titles = root + "/template_en/titles/";
        for (const char* name : {"b.mlt", "A.mlt", "c.two.mlt", ".hidden.mlt"})
            QVERIFY(writeFile(titles + name));
        // If links were followed, the titles class would have a fourth row.
        QVERIFY(QFile::link(titles + "A.mlt", titles + "link.mlt"));
        QVERIFY(QDir().mkpath(titles + "folder"));
        // The only file lies one level too deep, so the class gets its label and a list of no
        // rows. Searching subfolders would give "view:1".
        QVERIFY(writeFile(root + "/template_en/empty/inner/x.mlt"));
        QVERIFY(writeFile(root + "/template_en/.secret/x.mlt"));
        // The thumbnail is found by the same base name as the translation: c.two.mlt uses c.jpg,
        // not c.two.jpg.
        QVERIFY(drawThumbnail(root + "/thumbnail_en/titles/c.jpg", kOtherColour));

        TamselSettings::singleton().setLanguage(QStringLiteral("en"));
        FakeMainInterface fake;
        TextDockWidget dock(&fake);
        dock.setupUi();
        // The shared path goes back as soon as the dock is built, since later slots expect the
        // common tree.
        BaseDockWidget::setResourcesPath(m_root.path());

        QCOMPARE(DockFixture::shape(&dock),
                 (QStringList {"label:empty", "view:0", "label:Titles", "view:3", "spacer"}));
        QCOMPARE(comboEntries(&dock), (QStringList {"empty", "Titles"}));
        BaseListView* view = listViews(&dock).at(1);
        QCOMPARE(fileNames(view), (QStringList {"A.mlt", "b.mlt", "c.two.mlt"}));
        QCOMPARE(names(view), (QStringList {"First", "b", "Third"}));
        QCOMPARE(item(view, 2)->toolTip(), QString("Third"));
        QVERIFY(near(iconColour(item(view, 2)), kOtherColour));
        // A.mlt has no thumbnail, so no colour can be read from its icon.
        QVERIFY(!iconColour(item(view, 0)).isValid());
        // The list of the empty class must not reserve any height.
        QCOMPARE(listViews(&dock).at(0)->minimumHeight(), 0);
    }

    // Two folders shown under the same name keep a section each.
    void textSameClassNames()
    {
        QTemporaryDir dir;
        BaseDockWidget::setResourcesPath(dir.path());
        const QString root = dir.filePath(QStringLiteral("template/text"));
        // Both folders translate to "Titles", in Chinese as well as in English, so the shown name
        // alone cannot identify a section.
        QVERIFY(writeTranslations(root + "/textclass_name_translation_info.json",
                                  {{"titles", "标题", "Titles"}, {"titles2", "标题", "Titles"}}));
        QVERIFY(writeFile(root + "/template_en/titles/a.mlt"));
        QVERIFY(writeFile(root + "/template_en/titles2/b.mlt"));
        QVERIFY(writeFile(root + "/template_en/titles2/c.mlt"));
        TamselSettings::singleton().setLanguage(QStringLiteral("en"));
        FakeMainInterface fake;
        TextDockWidget dock(&fake);
        dock.setupUi();
        BaseDockWidget::setResourcesPath(m_root.path());

        // The first folder keeps the plain name and the second gets its folder name in brackets.
        // Grouping by shown name would instead give one section with "view:3".
        QCOMPARE(
            DockFixture::shape(&dock),
            (QStringList {"label:Titles", "view:1", "label:Titles (titles2)", "view:2", "spacer"}));
        QCOMPARE(comboEntries(&dock), (QStringList {"Titles", "Titles (titles2)"}));
        // The rows of the second list show that the files stayed with their own folder and that
        // the label with "titles2" stands above the right list.
        QCOMPARE(fileNames(listViews(&dock).at(1)), (QStringList {"b.mlt", "c.mlt"}));
    }

    // One class folder: one list at the top, no label and no combo box.
    void textSingleClass()
    {
        QTemporaryDir dir;
        BaseDockWidget::setResourcesPath(dir.path());
        // Only the clips are written. The missing translation and thumbnail folders must not keep
        // the dock from listing them.
        QVERIFY(writeFile(dir.filePath("template/text/template_en/titles/a.mlt")));
        QVERIFY(writeFile(dir.filePath("template/text/template_en/titles/b.mlt")));
        FakeMainInterface fake;
        TextDockWidget dock(&fake);
        dock.setupUi();
        BaseDockWidget::setResourcesPath(m_root.path());
        QCOMPARE(DockFixture::shape(&dock), (QStringList {"view:2", "spacer"}));
        // The dock has not been shown, so isVisible() would be false for any child. isVisibleTo()
        // tells whether the combo box would appear once the dock does.
        QVERIFY(!classCombo(&dock)->isVisibleTo(&dock));
        // Without translation files the names are those on disk.
        QCOMPARE(names(listViews(&dock).first()), (QStringList {"a", "b"}));
    }

    void musicSections_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QStringList>("firstClassNames");

        QTest::newRow("en") << "en" << QStringList {"Music", "Effects"}
                            << QStringList {"Beat", "Tune"};
        // A language other than Chinese gets the English names, as with the text templates.
        QTest::newRow("fr") << "fr" << QStringList {"Music", "Effects"}
                            << QStringList {"Beat", "Tune"};
        QTest::newRow("zh_CN") << "zh_CN" << QStringList {"音乐", "音效"}
                               << QStringList {"Beat", "曲子"};
        QTest::newRow("zh") << "zh" << QStringList {"音乐", "音效"} << QStringList {"Beat", "曲子"};
    }

    // Two class folders in name order ignoring case, each labelled; the
    // language changes the names only, never the files or their icon.
    void musicSections()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, classes);
        QFETCH(QStringList, firstClassNames);

        TamselSettings::singleton().setLanguage(language);
        FakeMainInterface fake;
        AudioDockWidget dock(&fake);
        dock.setupUi();
        QCOMPARE(DockFixture::shape(&dock),
                 (QStringList {"label:" + classes.at(0), "view:2", "label:" + classes.at(1),
                               "view:1", "spacer"}));
        QCOMPARE(comboEntries(&dock), classes);
        const QList<BaseListView*> views = listViews(&dock);
        QCOMPARE(names(views.at(0)), firstClassNames);
        QCOMPARE(fileNames(views.at(0)), (QStringList {"Beat.wav", "tune.wav"}));
        QCOMPARE(fileNames(views.at(1)), QStringList {"hit.wav"});
        QCOMPARE(QFileInfo(BaseItemModel::fileOfItem(item(views.at(1), 0))).absoluteFilePath(),
                 QFileInfo(audio("resource/b_effects/hit.wav")).absoluteFilePath());
        // Copies of one QIcon share a cache key, while icons loaded separately have different
        // ones. Equal keys across both classes therefore show that a single icon serves the items.
        const qint64 icon = item(views.at(0), 0)->icon().cacheKey();
        QCOMPARE(item(views.at(0), 1)->icon().cacheKey(), icon);
        QCOMPARE(item(views.at(1), 0)->icon().cacheKey(), icon);
        QVERIFY(fake.calls.isEmpty());
    }

    void fileActions_data()
    {
        QTest::addColumn<QString>("dock");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("calls");

        // When opening fails there is no handle, so neither a use nor a destroyFileHandle call may
        // follow.
        const QStringList opened {"openFile(%1)"};
        const QStringList played {"openFile(%1)", "playFile(%1)", "destroyFileHandle(%1)"};
        const QStringList added {"openFile(%1)", "addToTimeLine(%1)", "destroyFileHandle(%1)"};
        // The XML and the play time are both asked for through the open handle, so freeing it has
        // to come last.
        const QStringList dragged {"openFile(%1)", "getXMLMimeTypeForDragDrop",
                                   "getXmlForDragDrop(%1)", "getPlayTime(%1)",
                                   "destroyFileHandle(%1)"};
        // Both docks must make the same calls for a gesture, so one table serves them. The file is
        // the one at row 0 of each dock's first list.
        for (const char* dock : {"text", "music"}) {
            const QString file =
                QLatin1String(dock) == QLatin1String("text") ? "Memo.mlt" : "Beat.wav";
            auto row = [&](const char* gesture, const char* refusal, const QStringList& calls) {
                QTest::addRow("%s %s %s", dock, gesture, refusal)
                    << dock << gesture << refusal << expand(calls, file);
            };
            row("click", "none", played);
            // With "program" the fake opens the file but reports failure from the play or add
            // call. The expected calls equal those of the successful row: the handle must be freed
            // on failure too.
            row("click", "program", played);
            row("click", "open", opened);
            row("right", "none", played);
            row("add", "none", added);
            row("add", "program", added);
            row("add", "open", opened);
            row("double", "none", added);
            row("double", "open", opened);
            // A drag has no "program" row because it calls neither playFile nor addToTimeLine,
            // whose results are what that refusal changes.
            row("drag", "none", dragged);
            row("drag", "open", opened);
        }
    }

    // A preview, an add and a drag each open the file, use the handle once
    // and free it exactly once, also when the program refuses the handle;
    // a file the program cannot open ends the gesture with no other call
    // and a drag with no data.
    void fileActions()
    {
        QFETCH(QString, dock);
        QFETCH(QString, gesture);
        QFETCH(QString, refusal);
        QFETCH(QStringList, calls);

        TamselSettings::singleton().setLanguage(QStringLiteral("en"));
        FakeMainInterface fake;
        std::unique_ptr<BaseDockWidget> widget = makeFileDock(dock, &fake);
        // The mouse gestures need a dock that is laid out and on screen.
        QVERIFY(showDock(widget.get()));
        BaseListView* view = listViews(widget.get()).first();
        const QString path = BaseItemModel::fileOfItem(item(view, 0));
        // The fake refuses by the item's full path, while its call log gives the bare file name.
        if (refusal == QLatin1String("open"))
            fake.refused.insert(path);
        // Both results are set together since each gesture uses one of them at most: -1 stands for
        // failure and 0 for success.
        fake.playResult = fake.addResult = refusal == QLatin1String("program") ? -1 : 0;

        if (gesture == QLatin1String("drag")) {
            // The model is asked directly, as a view does when a drag starts, so no real drag has
            // to run. The returned object belongs to the caller.
            std::unique_ptr<QMimeData> data(view->model()->mimeData({view->model()->index(0, 0)}));
            QVERIFY(data);
            // A refused file still yields a QMimeData object, one without formats, so a caller
            // need not expect a null pointer.
            if (refusal == QLatin1String("open")) {
                QVERIFY(data->formats().isEmpty());
            } else {
                // The XML travels under the type the program named, in UTF-8, and the play time
                // goes along as plain decimal text.
                QCOMPARE(data->data(fake.mimeType), FakeMainInterface::xmlFor(path).toUtf8());
                QCOMPARE(data->text(), QString::number(FakeMainInterface::playTimeFor(path)));
                QCOMPARE(data->formats(), (QStringList {fake.mimeType, "text/plain"}));
            }
        } else {
            QVERIFY(perform(view, gesture));
        }
        QCOMPARE(fake.calls, calls);
        QVERIFY(fake.handlesBalanced());
        // A balance of handles would also hold if nothing had been opened, so the number of
        // successful opens is checked as well: one, or none when the open is refused.
        QCOMPARE(fake.opened, refusal == QLatin1String("open") ? 0 : 1);
    }

    // A drag of no items carries nothing and asks nothing of the program.
    void dragOfNoItems()
    {
        FakeMainInterface fake;
        // These locals hide the path helpers text() and audio() inside this slot.
        TextItemModel text(&fake);
        AudioItemModel audio(&fake);
        FilterItemModel filters;
        // The three models have different types, and the braced list needs one common pointer
        // type, hence the casts.
        for (QAbstractItemModel* model :
             {static_cast<QAbstractItemModel*>(&text), static_cast<QAbstractItemModel*>(&audio),
              static_cast<QAbstractItemModel*>(&filters)}) {
            std::unique_ptr<QMimeData> data(model->mimeData({}));
            QVERIFY(data);
            QVERIFY(data->formats().isEmpty());
        }
        QVERIFY(fake.calls.isEmpty());
    }

    // Classes in the order they first occur, the filters of a class in
    // catalogue order.
    void filterSections()
    {
        // Neither name checked below is in the script's table, so both stay as the catalogue gave
        // them whichever language is in force.
        FilterDockWidget::setQmlDirPath(m_scriptFolder);
        FakeMainInterface fake;
        FilterDockWidget dock(FilterDockWidget::VideoFilter, &fake);
        // The constructor alone lays nothing out; sections appear with setupUi(), which works from
        // the list given before it.
        QVERIFY(DockFixture::shape(&dock).isEmpty());
        // Blur occurs at positions 0 and 2 with Color between them, so the dock has to gather a
        // class and cannot just start a section at each change.
        dock.setFiltersInfo({filter("Gaussian", "Blur", 0), filter("Tint", "Color", 1),
                             filter("Box", "Blur", 2), filter("Glow", "Light", 3)});
        dock.setupUi();
        QCOMPARE(DockFixture::shape(&dock),
                 (QStringList {"label:Blur", "view:2", "label:Color", "view:1", "label:Light",
                               "view:1", "spacer"}));
        QCOMPARE(comboEntries(&dock), (QStringList {"Blur", "Color", "Light"}));
        BaseListView* blur = listViews(&dock).first();
        QCOMPARE(names(blur), (QStringList {"Gaussian", "Box"}));
        // Starting from -1 keeps an index that was not filled in from passing as a real one. Box
        // is at row 1 of its list but has catalogue index 2, so the check tells the two apart.
        int index = -1;
        QVERIFY(FilterItemModel::readFilterRecord(item(blur, 1)->data(Qt::UserRole).toByteArray(),
                                                  &index, nullptr));
        QCOMPARE(index, 2);
        QVERIFY(fake.calls.isEmpty());
    }

    // The audio filters have no class: one list, no label, no combo box.
    void filterAudioList()
    {
        FakeMainInterface fake;
        FilterDockWidget dock(FilterDockWidget::AudioFilter, &fake);
        // The indexes start at 5, away from the rows 0 to 2.
        dock.setFiltersInfo({filter("Gain", "", 5), filter("Mute", "", 6), filter("Pan", "", 7)});
        dock.setupUi();
        QCOMPARE(DockFixture::shape(&dock), (QStringList {"view:3", "spacer"}));
        QVERIFY(!classCombo(&dock)->isVisibleTo(&dock));
        QCOMPARE(dock.objectName(), QString("AudioFilterDockWidget"));
    }

    // A dock reads its translation script when it first shows names, not
    // when it is made (the window makes its filter docks hidden, on the
    // way to its first picture); it keeps the script it read.
    void filterScriptReadWhenFirstNeeded_data()
    {
        QTest::addColumn<bool>("builtBefore");
        QTest::addColumn<QString>("shown");
        QTest::newRow("script changed before the first names") << false << "Glow 2";
        QTest::newRow("script changed after the first names") << true << "Glow 1";
    }

    void filterScriptReadWhenFirstNeeded()
    {
        QFETCH(bool, builtBefore);
        QFETCH(QString, shown);
        const QString folder = m_root.filePath(QStringLiteral("changing"));
        const QString path = folder + "/views/filter/translateTool.js";
        // The version ends up in the answer: version 1 turns "Glow" into "Glow 1". The name shown
        // thus tells which script the dock read.
        const auto writeScript = [&path](int version) {
            return writeFile(path, QStringLiteral("function transEn2Short(name) { return name + ' %1'; }")
                                       .arg(version)
                                       .toUtf8());
        };
        QVERIFY(writeScript(1));
        FilterDockWidget::setQmlDirPath(folder);
        TamselSettings::singleton().setLanguage(QStringLiteral("en"));
        FakeMainInterface fake;
        FilterDockWidget dock(FilterDockWidget::VideoFilter, &fake);
        dock.setFiltersInfo({filter("Glow", "Light", 3)});
        // Without this build, version 2 is in place before the first names are needed, giving
        // "Glow 2"; a read in the constructor or in setFiltersInfo() would give "Glow 1". With it,
        // version 1 has been read, and the second setupUi() below must still give "Glow 1".
        if (builtBefore)
            dock.setupUi();
        QVERIFY(writeScript(2));
        dock.setupUi();
        QCOMPARE(names(listViews(&dock).first()), QStringList {shown});
        // The folder is static, so the usual script is put back for the slots that follow.
        FilterDockWidget::setQmlDirPath(m_scriptFolder);
    }

    void filterNames_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");

        QTest::newRow("zh asks for Chinese") << "zh"
                                             << "table"
                                             << "Blur"
                                             << "模糊";
        QTest::newRow("zh_CN asks for Chinese") << "zh_CN"
                                                << "table"
                                                << "Glow"
                                                << "辉光";
        QTest::newRow("en asks for the short name") << "en"
                                                    << "table"
                                                    << "Blur"
                                                    << "Blur+";
        QTest::newRow("fr asks for the short name") << "fr"
                                                    << "table"
                                                    << "Glow"
                                                    << "Glow+";
        QTest::newRow("an empty answer keeps the name") << "zh"
                                                        << "table"
                                                        << "Other"
                                                        << "Other";
        QTest::newRow("no answer keeps the name") << "en"
                                                  << "table"
                                                  << "Other"
                                                  << "Other";
        // Only transEn2Short throws for this name, so the row needs a language that is not
        // Chinese.
        QTest::newRow("a script error keeps the name") << "en"
                                                       << "table"
                                                       << "Broken"
                                                       << "Broken";
        QTest::newRow("no script keeps the name") << "zh"
                                                  << "none"
                                                  << "Blur"
                                                  << "Blur";
        QTest::newRow("a script that does not run keeps the name") << "en"
                                                                   << "broken"
                                                                   << "Blur"
                                                                   << "Blur";
    }

    // Names through the translation script, falling back to the name the
    // catalogue gave whenever the script gives none.
    void filterNames()
    {
        QFETCH(QString, language);
        QFETCH(QString, script);
        QFETCH(QString, name);
        QFETCH(QString, shown);

        // "table" is the working script, "broken" the one that does not parse, and any other word
        // leads to a folder without a script.
        const QString folder = script == QLatin1String("table") ? m_scriptFolder
            : script == QLatin1String("broken")                 ? m_root.filePath("broken")
                                                                : m_root.filePath("nowhere");
        FilterDockWidget::setQmlDirPath(folder);
        TamselSettings::singleton().setLanguage(language);
        // The log is shared by all rows, so a message from an earlier one would spoil the check
        // below. It has to be cleared before the dock is made.
        LogCapture::instance()->clear();
        FakeMainInterface fake;
        FilterDockWidget dock(FilterDockWidget::VideoFilter, &fake);
        dock.setFiltersInfo({filter(name, "Blur", 4)});
        dock.setupUi();
        // The message belongs to a file that cannot be opened. The broken script does open and
        // fails later, so it must not cause this message.
        QCOMPARE(LogCapture::instance()->contains(QStringLiteral("Errpr::js file open error!!!")),
                 script == QLatin1String("none"));
        BaseListView* view = listViews(&dock).first();
        QCOMPARE(names(view), QStringList {shown});
        QCOMPARE(item(view, 0)->toolTip(), shown);
    }

    void filterActions_data()
    {
        QTest::addColumn<bool>("script");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("calls");

        const QStringList played {"openFile(Blur.mlt)", "playFile(Blur.mlt)",
                                  "destroyFileHandle(Blur.mlt)"};
        // The expected calls are the same with and without the script: translation changes what is
        // shown, while actions go by the preview path and the index.
        for (bool script : {true, false}) {
            const char* with = script ? "with script" : "without script";
            QTest::addRow("click %s", with) << script << "click" << false << played;
            QTest::addRow("right click %s", with) << script << "right" << false << played;
            // Adding a filter passes its number alone, so no file is opened and there is no handle
            // to free.
            QTest::addRow("add %s", with)
                << script << "add" << false << QStringList {"addFilter(12)"};
            QTest::addRow("double click %s", with)
                << script << "double" << false << QStringList {"addFilter(12)"};
        }
        QTest::newRow("click on a preview that does not open")
            << true << "click" << true << QStringList {"openFile(Blur.mlt)"};
        QTest::newRow("drag") << true << "drag" << false << QStringList();
    }

    // A click plays the preview clip, the add button and a double click
    // attach the filter by its catalogue index, a drag carries that index
    // only; with or without translated names.
    void filterActions()
    {
        QFETCH(bool, script);
        QFETCH(QString, gesture);
        QFETCH(bool, refused);
        QFETCH(QStringList, calls);

        FilterDockWidget::setQmlDirPath(script ? m_scriptFolder : m_root.filePath("nowhere"));
        TamselSettings::singleton().setLanguage(QStringLiteral("en"));
        FakeMainInterface fake;
        // The path is only handed to the fake, which logs it by file name; this slot does not
        // create the file.
        const QString preview = m_root.filePath(QStringLiteral("preview/Blur.mlt"));
        if (refused)
            fake.refused.insert(preview);
        FilterDockWidget dock(FilterDockWidget::VideoFilter, &fake);
        // Index 12 sits at row 0 of its list, so passing the row instead of the index would show
        // up as addFilter(0).
        dock.setFiltersInfo({filter("Blur", "Blur", 12, preview), filter("Glow", "Light", 13)});
        dock.setupUi();
        QVERIFY(showDock(&dock));
        BaseListView* view = listViews(&dock).first();
        // This confirms that the script was in use, or absent, as the row intends before any
        // gesture is tried.
        QCOMPARE(names(view).first(), script ? QString("Blur+") : QString("Blur"));

        if (gesture == QLatin1String("drag")) {
            std::unique_ptr<QMimeData> data(view->model()->mimeData({view->model()->index(0, 0)}));
            // There must be just this one format: the filter drag carries neither XML nor a play
            // time, unlike the file docks.
            QCOMPARE(data->formats(), QStringList {"filter/filterindex"});
            QCOMPARE(data->data("filter/filterindex"), QByteArray("12"));
        } else if (gesture == QLatin1String("right")) {
            // A right click previews at once, without the click's wait.
            QTest::mouseClick(view->viewport(), Qt::RightButton, {},
                              view->visualRect(view->model()->index(0, 0)).center());
            QCOMPARE(fake.calls, calls);
        } else {
            QVERIFY(perform(view, gesture));
        }
        QCOMPARE(fake.calls, calls);
        QVERIFY(fake.handlesBalanced());
    }

    // Building again from the same list shows the same sections, not twice
    // as many; a new list replaces them; an empty list leaves none.
    void filterRebuild()
    {
        FakeMainInterface fake;
        FilterDockWidget dock(FilterDockWidget::VideoFilter, &fake);
        const QList<FilterInfo> list {filter("Gaussian", "Blur", 0), filter("Tint", "Color", 1)};
        const QStringList shape {"label:Blur", "view:1", "label:Color", "view:1", "spacer"};
        dock.setFiltersInfo(list);
        dock.setupUi();
        // Showing the dock between the two builds makes the second one replace widgets that are on
        // screen.
        QVERIFY(showDock(&dock));
        dock.setFiltersInfo(list);
        dock.setupUi();
        QCOMPARE(DockFixture::shape(&dock), shape);
        QCOMPARE(comboEntries(&dock), (QStringList {"Blur", "Color"}));
        // The search covers every descendant, including lists taken out of the layout but still
        // alive. Old lists merely waiting for deleteLater() would be counted too.
        QCOMPARE(dock.findChildren<BaseListView*>().size(), 2);
        QCOMPARE(dock.findChildren<FilterItemModel*>().size(), 2);
        // The lists of a dock rebuilt while it shows are sized at once.
        for (BaseListView* view : listViews(&dock))
            QCOMPARE(view->height(), 120);

        dock.setFiltersInfo({filter("Glow", "Light", 3)});
        dock.setupUi();
        // Going from two classes to one also has to remove the labels and hide the combo box that
        // the earlier build had shown.
        QCOMPARE(DockFixture::shape(&dock), (QStringList {"view:1", "spacer"}));
        QVERIFY(!classCombo(&dock)->isVisibleTo(&dock));
        dock.setFiltersInfo({});
        dock.setupUi();
        // With no filters even the spacer goes, unlike in a class without files, where the layout
        // keeps its parts.
        QVERIFY(DockFixture::shape(&dock).isEmpty());
        QVERIFY(dock.findChildren<BaseListView*>().isEmpty());
    }

    // The dock keeps its own copy of the catalogue: the program's list may
    // change afterwards.
    void filterListKept()
    {
        FakeMainInterface fake;
        FilterDockWidget dock(FilterDockWidget::VideoFilter, &fake);
        QList<FilterInfo> list {filter("Gaussian", "Blur", 0)};
        dock.setFiltersInfo(list);
        // The changes fall between handing over the list and building the dock. A dock that kept a
        // pointer to the list would now show "Changed" and count two filters.
        list[0].name = QStringLiteral("Changed");
        list.append(filter("Tint", "Color", 1));
        dock.setupUi();
        QCOMPARE(dock.filtersInfo().size(), 1);
        QCOMPARE(names(listViews(&dock).first()), QStringList {"Gaussian"});
    }
};

ORVANTA_TEST_MAIN(TestResourceDocks)

#include "tst_resourcedocks.moc"
