#ifndef FFMPEGJOB_H
#define FFMPEGJOB_H

#include "abstractjob.h"

// Checks a media file for errors by decoding it with ffmpeg:
// "/usr/bin/nice <ffmpeg> <arguments>". Progress is the last decoded frame
// over the frame count that the file's duration and frame rate give.
class FfmpegJob : public AbstractJob
{
    Q_OBJECT

public:
    // name: the media file's path.
    FfmpegJob(const QString& name, const QStringList& arguments);

    QStringList argumentList() const;
    // What ffmpeg reported as the duration (empty until then), and the
    // frame count made from it (0 until a frame rate is known).
    QString durationText() const;
    int totalFrames() const;

public slots:
    void start() override;

protected slots:
    void onReadyRead() override;

private slots:
    void onOpenTriggered();

private:
    void countFrames(const QString& line);

    const QStringList m_arguments;
    QString m_duration;
    int m_totalFrames = 0;
};

#endif // FFMPEGJOB_H
