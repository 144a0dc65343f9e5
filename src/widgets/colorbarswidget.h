#ifndef COLORBARSWIDGET_H
#define COLORBARSWIDGET_H

#include "abstractproducerwidget.h"

#include <QWidget>

class QComboBox;
class QLabel;

// The form of the test pattern generator: which pattern it draws. The
// pattern's aspect type follows the profile's pixel shape when a producer is
// made.
class ColorBarsWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit ColorBarsWidget(QWidget* parent = nullptr);

    Mlt::Producer* producer(Mlt::Profile& profile) override;
    Mlt::Properties* getPreset() const override;
    void loadPreset(Mlt::Properties& preset) override;

    // The pattern plug-in's aspect type for a sample aspect ratio as a
    // profile stores it; false when the pixels are of no type it knows
    // (square ones among them).
    static bool aspectType(int sampleAspectNum, int sampleAspectDen, double* type);

signals:
    void producerChanged(Mlt::Producer* producer);

private slots:
    void on_comboBox_activated(int index);

private:
    QLabel* m_title;
    QComboBox* m_comboBox;
};

#endif // COLORBARSWIDGET_H
