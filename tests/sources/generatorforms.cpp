/*
 * Turns a class name into a newly allocated form without a parent, which the caller then owns. The
 * name is compared with seven literals in turn, exactly and with case, and one that matches none
 * of them falls through to null.
 */
#include "generatorforms.h"

#include "colorbarswidget.h"
#include "colorproducerwidget.h"
#include "isingwidget.h"
#include "lissajouswidget.h"
#include "noisewidget.h"
#include "plasmawidget.h"
#include "toneproducerwidget.h"

QWidget* makeGeneratorForm(const QString& className)
{
    if (className == QLatin1String("ColorProducerWidget"))
        return new ColorProducerWidget;
    if (className == QLatin1String("NoiseWidget"))
        return new NoiseWidget;
    if (className == QLatin1String("PlasmaWidget"))
        return new PlasmaWidget;
    if (className == QLatin1String("LissajousWidget"))
        return new LissajousWidget;
    if (className == QLatin1String("IsingWidget"))
        return new IsingWidget;
    if (className == QLatin1String("ColorBarsWidget"))
        return new ColorBarsWidget;
    if (className == QLatin1String("ToneProducerWidget"))
        return new ToneProducerWidget;
    return nullptr;
}
