// The Export Settings window: how a preset shows in its controls and how
// the controls go back into the preset (one table of presets, changes and
// the preset after OK), the controls' own rules, and saving the settings as
// a custom preset, also through the Export window's Custom list.

#include "addencodepresetdialog.h"
#include "advanceddock.h"
#include "encodedock.h"
#include "layoutcheck.h"
#include "mainwindow.h"
#include "scripteddialogservice.h"
#include "testsupport.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QtTest/QtTest>

#include <clocale>
#include <memory>

namespace {

// Sets a control by its object name: a combo box by text ("=") or index
// ("#"), spin boxes and check boxes by value.
void setControl(QWidget* window, const QString& assignment)
{
    // A "#" anywhere makes the assignment an index, so a text value must not contain one. The
    // value is everything after the first separator, so it may hold further "=" signs.
    const bool byIndex = assignment.contains('#');
    const QString name = assignment.section(byIndex ? '#' : '=', 0, 0);
    const QString value = assignment.section(byIndex ? '#' : '=', 1);
    QWidget* control = window->findChild<QWidget*>(name);
    // On failure the macro returns from this helper only. The test is marked as failed, but the
    // calling loop goes on to the next assignment.
    QVERIFY2(control, qPrintable(name));
    if (auto combo = qobject_cast<QComboBox*>(control)) {
        // For a combo box that cannot be edited, setCurrentText() changes nothing when no item has
        // that text, so a misspelt item shows up only in a later comparison.
        if (byIndex)
            combo->setCurrentIndex(value.toInt());
        else
            combo->setCurrentText(value);
    } else if (auto spin = qobject_cast<QSpinBox*>(control)) {
        // Spin boxes clamp to their range, so a value outside it ends up at the nearest limit
        // without an error.
        spin->setValue(value.toInt());
    } else if (auto spin = qobject_cast<QDoubleSpinBox*>(control)) {
        spin->setValue(value.toDouble());
    } else if (auto check = qobject_cast<QCheckBox*>(control)) {
        check->setChecked(value.toInt() != 0);
    }
}

// What a control shows, in the notation of setControl; "name.enabled"
// asks whether it is enabled.
QString controlState(QWidget* window, const QString& expectation)
{
    // The returned string repeats the name and separator of the expectation and fills in the real
    // value. A caller compares it with the expectation itself, and a failure prints both states,
    // such as "fpsSpinner=25" against "fpsSpinner=50".
    const bool byIndex = expectation.contains('#');
    QString name = expectation.section(byIndex ? '#' : '=', 0, 0);
    const bool enabled = name.endsWith(".enabled");
    // The suffix is only notation and has to go before the lookup, as no object bears it in its
    // name. The return statement cuts the name from the expectation again, so the suffix is still
    // in the result.
    name.remove(".enabled");
    QWidget* control = window->findChild<QWidget*>(name);
    // This text can never equal an expectation, so an unknown name fails the comparison and is
    // named in the output, and no null pointer is used.
    if (!control)
        return "<no " + name + ">";
    // Stays empty for a widget of any other kind. Doubles are printed with six significant digits
    // and no trailing zeros, so 30000/1001 reads as 29.97 and 25.0 as 25.
    QString value;
    if (enabled)
        value = QString::number(control->isEnabled());
    else if (auto combo = qobject_cast<QComboBox*>(control))
        value = byIndex ? QString::number(combo->currentIndex()) : combo->currentText();
    else if (auto spin = qobject_cast<QSpinBox*>(control))
        value = QString::number(spin->value());
    else if (auto spin = qobject_cast<QDoubleSpinBox*>(control))
        value = QString::number(spin->value());
    else if (auto check = qobject_cast<QCheckBox*>(control))
        value = QString::number(check->isChecked());
    return expectation.section(byIndex ? '#' : '=', 0, 0) + (byIndex ? "#" : "=") + value;
}

// "key=value" for a value, "key!" for an absent key, "key~number" for a
// number within 1e-4.
void verifyPreset(Mlt::Properties& preset, const QStringList& expectations)
{
    // The forms are tried in the order "!", "~", "=". A value that itself contains "~" or ends in
    // "!" would therefore be taken for one of the first two.
    for (const QString& expectation : expectations) {
        if (expectation.endsWith('!')) {
            const QByteArray key = expectation.chopped(1).toUtf8();
            // Absent means that get() returns null. A key that is present with an empty value does
            // not pass.
            QVERIFY2(!preset.get(key.constData()),
                     qPrintable(expectation + " but is " + preset.get(key.constData())));
        } else if (expectation.contains('~')) {
            const QByteArray key = expectation.section('~', 0, 0).toUtf8();
            // The tolerance allows for rounded figures in the tables: 1280/720 is 1.777777...,
            // which differs from the written 1.77778 by about 0.000002.
            QVERIFY2(qAbs(preset.get_double(key.constData()) - expectation.section('~', 1).toDouble())
                         < 1e-4,
                     qPrintable(expectation + " but is " + preset.get(key.constData())));
        } else {
            const QByteArray key = expectation.section('=', 0, 0).toUtf8();
            // Only the first "=" separates key and value, so an expectation like
            // "x265-params=keyint=100:bframes=2" keeps its value whole. An absent key reads as an
            // empty value here, which is why absence has its own notation.
            QCOMPARE(expectation.section('=', 0, 0) + '=' + QString::fromUtf8(preset.get(key.constData())),
                     expectation);
        }
    }
}

// Builds a preset from "key=value" lines, split at the first "=". The keys are set in the order of
// the list, and that order matters: one row of the big table depends on vb coming after crf. The
// caller owns the result and has to keep it alive while the window uses it.
std::unique_ptr<Mlt::Properties> presetOf(const QStringList& lines)
{
    auto preset = std::make_unique<Mlt::Properties>();
    for (const QString& line : lines)
        preset->set(line.section('=', 0, 0).toUtf8().constData(),
                    line.section('=', 1).toUtf8().constData());
    return preset;
}

// Gives an empty string for a file that cannot be opened as well as for an empty one, so callers
// compare with content they expect.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot of the same name ending in
// _data, with init() and cleanup() around every row. Each row therefore starts with a new window,
// no scripted answers and no custom presets, while the dialog service lives for the whole run. A
// typical test hands a preset to the window, works its controls by object name, clicks a button
// and looks at the preset, the signals or the file.
class TestAdvancedDock : public QObject
{
    Q_OBJECT

private:
    // Answers are queued here before the click that opens the dialog. Afterwards it tells which
    // dialogs and messages appeared.
    std::unique_ptr<ScriptedDialogService> m_dialogs;
    std::unique_ptr<AdvancedDock> m_dock;

