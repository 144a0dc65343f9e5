// The capture forms: the device addresses they build, the video modes they
// set, their presets, the audio input of the video forms, the fallbacks of
// sources that cannot be opened, and captures that run on this machine (the
// X11 screen of the test's own display, ALSA's "null" device).

#include "layoutcheck.h"
#include "testsupport.h"
#include "treepaths.h"

#include "alsawidget.h"
#include "captureaudioinput.h"
#include "jackproducerwidget.h"
#include "producerpanelchoice.h"
#include "pulseaudiowidget.h"
#include "servicepresetwidget.h"
#include "video4linuxwidget.h"
#include "x11grabwidget.h"

#include <Mlt.h>
#include <mltcontroller.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

#include <clocale>
#include <memory>

namespace {

// Finds a widget of the form by type and object name, at any depth below it. qFatal() ends the
// whole test program when there is none, so callers may dereference the result without a check.
// The names are those in the forms' own layouts, so renaming a control there stops the run here.
template<typename T> T* child(QWidget& form, const char* name)
{
    T* widget = form.findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("the form has no %s", name);
    return widget;
}

// A property that is not set comes back from MLT as a null pointer, which fromUtf8() turns into a
// null string. QCOMPARE takes that as equal to an empty one, so this cannot tell a missing
// property from an empty one; use property_exists() where that matters.
QString text(Mlt::Properties& properties, const char* name)
{
    return QString::fromUtf8(properties.get(name));
}

// A parameter set as sorted "name=value" lines.
QStringList lines(Mlt::Properties& properties)
{
    QStringList result;
    for (int i = 0; i < properties.count(); ++i)
        result << QString::fromUtf8(properties.get_name(i)) + QLatin1Char('=')
                      + QString::fromUtf8(properties.get(i));
    // MLT keeps properties in the order they were set. Sorting lets the tests compare whole sets
    // without depending on the order in which a form writes them. Underscores sort before small
    // letters, which is why "_orvanta:bgcapture=0" leads the expected list of the screen form.
    result.sort();
    return result;
}

// Reads the "(defaults)" file in the form's preset folder below the application's data folder. The
// tests call it after making the form and compare the complete set. Without a file nothing is
// loaded and the list stays empty, so the comparison fails instead of passing by chance.
QStringList defaultsFile(const QString& form)
{
    const QString data = QStandardPaths::standardLocations(QStandardPaths::DataLocation).value(0);
    Mlt::Properties properties;
    properties.load(QDir(data).filePath(QStringLiteral("presets/%1/(defaults)").arg(form))
                        .toUtf8()
                        .constData());
    return lines(properties);
}

// The profile the engine keeps while the video mode is automatic.
std::unique_ptr<Mlt::Profile> automaticProfile()
{
    // The starting mode is 1280x720 at 24/1. The expected modes differ from it in size or rate
    // wherever a form has to change it, and a 24/1 left in an expected mode shows that the form
    // kept the rate.
    std::unique_ptr<Mlt::Profile> profile(new Mlt::Profile("atsc_720p_24"));
    profile->set_explicit(0);
    return profile;
}

// The counterpart of automaticProfile(): with the explicit flag set, the forms must leave size and
// rate as they are, which the rows named "explicit" check.
std::unique_ptr<Mlt::Profile> explicitProfile(const char* name)
{
    std::unique_ptr<Mlt::Profile> profile(new Mlt::Profile(name));
    profile->set_explicit(1);
    return profile;
}

// Writes a video mode as one line, so that a single QCOMPARE covers every part of it and a failure
// prints both modes. The frame rate stays an unreduced fraction: 299700/10000 and 30000/1001 are
// both about 29.97 but count as different modes here.
QString profileText(Mlt::Profile& profile)
{
    return QStringLiteral("%1x%2 sar %3:%4 p%5 cs%6 %7/%8")
        .arg(profile.width())
        .arg(profile.height())
        .arg(profile.sample_aspect_num())
        .arg(profile.sample_aspect_den())
        .arg(profile.progressive() ? 1 : 0)
        .arg(profile.colorspace())
        .arg(profile.frame_rate_num())
        .arg(profile.frame_rate_den());
}

// As a person chooses an entry of a list.
void choose(QComboBox* combo, int index)
{
    // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the signal
    // is sent by hand. The index is set first, because a handler may read it from the box.
    // Choosing the current entry again still sends activated(), which audioInput() relies on.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The display the test runs on, as the screen capture names it.
QString testDisplay()
{
    // Adds the screen number when DISPLAY leaves it out: ":0" becomes ":0.0", while ":0.1" stays.
    // The search for a dot starts after the first colon, so dots in a host name do not count. The
    // result is empty when DISPLAY is unset, and tests that need a screen skip on that.
    QString display = qEnvironmentVariable("DISPLAY");
    if (!display.isEmpty() && !display.section(QLatin1Char(':'), 1).contains(QLatin1Char('.')))
        display += QStringLiteral(".0");
    return display;
}

// Whether a frame of the producer carries audio samples and a picture.
bool framePlays(Mlt::Producer& producer, bool needPicture)
{
    // get_frame() returns a new wrapper that the caller owns. It is held to the end of the
    // function, because image and audio are both taken from this one frame.
    std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
    if (!frame || !frame->is_valid())
        return false;
    if (needPicture) {
        mlt_image_format format = mlt_image_rgb;
        int width = 0;
        int height = 0;
        // The size goes in as 0 by 0 and is written back through the references, so a picture
        // counts only when a real width and height have come back.
        if (!frame->get_image(format, width, height) || width <= 0 || height <= 0)
            return false;
    }
    // These are requests that get_audio() may overwrite with what it delivers. 1920 samples are
    // one frame at 25 frames per second: 48000 / 25. The count is checked afterwards, since a
    // buffer without samples is no sound.
    mlt_audio_format format = mlt_audio_s16;
    int frequency = 48000;
    int channels = 2;
    int samples = 1920;
    return frame->get_audio(format, frequency, channels, samples) && samples > 0;
}

// Whether MLT here can read the named capture input at all.
bool canOpen(const char* resource)
{
    // The trial producer lives only inside this function, so it is gone before the calling test
    // opens the same input through a form. The test decides by the answer whether to run or to
    // skip.
    Mlt::Profile profile("atsc_720p_25");
    Mlt::Producer producer(profile, resource);
    return producer.is_valid();
}

} // namespace

Q_DECLARE_METATYPE(std::shared_ptr<Mlt::Profile>)

class TestCaptureForms : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test function, so the settings below hold for every
    // form made in this class.
    void initTestCase()
    {
        // QApplication takes over the locale of the environment on Unix. In a locale with a
        // decimal comma the C library would write and read 29.97 differently, and the addresses
        // and presets compared here need the point.
        std::setlocale(LC_NUMERIC, "C");
        // Without a server, JACK's client library would first try for half
        // a minute to start one.
        qputenv("JACK_NO_START_SERVER", "1");
        Mlt::Controller::singleton();
    }

