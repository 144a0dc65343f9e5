/*
 * Checks the pieces a crash dump depends on: the bounded text buffer, the swapping of signal
 * handlers and alternate stack, dumps written on request and the path a real crash takes.
 * In-process cases hand ExceptionHandler a callback that stores what it was told in g_record, and
 * compare that record with the files in a temporary folder. Real crashes happen in a child process
 * registered as "crash", which reports back through its exit status and the dumps it leaves.
 * Handlers built with the install flag set change signal state of the whole process, so each is
 * destroyed before its case ends.
 */
#include "exceptionhandler.h"
#include "fixedtext.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <csignal>
#include <cstring>

#include <unistd.h>

using CrashManager::ExceptionHandler;
using CrashManager::FixedText;

namespace {

// The id is 8-4-4-4-12 lowercase hex digits, 36 characters. %1 takes the version already escaped
// for a regular expression, such as 9\.1, or its dots would match any character.
const QString kDumpName = QStringLiteral(
    "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}-%1\\.dmp$");

// What the minidump callback was told, and what it answers.
struct CallbackRecord
{
    int calls = 0;
    QByteArray folder;
    QByteArray id;
    bool succeeded = false;
    bool answer = true;
};
CallbackRecord g_record;

bool recordingCallback(const char* folder, const char* id, void* context, bool succeeded)
{
    auto record = static_cast<CallbackRecord*>(context);
    ++record->calls;
    // The assignments copy the characters, so the record stays readable after the callback's
    // pointers are gone.
    record->folder = folder;
    record->id = id;
    record->succeeded = succeeded;
    return record->answer;
}

void sentinelHandler(int) {}

QStringList dumps(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Child processes that crash under a handler. Arguments: dump folder,
// whether the filter lets the dump be written ("write"/"skip") and the
// callback's answer ("handled"/"unhandled"). The handler before ours ends
// the process with status 42, so the test tells which one got the crash.
bool g_filterWrites = true;

bool filter(void*)
{
    return g_filterWrites;
}

bool answeringCallback(const char*, const char*, void* context, bool)
{
    return *static_cast<bool*>(context);
}

void previousHandler(int)
{
    // _exit() may be called in a signal handler, unlike exit(), which would run atexit handlers
    // and static destructors in a crashed process.
    _exit(42);
}

// Registration happens while static objects are initialised, so it is done before main() starts.
// Status 2 means missing arguments, 5 that the crash did not end the process; both differ from 42.
const bool g_crashChild = OrvantaTest::registerChild("crash", [](int argc, char** argv) {
    if (argc < 4)
        return 2;
    struct sigaction previous;
    std::memset(&previous, 0, sizeof previous);
    previous.sa_handler = previousHandler;
    // Has to come before the ExceptionHandler is built, which would otherwise not find this one in
    // place as the earlier handler.
    sigaction(SIGSEGV, &previous, nullptr);
    g_filterWrites = std::strcmp(argv[2], "write") == 0;
    static bool handled = std::strcmp(argv[3], "handled") == 0;
    ExceptionHandler handler(argv[1], filter, answeringCallback, &handled, true, nullptr, "3.2.0");
    // The pointed-to int is volatile so that the compiler keeps the write; address zero is what
    // the dump should name as 0x0.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 5;
});

} // namespace

class TestExceptionHandler : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so the call count starts
    // at zero in each.
    void init()
    {
        g_record = CallbackRecord();
    }

    void fixedTextCutsWhatDoesNotFit_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("fits");

