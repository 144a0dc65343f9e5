#ifndef RECORDDIALOG_H
#define RECORDDIALOG_H

#include <QDateTime>
#include <QDialog>
#include <QScopedPointer>
#include <QString>
#include <QTime>

#include <Mlt.h>

class AbstractJob;
class EncodeJob;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

// "Record Audio": records an audio input to a WAV file. After the user has
// chosen the file, a countdown of 3, 2, 1, 0 covers the dialog; then MLT's
// renderer captures the device (an ALSA input) into the file in a child
// process while a clock counts up, until the user stops it or closes the
// dialog. A recording that left sound in its file is announced with
// recorded(), so that the caller can open it.
//
// The render document is the engine's XML of the capture producer with one
// consumer element after the profile, which writes the WAV file.
//
// GUI thread only.
class RecordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RecordDialog(QWidget* parent = nullptr);
    // Ends a recording that runs; what the renderer has written stays.
    ~RecordDialog() override;

    // The capture resource of an ALSA input ("default", "hw:0,0", "null").
    static QString audioResource(const QString& device);
    // The render document that records producer into target; empty when
    // the producer is not valid (the engine would write its current
    // producer instead).
    static QString recordingXml(Mlt::Producer* producer, const QString& target);
    // The ALSA capture inputs of this machine: the default input first, then
    // each card's capture device.
    static QList<QPair<QString, QString>> audioInputs();

    // The render of the recording that is pending or runs; null when idle.
    AbstractJob* job() const;
    // The last file a recording left sound in, or empty.
    QString recordedFile() const { return m_recordedFile; }

signals:
    void recorded(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_startRecordButton_clicked();
    void on_stopRecordButton_clicked();
    void countdown_callback();
    void startRecord();
    void updateDuration_callback();
    void onFinished(AbstractJob* job, bool isSuccess);

private:
    // Opens the chosen input in the recording's video mode; false when it
    // cannot be opened.
    bool createAudioProducer();
    void showError(const QString& text);

    QComboBox* m_audioInputComboBox;
    QPushButton* m_startRecordButton;
    QPushButton* m_stopRecordButton;
    QLabel* m_durationLabel;
    QLabel* m_maskLabel;
    QLabel* m_errorLabel;

    // The input keeps a pointer to the profile it was opened with: the
    // profile is declared first so that it goes after the input.
    QScopedPointer<Mlt::Profile> m_profile;
    QScopedPointer<Mlt::Producer> m_producer;
    EncodeJob* m_job = nullptr;
    QString m_target;
    QString m_recordedFile;
    // When the renderer was started: a file older than that (give or take
    // the file system's coarse clock) was not written by this recording.
    QDateTime m_startedAt;
    QTimer* m_countdownTimer;
    int m_countdown = 3;
    QTimer* m_durationTimer;
    QTime m_time;
};

#endif // RECORDDIALOG_H
