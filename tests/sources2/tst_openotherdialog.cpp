// The dialog of sources that are not files: which kinds it offers for the
// engine's services and the machine's devices, which page an item shows,
// which page a playing producer selects, and the producer it hands back.
//
// Setting ORVANTA_PANEL_SCREENSHOTS to a folder saves a picture of the
// dialog there.

#include "testsupport.h"

#include "capturedevices.h"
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

class FakeDevices
{
public:
    explicit FakeDevices(const CaptureDevices& devices)
        : m_devices(devices)
    {
        CaptureDevices::setOverride(&m_devices);
    }
    ~FakeDevices() { CaptureDevices::setOverride(nullptr); }

private:
    CaptureDevices m_devices;
};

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
    for (int i = 0; i < widget->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = widget->topLevelItem(i);
        lines << top->text(0);
        for (int j = 0; j < top->childCount(); ++j)
            lines << top->text(0) + "/" + top->child(j)->text(0);
    }
    return lines;
}

QTreeWidgetItem* item(OpenOtherDialog& dialog, const QString& text)
{
    const auto found = dialog.findChild<QTreeWidget*>("treeWidget")
                           ->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QString page(OpenOtherDialog& dialog)
{
    QWidget* current = dialog.findChild<QStackedWidget*>("methodTabWidget")->currentWidget();
    return current ? current->objectName() : QString();
}

const QSet<QString> kWithCard {"decklink", "color", "avformat"};

} // namespace

class TestOpenOtherDialog : public QObject
{
    Q_OBJECT

    Mlt::Profile& profile() { return Mlt::Controller::singleton()->profile(); }

private slots:
    void initTestCase()
    {
        std::setlocale(LC_NUMERIC, "C");
        MainWindow::changeTheme(QStringLiteral("dark"));
        QVERIFY(Mlt::Controller::singleton());
    }

    void cleanupTestCase() { Mlt::Controller::destroy(); }

    void offered_data()
    {
        QTest::addColumn<QStringList>("services");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("card and its service")
            << QStringList {"decklink"} << QStringList {"Card"} << QStringList()
            << QStringList {"Device", "Device/SDI/HDMI", "Generator"};
        // The service alone (packaged without its driver) is not enough.
        QTest::newRow("service without card")
            << QStringList {"decklink"} << QStringList() << QStringList()
            << QStringList {"Device", "Generator"};
        QTest::newRow("card without service")
            << QStringList() << QStringList {"Card"} << QStringList()
            << QStringList {"Device", "Generator"};
        QTest::newRow("nameless card") << QStringList {"decklink"} << QStringList {""}
                                       << QStringList() << QStringList {"Device", "Generator"};
        QTest::newRow("inputs of other platforms")
            << QStringList() << QStringList() << QStringList {"avfoundation", "dshow", "gdigrab"}
            << QStringList {"Device", "Device/DirectShow", "Device/OS X A/V Device",
                            "Device/Screen", "Generator"};
    }

    void offered()
    {
        QFETCH(QStringList, services);
        QFETCH(QStringList, cards);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, lines);
        FakeDevices devices(machine(cards, inputs));
        OpenOtherDialog dialog(QSet<QString>(services.cbegin(), services.cend()));
        QCOMPARE(tree(dialog), lines);
        // One page per item offered.
        QCOMPARE(dialog.findChild<QStackedWidget*>("methodTabWidget")->count(),
                 lines.filter("/").size());
    }

    // This machine: no card, and no input of another platform.
    void thisMachineOffersNoForeignDevice()
    {
        OpenOtherDialog dialog;
        QCOMPARE(tree(dialog).filter("Device/"), QStringList());
        QScopedPointer<Mlt::Producer> p(dialog.producer(profile()));
        QVERIFY(!p);
    }

    void itemsShowTheirPages()
    {
        FakeDevices devices(machine({"A", "B"}, {"avfoundation"}));
        OpenOtherDialog dialog(kWithCard);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Open Other"));
        auto widget = dialog.findChild<QTreeWidget*>("treeWidget");
        // The first kind is current at the start.
        QCOMPARE(page(dialog), QStringLiteral("decklinkTab"));
        QCOMPARE(dialog.currentForm()->objectName(), QStringLiteral("decklinkWidget"));
        widget->setCurrentItem(item(dialog, "OS X A/V Device"));
        QCOMPARE(page(dialog), QStringLiteral("avfoundationTab"));
        QCOMPARE(dialog.currentForm()->objectName(), QStringLiteral("avfoundationWidget"));
        // A group has no page: the page shown stays.
        widget->setCurrentItem(item(dialog, "Device"));
        QCOMPARE(page(dialog), QStringLiteral("avfoundationTab"));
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
        dialog.findChild<QTreeWidget*>("treeWidget")->setCurrentItem(item(dialog, "OS X A/V Device"));
        Mlt::Producer capture(profile(), "color:");
        capture.set("resource", "decklink:1");
        capture.set("profile", "dv_pal");
        dialog.load(&capture);
        QCOMPARE(page(dialog), QStringLiteral("decklinkTab"));
        QCOMPARE(dialog.currentForm()->findChild<QComboBox*>("deviceCombo")->currentText(),
                 QStringLiteral("B"));
        QCOMPARE(dialog.currentForm()->findChild<QComboBox*>("profileCombo")->currentIndex(), 12);

        QScopedPointer<Mlt::Producer> p(dialog.producer(profile()));
        QVERIFY(p && p->is_valid());
        QCOMPARE(QString::fromUtf8(p->get("resource")), QStringLiteral("decklink:1"));
        QCOMPARE(QString::fromUtf8(p->get("profile")), QStringLiteral("dv_pal"));
    }

    void loadOfOtherKindsKeepsPage_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("resource");
        // A capture read through the media service is no item of its own.
        QTest::newRow("camera capture") << "avformat" << "avfoundation:Cam:none";
        QTest::newRow("no kind") << "count" << "";
        QTest::newRow("audio input without item") << "avformat" << "alsa:default";
    }

    void loadOfOtherKindsKeepsPage()
    {
        QFETCH(QString, service);
        QFETCH(QString, resource);
        FakeDevices devices(machine({"A", "B"}, {"avfoundation"}));
        OpenOtherDialog dialog(kWithCard);
        Mlt::Producer p(profile(), "color:");
        p.set("mlt_service", service.toUtf8().constData());
        p.set("resource", resource.toUtf8().constData());
        dialog.load(&p);
        QCOMPARE(page(dialog), QStringLiteral("decklinkTab"));
    }
};

ORVANTA_TEST_MAIN(TestOpenOtherDialog)
#include "tst_openotherdialog.moc"
