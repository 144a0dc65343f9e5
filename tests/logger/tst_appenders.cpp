/*
 * Checks how log records are rendered, filtered by level and delivered to a console or a file.
 * Rendering, function name stripping and filtering are tested in process with data rows, and two
 * thread tests use an appender that keeps its texts in memory. Where standard error has to be
 * read, the test starts a child by its registered name and judges its output and exit state. Child
 * functions are registered during static initialisation, and the first test slot confirms that
 * this worked. A fixed time and function signature are shared, so expected texts can be written
 * out literally.
 */
#include <abstractstringappender.h>
#include <consoleappender.h>
#include <fileappender.h>
#include <testsupport.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cstdio>

namespace {

// Keeps every rendered record. append() runs under the base's write mutex,
// so the list needs no lock of its own; it is read after the writers ended.
class TextAppender : public AbstractStringAppender
{
public:
    QStringList texts;
    // Number of threads inside append() at this moment; anything above one means that calls
    // overlap.
    std::atomic<int> inside {0};
    std::atomic<bool> overlapped {false};

protected:
    void append(const QDateTime& time, Logger::LogLevel level, const char* file, int line,
                const char* function, const QString& message) override
    {
        // fetch_add() returns the value before the addition. A thread that enters alone gets 0;
        // one that enters before the first has left gets 1 and sets the flag, which is never
        // cleared again.
        if (inside.fetch_add(1) != 0)
            overlapped = true;
        // Rendering sits between the two counter updates, so an overlap during formatting is
        // noticed as well as one during the list append.
        texts.append(formattedString(time, level, file, line, function, message));
        inside.fetch_sub(1);
    }
};

// Single-digit parts make zero padding visible: the time of day has to come out as 13:02:03.004.
const QDateTime kTime(QDate(2016, 5, 4), QTime(13, 2, 3, 4));
const char* const kFunction = "void MainWindow::open(QString)";

// A file that cannot be opened gives a marker text, so a comparison tells it apart from an empty
// file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Arguments: a folder that does not exist yet.
int childMissingFolder(int, char**)
{
    // Taking the last argument makes the code independent of whatever precedes the folder on the
    // command line. The application object must exist by now.
    const QString folder = QCoreApplication::arguments().constLast();
    const QString path = folder + QStringLiteral("/log.txt");
    FileAppender appender(path);
    appender.setFormat(QStringLiteral("%m\n"));
    // Each of these writes has to fail and complain by itself; the parent counts three complaints.
    for (int i = 0; i < 3; ++i)
        appender.write(kTime, Logger::Info, __FILE__, __LINE__, kFunction, QStringLiteral("lost"));
    // Printed before mkpath(), so 0 shows that the writes did not create the folder or the file.
    std::printf("before=%d\n", int(QFile::exists(path)));
    QDir().mkpath(folder);
    // The same appender has to recover once the folder exists. The parent expects only this record
    // in the file, so the lost ones must not be delivered late.
    appender.write(kTime, Logger::Info, __FILE__, __LINE__, kFunction, QStringLiteral("kept"));
    std::fflush(stdout);
    return 0;
}

int childConsole(int, char**)
{
    ConsoleAppender appender;
    // The format has no line break, so anything the appender added between two records would break
    // up the text the parent looks for.
    appender.setFormat(QStringLiteral("C:%l:%m"));
    appender.write(kTime, Logger::Info, __FILE__, __LINE__, kFunction, QStringLiteral("a"));
    appender.write(kTime, Logger::Warning, __FILE__, __LINE__, kFunction, QStringLiteral("b"));
    appender.write(kTime, Logger::Trace, __FILE__, __LINE__, kFunction, QStringLiteral("dropped"));
    return 0;
}

// Initialised before main() runs. The names must match those given to runChild(), and the && means
// that the second registration is tried only if the first returned true.
const bool childrenRegistered = OrvantaTest::registerChild("missingFolder", childMissingFolder)
                                && OrvantaTest::registerChild("console", childConsole);

QString describe(const OrvantaTest::ChildResult& r)
{
    // Both outputs go into one arg() call, which replaces its markers in a single pass. With
    // chained calls, a %5 within the child's standard output would be taken for a marker.
    return QStringLiteral("finished %1 status %2 code %3\nstdout:\n%4\nstderr:\n%5")
        .arg(r.finished)
        .arg(int(r.exitStatus))
        .arg(r.exitCode)
        .arg(QString::fromLocal8Bit(r.standardOutput), QString::fromLocal8Bit(r.standardError));
}

} // namespace

