#ifndef JOBTESTUTIL_H
#define JOBTESTUTIL_H

#include "abstractjob.h"
#include "jobhost.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

class JobQueue;

namespace JobTest {

// Writes an executable shell script; returns its path (empty on failure).
QString writeScript(const QString& folder, const QString& name, const QString& body);

// An MLT document of a colour clip over a tone, both `frames` long, in a
// 160x90 25 fps profile, rendered by the avformat consumer to target
// (H.264 and AAC in MP4, fast settings). An empty colour resource makes the
// video clip the given media file instead.
QString renderDocument(const QString& target, int frames, const QString& mediaFile = QString());

// A clip of `frames` frames at 25 fps in a 160x90 profile, measured by
// MLT's XML consumer, which pulls every frame and then writes the document
// to result: what an analysis renders. The clip is a colour by default;
// another service and resource make it a media file.
QString xmlDocument(const QString& result, int frames, const QString& resource = "red",
                    const QString& service = "color");

// Waits for the job's finished(); returns whether it came, and its result.
// The bound is generous: renders run under nice, and on a busy machine a
// niced renderer gets a small share of the processor.
bool waitForEnd(AbstractJob* job, bool* isSuccess = nullptr, int timeoutMs = 240000);

// The status text of the queue's row.
QString status(const JobQueue& queue, int row);

// Whether a process with that id still exists (a zombie counts as gone).
bool processAlive(qint64 pid);

// The stream codec names ffprobe reports for a media file, in order.
QStringList streamCodecs(const QString& path);

// A host that records what the jobs ask of the main window.
class RecordingHost : public JobHost
{
public:
    RecordingHost();
    ~RecordingHost() override;

    void openFile(const QString& path) override;
    void showText(const QString& title, const QString& text) override;
    void openUrl(const QUrl& url) override;

    QStringList opened;
    QList<QPair<QString, QString>> texts;
    QList<QUrl> urls;
};

// A job whose program is a shell script, for the queue's rules: the
// default script waits for one line on its input and exits with it as the
// exit code, so a test decides when and how the job ends.
class ShellJob : public AbstractJob
{
    Q_OBJECT

public:
    explicit ShellJob(const QString& name,
                      const QString& script = QStringLiteral("read code; exit $code"),
                      const QString& program = QStringLiteral("/bin/sh"));

    int starts() const { return m_starts; }
    // Ends the waiting script with that exit code.
    void end(int exitCode);
    void report(uint percent);

public slots:
    void start() override;

private:
    QString m_script;
    QString m_program;
    int m_starts = 0;
};

} // namespace JobTest

#endif // JOBTESTUTIL_H