    // Searches the children at any depth. The name and the type must both match, or the result is
    // null, and the tests use the pointer at once.
    template<typename T>
    T* child(QObject* parent, const char* name)
    {
        return parent->findChild<T*>(QString::fromLatin1(name));
    }
    // init() deletes this folder with everything in it before each row, so it must be a place
    // whose content the tests may destroy.
    QString folder() { return AdvancedDock::customPresetFolder(); }

    // Answers the next Add Export Preset dialog with the name (OK), or
    // cancels it for a null name.
    void answerName(const QString& name)
    {
        // The name is captured by value because the lambda runs later, when the dialog opens and
        // the caller's string may be gone.
        m_dialogs->answerNextDialog([name](QDialog& dialog) {
            // Null and empty are different cases: QString() cancels the dialog, while "" presses
            // OK with an empty field.
            if (name.isNull()) {
                dialog.reject();
                return;
            }
            dialog.findChild<QLineEdit*>("nameEdit")->setText(name);
            DialogService::pressOk(dialog);
        });
    }

private slots:
    void initTestCase()
    {
        // Keeps the point as the decimal sign in the C library's number conversions. With a locale
        // that uses a comma, values such as 12.5 or 1.333333 could be read only up to the point.
        setlocale(LC_NUMERIC, "C");
        // This profile is 1280x720 at 25 frames per second. Rows whose preset gives no size or
        // rate expect just these values, so another profile would break them.
        Mlt::Controller::singleton()->setProfile(QStringLiteral("atsc_720p_25"));
        m_dialogs.reset(new ScriptedDialogService);
    }

    void init()
    {
        // Drops the answers, dialogs and messages left by the row before, since the tests count
        // messages from zero.
        m_dialogs->clear();
        m_dock.reset(new AdvancedDock);
        // A preset left by an earlier row would bring up the question about replacing it, for
        // which no answer is queued.
        QDir(folder()).removeRecursively();
    }

    // Runs after the test function has returned, when its local preset is already destroyed. The
    // window's destructor therefore cannot rely on the preset it was given.
    void cleanup() { m_dock.reset(); }

    void form()
    {
        QCOMPARE(m_dock->windowTitle(), QString("Export Settings"));
        // Minimum and maximum are equal, so the window cannot be resized and every page has to fit
        // into this one size.
        QCOMPARE(m_dock->minimumSize(), QSize(532, 437));
        QCOMPARE(m_dock->maximumSize(), QSize(532, 437));
        QTabWidget* tabs = child<QTabWidget>(m_dock.get(), "tabWidget");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QString("Video"));
        QCOMPARE(tabs->tabText(2), QString("Audio"));
        // The encoders this machine's MLT offers.
        QComboBox* video = child<QComboBox>(m_dock.get(), "videoCodecCombo");
        QComboBox* audio = child<QComboBox>(m_dock.get(), "audioCodecCombo");
        QCOMPARE(video->itemText(0), QString("Default for format"));
        // Index 0 is the default entry and findText() gives -1 for no match, so "> 0" means that
        // the encoder was found as an entry of its own.
        QVERIFY(video->findText("libx264") > 0);
        QVERIFY(audio->findText("aac") > 0);
        // The limit depends on the machine, so it is compared with the live thread count and not
        // with a number.
        QCOMPARE(child<QSpinBox>(m_dock.get(), "videoCodecThreadsSpinner")->maximum(),
                 QThread::idealThreadCount());
        QVERIFY(!m_dock->preset());
    }

