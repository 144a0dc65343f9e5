// Installs the crash handler as the program would, then crashes on purpose.
//
//   orvanta_crash_child <how> <dump folder> <reporter>
//
// how: "segv" (write through a null pointer), "abort", "overflow" (endless
// recursion), "fpe" (integer division by zero), or "missing-reporter"
// (start the reporter, which is expected not to exist, wait for it and
// print "started=<0|1> exit=<status>").
// Exit codes other than by a signal: 2 bad arguments, 3 Init() refused,
// 4 reporter refused, 5 did not crash.

#include "crashhandler.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/wait.h>

namespace {

// Volatile, so the compiler can neither fold the division nor turn it into
// a comparison.
volatile int g_zero = 0;
volatile int g_seven = 7;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
__attribute__((noinline)) int recurse(int depth)
{
    volatile char block[4096];
    block[0] = char(depth);
    // Not a tail call: the frame has to stay.
    return recurse(depth + 1) + block[0];
}
#pragma GCC diagnostic pop

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The names and version the program gives itself: the data folder and
    // the dump names derive from them.
    QCoreApplication::setOrganizationName("quorlane");
    QCoreApplication::setOrganizationDomain("quorlane.com");
    QCoreApplication::setApplicationName("Orvanta Pro");
    QCoreApplication::setApplicationVersion("3.2.0");
    if (argc != 4)
        return 2;

    CrashManager::CrashHandler* handler = CrashManager::CrashHandler::instance();
    if (!handler->Init(QFile::decodeName(argv[2])))
        return 3;
    if (!handler->setReporter(QFile::decodeName(argv[3])))
        return 4;

    const char* how = argv[1];
    if (std::strcmp(how, "segv") == 0) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    } else if (std::strcmp(how, "abort") == 0) {
        std::abort();
    } else if (std::strcmp(how, "overflow") == 0) {
        std::printf("%d\n", recurse(0));
    } else if (std::strcmp(how, "fpe") == 0) {
        std::printf("%d\n", g_seven / g_zero);
    } else if (std::strcmp(how, "missing-reporter") == 0) {
        const bool started = CrashManager::launcher(argv[3], "/nowhere/dump.dmp", "/nowhere/log.txt");
        int status = 0;
        if (wait(&status) < 0)
            return 6;
        std::printf("\nstarted=%d exit=%d\n", started ? 1 : 0,
                    WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return 0;
    } else {
        return 2;
    }
    return 5;
}
