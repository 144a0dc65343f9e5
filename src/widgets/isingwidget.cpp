/*
 * Passes a parameter table to the base form; its row order must match indexes 0 to 2 in the
 * header's slots.
 */
#include "isingwidget.h"

IsingWidget::IsingWidget(QWidget* parent)
    : Frei0rGeneratorWidget(QStringLiteral("IsingWidget"), tr("Ising Model"), "frei0r.ising0r",
                            {{"temp", tr("Noise Temperature"), 0},
                             {"borderGrowth", tr("Border Growth"), 100},
                             {"spontGrowth", tr("Spontaneous Growth"), 100}},
                            1, parent)
{
    finishSetup();
}
