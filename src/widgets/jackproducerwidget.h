#ifndef JACKPRODUCERWIDGET_H
#define JACKPRODUCERWIDGET_H

#include "abstractproducerwidget.h"

#include <QWidget>

// The form of a JACK capture: a JACK client named after the program, whose
// input ports the user connects with the JACK tools. It has no settings; it
// serves as a clip panel of its own and as an entry of the video capture
// forms' audio input.
class JackProducerWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    static const char* const kResource;

    explicit JackProducerWidget(QWidget* parent = nullptr);
    ~JackProducerWidget() override;

    // As MLT makes it: invalid while no JACK server runs.
    Mlt::Producer* producer(Mlt::Profile& profile) override;
};

#endif // JACKPRODUCERWIDGET_H