// Qt Test runs initTestCase() first and then the test slots in order of declaration, feeding each
// X() from X_data() where there is one. The tests build their own appenders and share no state.
class TestAppenders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void formattedString_data();
    void formattedString();
    void stripFunctionName_data();
    void stripFunctionName();
    void detailsLevel_data();
    void detailsLevel();
    void appendIsSerialised();
    void formatSwappedWhileLogging();

    void consoleWritesRenderedRecord();
    void fileAppenderMissingFolder();
    void fileAppenderAppendsAndSwitchesFiles();
};

void TestAppenders::initTestCase()
{
    // A failure here makes Qt Test skip the remaining tests, so no child is started under an
    // unregistered name.
    QVERIFY(childrenRegistered);
}

void TestAppenders::formattedString_data()
{
    QTest::addColumn<QString>("format"); // null: the default format
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("file"); // null: a null pointer
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("function"); // null: a null pointer
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");

    const QByteArray path("/a/b/c.txt");
    const QByteArray function(kFunction);
    auto row = [&](const char* name, const QString& format, const QString& expected,
                   int level = Logger::Info) {
        QTest::newRow(name) << format << kTime << level << path << 42 << function
                            << QStringLiteral("x") << expected;
    };

    row("level", "%l", "Info");
    // A width pads with blanks up to that many characters: Info has 4, so width 7 adds 3 after it,
    // while Warning fills the 7 exactly.
    row("level left-aligned, Info", "[%-7l]", "[Info   ]");
    row("level left-aligned, Warning", "[%-7l]", "[Warning]", Logger::Warning);
    row("level left-aligned, Fatal", "[%-7l]", "[Fatal  ]", Logger::Fatal);
    row("level right-aligned", "[%7l]", "[  Fatal]", Logger::Fatal);
    row("lone dash is no width", "[%-l]", "[Fatal]", Logger::Fatal);
    // The escape takes exactly four hex digits, so the format holds U+2010, then 7, then l. Info
    // must come out without padding.
    row("dash of another kind is no number", QStringLiteral("[%\u20107l]"), "[Info]");
    row("level upper case", "%L", "ERROR", Logger::Error);
    row("line", "%i", "42");
    row("line right-aligned", "[%5i]", "[   42]");
    row("line left-aligned", "[%-5i]", "[42   ]");
    // The width is a minimum and never cuts: 42 stays whole in a width of 1.
    row("value longer than width", "[%1i]", "[42]");
    row("function reduced", "%c", "MainWindow::open");
    row("function in full", "%C", kFunction);
    row("path", "%F", "/a/b/c.txt");
    row("file name", "%f", "c.txt");
    row("message", "<%m>", "<x>");
    row("time", "%t", "13:02:03.004");
    row("time right-aligned", "[%14t]", "[  13:02:03.004]");
    row("time with format", "%t{yyyy}", "2016");
    // Without a closing brace the default time format applies, and the brace with its text is
    // copied as ordinary characters.
    row("time format unterminated", "%t{yyyy", "13:02:03.004{yyyy");
    // The first closing brace counts as the time format's only character and the second one ends
    // it, so the output is a single brace.
    row("brace after brace belongs to the format", "%t{}}", "}");
    row("empty braces are no format", "%t{}", "13:02:03.004{}");
    row("percent", "%%", "%");
    row("percent padded", "[%3%]", "[  %]");
    row("lone percent", "%", "%");
    row("percent at the end", "abc%", "abc%");
    row("unknown command", "%q", "%q");
    row("unknown command x", "%x", "%x");
    // An unknown command is rendered as the percent sign and its letter, without the dash and
    // digits. Those two characters are then padded to 3.
    row("unknown command left-aligned", "[%-3x]", "[%x ]");
    row("unknown command right-aligned", "[%3x]", "[ %x]");
    // When the format ends before a command letter, the unfinished part is kept as written, dash
    // and digits included.
    row("ends in width", "abc%-7", "abc%-7");
    row("ends in digits", "abc%7", "abc%7");
    row("ends in dash", "abc%-", "abc%-");
    // Levels run from 0 to 5, so 6 has no name. The empty name is still padded to 7 blanks, and %L
    // adds nothing.
    row("level out of range", "[%-7l|%L]", "[       |]", 6);
    row("negative level", "[%l]", "[]", -1);
    row("program format", "[%-7l] <%c> %m\n", "[Info   ] <MainWindow::open> x\n");
    // A null format makes the test skip setFormat(), so this row shows what a fresh appender
    // renders.
    row("default format", QString(), "2016-05-04T13:02:03.004 [Info   ] <MainWindow::open> x\n");

    QTest::newRow("file name without slash") << "%f" << kTime << int(Logger::Info)
                                             << QByteArray("c.txt") << 1 << function
                                             << "x" << "c.txt";
    // Null pointers render as empty text, which leaves only the literal characters of the format.
    QTest::newRow("null file and function") << "<%c|%C|%F|%f>" << kTime << int(Logger::Info)
                                            << QByteArray() << 1 << QByteArray() << "x"
                                            << "<|||>";
    // The message is inserted as it is; percent signs in it must not be read as commands.
    QTest::newRow("message is not scanned") << "%m" << kTime << int(Logger::Info) << path << 1
                                            << function << "50% %l %" << "50% %l %";
    QTest::newRow("negative line") << "%i" << kTime << int(Logger::Info) << path << -3
                                   << function << "x" << "-3";
    QTest::newRow("invalid time") << "[%t]" << QDateTime() << int(Logger::Info) << path << 1
                                  << function << "x" << "[]";
    // An invalid time renders as empty even with its own format, and the width of 4 still applies.
    QTest::newRow("invalid time with format") << "[%-4t{yyyy}]" << QDateTime() << int(Logger::Info)
                                              << path << 1 << function << "x" << "[    ]";
}

