// The Export window on the main window: its preset lists (from a fixture
// preset folder and the user's own presets), the current preset it builds
// from a choice, and the export document it makes of a timeline. Nothing is
// rendered here.

#include "advanceddock.h"
#include "encodedock.h"
#include "glwidget.h"
#include "jobqueue.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "multitrackmodel.h"
#include "scripteddialogservice.h"
#include "tamselsettings.h"
#include "testsupport.h"
#include "timelinedock.h"

#include <Mlt.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <clocale>
#include <memory>

namespace {

// The project's video mode for these tests: 384 x 288 at 25 frames a second, shown 4:3. The
// expected sizes, rates and aspect below follow from it, so a test that switches to another mode
// switches back before it ends.
const char* const kProfile = "quarter_pal";

// The fixture's stock presets: path below consumer/avformat, then content.
const QList<QPair<QString, QString>> kStockPresets {
    {"h264", "f=mp4\nvcodec=libx264\nacodec=aac\npreset=medium\n"
             "meta.preset.name=H.264 High Profile\nmeta.preset.extension=mp4\n"
             "meta.preset.category=1\nmeta.preset.index=0\n"},
    {"video/atsc_1080p_25/H.264", "f=mp4\nvcodec=libx264\n"
                                  "meta.preset.category=1\nmeta.preset.index=1\n"},
    {"video/no_such_profile/H.264", "f=mp4\nvcodec=libx264\n"
                                    "meta.preset.category=1\nmeta.preset.index=2\n"},
    {"hidden", "f=mp4\nmeta.preset.hidden=1\nmeta.preset.category=1\nmeta.preset.index=3\n"},
    {"audio/AAC", "f=mp4\nacodec=aac\nab=192k\nar=48000\nvn=1\nvideo_off=1\n"
                  "meta.preset.name=audio/AAC\nmeta.preset.note=audio only\n"
                  "meta.preset.extension=m4a\nmeta.preset.category=2\nmeta.preset.index=0\n"},
    {"audio/WAV", "f=wav\nacodec=pcm_s16le\nvn=1\nvideo_off=1\nmeta.preset.name=WAV\n"
                  "meta.preset.extension=wav\nmeta.preset.category=2\nmeta.preset.index=1\n"},
    {"device/psp", "width=480\nheight=272\naspect=@16/9\nf=psp\nvcodec=libx264\n"
                   "meta.preset.name=device/Sony PSP\nmeta.preset.category=3\n"
                   "meta.preset.index=0\n"},
    {"lossless/H.264", "f=mp4\nvcodec=libx264\ncrf=0\nmeta.preset.category=5\n"
                       "meta.preset.index=0\n"},
    {"web/a", "f=webm\nmeta.preset.name=Web A\nmeta.preset.category=6\nmeta.preset.index=0\n"},
    {"web/b", "f=webm\nmeta.preset.name=Web B\nmeta.preset.category=6\nmeta.preset.index=0\n"},
    {"stills/png", "f=image2\nvcodec=png\nan=1\naudio_off=1\nmeta.preset.extension=png\n"
                   "meta.preset.category=7\nmeta.preset.index=0\n"},
    {"nocategory", "f=mp4\nmeta.preset.name=Uncategorised\n"},
    {"wild", "f=mp4\nmeta.preset.name=Wild\nmeta.preset.category=12\nmeta.preset.index=0\n"},
};

// Makes the folders first, since opening a QFile creates no folders. An existing file is
// overwritten. A short write counts as a failure, because the number of bytes written must equal
// the size of the content.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Reads the shown text of the first column from the top row down, so comparing the result checks
// the order of a list as well as what is in it. A list without rows gives an empty result.
QStringList listTexts(QStandardItemModel* list)
{
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row)
        texts << list->index(row, 0).data().toString();
    return texts;
}

} // namespace

// One main window with its export window serves all the tests, and Qt Test runs the slots in the
// order they are declared. form() needs an export window that has never been shown, so it comes
// first. The current preset outlives a test, and several tests write into it, so a test that reads
// it chooses its preset again. deletingACustomPreset() takes "My preset" away for good, so the
// tests that choose it stand before that one.
class TestExportWindow : public QObject
{
    Q_OBJECT

private:
    // A member, so that the folder lasts as long as the test object: MLT_PRESETS_PATH points to
    // it, and laterPresetKeepsItsPlace() asks the repository for its presets again long after the
    // set-up.
    QTemporaryDir m_presetFolder;
    // Kept from the set-up so that deletingACustomPreset() can look for the preset's file itself,
    // beside the row in the list.
    QString m_customFolder;
    // Answers the program's message boxes and file dialogs from a script and records what was
    // asked. Owned here and deleted after the window.
    ScriptedDialogService* m_dialogs = nullptr;
    MainWindow* m_window = nullptr;