    // The ALSA form's device address.
    void alsaResource_data()
    {
        // Qt Test calls alsaResource() once for each row added here. The values of a row must
        // follow the columns in order and type, and QFETCH finds them by the column name.
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QString>("resource");
        // The values a new form already shows; setting them again must change nothing in the
        // address.
        QTest::newRow("untouched") << QStringLiteral("default") << 2
                                   << QStringLiteral("alsa:default?channels=2");
        // Two rules at once: an empty device field falls back to "default", and a channel count of
        // 0 leaves out the query altogether.
        QTest::newRow("no device, no channels") << QString() << 0 << QStringLiteral("alsa:default");
        QTest::newRow("no device, 4 channels")
            << QString() << 4 << QStringLiteral("alsa:default?channels=4");
        // The device name has a colon and a comma of its own. Both must come through unchanged, so
        // whoever takes the address apart again may split at the first colon only.
        QTest::newRow("hardware") << QStringLiteral("hw:1,0") << 8
                                  << QStringLiteral("alsa:hw:1,0?channels=8");
    }
    // Sets the two controls, compares the address and then the preset, where device and channel
    // count are kept apart: "alsa:hw:1,0?channels=8" is stored as "alsa:hw:1,0" and channels 8.
    void alsaResource()
    {
        QFETCH(QString, device);
        QFETCH(int, channels);
        QFETCH(QString, resource);
        AlsaWidget form;
        child<QLineEdit>(form, "lineEdit")->setText(device);
        child<QSpinBox>(form, "alsaChannelsSpinBox")->setValue(channels);
        QCOMPARE(form.resource(), resource);
        auto profile = automaticProfile();
        std::unique_ptr<Mlt::Producer> producer(form.producer(*profile));
        // Only the pointer is checked, not is_valid(): whether the device opens depends on the
        // machine. The caller owns the producer.
        QVERIFY(producer);
        // The preset never carries the channel query.
        std::unique_ptr<Mlt::Properties> preset(form.getPreset());
        QCOMPARE(text(*preset, "resource"), resource.section(QLatin1Char('?'), 0, 0));
        QCOMPARE(preset->get_int("channels"), channels);
    }

