// The capture forms on the window's properties page: a capture opened in
// the player gets its form with the Apply button, a capture that failed is
// reported by what it names and still gets its form, and Apply replaces the
// player's capture or says why the new one cannot run.

#include "testsupport.h"
#include "windowfixture.h"

#include "alsawidget.h"
#include "mainwindow.h"
#include "player.h"
#include "video4linuxwidget.h"
#include "x11grabwidget.h"

#include <Mlt.h>
#include <mltcontroller.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const char* const kNoDevice = "/dev/orvanta-no-such-video";

QString testDisplay()
{
    QString display = qEnvironmentVariable("DISPLAY");
    if (!display.isEmpty() && !display.section(QLatin1Char(':'), 1).contains(QLatin1Char('.')))
        display += QStringLiteral(".0");
    return display;
}

template<typename T> T* child(QWidget& form, const char* name)
{
    T* widget = form.findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("the form has no %s", name);
    return widget;
}

} // namespace

class TestCaptureWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fixture;

    MainWindow& window() { return m_fixture->window(); }
    Mlt::Controller& engine() { return *Mlt::Controller::singleton(); }
    QString statusText() { return window().player()->statusButton()->toolTip(); }

    // A capture made by a form of the test's own, as the dialog of other
    // sources hands it to the window.
    Mlt::Producer* capture(const QString& kind, bool working)
    {
        if (kind == QLatin1String("X11grabWidget")) {
            X11grabWidget form;
            child<QLineEdit>(form, "lineEdit")
                ->setText(working ? testDisplay() : QStringLiteral(":4321.0"));
            child<QSpinBox>(form, "widthSpinBox")->setValue(320);
            child<QSpinBox>(form, "heightSpinBox")->setValue(240);
            return form.producer(engine().profile());
        }
        if (kind == QLatin1String("Video4LinuxWidget")) {
            Video4LinuxWidget form;
            child<QLineEdit>(form, "v4lLineEdit")->setText(QLatin1String(kNoDevice));
            return form.producer(engine().profile());
        }
        AlsaWidget form;
        child<QLineEdit>(form, "lineEdit")
            ->setText(working ? QStringLiteral("null") : QStringLiteral("orvanta_no_such_device"));
        return form.producer(engine().profile());
    }

private slots:
    void initTestCase()
    {
        m_fixture.reset(new WindowFixture);
        window().player()->setStatusTimeUnit(50);
        if (testDisplay().isEmpty())
            QSKIP("no X display");
    }

    void cleanupTestCase() { m_fixture.reset(); }

    // What the window reports of each capture opened, and the form the
    // properties page shows for it.
    void openedCaptureGetsItsForm_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("working");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("screen") << "X11grabWidget" << true << "" << "widthSpinBox" << "320";
        QTest::newRow("screen that cannot be opened")
            << "X11grabWidget" << false << "Failed to open x11grab::4321.0+0,0?width=320&height=240"
            << "lineEdit" << ":4321.0";
        QTest::newRow("ALSA null device") << "AlsaWidget" << true << "" << "lineEdit" << "null";
    }
    void openedCaptureGetsItsForm()
    {
        QFETCH(QString, kind);
        QFETCH(bool, working);
        QFETCH(QString, status);
        QFETCH(QString, field);
        QFETCH(QString, value);
        Mlt::Producer* producer = capture(kind, working);
        if (working && (!producer->is_valid() || producer->get_int("error"))) {
            delete producer;
            QSKIP("MLT cannot read this capture input here");
        }
        const QString resource = QString::fromUtf8(producer->get("resource"));
        window().showStatusMessage(QStringLiteral("plain"));
        window().open(producer);
        if (status.isEmpty()) {
            QCOMPARE(statusText(), QStringLiteral("plain"));
        } else {
            // The rate is the window's video mode's.
            QVERIFY2(statusText().startsWith(status), qPrintable(statusText()));
            QCOMPARE(statusText(), QStringLiteral("Failed to open ") + resource);
        }
        QCOMPARE(engine().producer(), producer);
        QWidget* panel = window().producerWidget();
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), kind);
        QVERIFY(child<QPushButton>(*panel, "applyButton")->isVisible());
        if (auto box = panel->findChild<QSpinBox*>(field))
            QCOMPARE(QString::number(box->value()), value);
        else
            QCOMPARE(child<QLineEdit>(*panel, field.toLatin1().constData())->text(), value);
        window().seekTimeline(0);
    }

    // A camera that is missing: the window names the device in its report.
    void missingCameraIsReported()
    {
        Mlt::Producer* producer = capture(QStringLiteral("Video4LinuxWidget"), false);
        window().showStatusMessage(QStringLiteral("plain"));
        window().open(producer);
        QCOMPARE(statusText(), QStringLiteral("Failed to open video4linux2:") + kNoDevice);
        QCOMPARE(engine().producer(), producer);
        QCOMPARE(producer->get_int("error"), 1);
        window().seekTimeline(0);
    }

    // Apply on the properties page replaces what plays with the capture
    // the form shows, or reports why it cannot run.
    void applyReplacesTheCapture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("working");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("resource");
        QTest::newRow("ALSA null device")
            << "AlsaWidget" << true << "plain" << 0 << "alsa:null?channels=2";
        QTest::newRow("screen") << "X11grabWidget" << true << "plain" << 0
                                << QStringLiteral("x11grab:") + testDisplay() + "+0,0?";
        QTest::newRow("video device missing")
            << "Video4LinuxWidget" << false
            << QStringLiteral("Failed to open video4linux2:") + kNoDevice << 1 << QString();
    }
    void applyReplacesTheCapture()
    {
        QFETCH(QString, kind);
        QFETCH(bool, working);
        QFETCH(QString, status);
        QFETCH(int, error);
        QFETCH(QString, resource);
        Mlt::Producer* producer = capture(kind, working);
        if (working && (!producer->is_valid() || producer->get_int("error"))) {
            delete producer;
            QSKIP("MLT cannot read this capture input here");
        }
        // Marks the capture Apply is to replace (a new one may take its
        // address).
        producer->set("_test:before", 1);
        QVERIFY(engine().setProducer(producer, false) == 0);
        QWidget* panel = window().loadProducerWidget(producer);
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), kind);
        window().showStatusMessage(QStringLiteral("plain"));
        QTest::mouseClick(child<QPushButton>(*panel, "applyButton"), Qt::LeftButton);
        QVERIFY(engine().producer());
        QVERIFY(!engine().producer()->get_int("_test:before"));
        QCOMPARE(engine().producer()->get_int("error"), error);
        if (working)
            QVERIFY(QString::fromUtf8(engine().producer()->get("resource")).startsWith(resource));
        else
            QCOMPARE(QString::fromUtf8(engine().producer()->get("device")),
                     QLatin1String(kNoDevice));
        QCOMPARE(statusText(), status);
        window().seekTimeline(0);
    }
};

ORVANTA_TEST_MAIN(TestCaptureWindow)

#include "tst_capturewindow.moc"