    EncodeDock* dock() { return m_window->encodeDock(); }
    // The window's own object, null until a preset is chosen. Setting a property through it
    // changes what exportDocument() writes next, which the retiming tests rely on.
    Mlt::Properties* preset() { return dock()->currentPreset(); }
    // A property the preset lacks reads as an empty string, since MLT returns null for it. That is
    // how the expected pair "width=" checks that no width was set. A missing preset gives a text
    // of its own, so the two cases differ in a failure message.
    QString value(const char* name)
    {
        return preset() ? QString::fromUtf8(preset()->get(name)) : QString("<no preset>");
    }
    template<typename T = QLabel>
    T* child(QObject* parent, const char* name)
    {
        // Searches the whole tree below the parent by object name. The result is null when no
        // object has both that name and the type T, so a button must be asked for as QPushButton
        // and not left at the default QLabel.
        return parent->findChild<T*>(QString::fromLatin1(name));
    }
    QString label(const char* name) { return child(dock(), name)->text(); }

    // Chooses the preset at row of the category as a user does: the
    // category's button, then a click in the list.
    void choose(int category, int row)
    {
        // The position in this table is the category number, so the order must follow the
        // numbering of the categories: 2 is "audioFormat", 5 is "losslessFormat". Category 7 also
        // has a list but no entry here, so its presets can be read but not chosen this way.
        static const char* const buttons[] = {"customFormat", "videoFormat", "audioFormat",
                                              "deviceFormat", "tvFormat",    "losslessFormat",
                                              "webFormat"};
        // Guards the table against a bad number. A failed check leaves only this helper, and the
        // calling test goes on with its next line.
        QVERIFY(category >= 0 && category < 7);
        // The button comes before the list is read, because the index below is made from the model
        // the list holds at that moment.
        child<QPushButton>(dock(), buttons[category])->click();
        QListView* list = child<QListView>(dock(), "presetsList");
        // The signal is emitted directly, without a mouse event, so no position on the screen
        // matters. Emitting it does not move the list's current row, so that is set separately
        // afterwards.
        emit list->clicked(list->model()->index(row, 0));
        list->setCurrentIndex(list->model()->index(row, 0));
    }

    void useProfile(const char* name)
    {
        // The mode is set before the signal, so that whoever hears profileChanged already finds
        // the new mode in the controller.
        Mlt::Controller::singleton()->setProfile(QString::fromLatin1(name));
        emit m_window->profileChanged();
    }

private slots:
    void initTestCase()
    {
        // Under this locale the C number functions read and write a decimal point. With a decimal
        // comma, strtod would stop at the point and read "0.5" as 0.
        setlocale(LC_NUMERIC, "C");
        // The fixture presets stand in for MLT's whole preset folder.
        QVERIFY(m_presetFolder.isValid());
        // The path below the preset folder becomes the preset's key: "video/atsc_1080p_25/H.264"
        // is later found as "consumer/avformat/video/atsc_1080p_25/H.264". The folders are
        // therefore part of what the lists are tested on.
        for (const auto& preset : kStockPresets)
            QVERIFY(writeFile(m_presetFolder.filePath("consumer/avformat/" + preset.first),
                              preset.second.toUtf8()));
        // Must be set before the main window is made further down, because its export window fills
        // the preset lists from this folder.
        qputenv("MLT_PRESETS_PATH", QFile::encodeName(m_presetFolder.path()));
        // The user's own presets.
        m_customFolder = QStandardPaths::writableLocation(QStandardPaths::DataLocation)
                         + "/presets/encode";
        // The rate in this preset is the project's own 25, but the quality of 18 differs from the
        // 21 a stock preset gets. It has no width, so a width found later could only have been
        // written by the program.
        QVERIFY(writeFile(m_customFolder + "/My preset",
                          "f=mp4\nvcodec=libx264\ncrf=18\nframe_rate_num=25\nframe_rate_den=1\n"
                          "r=25\nmeta.preset.extension=mp4\nmeta.preset.name=My preset"));
        // Sorts before "My preset" and so would hold row 0 of the custom list. The stock preset
        // without a category takes that row, and "My preset" stays at row 1, where the tests
        // choose it.
        QVERIFY(writeFile(m_customFolder + "/alpha", "f=matroska"));

        // The settings go in before the window is made, so that it starts with them.
        TamselSettings::singleton().setPlayerProfile(QString::fromLatin1(kProfile));
        TamselSettings::singleton().setTimelineShowWaveforms(false);
        // Set before the window and useProfile() ask for the controller, so that the one they
        // share comes from this factory.
        Mlt::Controller::setFactory(&Mlt::GLWidget::create);
        // Made before the window, so that a question asked while the window is being built would
        // be answered by the script and not wait for a user.
        m_dialogs = new ScriptedDialogService;
        m_window = &MainWindow::singleton();
        useProfile(kProfile);
        // exportDocumentShape() exports this timeline and needs it to exist and to hold at least
        // one playlist.
        m_window->createMultitrackModelIfNeeded();
        QVERIFY(dock());
    }

    void cleanupTestCase()
    {
        // The window goes first, while the dialog service is still there for anything it might ask
        // on closing. Both pointers are null if the set-up failed early, and deleting null does
        // nothing.
        delete m_window;
        delete m_dialogs;
    }

