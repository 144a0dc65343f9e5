/*
 * Gives a test process a throwaway home, runs parts of a test in a child process, and makes small
 * media files. The two sides of a child run meet in one environment variable: runChild() starts
 * this same executable with a function's name in it, and runChildIfRequested() in the new process
 * looks that name up among the registered functions. isolateEnvironment() rewrites the environment
 * of the process itself, which children inherit, so it has to run before anything reads a home
 * folder.
 */
#include "testsupport.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace OrvantaTest {

namespace {

// The name falls under the ORVANTA_TEST_ prefix that programEnvironment() strips, so a program
// started from within a child does not inherit it.
const char* const kChildVariable = "ORVANTA_TEST_CHILD";

QTemporaryDir*& temporaryHomeSlot()
{
    static QTemporaryDir* dir = nullptr;
    return dir;
}

// Built on first use, because registerChild() may run while static objects of other source files
// are still being set up, before a file-level map would exist.
QMap<QString, ChildFunction>& children()
{
    static QMap<QString, ChildFunction> map;
    return map;
}

// True only for a program that starts within 10 seconds, ends normally within 120 and returns 0.
// Merging the channels puts its error output into the warning.
bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        qWarning("could not start %s", qPrintable(program));
        return false;
    }
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAll().constData());
        return false;
    }
    return true;
}

} // namespace

QProcessEnvironment programEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.remove("MLT_DATA");
    env.remove("MLT_REPOSITORY");
    // keys() returns a separate list, so removing from env does not disturb the loop.
    for (const QString& name : env.keys()) {
        if (name == QLatin1String("ORVANTA_QUIT_AFTER_SHOWN") || name.startsWith("ORVANTA_TEST_"))
            env.remove(name);
    }
    return env;
}

// Later calls keep the first folder and only set the variables again, so the path stays the same
// until exit.
QString isolateEnvironment()
{
    QTemporaryDir*& slot = temporaryHomeSlot();
    if (!slot) {
        // A child process gets a home of its own inside its parent's: a
        // child that dies by design (or is killed) runs no exit routine,
        // and its home goes with the parent's instead of staying behind.
        const QString parentHome = QFile::decodeName(qgetenv("HOME"));
        // Both signs are needed: the variable marks a child, and the folder name shows that HOME
        // is a test home rather than a person's own. With HOME=/tmp/orvanta-test-abc123 the new
        // folder lies inside that one; otherwise it goes to the system's temporary folder.
        const bool child = qEnvironmentVariableIsSet(kChildVariable) && !parentHome.isEmpty()
                           && QFileInfo(parentHome).fileName().startsWith("orvanta-test-");
        slot = new QTemporaryDir((child ? parentHome : QDir::tempPath()) + "/orvanta-test-XXXXXX");
        slot->setAutoRemove(true);
        // Removed at exit rather than with the application object: post
        // routines and child functions may still write into it until then.
        std::atexit([] { delete temporaryHomeSlot(); temporaryHomeSlot() = nullptr; });
    }
    const QString home = slot->path();
    const QByteArray h = QFile::encodeName(home);
    QDir().mkpath(home + "/.config");
    QDir().mkpath(home + "/.local/share");
    QDir().mkpath(home + "/.cache");
    QDir().mkpath(home + "/runtime");
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("XDG_RUNTIME_DIR", h + "/runtime");
    qputenv("XDG_CONFIG_DIRS", h + "/.config-dirs");
    // /usr/share stays listed so that shared system data, such as MIME types, is still found.
    qputenv("XDG_DATA_DIRS", h + "/.data-dirs:/usr/share");
    return home;
}

QString homePath()
{
    return temporaryHomeSlot() ? temporaryHomeSlot()->path() : QString();
}

void setApplicationNames()
{
    QCoreApplication::setOrganizationName("quorlane");
    QCoreApplication::setOrganizationDomain("quorlane.com");
    QCoreApplication::setApplicationName("Orvanta Pro");
}

// The constant true lets a test register at file level by initialising a static bool, before
// main() runs. A second function under the same name replaces the first.
bool registerChild(const char* name, ChildFunction function)
{
    children().insert(QString::fromLatin1(name), std::move(function));
    return true;
}

bool runChildIfRequested(int argc, char** argv, int* exitCode)
{
    const QByteArray name = qgetenv(kChildVariable);
    if (name.isEmpty())
        return false;
    const auto it = children().constFind(QString::fromLatin1(name));
    if (it == children().constEnd()) {
        // True is returned although nothing ran, since false would send the child on to the test
        // cases. The parent sees exit code 99 instead.
        qWarning("no child function named %s", name.constData());
        *exitCode = 99;
        return true;
    }
    *exitCode = it.value()(argc, argv);
    return true;
}

