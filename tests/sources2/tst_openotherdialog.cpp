// The dialog of sources that are not files: which kinds it offers for the
// engine's services and the machine's devices, which page an item shows,
// which page a playing producer selects, and the producer it hands back.
//
// Setting ORVANTA_PANEL_SCREENSHOTS to a folder saves a picture of the
// dialog there.

#include "fakedevices.h"
#include "testsupport.h"

#include "capturedevices.h"
#include "colorproducerwidget.h"
#include "mainwindow.h"
#include "openotherdialog.h"

#include <mltcontroller.h>

#include <Mlt.h>

#include <QComboBox>
#include <QDir>
#include <QScopedPointer>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

#include <clocale>

namespace {

// Sets only the cards and the inputs of other platforms; the remaining fields keep the defaults of
// CaptureDevices.
CaptureDevices machine(const QStringList& cards, const QStringList& inputs = QStringList())
{
    CaptureDevices devices;
    devices.sdiCards = cards;
    devices.platformInputs = inputs;
    return devices;
}

// The tree as "group/item" lines, in order.
QStringList tree(OpenOtherDialog& dialog)
{
    QStringList lines;
    auto widget = dialog.findChild<QTreeWidget*>("treeWidget");
    // Writes each group's own line and then one line for each of its items. Only item lines
    // contain a slash, which lets the tests count items with filter("/"): "Device" is a group,
    // "Device/SDI/HDMI" is one item in spite of its two slashes.
    for (int i = 0; i < widget->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = widget->topLevelItem(i);
        lines << top->text(0);
        for (int j = 0; j < top->childCount(); ++j)
            lines << top->text(0) + "/" + top->child(j)->text(0);
    }
    return lines;
}

// Searches all levels for the exact text and gives the first match, so groups such as "Device" are
// found as well as items. The result is null when the dialog does not offer the text.
QTreeWidgetItem* item(OpenOtherDialog& dialog, const QString& text)
{
    const auto found = dialog.findChild<QTreeWidget*>("treeWidget")
                           ->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Names the page on show by its object name; a stack without pages gives an empty string.
QString page(OpenOtherDialog& dialog)
{
    QWidget* current = dialog.findChild<QStackedWidget*>("methodTabWidget")->currentWidget();
    return current ? current->objectName() : QString();
}

// The services for tests that need the card page: an SDI card is offered only when both this
// service and a card are there.
const QSet<QString> kWithCard {"decklink", "color", "avformat"};

} // namespace

// The dialog takes a set of service names in place of the engine's, and FakeDevices replaces the
// machine's devices, so the kinds offered do not depend on where the test runs. thisMachine uses
// neither and asks the real engine and machine. The tests read the dialog through its tree, its
// page stack and the current form, which have to agree with each other.
class TestOpenOtherDialog : public QObject
{
    Q_OBJECT

    Mlt::Profile& profile() { return Mlt::Controller::singleton()->profile(); }

private slots:
    void initTestCase()
    {
        // Properties pass through MLT as text, so the decimal point has to be a dot whatever the
        // user's locale.
        std::setlocale(LC_NUMERIC, "C");
        MainWindow::changeTheme(QStringLiteral("dark"));
        QVERIFY(Mlt::Controller::singleton());
    }

    void cleanupTestCase() { Mlt::Controller::destroy(); }

    // The column "lines" is the whole tree, so one item too many fails just like one missing.
    // "Network", "Device" and "Generator" stand in all rows, because a group stays even with
    // nothing under it.
    void offered_data()
    {
        QTest::addColumn<QStringList>("services");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("card and its service")
            << QStringList {"decklink"} << QStringList {"Card"} << QStringList()
            << QStringList {"Network", "Device", "Device/SDI/HDMI", "Generator"};
        // The service alone (packaged without its driver) is not enough.
        QTest::newRow("service without card")
            << QStringList {"decklink"} << QStringList() << QStringList()
            << QStringList {"Network", "Device", "Generator"};
        // The opposite case: a card without the service to read it is not offered either.
        QTest::newRow("card without service")
            << QStringList() << QStringList {"Card"} << QStringList()
            << QStringList {"Network", "Device", "Generator"};
        // Service and card list are both filled here, yet a card with an empty name does not count
        // as one to offer.
        QTest::newRow("nameless card") << QStringList {"decklink"} << QStringList {""}
                                       << QStringList() << QStringList {"Network", "Device", "Generator"};
        // These inputs need no service in the set. The tree also keeps its own order: avfoundation
        // is given first, but its item follows the one for dshow.
        QTest::newRow("inputs of other platforms")
            << QStringList() << QStringList() << QStringList {"avfoundation", "dshow", "gdigrab"}
            << QStringList {"Network", "Device", "Device/DirectShow", "Device/OS X A/V Device",
                            "Device/Screen", "Generator"};
        // The generators by their services, the capture inputs of this
        // platform by their devices and services.
        QTest::newRow("generators") << QStringList {"color", "tone", "frei0r.plasma", "noise"}
                                    << QStringList() << QStringList()
                                    << QStringList {"Network", "Device", "Generator",
                                                    "Generator/Color", "Generator/Noise",
                                                    "Generator/Plasma", "Generator/Audio Tone"};
    }

