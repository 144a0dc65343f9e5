#include "crashhandler.h"

#include "exceptionhandler.h"
#include "fixedtext.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <cstring>

#include <unistd.h>

namespace CrashManager {

namespace {

// The application version the dump names carry when the application has
// none of its own (the program sets the same).
const char kVersion[] = "3.2.0";

const size_t kReporterCapacity = 1024;
const size_t kPathCapacity = 256;

// Copies bytes into a fixed buffer; refuses (and keeps the buffer) when they
// do not fit with their terminating zero, or hold a zero that would cut
// them short.
bool store(char* buffer, size_t capacity, const QByteArray& bytes)
{
    if (size_t(bytes.size()) >= capacity || bytes.contains('\0'))
        return false;
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()) + 1);
    return true;
}

// A process made without the fork handlers and locks of fork(): a crash
// inside the allocator would otherwise deadlock on its lock.
pid_t forkAfterCrash()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return _Fork();
#else
    return fork();
#endif
}

} // namespace

// Process-wide: the dump callback runs after a crash, where only plain data
// can be read, so everything it needs lives in static buffers.
class CrashHandlerPrivate
{
public:
    bool InitCrashHandler(const QString& path);

    static ExceptionHandler* pHandler;
    static bool bReportCrashesToSystem;
    static char reporter_[kReporterCapacity];
    // "<data folder>/orvanta-log.txt", taken at installation: the data
    // folder cannot be asked for after a crash.
    static char logPath_[kPathCapacity];
    static char version_[ExceptionHandler::kMaxVersionLength + 1];
};

ExceptionHandler* CrashHandlerPrivate::pHandler = nullptr;
bool CrashHandlerPrivate::bReportCrashesToSystem = false;
char CrashHandlerPrivate::reporter_[kReporterCapacity] = "";
char CrashHandlerPrivate::logPath_[kPathCapacity] = "";
char CrashHandlerPrivate::version_[ExceptionHandler::kMaxVersionLength + 1] = "3.2.0";

bool CrashHandlerPrivate::InitCrashHandler(const QString& path)
{
    if (pHandler)
        return true;

    const QByteArray folder = QFile::encodeName(path);
    if (folder.isEmpty()) {
        qWarning("BreakpadQt: no dump folder given; no crash handler installed.");
        return false;
    }
    QByteArray version = QCoreApplication::applicationVersion().toUtf8();
    if (version.isEmpty())
        version = kVersion;
    // The dump path is built after a crash into a buffer of this size.
    const size_t dumpPathLength = size_t(folder.size()) + 1 + ExceptionHandler::kMaxIdLength + 1
                                  + size_t(version.size()) + 4;
    if (dumpPathLength >= kPathCapacity || folder.contains('\0')) {
        qWarning("BreakpadQt: dump folder too long, no crash handler installed: %s",
                 folder.constData());
        return false;
    }
    if (version.contains('/')
        || !store(version_, sizeof version_, version)) {
        qWarning("BreakpadQt: application version unfit for a file name, no crash handler "
                 "installed: %s", version.constData());
        return false;
    }
    const QString dataFolder
        = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0);
    if (dataFolder.isEmpty()) {
        qWarning("BreakpadQt: no data folder for the log, no crash handler installed.");
        return false;
    }
    const QByteArray logPath = QFile::encodeName(QDir(dataFolder).filePath("orvanta-log.txt"));
    if (!store(logPath_, sizeof logPath_, logPath)) {
        qWarning("BreakpadQt: log path too long, no crash handler installed: %s",
                 logPath.constData());
        return false;
    }

    auto handler = new ExceptionHandler(folder.toStdString(), nullptr, DumpCallback, nullptr,
                                        true, nullptr, version.toStdString());
    if (!handler->isInstalled()) {
        qWarning("BreakpadQt: another crash handler is installed; this one is not.");
        delete handler;
        return false;
    }
    pHandler = handler;
    return true;
}

CrashHandler* CrashHandler::instance()
{
    static CrashHandler handler;
    return &handler;
}

