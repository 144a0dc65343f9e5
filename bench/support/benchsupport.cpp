#include "benchsupport.h"

#include <abstractappender.h>
#include <logger.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace BenchSupport {

namespace {

class SilentAppender : public AbstractAppender
{
protected:
    void append(const QDateTime&, Logger::LogLevel, const char*, int, const char*,
                const QString&) override
    {
    }
};

} // namespace

bool useHome(const QTemporaryDir& home)
{
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return false;
    }
    const QByteArray h = QFile::encodeName(home.path());
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    return true;
}

void useOffscreenDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool usePrivateXDisplay(int argc, char** argv)
{
    const char* const started = "ORVANTA_BENCH_PRIVATE_DISPLAY";
    if (qEnvironmentVariableIsEmpty(started)) {
        setenv(started, "1", 1);
        std::vector<char*> arguments {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                      const_cast<char*>("-s"),
                                      const_cast<char*>("-screen 0 1920x1080x24 -nolisten tcp")};
        for (int i = 0; i < argc; ++i)
            arguments.push_back(argv[i]);
        arguments.push_back(nullptr);
        execvp("xvfb-run", arguments.data());
        std::fprintf(stderr, "%s: cannot start xvfb-run\n", argc > 0 ? argv[0] : "benchmark");
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "%s: needs an X display for OpenGL\n", argc > 0 ? argv[0] : "benchmark");
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

void useBuildTreeEngine()
{
    if (qEnvironmentVariableIsEmpty("MLT_DATA"))
        qputenv("MLT_DATA", ORVANTA_BENCH_MLT_DATA);
    if (qEnvironmentVariableIsEmpty("MLT_REPOSITORY"))
        qputenv("MLT_REPOSITORY", ORVANTA_BENCH_MLT_REPOSITORY);
    qputenv("SDL_AUDIODRIVER", "dummy");
}

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("quorlane"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta Pro"));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void quietEngine()
{
    // The application object sets the numeric locale from the environment.
    std::setlocale(LC_NUMERIC, "C");
    Logger::registerAppender(new SilentAppender);
}

} // namespace BenchSupport
