#ifndef GENERATORFORMS_H
#define GENERATORFORMS_H

#include <QString>

class QWidget;

// A new form of the generated sources by its class name (PlasmaWidget,
// ToneProducerWidget, ...), so that a table of cases can name the forms it
// runs through; null for a name it does not know.
QWidget* makeGeneratorForm(const QString& className);

#endif // GENERATORFORMS_H