    void offered()
    {
        QFETCH(QStringList, services);
        QFETCH(QStringList, cards);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, lines);
        // The device answer has to be replaced before the dialog is built. Being declared first,
        // it is also destroyed last, after the dialog.
        FakeDevices devices(machine(cards, inputs));
        // A set has no order, so the order of the items in the tree cannot come from the order of
        // the services in the row.
        OpenOtherDialog dialog(QSet<QString>(services.cbegin(), services.cend()));
        QCOMPARE(tree(dialog), lines);
        // One page per item offered, the network's included.
        QCOMPARE(dialog.findChild<QStackedWidget*>("methodTabWidget")->count(),
                 lines.filter("/").size() + 1);
    }

    // Sound and picture inputs of this platform follow the devices and
    // services found.
    void captureInputsOfThisPlatform_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("pulse");
        QTest::addColumn<bool>("jack");
        QTest::addColumn<bool>("x11");
        QTest::addColumn<QStringList>("devices");
        // ALSA is expected with all four flags off, as it depends on none of them.
        QTest::newRow("nothing running") << false << false << false << false
                                         << QStringList {"Device/ALSA Audio"};
        QTest::newRow("everything")
            << true << true << true << true
            << QStringList {"Device/Video4Linux", "Device/PulseAudio", "Device/JACK Audio",
                            "Device/ALSA Audio", "Device/Screen"};
    }

    void captureInputsOfThisPlatform()
    {
        QFETCH(bool, video);
        QFETCH(bool, pulse);
        QFETCH(bool, jack);
        QFETCH(bool, x11);
        QFETCH(QStringList, devices);
        // This local hides the machine() helper in this function; the helper sets none of the
        // fields needed here.
        CaptureDevices machine;
        if (video)
            machine.videoDevices << "/dev/video0";
        machine.pulseServer = pulse;
        machine.jackServer = jack;
        machine.x11Display = x11;
        FakeDevices fake(machine);
        OpenOtherDialog dialog(QSet<QString> {"avformat"});
        // The filter keeps lines that contain "Device/", so the group's own line "Device" drops
        // out and only its items are compared.
        QCOMPARE(tree(dialog).filter("Device/"), devices);
        // Without the media service none of them can open.
        OpenOtherDialog without(QSet<QString> {"color"});
        // The same devices are still in place and only the service set differs, so the empty list
        // is due to the missing "avformat".
        QCOMPARE(tree(without).filter("Device/"), QStringList());
    }

    // This machine's engine: every generator, no card, no input of another
    // platform; the network page first.
    void thisMachine()
    {
        // Without a service set or FakeDevices the result depends on the installed MLT modules,
        // with frei0r's generators among those expected. Inputs that vary from one machine to the
        // next, such as Video4Linux or PulseAudio, are therefore not checked.
        OpenOtherDialog dialog;
        const QStringList lines = tree(dialog);
        QCOMPARE(lines.first(), QStringLiteral("Network"));
        QCOMPARE(lines.filter("Generator/"),
                 QStringList({"Generator/Color", "Generator/Noise", "Generator/Ising",
                              "Generator/Lissajous", "Generator/Plasma", "Generator/Color Bars",
                              "Generator/Audio Tone"}));
        for (const char* absent : {"Device/SDI/HDMI", "Device/OS X A/V Device", "Device/DirectShow"})
            QVERIFY(!lines.contains(QLatin1String(absent)));
        QVERIFY(lines.contains("Device/ALSA Audio"));
        QCOMPARE(page(dialog), QStringLiteral("networkTab"));
        QCOMPARE(dialog.currentForm()->objectName(), QStringLiteral("networkWidget"));

        // With the variable unset or empty the picture is skipped, and an ordinary run opens no
        // window.
        const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
        if (!folder.isEmpty()) {
            dialog.findChild<QTreeWidget*>("treeWidget")->setCurrentItem(item(dialog, "Color Bars"));
            dialog.show();
            // The window has to be on screen before it is grabbed, so that the picture shows its
            // final layout.
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QVERIFY(dialog.grab().save(QDir(folder).filePath("openotherdialog-machine.png")));
        }
    }

    // A colour playing opens the dialog on its page with that colour.
    void loadColour()
    {
        OpenOtherDialog dialog(QSet<QString> {"color", "avformat"});
        // The digits are alpha, red, green and blue: ff, 00, ff, 00 is opaque green, the QColor(0,
        // 255, 0) expected below.
        Mlt::Producer colour(profile(), "color:#ff00ff00");
        QVERIFY(colour.is_valid());
        dialog.load(&colour);
        QCOMPARE(page(dialog), QStringLiteral("colorTab"));
        // The caller owns the producer it gets back, hence the scoped pointer.
        QScopedPointer<Mlt::Producer> p(dialog.producer(profile()));
        QVERIFY(p && p->is_valid());
        QCOMPARE(QString::fromUtf8(p->get("mlt_service")), QStringLiteral("color"));
        // Compares colours instead of texts, since the same colour can be spelled in more than one
        // way in a resource.
        QCOMPARE(ColorProducerWidget::colorFromResource(QString::fromUtf8(p->get("resource"))),
                 QColor(0, 255, 0));
    }

    void itemsShowTheirPages()
    {
        FakeDevices devices(machine({"A", "B"}, {"avfoundation"}));
        OpenOtherDialog dialog(kWithCard);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Open Other"));
        auto widget = dialog.findChild<QTreeWidget*>("treeWidget");
        // The network is current at the start.
        QCOMPARE(page(dialog), QStringLiteral("networkTab"));
        QCOMPARE(dialog.currentForm()->objectName(), QStringLiteral("networkWidget"));
        // Selecting an item has to change both the page of the stack and the form that
        // currentForm() gives, so both are checked.
        widget->setCurrentItem(item(dialog, "OS X A/V Device"));
        QCOMPARE(page(dialog), QStringLiteral("avfoundationTab"));
        QCOMPARE(dialog.currentForm()->objectName(), QStringLiteral("avfoundationWidget"));
        // A group has no page: the page shown stays.
        widget->setCurrentItem(item(dialog, "Device"));
        QCOMPARE(page(dialog), QStringLiteral("avfoundationTab"));
        // The second group is checked through the form instead of the page; it must leave that
        // unchanged as well.
        widget->setCurrentItem(item(dialog, "Generator"));
        QCOMPARE(dialog.currentForm()->objectName(), QStringLiteral("avfoundationWidget"));

        const QString folder = qEnvironmentVariable("ORVANTA_PANEL_SCREENSHOTS");
        if (!folder.isEmpty()) {
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QVERIFY(dialog.grab().save(QDir(folder).filePath("openotherdialog.png")));
        }
    }

    // A playing capture of a card selects its page and its card.
    void loadSelectsKind()
    {
        FakeDevices devices(machine({"A", "B"}, {"avfoundation"}));
        OpenOtherDialog dialog(kWithCard);
        // Starts on another kind, so that the card's page below can only come from load().
        dialog.findChild<QTreeWidget*>("treeWidget")->setCurrentItem(item(dialog, "OS X A/V Device"));
        // A colour producer stands in for the capture: load() gets the two properties set here,
        // and no card has to be opened.
        Mlt::Producer capture(profile(), "color:");
        // Cards are counted from 0, so number 1 is "B", the second of the two.
        capture.set("resource", "decklink:1");
        capture.set("profile", "dv_pal");
        dialog.load(&capture);
        QCOMPARE(page(dialog), QStringLiteral("decklinkTab"));
        QCOMPARE(dialog.currentForm()->findChild<QComboBox*>("deviceCombo")->currentText(),
                 QStringLiteral("B"));
        // dv_pal is entry 12 of the mode list, counted from 0. A mode inserted before it would
        // shift this number.
        QCOMPARE(dialog.currentForm()->findChild<QComboBox*>("profileCombo")->currentIndex(), 12);

        // The way back: the producer built from the form has to name the same card and mode that
        // load() read.
        QScopedPointer<Mlt::Producer> p(dialog.producer(profile()));
        QVERIFY(p && p->is_valid());
        QCOMPARE(QString::fromUtf8(p->get("resource")), QStringLiteral("decklink:1"));
        QCOMPARE(QString::fromUtf8(p->get("profile")), QStringLiteral("dv_pal"));
    }

    void loadOfOtherKinds_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("expected");
        // A capture read through the media service is no item of its own:
        // the network page shows its address.
        QTest::newRow("camera capture") << "avformat" << "avfoundation:Cam:none" << "networkTab";
        QTest::newRow("media file") << "avformat" << "/media/clip.mov" << "networkTab";
        // No item of the dialog stands for this service, so the network page stays.
        QTest::newRow("no kind") << "count" << "" << "networkTab";
        // The service is "avformat" as in the rows for the camera and the media file; the "alsa:"
        // at the start of the resource is what selects the page.
        QTest::newRow("audio input") << "avformat" << "alsa:default" << "alsaTab";
    }

    void loadOfOtherKinds()
    {
        QFETCH(QString, service);
        QFETCH(QString, resource);
        QFETCH(QString, expected);
        // The avfoundation page is offered here, so the camera row does not end on the network
        // page for want of a page of its own.
        FakeDevices devices(machine({"A", "B"}, {"avfoundation"}));
        OpenOtherDialog dialog(kWithCard);
        Mlt::Producer p(profile(), "color:");
        // Only the properties change; underneath, this is still a colour producer, so nothing
        // named in the rows is opened.
        p.set("mlt_service", service.toUtf8().constData());
        p.set("resource", resource.toUtf8().constData());
        dialog.load(&p);
        QCOMPARE(page(dialog), expected);
    }
};

ORVANTA_TEST_MAIN(TestOpenOtherDialog)
#include "tst_openotherdialog.moc"
