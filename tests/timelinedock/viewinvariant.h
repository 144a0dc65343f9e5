#ifndef VIEWINVARIANT_H
#define VIEWINVARIANT_H

#include <QStringList>
#include <QtTest/QTest>

class TimelineDock;

// Checks that the timeline view the dock shows agrees with the model and
// the MLT tractor: for each track row, one clip item per entry, each with
// the row's track, its entry's index, and its start and length in frames,
// drawn at x = start and width = length in pixels of the view's scale; and
// the model's start and length roles equal the playlist's. Each problem
// found is one line of the result. A dock that shows another document than
// the program's timeline view has nothing to check.
QStringList viewProblems(TimelineDock& dock);

#define VERIFY_VIEW(dock)                                                                          \
    do {                                                                                           \
        const QStringList viewProblems_ = viewProblems(dock);                                      \
        QVERIFY2(viewProblems_.isEmpty(), qPrintable(viewProblems_.join(QLatin1Char('\n'))));     \
    } while (false)

#endif // VIEWINVARIANT_H