// A child that cannot be started leaves the defaults, with exit code -1. One that outlives
// timeoutMs is killed and keeps finished false, but the output it wrote until then is still
// collected.
ChildResult runChild(const char* name, const QStringList& arguments, int timeoutMs)
{
    ChildResult result;
    QProcess process;
    // Once isolateEnvironment() has run here, this copy carries the temporary HOME to the child,
    // which nests its own home inside it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVariable, QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    result.started = process.waitForStarted(10000);
    if (!result.started)
        return result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        // kill() only sends the signal; this wait lets QProcess notice the end before the status
        // and output are read.
        process.waitForFinished(5000);
    }
    result.exitStatus = process.exitStatus();
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

namespace Media {

QString colourBarsVideo(const QString& folder, const QString& fileName, double seconds, int fps,
                        int width, int height)
{
    const QString path = QDir(folder).filePath(fileName);
    const QString duration = QString::number(seconds, 'f', 3);
    // -y replaces an existing file without asking, -shortest ends the file with the shorter
    // stream, and ffmpeg picks the container from the extension of fileName.
    const QStringList args {
        "-hide_banner", "-loglevel", "error", "-y",
        "-f", "lavfi", "-i",
        QStringLiteral("testsrc=size=%1x%2:rate=%3:duration=%4").arg(width).arg(height).arg(fps).arg(duration),
        "-f", "lavfi", "-i",
        QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(duration),
        "-c:v", "mpeg4", "-q:v", "5", "-pix_fmt", "yuv420p",
        "-c:a", "pcm_s16le", "-shortest", path};
    return runTool("ffmpeg", args) ? path : QString();
}

QString toneWav(const QString& folder, const QString& fileName, double seconds, int frequency,
                int sampleRate)
{
    const QString path = QDir(folder).filePath(fileName);
    const QStringList args {
        "-hide_banner", "-loglevel", "error", "-y",
        "-f", "lavfi", "-i",
        QStringLiteral("sine=frequency=%1:sample_rate=%2:duration=%3")
            .arg(frequency).arg(sampleRate).arg(QString::number(seconds, 'f', 3)),
        "-c:a", "pcm_s16le", path};
    return runTool("ffmpeg", args) ? path : QString();
}

QString alphaVp9Video(const QString& folder, const QString& fileName, const QString& filterGraph)
{
    const QString path = QDir(folder).filePath(fileName);
    // Without alternate reference frames the encoder keeps the alpha
    // stream in step with the colour stream.
    const QStringList args {
        "-hide_banner", "-loglevel", "error", "-y",
        "-f", "lavfi", "-i", filterGraph,
        "-c:v", "libvpx-vp9", "-pix_fmt", "yuva420p", "-auto-alt-ref", "0", path};
    return runTool("ffmpeg", args) ? path : QString();
}

QString animatedGif(const QString& folder, const QString& fileName, double seconds, int fps,
                    int width, int height)
{
    const QString path = QDir(folder).filePath(fileName);
    const QStringList args {
        "-hide_banner", "-loglevel", "error", "-y",
        "-f", "lavfi", "-i",
        QStringLiteral("testsrc=size=%1x%2:rate=%3:duration=%4")
            .arg(width).arg(height).arg(fps).arg(QString::number(seconds, 'g', 6)),
        path};
    return runTool("ffmpeg", args) ? path : QString();
}

QString solidPng(const QString& folder, const QString& fileName, int width, int height,
                 const QString& colour)
{
    const QString path = QDir(folder).filePath(fileName);
    // RGB32 keeps no alpha, so #80ff0000 is stored as opaque red. A zero width or height gives a
    // null image, which save() refuses.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(colour));
    return image.save(path, "PNG") ? path : QString();
}

QString patternFile(const QString& folder, const QString& fileName, qint64 size, int seed)
{
    const QString path = QDir(folder).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    QByteArray chunk(64 * 1024, '\0');
    qint64 written = 0;
    while (written < size) {
        // A size of 100000 is written as 65536 and then 34464 bytes; a size of 0 skips the loop
        // and leaves an empty file.
        const qint64 n = qMin<qint64>(chunk.size(), size - written);
        // The offset counts from the start of the file, not of the chunk. With seed 0, byte 9 is
        // 279 & 0xff = 23.
        for (qint64 i = 0; i < n; ++i)
            chunk[int(i)] = char(((written + i) * 31 + seed) & 0xff);
        if (file.write(chunk.constData(), n) != n)
            return QString();
        written += n;
    }
    return path;
}

} // namespace Media

} // namespace OrvantaTest
