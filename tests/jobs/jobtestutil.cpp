/*
 * Makes the material the job tests run on and watches what comes of it. The document builders
 * return MLT XML for a renderer, while ShellJob puts a shell script in the renderer's place and
 * waits for the test to end it. A test starts a job, waits in waitForEnd, and can then look at the
 * queue's status text, at whether the process is gone and at the streams in the result.
 * RecordingHost makes itself the JobHost instance for as long as it lives, so it must exist before
 * a job asks the host for anything.
 */
#include "jobtestutil.h"

#include "jobqueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>

namespace JobTest {

QString writeScript(const QString& folder, const QString& name, const QString& body)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write("#!/bin/sh\n");
    file.write(body.toUtf8());
    file.write("\n");
    // Closed before anyone can run it: Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                        | QFile::ExeGroup);
    return path;
}

QString renderDocument(const QString& target, int frames, const QString& mediaFile)
{
    // MLT's out point is the last frame itself, not the one after it: 25 frames run from 0 to 24.
    const int out = frames - 1;
    // Already markup when it goes into the document, so only the file path in it is escaped, not
    // the whole.
    const QString video = mediaFile.isEmpty()
        ? QStringLiteral("<producer id=\"video\" in=\"0\" out=\"%1\">"
                         "<property name=\"resource\">#3366cc</property>"
                         "<property name=\"mlt_service\">color</property></producer>")
              .arg(out)
        : QStringLiteral("<producer id=\"video\" in=\"0\" out=\"%1\">"
                         "<property name=\"resource\">%2</property>"
                         "<property name=\"mlt_service\">avformat</property></producer>")
              .arg(out)
              .arg(mediaFile.toHtmlEscaped());
    // The last argument fills all three %3 marks, in the tone and both playlist entries, so
    // picture and sound end on the same frame. The target is escaped because it stands in a quoted
    // attribute, where a & or a quote would break the XML.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<mlt LC_NUMERIC=\"C\">\n"
               "<profile description=\"tiny\" width=\"160\" height=\"90\" progressive=\"1\" "
               "sample_aspect_num=\"1\" sample_aspect_den=\"1\" display_aspect_num=\"16\" "
               "display_aspect_den=\"9\" frame_rate_num=\"25\" frame_rate_den=\"1\" "
               "colorspace=\"709\"/>\n"
               "<consumer mlt_service=\"avformat\" target=\"%1\" f=\"mp4\" vcodec=\"libx264\" "
               "preset=\"ultrafast\" acodec=\"aac\" ar=\"48000\" channels=\"2\"/>\n"
               "%2\n"
               "<producer id=\"tone\" in=\"0\" out=\"%3\">"
               "<property name=\"mlt_service\">tone</property></producer>\n"
               "<playlist id=\"v\" autoclose=\"1\"><entry producer=\"video\" in=\"0\" "
               "out=\"%3\"/></playlist>\n"
               "<playlist id=\"a\" autoclose=\"1\"><entry producer=\"tone\" in=\"0\" "
               "out=\"%3\"/></playlist>\n"
               "<tractor id=\"t\"><multitrack><track producer=\"v\"/>"
               "<track producer=\"a\" hide=\"video\"/></multitrack></tractor>\n"
               "</mlt>\n")
        .arg(target.toHtmlEscaped(), video)
        .arg(out);
}

QString xmlDocument(const QString& result, int frames, const QString& resource,
                    const QString& service)
{
    // The length is a count and out is a position: 60 frames give length 60 and out 59.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<mlt LC_NUMERIC=\"C\">\n"
               "<profile description=\"tiny\" width=\"160\" height=\"90\" progressive=\"1\" "
               "sample_aspect_num=\"1\" sample_aspect_den=\"1\" display_aspect_num=\"16\" "
               "display_aspect_den=\"9\" frame_rate_num=\"25\" frame_rate_den=\"1\" "
               "colorspace=\"709\"/>\n"
               "<consumer mlt_service=\"xml\" all=\"1\" audio_off=\"1\" no_meta=\"1\" "
               "resource=\"%1\"/>\n"
               "<producer id=\"clip\" in=\"0\" out=\"%2\"><property name=\"length\">%3</property>"
               "<property name=\"mlt_service\">%4</property>"
               "<property name=\"resource\">%5</property></producer>\n</mlt>\n")
        .arg(result.toHtmlEscaped())
        .arg(frames - 1)
        .arg(frames)
        .arg(service, resource.toHtmlEscaped());
}

bool waitForEnd(AbstractJob* job, bool* isSuccess, int timeoutMs)
{
    // Sees only a finished() sent from here on. For a job that has already ended, this waits out
    // the full time and returns false, so call it while the job still runs.
    QSignalSpy spy(job, &AbstractJob::finished);
    if (!spy.wait(timeoutMs))
        return false;
    // The signal's second argument is the result. On a timeout the caller's variable is left
    // untouched.
    if (isSuccess)
        *isSuccess = spy.first().at(1).toBool();
    return true;
}

QString status(const JobQueue& queue, int row)
{
    return queue.index(row, 1).data().toString();
}

bool processAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) S ...": the state follows the last parenthesis.
    const QByteArray text = stat.readAll();
    // The name may itself hold spaces and parentheses, as in "12 (a) b) Z 1", so the search runs
    // from the end; the state is two characters on. Text without a parenthesis counts as a live
    // process.
    const int close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) != "Z";
}

QStringList streamCodecs(const QString& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", path});
    // False when ffprobe cannot be started as well as when it takes over 30 seconds; both give an
    // empty list. A file with H.264 and AAC streams gives "h264", "aac".
    if (!probe.waitForFinished(30000))
        return {};
    return QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

RecordingHost::RecordingHost()
{
    JobHost::setInstance(this);
}

RecordingHost::~RecordingHost()
{
    // Sets no host rather than the one before, so two of these must not be nested: when the inner
    // one ends, the outer one no longer hears anything.
    JobHost::setInstance(nullptr);
}

void RecordingHost::openFile(const QString& path)
{
    opened.append(path);
}

void RecordingHost::showText(const QString& title, const QString& text)
{
    texts.append({title, text});
}

void RecordingHost::openUrl(const QUrl& url)
{
    urls.append(url);
}

ShellJob::ShellJob(const QString& name, const QString& script, const QString& program)
    : AbstractJob(name)
    , m_script(script)
    , m_program(program)
{
}

void ShellJob::end(int exitCode)
{
    // The newline completes the script's `read`: end(3) sends "3", and the default script exits
    // with 3. The job must have been started, as this writes to the running process.
    write(QByteArray::number(exitCode) + '\n');
}

void ShellJob::report(uint percent)
{
    // Sends the signal for the job's own row, as if its program had reported progress.
    emit progressUpdated(modelIndex(), percent);
}

void ShellJob::start()
{
    // Counts each call, whether or not the program then starts.
    ++m_starts;
    // The class name is needed because this class's own start() hides the one that takes a
    // program. ReadWrite keeps the script's input open for end() to write to.
    QProcess::start(m_program, {QStringLiteral("-c"), m_script}, QIODevice::ReadWrite);
    AbstractJob::start();
}

} // namespace JobTest