    // The preset as the controls show it, changes made in the window, and
    // the preset after OK.
    void presetToControlsAndBack_data()
    {
        // Each row gives the preset, the controls after loading it, the changes made by hand and
        // the keys after OK. Only the keys named in the last column are checked, so a row says
        // nothing about others that OK writes.
        QTest::addColumn<QStringList>("preset");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("written");
        // The figures fit a scale on which crf 51 is 0 % and crf 1 is 100 %: (51 - 23) / 50 = 56
        // %. The way back gives 51 - 0.56 * 50 = 23, so an untouched quality returns unchanged.
        QTest::newRow("x264 quality")
            << QStringList {"vcodec=libx264", "crf=23"}
            << QStringList {"videoRateControlCombo#2", "videoQualitySpinner=56"} << QStringList {}
            << QStringList {"vcodec=libx264", "crf=23", "vb!"};
        // Both keys are there, and vb comes last, so the window shows an average bitrate. OK then
        // removes crf, leaving one rate control in the preset.
        QTest::newRow("the later key sets the mode")
            << QStringList {"vcodec=libx264", "crf=18", "vb=5M"}
            << QStringList {"videoRateControlCombo#0", "videoBitrateCombo=5M"} << QStringList {}
            << QStringList {"vb=5M", "crf!"};
        // Here the figures fit a scale from 63 down to 1: (63 - 32) / 62 = 50 %. Unlike x264,
        // where vb has to be absent, this codec is expected to get vb=0 beside its crf.
        QTest::newRow("vpx quality") << QStringList {"vcodec=libvpx", "crf=32"}
                                     << QStringList {"videoQualitySpinner=50"} << QStringList {}
                                     << QStringList {"crf=32", "vb=0"};
        // Switches from bitrate to quality in the window: 51 - 0.60 * 50 = 21.
        QTest::newRow("x264 at 60 %") << QStringList {"vcodec=libx264", "vb=2M"}
                                      << QStringList {"videoRateControlCombo#0"}
                                      << QStringList {"videoRateControlCombo#2",
                                                      "videoQualitySpinner=60"}
                                      << QStringList {"crf=21"};
        // A buffer size beside the bitrate is enough to select constant bitrate. The bitrate is
        // repeated as minimum and maximum. The expected buffer does not come from the preset's 1:
        // 1835008 bits are 224 * 1024 * 8, or 224 KiB.
        QTest::newRow("constant bitrate") << QStringList {"vcodec=mpeg4", "vb=4M", "bufsize=1"}
                                          << QStringList {"videoRateControlCombo#1"}
                                          << QStringList {}
                                          << QStringList {"vb=4M", "vminrate=4M", "vmaxrate=4M",
                                                          "vbufsize=1835008", "g=13", "bf=2"};
        // For x265 the settings go into one option string: g becomes keyint, bf becomes bframes,
        // 2M becomes 2000 and the buffer 1835008 / 1024 = 1792. The order of the options is part
        // of the comparison.
        QTest::newRow("x265 constant bitrate")
            << QStringList {"vcodec=libx265", "vb=2M", "vbufsize=1835008", "g=100", "bf=2"}
            << QStringList {"videoRateControlCombo#1", "gopSpinner=100"} << QStringList {}
            << QStringList {"x265-params=keyint=100:bframes=2:bitrate=2000:vbv-bufsize=1792:"
                            "vbv-maxrate=2000"};
        // The crf inside the option string is replaced by the preset's own 28, aq-mode is carried
        // over, and keyint and bframes go in front. The quality shown is (51 - 28) / 50 = 46 %.
        QTest::newRow("x265 keeps other options")
            << QStringList {"vcodec=libx265", "crf=28", "x265-params=crf=20:aq-mode=3"}
            << QStringList {"videoQualitySpinner=46"} << QStringList {}
            << QStringList {"crf=28", "x265-params=keyint=13:bframes=2:crf=28:aq-mode=3"};
        // The list falls back to its default entry, but OK must not take that for a choice of the
        // user and drop the codec's name.
        QTest::newRow("an unknown codec stays")
            << QStringList {"vcodec=no-such-codec"}
            << QStringList {"videoCodecCombo#0"} << QStringList {}
            << QStringList {"vcodec=no-such-codec"};
        // With no rate in the preset the profile's 25 is shown, and OK writes it both as r and as
        // a fraction.
        QTest::newRow("rate of the window") << QStringList {"f=mp4"} << QStringList {"fpsSpinner=25"}
                                            << QStringList {}
                                            << QStringList {"r=25", "frame_rate_num=25",
                                                            "frame_rate_den=1"};
        // 30000/1001 is 29.97002997..., which the field shows as 29.97. Only the fraction holds
        // the rate exactly, so r has to be absent.
        QTest::newRow("NTSC rate")
            << QStringList {"frame_rate_num=30000", "frame_rate_den=1001"}
            << QStringList {"fpsSpinner=29.97"} << QStringList {}
            << QStringList {"frame_rate_num=30000", "frame_rate_den=1001", "r!"};
        // 12.5 has no whole numerator over 1, so the fraction becomes 25/2.
        QTest::newRow("fractional rate") << QStringList {"r=12.5"} << QStringList {"fpsSpinner=12.5"}
                                         << QStringList {}
                                         << QStringList {"r=12.5", "frame_rate_num=25",
                                                         "frame_rate_den=2"};
        QTest::newRow("a rate as a fraction")
            << QStringList {"frame_rate_num=50", "frame_rate_den=1"}
            << QStringList {"fpsSpinner=50"} << QStringList {}
            << QStringList {"frame_rate_num=50", "frame_rate_den=1", "r=50"};
        QTest::newRow("30 fps chosen") << QStringList {"r=25"} << QStringList {}
                                       << QStringList {"fpsSpinner=30"}
                                       << QStringList {"r=30", "frame_rate_num=30",
                                                       "frame_rate_den=1"};
        // The figures fit a scale from aq 9 at 0 % to aq 1 at 100 %: (9 - 4) / 8 = 62.5, shown as
        // 63. Going back from 63 gives 3.96, yet the preset has to keep exactly 4.
        QTest::newRow("mp3 quality kept")
            << QStringList {"acodec=libmp3lame", "aq=4"}
            << QStringList {"audioRateControlCombo#2", "audioQualitySpinner=63"} << QStringList {}
            << QStringList {"aq=4"};
        // The upper end of the scale: 9 - 1.00 * 8 = 1. The next row checks the lower end, 9.
        QTest::newRow("mp3 at 100 %") << QStringList {"acodec=libmp3lame", "aq=4"}
                                      << QStringList {} << QStringList {"audioQualitySpinner=100"}
                                      << QStringList {"aq=1"};
        QTest::newRow("mp3 at 0 %") << QStringList {"acodec=libmp3lame", "aq=4"} << QStringList {}
                                    << QStringList {"audioQualitySpinner=0"}
                                    << QStringList {"aq=9"};
        // Mode 2 is selected, yet the bitrate is what counts: OK writes vbr=on with ab and leaves
        // no aq.
        QTest::newRow("opus") << QStringList {"acodec=libopus", "ab=96k"}
                              << QStringList {"audioRateControlCombo#2", "audioBitrateCombo=96k"}
                              << QStringList {} << QStringList {"vbr=on", "ab=96k", "aq!"};
        QTest::newRow("audio rates") << QStringList {"acodec=aac", "ar=48000", "ab=192k"}
                                     << QStringList {"sampleRateCombo=48000",
                                                     "audioBitrateCombo=192k"}
                                     << QStringList {}
                                     << QStringList {"acodec=aac", "ar=48000", "ab=192k"};
        // Un-ticked, audio or video is back in the export.
        QTest::newRow("audio back") << QStringList {"an=1", "audio_off=1"}
                                    << QStringList {"disableAudioCheckbox=1"}
                                    << QStringList {"disableAudioCheckbox=0"}
                                    << QStringList {"an!", "audio_off!", "ar=44100"};
        QTest::newRow("video back") << QStringList {"vn=1", "video_off=1"}
                                    << QStringList {"disableVideoCheckbox=1"}
                                    << QStringList {"disableVideoCheckbox=0"}
                                    << QStringList {"vn!", "video_off!", "g=13"};
        // Leaving audio out adds the two switches but keeps the bitrate, so that ticking audio
        // back in finds the old settings.
        QTest::newRow("audio left out") << QStringList {"acodec=aac", "ab=192k"} << QStringList {}
                                        << QStringList {"disableAudioCheckbox=1"}
                                        << QStringList {"an=1", "audio_off=1", "ab=192k"};
        QTest::newRow("size of the preset")
            << QStringList {"width=1280", "height=720"}
            << QStringList {"resolutionBox#0", "widthSpinner=1280"} << QStringList {}
            << QStringList {"width=1280", "height=720", "aspect~1.77778"};
        // The preset names no size, so both fields take theirs from the profile, and OK writes it
        // into the preset.
        QTest::newRow("size of the video mode") << QStringList {"f=mp4"}
                                                << QStringList {"widthSpinner=1280",
                                                                "heightSpinner=720"}
                                                << QStringList {} << QStringList {"width=1280"};
        // No entry of the list has this size, so the box shows Custom and the aspect follows from
        // the pixels, 1000 / 1000 = 1.
        QTest::newRow("custom size") << QStringList {"width=1000", "height=1000"}
                                     << QStringList {"resolutionBox=Custom"} << QStringList {}
                                     << QStringList {"width=1000", "aspect~1"};
        // An anamorphic preset keeps its display aspect while its size stays.
        QTest::newRow("anamorphic aspect")
            << QStringList {"width=720", "height=576", "aspect=1.333333"} << QStringList {}
            << QStringList {} << QStringList {"aspect~1.333333"};
        // Once the size is changed, the stored 1.333333 no longer applies, and the aspect is that
        // of the new size, 1920 / 1080.
        QTest::newRow("new size, new aspect")
            << QStringList {"width=720", "height=576", "aspect=1.333333"} << QStringList {}
            << QStringList {"resolutionBox=1920x1080(16:9)"}
            << QStringList {"width=1920", "height=1080", "aspect~1.77778"};
        // With progressive=1 both combo boxes are locked, but the deinterlacer still shows the
        // preset's method and OK keeps it.
        QTest::newRow("deinterlacer named")
            << QStringList {"deinterlace_method=yadif-nospatial", "progressive=1"}
            << QStringList {"deinterlacerCombo#2", "deinterlacerCombo.enabled=0",
                            "scanModeCombo.enabled=0"}
            << QStringList {} << QStringList {"deinterlace_method=yadif-nospatial", "progressive=1"};
        // A name the list does not know is shown as entry 3, and OK writes that entry's name,
        // yadif, in its place.
        QTest::newRow("unknown deinterlacer")
            << QStringList {"deinterlace_method=bob"}
            << QStringList {"deinterlacerCombo#3", "deinterlacerCombo.enabled=0"}
            << QStringList {} << QStringList {"deinterlace_method=yadif"};
        // Another name that does not come back as it went in: lanczos selects entry 3, which is
        // written as hyper.
        QTest::newRow("scaler") << QStringList {"rescale=lanczos"}
                                << QStringList {"interpolationCombo#3"} << QStringList {}
                                << QStringList {"rescale=hyper"};
        QTest::newRow("one thread") << QStringList {"vcodec=libx264", "threads=1"}
                                    << QStringList {"videoCodecThreadsSpinner=1"}
                                    << QStringList {} << QStringList {"threads=1"};
        // For libx264 a count above one turns into 0, whereas the row before keeps an explicit 1.
        QTest::newRow("x264 threads by itself") << QStringList {"vcodec=libx264", "threads=4"}
                                                << QStringList {"videoCodecThreadsSpinner=0"}
                                                << QStringList {} << QStringList {"threads=0"};
        // These keys have no expectation about a control. OK works on the preset in place, so what
        // the window does not handle has to survive.
        QTest::newRow("the rest passes through")
            << QStringList {"f=matroska", "meta.preset.extension=mkv", "pix_fmt=yuv420p",
                            "channels=2"}
            << QStringList {} << QStringList {}
            << QStringList {"f=matroska", "meta.preset.extension=mkv", "pix_fmt=yuv420p",
                            "channels=2"};
    }

