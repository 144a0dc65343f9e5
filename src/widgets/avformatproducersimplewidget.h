#ifndef AVFORMATPRODUCERSIMPLEWIDGET_H
#define AVFORMATPRODUCERSIMPLEWIDGET_H

#include "abstractproducerwidget.h"

#include <QPointer>
#include <QScopedPointer>
#include <QTimer>
#include <QWidget>

class QDockWidget;
class QGraphicsOpacityEffect;
class QKeyEvent;
class SharedFrame;
namespace Ui {
class AvformatProducerSimpleWidget;
}

// The properties panel of a clip that plays a media file: its name, its
// points and its speed. Apply rebuilds the clip at the speed in the box
// (through MLT's timewarp producer at any speed but 1) and hands it to the
// timeline (a clip of the timeline, one undo step there) or reopens it in
// the player. Advanced opens the full panel of the clip's streams in a
// floating dock and applies what it confirms.
//
// The panel edits a temporary producer of the same file, never the clip
// itself: until Apply nothing the user does reaches the project.
class AvformatProducerSimpleWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit AvformatProducerSimpleWidget(QWidget* parent = nullptr);
    ~AvformatProducerSimpleWidget() override;

    // This panel never makes a new source: null.
    Mlt::Producer* producer(Mlt::Profile& profile) override;
    void setProducer(Mlt::Producer* producer) override;
    // Shows the points of producer if it is the one the panel holds
    // already (the clip selected again, or another clip sharing its
    // producer) and returns true; false, and nothing changes, for another
    // producer.
    bool refresh(Mlt::Producer* producer);

    // A new producer of source's file at speed with source's carried
    // properties, points and timeline mark; the caller owns it.
    static Mlt::Producer* createProducer(Mlt::Profile& profile, Mlt::Producer* source, double speed);
    // Makes the producer (owned from here on) the player's and this panel's
    // clip.
    void reopen(Mlt::Producer* producer);

    // The working copy the controls show and Apply builds from; null while
    // the panel is empty.
    Mlt::Producer* temporaryProducer() const { return m_tempProducer.data(); }
    // The floating dock of the advanced panel, once Advanced was pressed.
    QDockWidget* advancedDock() const { return m_advancedDock; }
    bool isFlashing() const { return m_flashTimer.isActive(); }
    double flashOpacity() const { return m_flashOpacity; }

signals:
    void producerChanged(Mlt::Producer* producer);
    void producerReopened();
    // A message for the window's status line (the clip's media no longer
    // opens).
    void showStatusMessage(const QString& message);

public slots:
    void onFrameDisplayed(const SharedFrame& frame);

private slots:
    void on_speedSpinBox_editingFinished();
    void on_advanced_clicked();
    void on_resetButton_clicked();
    void on_okButton_clicked();
    void okButtonFlash();
    void on_advanced_exited(bool confirmed, Mlt::Producer* changed);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Fills the controls from the temporary producer.
    void refill();
    void stopTimer();
    void connectToDisplay();
    void disconnectFromDisplay();
    void apply(double speed);

    QScopedPointer<Ui::AvformatProducerSimpleWidget> ui;
    bool m_speedEdited = true;
    QScopedPointer<Mlt::Producer> m_tempProducer;
    QTimer m_flashTimer;
    bool m_flashFalling = false;
    double m_flashOpacity = 1.0;
    QGraphicsOpacityEffect* m_opacityEffect = nullptr;
    QPointer<QDockWidget> m_advancedDock;
};

#endif // AVFORMATPRODUCERSIMPLEWIDGET_H
