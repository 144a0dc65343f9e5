#ifndef ORVANTA_RANDOMWALK_H
#define ORVANTA_RANDOMWALK_H

#include <QRandomGenerator>
#include <QVector>

#include <functional>

namespace OrvantaTest {

// A seeded walk through weighted steps, as the stress tests take the
// program: a person's clicks in a random order that a seed repeats.
//
// ORVANTA_STRESS_STEPS and ORVANTA_STRESS_SEED give the number of steps and
// the seed; ORVANTA_STRESS_TRACE prints each step as it starts (kept off by
// default: a crash report names the step through the log's last lines).
// While the walk runs, a modal dialog that asks a person is rejected, as
// the person who closes it would.
class RandomWalk
{
public:
    struct Step
    {
        const char* name;
        std::function<void()> run;
        int weight;
    };

    // A number in [0, bound), from the walk's generator; 0 for no bound.
    int below(int bound);

    // Runs the steps, each followed by afterEach. Seeds the generator first.
    void run(const QVector<Step>& steps, int defaultCount,
             const std::function<void()>& beforeEach, const std::function<void()>& afterEach);

private:
    QRandomGenerator m_random;
};

} // namespace OrvantaTest

#endif // ORVANTA_RANDOMWALK_H
