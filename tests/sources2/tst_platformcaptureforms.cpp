// The capture forms whose inputs belong to other platforms or to capture
// cards: the camera and screen form, the SDI/HDMI form, and the DirectShow
// and GDI screen-grab forms. Their device lists come from a replaced device
// answer, so the logic runs with devices this machine lacks; every capture
// they try to open here fails, which shows their error producers.
//
// Setting ORVANTA_PANEL_SCREENSHOTS to a folder saves a picture of each
// form there, for people to look at.

#include "fakedevices.h"
#include "testsupport.h"

#include "avfoundationproducerwidget.h"
#include "capturedevices.h"
#include "decklinkproducerwidget.h"
#include "directshowvideowidget.h"
#include "gdigrabwidget.h"
#include "mainwindow.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopedPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <clocale>

// Lets a QVariant hold the argument of producerChanged: QSignalSpy records it that way, and
// value<Mlt::Producer*>() reads it back.
Q_DECLARE_METATYPE(Mlt::Producer*)

namespace {

// "screens" is a count, and the camera form numbers its screens from 0: 2 gives "Capture screen 0"
// and "Capture screen 1".
CaptureDevices machine(const QStringList& cameras, int screens, const QStringList& audio,
                       const QStringList& cards = QStringList())
{
    CaptureDevices devices;
    devices.cameras = cameras;
    devices.screens = screens;
    devices.audioInputs = audio;
    devices.sdiCards = cards;
    return devices;
}

// Gives the texts in list order, so a comparison also checks the order of the entries.
QStringList entries(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// What the user's choice of an entry does: the entry becomes current, then
// the list announces it.
void activate(QComboBox* combo, int index)
{
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(). Tests
    // that just prepare a form call setCurrentIndex() alone; those that play the user come through
    // here.
    combo->setCurrentIndex(index);
    // Signals can be invoked by name through the meta-object, which lets this code emit one from
    // outside the class. The int argument selects the overload that carries the index.
    QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, index));
}

// MLT gives null for a property that is not set, and fromUtf8 makes that a null string, which
// compares equal to "". A missing property and an empty one therefore look the same here.
QString text(Mlt::Properties& properties, const char* name)
{
    return QString::fromUtf8(properties.get(name));
}

// Does nothing unless the folder is set. It resizes and shows the form, so the tests call it as
// their last step, when everything else has been checked.
void screenshot(QWidget& form, const QString& name)
{
    const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    form.resize(480, 360);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

} // namespace

// The camera, SDI/HDMI and DirectShow forms are used in two states. Without a held producer, as in
// the dialog of new sources, a choice leaves the engine alone and emits nothing. After
// setProducer(), as in the properties dock, a choice builds a new capture, gives it to the engine
// and emits producerChanged. The screen-grab form differs: it shows a producer's region without
// holding the producer. Device answers are replaced before a form is built, because the lists are
// compared right after construction.
class TestPlatformCaptureForms : public QObject
{
    Q_OBJECT

    Mlt::Controller& engine() { return *Mlt::Controller::singleton(); }

    // A producer the engine shows while a form in the dialog is used; it
    // must stay.
    void showColour()
    {
        // Gives the engine a known producer, so that an unchanged engine().producer() pointer
        // afterwards shows that the form opened nothing.
        engine().setProducer(new Mlt::Producer(engine().profile(), "color:blue"));
    }

private slots:
    void initTestCase()
    {
        // Addresses and properties carry numbers as text, such as framerate=29.97, and need a dot
        // whatever the user's locale.
        std::setlocale(LC_NUMERIC, "C");
        // The spies below connect by the signal's text signature and need the argument type known
        // by name, so it is registered before the first of them.
        qRegisterMetaType<Mlt::Producer*>();
        MainWindow::changeTheme(QStringLiteral("dark"));
        QVERIFY(Mlt::Controller::singleton());
    }

    void cleanupTestCase() { Mlt::Controller::destroy(); }

