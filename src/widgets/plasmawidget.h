/*
 * Ties the dials and spinners of six parameters to the base class by index: each slot stands for
 * one control and forwards its new value, with the parameter's number, to dialMoved() or
 * spinnerChanged().
 */
#ifndef PLASMAWIDGET_H
#define PLASMAWIDGET_H

#include "frei0rgeneratorwidget.h"

// The form of the plasma generator: four speeds and two moves.
class PlasmaWidget : public Frei0rGeneratorWidget
{
    Q_OBJECT

public:
    explicit PlasmaWidget(QWidget* parent = nullptr);

private slots:
    // The number is the row in the constructor's table: speed1 is 0, move1 is 4. If the table is
    // reordered and these are not, a dial sets another parameter.
    void on_speed1Dial_valueChanged(int value) { dialMoved(0, value); }
    void on_speed2Dial_valueChanged(int value) { dialMoved(1, value); }
    void on_speed3Dial_valueChanged(int value) { dialMoved(2, value); }
    void on_speed4Dial_valueChanged(int value) { dialMoved(3, value); }
    void on_move1Dial_valueChanged(int value) { dialMoved(4, value); }
    void on_move2Dial_valueChanged(int value) { dialMoved(5, value); }
    void on_speed1Spinner_valueChanged(double value) { spinnerChanged(0, value); }
    void on_speed2Spinner_valueChanged(double value) { spinnerChanged(1, value); }
    void on_speed3Spinner_valueChanged(double value) { spinnerChanged(2, value); }
    void on_speed4Spinner_valueChanged(double value) { spinnerChanged(3, value); }
    void on_move1Spinner_valueChanged(double value) { spinnerChanged(4, value); }
    void on_move2Spinner_valueChanged(double value) { spinnerChanged(5, value); }
};

#endif // PLASMAWIDGET_H
