/*
 * Picks steps at random in proportion to their weights and runs each between two optional
 * callbacks, starting from a seed so that the same picks can be repeated.
 */
#include "randomwalk.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QtGlobal>

namespace OrvantaTest {

namespace {

// An unset variable or one that is no whole number gives the fallback; 0 is taken as given.
int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

int RandomWalk::below(int bound)
{
    return bound > 0 ? int(m_random.bounded(bound)) : 0;
}

void RandomWalk::run(const QVector<Step>& steps, int defaultCount,
                     const std::function<void()>& beforeEach, const std::function<void()>& afterEach)
{
    const int count = environmentNumber("ORVANTA_STRESS_STEPS", defaultCount);
    const int seed = environmentNumber("ORVANTA_STRESS_SEED", 1);
    m_random.seed(quint32(seed));
    qInfo("%d steps from seed %d", count, seed);

    QTimer modalWatch;
    // A step that opens a modal dialog blocks in its event loop, where this timer still fires and
    // ends it.
    QObject::connect(&modalWatch, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    modalWatch.start(50);

    int total = 0;
    for (const Step& step : steps)
        total += step.weight;
    const bool trace = qEnvironmentVariableIsSet("ORVANTA_STRESS_TRACE");
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        // With weights 3 and 2 a pick of 4 passes the first step, leaving 1, and lands on the
        // second.
        int pick = below(total);
        auto chosen = steps.cbegin();
        while (pick >= chosen->weight) {
            pick -= chosen->weight;
            ++chosen;
        }
        if (trace)
            qInfo("step %d at %lld ms: %s", i, clock.elapsed(), chosen->name);
        if (beforeEach)
            beforeEach();
        chosen->run();
        if (afterEach)
            afterEach();
    }
}

} // namespace OrvantaTest