    // ---- camera and screen -------------------------------------------

    void avfoundationLists()
    {
        FakeDevices devices(machine({"Desk Camera"}, 2, {"Desk Microphone"}));
        AvfoundationProducerWidget form;
        auto video = form.findChild<QComboBox*>("videoCombo");
        auto audio = form.findChild<QComboBox*>("audioCombo");
        QCOMPARE(entries(video), QStringList({"None", "Desk Camera", "Capture screen 0",
                                              "Capture screen 1"}));
        QCOMPARE(entries(audio), QStringList({"None", "Desk Microphone"}));
        // Entry 0 is "None"; with devices present the form starts on the first real camera and
        // microphone.
        QCOMPARE(video->currentIndex(), 1);
        QCOMPARE(audio->currentIndex(), 1);
        // Background capture is offered for screens only, and a camera is current here.
        QVERIFY(!form.findChild<QCheckBox*>("backgroundCheckBox")->isEnabled());
        // FFmpeg has no such input on this platform, and the form says so.
        QVERIFY(!form.findChild<QLabel*>("noteLabel")->isHidden());
        screenshot(form, QStringLiteral("avfoundationproducerwidget"));
    }

    void avfoundationResource_data()
    {
        // "video" and "audio" are positions in the lists: for video, 0 is "None", 1 the camera, 2
        // and 3 the screens 0 and 1. "capture" is the address to be opened, "fallback" the
        // resource of the error producer, which has no options after a "?".
        QTest::addColumn<int>("video");
        QTest::addColumn<int>("audio");
        QTest::addColumn<QString>("capture");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("no video, microphone")
            << 0 << 1
            << "avfoundation:none:Desk Microphone?pixel_format=yuyv422&framerate=30&video_size=1280x720"
            << "avfoundation:None:Desk Microphone";
        // The camera's own name contains "None" to show that the capture address gets "none" at
        // each place the word occurs, not only in the field of a missing device. "Camera None HD"
        // becomes "Camera none HD" there, while the fallback keeps the name as listed.
        QTest::newRow("camera, no audio")
            << 1 << 0
            << "avfoundation:Camera none HD:none?pixel_format=yuyv422&framerate=30&video_size=1280x720"
            << "avfoundation:Camera None HD:None";
        QTest::newRow("screen 1, microphone")
            << 3 << 1
            << "avfoundation:Capture screen 1:Desk Microphone?pixel_format=yuyv422&framerate=30&video_size=1280x720"
            << "avfoundation:Capture screen 1:Desk Microphone";
    }

    void avfoundationResource()
    {
        QFETCH(int, video);
        QFETCH(int, audio);
        QFETCH(QString, capture);
        QFETCH(QString, fallback);
        FakeDevices devices(machine({"Camera None HD"}, 2, {"Desk Microphone"}));
        AvfoundationProducerWidget form;
        form.findChild<QComboBox*>("videoCombo")->setCurrentIndex(video);
        form.findChild<QComboBox*>("audioCombo")->setCurrentIndex(audio);
        QCOMPARE(form.resource(), capture);

        // No capture opens here: the opener gets the error producer, which
        // names the devices as the user sees them.
        QScopedPointer<Mlt::Producer> p(form.producer(engine().profile()));
        // An error producer is valid too, being a working colour producer, so a caller has to read
        // "error" to learn that the capture failed.
        QVERIFY(p->is_valid());
        QCOMPARE(text(*p, "mlt_service"), QStringLiteral("color"));
        QCOMPARE(text(*p, "resource"), fallback);
        QCOMPARE(p->get_int("error"), 1);
        // Compared as text because get_int() would also give 0 for a property that was never set;
        // the same holds for the next line.
        QCOMPARE(text(*p, "force_seekable"), QStringLiteral("0"));
        QCOMPARE(text(*p, "_orvanta:bgcapture"), QStringLiteral("0"));
    }

