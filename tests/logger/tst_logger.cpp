/*
 * Tests the logger through its public calls, partly in this process and partly in child processes.
 * The in-process tests log, then read back what LogCapture holds, mostly through
 * recordsFromHere(), which keeps just the records carrying this file's name. Cases that need a
 * process without an appender, an abort or an exit handler live in child functions registered by
 * name during static initialisation; a test starts one with runChild() and judges its output, exit
 * status and files. The capture is shared by the in-process tests, so init() empties it before
 * each of them, and a test that changes its level has to put it back.
 */
#include <consoleappender.h>
#include <fileappender.h>
#include <logcapture.h>
#include <logger.h>
#include <testsupport.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>

using StreamFunction = std::function<void()>;
using Operand = std::function<int(int)>;
// QTest::addColumn() and QFETCH carry values in a QVariant, which takes a type of one's own only
// after this declaration. The aliases also keep the std::function types readable as column types.
Q_DECLARE_METATYPE(StreamFunction)
Q_DECLARE_METATYPE(Operand)
Q_DECLARE_METATYPE(Logger::LogLevel)

namespace {

// A fixed signature instead of Q_FUNC_INFO, so that the expected lines can spell out the function
// part exactly, as in "<void A::f()>".
const char* const kFunction = "void A::f()";

// Writes one line for each record, the level as a number before the bar: an Info record "once "
// becomes "2|once ". The parent test compares these lines literally, so the format and the
// expectations there have to change together.
void printRecords()
{
    for (const LogCapture::Record& r : LogCapture::instance()->records())
        std::printf("%d|%s\n", int(r.level), r.message.toUtf8().constData());
    std::fflush(stdout);
}

// No appender exists in this process: every record goes to the fixed line on
// standard error.
int childFallback(int, char**)
{
    Logger::write(Logger::Warning, "a.cpp", 1, kFunction, QStringLiteral("m"));
    Logger::write(Logger::Info, "a.cpp", 2, kFunction, QStringLiteral("m"));
    // A null function name is allowed and leaves the angle brackets empty: "[Trace  ] <> trace".
    Logger::write(Logger::Trace, "a.cpp", 3, nullptr, QStringLiteral("trace"));
    // The stream form, next to the whole-text forms above: its text is "s 1 " with a blank after
    // the last item, where the others end right after their text.
    Logger::write(Logger::Info, "a.cpp", 4, kFunction) << "s" << 1;
    return 0;
}

// LogCapture::instance() is expected to have registered the capture by itself, which makes the
// explicit call the second one. That call should bring one complaint on standard error and must
// not make the record arrive twice.
int childRegisterTwice(int, char**)
{
    LogCapture* capture = LogCapture::instance();
    Logger::registerAppender(capture);
    LOG_INFO() << "once";
    printRecords();
    return 0;
}

// The last argument is the number of a QtMsgType. The capture is fetched before the message is
// sent, because a message sent earlier would have no capture to land in. QtFatalMsg has no case,
// since it ends the process before printRecords() could run; childFatal() covers it.
int childQtMessage(int, char**)
{
    LogCapture::instance();
    const int type = QCoreApplication::arguments().constLast().toInt();
    switch (type) {
    case QtDebugMsg:
        qDebug("qt message");
        break;
    case QtWarningMsg:
        qWarning("qt message");
        break;
    case QtCriticalMsg:
        qCritical("qt message");
        break;
    case QtInfoMsg:
        qInfo("qt message");
        break;
    }
    printRecords();
    return 0;
}

// Arguments: how to end the process, then two log files.
int childFatal(int, char**)
{
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore); // an expected abort need not leave a core file
    const QStringList args = QCoreApplication::arguments();
    // The arguments are counted from the end, so it does not matter what stands before them: the
    // way to end is third from last, the two log files are the last two.
    const QString how = args.at(args.size() - 3);
    for (int i = args.size() - 2; i < args.size(); ++i) {
        auto appender = new FileAppender(args.at(i));
        // "%-7l" pads the level on the right to seven characters, the length of "Warning", so
        // Fatal is written as "[Fatal  ]". The parent test compares the files byte for byte with
        // this layout.
        appender->setFormat(QStringLiteral("[%-7l] %m\n"));
        Logger::registerAppender(appender);
    }
    if (how == QLatin1String("stream"))
        LOG_FATAL() << "fatal record";
    else if (how == QLatin1String("write"))
        Logger::write(Logger::Fatal, __FILE__, __LINE__, Q_FUNC_INFO, QStringLiteral("fatal record"));
    else if (how == QLatin1String("qFatal"))
        qFatal("fatal record");
    else if (how == QLatin1String("assert"))
        LOG_ASSERT(1 + 1 == 3);
    // Reached when the fatal record did not end the process, or when the first argument named none
    // of the four ways. The parent test takes this word in the output as a failure.
    std::printf("survived\n");
    return 0;
}

