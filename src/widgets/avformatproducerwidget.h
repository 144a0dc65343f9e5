#ifndef AVFORMATPRODUCERWIDGET_H
#define AVFORMATPRODUCERWIDGET_H

#include "abstractproducerwidget.h"

#include <QWidget>

class QAction;
class QKeyEvent;
class SharedFrame;

namespace Ui {
class AvformatProducerWidget;
}

// The advanced properties panel of a media-file clip: an avformat producer,
// or the timewarp producer wrapping one when the clip plays at another
// speed. It shows the file's streams and metadata and lets the user pick the
// video and audio stream, override the display aspect ratio, scan mode and
// field order, and shift the audio against the video.
//
// The panel never edits the clip it is given. It works on a temporary
// producer of the same file, made from the clip, onto which every control
// writes its property at once; OK hands that producer to the host, which
// takes over the agreed properties (MediaClipProducer::kPassList). A clip
// that is not on the timeline is shown by the player after OK.
//
// GUI thread only.
class AvformatProducerWidget : public QWidget, public AbstractProducerWidget
{
    Q_OBJECT

public:
    explicit AvformatProducerWidget(QWidget* parent = nullptr);
    ~AvformatProducerWidget() override;

    // A new producer of the clip's media file at the speed box's speed,
    // without anything the panel set; the caller owns it.
    Mlt::Producer* producer(Mlt::Profile& profile) override;
    // Builds the temporary producer from the clip and fills every control
    // from it; null empties the panel.
    void setProducer(Mlt::Producer* clip) override;

    // The producer the controls write to; owned by the panel, null while it
    // is empty. Replaced by every rebuild.
    Mlt::Producer* temporaryProducer() const { return m_tempProducer; }

    // The media file of the clip: the file itself also for a clip played
    // at another speed. Empty without a clip.
    QString mediaFile() const;
    // The actions of the actions menu, in menu order; "Show in Folder" only
    // for a file on this machine (not a stream address).
    QList<QAction*> menuActions() const;
    // The arguments of the media information and of the integrity check of
    // a file.
    static QStringList probeArguments(const QString& file);
    static QStringList checkArguments(const QString& file);

signals:
    // Cancel sends (false, null); OK sends (true, the temporary producer),
    // which stays the panel's and is valid until the panel is deleted or
    // given another clip. Null after OK on an empty panel, or when the
    // player refused the result.
    void advancedExited(bool bOK, Mlt::Producer* producer);
    // Sent in this order when the player took the rebuilt producer.
    void producerReopened();
    void producerChanged(Mlt::Producer* producer);

public slots:
    // Fills every control from the temporary producer. The frame is not
    // looked at: the display's signal only says that the file may now know
    // its picture size.
    void onFrameDisplayed(const SharedFrame& frame);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void on_resetButton_clicked();
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_videoTrackComboBox_activated(int index);
    void on_audioTrackComboBox_activated(int index);
    void on_scanComboBox_activated(int index);
    void on_fieldOrderComboBox_activated(int index);
    void on_aspectNumSpinBox_editingFinished();
    void on_aspectDenSpinBox_editingFinished();
    void on_durationSpinBox_editingFinished();
    void on_speedSpinBox_editingFinished();
    void on_syncSlider_valueChanged(int value);
    void on_notesTextEdit_textChanged();
    void on_menuButton_clicked();
    void on_actionOpenFolder_triggered();
    void on_actionCopyFullFilePath_triggered();
    void on_actionFFmpegInfo_triggered();
    void on_actionFFmpegIntegrityCheck_triggered();

private:
    // The temporary producer for a clip: its media file at its speed,
    // carrying its agreed properties, points, timeline mark and, for a
    // timeline clip, its filters.
    Mlt::Producer* createTempProducer(Mlt::Profile& profile);
    // Replaces the temporary producer by one at the speed box's speed that
    // carries what the old one had. Does not refresh the controls.
    Mlt::Producer* recreateTempProducer();
    // Hands p (taken over) to the player with the clip's points carried
    // across, and plays it from the clip's position.
    void reopen(Mlt::Producer* p);
    void onAspectEdited();
    // Decodes one picture of the temporary producer: only then does MLT
    // know the file's scan mode and field order.
    void probePicture();
    void setConnectedToDisplay(bool connected);

    Ui::AvformatProducerWidget* ui;
    QAction* m_actionOpenFolder;
    QAction* m_actionCopyFullFilePath;
    QAction* m_actionFFmpegInfo;
    QAction* m_actionFFmpegIntegrityCheck;
    Mlt::Producer* m_tempProducer = nullptr;
    // Set when the speed box finished editing after the last refresh; the
    // player's points are then rescaled to the new speed on OK.
    bool m_speedEdited = true;
    bool m_connectedToDisplay = false;
};

#endif // AVFORMATPRODUCERWIDGET_H
