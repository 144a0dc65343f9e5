/*
 * Checks the three functions that read the warp state, file name and speed from an MLT producer.
 * Each data row describes a producer by four string properties; helpers() writes them onto a real
 * colour producer and compares the three answers with the row. In these rows the warp properties
 * count only for the exact service name timewarp; otherwise the file name comes from resource and
 * the speed is 1. MLT must be initialised before a producer is made, which initTestCase() does
 * once.
 */
#include "producerhelpers.h"
#include "testsupport.h"

#include <Mlt.h>

#include <QtTest/QtTest>

class TestProducerHelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(Mlt::Factory::init()); }

    void helpers_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("warpResource");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("warpSpeed");
        QTest::addColumn<bool>("isTimewarp");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<double>("speed");
        // A negative speed is reported by its magnitude: -0.5 comes back as 0.5. The name is taken
        // from warp_resource, so the 2.0: prefix in resource does not show up.
        QTest::newRow("reverse timewarp") << "timewarp" << "/m/a.mov" << "2.0:/m/a.mov" << "-0.5"
                                          << true << "/m/a.mov" << 0.5;
        QTest::newRow("forward timewarp") << "timewarp" << "/m/a.mov" << "2.0:/m/a.mov" << "2"
                                          << true << "/m/a.mov" << 2.0;
        QTest::newRow("timewarp without speed") << "timewarp" << "/m/a.mov" << "" << ""
                                                << true << "/m/a.mov" << 0.0;
        QTest::newRow("media clip") << "avformat" << "" << "/m/a.mov" << "-3" << false
                                    << "/m/a.mov" << 1.0;
        QTest::newRow("other case") << "Timewarp" << "/m/w.mov" << "/m/a.mov" << "4" << false
                                    << "/m/a.mov" << 1.0;
        QTest::newRow("no service") << "" << "" << "/m/a.mov" << "" << false << "/m/a.mov" << 1.0;
    }

    void helpers()
    {
        QFETCH(QString, service);
        QFETCH(QString, warpResource);
        QFETCH(QString, resource);
        QFETCH(QString, warpSpeed);
        QFETCH(bool, isTimewarp);
        QFETCH(QString, fileName);
        QFETCH(double, speed);
        Mlt::Profile profile;
        Mlt::Producer producer(profile, "color:black");
        QVERIFY(producer.is_valid());
        auto set = [&producer](const char* name, const QString& value) {
            // The colour producer starts with a service and resource of its own, so an empty cell
            // is written as a null pointer to clear them.
            if (value.isEmpty())
                producer.set(name, static_cast<const char*>(nullptr));
            else
                producer.set(name, value.toUtf8().constData());
        };
        set("mlt_service", service);
        set("warp_resource", warpResource);
        set("resource", resource);
        set("warp_speed", warpSpeed);

        QCOMPARE(ProducerIsTimewarp(&producer), isTimewarp);
        QCOMPARE(QString::fromUtf8(GetFilenameFromProducer(&producer)), fileName);
        QCOMPARE(GetSpeedFromProducer(&producer), speed);
    }

    void missingFileNameIsNull()
    {
        Mlt::Profile profile;
        Mlt::Producer producer(profile, "color:black");
        producer.set("mlt_service", "timewarp");
        // warp_resource is unset here, and the colour producer's own resource must not be returned
        // in its place.
        QVERIFY(!GetFilenameFromProducer(&producer));
    }
};

ORVANTA_TEST_CORE_MAIN(TestProducerHelpers)

#include "tst_producerhelpers.moc"