void TestAppenders::formattedString()
{
    QFETCH(QString, format);
    QFETCH(QDateTime, time);
    QFETCH(int, level);
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QByteArray, function);
    QFETCH(QString, message);
    QFETCH(QString, expected);

    TextAppender appender;
    // Pins the length of the default format before any setFormat(). Changing that length means
    // changing this number too.
    QCOMPARE(appender.format().size(), 43);
    if (!format.isNull())
        appender.setFormat(format);
    // constData() of a null QByteArray points to an empty string, not to null, so the null case
    // has to be chosen explicitly. The direct call also bypasses the level filter of write().
    const QString text = appender.formattedString(time, Logger::LogLevel(level),
                                                   file.isNull() ? nullptr : file.constData(),
                                                   line,
                                                   function.isNull() ? nullptr : function.constData(),
                                                   message);
    QCOMPARE(text, expected);
}

void TestAppenders::stripFunctionName_data()
{
    QTest::addColumn<QByteArray>("signature"); // null: a null pointer
    QTest::addColumn<QString>("name");

    QTest::newRow("method") << QByteArray("void MainWindow::open(QString)") << "MainWindow::open";
    // Everything before the last blank ahead of the name goes, here "virtual void", while all
    // scopes of the name stay.
    QTest::newRow("virtual, nested scopes")
        << QByteArray("virtual void Mlt::GLWidget::paintGL()") << "Mlt::GLWidget::paintGL";
    QTest::newRow("free function") << QByteArray("int main(int, char **)") << "main";
    QTest::newRow("const method") << QByteArray("bool Foo::isBar() const") << "Foo::isBar";
    // With no return type there is no blank in front of the name, and the signature is expected
    // back unchanged, parameters included.
    QTest::newRow("constructor: no return type")
        << QByteArray("Application::Application(int &, char **)")
        << "Application::Application(int &, char **)";
    QTest::newRow("destructor: no return type")
        << QByteArray("MainWindow::~MainWindow()") << "MainWindow::~MainWindow()";
    QTest::newRow("reference return: no blank before the name")
        << QByteArray("static Mlt::Controller &Mlt::Controller::singleton(QObject *)")
        << "static Mlt::Controller &Mlt::Controller::singleton(QObject *)";
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("null") << QByteArray() << "";
}

void TestAppenders::stripFunctionName()
{
    QFETCH(QByteArray, signature);
    QFETCH(QString, name);
    QCOMPARE(AbstractStringAppender::stripFunctionName(signature.isNull() ? nullptr
                                                                         : signature.constData()),
             name);
}

