#ifndef VIEWINVARIANT_H
#define VIEWINVARIANT_H

#include <QPair>
#include <QSet>
#include <QStringList>
#include <QtTest/QTest>

class QQuickItem;
class TimelineDock;

// The timeline view makes clip items only for the entries near what it
// shows. An entry is "in view" when the part of the tracks the view shows
// overlaps where the entry is drawn: from x = start to x = start + length
// (at least one pixel) in pixels of the view's scale.
using ViewEntry = QPair<int, int>; // row, entry

// The clip items the view has made now.
QList<QQuickItem*> clipItems(TimelineDock& dock);
// The entries of the model that are in view, and the entries whose item
// is in view (by where the item is drawn).
QSet<ViewEntry> entriesInView(TimelineDock& dock);
QSet<ViewEntry> itemsInView(TimelineDock& dock);
// The part of the tracks' content the view shows, in pixels; empty when
// the dock shows no timeline view.
QPair<qreal, qreal> shownPixels(TimelineDock& dock);

// Checks that the timeline view the dock shows agrees with the model and
// the MLT tractor: each entry in view has a clip item; each item the view
// made (in view or not) is the only one of its entry, with the row's
// track, the entry's index, its start, length and kind, drawn at x = start
// and width = length in pixels of the view's scale; and the model's start
// and length roles equal the playlist's. Each problem found is one line of
// the result. A dock that shows another document than the program's
// timeline view has nothing to check; a view that shows no part of the
// tracks could check nothing and is a problem itself.
QStringList viewProblems(TimelineDock& dock);

#define VERIFY_VIEW(dock)                                                                          \
    do {                                                                                           \
        const QStringList viewProblems_ = viewProblems(dock);                                      \
        QVERIFY2(viewProblems_.isEmpty(), qPrintable(viewProblems_.join(QLatin1Char('\n'))));     \
    } while (false)

#endif // VIEWINVARIANT_H
