#ifndef ISINGWIDGET_H
#define ISINGWIDGET_H

#include "frei0rgeneratorwidget.h"

// The form of the Ising model generator: its temperature and the two ways
// its regions grow.
class IsingWidget : public Frei0rGeneratorWidget
{
    Q_OBJECT

public:
    explicit IsingWidget(QWidget* parent = nullptr);

private slots:
    void on_tempDial_valueChanged(int value) { dialMoved(0, value); }
    void on_borderGrowthDial_valueChanged(int value) { dialMoved(1, value); }
    void on_spontGrowthDial_valueChanged(int value) { dialMoved(2, value); }
    void on_tempSpinner_valueChanged(double value) { spinnerChanged(0, value); }
    void on_borderGrowthSpinner_valueChanged(double value) { spinnerChanged(1, value); }
    void on_spontGrowthSpinner_valueChanged(double value) { spinnerChanged(2, value); }
};

#endif // ISINGWIDGET_H