void TestAppenders::detailsLevel_data()
{
    // 0 is a real level (Trace), hence -1 as the marker for "not set".
    QTest::addColumn<int>("detailsLevel"); // -1: not set as a level
    QTest::addColumn<QString>("detailsName"); // null: not set by name
    QTest::addColumn<int>("expectedDetails");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("delivered");

    QTest::newRow("default drops Trace") << -1 << QString() << 1 << 0 << false;
    QTest::newRow("default passes Debug") << -1 << QString() << 1 << 1 << true;
    QTest::newRow("Warning drops Info") << 3 << QString() << 3 << 2 << false;
    QTest::newRow("Warning passes Warning") << 3 << QString() << 3 << 3 << true;
    QTest::newRow("Warning passes Error") << 3 << QString() << 3 << 4 << true;
    QTest::newRow("Warning passes Fatal") << 3 << QString() << 3 << 5 << true;
    QTest::newRow("Trace passes Trace") << 0 << QString() << 0 << 0 << true;
    // The name is matched without regard to case and surrounding blanks: " ERROR " gives level 4,
    // so 3 is dropped and 4 passes.
    QTest::newRow("by name drops Warning") << -1 << " ERROR " << 4 << 3 << false;
    QTest::newRow("by name passes Error") << -1 << " ERROR " << 4 << 4 << true;
    // The level is first set to 4 and then by an unknown name. Ending at 1 shows that the name
    // resets it to Debug instead of leaving the earlier value.
    QTest::newRow("unknown name gives Debug") << 4 << "verbose" << 1 << 1 << true;
}

void TestAppenders::detailsLevel()
{
    QFETCH(int, detailsLevel);
    QFETCH(QString, detailsName);
    QFETCH(int, expectedDetails);
    QFETCH(int, level);
    QFETCH(bool, delivered);

    TextAppender appender;
    appender.setFormat(QStringLiteral("%m"));
    if (detailsLevel >= 0)
        appender.setDetailsLevel(Logger::LogLevel(detailsLevel));
    if (!detailsName.isNull())
        appender.setDetailsLevel(detailsName);
    QCOMPARE(int(appender.detailsLevel()), expectedDetails);

    appender.write(kTime, Logger::LogLevel(level), __FILE__, __LINE__, kFunction,
                   QStringLiteral("r"));
    QCOMPARE(appender.texts, delivered ? QStringList {"r"} : QStringList());
}

void TestAppenders::appendIsSerialised()
{
    TextAppender appender;
    appender.setFormat(QStringLiteral("%m"));
    QVector<QThread*> threads;
    for (int t = 0; t < 4; ++t) {
        // The appender is captured by reference and must outlive the threads; t is copied because
        // the loop goes on changing it.
        threads.append(QThread::create([&appender, t] {
            for (int i = 0; i < 2000; ++i)
                appender.write(kTime, Logger::Info, __FILE__, __LINE__, kFunction,
                               QString::number(t));
        }));
        threads.last()->start();
    }
    // All writers must have ended before the list is read below, since reading takes no lock.
    for (QThread* thread : threads) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    QVERIFY(!appender.overlapped);
    // Complements the overlap flag: a record lost or delivered twice would change the total of
    // 8000.
    QCOMPARE(appender.texts.size(), 4 * 2000);
}

void TestAppenders::formatSwappedWhileLogging()
{
    // The two formats differ in prefix, field order and level case, so a record rendered from a
    // mixture of them matches neither expected text.
    const QString oldFormat = QStringLiteral("OLD %l %i %m|");
    const QString newFormat = QStringLiteral("NEW %m %L %i|");
    TextAppender appender;
    appender.setFormat(oldFormat);

    std::atomic<bool> done(false);
    QThread* writer = QThread::create([&] {
        bool sawOld = false;
        bool sawNew = false;
        // Goes on until both formats were used (with a bound, so that a
        // fault cannot hang the test).
        for (int i = 0; i < 2000000 && (i < 5000 || !sawOld || !sawNew); ++i) {
            appender.write(kTime, Logger::Info, __FILE__, i, kFunction,
                           QStringLiteral("msg%1").arg(i));
            // Reading the list without a lock works because this thread is the only one that
            // writes records; the main thread touches only the format until the writer has ended.
            const QString& last = appender.texts.constLast();
            sawOld = sawOld || last.startsWith(QLatin1String("OLD"));
            sawNew = sawNew || last.startsWith(QLatin1String("NEW"));
        }
        done = true;
    });
    writer->start();
    bool useNew = true;
    while (!done) {
        // The first swap sets the new format, as the old one is already in place. Swapping goes on
        // until the writer reports that it is done.
        appender.setFormat(useNew ? newFormat : oldFormat);
        useNew = !useNew;
        QThread::yieldCurrentThread();
    }
    QVERIFY(writer->wait(60000));
    delete writer;

    int olds = 0;
    int news = 0;
    for (int i = 0; i < appender.texts.size(); ++i) {
        const QString& text = appender.texts.at(i);
        // With a single writer the list index equals the number used for both line and message,
        // and arg() fills both %1 markers. Index 7 must read "OLD Info 7 msg7|" or "NEW msg7 INFO
        // 7|".
        const QString asOld = QStringLiteral("OLD Info %1 msg%1|").arg(i);
        const QString asNew = QStringLiteral("NEW msg%1 INFO %1|").arg(i);
        QVERIFY2(text == asOld || text == asNew, qPrintable(text));
        ++(text == asOld ? olds : news);
    }
    // Without these two checks the test would also pass if no swap had ever taken effect.
    QVERIFY(olds > 0);
    QVERIFY(news > 0);
}