// The logger is cleaned up when the application object goes away at the end
// of main(); the exit handler logs after that.
int childAfterApplication(int, char**)
{
    auto console = new ConsoleAppender;
    console->setFormat(QStringLiteral("console: %m\n"));
    Logger::registerAppender(console);
    LOG_WARNING() << "before";
    // Exit handlers run after main() has returned, when the console appender should no longer be
    // in use. The lambda captures nothing because std::atexit() takes a plain function pointer.
    std::atexit([] { Logger::write(Logger::Warning, "z.cpp", 9, "void Z::late()") << "after"; });
    return 0;
}

// Initialised before main() runs, so the names are known by the time a child is looked up. The &&
// chain stops at the first registration that fails and leaves the later ones undone;
// initTestCase() checks the result.
const bool childrenRegistered = OrvantaTest::registerChild("fallback", childFallback)
                                && OrvantaTest::registerChild("registerTwice", childRegisterTwice)
                                && OrvantaTest::registerChild("qtMessage", childQtMessage)
                                && OrvantaTest::registerChild("fatal", childFatal)
                                && OrvantaTest::registerChild("afterApplication",
                                                              childAfterApplication);

QString describe(const OrvantaTest::ChildResult& r)
{
    // The two outputs go in through one arg() call with two strings, which fills %5 and %6 in a
    // single pass. With two separate calls, a "%6" printed by the child would be taken for the
    // place of standard error.
    return QStringLiteral("started %1 finished %2 status %3 code %4\nstdout:\n%5\nstderr:\n%6")
        .arg(r.started)
        .arg(r.finished)
        .arg(int(r.exitStatus))
        .arg(r.exitCode)
        .arg(QString::fromLocal8Bit(r.standardOutput), QString::fromLocal8Bit(r.standardError));
}

// The records made by this file (Qt's own messages also reach the capture).
QVector<LogCapture::Record> recordsFromHere()
{
    QVector<LogCapture::Record> result;
    for (const LogCapture::Record& r : LogCapture::instance()->records()) {
        // Compares with __FILE__, so a record written under a made-up name such as "w0.cpp" is
        // left out as well. The order of the capture is kept, which lets tests check records by
        // index.
        if (r.file == QLatin1String(__FILE__))
            result.append(r);
    }
    return result;
}

// An operand that logs while the record it belongs to is still open, on the same thread.
int logsAndReturns(int value)
{
    LOG_DEBUG() << "inner";
    return value;
}

// The harder case: the open record's thread waits for another thread that logs. If an open stream
// held a lock until its statement ended, the inner thread would block on it, wait() would never
// return and both would hang.
int waitsForThreadThatLogs(int value)
{
    QThread* thread = QThread::create([] { LOG_DEBUG() << "inner"; });
    thread->start();
    thread->wait();
    delete thread;
    return value;
}

