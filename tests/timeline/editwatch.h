#ifndef EDITWATCH_H
#define EDITWATCH_H

#include "timelineinvariant.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest/QTest>

class MultitrackModel;

// Watches a timeline model through a test: Qt's model tester checks every
// signal the model sends against what it reports, and spies count what an
// edit announced. An edit announces its rows and data, never resets the
// model and ends with exactly one modified().
class EditWatch
{
public:
    explicit EditWatch(MultitrackModel& model);

    // Forgets what was seen so far (after building a fixture).
    void clear();
    // Nothing at all was announced since the last clear().
    bool isQuiet() const;

    QAbstractItemModelTester tester;
    QSignalSpy modified;
    QSignalSpy modelReset;
    QSignalSpy rowsInserted;
    QSignalSpy rowsRemoved;
    QSignalSpy dataChanged;
    QSignalSpy created;
    QSignalSpy loaded;
    QSignalSpy closed;
    QSignalSpy durationChanged;
    QSignalSpy seeked;
};

// One complete edit since the last check: one modified(), no reset, and a
// timeline that passes the invariant with the given checks. Starts the
// next watch.
#define VERIFY_EDIT_CHECKS(watch, model, checks)                                                   \
    do {                                                                                           \
        QCOMPARE((watch).modelReset.count(), 0);                                                   \
        QCOMPARE((watch).modified.count(), 1);                                                     \
        VERIFY_TIMELINE_CHECKS(model, checks);                                                     \
        (watch).clear();                                                                           \
    } while (false)

#define VERIFY_EDIT(watch, model) VERIFY_EDIT_CHECKS(watch, model, TimelineInvariant::DefaultChecks)

// A refused request: nothing announced, the timeline still sound.
#define VERIFY_NO_EDIT(watch, model)                                                               \
    do {                                                                                           \
        QVERIFY2((watch).isQuiet(), "the model announced a change");                               \
        VERIFY_TIMELINE_CHECKS(model, TimelineInvariant::BasicChecks);                             \
    } while (false)

#endif // EDITWATCH_H
