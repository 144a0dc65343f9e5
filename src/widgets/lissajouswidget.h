#ifndef LISSAJOUSWIDGET_H
#define LISSAJOUSWIDGET_H

#include "frei0rgeneratorwidget.h"

// The form of the Lissajous figure generator: the ratios of its two axes.
class LissajousWidget : public Frei0rGeneratorWidget
{
    Q_OBJECT

public:
    explicit LissajousWidget(QWidget* parent = nullptr);

private slots:
    void on_xratioDial_valueChanged(int value) { dialMoved(0, value); }
    void on_yratioDial_valueChanged(int value) { dialMoved(1, value); }
    void on_xratioSpinner_valueChanged(double value) { spinnerChanged(0, value); }
    void on_yratioSpinner_valueChanged(double value) { spinnerChanged(1, value); }
};

#endif // LISSAJOUSWIDGET_H