// A time after the record was opened: the clock is watched until it has
// moved on from when this was called, which comes after the record opened.
QDateTime stampAfterATick(QDateTime* stamp)
{
    // The clock counts whole milliseconds, so two readings in a row are often equal. The loop asks
    // for a strictly later one: called at 120 ms, it returns at 121 ms or after. This makes the
    // stamp differ from the time at which the record was opened.
    const QDateTime called = QDateTime::currentDateTime();
    QDateTime now = called;
    while (now <= called)
        now = QDateTime::currentDateTime();
    *stamp = now;
    return *stamp;
}

// Runs the function on a thread of its own and tells whether it came back.
bool returnsOnItsOwnThread(const std::function<void()>& function)
{
    // A deadlock in the logger thus becomes a false after 30 seconds and not a test program that
    // hangs. After such a timeout the thread still runs while the caller goes on, so the function
    // should capture by value and not refer to the caller's locals.
    QThread* thread = QThread::create(function);
    thread->start();
    const bool finished = thread->wait(30000);
    if (finished)
        delete thread; // a thread that hangs is left alone: deleting it would end the run
    return finished;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the test of the same name, which then runs once for each row.
class TestLogger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void levelNames_data();
    void levelNames();
    void levelFromString_data();
    void levelFromString();

    void fallbackLineBeforeAnyAppender();
    void registeringTwiceComplainsOnce();

    void streamRecord_data();
    void streamRecord();
    void streamRecordStampedWhenItEnds();
    void otherWriteForms();
    void longStreamIsOneRecord_data();
    void longStreamIsOneRecord();
    void emptyStreamWritesNothing();
    void loggingInsideLoggedExpression_data();
    void loggingInsideLoggedExpression();
    void recordsOfSeveralThreadsNeverMix();
    void discardedRecordIsNeverBuilt_data();
    void discardedRecordIsNeverBuilt();

    void qtMessagesRouted_data();
    void qtMessagesRouted();
    void fatalReachesEveryAppenderThenAborts_data();
    void fatalReachesEveryAppenderThenAborts();
    void loggingAfterApplicationUsesFallback();
};

void TestLogger::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, so a missing child is reported
    // once and not as a string of failed runs.
    QVERIFY(childrenRegistered);
    // Creates the capture before the first test logs anything.
    LogCapture::instance();
}

// Qt Test calls this before each data row too, so the record counts in the tests hold for one row
// alone.
void TestLogger::init()
{
    LogCapture::instance()->clear();
}

void TestLogger::levelNames_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("name");

    QTest::newRow("Trace") << 0 << "Trace";
    QTest::newRow("Debug") << 1 << "Debug";
    QTest::newRow("Info") << 2 << "Info";
    QTest::newRow("Warning") << 3 << "Warning";
    QTest::newRow("Error") << 4 << "Error";
    QTest::newRow("Fatal") << 5 << "Fatal";
    // A number outside the table on either side must give a null string, not just an empty one.
    QTest::newRow("above the table") << 6 << QString();
    QTest::newRow("below the table") << -1 << QString();
}

void TestLogger::levelNames()
{
    QFETCH(int, level);
    QFETCH(QString, name);

    const QString text = Logger::levelToString(Logger::LogLevel(level));
    QCOMPARE(text, name);
    // QCOMPARE finds a null and an empty QString equal, so whether the text is null needs a check
    // of its own.
    QCOMPARE(text.isNull(), name.isNull());
    // The way back, with the case changed: "warning" must give 3 again. The rows outside the table
    // have no name to parse.
    if (!name.isNull())
        QCOMPARE(int(Logger::levelFromString(name.toLower())), level);
}