    // Runs before each test and before each row of a data-driven one, so the message counts
    // checked below start from zero.
    void init() { m_dialogs->clear(); }

    void form()
    {
        QCOMPARE(dock()->objectName(), QString("EncodeDock"));
        QCOMPARE(dock()->windowTitle(), QString("Export"));
        QCOMPARE(dock()->size(), QSize(641, 461));
        QCOMPARE(dock()->features(), QDockWidget::NoDockWidgetFeatures);
        // The colon is the full-width character U+FF1A, so the same label with a plain colon would
        // not match.
        QCOMPARE(label("durationLabel"), QString::fromUtf8("Duration\uff1a"));
        QCOMPARE(child<QPushButton>(dock(), "encodeButton")->text(), QString("Export File"));
        QCOMPARE(child<QPushButton>(dock(), "removePresetButton")->text(), QString("Delete Preset"));
        QCOMPARE(dock()->advancedDock()->windowTitle(), QString("Export Settings"));
        // A pixmap loaded from a missing resource is null, so this checks that the background
        // picture is built into the test program.
        QVERIFY(!QPixmap(":/export-window-bg.png").isNull());
        // No preset is chosen before the window is first shown.
        QVERIFY(!dock()->currentPreset());
    }

    // Before any preset is chosen (the window never shown, or a category
    // without presets), Advanced and Export do nothing.
    void withoutAPresetNothingHappens()
    {
        // A second export window, because the shared one must keep its state for the tests that
        // follow. The unique_ptr removes it also when a check fails and returns early.
        std::unique_ptr<EncodeDock> fresh(new EncodeDock);
        QVERIFY(!fresh->currentPreset());
        // The fixture has no preset in the TV category, so the click changes the category and
        // leaves the window without a preset.
        child<QPushButton>(fresh.get(), "tvFormat")->click();
        QCOMPARE(fresh->currentCategory(), int(EncodeDock::TvCategory));
        QVERIFY(!fresh->currentPreset());
        child<QPushButton>(fresh.get(), "advancedButton")->click();
        QVERIFY(!fresh->advancedDock()->isVisible());
        QVERIFY(!fresh->advancedDock()->preset());
        // The queue belongs to the whole program, so the number of jobs is compared with what it
        // was and not with zero.
        const int jobs = JobQueue::singleton().rowCount();
        child<QPushButton>(fresh.get(), "encodeButton")->click();
        QVERIFY(m_dialogs->fileDialogCaptions().isEmpty());
        // Export File says why it exports nothing.
        QCOMPARE(m_dialogs->messages().size(), 1);
        QCOMPARE(m_dialogs->messages().first().text, QString("Choose a preset to export with."));
        // As the main controller's export reaches it: by name.
        QVERIFY(QMetaObject::invokeMethod(fresh.get(), "enqueueMelt",
                                          Q_ARG(QString, "/tmp/never.mp4"), Q_ARG(int, -1)));
        // invokeMethod reports only that the slot was found and called. The unchanged number of
        // jobs is what shows that nothing was queued.
        QCOMPARE(JobQueue::singleton().rowCount(), jobs);
        // The export from elsewhere says it could not be made.
        QCOMPARE(m_dialogs->messages().size(), 2);
    }