CrashHandler::CrashHandler()
    : d(new CrashHandlerPrivate)
{
    CrashHandlerPrivate::pHandler = nullptr;
}

CrashHandler::~CrashHandler()
{
    delete CrashHandlerPrivate::pHandler;
    CrashHandlerPrivate::pHandler = nullptr;
    delete d;
}

bool CrashHandler::Init(const QString& path)
{
    const bool installed = d->InitCrashHandler(path);
    const bool reporterSet = setReporter(QStringLiteral("CrashReporter"));
    return installed && reporterSet;
}

bool CrashHandler::setReporter(const QString& reporter)
{
    QString path = reporter;
    if (!path.isEmpty() && QDir::isRelativePath(path)) {
        qDebug() << QCoreApplication::applicationDirPath();
        path = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + path);
        qDebug("BreakpadQt: setReporter: %s -> %s", qPrintable(reporter), qPrintable(path));
    }
#ifdef Q_OS_MACOS
    // The file system of the Mac keeps names decomposed.
    const QByteArray bytes = path.normalized(QString::NormalizationForm_D).toUtf8();
#else
    // Linux names are the bytes they were made with: normalising could name
    // another file.
    const QByteArray bytes = QFile::encodeName(path);
#endif
    if (!store(CrashHandlerPrivate::reporter_, sizeof CrashHandlerPrivate::reporter_, bytes)) {
        qWarning("BreakpadQt: reporter path too long, kept the previous one: %s",
                 bytes.constData());
        return false;
    }
    return true;
}

QString CrashHandler::reporter() const
{
#ifdef Q_OS_MACOS
    return QString::fromUtf8(CrashHandlerPrivate::reporter_);
#else
    return QFile::decodeName(CrashHandlerPrivate::reporter_);
#endif
}

void CrashHandler::setReportCrashesToSystem(bool report)
{
    CrashHandlerPrivate::bReportCrashesToSystem = report;
}

bool CrashHandler::writeMinidump()
{
    const bool written
        = CrashHandlerPrivate::pHandler && CrashHandlerPrivate::pHandler->WriteMinidump(false);
    if (written)
        qDebug("BreakpadQt: writeMinidump() successed.");
    else
        qWarning("BreakpadQt: writeMinidump() failed.");
    return written;
}

bool DumpCallback(const char* dumpFolder, const char* dumpId, void* context, bool succeeded)
{
    (void) context;
    char dumpPath[kPathCapacity];
    FixedText path(dumpPath, sizeof dumpPath);
    path.append(dumpFolder)
        .append("/")
        .append(dumpId)
        .append("-")
        .append(CrashHandlerPrivate::version_)
        .append(".dmp");
    // A cut path would name another file; Init() refuses folders that do
    // not fit, so this only happens to callers that skipped it.
    if (path.fits() && CrashHandlerPrivate::reporter_[0] != '\0')
        launcher(CrashHandlerPrivate::reporter_, dumpPath, CrashHandlerPrivate::logPath_);
    return !CrashHandlerPrivate::bReportCrashesToSystem || succeeded;
}

bool launcher(const char* program, const char* dumpPath, const char* logPath)
{
    FixedText::write(STDOUT_FILENO, "CrashReporter: ");
    FixedText::write(STDOUT_FILENO, program);
    FixedText::write(STDOUT_FILENO, "Dmppath: ");
    FixedText::write(STDOUT_FILENO, dumpPath);

    const pid_t pid = forkAfterCrash();
    if (pid == 0) {
        // The crash handler blocks the fatal signals while it runs; the
        // reporter must not inherit that.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        char* const arguments[] = {const_cast<char*>(program), const_cast<char*>(dumpPath),
                                   const_cast<char*>(logPath), nullptr};
        execv(program, arguments);
        FixedText::write(STDERR_FILENO, "Uh-Oh! execl() failed!");
        _exit(1);
    }
    if (pid < 0) {
        FixedText::write(STDERR_FILENO, "Uh-Oh! fork() failed.\n");
        _exit(1);
    }
    return true;
}

} // namespace CrashManager