// Case and surrounding white space are ignored, and a text that names no level gives Debug. White
// space is dropped at the ends only, so "war ning" does not become a warning.
void TestLogger::levelFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Logger::LogLevel>("level");

    QTest::newRow("lower case") << "trace" << Logger::Trace;
    QTest::newRow("upper case with blanks") << " WARNING " << Logger::Warning;
    QTest::newRow("mixed case, tab and line end") << "\tErRoR\n" << Logger::Error;
    QTest::newRow("fatal") << "Fatal" << Logger::Fatal;
    QTest::newRow("info") << "info" << Logger::Info;
    QTest::newRow("unknown name") << "verbose" << Logger::Debug;
    QTest::newRow("empty") << "" << Logger::Debug;
    QTest::newRow("inner blank") << "war ning" << Logger::Debug;
}

void TestLogger::levelFromString()
{
    QFETCH(QString, text);
    QFETCH(Logger::LogLevel, level);
    QCOMPARE(Logger::levelFromString(text), level);
}

void TestLogger::fallbackLineBeforeAnyAppender()
{
    const OrvantaTest::ChildResult r = OrvantaTest::runChild("fallback");
    QVERIFY2(r.finished && r.exitStatus == QProcess::NormalExit && r.exitCode == 0,
             qPrintable(describe(r)));
    // The four lines are looked for as one block, which also checks their order and that nothing
    // comes between them. Using contains() lets other output stand before or after the block.
    const QByteArray expected = "[Warning] <void A::f()> m\n"
                                "[Info   ] <void A::f()> m\n"
                                "[Trace  ] <> trace\n"
                                "[Info   ] <void A::f()> s 1 \n";
    QVERIFY2(r.standardError.contains(expected), qPrintable(describe(r)));
}

void TestLogger::registeringTwiceComplainsOnce()
{
    const OrvantaTest::ChildResult r = OrvantaTest::runChild("registerTwice");
    QVERIFY2(r.finished && r.exitStatus == QProcess::NormalExit && r.exitCode == 0,
             qPrintable(describe(r)));
    QCOMPARE(r.standardError.count("Trying to register appender that was already registered\n"), 1);
    // The record arrives once.
    QCOMPARE(r.standardOutput, QByteArray("2|once \n"));
}

void TestLogger::streamRecord_data()
{
    QTest::addColumn<StreamFunction>("stream");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("message");

    // Each row logs on the line it stands on; the message is QDebug's text in
    // its default mode: items separated by blanks, a blank after the last,
    // strings quoted (Qt 5 quotes a QString but not a C string).
    // clang-format off
    QTest::newRow("C string") << StreamFunction([] { LOG_DEBUG() << "x"; }) << __LINE__ << 1 << "x ";
    QTest::newRow("QString quoted") << StreamFunction([] { LOG_INFO() << QStringLiteral("x"); }) << __LINE__ << 2 << "\"x\" ";
    QTest::newRow("several items") << StreamFunction([] { LOG_WARNING() << "a" << 42 << QStringLiteral("b c"); }) << __LINE__ << 3 << "a 42 \"b c\" ";
    QTest::newRow("non-ASCII kept") << StreamFunction([] { LOG_ERROR() << QStringLiteral("caf\u00e9 \u65e5"); }) << __LINE__ << 4 << "\"caf\u00e9 \u65e5\" ";
    // noquote() drops the quotation marks but not the blanks, so the text is "q 1 ".
    QTest::newRow("noquote") << StreamFunction([] { LOG_TRACE().noquote() << QStringLiteral("q") << 1; }) << __LINE__ << 0 << "q 1 ";
    // nospace() also drops the blank after the last item, so nothing follows "ab".
    QTest::newRow("nospace") << StreamFunction([] { LOG_DEBUG().nospace() << "a" << "b"; }) << __LINE__ << 1 << "ab";
    QTest::newRow("container by value first") << StreamFunction([] { LOG_DEBUG() << QStringList{"a", "b"} << "end"; }) << __LINE__ << 1 << "(\"a\", \"b\") end ";
    // clang-format on
}

