#ifndef ABSTRACTPRODUCERWIDGET_H
#define ABSTRACTPRODUCERWIDGET_H

#include <QScopedPointer>
#include <QString>

class QLabel;
class QWidget;

namespace Mlt {
class Producer;
class Profile;
class Properties;
} // namespace Mlt

// What every producer panel offers its hosts (the clip properties page and
// the dialog of generated sources): a panel is a QWidget first and this
// interface second, and a host that knows the panel only as a widget
// reaches it with dynamic_cast.
//
// A panel may declare the signals producerChanged(Mlt::Producer*) (it
// changed or replaced its producer) and producerReopened() (it opened a
// rebuilt producer in the player itself); hosts look them up by signature
// in the panel's meta-object.
class AbstractProducerWidget
{
public:
    AbstractProducerWidget();
    virtual ~AbstractProducerWidget();

    // A new producer for the profile, built from the panel's controls; the
    // caller owns it. Never null, but possibly invalid.
    virtual Mlt::Producer* producer(Mlt::Profile& profile) = 0;
    // The producer to show and edit. Loads its values into the controls,
    // then keeps a second wrapper on the same service (not a copy), so that
    // the panel's edits change what the host shows. Does not take ownership
    // of the argument; null leaves the panel without a producer.
    virtual void setProducer(Mlt::Producer* producer);
    // The panel's parameters as a new property set the caller owns.
    virtual Mlt::Properties* getPreset() const;
    virtual void loadPreset(Mlt::Properties& preset);

    // The bold, centred title at the top of a panel, with its object name.
    static QLabel* titleLabel(const QString& text, const QString& objectName, QWidget* parent);

    // The wrapper kept by setProducer(), or null.
    Mlt::Producer* heldProducer() const { return m_producer.data(); }

protected:
    // Rebuilds the producer from the controls and plays the new one in place
    // of the one shown, for panels whose every change replaces the producer
    // (a capture device). The panel keeps a wrapper of its own on the new
    // service and returns it, for the panel to announce; null, and nothing
    // changes, while the panel holds no producer.
    Mlt::Producer* replaceShownProducer();

    QScopedPointer<Mlt::Producer> m_producer;

private:
    Q_DISABLE_COPY(AbstractProducerWidget)
};

#endif // ABSTRACTPRODUCERWIDGET_H