        // build: t<text> appends text, d<n> a decimal, x<n>:<digits> hex.
        QTest::newRow("exact fit") << 6 << "tabc,tde" << QByteArray("abcde") << true;
        // Capacity includes the closing zero, so 6 holds five characters: abc leaves room for two
        // of def.
        QTest::newRow("one byte over") << 6 << "tabc,tdef" << QByteArray("abcde") << false;
        QTest::newRow("nothing fits") << 1 << "ta" << QByteArray() << false;
        QTest::newRow("largest decimal") << 32 << "d18446744073709551615"
                                         << QByteArray("18446744073709551615") << true;
        QTest::newRow("zero") << 4 << "d0" << QByteArray("0") << true;
        QTest::newRow("decimal cut") << 4 << "d12345" << QByteArray("123") << false;
        QTest::newRow("hex padded") << 16 << "x255:8" << QByteArray("000000ff") << true;
        // 48879 is 0xbeef; the 2 is a minimum width and does not shorten the number.
        QTest::newRow("hex wider than padding") << 16 << "x48879:2" << QByteArray("beef")
                                                << true;
        // X is dropped and the text still counts as cut, so a later short piece cannot hide the
        // loss.
        QTest::newRow("nothing after a cut") << 4 << "tabcdef,tX" << QByteArray("abc") << false;
    }

    void fixedTextCutsWhatDoesNotFit()
    {
        QFETCH(int, capacity);
        QFETCH(QString, build);
        QFETCH(QByteArray, expected);
        QFETCH(bool, fits);

        // A guard byte past the capacity shows any write beyond it.
        QByteArray buffer(capacity + 1, '#');
        FixedText text(buffer.data(), size_t(capacity));
        // Steps run in order on one buffer: tabc,tdef appends abc and then def, and x255:8 splits
        // into the value 255 and the width 8. A comma cannot be part of the text.
        for (const QString& step : build.split(',')) {
            const QString value = step.mid(1);
            if (step.startsWith('t')) {
                text.append(value.toUtf8().constData());
            } else if (step.startsWith('d')) {
                text.appendDecimal(value.toULongLong());
            } else {
                const QStringList parts = value.split(':');
                text.appendHex(parts[0].toULongLong(), parts[1].toInt());
            }
        }
        QCOMPARE(QByteArray(text.text()), expected);
        QCOMPARE(text.length(), size_t(expected.size()));
        QCOMPARE(text.fits(), fits);
        QCOMPARE(buffer.at(capacity), '#');
    }

    void installReplacesAndUninstallRestores_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGSEGV") << SIGSEGV;
        QTest::newRow("SIGABRT") << SIGABRT;
        QTest::newRow("SIGBUS") << SIGBUS;
        QTest::newRow("SIGFPE") << SIGFPE;
        QTest::newRow("SIGILL") << SIGILL;
    }

    // The sentinel goes in first so that there is a known handler to restore, the ExceptionHandler
    // replaces it, and deleting that must bring back both the sentinel and the earlier alternate
    // stack.
    void installReplacesAndUninstallRestores()
    {
        QFETCH(int, signal);
        struct sigaction sentinel;
        std::memset(&sentinel, 0, sizeof sentinel);
        sentinel.sa_handler = sentinelHandler;
        struct sigaction before;
        QCOMPARE(sigaction(signal, &sentinel, &before), 0);
        stack_t stackBefore;
        QCOMPARE(sigaltstack(nullptr, &stackBefore), 0);

        QTemporaryDir folder;
        // On the heap so that the delete below decides when the destructor runs, with checks on
        // either side of it.
        auto handler = new ExceptionHandler(folder.path().toStdString(), nullptr,
                                            recordingCallback, &g_record, true, nullptr, "3.2.0");
        QVERIFY(handler->isInstalled());
        struct sigaction during;
        QCOMPARE(sigaction(signal, nullptr, &during), 0);
        // SA_SIGINFO is what brings the fault's address to the handler. Without SA_ONSTACK a stack
        // overflow would leave the handler no room to run.
        QVERIFY(during.sa_flags & SA_SIGINFO);
        QVERIFY(during.sa_flags & SA_ONSTACK);
        QVERIFY(during.sa_handler != sentinelHandler);
        stack_t stackDuring;
        QCOMPARE(sigaltstack(nullptr, &stackDuring), 0);
        QVERIFY(!(stackDuring.ss_flags & SS_DISABLE));
        QVERIFY(stackDuring.ss_sp != stackBefore.ss_sp);
        // Room for the handler, its buffers and the backtrace.
        QVERIFY(stackDuring.ss_size >= 64 * 1024);

        delete handler;
        struct sigaction after;
        // One call reads what the destructor left and puts back the handler from before the test.
        QCOMPARE(sigaction(signal, &before, &after), 0);
        QVERIFY(after.sa_handler == sentinelHandler);
        stack_t stackAfter;
        QCOMPARE(sigaltstack(nullptr, &stackAfter), 0);
        QCOMPARE(stackAfter.ss_sp, stackBefore.ss_sp);
        QCOMPARE(stackAfter.ss_size, stackBefore.ss_size);
        QCOMPARE(stackAfter.ss_flags, stackBefore.ss_flags);
    }

    // Only one handler at a time holds the signals. The second asks for installation too but is
    // refused, and its end at the closing brace must leave the first one's handler in place.
    void secondHandlerStaysUninstalled()
    {
        QTemporaryDir folder;
        ExceptionHandler first(folder.path().toStdString(), nullptr, recordingCallback,
                               &g_record, true, nullptr, "3.2.0");
        QVERIFY(first.isInstalled());
        struct sigaction ours;
        QCOMPARE(sigaction(SIGSEGV, nullptr, &ours), 0);
        {
            ExceptionHandler second(folder.path().toStdString(), nullptr, recordingCallback,
                                    &g_record, true, nullptr, "3.2.0");
            QVERIFY(!second.isInstalled());
            // It still writes on request.
            QVERIFY(second.WriteMinidump(false));
        }
        struct sigaction after;
        QCOMPARE(sigaction(SIGSEGV, nullptr, &after), 0);
        QVERIFY(after.sa_sigaction == ours.sa_sigaction);
    }

    void writeMinidump_data()
    {
        QTest::addColumn<QString>("folderKind");
        QTest::addColumn<bool>("callbackAnswer");
        QTest::addColumn<bool>("exceptionStream");
        QTest::addColumn<bool>("written");

        QTest::newRow("folder exists") << "exists" << true << false << true;
        QTest::newRow("with the exception stream") << "exists" << true << true << true;
        QTest::newRow("callback says not handled") << "exists" << false << false << true;
        // The callback's "handled" must not turn a failed dump into success.
        QTest::newRow("folder missing") << "missing" << true << false << false;
        QTest::newRow("folder too long") << "too long" << true << false << false;
    }

    void writeMinidump()
    {
        QFETCH(QString, folderKind);
        QFETCH(bool, callbackAnswer);
        QFETCH(bool, exceptionStream);
        QFETCH(bool, written);

        QTemporaryDir work;
        QString folder = work.path();
        if (folderKind == "missing")
            folder += "/missing";
        else if (folderKind == "too long")
            folder += '/' + QString(int(ExceptionHandler::kMaxFolderLength), 'x');
        g_record.answer = callbackAnswer;
        // The install flag is false here, so no signal handler changes; version 9.1 shows that the
        // file name and content follow the argument.
        ExceptionHandler handler(QFile::encodeName(folder).toStdString(), nullptr,
                                 recordingCallback, &g_record, false, nullptr, "9.1");
        QCOMPARE(handler.isInstalled(), false);
        // A missing folder still counts as valid: only the length is judged up front, and the
        // absence shows when the write fails.
        QCOMPARE(handler.isValid(), folderKind != "too long");

        QCOMPARE(handler.WriteMinidump(exceptionStream), written);
        // The callback is told of failures too, exactly once, and with an id already made.
        QCOMPARE(g_record.calls, 1);
        QCOMPARE(g_record.succeeded, written);
        QVERIFY(QRegularExpression(kDumpName.arg("9\\.1"))
                    .match(QString::fromLatin1(g_record.id + "-9.1.dmp"))
                    .hasMatch());
        if (!written)
            return;
        QCOMPARE(g_record.folder, QFile::encodeName(folder));
        QCOMPARE(dumps(folder), QStringList {QString::fromLatin1(g_record.id) + "-9.1.dmp"});
        QFile dump(folder + '/' + dumps(folder).value(0));
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray content = dump.readAll();
        QVERIFY(content.startsWith("Orvanta dump 1\nReason: requested\n"));
        QCOMPARE(content.contains("Exception: requested by thread "), exceptionStream);
        QVERIFY(content.contains("\nProcess: " + QByteArray::number(getpid()) + '\n'));
        QVERIFY(content.contains("\nVersion: 9.1\n"));
        // At least the frame that asked.
        QVERIFY(QRegularExpression("\nBacktrace:\n.*\\[0x[0-9a-f]+\\]\n")
                    .match(QString::fromLatin1(content))
                    .hasMatch());
        QCOMPARE(QFileInfo(dump).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
    }

    void dumpsHaveNamesOfTheirOwn()
    {
        QTemporaryDir folder;
        ExceptionHandler handler(folder.path().toStdString(), nullptr, recordingCallback,
                                 &g_record, false, nullptr, "3.2.0");
        QSet<QByteArray> ids;
        for (int i = 0; i < 50; ++i) {
            QVERIFY(handler.WriteMinidump(false));
            ids.insert(g_record.id);
        }
        // A repeated id would make the set smaller than 50, and two dumps sharing a name would
        // show as a missing file below.
        QCOMPARE(ids.size(), 50);
        const QStringList names = dumps(folder.path());
        QCOMPARE(names.size(), 50);
        const QRegularExpression pattern(kDumpName.arg("3\\.2\\.0"));
        for (const QString& name : names)
            QVERIFY2(pattern.match(name).hasMatch(), qPrintable(name));
    }

    // After the callback the process still dies; who gets the crash follows
    // the callback's answer and the filter.
    void crashGoesWhereTheCallbackSays_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("diesOfSignal");
        QTest::addColumn<int>("dumpCount");

        QTest::newRow("handled: default action") << "write" << "handled" << true << 1;
        QTest::newRow("not handled: earlier handler") << "write" << "unhandled" << false << 1;
        // The answer is "handled" here, yet the earlier handler still gets the crash: with the
        // filter declining, that answer has no effect.
        QTest::newRow("filter declines: no dump, earlier handler")
            << "skip" << "handled" << false << 0;
    }

    void crashGoesWhereTheCallbackSays()
    {
        QFETCH(QString, filter);
        QFETCH(QString, answer);
        QFETCH(bool, diesOfSignal);
        QFETCH(int, dumpCount);

        QTemporaryDir folder;
        // The crash has to happen in another process, since it ends the one it happens in. The
        // three values become argv[1] to argv[3] there.
        const OrvantaTest::ChildResult child
            = OrvantaTest::runChild("crash", {folder.path(), filter, answer});
        QVERIFY(child.started);
        QVERIFY(child.finished);
        if (diesOfSignal) {
            QCOMPARE(child.exitStatus, QProcess::CrashExit);
            QCOMPARE(child.exitCode, SIGSEGV);
        } else {
            QCOMPARE(child.exitStatus, QProcess::NormalExit);
            QCOMPARE(child.exitCode, 42);
        }
        const QStringList names = dumps(folder.path());
        QCOMPARE(names.size(), dumpCount);
        if (dumpCount == 0)
            return;
        QFile dump(folder.path() + '/' + names.first());
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray content = dump.readAll();
        // Code 1 is SEGV_MAPERR, an address with no mapping, as the write through the null pointer
        // causes.
        QVERIFY2(content.contains("\nReason: crash\nSignal: 11 (SIGSEGV)\nCode: 1\nAddress: 0x0\n"),
                 content.constData());
    }
};

ORVANTA_TEST_CORE_MAIN(TestExceptionHandler)
#include "tst_exceptionhandler.moc"
