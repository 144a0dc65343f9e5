// The generator forms in the main window's clip properties page: each
// generated source opened in the player gets its own form, and an edit in
// the form reaches the producer the player shows.

#include "testsupport.h"
#include "treepaths.h"
#include "windowfixture.h"

#include "colorbarswidget.h"
#include "containerdock.h"
#include "layoutcheck.h"
#include "mainwindow.h"
#include "mltcontroller.h"
#include "toneproducerwidget.h"

#include <Mlt.h>

#include <QComboBox>
#include <QDial>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

#include <memory>

// One main window serves all the tests, and opening a producer replaces both the form and what the
// player holds. Each test therefore asks the window and the engine again after every open, and
// keeps no pointer to an earlier form.
class TestSourcePanelsWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_fixture;

    // Usable only between initTestCase and cleanupTestCase, while the fixture exists.
    MainWindow& window() { return m_fixture->window(); }
    Mlt::Controller& engine() { return *Mlt::Controller::singleton(); }

    // Forms are recognised by object name, which has to equal the class name written in the data
    // rows. With no form open the result is an empty string, which matches no row.
    QString panelClass()
    {
        QWidget* panel = window().producerWidget();
        return panel ? panel->objectName() : QString();
    }

private slots:
    void initTestCase() { m_fixture.reset(new WindowFixture); }
    void cleanupTestCase() { m_fixture.reset(); }
    // Qt Test calls this after every data row, so a size set by formsReadWhole does not carry over
    // into the next test.
    void cleanup() { window().resize(1200, 800); }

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
        // An empty resource becomes a null pointer, so the service is created without a resource
        // argument. The temporary byte arrays live until the constructor returns. The pointer is
        // handed to the window below and not deleted here.
        auto producer = new Mlt::Producer(engine().profile(), service.toUtf8().constData(),
                                          resource.isEmpty() ? nullptr
                                                             : resource.toUtf8().constData());
        QVERIFY(producer->is_valid());
        window().open(producer);
        QCOMPARE(panelClass(), form);
        auto panel = dynamic_cast<AbstractProducerWidget*>(window().producerWidget());
        QVERIFY(panel);
        QVERIFY(panel->heldProducer());
        // Compares the underlying MLT service pointers, since two wrapper objects may stand for
        // the same service. Equality shows that the form holds the very producer being played, not
        // a copy.
        QCOMPARE(panel->heldProducer()->get_service(), engine().producer()->get_service());
    }

    // Each form reads whole on the properties page at the window's default
    // size (its form's 1020 x 675, held to the window's least size) and at
    // 1280 x 720: no part behind a scroll bar, no text cut off.
    void formsReadWhole_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        const QList<QPair<const char*, QSize>> sizes = {{"default", QSize(1366, 768)},
                                                         {"1280x720", QSize(1280, 720)}};
        // Two languages, two sizes and seven services make 28 rows, with names such as "tone at
        // 1280x720 in Chinese".
        for (const char* language : {"", "ov_zh_CN"}) {
            for (const auto& size : sizes) {
                for (const char* service :
                     {"color", "noise", "frei0r.ising0r", "frei0r.lissajous0r", "frei0r.plasma",
                      "frei0r.test_pat_B", "tone"}) {
                    QTest::newRow(qPrintable(QStringLiteral("%1 at %2%3")
                                                 .arg(service, size.first,
                                                      *language ? " in Chinese" : "")))
                        << service << size.second << language;
                }
            }
        }
    }
    void formsReadWhole()
    {
        QFETCH(QString, service);
        QFETCH(QSize, size);
        QFETCH(QString, language);
        // The form is made anew for each source, in the language installed.
        QTranslator translator;
        if (!language.isEmpty()) {
            // Has to be installed before the source is opened, because the form takes its text
            // while it is being built.
            QVERIFY(translator.load(language, OrvantaTest::inBuildTree(ORVANTA_TRANSLATIONS)));
            QCoreApplication::installTranslator(&translator);
        }
        window().resize(size);
        // The window may refuse to shrink below its least size, so the request is first raised to
        // that, by either measure. If the least height were 740, a request for 1280 x 720 would be
        // met by 1280 x 740. The check is retried because a resize can take effect later, through
        // the event loop.
        QTRY_VERIFY(window().size() == size.expandedTo(window().minimumSizeHint())
                    || window().size() == size.expandedTo(window().minimumSize()));
        auto producer = new Mlt::Producer(engine().profile(), service.toUtf8().constData(),
                                          service == QLatin1String("color") ? "#ff0000" : nullptr);
        QVERIFY(producer->is_valid());
        window().open(producer);
        // The form is built by now, so the translator can go before the next row. Where none was
        // installed, this does nothing.
        QCoreApplication::removeTranslator(&translator);
        QWidget* panel = window().producerWidget();
        QVERIFY(panel);
        QTRY_VERIFY(panel->isVisible());
        // Climbs from the form to the nearest enclosing scroll area, the one whose scroll bars
        // would appear if the form did not fit.
        QScrollArea* area = nullptr;
        for (QWidget* up = panel->parentWidget(); up && !area; up = up->parentWidget())
            area = qobject_cast<QScrollArea*>(up);
        QVERIFY(area);
        // Lets pending layout work finish, so that the scroll bars and sizes read below are
        // settled.
        QCoreApplication::processEvents();
        const QString shown = QStringLiteral("page %1 x %2, form needs %3 x %4")
                                  .arg(area->viewport()->width())
                                  .arg(area->viewport()->height())
                                  .arg(panel->minimumSizeHint().width())
                                  .arg(panel->minimumSizeHint().height());
        QVERIFY2(!area->verticalScrollBar()->isVisible(), qPrintable(shown));
        QVERIFY2(!area->horizontalScrollBar()->isVisible(), qPrintable(shown));
        const QStringList faults = LayoutCheck::faults(panel);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        // Reached only when every check above has passed, as a failed one returns early. The name
        // uses the requested size, not the one the window settled on, for example
        // form-tone-1280x720-zh.
        LayoutCheck::savePicture(window().propertiesContainer()->grab().toImage(),
                                 QStringLiteral("form-%1-%2x%3%4")
                                     .arg(service)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(language.isEmpty() ? "" : "-zh"));
    }

    // What the form edits is what the player shows.
    void editsReachThePlayer()
    {
        window().open(new Mlt::Producer(engine().profile(), "frei0r.plasma"));
        QCOMPARE(panelClass(), QStringLiteral("PlasmaWidget"));
        // The dial counts in hundredths, so 42 is stored as 0.42 in the plasma's property "4".
        // Setting a Qt control to the value it already has emits no change signal, so the number
        // chosen must differ from the form's initial one.
        window().producerWidget()->findChild<QDial*>("move1Dial")->setValue(42);
        QCOMPARE(engine().producer()->get_double("4"), 0.42);

        window().open(new Mlt::Producer(engine().profile(), "tone"));
        auto tone = qobject_cast<ToneProducerWidget*>(window().producerWidget());
        QVERIFY(tone);
        tone->findChild<QSpinBox*>("frequencySpinBox")->setValue(440);
        QCOMPARE(engine().producer()->get_int("frequency"), 440);
        // The edit must also refresh the description stored on the producer, so it is compared
        // with what the form now reports.
        QCOMPARE(QString::fromUtf8(engine().producer()->get("orvanta:detail")),
                 tone->detail());

        window().open(new Mlt::Producer(engine().profile(), "frei0r.test_pat_B"));
        auto bars = qobject_cast<ColorBarsWidget*>(window().producerWidget());
        QVERIFY(bars);
        // Choosing an entry from code does not emit the combo box's activated signal, which is
        // reserved for the user, so the slot is invoked by name. Index 6 is stored unchanged in
        // property "0", and the caption follows the chosen pattern.
        QMetaObject::invokeMethod(bars, "on_comboBox_activated", Q_ARG(int, 6));
        QCOMPARE(engine().producer()->get_int("0"), 6);
        QCOMPARE(QString::fromUtf8(engine().producer()->get("orvanta:caption")),
                 QStringLiteral("FuBK"));
    }
};

ORVANTA_TEST_MAIN(TestSourcePanelsWindow)

#include "tst_sourcepanelswindow.moc"
