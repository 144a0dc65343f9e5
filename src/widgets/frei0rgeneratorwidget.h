#ifndef FREI0RGENERATORWIDGET_H
#define FREI0RGENERATORWIDGET_H

#include "abstractproducerwidget.h"

#include <QList>
#include <QString>
#include <QWidget>

class QDial;
class QDoubleSpinBox;
class QLabel;
class ServicePresetWidget;

// The frame of the forms of frei0r generators whose parameters all lie in
// 0.00..1.00: a highlighted title, the preset row and one dial with a spin
// box per parameter, both showing the same value. The producer made carries
// each parameter under its index in the plug-in's list ("0", "1", ...) and
// the title as caption and detail.
//
// Without a producer (a page of the dialog of new sources) only the
// controls change. With one (the clip properties page) every move of a dial
// is written into the producer at once and announced by producerChanged().
//
// A subclass names its object before it builds the frame, so that the
// preset row takes that name as its folder, declares the on_<x>Dial and
// on_<x>Spinner slots its controls connect to by name, and calls
// finishSetup() at the end of its constructor.
class Frei0rGeneratorWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    struct Parameter
    {
        const char* name; // "speed1": speed1Label, speed1Dial, speed1Spinner
        QString title;
        int initial; // 0..100
    };

    Mlt::Producer* producer(Mlt::Profile& profile) override;
    Mlt::Properties* getPreset() const override;
    // With a producer held, the parameters whose value changes are written
    // into it and announced once for the whole set, so the producer never
    // shows a mix of the old and the new set.
    void loadPreset(Mlt::Properties& preset) override;

    // The dial position showing a value: the nearest one, so that every
    // position survives the trip to the spin box and back.
    static int dialPosition(double value);
    // A parameter as the producer and the presets hold it: two decimals,
    // whatever the locale.
    static QString parameterText(double value);

signals:
    void producerChanged(Mlt::Producer* producer);

public slots:
    void on_preset_selected(void* p);
    void on_preset_saveClicked();

protected:
    // service: the frei0r producer ("frei0r.plasma"); columns: parameters
    // per row.
    Frei0rGeneratorWidget(const QString& formName, const QString& title, const char* service,
                          const QList<Parameter>& parameters, int columns, QWidget* parent);
    ~Frei0rGeneratorWidget() override;

    void finishSetup();

    // The bodies of the subclass's named slots.
    void dialMoved(int index, int position);
    void spinnerChanged(int index, double value);

private:
    struct Pair
    {
        QDial* dial;
        QDoubleSpinBox* spinner;
    };

    QByteArray m_service;
    QLabel* m_title;
    ServicePresetWidget* m_preset;
    QList<Pair> m_pairs;
    // While a preset loads into a held producer: the dials write without
    // announcing, and whether any of them wrote.
    bool m_loading = false;
    bool m_changedWhileLoading = false;
};

#endif // FREI0RGENERATORWIDGET_H