    void avfoundationBackgroundBox()
    {
        FakeDevices devices(machine({"Desk Camera"}, 2, {"Desk Microphone"}));
        showColour();
        Mlt::Producer* shown = engine().producer();
        AvfoundationProducerWidget form;
        QSignalSpy changed(&form, SIGNAL(producerChanged(Mlt::Producer*)));
        auto video = form.findChild<QComboBox*>("videoCombo");
        auto box = form.findChild<QCheckBox*>("backgroundCheckBox");

        // Entry 3 is "Capture screen 1", after "None", the camera and screen 0.
        activate(video, 3);
        QVERIFY(box->isEnabled());
        box->setChecked(true);
        // The tick travels with the producer as a property, on the error producer as well.
        QScopedPointer<Mlt::Producer> p(form.producer(engine().profile()));
        QCOMPARE(p->get_int("_orvanta:bgcapture"), 1);

        // Going back to the camera has to clear the box as well as disable it; otherwise a tick
        // the user can no longer change would mark a camera capture as a background one.
        activate(video, 1);
        QVERIFY(!box->isEnabled());
        QVERIFY(!box->isChecked());
        // In the dialog of new sources the form holds no producer and opens
        // nothing.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(engine().producer(), shown);
    }

    // Each row goes from a resource back to the form. The fields after "avfoundation:" are the
    // video and the audio device, separated by a colon, and the options from "?" on do not take
    // part in the match.
    void avfoundationLoad_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("bgcapture");
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<bool>("boxEnabled");
        QTest::addColumn<bool>("boxChecked");
        QTest::newRow("screen 0 without audio, background")
            << "avfoundation:Capture screen 0:none?pixel_format=yuyv422" << 1
            << "Capture screen 0" << "None" << true << true;
        QTest::newRow("camera and microphone")
            << "avfoundation:Desk Camera:Desk Microphone?framerate=30" << 0 << "Desk Camera"
            << "Desk Microphone" << false << false;
        // The camera is one the form knows, but without an audio field neither device is taken
        // from the address, and both lists show "None".
        QTest::newRow("too few fields")
            << "avfoundation:Desk Camera?framerate=30" << 0 << "None" << "None" << false << false;
        // Names that are not in the lists select "None"; they are not added as entries.
        QTest::newRow("unknown devices") << "avfoundation:Other:Another" << 0 << "None"
                                         << "None" << false << false;
    }

    void avfoundationLoad()
    {
        QFETCH(QString, resource);
        QFETCH(int, bgcapture);
        QFETCH(QString, video);
        QFETCH(QString, audio);
        QFETCH(bool, boxEnabled);
        QFETCH(bool, boxChecked);
        FakeDevices devices(machine({"Desk Camera"}, 1, {"Desk Microphone"}));
        AvfoundationProducerWidget form;
        // A colour producer with a capture's properties is enough for loading, so no device has to
        // open.
        Mlt::Producer producer(engine().profile(), "color:");
        producer.set("resource", resource.toUtf8().constData());
        producer.set("_orvanta:bgcapture", bgcapture);
        // The spy is in place before setProducer(), so a signal sent while the form loads would be
        // counted. Loading must stay silent, as the signal announces a new capture.
        QSignalSpy changed(&form, SIGNAL(producerChanged(Mlt::Producer*)));
        form.setProducer(&producer);
        QCOMPARE(form.findChild<QComboBox*>("videoCombo")->currentText(), video);
        QCOMPARE(form.findChild<QComboBox*>("audioCombo")->currentText(), audio);
        QCOMPARE(form.findChild<QCheckBox*>("backgroundCheckBox")->isEnabled(), boxEnabled);
        QCOMPARE(form.findChild<QCheckBox*>("backgroundCheckBox")->isChecked(), boxChecked);
        QVERIFY(form.heldProducer());
        // The form keeps its own Mlt::Producer object around the same service, so the services are
        // compared, not the two wrapper objects.
        QCOMPARE(form.heldProducer()->get_service(), producer.get_service());
        QCOMPARE(changed.count(), 0);
    }

    void avfoundationDeviceChangeReopens()
    {
        FakeDevices devices(machine({"Desk Camera"}, 1, {"Desk Microphone"}));
        AvfoundationProducerWidget form;
        Mlt::Producer shown(engine().profile(), "color:");
        shown.set("resource", "avfoundation:Desk Camera:none");
        // Holding a producer is what makes the choice below reopen the capture; compare
        // avfoundationBackgroundBox, where the form holds none.
        form.setProducer(&shown);
        // Created after setProducer(), so that it counts the user's change alone.
        QSignalSpy changed(&form, SIGNAL(producerChanged(Mlt::Producer*)));
        activate(form.findChild<QComboBox*>("audioCombo"), 1);
        QCOMPARE(changed.count(), 1);
        // The first at(0) picks the emission, the second its only argument.
        auto held = changed.at(0).at(0).value<Mlt::Producer*>();
        QCOMPARE(held, form.heldProducer());
        // The engine shows the new capture (here its error producer), and
        // the form holds its own wrapper on it.
        QVERIFY(engine().producer());
        QCOMPARE(engine().producer()->get_service(), held->get_service());
        // Camera and microphone are joined without options because this is the error producer's
        // resource; the camera stayed as it was loaded and only the audio field changed.
        QCOMPARE(text(*held, "resource"), QStringLiteral("avfoundation:Desk Camera:Desk Microphone"));
    }

    // ---- SDI/HDMI ----------------------------------------------------

    void decklinkProducer_data()
    {
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("profile");
        // The "consumer" producer keeps the part after its own name as its
        // resource.
        QTest::newRow("second card, 1080i 25") << QStringList {"A", "B"} << 1 << 4
                                               << "decklink:1" << "atsc_1080i_50";
        // Mode 0 is the automatic entry, which is passed on as the profile "auto".
        QTest::newRow("first card, detect") << QStringList {"A", "B"} << 0 << 0
                                            << "decklink:0" << "auto";
        // A card without a name is not offered, and the next keeps its
        // number.
        QTest::newRow("after a nameless card") << QStringList {"A", "", "C"} << 1 << 12
                                               << "decklink:2" << "dv_pal";
    }

    void decklinkProducer()
    {
        QFETCH(QStringList, cards);
        QFETCH(int, entry);
        QFETCH(int, mode);
        QFETCH(QString, resource);
        QFETCH(QString, profile);
        FakeDevices devices(machine({}, 0, {}, cards));
        DecklinkProducerWidget form;
        auto deviceCombo = form.findChild<QComboBox*>("deviceCombo");
        auto profileCombo = form.findChild<QComboBox*>("profileCombo");
        // Automatic detection and 20 fixed modes. The tests name modes by position, so one
        // inserted in the middle would shift the 4 and 12 used here.
        QCOMPARE(profileCombo->count(), 21);
        QCOMPARE(profileCombo->itemText(0), QStringLiteral("Detect Automatically"));
        // The form is never shown in this test, so isVisible() would be false for the label in
        // either case. isHidden() tells whether the label itself was hidden.
        QVERIFY(form.findChild<QLabel*>("noteLabel")->isHidden());
        // The entry's position is not always the card's number: with the cards "A", "" and "C",
        // entry 1 is "C" and has to give card 2.
        deviceCombo->setCurrentIndex(entry);
        profileCombo->setCurrentIndex(mode);
        // The cards are made up, yet with a card chosen the producer opens and carries no "error";
        // compare decklinkWithoutCards.
        QScopedPointer<Mlt::Producer> p(form.producer(engine().profile()));
        QVERIFY(p->is_valid());
        QCOMPARE(text(*p, "resource"), resource);
        QCOMPARE(text(*p, "profile"), profile);
        QVERIFY(!p->get_int("error"));
    }

    void decklinkPreset()
    {
        FakeDevices devices(machine({}, 0, {}, {"A", "B"}));
        DecklinkProducerWidget form;
        form.findChild<QComboBox*>("deviceCombo")->setCurrentIndex(1);
        form.findChild<QComboBox*>("profileCombo")->setCurrentIndex(12);
        QScopedPointer<Mlt::Properties> preset(form.getPreset());
        // The preset keeps numbers, not names: the card's number and the position in the mode
        // list. Reordering the modes would change what a stored preset selects.
        QCOMPARE(preset->get_int("card"), 1);
        QCOMPARE(preset->get_int("profile"), 12);

        // A fresh form, so that the selection checked below comes from the preset and not from the
        // choices made above.
        DecklinkProducerWidget other;
        other.loadPreset(*preset);
        QCOMPARE(other.findChild<QComboBox*>("deviceCombo")->currentText(), QStringLiteral("B"));
        QCOMPARE(other.findChild<QComboBox*>("profileCombo")->currentIndex(), 12);
    }

    // A capture producer names its card in its resource and its mode by
    // profile name: showing it selects both.
    void decklinkLoadsProducer()
    {
        FakeDevices devices(machine({}, 0, {}, {"A", "B"}));
        DecklinkProducerWidget form;
        Mlt::Producer p(engine().profile(), "color:");
        // The longer spelling with "consumer:" has to be understood as well as the plain
        // "decklink:1" that the form's own producers carry.
        p.set("resource", "consumer:decklink:1");
        // This name belongs to entry 4 of the mode list, the same pair as in
        // decklinkProducer_data.
        p.set("profile", "atsc_1080i_50");
        form.setProducer(&p);
        QCOMPARE(form.findChild<QComboBox*>("deviceCombo")->currentText(), QStringLiteral("B"));
        QCOMPARE(form.findChild<QComboBox*>("profileCombo")->currentIndex(), 4);
    }

    // In the properties dock a change builds the new capture, gives it to
    // the player and keeps the user's choice on show.
    void decklinkChangeKeepsChoice()
    {
        FakeDevices devices(machine({}, 0, {}, {"A", "B"}));
        DecklinkProducerWidget form;
        QScopedPointer<Mlt::Producer> first(form.producer(engine().profile()));
        QVERIFY(first->is_valid());
        // From here on the form holds a producer, so each choice below opens a new capture.
        form.setProducer(first.data());
        QSignalSpy changed(&form, SIGNAL(producerChanged(Mlt::Producer*)));
        auto deviceCombo = form.findChild<QComboBox*>("deviceCombo");
        auto profileCombo = form.findChild<QComboBox*>("profileCombo");
        // Each choice rebuilds the capture and emits once, hence two signals. The card chosen
        // first has to survive the rebuilding for the second choice, so the last capture combines
        // card 1 with mode 4.
        activate(deviceCombo, 1);
        activate(profileCombo, 4);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(deviceCombo->currentText(), QStringLiteral("B"));
        QCOMPARE(profileCombo->currentIndex(), 4);
        Mlt::Producer* held = form.heldProducer();
        // The signal carries the very object the form holds. The engine has a wrapper of its own,
        // so for the engine the services underneath are compared.
        QCOMPARE(changed.last().at(0).value<Mlt::Producer*>(), held);
        QCOMPARE(text(*held, "resource"), QStringLiteral("decklink:1"));
        QCOMPARE(text(*held, "profile"), QStringLiteral("atsc_1080i_50"));
        QCOMPARE(engine().producer()->get_service(), held->get_service());
    }

    void decklinkInDialogLeavesEngine()
    {
        FakeDevices devices(machine({}, 0, {}, {"A", "B"}));
        showColour();
        Mlt::Producer* shown = engine().producer();
        DecklinkProducerWidget form;
        QSignalSpy changed(&form, SIGNAL(producerChanged(Mlt::Producer*)));
        // The same kind of choices as in decklinkChangeKeepsChoice, but without setProducer()
        // before them, so neither the spy nor the engine may notice.
        activate(form.findChild<QComboBox*>("deviceCombo"), 1);
        activate(form.findChild<QComboBox*>("profileCombo"), 2);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(engine().producer(), shown);
    }

    void decklinkWithoutCards()
    {
        FakeDevices devices(machine({}, 0, {}, {}));
        DecklinkProducerWidget form;
        // There is no "None" entry here: without cards the list is empty, and the note explains
        // why.
        QCOMPARE(form.findChild<QComboBox*>("deviceCombo")->count(), 0);
        QVERIFY(!form.findChild<QLabel*>("noteLabel")->isHidden());
        // MLT would open a capture of no card that never shows a picture;
        // the opener is told instead.
        QScopedPointer<Mlt::Producer> p(form.producer(engine().profile()));
        QCOMPARE(p->get_int("error"), 1);
        QVERIFY(text(*p, "resource").contains(QLatin1String("decklink")));
        screenshot(form, QStringLiteral("decklinkproducerwidget"));
    }

    // ---- DirectShow ---------------------------------------------------

    void directShowFallback_data()
    {
        // "resource" holds the video device, or the audio device when no video is chosen. Only
        // with both chosen does the audio go to "resource2", so "Mic" alone is found in
        // "resource".
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("resource2");
        QTest::newRow("nothing chosen") << "" << "" << "" << "";
        QTest::newRow("video only") << "Cam" << "" << "dshow:video=Cam" << "";
        QTest::newRow("audio only") << "" << "Mic" << "dshow:audio=Mic" << "";
        QTest::newRow("both") << "Cam" << "Mic" << "dshow:video=Cam" << "dshow:audio=Mic";
    }

    void directShowFallback()
    {
        QFETCH(QString, video);
        QFETCH(QString, audio);
        QFETCH(QString, resource);
        QFETCH(QString, resource2);
        // No device answer is replaced for this form; both lists are expected to hold just "None"
        // on this platform.
        DirectShowVideoWidget form;
        auto videoCombo = form.findChild<QComboBox*>("videoCombo");
        auto audioCombo = form.findChild<QComboBox*>("audioCombo");
        QCOMPARE(entries(videoCombo), QStringList {"None"});
        QCOMPARE(entries(audioCombo), QStringList {"None"});
        QVERIFY(!form.findChild<QLabel*>("noteLabel")->isHidden());
        // The lists name devices by their texts; such entries stand for
        // devices of the other platform.
        if (!video.isEmpty()) {
            // The new entry follows "None", so its position is 1.
            videoCombo->addItem(video);
            videoCombo->setCurrentIndex(1);
        }
        if (!audio.isEmpty()) {
            audioCombo->addItem(audio);
            audioCombo->setCurrentIndex(1);
        }
        QScopedPointer<Mlt::Producer> p(form.producer(engine().profile()));
        QCOMPARE(text(*p, "mlt_service"), QStringLiteral("color"));
        QCOMPARE(p->get_int("error"), 1);
        QCOMPARE(text(*p, "force_seekable"), QStringLiteral("0"));
        // With nothing chosen the exact text is left open; it only must not look like a DirectShow
        // address.
        if (resource.isEmpty())
            QVERIFY(!text(*p, "resource").startsWith(QLatin1String("dshow:")));
        else
            QCOMPARE(text(*p, "resource"), resource);
        QCOMPARE(text(*p, "resource2"), resource2);
    }

    void directShowLoad()
    {
        DirectShowVideoWidget form;
        auto videoCombo = form.findChild<QComboBox*>("videoCombo");
        auto audioCombo = form.findChild<QComboBox*>("audioCombo");
        // Each list now holds "None" and two devices. Loading has to find the second device of
        // each, so a form that simply took the first one would fail.
        videoCombo->addItems({"Cam", "Other Cam"});
        audioCombo->addItems({"Mic", "Other Mic"});
        Mlt::Producer p(engine().profile(), "color:");
        // Video and audio arrive in separate properties, in the same form the error producer
        // carries them when both are chosen.
        p.set("resource", "dshow:video=Other Cam");
        p.set("resource2", "dshow:audio=Other Mic");
        form.setProducer(&p);
        QCOMPARE(videoCombo->currentText(), QStringLiteral("Other Cam"));
        QCOMPARE(audioCombo->currentText(), QStringLiteral("Other Mic"));
        QVERIFY(form.heldProducer());

        // A device change reopens and announces the held producer.
        QSignalSpy changed(&form, SIGNAL(producerChanged(Mlt::Producer*)));
        // Entry 1 is "Cam", so the choice moves away from the loaded "Other Cam" at entry 2.
        activate(videoCombo, 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(text(*form.heldProducer(), "resource"), QStringLiteral("dshow:video=Cam"));
        QCOMPARE(engine().producer()->get_service(), form.heldProducer()->get_service());
        screenshot(form, QStringLiteral("directshowvideowidget"));
    }

    // ---- GDI screen grab ----------------------------------------------

    void gdigrabUrl_data()
    {
        // Tells whether the video mode was fixed by the user. URL() adapts the profile it is given
        // only when it was not.
        QTest::addColumn<bool>("explicitProfile");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("fps");
        // The profile starts 1920 wide at 30000/1001 frames a second; in automatic mode URL()
        // turns it into 640x360 at 25, and the address carries the new rate.
        QTest::newRow("automatic mode follows the region")
            << false
            << "gdigrab:desktop?offset_x=10&offset_y=20&video_size=640x360&framerate=25"
               "&show_region=1&draw_mouse=0"
            << 640 << 25.0;
        // The region is still 640x360, but the profile keeps its width and rate, and the address
        // gets that rate as 29.97, which is 30000/1001 rounded.
        QTest::newRow("chosen mode stays")
            << true
            << "gdigrab:desktop?offset_x=10&offset_y=20&video_size=640x360&framerate=29.97"
               "&show_region=1&draw_mouse=0"
            << 1920 << 30000.0 / 1001;
    }

    void gdigrabUrl()
    {
        QFETCH(bool, explicitProfile);
        QFETCH(QString, url);
        QFETCH(int, width);
        QFETCH(double, fps);
        FakeDevices devices(machine({}, 1, {}));
        GDIgrabWidget form;
        form.findChild<QSpinBox*>("xSpinBox")->setValue(10);
        form.findChild<QSpinBox*>("ySpinBox")->setValue(20);
        form.findChild<QSpinBox*>("widthSpinBox")->setValue(640);
        form.findChild<QSpinBox*>("heightSpinBox")->setValue(360);
        form.findChild<QCheckBox*>("showRegionCheckBox")->setChecked(true);
        form.findChild<QCheckBox*>("drawMouseCheckBox")->setChecked(false);
        // URL() may change the profile passed to it, so a local one is used and the engine's keeps
        // its mode.
        Mlt::Profile profile("atsc_1080p_2997");
        // Has to be set before URL() is called, since this flag decides whether the profile is
        // adapted.
        profile.set_explicit(explicitProfile ? 1 : 0);
        QCOMPARE(form.URL(profile), url);
        QCOMPARE(profile.width(), width);
        QCOMPARE(profile.fps(), fps);
        // A mode made from the region has square pixels, progressive frames and BT.709 colours,
        // and the region's height in place of the 1080 lines it started with.
        if (!explicitProfile) {
            QCOMPARE(profile.height(), 360);
            QCOMPARE(profile.sample_aspect_num(), 1);
            QCOMPARE(profile.sample_aspect_den(), 1);
            QCOMPARE(profile.progressive(), 1);
            QCOMPARE(profile.colorspace(), 709);
        }
    }

    void gdigrabPresetAndFallback()
    {
        FakeDevices devices(machine({}, 1, {}));
        GDIgrabWidget form;
        // Without audio inputs the audio row is not offered.
        QVERIFY(form.findChild<QComboBox*>("audioComboBox")->isHidden());
        QVERIFY(form.findChild<QPushButton*>("applyButton")->isHidden());
        QVERIFY(!form.findChild<QLabel*>("noteLabel")->isHidden());
        // The default region is the whole primary screen, so the expected size is asked from Qt;
        // fixed numbers would hold on one machine only.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QScopedPointer<Mlt::Properties> preset(form.getPreset());
        QCOMPARE(preset->get_int("width"), screen.width());
        QCOMPARE(preset->get_int("height"), screen.height());
        // Position 0 is "None", the only choice without audio inputs.
        QCOMPARE(preset->get_int("audio_ix"), 0);
        QCOMPARE(preset->get_int("draw_mouse"), 1);
        QCOMPARE(preset->get_int("_orvanta:bgcapture"), 1);
        // The defaults are stored in the form's preset folder.
        QVERIFY(QFile::exists(QDir(QStandardPaths::writableLocation(QStandardPaths::DataLocation))
                                  .filePath("presets/GDIgrabWidget/(defaults)")));

        Mlt::Profile profile("atsc_720p_25");
        // An explicit profile is not adapted to the region, as gdigrabUrl shows.
        profile.set_explicit(1);
        QScopedPointer<Mlt::Producer> p(form.producer(profile));
        QCOMPARE(text(*p, "mlt_service"), QStringLiteral("color"));
        QCOMPARE(p->get_int("error"), 1);
        QVERIFY(!text(*p, "resource").startsWith(QLatin1String("gdigrab:")));
        // The error producer carries the region and the background mark as well, so the settings
        // of a capture that failed are not lost.
        QCOMPARE(p->get_int("width"), screen.width());
        QCOMPARE(p->get_int("_orvanta:bgcapture"), 1);
        QCOMPARE(text(*p, "force_seekable"), QStringLiteral("0"));

        // In the properties dock the form shows the region and offers Apply,
        // without holding the producer.
        Mlt::Properties region;
        // The values differ from the defaults, such as the size of the screen or the mouse being
        // drawn, so finding them in the form shows that they were loaded.
        region.set("xpos", 5);
        region.set("ypos", 6);
        region.set("width", 300);
        region.set("height", 200);
        region.set("show_region", 1);
        region.set("draw_mouse", 0);
        // Lies past the end of the audio list, which holds only "None" here.
        region.set("audio_ix", 7);
        // Copies the region's properties onto the producer, replacing those of the same name such
        // as the width checked above.
        p->inherit(region);
        form.setProducer(p.data());
        QVERIFY(!form.findChild<QPushButton*>("applyButton")->isHidden());
        // The other forms hold what setProducer() gives them; this one only copies the values into
        // its fields and leaves reopening to Apply.
        QVERIFY(!form.heldProducer());
        QCOMPARE(form.findChild<QSpinBox*>("xSpinBox")->value(), 5);
        QCOMPARE(form.findChild<QSpinBox*>("heightSpinBox")->value(), 200);
        QVERIFY(form.findChild<QCheckBox*>("showRegionCheckBox")->isChecked());
        QVERIFY(!form.findChild<QCheckBox*>("drawMouseCheckBox")->isChecked());
        // An index past the list picks no device.
        QCOMPARE(form.findChild<QComboBox*>("audioComboBox")->currentIndex(), 0);
    }

    void gdigrabWithAudioInputs()
    {
        FakeDevices devices(machine({}, 1, {"Line In"}));
        GDIgrabWidget form;
        auto audio = form.findChild<QComboBox*>("audioComboBox");
        // One input is enough to bring the audio row back, with "None" still first so that a
        // capture without sound remains possible.
        QVERIFY(!audio->isHidden());
        QCOMPARE(entries(audio), QStringList({"None", "Line In"}));
        screenshot(form, QStringLiteral("gdigrabwidget"));
    }
};

ORVANTA_TEST_MAIN(TestPlatformCaptureForms)
#include "tst_platformcaptureforms.moc"