    // What the ALSA form takes from a preset or a producer it is shown:
    // the device after the first colon, up to a channel query.
    void alsaLoad_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("channels");
        QTest::newRow("hardware device")
            << QStringList{"resource=alsa:hw:1,0", "channels=4"} << "hw:1,0" << 4;
        // Without a colon there is no device to take, so the field keeps the "front" that
        // alsaLoad() wrote into it. The channel count of the same set is still used.
        QTest::newRow("no colon keeps the device")
            << QStringList{"resource=null", "channels=1"} << "front" << 1;
        // The set names no channel count, so the 6 that alsaLoad() put into the box has to
        // survive.
        QTest::newRow("no channels keeps the count")
            << QStringList{"resource=alsa:null"} << "null" << 6;
        QTest::newRow("capture with its query")
            << QStringList{"resource=alsa:null?channels=2", "channels=2"} << "null" << 2;
    }
    void alsaLoad()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, device);
        QFETCH(int, channels);
        AlsaWidget form;
        // Start values that no set below contains. A kept value can so be told from a loaded one,
        // and from the form's own "default" and 2.
        child<QLineEdit>(form, "lineEdit")->setText(QStringLiteral("front"));
        child<QSpinBox>(form, "alsaChannelsSpinBox")->setValue(6);
        Mlt::Properties properties;
        // Splits at the first "=": field 0 is the name, and everything from field 1 on is the
        // value. "resource=alsa:null?channels=2" so gives the value "alsa:null?channels=2" with
        // its own "=" intact.
        for (const QString& value : values)
            properties.set(value.section('=', 0, 0).toUtf8().constData(),
                           value.section('=', 1).toUtf8().constData());
        form.loadPreset(properties);
        QCOMPARE(child<QLineEdit>(form, "lineEdit")->text(), device);
        QCOMPARE(child<QSpinBox>(form, "alsaChannelsSpinBox")->value(), channels);
    }

    // Apply shows only on the properties page, where the form is handed
    // the producer; the form keeps no wrapper of it.
    void alsaApplyOnlyWithProducer()
    {
        AlsaWidget form;
        // A child widget counts as visible only when its window is shown. Without this step the
        // check that Apply is absent would pass for the wrong reason, and the later check could
        // not succeed.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QPushButton* apply = child<QPushButton>(form, "applyButton");
        QVERIFY(!apply->isVisible());
        QCOMPARE(defaultsFile(QStringLiteral("AlsaWidget")),
                 (QStringList{"channels=2", "resource=alsa:default"}));
        auto profile = automaticProfile();
        // A colour producer relabelled as an ALSA capture: the form sees the properties of a
        // capture, and no sound device is needed.
        Mlt::Producer shown(*profile, "color:red");
        shown.set("resource", "alsa:hw:2,0?channels=1");
        shown.set("channels", 1);
        form.setProducer(&shown);
        QVERIFY(apply->isVisible());
        // The ALSA form copies what it needs into its controls. fixedAudioForms() checks the
        // opposite for the PulseAudio and JACK forms, which do keep a wrapper.
        QVERIFY(!form.heldProducer());
        // The address is built anew from the controls: device "hw:2,0" and one channel. A query
        // left in the device field would show up here as a second "?channels=1".
        QCOMPARE(form.resource(), QStringLiteral("alsa:hw:2,0?channels=1"));
    }

    // ALSA's "null" device opens here: the capture runs and gives sound.
    void alsaNullCaptureRuns()
    {
        if (!canOpen("alsa:null"))
            QSKIP("MLT cannot read the ALSA input here (no alsa input in FFmpeg)");
        AlsaWidget form;
        child<QLineEdit>(form, "lineEdit")->setText(QStringLiteral("null"));
        auto profile = automaticProfile();
        std::unique_ptr<Mlt::Producer> producer(form.producer(*profile));
        QVERIFY(producer->is_valid());
        // The channel box was not touched, so its starting value of 2 ends up in the query.
        QCOMPARE(text(*producer, "resource"), QStringLiteral("alsa:null?channels=2"));
        // An ALSA capture has sound only, so no picture is asked for.
        QVERIFY(framePlays(*producer, false));
    }

    // The PulseAudio and JACK forms: one fixed source each, no settings.
    void fixedAudioForms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("resource");
        QTest::newRow("PulseAudio") << "PulseAudioWidget" << "pulse:default?name=Orvanta";
        QTest::newRow("JACK") << "JackProducerWidget" << "jack:Orvanta";
    }
    void fixedAudioForms()
    {
        QFETCH(QString, form);
        QFETCH(QString, resource);
        // Held as a QWidget so that one variable can own either form. The producer side is reached
        // below through a dynamic_cast to AbstractProducerWidget.
        std::unique_ptr<QWidget> widget;
        if (form == QLatin1String("PulseAudioWidget"))
            widget.reset(new PulseAudioWidget);
        else
            widget.reset(new JackProducerWidget);
        // The object name equals the class name, and the preset folders of the other forms carry
        // such names too, as "presets/X11grabWidget" does.
        QCOMPARE(widget->objectName(), form);
        auto audio = dynamic_cast<AbstractProducerWidget*>(widget.get());
        auto profile = automaticProfile();
        // Asks for the address without making a producer, so this check gives the same result with
        // and without a sound server.
        QCOMPARE(CaptureAudioInput::resourceOf(audio), resource);
        std::unique_ptr<Mlt::Producer> producer(audio->producer(*profile));
        QVERIFY(producer);
        // Without a server MLT makes an empty producer.
        if (producer->is_valid())
            QCOMPARE(text(*producer, "resource"), resource);
        std::unique_ptr<Mlt::Properties> preset(audio->getPreset());
        // There is nothing to set, so the preset must be an empty set, not one holding the fixed
        // address.
        QCOMPARE(preset->count(), 0);
        // Shown on the properties page, it keeps a wrapper of the producer.
        Mlt::Producer shown(*profile, "color:red");
        audio->setProducer(&shown);
        QVERIFY(audio->heldProducer());
        // The wrapper objects differ, but both must refer to the same underlying MLT producer.
        QCOMPARE(audio->heldProducer()->get_producer(), shown.get_producer());
    }

    // The audio input of both video forms: one audio form at most, made
    // anew for every choice, the one before deleted first.
    void audioInput_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("Video4Linux") << "Video4LinuxWidget";
        QTest::newRow("Screen") << "X11grabWidget";
    }
    void audioInput()
    {
        QFETCH(QString, form);
        std::unique_ptr<QWidget> widget;
        QComboBox* combo = nullptr;
        // Both form classes have their own audioForm(). Wrapping the call lets the rest of the
        // test run unchanged for either. The form is asked anew at each call, so the answer is the
        // current audio form and not one remembered from before.
        std::function<QWidget*()> audioForm;
        if (form == QLatin1String("Video4LinuxWidget")) {
            auto v4l = new Video4LinuxWidget;
            widget.reset(v4l);
            combo = child<QComboBox>(*v4l, "v4lAudioComboBox");
            audioForm = [v4l] { return v4l->audioForm(); };
        } else {
            auto x11 = new X11grabWidget;
            widget.reset(x11);
            combo = child<QComboBox>(*x11, "audioComboBox");
            audioForm = [x11] { return x11->audioForm(); };
        }
        // The entries are no audio, PulseAudio, JACK and ALSA, in this order. The index is also
        // what presets and producers store as audio_ix, so moving an entry would change the
        // meaning of stored sets.
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(!audioForm());

        choose(combo, 3);
        // A QPointer turns null when its widget is deleted. The checks below come without a return
        // to the event loop, so the form must delete the old audio form at once; deleteLater()
        // would leave the pointer set.
        QPointer<QWidget> alsa = audioForm();
        QVERIFY(qobject_cast<AlsaWidget*>(alsa));
        // The video form itself is the parent, so an audio form still chosen at the end is deleted
        // together with it.
        QCOMPARE(alsa->parentWidget(), widget.get());
        // Inside a video form the ALSA form keeps its Apply hidden.
        QVERIFY(child<QPushButton>(*alsa, "applyButton")->isHidden());

        choose(combo, 1);
        QVERIFY(alsa.isNull());
        QVERIFY(qobject_cast<PulseAudioWidget*>(audioForm()));
        QPointer<QWidget> pulse = audioForm();
        // The same entry once more. The index does not change, but activated() is sent, and the
        // form must replace the audio form even then.
        choose(combo, 1);
        QVERIFY(pulse.isNull());
        QVERIFY(qobject_cast<PulseAudioWidget*>(audioForm()));
        choose(combo, 2);
        QVERIFY(qobject_cast<JackProducerWidget*>(audioForm()));
        choose(combo, 0);
        QVERIFY(!audioForm());
        // A null audioForm() alone would not show an old audio form left among the children. The
        // search covers all descendants of the video form.
        for (QWidget* inside : widget->findChildren<QWidget*>())
            QVERIFY(!dynamic_cast<AbstractProducerWidget*>(inside));
    }

    // The screen capture's address, and the video mode it sets while the
    // mode is automatic.
    void screenUrl_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("profileName");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("region");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("mode");
        // A region is x, y, width and height, in the order in which screenUrl() reads them by
        // index.
        const QList<int> untouched{0, 0, 1280, 720};
        // The mode starts at 24 frames per second and ends at 25/1 with the size of the region,
        // and the address asks for the same 25.
        QTest::newRow("untouched, automatic")
            << true << "atsc_720p_24" << 1 << untouched
            << "x11grab::0.0+0,0?width=1280&height=720&framerate=25&show_region=0&draw_mouse=1"
               "&follow_mouse=0"
            << "1280x720 sar 1:1 p1 cs709 25/1";
        // An explicit mode gives its rate to the address: 30000/1001 is written as 29.97. The
        // captured region stays at 1280x720 while the mode remains 1920x1080, so the two sizes are
        // independent here.
        QTest::newRow("explicit 29.97")
            << false << "atsc_1080p_2997" << 1 << untouched
            << "x11grab::0.0+0,0?width=1280&height=720&framerate=29.97&show_region=0"
               "&draw_mouse=1&follow_mouse=0"
            << "1920x1080 sar 1:1 p1 cs709 30000/1001";
        QTest::newRow("explicit 1080p, smaller region")
            << false << "atsc_1080p_25" << 1 << QList<int>{10, 20, 640, 480}
            << "x11grab::0.0+10,20?width=640&height=480&framerate=25&show_region=0"
               "&draw_mouse=1&follow_mouse=0"
            << "1920x1080 sar 1:1 p1 cs709 25/1";
        // follow_mouse is the position entry less one: entry 0 gives -1 (center under mouse),
        // entry 1 gives 0 (fixed region), entry 2 gives 1 (follow mouse).
        QTest::newRow("center under mouse")
            << true << "atsc_720p_24" << 0 << QList<int>{0, 0, 320, 240}
            << "x11grab::0.0+0,0?width=320&height=240&framerate=25&show_region=0&draw_mouse=1"
               "&follow_mouse=-1"
            << "320x240 sar 1:1 p1 cs709 25/1";
        QTest::newRow("follow mouse")
            << true << "atsc_720p_24" << 2 << QList<int>{0, 0, 320, 240}
            << "x11grab::0.0+0,0?width=320&height=240&framerate=25&show_region=0&draw_mouse=1"
               "&follow_mouse=1"
            << "320x240 sar 1:1 p1 cs709 25/1";
    }
    void screenUrl()
    {
        QFETCH(bool, automatic);
        QFETCH(QString, profileName);
        QFETCH(int, position);
        QFETCH(QList<int>, region);
        QFETCH(QString, url);
        QFETCH(QString, mode);
        X11grabWidget form;
        choose(child<QComboBox>(form, "positionComboBox"), position);
        child<QSpinBox>(form, "xSpinBox")->setValue(region[0]);
        child<QSpinBox>(form, "ySpinBox")->setValue(region[1]);
        child<QSpinBox>(form, "widthSpinBox")->setValue(region[2]);
        child<QSpinBox>(form, "heightSpinBox")->setValue(region[3]);
        // The profile name counts only in the explicit rows; an automatic profile starts from its
        // own fixed mode. The temporary behind constData() lives until the end of this statement,
        // which is long enough for the profile to be loaded.
        auto profile = automatic ? automaticProfile()
                                 : explicitProfile(profileName.toLatin1().constData());
        // URL() takes the profile by reference and changes it while the mode is automatic. The
        // mode is therefore compared after this call; before it, an automatic profile would still
        // read 1280x720 at 24/1.
        QCOMPARE(form.URL(*profile), url);
        QCOMPARE(profileText(*profile), mode);
        // X and Y can be edited for the fixed region alone, which is entry 1. In the two mouse
        // positions the boxes are disabled.
        QCOMPARE(child<QSpinBox>(form, "xSpinBox")->isEnabled(), position == 1);
        QCOMPARE(child<QSpinBox>(form, "ySpinBox")->isEnabled(), position == 1);
        std::unique_ptr<Mlt::Properties> preset(form.getPreset());
        QCOMPARE(preset->get_int("follow_mouse"), position - 1);
    }

    // The screen form's preset: what it stores at first, and what loading
    // sets, with the X and Y boxes enabled exactly for a fixed region.
    void screenPreset_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("audio");
        QTest::newRow("center under mouse") << QStringList{"follow_mouse=-1"} << 0 << 0;
        QTest::newRow("fixed") << QStringList{"follow_mouse=0", "audio_ix=3"} << 1 << 3;
        // A number missing from an MLT set reads as 0, and 0 is also the stored value of a fixed
        // region.
        QTest::newRow("no position is fixed") << QStringList{"audio_ix=2"} << 1 << 2;
        // Both numbers lie outside the lists: 7 would be position entry 8, and there are just four
        // audio entries. The form must fall back to fixed region and no audio rather than leave a
        // box without a selection.
        QTest::newRow("unknown values take the defaults")
            << QStringList{"follow_mouse=7", "audio_ix=9"} << 1 << 0;
    }
    void screenPreset()
    {
        QFETCH(QStringList, values);
        QFETCH(int, position);
        QFETCH(int, audio);
        X11grabWidget form;
        QCOMPARE(defaultsFile(QStringLiteral("X11grabWidget")),
                 (QStringList{"_orvanta:bgcapture=0", "audio_ix=0", "display=:0.0",
                              "draw_mouse=1", "follow_mouse=0", "height=720", "show_region=0",
                              "width=1280", "xpos=0", "ypos=0"}));
        // No row expects entry 2, so a position box that loading leaves alone is noticed in every
        // row.
        choose(child<QComboBox>(form, "positionComboBox"), 2);
        Mlt::Properties properties;
        // The part of the set common to all rows. The row's own values are added after it.
        properties.set("display", ":5.1");
        properties.set("width", 800);
        properties.set("height", 600);
        properties.set("_orvanta:bgcapture", 1);
        for (const QString& value : values)
            properties.set(value.section('=', 0, 0).toUtf8().constData(),
                           value.section('=', 1).toUtf8().constData());
        form.loadPreset(properties);
        QCOMPARE(child<QComboBox>(form, "positionComboBox")->currentIndex(), position);
        QCOMPARE(child<QSpinBox>(form, "xSpinBox")->isEnabled(), position == 1);
        QCOMPARE(child<QComboBox>(form, "audioComboBox")->currentIndex(), audio);
        // loadPreset() sets the audio entry without anyone choosing it in the list, and still has
        // to make the matching audio form: for audio_ix 3 there must be one, for 0 or an unknown 9
        // none.
        QCOMPARE(form.audioForm() != nullptr, audio != 0);
        QCOMPARE(child<QLineEdit>(form, "lineEdit")->text(), QStringLiteral(":5.1"));
        QVERIFY(child<QCheckBox>(form, "backgroundCheckBox")->isChecked());
        // Switches missing from the set are off.
        QVERIFY(!child<QCheckBox>(form, "drawMouseCheckBox")->isChecked());
        std::unique_ptr<Mlt::Properties> preset(form.getPreset());
        QCOMPARE(preset->get_int("width"), 800);
        QCOMPARE(preset->get_int("audio_ix"), audio);
        // The preset gives back what the form now shows, not what was loaded: follow_mouse=7 went
        // in, and 0 comes out.
        QCOMPARE(preset->get_int("follow_mouse"), position - 1);
    }

    // The screen form's title names the screen, not the blend mode of the
    // same English word, and its background switch names the program.
    void screenFormTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("background");
        QTest::newRow("English") << QString() << "Screen" << "Capture Orvanta";
        QTest::newRow("Chinese") << QStringLiteral("ov_zh_CN") << QString::fromUtf8("屏幕")
                                 << QString::fromUtf8("捕获 Orvanta");
    }
    // The translator is installed just while the form is made and removed before the texts are
    // read. The form must have taken its texts when it was made, and a failing check cannot leave
    // the language installed for later tests.
    void screenFormTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, background);
        QTranslator translator;
        if (!language.isEmpty()) {
            QVERIFY(translator.load(language, OrvantaTest::inBuildTree(ORVANTA_TRANSLATIONS)));
            QCoreApplication::installTranslator(&translator);
        }
        X11grabWidget form;
        // For the English row nothing was installed, and removing a translator that is not
        // installed has no effect.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(child<QLabel>(form, "titleLabel")->text(), title);
        QCOMPARE(child<QCheckBox>(form, "backgroundCheckBox")->text(), background);
    }

    // The defaults set is listed once, in the language of the run, also
    // after a run in the other language, and choosing it loads it.
    void defaultsListedOnce_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("defaults");
        const QString chinese = QStringLiteral("ov_zh_CN");
        // An empty language name stands for a run without a translator, which gives the English
        // texts.
        QTest::newRow("English after Chinese") << chinese << QString() << "(defaults)";
        QTest::newRow("Chinese after English")
            << QString() << chinese << QString::fromUtf8("（默认）");
        QTest::newRow("Chinese after Chinese")
            << chinese << chinese << QString::fromUtf8("（默认）");
    }
    // Makes the screen form twice, first in the earlier language and then in the language of the
    // run, and looks at the preset list of the second form. The preset folder is what connects the
    // two.
    void defaultsListedOnce()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, language);
        QFETCH(QString, defaults);
        const QString data =
            QStandardPaths::standardLocations(QStandardPaths::DataLocation).value(0);
        // Forms made by earlier tests have already left files in this folder. Removing it makes
        // the first pass below the one that decides what the second finds. A folder that does not
        // exist counts as removed, so the test can also run alone.
        QVERIFY(QDir(QDir(data).filePath(QStringLiteral("presets/X11grabWidget")))
                    .removeRecursively());
        // Each run makes the form once in its language, as a start does.
        const QStringList runs {earlier, language};
        for (int i = 0; i < runs.size(); ++i) {
            QTranslator translator;
            if (!runs.at(i).isEmpty()) {
                QVERIFY(translator.load(runs.at(i),
                                        OrvantaTest::inBuildTree(ORVANTA_TRANSLATIONS)));
                QCoreApplication::installTranslator(&translator);
            }
            X11grabWidget form;
            QCoreApplication::removeTranslator(&translator);
            // The first form was needed for the files it leaves behind, so its list is not
            // checked. Its form and translator end with this pass of the loop.
            if (i == 0)
                continue;
            auto combo = child<QComboBox>(*child<ServicePresetWidget>(form, "preset"),
                                          "presetCombo");
            QStringList listed;
            for (int entry = 0; entry < combo->count(); ++entry)
                listed << combo->itemText(entry);
            // Entry 0 is empty and entry 1 the defaults. A set left over under the name of the
            // other language would appear as a third entry.
            QCOMPARE(listed, (QStringList {QString(), defaults}));
            // A display that differs from the stored one, so that choosing the defaults visibly
            // brings back ":0.0".
            child<QLineEdit>(form, "lineEdit")->setText(QStringLiteral(":7.0"));
            choose(combo, 1);
            QCOMPARE(child<QLineEdit>(form, "lineEdit")->text(), QStringLiteral(":0.0"));
        }
    }

    // A display that cannot be opened gives the error producer, named
    // after the capture so that the report says what failed.
    void screenCannotOpen()
    {
        X11grabWidget form;
        child<QLineEdit>(form, "lineEdit")->setText(QStringLiteral(":4321.0"));
        child<QSpinBox>(form, "widthSpinBox")->setValue(320);
        child<QSpinBox>(form, "heightSpinBox")->setValue(240);
        // An audio input is chosen on purpose. With the screen failing there is nothing to join it
        // to, and the checks below expect a plain producer that still remembers the choice.
        choose(child<QComboBox>(form, "audioComboBox"), 3);
        // The spy must be connected before producer() runs, since the message is sent during that
        // call.
        QSignalSpy messages(&form, &X11grabWidget::showStatusMessage);
        auto profile = automaticProfile();
        std::unique_ptr<Mlt::Producer> producer(form.producer(*profile));
        QVERIFY(producer->is_valid());
        QCOMPARE(text(*producer, "mlt_service"), QStringLiteral("color"));
        QCOMPARE(producer->get_int("error"), 1);
        QVERIFY(text(*producer, "resource").startsWith(QLatin1String("x11grab::4321.0+0,0?")));
        QCOMPARE(producer->get_int("force_seekable"), 0);
        QCOMPARE(producer->get_int("audio_ix"), 3);
        QCOMPARE(text(*producer, "display"), QStringLiteral(":4321.0"));
        QCOMPARE(producer->type(), mlt_service_producer_type);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().first().toString().contains(QLatin1String("x11grab::4321.0")));
    }

    // The test's own display is captured for real.
    void screenCaptureRuns()
    {
        if (testDisplay().isEmpty())
            QSKIP("no X display");
        X11grabWidget form;
        child<QLineEdit>(form, "lineEdit")->setText(testDisplay());
        child<QSpinBox>(form, "widthSpinBox")->setValue(320);
        child<QSpinBox>(form, "heightSpinBox")->setValue(240);
        auto profile = automaticProfile();
        std::unique_ptr<Mlt::Producer> producer(form.producer(*profile));
        // A failed capture comes back as a valid producer with "error" set, so both are asked. A
        // machine whose MLT lacks the x11grab input skips here instead of failing.
        if (!producer->is_valid() || producer->get_int("error"))
            QSKIP("MLT cannot read the x11grab input here");
        QVERIFY(text(*producer, "resource").startsWith(QLatin1String("x11grab:")));
        QCOMPARE(producer->get_int("force_seekable"), 0);
        QCOMPARE(producer->get_int("width"), 320);
        QCOMPARE(producer->get_int("_orvanta:bgcapture"), 0);
        std::unique_ptr<Mlt::Frame> frame(producer->get_frame());
        mlt_image_format format = mlt_image_rgb;
        int width = 0;
        int height = 0;
        // The request goes out with a size of 0 by 0, and the size written back must be the region
        // set above.
        QVERIFY(frame->get_image(format, width, height));
        QCOMPARE(width, 320);
        QCOMPARE(height, 240);
    }

    // With ALSA's "null" device as the audio input the screen capture is a
    // tractor of picture and sound that plays.
    void screenWithAlsaPlays()
    {
        if (testDisplay().isEmpty())
            QSKIP("no X display");
        if (!canOpen("alsa:null"))
            QSKIP("MLT cannot read the ALSA input here");
        X11grabWidget form;
        child<QLineEdit>(form, "lineEdit")->setText(testDisplay());
        child<QSpinBox>(form, "widthSpinBox")->setValue(320);
        child<QSpinBox>(form, "heightSpinBox")->setValue(240);
        choose(child<QComboBox>(form, "audioComboBox"), 3);
        // The ALSA form exists only once entry 3 has been chosen; before that audioForm() returns
        // null and must not be dereferenced. The control is looked up inside the audio form,
        // because the screen form has a "lineEdit" of its own.
        child<QLineEdit>(*form.audioForm(), "lineEdit")->setText(QStringLiteral("null"));
        auto profile = automaticProfile();
        std::unique_ptr<Mlt::Producer> producer(form.producer(*profile));
        QVERIFY(producer->is_valid());
        QCOMPARE(producer->get_int("error"), 0);
        // A tractor is expected exactly when picture and sound are joined. The error cases in the
        // other tests check for the plain producer type instead.
        QCOMPARE(producer->type(), mlt_service_tractor_type);
        Mlt::Tractor tractor(*producer);
        QCOMPARE(tractor.count(), 2);
        // track() returns a new wrapper that the caller owns. The picture is track 0 and the sound
        // track 1.
        std::unique_ptr<Mlt::Producer> video(tractor.track(0));
        std::unique_ptr<Mlt::Producer> audio(tractor.track(1));
        QVERIFY(text(*video, "resource").startsWith(QLatin1String("x11grab:")));
        QCOMPARE(text(*audio, "resource"), QStringLiteral("alsa:null?channels=2"));
        // The form's settings are on the joined producer itself, where a form that is shown it
        // later can read them, and not just on its tracks.
        QCOMPARE(producer->get_int("audio_ix"), 3);
        QCOMPARE(producer->get_int("force_seekable"), 0);
        // One frame of the tractor must give both: the picture of track 0 and the sound of track
        // 1.
        QVERIFY(framePlays(*producer, true));
    }

    // An audio input that cannot be opened (no JACK or PulseAudio server)
    // is refused with a message: joined, its producer would crash the
    // player at the first frame.
    void unreachableAudioIsRefused_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("audio");
        QTest::addColumn<QString>("resource");
        QTest::newRow("screen, JACK") << "X11grabWidget" << 2 << "jack:Orvanta";
        QTest::newRow("screen, PulseAudio")
            << "X11grabWidget" << 1 << "pulse:default?name=Orvanta";
        // The expected address has no channel query, since the test sets the channel count to 0.
        QTest::newRow("screen, ALSA device missing")
            << "X11grabWidget" << 3 << "alsa:orvanta_no_such_device";
    }
    void unreachableAudioIsRefused()
    {
        QFETCH(QString, form);
        QFETCH(int, audio);
        QFETCH(QString, resource);
        if (testDisplay().isEmpty())
            QSKIP("no X display");
        // These rows need an input that fails to open. Where a server is running the case cannot
        // be produced, so the row is skipped.
        if (canOpen(resource.toUtf8().constData()))
            QSKIP("the audio source opens on this machine: its server is running");
        X11grabWidget x11;
        child<QLineEdit>(x11, "lineEdit")->setText(testDisplay());
        child<QSpinBox>(x11, "widthSpinBox")->setValue(320);
        child<QSpinBox>(x11, "heightSpinBox")->setValue(240);
        choose(child<QComboBox>(x11, "audioComboBox"), audio);
        // The cast gives null for the JACK and PulseAudio forms, which have no device or channel
        // controls to set.
        if (auto alsa = qobject_cast<AlsaWidget*>(x11.audioForm())) {
            // Drops the five characters of "alsa:", because the field takes the bare device:
            // "alsa:orvanta_no_such_device" becomes "orvanta_no_such_device".
            child<QLineEdit>(*alsa, "lineEdit")->setText(resource.mid(5));
            child<QSpinBox>(*alsa, "alsaChannelsSpinBox")->setValue(0);
        }
        QSignalSpy messages(&x11, &X11grabWidget::showStatusMessage);
        auto profile = automaticProfile();
        std::unique_ptr<Mlt::Producer> producer(x11.producer(*profile));
        QVERIFY(producer->is_valid());
        // The sound must not have been joined, so the result is a plain producer and not a
        // tractor.
        QCOMPARE(producer->type(), mlt_service_producer_type);
        QCOMPARE(text(*producer, "mlt_service"), QStringLiteral("color"));
        QCOMPARE(producer->get_int("error"), 1);
        QVERIFY(text(*producer, "resource").startsWith(QLatin1String("x11grab:")));
        QCOMPARE(producer->get_int("audio_ix"), audio);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().first().toString().contains(resource),
                 qPrintable(messages.first().first().toString()));
        // What is returned plays.
        std::unique_ptr<Mlt::Frame> frame(producer->get_frame());
        mlt_image_format format = mlt_image_rgb;
        int width = 0;
        int height = 0;
        QVERIFY(frame->get_image(format, width, height));
    }

    // The Video4Linux device address.
    void v4lUrl_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("url");
        QTest::newRow("untouched") << 15.0 << 0 << 0
                                   << "video4linux2:/dev/video0?width=640&height=480&framerate=15";
        // A rate of 0 leaves the framerate out of the address rather than writing framerate=0.
        QTest::newRow("no rate") << 0.0 << 0 << 0
                                 << "video4linux2:/dev/video0?width=640&height=480";
        QTest::newRow("29.97") << 29.97 << 0 << 0
                               << "video4linux2:/dev/video0?width=640&height=480&framerate=29.97";
        // Standard and channel come last, and only when set: entry 0 ("Automatic") and channel 0
        // add nothing, as the rows above show.
        QTest::newRow("PAL, channel 3")
            << 15.0 << 2 << 3
            << "video4linux2:/dev/video0?width=640&height=480&framerate=15&standard=PAL&channel=3";
        QTest::newRow("SECAM") << 25.0 << 3 << 0
                               << "video4linux2:/dev/video0?width=640&height=480&framerate=25"
                                  "&standard=SECAM";
    }
    void v4lUrl()
    {
        QFETCH(double, rate);
        QFETCH(int, standard);
        QFETCH(int, channel);
        QFETCH(QString, url);
        Video4LinuxWidget form;
        child<QDoubleSpinBox>(form, "v4lFramerateSpinBox")->setValue(rate);
        // A plain index change is enough here, since URL() and getPreset() must read the box at
        // the time of the call.
        child<QComboBox>(form, "v4lStandardCombo")->setCurrentIndex(standard);
        child<QSpinBox>(form, "v4lChannelSpinBox")->setValue(channel);
        QCOMPARE(form.URL(), url);
        std::unique_ptr<Mlt::Properties> preset(form.getPreset());
        QCOMPARE(preset->get_double("framerate"), rate);
        // The preset stores the standard by name and not by index: entry 2 is saved as "PAL".
        QCOMPARE(text(*preset, "standard"),
                 QStringList({"Automatic", "NTSC", "PAL", "SECAM"}).at(standard));
        QCOMPARE(preset->get_int("channel"), channel);
    }

    // The video mode the Video4Linux form sets while the mode is
    // automatic; a rate of 0 never makes a mode of 0 frames per second.
    void v4lProfile_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("mode");
        // A size of 720x576 selects the complete PAL mode with its pixel shape, interlacing and
        // 25/1. The 15 in the rate box has no influence on the mode.
        QTest::newRow("PAL size takes the PAL mode")
            << true << 720 << 576 << 15.0 << "720x576 sar 16:15 p0 cs601 25/1";
        QTest::newRow("NTSC size takes the NTSC mode")
            << true << 720 << 480 << 15.0 << "720x480 sar 8:9 p0 cs601 30000/1001";
        // Any other size is taken with square pixels and progressive. The rate becomes a fraction
        // over 10000: 29.97 x 10000 = 299700.
        QTest::newRow("own size and rate")
            << true << 640 << 480 << 29.97 << "640x480 sar 1:1 p1 cs601 299700/10000";
        QTest::newRow("no rate keeps the mode's")
            << true << 640 << 480 << 0.0 << "640x480 sar 1:1 p1 cs601 24/1";
        // 0.00001 x 10000 is 0.1, which leaves 0 as a whole number. Used as it is, that would be a
        // mode of 0 frames per second, so the 24/1 of the starting mode has to stay.
        QTest::newRow("too small a rate keeps the mode's")
            << true << 640 << 480 << 0.00001 << "640x480 sar 1:1 p1 cs601 24/1";
        QTest::newRow("explicit mode unchanged")
            << false << 640 << 480 << 15.0 << "1280x720 sar 1:1 p1 cs709 24/1";
    }
    void v4lProfile()
    {
        QFETCH(bool, automatic);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, rate);
        QFETCH(QString, mode);
        Video4LinuxWidget form;
        child<QSpinBox>(form, "v4lWidthSpinBox")->setValue(width);
        child<QSpinBox>(form, "v4lHeightSpinBox")->setValue(height);
        // A QDoubleSpinBox rounds its value to its decimals, two unless set otherwise. 0.00001
        // would turn into 0 and merely repeat the row without a rate, so the decimals have to be
        // raised before the value is set.
        child<QDoubleSpinBox>(form, "v4lFramerateSpinBox")->setDecimals(5);
        child<QDoubleSpinBox>(form, "v4lFramerateSpinBox")->setValue(rate);
        auto profile = automatic ? automaticProfile() : explicitProfile("atsc_720p_24");
        form.adaptProfile(*profile);
        QCOMPARE(profileText(*profile), mode);
        QVERIFY(profile->fps() > 0);
    }

    // A device that cannot be opened gives the error producer named after
    // the device, without audio, and a message naming the device.
    void v4lMissingDevice()
    {
        const QString device = QStringLiteral("/dev/orvanta-no-such-video");
        // The test means something only while this path does not exist, so that is checked first.
        QVERIFY(!QFileInfo::exists(device));
        Video4LinuxWidget form;
        child<QLineEdit>(form, "v4lLineEdit")->setText(device);
        child<QDoubleSpinBox>(form, "v4lFramerateSpinBox")->setValue(0);
        choose(child<QComboBox>(form, "v4lAudioComboBox"), 3);
        QSignalSpy messages(&form, &Video4LinuxWidget::showStatusMessage);
        auto profile = automaticProfile();
        std::unique_ptr<Mlt::Producer> producer(form.producer(*profile));
        QVERIFY(producer->is_valid());
        QCOMPARE(text(*producer, "mlt_service"), QStringLiteral("color"));
        QCOMPARE(producer->type(), mlt_service_producer_type);
        QCOMPARE(text(*producer, "resource"), QStringLiteral("video4linux2:") + device);
        QCOMPARE(producer->get_int("error"), 1);
        QCOMPARE(producer->get_int("force_seekable"), 0);
        QCOMPARE(producer->get_int("audio_ix"), 3);
        QCOMPARE(text(*producer, "device"), device);
        QCOMPARE(text(*producer, "standard"), QStringLiteral("Automatic"));
        // No rate: none is written.
        QVERIFY(!producer->property_exists("framerate"));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toString(),
                 QStringLiteral("Failed to open video4linux2:") + device);
        // The rate box is at 0 here, and the profile was adapted to the form all the same. The
        // mode must still have a usable frame rate, or nothing could be played in it.
        QVERIFY(profile->fps() > 0);

        // MLT's colour producer takes the text after the last "/" of its
        // resource as its colour at its first frame, and keeps only that:
        // played once, the stand-in must still be taken for the capture.
        QScopedPointer<Mlt::Frame> frame(producer->get_frame());
        QVERIFY(frame && frame->is_valid());
        QCOMPARE(ProducerPanelChoice::choose(producer.get()), ProducerPanelChoice::Video4Linux);
    }

    // Loading the Video4Linux form: a standard it does not list keeps the
    // list, a set without device empties the field.
    void v4lLoad_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("standard");
        QTest::addColumn<int>("audio");
        QTest::newRow("all values")
            << QStringList{"device=/dev/video2", "standard=NTSC", "audio_ix=3"} << "/dev/video2"
            << 1 << 3;
        // "MAC" is not in the list, so the box keeps entry 2, which v4lLoad() selected before
        // loading. The missing audio_ix gives no audio.
        QTest::newRow("unknown standard") << QStringList{"device=/dev/video1", "standard=MAC"}
                                          << "/dev/video1" << 2 << 0;
        QTest::newRow("no device") << QStringList{"standard=Automatic"} << "" << 0 << 0;
    }
    void v4lLoad()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, device);
        QFETCH(int, standard);
        QFETCH(int, audio);
        Video4LinuxWidget form;
        QCOMPARE(defaultsFile(QStringLiteral("Video4LinuxWidget")),
                 (QStringList{"audio_ix=0", "channel=0", "device=/dev/video0", "framerate=15",
                              "height=480", "standard=Automatic", "width=640"}));
        // Entry 2 differs from what the known standards select (1 and 0), so the rows tell a
        // loaded standard from a kept one.
        child<QComboBox>(form, "v4lStandardCombo")->setCurrentIndex(2);
        Mlt::Properties properties;
        for (const QString& value : values)
            properties.set(value.section('=', 0, 0).toUtf8().constData(),
                           value.section('=', 1).toUtf8().constData());
        form.loadPreset(properties);
        QCOMPARE(child<QLineEdit>(form, "v4lLineEdit")->text(), device);
        QCOMPARE(child<QComboBox>(form, "v4lStandardCombo")->currentIndex(), standard);
        QCOMPARE(child<QComboBox>(form, "v4lAudioComboBox")->currentIndex(), audio);
        QCOMPARE(form.audioForm() != nullptr, audio != 0);
        // No row has a width, and a missing number is loaded as 0: the starting 640 is not kept. A
        // set for this form should therefore carry its sizes.
        QCOMPARE(child<QSpinBox>(form, "v4lWidthSpinBox")->value(), 0);
    }

    // A set chosen in a form's preset row reaches the form's controls, and
    // the form's preset gives it back.
    void presetRow_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ALSA") << "AlsaWidget"
                              << QStringList{"resource=alsa:hw:3,0", "channels=6"} << "lineEdit"
                              << "hw:3,0";
        QTest::newRow("Video4Linux")
            << "Video4LinuxWidget" << QStringList{"device=/dev/video7", "width=320", "height=240"}
            << "v4lLineEdit" << "/dev/video7";
        QTest::newRow("Screen") << "X11grabWidget"
                                << QStringList{"display=:9.0", "width=800", "height=600"}
                                << "lineEdit" << ":9.0";
    }
    // Writes a set as a file into the form's preset folder, makes the form, chooses the set in the
    // row and compares the controls and the form's own preset with it.
    void presetRow()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, values);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        const QString data =
            QStandardPaths::standardLocations(QStandardPaths::DataLocation).value(0);
        const QString folder = QDir(data).filePath(QStringLiteral("presets/") + form);
        QVERIFY(QDir().mkpath(folder));
        Mlt::Properties stored;
        for (const QString& value : values)
            stored.set(value.section('=', 0, 0).toUtf8().constData(),
                       value.section('=', 1).toUtf8().constData());
        const QString path = QDir(folder).filePath(QStringLiteral("mine"));
        // save() returns 0 on success. The file has to be in place before the form is made below,
        // because the list is searched right after that.
        QCOMPARE(stored.save(path.toUtf8().constData()), 0);

        std::unique_ptr<QWidget> widget;
        if (form == QLatin1String("AlsaWidget"))
            widget.reset(new AlsaWidget);
        else if (form == QLatin1String("Video4LinuxWidget"))
            widget.reset(new Video4LinuxWidget);
        else
            widget.reset(new X11grabWidget);
        // A host renaming the form keeps the row's folder.
        widget->setObjectName(QStringLiteral("renamed"));
        auto row = child<ServicePresetWidget>(*widget, "preset");
        auto combo = child<QComboBox>(*row, "presetCombo");
        // The entry is searched by its text, since the row lists other sets as well, such as the
        // defaults, and its position is not fixed.
        const int mine = combo->findText(QStringLiteral("mine"));
        QVERIFY(mine >= 0);
        choose(combo, mine);
        QCOMPARE(child<QLineEdit>(*widget, field.toLatin1().constData())->text(), shown);
        auto producerForm = dynamic_cast<AbstractProducerWidget*>(widget.get());
        std::unique_ptr<Mlt::Properties> preset(producerForm->getPreset());
        // Compares just the values of the stored set. The form's preset may hold more, for example
        // the audio_ix of the video forms.
        for (const QString& value : values)
            QCOMPARE(text(*preset, value.section('=', 0, 0).toUtf8().constData()),
                     value.section('=', 1));
    }

    // Every form as a person sees it on the properties page, the video
    // forms with a capture each made and an audio input chosen: its title,
    // each field's name and what it shows, whole and nothing cut off. The
    // pictures go into the folder ORVANTA_PANEL_SCREENSHOTS=<folder> when it
    // is set.
    void pictures_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("ALSA") << "AlsaWidget"
                              << QStringList {"ALSA Audio", "PCM Device", "Channels"};
        QTest::newRow("PulseAudio") << "PulseAudioWidget" << QStringList {"PulseAudio"};
        // The JACK form has no fields, so its hint about connecting the ports is checked in full
        // along with the title.
        QTest::newRow("JACK") << "JackProducerWidget"
                              << QStringList {"JACK Audio",
                                              "You need to manually connect the JACK input ports."};
        QTest::newRow("Video4Linux") << "Video4LinuxWidget"
                                     << QStringList {"Video4Linux", "Device", "Resolution",
                                                     "Frame rate", "TV Tuner"};
        QTest::newRow("screen") << "X11grabWidget"
                                << QStringList {"Screen", "Display", "Position", testDisplay()};
    }
    // Makes the form, brings the video forms into the state they have with a capture, shows the
    // window and collects everything LayoutCheck finds.
    void pictures()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, texts);
        auto profile = automaticProfile();
        std::unique_ptr<QWidget> widget;
        if (form == QLatin1String("AlsaWidget")) {
            widget.reset(new AlsaWidget);
        } else if (form == QLatin1String("PulseAudioWidget")) {
            widget.reset(new PulseAudioWidget);
        } else if (form == QLatin1String("JackProducerWidget")) {
            widget.reset(new JackProducerWidget);
        } else if (form == QLatin1String("Video4LinuxWidget")) {
            auto v4l = new Video4LinuxWidget;
            widget.reset(v4l);
            std::unique_ptr<Mlt::Producer> shown(v4l->producer(*profile));
            v4l->setProducer(shown.get());
            choose(child<QComboBox>(*v4l, "v4lAudioComboBox"), 3);
        } else {
            auto screen = new X11grabWidget;
            widget.reset(screen);
            child<QLineEdit>(*screen, "lineEdit")->setText(testDisplay());
            std::unique_ptr<Mlt::Producer> shown(screen->producer(*profile));
            screen->setProducer(shown.get());
            // Chosen after setProducer(), because the producer shown was made without audio. The
            // JACK form then appears inside the screen form.
            choose(child<QComboBox>(*screen, "audioComboBox"), 2);
        }
        // The width is fixed at 420, so texts too long for it come to light. The height is taken
        // after the audio form was added, because that form needs room as well.
        widget->resize(420, widget->sizeHint().height());
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        // Both checks are run and their findings joined, so one failure reports the layout and the
        // picture problems together.
        const QStringList problems = LayoutCheck::problems(widget.get(), texts)
                                     + LayoutCheck::pictureProblems(widget.get(), widget->objectName());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
};

ORVANTA_TEST_MAIN(TestCaptureForms)

#include "tst_captureforms.moc"
