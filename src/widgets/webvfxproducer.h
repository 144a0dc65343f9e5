#ifndef WEBVFXPRODUCER_H
#define WEBVFXPRODUCER_H

#include "abstractproducerwidget.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

// The properties panel of a clip that renders a web page: the page it
// shows, whether the page's background is transparent and whether the page
// drives the renderer through its script extension. The choices take
// effect when Reload rebuilds the clip.
//
// A web page producer's resource is the page's path, with "plain:" in
// front when the page does not use the extension; the engine's service is
// named by "webvfx:" before that.
class WebvfxProducer : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit WebvfxProducer(QWidget* parent = nullptr);

    // The caller owns the producer, which is invalid where the engine has no
    // web page renderer.
    Mlt::Producer* producer(Mlt::Profile& profile) override;
    void setProducer(Mlt::Producer* producer) override;

    // "webvfx:" + ("plain:" unless the page uses the extension) + page.
    static QString resourceFor(const QString& page, bool usesExtension);

signals:
    // A clip of the timeline was rebuilt: the argument is the new producer,
    // which the timeline puts in the clip's place.
    void producerChanged(Mlt::Producer* producer);

private slots:
    void on_reloadButton_clicked();

private:
    QLabel* m_urlLabel;
    QCheckBox* m_transparent;
    QCheckBox* m_webvfx;
    QPushButton* m_reload;
};

#endif // WEBVFXPRODUCER_H