    void presetToControlsAndBack()
    {
        QFETCH(QStringList, preset);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, written);
        // The window gets only a raw pointer and writes through it on OK, so this object has to
        // live until the last check below.
        std::unique_ptr<Mlt::Properties> properties = presetOf(preset);
        m_dock->setPreset(properties.get(), true, false);
        // Compares addresses: the window works on the caller's preset and not on a copy.
        QCOMPARE(m_dock->preset(), properties.get());
        // The controls are checked before any change is made, so this sees what loading the preset
        // alone has done.
        for (const QString& expectation : shown)
            QCOMPARE(controlState(m_dock.get(), expectation), expectation);
        for (const QString& change : changes)
            setControl(m_dock.get(), change);
        // A spy records only what is emitted after its creation, so it has to come before the
        // click.
        QSignalSpy applied(m_dock.get(), &AdvancedDock::updateAdvancedSetting);
        child<QPushButton>(m_dock.get(), "okButton")->click();
        QCOMPARE(applied.size(), 1);
        verifyPreset(*properties, written);
        // OK writes real_time in every row, whatever the table says. The value depends on the
        // machine's thread count and is therefore computed by the same function.
        QCOMPARE(properties->get_int("real_time"),
                 AdvancedDock::realTimeForThreads(QThread::idealThreadCount()));
    }

    // OK again on the same preset writes the same settings once.
    void okTwiceWritesOnce()
    {
        // The second round reads back what the first one wrote. If options were appended and not
        // replaced, the string would grow; if a key changed its spelling, the count would.
        std::unique_ptr<Mlt::Properties> preset =
            presetOf({"vcodec=libx265", "vb=2M", "vbufsize=1835008", "g=100", "bf=2"});
        m_dock->setPreset(preset.get(), true, false);
        child<QPushButton>(m_dock.get(), "okButton")->click();
        // A copy is needed, as the text get() points to may be replaced by the second OK.
        const QString first = QString::fromUtf8(preset->get("x265-params"));
        const int count = preset->count();
        m_dock->setPreset(preset.get(), true, false);
        child<QPushButton>(m_dock.get(), "okButton")->click();
        QCOMPARE(QString::fromUtf8(preset->get("x265-params")), first);
        QCOMPARE(preset->count(), count);
    }

    void realTime_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("realTime");
        // The four rows fit one rule: threads minus one, at least 1 and at most 4, with a minus
        // sign. So 1 and 2 give -1, 4 gives -3, and 16 stops at -4. In MLT a negative real_time
        // means that no frames are dropped.
        QTest::newRow("1") << 1 << -1;
        QTest::newRow("2") << 2 << -1;
        QTest::newRow("4") << 4 << -3;
        QTest::newRow("16") << 16 << -4;
    }

    void realTime()
    {
        QFETCH(int, threads);
        QFETCH(int, realTime);
        QCOMPARE(AdvancedDock::realTimeForThreads(threads), realTime);
    }

    void fpsText_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<QString>("text");
        // The text has three decimals in any case, so 25 is expected as 25.000.
        QTest::newRow("23.976") << 23.976 << "23.976";
        QTest::newRow("25") << 25.0 << "25.000";
    }

    void fpsText()
    {
        QFETCH(double, fps);
        QFETCH(QString, text);
        std::unique_ptr<Mlt::Properties> preset = presetOf({"f=mp4"});
        m_dock->setPreset(preset.get(), true, false);
        // Comes after setPreset(), which puts the profile's 25 into the field and would overwrite
        // an earlier value.
        child<QDoubleSpinBox>(m_dock.get(), "fpsSpinner")->setValue(fps);
        QSignalSpy applied(m_dock.get(), &AdvancedDock::updateAdvancedSetting);
        child<QPushButton>(m_dock.get(), "okButton")->click();
        // value() gives a default for an index that does not exist, so without a signal the text
        // is empty and the comparison fails in an orderly way.
        QCOMPARE(applied.value(0).value(0).toString(), text);
        QVERIFY(!m_dock->isVisible());
    }

    // A dimension typed by the user becomes a multiple of 4.
    void typedSizes_data()
    {
        QTest::addColumn<QString>("spinner");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        // The rounding goes up: 1921 / 4 = 480.25 becomes 481 * 4 = 1924, and 1 becomes 4 and not
        // 0. 1080 is 270 * 4 and stays.
        QTest::newRow("1921") << "widthSpinner" << "1921" << 1924;
        QTest::newRow("17") << "widthSpinner" << "17" << 20;
        QTest::newRow("1080") << "heightSpinner" << "1080" << 1080;
        QTest::newRow("height 1") << "heightSpinner" << "1" << 4;
    }

    void typedSizes()
    {
        QFETCH(QString, spinner);
        QFETCH(QString, typed);
        QFETCH(int, value);
        m_dock->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dock.get()));
        auto spin = m_dock->findChild<QSpinBox*>(spinner);
        spin->setFocus();
        // The digits typed have to replace the old number. Without the selection they would be
        // inserted into it.
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        // Return ends the editing as a user would. A plain setValue() does not emit
        // editingFinished().
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(spin->value(), value);
    }

    void resolutionBox_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QSize>("size");
        // The figures in brackets are the aspect ratio in lowest terms: 1400 / 40 = 35 and 1080 /
        // 40 = 27.
        QTest::newRow("35:27") << "1400x1080(35:27)" << QSize(1400, 1080);
        QTest::newRow("9:16") << "1080x1920(9:16)" << QSize(1080, 1920);
        QTest::newRow("custom keeps the size") << "Custom" << QSize(1400, 1080);
    }

    void resolutionBox()
    {
        QFETCH(QString, choice);
        QFETCH(QSize, size);
        QComboBox* box = child<QComboBox>(m_dock.get(), "resolutionBox");
        // Gives every row the same starting size. The Custom row needs it, since it expects this
        // size to remain.
        box->setCurrentText("1400x1080(35:27)");
        box->setCurrentText(choice);
        QCOMPARE(child<QSpinBox>(m_dock.get(), "widthSpinner")->value(), size.width());
        QCOMPARE(child<QSpinBox>(m_dock.get(), "heightSpinner")->value(), size.height());
    }

    // A size that only part of an item shows picks that item, which then
    // sets its own size.
    void partialSizePicksItsItem()
    {
        // Starts away from entry 0, so that finding it selected below is the work of setPreset().
        child<QComboBox>(m_dock.get(), "resolutionBox")->setCurrentText("Custom");
        // The text 280x720 occurs inside 1280x720, the size of entry 0. That entry is selected and
        // then puts its own width, 1280, into the field.
        std::unique_ptr<Mlt::Properties> preset = presetOf({"width=280", "height=720"});
        m_dock->setPreset(preset.get(), true, false);
        QCOMPARE(child<QComboBox>(m_dock.get(), "resolutionBox")->currentIndex(), 0);
        QCOMPARE(child<QSpinBox>(m_dock.get(), "widthSpinner")->value(), 1280);
    }

    void scanModeSwitchesTheDeinterlacer()
    {
        QComboBox* scan = child<QComboBox>(m_dock.get(), "scanModeCombo");
        QComboBox* deinterlacer = child<QComboBox>(m_dock.get(), "deinterlacerCombo");
        scan->setCurrentIndex(0);
        QVERIFY(!deinterlacer->isEnabled());
        // The same window goes both ways, so this also shows that the lock set by entry 0 is
        // lifted again.
        scan->setCurrentIndex(1);
        QVERIFY(deinterlacer->isEnabled());
    }

    // Which controls a rate-control mode shows; Opus keeps its controls.
    void rateControlControls_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("bitrate");
        // The last column says whether the audio bitrate field is shown, and the quality field has
        // to be the opposite. The video controls are checked by mode alone, whatever the codec, so
        // the last two rows expect the same of them.
        QTest::newRow("average") << "aac" << 0 << true;
        QTest::newRow("constant") << "aac" << 1 << true;
        QTest::newRow("quality") << "aac" << 2 << false;
        QTest::newRow("opus quality") << "libopus" << 2 << true;
    }

    void rateControlControls()
    {
        QFETCH(QString, codec);
        QFETCH(int, mode);
        QFETCH(bool, bitrate);
        m_dock->show();
        QComboBox* rate = child<QComboBox>(m_dock.get(), "audioRateControlCombo");
        // Every row starts from aac with an average bitrate. The Opus row thus changes the codec
        // while the bitrate field is on show and then has to keep it in mode 2.
        child<QComboBox>(m_dock.get(), "audioCodecCombo")->setCurrentText("aac");
        rate->setCurrentIndex(0);
        // Qt emits activated() only when a user picks an entry, not for setCurrentIndex(), so the
        // signal is sent by hand.
        emit rate->activated(0);
        child<QComboBox>(m_dock.get(), "audioCodecCombo")->setCurrentText(codec);
        rate->setCurrentIndex(mode);
        emit rate->activated(mode);
        // Hidden on purpose, not only with a page in the background.
        QCOMPARE(child<QComboBox>(m_dock.get(), "audioBitrateCombo")->isHidden(), !bitrate);
        QCOMPARE(child<QSpinBox>(m_dock.get(), "audioQualitySpinner")->isHidden(), bitrate);

        QComboBox* video = child<QComboBox>(m_dock.get(), "videoRateControlCombo");
        video->setCurrentIndex(mode);
        emit video->activated(mode);
        QCOMPARE(child<QComboBox>(m_dock.get(), "videoBitrateCombo")->isHidden(), mode == 2);
        // The buffer size belongs to constant bitrate, mode 1, alone. The bitrate is shown in
        // modes 0 and 1, the quality only in mode 2.
        QCOMPARE(child<QDoubleSpinBox>(m_dock.get(), "videoBufferSizeSpinner")->isHidden(),
                 mode != 1);
        QCOMPARE(child<QSpinBox>(m_dock.get(), "videoQualitySpinner")->isHidden(), mode != 2);
    }

    // An audio-only preset offers the Audio tab alone; a video preset puts
    // Video and Codec back in front and shows Video.
    void audioOnlyTabs()
    {
        // Both calls get the same preset, so the change of tabs comes from the second argument of
        // setPreset() and not from the keys.
        std::unique_ptr<Mlt::Properties> preset = presetOf({"acodec=aac"});
        QTabWidget* tabs = child<QTabWidget>(m_dock.get(), "tabWidget");
        m_dock->setPreset(preset.get(), false, false);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QString("Audio"));
        QVERIFY(!m_dock->isVideo());
        m_dock->setPreset(preset.get(), true, false);
        QCOMPARE(tabs->count(), 3);
        // The tabs are checked by object name as well as by number, because they are put back in
        // and could come in the wrong order.
        QCOMPARE(tabs->widget(0)->objectName(), QString("videoTab"));
        QCOMPARE(tabs->widget(1)->objectName(), QString("codecTab"));
        QCOMPARE(tabs->currentIndex(), 0);
    }

    // Without a preset the window shows and writes nothing.
    void withoutAPreset()
    {
        m_dock->setPreset(nullptr, true, false);
        QSignalSpy saved(m_dock.get(), &AdvancedDock::addCustomPreset);
        child<QPushButton>(m_dock.get(), "okButton")->click();
        // The button does nothing at all without a preset: no name is asked for, so no answer has
        // to be queued.
        child<QPushButton>(m_dock.get(), "addPresetButton")->click();
        QVERIFY(saved.isEmpty());
        QVERIFY(m_dialogs->dialogs().isEmpty());
        // The result is a new object that the caller has to delete, hence the smart pointer.
        // Without a preset it is an empty set and not null.
        std::unique_ptr<Mlt::Properties> copy(m_dock->collectProperties(0));
        QCOMPARE(copy->count(), 0);
    }

    void resetAndCancel()
    {
        std::unique_ptr<Mlt::Properties> preset = presetOf({"vcodec=libx264", "crf=23"});
        m_dock->setPreset(preset.get(), true, false);
        m_dock->show();
        QSignalSpy reset(m_dock.get(), &AdvancedDock::resetCurrentPreset);
        child<QPushButton>(m_dock.get(), "resetPresetButton")->click();
        // The button only sends the signal and leaves the window open. Nothing is connected to it
        // here, so the preset keeps its values.
        QCOMPARE(reset.size(), 1);
        QVERIFY(m_dock->isVisible());
        // An OK would now write crf=1. Cancel has to leave both the value and the number of keys
        // as they were, since OK also adds keys such as real_time.
        child<QSpinBox>(m_dock.get(), "videoQualitySpinner")->setValue(100);
        child<QPushButton>(m_dock.get(), "cancelButton")->click();
        QVERIFY(!m_dock->isVisible());
        QCOMPARE(preset->count(), 2);
        QCOMPARE(QString(preset->get("crf")), QString("23"));
    }

    // Save Preset: the file in the custom presets folder holds the whole
    // preset with the window's settings, under the name typed.
    void savePreset_data()
    {
        QTest::addColumn<QString>("name");
        // The name ends up in three places: the file's name, the meta.preset.name line and the
        // signal. The second row needs Unicode in all of them, and the third expects the blanks to
        // be gone from all of them.
        QTest::newRow("plain") << "My preset";
        QTest::newRow("not Latin-1") << QString::fromUtf8("预设 ü");
        QTest::newRow("blanks around") << "  Trimmed ";
    }

    void savePreset()
    {
        QFETCH(QString, name);
        std::unique_ptr<Mlt::Properties> preset =
            presetOf({"f=mp4", "vcodec=libx264", "meta.preset.extension=mp4",
                      "meta.preset.name=H.264", "crf=23"});
        m_dock->setPreset(preset.get(), true, false);
        // 66 % is 51 - 0.66 * 50 = 18, different from the 23 in the preset, so the file shows
        // whether the window's value or the old one was saved.
        child<QSpinBox>(m_dock.get(), "videoQualitySpinner")->setValue(66);
        QSignalSpy saved(m_dock.get(), &AdvancedDock::addCustomPreset);
        // The click below returns only after the dialog is done, so the answer has to be queued
        // first.
        answerName(name);
        child<QPushButton>(m_dock.get(), "addPresetButton")->click();
        QCOMPARE(m_dialogs->dialogs(), QStringList {"AddEncodePresetDialog"});
        QVERIFY(m_dialogs->messages().isEmpty());
        const QString stored = name.trimmed();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().at(0).toString(), stored);

        const QString path = QDir(folder()).filePath(stored);
        const QString text = readFile(path);
        // Without a line break at the end, the split below gives no empty last line.
        QVERIFY(!text.endsWith('\n'));
        const QStringList lines = text.split('\n');
        QVERIFY(lines.contains("f=mp4"));
        QVERIFY(lines.contains("meta.preset.extension=mp4"));
        // The preset has no rate of its own. These two lines come from the window, which shows the
        // profile's 25.
        QVERIFY(lines.contains("frame_rate_num=25"));
        QVERIFY(lines.contains("frame_rate_den=1"));
        QVERIFY(lines.contains("crf=18"));
        QVERIFY(lines.contains("meta.preset.name=" + stored));
        // MLT reads it back as it was written.
        Mlt::Properties loaded;
        // MLT takes the path as bytes, so the name is converted to the encoding of file names.
        // This matters for the row that is not Latin-1.
        loaded.load(QFile::encodeName(path).constData());
        QCOMPARE(QString::fromUtf8(loaded.get("meta.preset.name")), stored);
        QCOMPARE(QString(loaded.get("crf")), QString("18"));
        // Saved, the settings are the current preset's too.
        QCOMPARE(QString(preset->get("crf")), QString("18"));
    }

    // Names that would leave the folder, hide the file or break its lines
    // are refused with a message, and nothing is written.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("separator") << "a/b" << "The name of a preset cannot contain / or \\.";
        // This name also begins with a dot. The message expected is the one about separators, so
        // that check has to come before the one for the dot.
        QTest::newRow("up") << "../x" << "The name of a preset cannot contain / or \\.";
        QTest::newRow("backslash") << "a\\b" << "The name of a preset cannot contain / or \\.";
        QTest::newRow("hidden") << ".hidden" << "The name of a preset cannot begin with a dot.";
        QTest::newRow("control character")
            << "a\tb" << "The name of a preset cannot contain control characters.";
    }

    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        std::unique_ptr<Mlt::Properties> preset = presetOf({"f=mp4", "crf=23"});
        m_dock->setPreset(preset.get(), true, false);
        QSignalSpy saved(m_dock.get(), &AdvancedDock::addCustomPreset);
        answerName(name);
        child<QPushButton>(m_dock.get(), "addPresetButton")->click();
        QCOMPARE(m_dialogs->messages().size(), 1);
        QCOMPARE(m_dialogs->messages().first().icon, QMessageBox::Warning);
        QCOMPARE(m_dialogs->messages().first().text, message);
        QVERIFY(saved.isEmpty());
        // The folder may have been created by the attempt, but it must hold no file.
        QVERIFY(!QDir(folder()).exists() || QDir(folder()).isEmpty());
        // Looks one level up as well, where "../x" would land and the check of the folder itself
        // would not see it.
        QVERIFY(!QFileInfo::exists(QDir(folder()).filePath("../x")));
        // Nothing saved, nothing changed.
        QCOMPARE(preset->count(), 2);
    }

    // Cancelled or nameless, nothing is saved and the preset stays.
    void nothingNamedNothingSaved_data()
    {
        QTest::addColumn<QString>("name");
        // Only this row cancels the dialog. The other two press OK, with an empty text and with
        // one that is empty once trimmed.
        QTest::newRow("cancelled") << QString();
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
    }

    void nothingNamedNothingSaved()
    {
        QFETCH(QString, name);
        std::unique_ptr<Mlt::Properties> preset = presetOf({"f=mp4", "crf=23"});
        m_dock->setPreset(preset.get(), true, false);
        child<QSpinBox>(m_dock.get(), "videoQualitySpinner")->setValue(100);
        QSignalSpy saved(m_dock.get(), &AdvancedDock::addCustomPreset);
        answerName(name);
        child<QPushButton>(m_dock.get(), "addPresetButton")->click();
        QVERIFY(saved.isEmpty());
        QVERIFY(m_dialogs->messages().isEmpty());
        // Stricter than for refused names: the folder must not even have been created.
        QVERIFY(!QDir(folder()).exists());
        // The quality was set to 100 %, so a write would show as crf=1 and as more keys than the
        // two given.
        QCOMPARE(preset->count(), 2);
        QCOMPARE(QString(preset->get("crf")), QString("23"));
    }

    // Saving under a name in use asks first; No keeps the old file.
    void replacingAsks_data()
    {
        // The button is passed as a plain int, a type Qt Test can store without registration, and
        // is cast back where the answer is queued.
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(QMessageBox::No);
        QTest::newRow("yes") << int(QMessageBox::Yes);
    }

    void replacingAsks()
    {
        QFETCH(int, answer);
        QVERIFY(QDir().mkpath(folder()));
        const QString path = QDir(folder()).filePath("Mine");
        {
            // The inner block closes the file at its end, so its content is on disk before the
            // window looks for it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("f=old");
        }
        std::unique_ptr<Mlt::Properties> preset = presetOf({"f=mp4"});
        m_dock->setPreset(preset.get(), true, false);
        QSignalSpy saved(m_dock.get(), &AdvancedDock::addCustomPreset);
        answerName("Mine");
        // Two answers are needed, for the name dialog and for the question that follows it.
        m_dialogs->answerNextMessage(QMessageBox::StandardButton(answer));
        child<QPushButton>(m_dock.get(), "addPresetButton")->click();
        QCOMPARE(m_dialogs->messages().size(), 1);
        QCOMPARE(m_dialogs->messages().first().text,
                 QString("A preset named Mine already exists.\nDo you want to replace it?"));
        const bool replaced = answer == QMessageBox::Yes;
        QCOMPARE(saved.size(), replaced ? 1 : 0);
        // Yes and No are told apart by the content, as a file named Mine exists in both cases.
        QCOMPARE(readFile(path) == "f=old", !replaced);
    }

    // The road through the Export window: a saved preset comes first in the
    // Custom list, once; a new Export window lists the presets by name;
    // deleting asks and removes file and row.
    void customPresetsInTheExportWindow()
    {
        QVERIFY(QDir().mkpath(folder()));
        // Written before the Export window is created, so that its list already has these two.
        // They are the reason for the three rows expected further down.
        for (const char* name : {"beta", "Alpha"}) {
            QFile file(QDir(folder()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("f=mp4\nvcodec=libx264");
        }
        EncodeDock exportWindow;
        QStandardItemModel* custom = exportWindow.presetList(EncodeDock::CustomCategory);
        child<QPushButton>(&exportWindow, "videoFormat")->click();
        QVERIFY(exportWindow.currentPreset());
        AdvancedDock* settings = exportWindow.advancedDock();
        // Both windows hold the same preset object, so what is set in one applies in the other.
        QCOMPARE(settings->preset(), exportWindow.currentPreset());
        // The first round adds a new preset. The second saves under the same name, has to confirm
        // the replacement and must not add a second row, so the count is 3 both times.
        for (int round = 0; round < 2; ++round) {
            answerName("My preset");
            if (round == 1)
                m_dialogs->answerNextMessage(QMessageBox::Yes);
            child<QPushButton>(settings, "addPresetButton")->click();
            QCOMPARE(custom->index(0, 0).data().toString(), QString("My preset"));
            QCOMPARE(custom->rowCount(), 3);
        }

        // A second Export window reads the folder afresh, as after a new start of the program. It
        // sorts by name, whereas the first one put the newly saved preset on top.
        EncodeDock restarted;
        QStandardItemModel* listed = restarted.presetList(EncodeDock::CustomCategory);
        QStringList names;
        for (int row = 0; row < listed->rowCount(); ++row)
            names << listed->index(row, 0).data().toString();
        // The order ignores case: by character code, "My preset" would come before "beta".
        QCOMPARE(names, (QStringList {"Alpha", "beta", "My preset"}));

        child<QPushButton>(&restarted, "customFormat")->click();
        QListView* list = child<QListView>(&restarted, "presetsList");
        list->setCurrentIndex(listed->index(2, 0));
        // setCurrentIndex() does not emit clicked(), which a real click on the row would, so the
        // signal is sent by hand. Row 2 is "My preset" in the order checked above.
        emit list->clicked(listed->index(2, 0));
        QVERIFY(child<QPushButton>(&restarted, "removePresetButton")->isEnabled());
        QCOMPARE(QString(restarted.currentPreset()->get("meta.preset.name")), QString("My preset"));
        // Removes the question about replacing from the second round, so that the count below sees
        // only the one about deleting. The new answer has to be queued after this.
        m_dialogs->clear();
        m_dialogs->answerNextMessage(QMessageBox::Yes);
        child<QPushButton>(&restarted, "removePresetButton")->click();
        QCOMPARE(m_dialogs->messages().size(), 1);
        QCOMPARE(m_dialogs->messages().first().text,
                 QString("Are you sure you want to delete My preset?"));
        QVERIFY(!QFileInfo::exists(QDir(folder()).filePath("My preset")));
        QCOMPARE(listed->rowCount(), 2);
    }

    // Each tab of the window and the name dialog as a person sees them in
    // the dark theme: the preset's codecs and rates whole in their fields,
    // nothing cut off. The pictures go into the folder
    // ORVANTA_PANEL_SCREENSHOTS=<folder> when it is set.
    void pictures()
    {
        MainWindow::changeTheme(QStringLiteral("dark"));
        std::unique_ptr<Mlt::Properties> preset =
            presetOf({"f=mp4", "vcodec=libx264", "crf=21", "acodec=aac", "ab=192k", "ar=48000",
                      "g=50", "bf=2"});
        m_dock->setPreset(preset.get(), true, false);
        m_dock->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dock.get()));
        QTabWidget* tabs = child<QTabWidget>(m_dock.get(), "tabWidget");
        const QStringList names {"video", "codec", "audio"};
        // The names and the expectations below are picked by tab number, so all three have to
        // agree in length and order.
        QCOMPARE(tabs->count(), names.size());
        const QList<QStringList> shown {
            {"fpsSpinner=25"},
            {"videoCodecCombo=libx264", "videoRateControlCombo#2", "gopSpinner=50"},
            {"audioCodecCombo=aac", "sampleRateCombo=48000", "audioBitrateCombo=192k"}};
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QVERIFY(tabs->widget(tab)->isVisible());
            // Once the page shown has its layout.
            QStringList faults;
            // The layout settles only while events are handled, so the check is repeated until it
            // passes or times out. The list is assigned anew on each try, and the message shows
            // the latest faults.
            QTRY_VERIFY2((faults = LayoutCheck::faults(m_dock.get())).isEmpty(),
                         qPrintable(names.at(tab) + ": " + faults.join('\n')));
            for (const QString& control : shown.at(tab)) {
                QCOMPARE(controlState(m_dock.get(), control), control);
                const QString name = control.left(control.indexOf(QRegularExpression("[=#]")));
                // controlState() also reads controls that are hidden, so visibility is checked
                // separately, by the name before the "=" or "#".
                QVERIFY2(m_dock->findChild<QWidget*>(name)->isVisible(), qPrintable(control));
            }
            const QStringList pictured =
                LayoutCheck::pictureProblems(m_dock.get(), "exportsettings-" + names.at(tab));
            QVERIFY2(pictured.isEmpty(), qPrintable(pictured.join('\n')));
        }
        // The dialog is local and a child of the window. It is destroyed at the end of this
        // function, before cleanup() deletes its parent.
        AddEncodePresetDialog dialog(m_dock.get());
        // Opened directly here and not through the Save Preset button, so the title is set by
        // hand.
        dialog.setWindowTitle("Add Export Preset");
        dialog.findChild<QLineEdit*>("nameEdit")->setText("My preset");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QStringList faults = LayoutCheck::faults(&dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QLineEdit* name = dialog.findChild<QLineEdit*>("nameEdit");
        QVERIFY(name->isVisible());
        QCOMPARE(name->text(), QString("My preset"));
        QVERIFY(LayoutCheck::showsWholeText(name));
        const QStringList pictured = LayoutCheck::pictureProblems(&dialog, "addencodepreset");
        QVERIFY2(pictured.isEmpty(), qPrintable(pictured.join('\n')));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included at the end, after the definition.
ORVANTA_TEST_MAIN(TestAdvancedDock)

#include "tst_advanceddock.moc"
