#ifndef NETWORKPRODUCERWIDGET_H
#define NETWORKPRODUCERWIDGET_H

#include "abstractproducerwidget.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class ServicePresetWidget;

// The form of a network stream: the address the user types goes to the
// engine's loader as it stands. It keeps no producer; Apply opens a new one
// in the player.
class NetworkProducerWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit NetworkProducerWidget(QWidget* parent = nullptr);

    // The caller owns the producer, which may be invalid (an address that
    // cannot be opened): the one who opens it reports that.
    Mlt::Producer* producer(Mlt::Profile& profile) override;
    // Offers Apply and shows the producer's address; keeps no wrapper.
    void setProducer(Mlt::Producer* producer) override;
    Mlt::Properties* getPreset() const override;
    void loadPreset(Mlt::Properties& preset) override;

private slots:
    void on_applyButton_clicked();
    void on_preset_selected(void* p);
    void on_preset_saveClicked();

private:
    QLabel* m_title;
    ServicePresetWidget* m_preset;
    QLineEdit* m_url;
    QPushButton* m_apply;
};

#endif // NETWORKPRODUCERWIDGET_H