void TestLogger::streamRecord()
{
    QFETCH(StreamFunction, stream);
    QFETCH(int, line);
    QFETCH(int, level);
    QFETCH(QString, message);

    stream();

    const QVector<LogCapture::Record> records = recordsFromHere();
    QCOMPARE(records.size(), 1);
    const LogCapture::Record& r = records.first();
    QCOMPARE(r.message, message);
    QCOMPARE(int(r.level), level);
    QCOMPARE(r.line, line);
    // The logging statement stands in a lambda inside streamRecord_data(), so that is the name its
    // function text carries, not the name of this test.
    QVERIFY2(r.function.contains(QLatin1String("streamRecord_data")), qPrintable(r.function));
}

void TestLogger::streamRecordStampedWhenItEnds()
{
    QDateTime stamp;
    const QDateTime opened = QDateTime::currentDateTime();
    // The record is opened first, then the operand lets the clock move on. Opened at 120 ms with a
    // stamp of 121 ms, a record timed at its opening would carry 120 and fail the last check; one
    // timed when the statement ends carries 121 or later.
    LOG_INFO() << stampAfterATick(&stamp);

    const QVector<LogCapture::Record> records = recordsFromHere();
    QCOMPARE(records.size(), 1);
    QVERIFY(stamp > opened);
    QVERIFY2(records.first().time >= stamp, qPrintable(records.first().time.toString(Qt::ISODateWithMs)));
}

void TestLogger::otherWriteForms()
{
    const QDateTime fixed(QDate(2016, 5, 4), QTime(13, 2, 3, 4));
    // A caller may hand in the time; it has to come back unchanged, down to the milliseconds.
    Logger::write(fixed, Logger::Error, __FILE__, 10, kFunction, QStringLiteral("given time"));
    const QDateTime before = QDateTime::currentDateTime();
    Logger::write(Logger::Info, __FILE__, 11, kFunction, QStringLiteral("current time"));
    // The printf-like form: the text is formatted first, giving "5-five".
    Logger::write(Logger::Warning, __FILE__, 12, kFunction, "%d-%s", 5, "five");
    // An assertion that holds writes no record, which is why three records are expected below and
    // not four.
    LOG_ASSERT(1 + 1 == 2);

    const QVector<LogCapture::Record> records = recordsFromHere();
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.at(0).time, fixed);
    QCOMPARE(records.at(0).level, Logger::Error);
    QCOMPARE(records.at(0).message, QStringLiteral("given time"));
    QCOMPARE(records.at(0).function, QString::fromLatin1(kFunction));
    // Equal times are allowed, because the clock may not have moved between the two statements.
    QVERIFY(records.at(1).time >= before);
    QCOMPARE(records.at(1).message, QStringLiteral("current time"));
    QCOMPARE(records.at(2).message, QStringLiteral("5-five"));
    QCOMPARE(records.at(2).line, 12);
}

void TestLogger::longStreamIsOneRecord_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("quoted");

    // A QTextStream hands its text on in 16 KB pieces; none of that may split
    // a record.
    QTest::newRow("just below 16 KB") << 16383 << false;
    QTest::newRow("just above 16 KB") << 16385 << false;
    QTest::newRow("40 KB") << 40 * 1024 << false;
    QTest::newRow("40 KB quoted") << 40 * 1024 << true;
    QTest::newRow("1 MB") << 1024 * 1024 << false;
}

void TestLogger::longStreamIsOneRecord()
{
    QFETCH(int, size);
    QFETCH(bool, quoted);

    // Every thousandth character is a digit that counts up and starts over after 9: index 1000
    // holds '1', 9000 holds '9' and 10000 holds '0' again. In a text of equal letters, swapped or
    // repeated pieces could go unnoticed.
    QString text(size, QLatin1Char('a'));
    for (int i = 0; i < size; i += 1000)
        text[i] = QLatin1Char('0' + (i / 1000) % 10); // a misplaced piece would show
    if (quoted)
        LOG_INFO() << text << "end";
    else
        LOG_INFO().noquote() << text << "end";

    const QVector<LogCapture::Record> records = recordsFromHere();
    QCOMPARE(records.size(), 1);
    const QString expected = quoted ? QLatin1Char('"') + text + QLatin1String("\" end ")
                                    : text + QLatin1String(" end ");
    // The sizes come first, so lost or doubled text is reported as two numbers. The texts
    // themselves are compared with QVERIFY, which does not print up to 1 MB when they differ.
    QCOMPARE(records.first().message.size(), expected.size());
    QVERIFY(records.first().message == expected);
}

