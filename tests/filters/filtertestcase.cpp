/*
 * Builds a test's model, stack and bench in dependency order, the bench last because it takes the
 * other two, and releases them in reverse.
 */
#include "filtertestcase.h"

#include "timelinefixture.h"

#include "multitrackmodel.h"

#include <QUndoStack>

namespace FilterTest {

FilterTestCase::FilterTestCase() = default;

FilterTestCase::~FilterTestCase()
{
    // Member destruction alone would delete the bench before the stack dropped its commands.
    tearDownTimeline();
}

bool FilterTestCase::setUpTimeline(const QMap<int, QString>& entriesByTrack, const QString& qmlDir)
{
    m_model.reset(new MultitrackModel);
    TimelineFixture::makeDefaultTimeline(*m_model);
    for (auto it = entriesByTrack.cbegin(); it != entriesByTrack.cend(); ++it) {
        if (!TimelineFixture::setEntries(*m_model, it.key(), it.value()))
            return false;
    }
    m_model->adjustBackgroundDuration();
    m_stack.reset(new QUndoStack);
    m_bench.reset(new FilterBench(*m_model, m_stack.data(), qmlDir));
    return true;
}

void FilterTestCase::tearDownTimeline()
{
    // Null after an earlier teardown, as when a test tears down itself and the destructor follows.
    if (m_stack)
        m_stack->clear();
    m_bench.reset();
    m_stack.reset();
    m_model.reset();
}

} // namespace FilterTest
