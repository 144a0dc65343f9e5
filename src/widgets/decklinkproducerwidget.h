#ifndef DECKLINKPRODUCERWIDGET_H
#define DECKLINKPRODUCERWIDGET_H

#include "abstractproducerwidget.h"

#include <QWidget>

class QComboBox;
class QLabel;

// The form for live capture from SDI and HDMI cards. The card's producer is
// wrapped in MLT's "consumer" producer, which is given the MLT profile of
// the chosen signal mode ("auto" to detect it), so that the capture runs in
// its own video mode whatever the project's is.
//
// In the properties dock a change of card or signal mode builds a new
// capture and makes it the player's producer; in the dialog of new sources
// it only changes the controls.
class DecklinkProducerWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit DecklinkProducerWidget(QWidget* parent = nullptr);

    // The capture of the chosen card; without a card the error producer
    // that says so.
    Mlt::Producer* producer(Mlt::Profile& profile) override;
    // "card" and "profile", the indexes of the two lists.
    Mlt::Properties* getPreset() const override;
    // Takes a preset (indexes) or a capture producer (card number in the
    // resource, profile by name); what a set does not say stays.
    void loadPreset(Mlt::Properties& preset) override;

    // The card number of the current entry, -1 without cards.
    int currentCard() const;

signals:
    void producerChanged(Mlt::Producer* producer);

private slots:
    void on_deviceCombo_activated(int index);
    void on_profileCombo_activated(int index);

private:
    void onChanged();
    void selectCard(int card);

    QComboBox* m_deviceCombo;
    QComboBox* m_profileCombo;
    QLabel* m_note;
};

#endif // DECKLINKPRODUCERWIDGET_H