void TestLogger::emptyStreamWritesNothing()
{
    { LOG_INFO(); }
    // Both settings are needed to get an empty message: a quoted empty string would add two
    // quotation marks, and the default spacing would add a blank.
    LOG_INFO().noquote().nospace() << QString();
    QCOMPARE(recordsFromHere().size(), 0);

    // The next stream record, on another thread, is not held up.
    QVERIFY(returnsOnItsOwnThread([] { LOG_INFO() << "next"; }));
    const QVector<LogCapture::Record> records = recordsFromHere();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().message, QStringLiteral("next "));
}

void TestLogger::loggingInsideLoggedExpression_data()
{
    QTest::addColumn<Operand>("operand");

    QTest::newRow("operand logs") << Operand(logsAndReturns);
    QTest::newRow("operand waits for a thread that logs")
        << Operand(waitsForThreadThatLogs);
}

void TestLogger::loggingInsideLoggedExpression()
{
    QFETCH(Operand, operand);

    // The operand is captured by copy, because a thread that hangs outlives this function.
    QVERIFY2(returnsOnItsOwnThread([operand] { LOG_INFO() << "outer" << operand(5); }),
             "a stream record whose operand logs never ended");

    // The inner record comes first although the outer statement began first: a stream record is
    // written when its statement ends, after its operands have been evaluated.
    const QVector<LogCapture::Record> records = recordsFromHere();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).message, QStringLiteral("inner "));
    QCOMPARE(records.at(0).level, Logger::Debug);
    QCOMPARE(records.at(1).message, QStringLiteral("outer 5 "));
    QCOMPARE(records.at(1).level, Logger::Info);
}

// Four threads log at once, each with its own file, line, level and function, so a record made of
// parts from two threads shows up as a mismatch. Each record also carries a running number, which
// reveals records that were lost, doubled or out of order.
void TestLogger::recordsOfSeveralThreadsNeverMix()
{
    constexpr int threadCount = 4;
    constexpr int perThread = 1000;
    // Static, so the thread lambdas can use the arrays without capturing them.
    static const char* const files[threadCount] = {"w0.cpp", "w1.cpp", "w2.cpp", "w3.cpp"};
    static const char* const functions[threadCount] = {"void W0::run()", "void W1::run()",
                                                       "void W2::run()", "void W3::run()"};
    // Holds the threads back until all of them have been started, so that their records really
    // overlap.
    std::atomic<bool> go(false);
    QVector<QThread*> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.append(QThread::create([t, &go] {
            while (!go.load())
                QThread::yieldCurrentThread();
            for (int i = 0; i < perThread; ++i) {
                // The levels run from 1 to 4, Debug to Error, and must stay below Fatal, which
                // would end the process. The stream is a local variable, so its record is written
                // at the end of each turn of the loop.
                LogStream stream = Logger::write(Logger::LogLevel(1 + t), files[t], 100 + t,
                                                 functions[t]);
                stream << t << i;
                // True for 0, 100, 200 and so on, which makes ten long records of the thousand
                // each thread writes.
                if (i % 100 == 0) // now and then longer than a text stream's buffer
                    stream.noquote() << QString(20000, QLatin1Char('a' + t));
            }
        }));
        threads.last()->start();
    }
    go = true;
    for (QThread* thread : threads) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }

    // The number expected next from each thread. Records of different threads may come in any
    // order, those of one thread must keep theirs.
    int next[threadCount] = {0, 0, 0, 0};
    for (const LogCapture::Record& r : LogCapture::instance()->records()) {
        const int t = r.file.isEmpty() ? -1 : r.file.at(1).digitValue();
        // Passes over records made elsewhere, such as Qt's own; digitValue() gives -1 for a
        // character that is no digit.
        if (!r.file.startsWith(QLatin1Char('w')) || t < 0 || t >= threadCount)
            continue;
        QCOMPARE(r.file, QString::fromLatin1(files[t]));
        QCOMPARE(int(r.level), 1 + t);
        QCOMPARE(r.line, 100 + t);
        QCOMPARE(r.function, QString::fromLatin1(functions[t]));
        const int i = next[t]++;
        // Thread 2 at number 7 gives "2 7 "; at number 100 the long text and one more blank
        // follow.
        QString expected = QStringLiteral("%1 %2 ").arg(t).arg(i);
        if (i % 100 == 0)
            expected += QString(20000, QLatin1Char('a' + t)) + QLatin1Char(' ');
        QVERIFY2(r.message == expected, qPrintable(r.message.left(80)));
    }
    for (int t = 0; t < threadCount; ++t)
        QCOMPARE(next[t], perThread);
}

