/*
 * Passes two rows to the base form, in the order the header's slots index them: X, then Y.
 */
#include "lissajouswidget.h"

LissajousWidget::LissajousWidget(QWidget* parent)
    : Frei0rGeneratorWidget(QStringLiteral("LissajousWidget"), tr("Lissajous"),
                            "frei0r.lissajous0r",
                            {{"xratio", tr("X Ratio"), 0}, {"yratio", tr("Y Ratio"), 0}}, 2,
                            parent)
{
    finishSetup();
}
