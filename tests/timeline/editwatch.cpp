/*
 * Attaches a model tester and ten signal spies to one timeline model, so that a test can ask what
 * an edit announced. The spies fill up as the model emits; clear() empties them and isQuiet()
 * looks for an entry in any. Both walk the same ten spies, so a new spy has to be added to both
 * lists.
 */
#include "editwatch.h"

#include "multitrackmodel.h"

namespace {

// The spies need the argument types of dataChanged() registered before
// they are made.
MultitrackModel& registered(MultitrackModel& model)
{
    qRegisterMetaType<QVector<int>>("QVector<int>");
    return model;
}

} // namespace

// Members are initialised in the order of their declaration, and tester stands first, so
// registered() has run before the dataChanged spy is made. In QtTest mode a broken model rule
// fails the running test.
EditWatch::EditWatch(MultitrackModel& model)
    : tester(&registered(model), QAbstractItemModelTester::FailureReportingMode::QtTest)
    , modified(&model, &MultitrackModel::modified)
    , modelReset(&model, &QAbstractItemModel::modelReset)
    , rowsInserted(&model, &QAbstractItemModel::rowsInserted)
    , rowsRemoved(&model, &QAbstractItemModel::rowsRemoved)
    , dataChanged(&model, &QAbstractItemModel::dataChanged)
    , created(&model, &MultitrackModel::created)
    , loaded(&model, &MultitrackModel::loaded)
    , closed(&model, &MultitrackModel::closed)
    , durationChanged(&model, &MultitrackModel::durationChanged)
    , seeked(&model, &MultitrackModel::seeked)
{
}

void EditWatch::clear()
{
    for (QSignalSpy* spy : {&modified, &modelReset, &rowsInserted, &rowsRemoved, &dataChanged,
                            &created, &loaded, &closed, &durationChanged, &seeked})
        spy->clear();
}

bool EditWatch::isQuiet() const
{
    for (const QSignalSpy* spy : {&modified, &modelReset, &rowsInserted, &rowsRemoved,
                                  &dataChanged, &created, &loaded, &closed, &durationChanged,
                                  &seeked}) {
        if (!spy->isEmpty())
            return false;
    }
    return true;
}
