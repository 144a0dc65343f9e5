#include "enginecriticalsection.h"
#include "commandtestutil.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelineinvariant.h"

#include "audiolevelstask.h"
#include "multitrackmodel.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <Mlt.h>

#include <QApplication>
#include <QThreadPool>
#include <QUndoStack>
#include <QtTest>

#include <clocale>
#include <cstdio>
#include <random>

using namespace CommandTest;

// Commands, undos and redos while the engine plays the timeline: the
// command base must keep the consumer's threads off the services it
// changes (run it under AddressSanitizer too).
class TestCommandsStress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(CommandTest::startEngine());
    }

    void cleanupTestCase()
    {
        // The consumer's threads and the level tasks end before the
        // process takes MLT down.
        AudioLevelsTask::closeAll();
        QThreadPool::globalInstance()->waitForDone();
        Mlt::Controller::destroy();
    }

    void editsWhilePlaying_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::newRow("seed 7") << 7u;
        QTest::newRow("seed 2024") << 2024u;
    }

    void editsWhilePlaying()
    {
        QFETCH(uint, seed);
        Mlt::Controller& controller = *Mlt::Controller::singleton();
        MultitrackModel model;
        QUndoStack stack;
        makeProject(model);
        QCOMPARE(controller.setProducer(new Mlt::Producer(*model.tractor())), 0);
        QVERIFY(controller.consumer());
        controller.play();

        std::mt19937 random(seed);
        QStringList log;
        int step = 0;
        auto check = [&]() {
            // Let the consumer's queued signals reach the GUI thread now and
            // then, as a running program would.
            if (++step % 10 == 0)
                QCoreApplication::processEvents();
            // The check reads the playing timeline's services, so it waits
            // for the engine like an edit does: MLT's render threads write
            // properties of those services as they go.
            w_enter_critical();
            const QString problems = TimelineInvariant::problems(model, TimelineInvariant::BasicChecks)
                                         .join(QLatin1Char('\n'));
            w_leave_critical();
            return problems;
        };
        const QString problem = runRandomSteps(model, stack, random, 300, log, check);
        QVERIFY2(problem.isEmpty(), qPrintable(log.join('\n') + "\n" + problem));
        QVERIFY(controller.consumer() && !controller.consumer()->is_stopped());
        // How far playback got while the edits ran, for the record.
        std::fprintf(stderr, "played to frame %d\n", controller.consumer()->position());

        controller.pause();
        controller.close();
        stack.clear();
    }
};

ORVANTA_TEST_MAIN(TestCommandsStress)

#include "tst_commandsstress.moc"
