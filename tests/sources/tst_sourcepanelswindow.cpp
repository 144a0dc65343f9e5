// The generator forms in the main window's clip properties page: each
// generated source opened in the player gets its own form, and an edit in
// the form reaches the producer the player shows.

#include "testsupport.h"
#include "windowfixture.h"

#include "colorbarswidget.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "toneproducerwidget.h"

#include <Mlt.h>

#include <QComboBox>
#include <QDial>
#include <QSpinBox>
#include <QtTest>

#include <memory>

class TestSourcePanelsWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fixture;

    MainWindow& window() { return m_fixture->window(); }
    Mlt::Controller& engine() { return *Mlt::Controller::singleton(); }

    QString panelClass()
    {
        QWidget* panel = window().producerWidget();
        return panel ? panel->objectName() : QString();
    }

private slots:
    void initTestCase() { m_fixture.reset(new WindowFixture); }
    void cleanupTestCase() { m_fixture.reset(); }

    void formForService_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("form");
        QTest::newRow("colour") << "color" << "#ff0000" << "ColorProducerWidget";
        QTest::newRow("noise") << "noise" << "" << "NoiseWidget";
        QTest::newRow("ising") << "frei0r.ising0r" << "" << "IsingWidget";
        QTest::newRow("lissajous") << "frei0r.lissajous0r" << "" << "LissajousWidget";
        QTest::newRow("plasma") << "frei0r.plasma" << "" << "PlasmaWidget";
        QTest::newRow("colour bars") << "frei0r.test_pat_B" << "" << "ColorBarsWidget";
        QTest::newRow("tone") << "tone" << "" << "ToneProducerWidget";
    }
    void formForService()
    {
        QFETCH(QString, service);
        QFETCH(QString, resource);
        QFETCH(QString, form);
        auto producer = new Mlt::Producer(engine().profile(), service.toUtf8().constData(),
                                          resource.isEmpty() ? nullptr
                                                             : resource.toUtf8().constData());
        QVERIFY(producer->is_valid());
        window().open(producer);
        QCOMPARE(panelClass(), form);
        auto panel = dynamic_cast<AbstractProducerWidget*>(window().producerWidget());
        QVERIFY(panel);
        QVERIFY(panel->heldProducer());
        QCOMPARE(panel->heldProducer()->get_service(), engine().producer()->get_service());
    }

    // What the form edits is what the player shows.
    void editsReachThePlayer()
    {
        window().open(new Mlt::Producer(engine().profile(), "frei0r.plasma"));
        QCOMPARE(panelClass(), QStringLiteral("PlasmaWidget"));
        window().producerWidget()->findChild<QDial*>("move1Dial")->setValue(42);
        QCOMPARE(engine().producer()->get_double("4"), 0.42);

        window().open(new Mlt::Producer(engine().profile(), "tone"));
        auto tone = qobject_cast<ToneProducerWidget*>(window().producerWidget());
        QVERIFY(tone);
        tone->findChild<QSpinBox*>("frequencySpinBox")->setValue(440);
        QCOMPARE(engine().producer()->get_int("frequency"), 440);
        QCOMPARE(QString::fromUtf8(engine().producer()->get("orvanta:detail")),
                 tone->detail());

        window().open(new Mlt::Producer(engine().profile(), "frei0r.test_pat_B"));
        auto bars = qobject_cast<ColorBarsWidget*>(window().producerWidget());
        QVERIFY(bars);
        QMetaObject::invokeMethod(bars, "on_comboBox_activated", Q_ARG(int, 6));
        QCOMPARE(engine().producer()->get_int("0"), 6);
        QCOMPARE(QString::fromUtf8(engine().producer()->get("orvanta:caption")),
                 QStringLiteral("FuBK"));
    }
};

ORVANTA_TEST_MAIN(TestSourcePanelsWindow)

#include "tst_sourcepanelswindow.moc"
