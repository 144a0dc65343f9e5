#ifndef IMAGEPRODUCERWIDGET_H
#define IMAGEPRODUCERWIDGET_H

#include "abstractproducerwidget.h"

#include <QScopedPointer>
#include <QWidget>

namespace Ui {
class ImageProducerWidget;
}

// The properties panel of a still-image clip: the picture's file and size,
// the clip's duration, its pixel aspect ratio, and whether the file is the
// first picture of a numbered sequence (each picture held for a number of
// frames).
//
// Edits go into a temporary producer of the same file, never into the clip:
// Apply is the one place where the clip changes. It rebuilds the clip from
// the temporary producer and reopens it in the player, or, for a clip of
// the timeline, hands it to the timeline. Reset goes back to a fresh
// producer of the picture at the default image duration; Set Default makes
// the shown duration that default.
class ImageProducerWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    // The properties the temporary producer takes from the clip, and those
    // Apply takes from the temporary producer (the clip's points are the
    // duration box's business there). Names split at commas and blanks, as
    // MLT's pass_list reads them.
    static const char* const kTemporaryList;
    static const char* const kApplyList;

    explicit ImageProducerWidget(QWidget* parent = nullptr);
    ~ImageProducerWidget() override;

    // A new producer through MLT's loader on the clip's resource; the
    // caller owns it. Invalid while the panel holds no clip.
    Mlt::Producer* producer(Mlt::Profile& profile) override;
    void setProducer(Mlt::Producer* producer) override;

    // producer() with the temporary list copied from the clip.
    Mlt::Producer* createTempProducer(Mlt::Profile& profile);
    // Makes the producer (owned from here on) the player's and this panel's
    // clip, with the duration in the box.
    void reopen(Mlt::Producer* producer);

    // The working copy the controls edit; null while the panel is empty.
    Mlt::Producer* temporaryProducer() const { return m_tempProducer.data(); }

signals:
    void producerChanged(Mlt::Producer* producer);
    void producerReopened();
    // A message for the window's status line, shown for the given time.
    void showStatusMessage(const QString& message, int timeoutSeconds);

public slots:
    // The player's out point moved: the clip lasts up to it.
    void setOutPoint(int duration);

private slots:
    void on_aspectNumSpinBox_valueChanged(int);
    void on_aspectDenSpinBox_valueChanged(int);
    void on_durationSpinBox_editingFinished();
    void on_sequenceCheckBox_clicked(bool checked);
    void on_repeatSpinBox_editingFinished();
    void on_defaultDurationButton_clicked();
    void on_resetButton_clicked();
    void on_okButton_clicked();
    void on_cancelButton_clicked();

private:
    void applyAspect();
    // A sequence lasts its pictures times the frames each is held.
    void fitSequenceLength(int pictures);
    double fps() const;

    QScopedPointer<Ui::ImageProducerWidget> ui;
    QScopedPointer<Mlt::Producer> m_tempProducer;
};

#endif // IMAGEPRODUCERWIDGET_H