void TestAppenders::consoleWritesRenderedRecord()
{
    const OrvantaTest::ChildResult r = OrvantaTest::runChild("console");
    QVERIFY2(r.finished && r.exitStatus == QProcess::NormalExit && r.exitCode == 0,
             qPrintable(describe(r)));
    // Nothing is added to the rendered text, and the default details level
    // drops Trace.
    QVERIFY2(r.standardError.contains("C:Info:aC:Warning:b"), qPrintable(describe(r)));
    QVERIFY(!r.standardError.contains("dropped"));
}

void TestAppenders::fileAppenderMissingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two levels are missing, so opening the file cannot succeed until the child creates the whole
    // path.
    const QString folder = dir.filePath(QStringLiteral("missing/deeper"));
    const OrvantaTest::ChildResult r = OrvantaTest::runChild("missingFolder", {folder});
    QVERIFY2(r.finished && r.exitStatus == QProcess::NormalExit && r.exitCode == 0,
             qPrintable(describe(r)));

    const QByteArray complaint = "<FileAppender::append> Cannot open the log file "
                                 + QFile::encodeName(folder + QStringLiteral("/log.txt")) + '\n';
    // The count is exact: one complaint for each of the three failed writes and none for the
    // fourth.
    QCOMPARE(r.standardError.count(complaint), 3);
    QVERIFY2(r.standardOutput.contains("before=0"), qPrintable(describe(r)));
    QCOMPARE(readFile(folder + QStringLiteral("/log.txt")), QByteArray("kept\n"));
}

void TestAppenders::fileAppenderAppendsAndSwitchesFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("first.txt"));
    const QString second = dir.filePath(QStringLiteral("second.txt"));
    {
        // The inner block closes this file, and so flushes it, before the appender opens the same
        // path.
        QFile earlier(first);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\n");
    }

    auto write = [](FileAppender& appender, const char* message) {
        appender.write(kTime, Logger::Info, __FILE__, __LINE__, kFunction,
                       QString::fromLatin1(message));
    };

    // Declared after the temporary folder, so it is destroyed before the folder is removed.
    FileAppender appender(first);
    appender.setFormat(QStringLiteral("[%-7l] %m\n"));
    QCOMPARE(appender.fileName(), first);
    write(appender, "one");
    // On disk as soon as write() returns, after what the file held.
    QCOMPARE(readFile(first), QByteArray("earlier\n[Info   ] one\n"));

    // Later records go to the new file, and the first file must keep its content unchanged.
    appender.setFileName(second);
    QCOMPARE(appender.fileName(), second);
    write(appender, "two");
    QCOMPARE(readFile(first), QByteArray("earlier\n[Info   ] one\n"));
    QCOMPARE(readFile(second), QByteArray("[Info   ] two\n"));

    appender.closeFile();
    // Writing after closeFile() has to open the file again by itself and append, keeping the
    // record already there.
    write(appender, "three");
    QCOMPARE(readFile(second), QByteArray("[Info   ] two\n[Info   ] three\n"));

    // Two calls in a row must both return true, so asking to open a file that is already open
    // counts as success.
    QVERIFY(appender.openFile());
    QVERIFY(appender.openFile());
}

// The .moc include that follows is needed because the class with Q_OBJECT is defined in a source
// file, not in a header.
ORVANTA_TEST_CORE_MAIN(TestAppenders)
#include "tst_appenders.moc"
