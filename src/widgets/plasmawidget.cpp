/*
 * Describes the plasma form to its base class as a table of six rows, whose order gives the
 * indexes 0 to 5 that the slots in the header pass on.
 */
#include "plasmawidget.h"

PlasmaWidget::PlasmaWidget(QWidget* parent)
    : Frei0rGeneratorWidget(QStringLiteral("PlasmaWidget"), tr("Plasma"), "frei0r.plasma",
                            {{"speed1", tr("Speed 1"), 100},
                             {"speed2", tr("Speed 2"), 100},
                             {"speed3", tr("Speed 3"), 100},
                             {"speed4", tr("Speed 4"), 100},
                             {"move1", tr("Move 1"), 100},
                             {"move2", tr("Move 2"), 100}},
                            2, parent)
{
    finishSetup();
}
