#ifndef FILTERTESTCASE_H
#define FILTERTESTCASE_H

#include "filtertestutil.h"

#include <QMap>
#include <QObject>
#include <QScopedPointer>
#include <QString>

class MultitrackModel;
class QUndoStack;

namespace FilterTest {

// The base of the filter test classes: each case gets a fresh default
// timeline, an undo stack and a FilterBench recording the attached list's
// edits on it, so that no case sees another's filters or undo steps.
// No slots of its own: the test class decides when to set up and tear down.
class FilterTestCase : public QObject
{
protected:
    FilterTestCase();
    ~FilterTestCase() override;

    // Makes the timeline with the given entries (TimelineFixture::setEntries
    // text) on each track index, then the stack and the bench. False when
    // a track's entries could not be set.
    // With a QML folder the bench has the catalogue the program loads from
    // it.
    bool setUpTimeline(const QMap<int, QString>& entriesByTrack, const QString& qmlDir = QString());
    // Empties the stack while the model and the bench are still there (its
    // commands refer to both), then lets all three go.
    void tearDownTimeline();

    QScopedPointer<MultitrackModel> m_model;
    QScopedPointer<QUndoStack> m_stack;
    QScopedPointer<FilterBench> m_bench;
};

} // namespace FilterTest

#endif // FILTERTESTCASE_H