// The logger has no level called critical, so qCritical() has to arrive as Error. qFatal() is
// tested with the other ways to end the process.
void TestLogger::qtMessagesRouted_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("level");

    QTest::newRow("qDebug") << int(QtDebugMsg) << int(Logger::Debug);
    QTest::newRow("qInfo") << int(QtInfoMsg) << int(Logger::Info);
    QTest::newRow("qWarning") << int(QtWarningMsg) << int(Logger::Warning);
    QTest::newRow("qCritical") << int(QtCriticalMsg) << int(Logger::Error);
}

void TestLogger::qtMessagesRouted()
{
    QFETCH(int, type);
    QFETCH(int, level);

    const OrvantaTest::ChildResult r =
        OrvantaTest::runChild("qtMessage", {QString::number(type)});
    QVERIFY2(r.finished && r.exitStatus == QProcess::NormalExit && r.exitCode == 0,
             qPrintable(describe(r)));
    const QList<QByteArray> lines = r.standardOutput.split('\n');
    // A whole line has to match, "3|qt message" for qWarning(), so a wrong level or a blank after
    // the text fails. The count after it makes sure the message was not delivered twice.
    QVERIFY2(lines.contains(QByteArray::number(level) + "|qt message"), qPrintable(describe(r)));
    QCOMPARE(r.standardOutput.count("|qt message"), 1);
}

void TestLogger::fatalReachesEveryAppenderThenAborts_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("record");

    // The stream form alone leaves a blank before the line end.
    QTest::newRow("stream") << "stream" << QByteArray("[Fatal  ] fatal record \n");
    QTest::newRow("write") << "write" << QByteArray("[Fatal  ] fatal record\n");
    QTest::newRow("qFatal") << "qFatal" << QByteArray("[Fatal  ] fatal record\n");
    QTest::newRow("failed assertion") << "assert" << QByteArray("[Fatal  ] ASSERT: \"1 + 1 == 3\"\n");
}

void TestLogger::fatalReachesEveryAppenderThenAborts()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, record);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("first.log"));
    const QString second = dir.filePath(QStringLiteral("second.log"));
    const OrvantaTest::ChildResult r = OrvantaTest::runChild("fatal", {how, first, second});
    // An abort ends the process by a signal, which QProcess reports as CrashExit; a normal exit
    // with an error code would not do.
    QVERIFY2(r.finished && r.exitStatus == QProcess::CrashExit, qPrintable(describe(r)));
    QVERIFY(!r.standardOutput.contains("survived"));
    for (const QString& path : {first, second}) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        // The whole file has to equal the one record. This shows that the second appender was
        // reached as well, that the text was in the file before the abort and that nothing was
        // written twice.
        QCOMPARE(file.readAll(), record);
    }
}