    // A preset's row comes from its meta.preset.index and its text from meta.preset.name. Without
    // a name, the text is made from the preset's path.
    void presetLists_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QStringList>("texts");
        // The stock preset without a category lands in the custom list at its
        // row and replaces the user's first preset there.
        QTest::newRow("custom") << 0 << QStringList {"Uncategorised", "My preset"};
        // The second preset has no name. Its folder atsc_1080p_25 is a video mode MLT knows, so
        // the text is the last part of the path with the mode in brackets. no_such_profile is not
        // a known mode, so the path below consumer/avformat stands whole. The preset marked hidden
        // would be the fourth and does not appear.
        QTest::newRow("video") << 1
                               << QStringList {"H.264 High Profile", "H.264 (atsc_1080p_25)",
                                               "video/no_such_profile/H.264"};
        QTest::newRow("audio") << 2 << QStringList {"audio/AAC", "WAV"};
        QTest::newRow("devices") << 3 << QStringList {"device/Sony PSP"};
        // No fixture preset has category 4, which gives the tests their empty category.
        QTest::newRow("tv") << 4 << QStringList {};
        // This preset has no name either, but only the last part of "lossless/H.264" is shown.
        QTest::newRow("lossless") << 5 << QStringList {"H.264"};
        // Category 7 is filled like the others although choose() has no button for it.
        // "stills/png" shows as its last part.
        QTest::newRow("unlisted") << 7 << QStringList {"png"};
    }

    void presetLists()
    {
        QFETCH(int, category);
        QFETCH(QStringList, texts);
        QCOMPARE(listTexts(dock()->presetList(category)), texts);
    }

    void presetItems()
    {
        QStandardItemModel* video = dock()->presetList(EncodeDock::VideoCategory);
        // The key of a stock preset is its full name in the repository, unlike the text in the
        // list. For a user's preset it is the file name, as checked below.
        QCOMPARE(video->index(1, 0).data(EncodeDock::PresetKeyRole).toString(),
                 QString("consumer/avformat/video/atsc_1080p_25/H.264"));
        QCOMPARE(video->index(1, 0).data(EncodeDock::PresetIndexRole).toInt(), 1);
        QStandardItemModel* audio = dock()->presetList(EncodeDock::AudioCategory);
        // The tooltip is the preset's meta.preset.note wrapped as an HTML paragraph.
        QCOMPARE(audio->index(0, 0).data(Qt::ToolTipRole).toString(), QString("<p>audio only</p>"));
        QStandardItemModel* custom = dock()->presetList(EncodeDock::CustomCategory);
        QCOMPARE(custom->index(1, 0).data(EncodeDock::PresetKeyRole).toString(), QString("My preset"));
        // "My preset" has no meta.preset.index, so this role reads 0 although the preset stands at
        // row 1. The role is not a row number.
        QCOMPARE(custom->index(1, 0).data(EncodeDock::PresetIndexRole).toInt(), 0);
        // A category outside the eight lists is passed over.
        for (int category = 0; category < EncodeDock::CategoryCount; ++category)
            QVERIFY(!listTexts(dock()->presetList(category)).contains("Wild"));
        // CategoryCount is the first number past the last list, and asking for it gives null.
        QVERIFY(!dock()->presetList(EncodeDock::CategoryCount));
    }

    // Two presets at one place: the later in the repository keeps it.
    void laterPresetKeepsItsPlace()
    {
        // Which of the two presets comes later depends on the order the repository lists them in,
        // so the expected one is found by walking that same order. The returned object belongs to
        // the caller.
        std::unique_ptr<Mlt::Properties> presets(Mlt::Repository::presets());
        QString later;
        for (int i = 0; i < presets->count(); ++i) {
            // The key begins with the consumer's folders, hence the comparison of its end. Each
            // match overwrites the one before, so the last one in the walk remains.
            const QString key = QString::fromUtf8(presets->get_name(i));
            if (key.endsWith("/web/a"))
                later = "Web A";
            else if (key.endsWith("/web/b"))
                later = "Web B";
        }
        // Without this, a fixture that was not loaded would show up only as a puzzling difference
        // between two lists.
        QVERIFY(!later.isEmpty());
        // Both presets claim category 6 and index 0, so the list has a single row.
        QCOMPARE(listTexts(dock()->presetList(EncodeDock::WebCategory)), QStringList {later});
    }

    // The first show chooses the first video preset and adjusts it to the
    // project: the rate the window shows is the rate exported.
    void firstShowChoosesTheFirstVideoPreset()
    {
        dock()->show();
        // Waits with the event loop running, because the preset need not be there the moment
        // show() returns.
        QTRY_VERIFY(preset());
        QCOMPARE(dock()->currentCategory(), int(EncodeDock::VideoCategory));
        QCOMPARE(value("meta.preset.name"), QString("H.264 High Profile"));
        // The preset file has no crf and asks for "medium". The choice adds the quality 21 and
        // replaces the speed with "fast".
        QCOMPARE(value("crf"), QString("21"));
        QCOMPARE(value("preset"), QString("fast"));
        QCOMPARE(value("an"), QString("0"));
        QCOMPARE(value("vn"), QString("0"));
        // The rate is held twice, as the fraction 25/1 and as r. Both must agree with the rate the
        // window shows.
        QCOMPARE(value("frame_rate_num"), QString("25"));
        QCOMPARE(value("frame_rate_den"), QString("1"));
        QCOMPARE(value("r"), QString("25"));
        QCOMPARE(value("width"), QString("384"));
        QCOMPARE(value("height"), QString("288"));
        // 384 / 288 is 1.3333, the shape of the project's picture. QCOMPARE allows for rounding
        // between two doubles.
        QCOMPARE(preset()->get_double("aspect"), 4.0 / 3.0);
        QCOMPARE(label("fpsValue"), QString("25"));
        // The blank at the end belongs to the label's text and must be there for the comparison.
        QCOMPARE(label("resolutionValue"), QString("384 x 288 "));
        QCOMPARE(dock()->extension(), QString("mp4"));
        QVERIFY(!child<QPushButton>(dock(), "removePresetButton")->isEnabled());
        // isVisibleTo asks whether the label would show if the export window did, so the answer
        // does not depend on the window being on the screen.
        QVERIFY(child(dock(), "resolutionValue")->isVisibleTo(dock()));
        QVERIFY(!child(dock(), "sampleRateValue")->isVisibleTo(dock()));
    }

    void choosingAPreset_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("row");
        // name=value pairs of the current preset; name~number for a number
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("labels"); // object name=text of the summary
        QTest::addColumn<bool>("canDelete");
        // The 1080p in this preset's path only serves its name. The file sets no size, so the
        // project's 384 x 288 is used and shown.
        QTest::newRow("second video preset")
            << 1 << 1 << QStringList {"crf=21", "an=0", "vn=0", "frame_rate_num=25", "r=25"}
            << QStringList {"fpsValue=25", "resolutionValue=384 x 288 "} << false;
        // A lossless preset stays lossless.
        QTest::newRow("lossless") << 5 << 0 << QStringList {"crf=0", "preset=fast", "vn=0"}
                                  << QStringList {"fpsValue=25"} << false;
        // An audio-only preset stays without video.
        QTest::newRow("audio only with rates")
            << 2 << 0 << QStringList {"vn=1", "video_off=1", "an=0", "ar=48000", "ab=192k"}
            << QStringList {"sampleRateValue=48000Hz", "bitrateValue=192kbps"} << false;
        // The WAV preset gives neither a sample rate nor a bit rate, so the summary shows the
        // window's own defaults, 44100Hz and 384Kbps.
        QTest::newRow("audio only without rates")
            << 2 << 1 << QStringList {"vn=1", "an=0"}
            << QStringList {"sampleRateValue=44100Hz", "bitrateValue=384Kbps"} << false;
        // A device preset keeps the frame size the device plays, and shows it.
        QTest::newRow("device with its own size")
            << 3 << 0 << QStringList {"width=480", "height=272", "aspect~1.7778", "r=25"}
            << QStringList {"resolutionValue=480 x 272 "} << false;
        // The user's preset keeps its own quality and is not given the
        // project's settings.
        QTest::newRow("custom") << 0 << 1
                                << QStringList {"crf=18", "preset=fast", "frame_rate_num=25",
                                                "meta.preset.name=My preset", "width="}
                                << QStringList {"fpsValue=25"} << true;
    }

    void choosingAPreset()
    {
        QFETCH(int, category);
        QFETCH(int, row);
        QFETCH(QStringList, values);
        QFETCH(QStringList, labels);
        QFETCH(bool, canDelete);
        dock()->show();
        // The first show may choose a preset of its own a little later. Waiting for it keeps that
        // choice from replacing the one made next.
        QTRY_VERIFY(preset());
        choose(category, row);
        QCOMPARE(dock()->currentCategory(), category);
        for (const QString& pair : values) {
            if (pair.contains('~')) {
                const QByteArray name = pair.section('~', 0, 0).toUtf8();
                // The preset holds its aspect as the expression "@16/9", which a comparison of
                // texts could not match. Read as a number it is 1.77778, within 0.001 of the
                // expected 1.7778.
                QVERIFY2(qAbs(preset()->get_double(name.constData())
                              - pair.section('~', 1).toDouble())
                             < 1e-3,
                         qPrintable(pair + " is " + value(name.constData())));
                continue;
            }
            const QString name = pair.section('=', 0, 0);
            // The pair is put together again from the value found, so a failure shows the
            // property's name beside both values.
            QCOMPARE(name + '=' + value(name.toUtf8().constData()), pair);
        }
        for (const QString& pair : labels) {
            const QString name = pair.section('=', 0, 0);
            QCOMPARE(name + '=' + label(name.toUtf8().constData()), pair);
        }
        QCOMPARE(child<QPushButton>(dock(), "removePresetButton")->isEnabled(), canDelete);
        // The summary has two forms: sample rate and bit rate for audio presets, size and frame
        // rate for the rest. The checks below make sure one is hidden when the other shows.
        const bool audio = category == EncodeDock::AudioCategory;
        QCOMPARE(child(dock(), "sampleRateValue")->isVisibleTo(dock()), audio);
        QCOMPARE(child(dock(), "bitrateLabel")->isVisibleTo(dock()), audio);
        QCOMPARE(child(dock(), "resolutionValue")->isVisibleTo(dock()), !audio);
        QCOMPARE(child(dock(), "fpsLabel")->isVisibleTo(dock()), !audio);
        QVERIFY(child(dock(), "durationValue")->isVisibleTo(dock()));
        // The Export Settings window always holds the current preset.
        QCOMPARE(dock()->advancedDock()->preset(), preset());
        QCOMPARE(dock()->advancedDock()->isVideo(), !audio);
    }

    // A category without presets chooses nothing: the previous preset stays.
    void emptyCategoryKeepsThePreset()
    {
        dock()->show();
        choose(EncodeDock::VideoCategory, 0);
        // The pointer is kept, so the later comparison demands the very same object and not a new
        // one with equal values.
        Mlt::Properties* before = preset();
        child<QPushButton>(dock(), "tvFormat")->click();
        QCOMPARE(dock()->currentCategory(), int(EncodeDock::TvCategory));
        QCOMPARE(preset(), before);
        QCOMPARE(value("meta.preset.name"), QString("H.264 High Profile"));
        child<QPushButton>(dock(), "advancedButton")->click();
        QTRY_VERIFY(dock()->advancedDock()->isVisible());
        QCOMPARE(dock()->advancedDock()->preset(), before);
        dock()->advancedDock()->hide();
    }

    // A stock preset follows a new video mode of the project; the user's own
    // preset does not.
    void stockPresetFollowsTheVideoMode()
    {
        dock()->show();
        choose(EncodeDock::VideoCategory, 0);
        // This mode is 1280 x 720 at 50 frames a second, so size, rate and aspect all differ from
        // the project's first mode and a value left behind would be noticed.
        useProfile("atsc_720p_50");
        QCOMPARE(value("width"), QString("1280"));
        QCOMPARE(value("frame_rate_num"), QString("50"));
        QCOMPARE(value("r"), QString("50"));
        QCOMPARE(preset()->get_double("aspect"), 16.0 / 9.0);
        QCOMPARE(label("fpsValue"), QString("50"));
        QCOMPARE(label("resolutionValue"), QString("1280 x 720 "));

        choose(EncodeDock::CustomCategory, 1);
        useProfile(kProfile);
        QCOMPARE(value("frame_rate_num"), QString("25"));
        // The rate of 25 is also what the preset's file says, so it proves little alone. The width
        // that is still unset shows that the project's settings were not written into the user's
        // preset, while the label below does show the project's size.
        QCOMPARE(value("width"), QString());
        QCOMPARE(label("resolutionValue"), QString("384 x 288 "));

        // The same mode again leaves a stock preset's settings alone.
        choose(EncodeDock::VideoCategory, 0);
        // A mark that no adjustment to the project would leave: had the preset been adjusted
        // again, the width would be back at 384.
        preset()->set("width", 640);
        emit m_window->profileChanged();
        QCOMPARE(value("width"), QString("640"));
    }

    void addedCustomPresetComesFirst()
    {
        // Emits what the Export Settings window would send for a new preset. The test itself
        // writes no preset file.
        emit dock()->advancedDock()->addCustomPreset("new one");
        QStandardItemModel* custom = dock()->presetList(EncodeDock::CustomCategory);
        QCOMPARE(custom->index(0, 0).data().toString(), QString("new one"));
        QCOMPARE(custom->index(0, 0).data(EncodeDock::PresetKeyRole).toString(), QString("new one"));
        // Brings "My preset" back to row 1, where the next test looks for it.
        custom->removeRow(0);
    }

    void deletingACustomPreset()
    {
        dock()->show();
        choose(EncodeDock::CustomCategory, 1);
        QVERIFY(child<QPushButton>(dock(), "removePresetButton")->isEnabled());
        QStandardItemModel* custom = dock()->presetList(EncodeDock::CustomCategory);
        const int rows = custom->rowCount();

        // The answer is queued before the click, because the question is asked and answered while
        // click() runs.
        m_dialogs->answerNextMessage(QMessageBox::No);
        child<QPushButton>(dock(), "removePresetButton")->click();
        QCOMPARE(m_dialogs->messages().size(), 1);
        QCOMPARE(m_dialogs->messages().first().title, QString("Delete Preset"));
        QCOMPARE(m_dialogs->messages().first().text,
                 QString("Are you sure you want to delete My preset?"));
        QVERIFY(QFile::exists(m_customFolder + "/My preset"));
        QCOMPARE(custom->rowCount(), rows);

        m_dialogs->answerNextMessage(QMessageBox::Yes);
        child<QPushButton>(dock(), "removePresetButton")->click();
        QVERIFY(!QFile::exists(m_customFolder + "/My preset"));
        // After Yes both traces must be gone, the file and the row. After No both had to stay.
        QCOMPARE(custom->rowCount(), rows - 1);
        QVERIFY(!listTexts(custom).contains("My preset"));
    }

    // The export document: the project with the consumer of the current
    // preset after its video mode, retimed when the export rate differs.
    void exportDocumentShape()
    {
        dock()->show();
        choose(EncodeDock::VideoCategory, 0);
        // Two properties that must not reach the document. The second has blanks in its name and
        // cannot be an XML attribute: written out, it would make the whole text unreadable to
        // setContent().
        preset()->set("fastfirstpass", 1);
        preset()->set("not a name", 1);
        Mlt::Tractor* tractor = m_window->multitrack();
        QVERIFY(tractor);
        QDomDocument dom;
        QVERIFY(dom.setContent(dock()->exportDocument(tractor, "/tmp/out file.mp4")));
        const QDomElement root = dom.documentElement();
        QCOMPARE(root.tagName(), QString("mlt"));
        const QDomElement consumer = root.firstChildElement("consumer");
        QVERIFY(!consumer.isNull());
        // The consumer must come directly after the video mode, before anything of the timeline.
        QCOMPARE(consumer.previousSiblingElement().tagName(), QString("profile"));
        QCOMPARE(dom.elementsByTagName("consumer").size(), 1);
        QCOMPARE(consumer.attribute("mlt_service"), QString("avformat"));
        QCOMPARE(consumer.attribute("target"), QString("/tmp/out file.mp4"));
        QCOMPARE(consumer.attribute("vcodec"), QString("libx264"));
        QCOMPARE(consumer.attribute("crf"), QString("21"));
        QCOMPARE(consumer.attribute("frame_rate_num"), QString("25"));
        QCOMPARE(consumer.attribute("meta.preset.name"), QString("H.264 High Profile"));
        // The preset does hold r, but the document gives the rate only as the fraction in
        // frame_rate_num and frame_rate_den.
        QVERIFY(!consumer.hasAttribute("r"));
        QVERIFY(!consumer.hasAttribute("fastfirstpass"));
        QVERIFY(!consumer.hasAttribute("not a name"));
        const QDomNodeList playlists = dom.elementsByTagName("playlist");
        QVERIFY(playlists.size() > 0);
        for (int i = 0; i < playlists.size(); ++i)
            QCOMPARE(playlists.at(i).toElement().attribute("autoclose"), QString("1"));
        // Removes the two marks, so that the current preset leaves the test without them.
        preset()->clear("fastfirstpass");
        preset()->clear("not a name");
    }

    void retiming_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("num"); // the consumer's rate; 0: none
        QTest::addColumn<int>("den");
        QTest::addColumn<int>("vn");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::addColumn<QString>("newIn"); // empty: as the project wrote it
        QTest::addColumn<QString>("newOut");
        QTest::addColumn<QString>("newRate");
        // An out point is the last frame shown, so it is converted through the frame after it: in
        // is 25 * 2 = 50 and out is (50 + 1) * 2 - 1 = 101. Doubling 50 alone would lose the last
        // frame.
        QTest::newRow("25 to 50") << kProfile << 50 << 1 << 0 << 25 << 50 << "50" << "101"
                                  << "50/1";
        // One frame at 25 lasts as long as two at 50: in is 50 and out is (25 + 1) * 2 - 1 = 51.
        QTest::newRow("one frame, 25 to 50")
            << kProfile << 50 << 1 << 0 << 25 << 25 << "50" << "51" << "50/1";
        QTest::newRow("same rate") << kProfile << 25 << 1 << 0 << 25 << 50 << "" << ""
                                   << "25/1";
        // With vn set there is no picture to retime, so the rate of 50 is ignored and the
        // project's mode stays in the document.
        QTest::newRow("no video") << kProfile << 50 << 1 << 1 << 25 << 50 << "" << "" << "25/1";
        QTest::newRow("no export rate") << kProfile << 0 << 0 << 0 << 25 << 50 << "" << ""
                                        << "25/1";
        // 100 frames at 29.97 are 80.08 frames at 24: always 80.
        QTest::newRow("29.97 to 24") << "atsc_720p_2997" << 24 << 1 << 0 << 0 << 99 << "0"
                                     << "79" << "24/1";
        // The factor is 24 / 29.97, about 0.8008. Frame 10 becomes 8.008, rounded to 8, and the
        // end 100 becomes 80.08, rounded to 80, so the last frame is 79.
        QTest::newRow("29.97 to 24, from frame 10")
            << "atsc_720p_2997" << 24 << 1 << 0 << 10 << 99 << "8" << "79" << "24/1";
    }

    void retiming()
    {
        QFETCH(QString, profile);
        QFETCH(int, num);
        QFETCH(int, den);
        QFETCH(int, vn);
        QFETCH(int, in);
        QFETCH(int, out);
        QFETCH(QString, newIn);
        QFETCH(QString, newOut);
        QFETCH(QString, newRate);

        dock()->show();
        choose(EncodeDock::VideoCategory, 0);
        // Comes after the choice and without the profileChanged that useProfile() emits. The rate
        // to export at is set by hand below.
        Mlt::Controller::singleton()->setProfile(profile);
        Mlt::Profile& mode = Mlt::Controller::singleton()->profile();
        Mlt::Producer colour(mode, "color:red");
        // Longer than the highest out point in the table, 99, so each clip lies inside its source.
        colour.set("length", 1000);
        Mlt::Playlist playlist(mode);
        // Both points are included: 25 to 50 is a clip of 26 frames.
        playlist.append(colour, in, out);
        Mlt::Tractor tractor(mode);
        tractor.set_track(playlist, 0);

        if (num) {
            preset()->set("frame_rate_num", num);
            preset()->set("frame_rate_den", den);
        } else {
            // The choice has just put the project's rate into the preset, so the case without an
            // export rate has to take it out again.
            preset()->clear("frame_rate_num");
            preset()->clear("frame_rate_den");
        }
        preset()->set("vn", vn);

        QDomDocument project;
        // The timeline as the controller writes it without an export. Rows with no expected points
        // compare with this, so they hold whichever time format the project is written in.
        QVERIFY(project.setContent(Mlt::Controller::singleton()->XML(&tractor)));
        const QDomElement projectEntry = project.elementsByTagName("entry").at(0).toElement();
        const QString text = dock()->exportDocument(&tractor, "/tmp/x.mp4");
        // The same timeline always gives the same document.
        QCOMPARE(dock()->exportDocument(&tractor, "/tmp/x.mp4"), text);
        QDomDocument dom;
        QVERIFY(dom.setContent(text));
        const QDomElement entry = dom.elementsByTagName("entry").at(0).toElement();
        QCOMPARE(entry.attribute("in"), newIn.isEmpty() ? projectEntry.attribute("in") : newIn);
        QCOMPARE(entry.attribute("out"), newOut.isEmpty() ? projectEntry.attribute("out") : newOut);
        // The mode in the document must carry the new rate too, since the converted points are
        // counted in its frames.
        const QDomElement profileElement = dom.documentElement().firstChildElement("profile");
        QCOMPARE(profileElement.attribute("frame_rate_num") + '/'
                     + profileElement.attribute("frame_rate_den"),
                 newRate);
        useProfile(kProfile);
    }

    // A rate change converts what is counted in frames beside the clips'
    // points: keyframe positions (whatever their interpolation mark, and
    // those counted from the end), and properties named "in" and "out".
    // Clock-time keyframes and values that are no keyframes stay.
    void retimingKeyframesAndPoints_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // At twice the rate, 50 becomes 100. The position -1, counted from the end, is simply
        // doubled to -2, without the extra frame an out point needs.
        QTest::newRow("frames") << "level" << "0=1;50=0.5;-1=0" << "0=1;100=0.5;-2=0";
        // The mark between the position and the equals sign stays where it is, and only the number
        // before it is doubled: 25 to 50, 30 to 60.
        QTest::newRow("interpolation marks") << "level" << "0~=1;25|=0.5;30$=0.2"
                                             << "0~=1;50|=0.5;60$=0.2";
        // Only the number before the equals sign is a position. The 10s and 50s after it are the
        // rectangle's own and must not be doubled.
        QTest::newRow("rectangles") << "rect" << "0=0 0 100 100 1;25=10 10 50 50 0.5"
                                    << "0=0 0 100 100 1;50=10 10 50 50 0.5";
        QTest::newRow("clock times") << "level" << "00:00:01.000=1;00:00:02.000=0"
                                     << "00:00:01.000=1;00:00:02.000=0";
        QTest::newRow("plain value") << "level" << "0.5" << "0.5";
        // Has the equals sign and the semicolon of a keyframe list, but "a" is no position, so the
        // text is left whole.
        QTest::newRow("text with an equals sign") << "argument" << "a=b;c" << "a=b;c";
        // An out point, converted like that of a clip: (49 + 1) * 2 - 1 = 99.
        QTest::newRow("a filter's points") << "out" << "49" << "99";
    }

    void retimingKeyframesAndPoints()
    {
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        dock()->show();
        choose(EncodeDock::VideoCategory, 0);
        Mlt::Controller::singleton()->setProfile(kProfile);
        Mlt::Profile& mode = Mlt::Controller::singleton()->profile();
        Mlt::Producer colour(mode, "color:red");
        colour.set("length", 1000);
        Mlt::Filter filter(mode, "brightness");
        // The filter only carries the property under test, but it comes from one of MLT's modules,
        // and without that module nothing below would mean anything.
        QVERIFY(filter.is_valid());
        if (property == "out")
            filter.set_in_and_out(0, value.toInt());
        else
            filter.set(property.toUtf8().constData(), value.toUtf8().constData());
        // Attached to the source before the clip is made from it, so that the filter is written
        // with the source in the document.
        colour.attach(filter);
        Mlt::Playlist playlist(mode);
        playlist.append(colour, 0, 99);
        Mlt::Tractor tractor(mode);
        tractor.set_track(playlist, 0);
        // 50 against the project's 25 gives the factor of 2 that the expected values are worked
        // out with. vn must be 0, because nothing is retimed without video.
        preset()->set("frame_rate_num", 50);
        preset()->set("frame_rate_den", 1);
        preset()->set("vn", 0);

        QDomDocument dom;
        QVERIFY(dom.setContent(dock()->exportDocument(&tractor, "/tmp/x.mp4")));
        // Stays null when no filter in the document has the property, so a filter that got lost
        // fails the comparison at the end.
        QString found;
        const QDomNodeList filters = dom.elementsByTagName("filter");
        for (int i = 0; i < filters.size(); ++i) {
            // A filter's in and out are attributes of its element, while its other properties are
            // child elements, so the two are looked for in different places.
            if (property == "out")
                found = filters.at(i).toElement().attribute("out");
            for (QDomElement child = filters.at(i).firstChildElement("property"); !child.isNull();
                 child = child.nextSiblingElement("property")) {
                if (child.attribute("name") == property)
                    found = child.text();
            }
        }
        QCOMPARE(found, expected);
        useProfile(kProfile);
    }
};

// Supplies the program's main function. The moc file is included after it because the class with
// Q_OBJECT is declared in this source file and not in a header.
ORVANTA_TEST_MAIN(TestExportWindow)

#include "tst_exportwindow.moc"