void TestLogger::loggingAfterApplicationUsesFallback()
{
    const OrvantaTest::ChildResult r = OrvantaTest::runChild("afterApplication");
    QVERIFY2(r.finished && r.exitStatus == QProcess::NormalExit && r.exitCode == 0,
             qPrintable(describe(r)));
    // The first record has to come from the console appender and the late one in the fallback's
    // layout. The last check makes sure the late record did not go through the appender too.
    QVERIFY2(r.standardError.contains("console: before \n"), qPrintable(describe(r)));
    QVERIFY2(r.standardError.contains("[Warning] <void Z::late()> after \n"), qPrintable(describe(r)));
    QVERIFY(!r.standardError.contains("console: after"));
}

ORVANTA_TEST_CORE_MAIN(TestLogger)
#include "tst_logger.moc"

void TestLogger::discardedRecordIsNeverBuilt_data()
{
    // A record at exactly the appender's level is taken. The record levels stay between Trace and
    // Warning, because the switch in the test logs whatever else it is given as a warning.
    QTest::addColumn<Logger::LogLevel>("appenderLevel");
    QTest::addColumn<Logger::LogLevel>("recordLevel");
    QTest::addColumn<bool>("taken");

    QTest::newRow("debug below info") << Logger::Info << Logger::Debug << false;
    QTest::newRow("trace below debug") << Logger::Debug << Logger::Trace << false;
    QTest::newRow("info below error") << Logger::Error << Logger::Info << false;
    QTest::newRow("debug at debug") << Logger::Debug << Logger::Debug << true;
    QTest::newRow("warning above info") << Logger::Info << Logger::Warning << true;
    QTest::newRow("trace at trace") << Logger::Trace << Logger::Trace << true;
}

// A record nobody takes must not evaluate its operands (which may be a
// costly text such as a dump of the timeline), and lowering the level later
// must bring the records back.
void TestLogger::discardedRecordIsNeverBuilt()
{
    QFETCH(Logger::LogLevel, appenderLevel);
    QFETCH(Logger::LogLevel, recordLevel);
    QFETCH(bool, taken);

    LogCapture* capture = LogCapture::instance();
    // A failed QCOMPARE returns from the test at once, so the level is put back in a destructor.
    // Left at Error, for example, the capture would miss the lower records of the tests and rows
    // that follow.
    struct RestoreTrace
    {
        LogCapture* capture;
        ~RestoreTrace() { capture->setDetailsLevel(Logger::Trace); }
    } restore{capture};
    // The capture is the one appender this process sets up, so its level alone decides whether a
    // record is taken. Another appender with a lower level would spoil the rows that expect
    // nothing.
    capture->setDetailsLevel(appenderLevel);

    // Counts how often the operand was evaluated, which the captured records alone could not tell.
    int built = 0;
    const auto operand = [&built] {
        ++built;
        return QStringLiteral("text");
    };
    // The level is part of each macro's name, so the switch picks the statement. Both calls run
    // the same statements, which would expose a macro that remembered its first answer.
    const auto record = [&operand](Logger::LogLevel level) {
        switch (level) {
        case Logger::Trace:
            LOG_TRACE() << operand();
            break;
        case Logger::Debug:
            LOG_DEBUG() << operand();
            break;
        case Logger::Info:
            LOG_INFO() << operand();
            break;
        default:
            LOG_WARNING() << operand();
            break;
        }
    };
    record(recordLevel);
    QCOMPARE(Logger::isEnabled(recordLevel), taken);
    QCOMPARE(built, taken ? 1 : 0);
    QCOMPARE(recordsFromHere().size(), taken ? 1 : 0);

    // The same statement after the level is lowered is made and taken.
    capture->setDetailsLevel(recordLevel);
    QVERIFY(Logger::isEnabled(recordLevel));
    record(recordLevel);
    // A row that was discarded goes from 0 to 1 here, one that was taken goes from 1 to 2.
    QCOMPARE(built, taken ? 2 : 1);
}
