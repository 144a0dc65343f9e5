/*
 * Checks crash handling from two sides: by calling CrashHandler and DumpCallback inside the test
 * process, and by starting a child that really crashes, because a fatal signal would end the test
 * itself. In both cases a recorder takes the reporter's place, and the tests wait for its record
 * file and compare the arguments line by line. The handler is one shared instance that
 * initTestCase() sets up once, so its reporter path and flags carry over from test to test. Each
 * test that depends on the reporter therefore sets it first.
 */
#include "crashhandler.h"
#include "testsupport.h"
#include "treepaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <csignal>

using CrashManager::CrashHandler;

namespace {

// The stand-in reporter, which records how it was started, and the child
// that crashes, both built beside the test.
QString recorder()
{
    // The recorder writes its own argv[0] first, so this exact string is also the expected first
    // line of a record.
    return OrvantaTest::inBuildTree(ORVANTA_REPORTER_RECORDER);
}

QString crashChild()
{
    return OrvantaTest::inBuildTree(ORVANTA_CRASH_CHILD);
}

const char* const kRecordVariable = "ORVANTA_TEST_REPORTER_RECORD";
// A lower-case hex id in groups of 8-4-4-4-12, then "-3.2.0.dmp". The version is part of the
// match, so both the crash child and this process have to carry 3.2.0.
const QString kDumpName = QStringLiteral(
    "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}-3\\.2\\.0\\.dmp$");

// The log path as the program names it: "orvanta-log.txt" in the data
// folder of its organisation and application names.
QString logPathUnder(const QString& dataHome)
{
    // With "/tmp/w/data" this gives "/tmp/w/data/quorlane/Orvanta Pro/orvanta-log.txt". The space
    // matters: a launch that split its arguments at spaces would show up as extra lines in the
    // record.
    return dataHome + "/quorlane/Orvanta Pro/orvanta-log.txt";
}

// The arguments the recorder was started with, once its record is there.
QStringList readRecord(const QString& path)
{
    QFile file(path);
    // An unreadable record gives an empty list, which then fails the caller's comparison.
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        lines << QFile::decodeName(line);
    // The recorder ends each line with a newline, so "a\nb\n" splits into "a", "b" and an empty
    // piece. Just that one piece is dropped, so an empty last argument would still be seen.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data supplies the rows
// for the slot of the same name, and init() runs again before each row.
class TestCrashHandler : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_work;
    QString m_dumps;
    int m_records = 0;

    // A fresh record file for the recorder this process (and the reporter
    // it starts) will write.
    QString newRecord()
    {
        // The number goes up on each call, so waiting for the file to exist can't be satisfied by
        // the record of an earlier test.
        const QString path = m_work.filePath(QString("record-%1.txt").arg(++m_records));
        // The reporter inherits the environment at the moment it starts, so newRecord() has to be
        // called before whatever starts it.
        qputenv(kRecordVariable, QFile::encodeName(path));
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        m_dumps = m_work.filePath("dumps");
        QVERIFY(QDir().mkpath(m_dumps));
        // Later tests look for their dumps in this folder. A failure here makes Qt Test skip all
        // the test functions.
        QVERIFY(CrashHandler::instance()->Init(m_dumps));
    }

    // callbackAnswer() switches this flag on in some rows; without the reset it would leak into
    // the rows and tests that follow.
    void init()
    {
        CrashHandler::instance()->setReportCrashesToSystem(false);
    }

    void dumpCallbackStartsTheReporter_data()
    {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QString>("dumpPath");

        // The expected path is folder, "/", id, "-", version and ".dmp". In the last row the
        // folder has 241 bytes and "/ABC-3.2.0.dmp" has 14, which makes 255.
        QTest::newRow("plain") << QByteArray("/tmp/dumps") << QByteArray("ABC")
                               << "/tmp/dumps/ABC-3.2.0.dmp";
        QTest::newRow("spaces") << QByteArray("/tmp/crash dumps") << QByteArray("A B")
                                << "/tmp/crash dumps/A B-3.2.0.dmp";
        QTest::newRow("non-ASCII") << QByteArray("/tmp/d\xc3\xa9p\xc3\xb4ts")
                                   << QByteArray("ABC")
                                   << QString::fromUtf8("/tmp/d\xc3\xa9p\xc3\xb4ts/ABC-3.2.0.dmp");
        // The longest dump path the callback's buffer holds (255 bytes).
        QTest::newRow("longest") << QByteArray('/' + QByteArray(240, 'f')) << QByteArray("ABC")
                                 << '/' + QString(240, 'f') + "/ABC-3.2.0.dmp";
    }

    void dumpCallbackStartsTheReporter()
    {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, id);
        QFETCH(QString, dumpPath);

        QVERIFY(CrashHandler::instance()->setReporter(recorder()));
        const QString record = newRecord();
        // No dump exists at these paths; the test looks only at which arguments reach the
        // reporter.
        QVERIFY(CrashManager::DumpCallback(folder.constData(), id.constData(), nullptr, true));
        // The reporter is a process of its own and may write its record after the callback has
        // returned, hence the polling.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QCOMPARE(readRecord(record),
                 QStringList({recorder(), dumpPath,
                              logPathUnder(qEnvironmentVariable("XDG_DATA_HOME"))}));
    }

    void callbackAnswer_data()
    {
        QTest::addColumn<bool>("reportToSystem");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<int>("folderLength");
        QTest::addColumn<bool>("handled");

        // The rows follow one rule: the answer is false only when crashes go to the system and the
        // dump failed. A folder that is too long doesn't change that.
        QTest::newRow("kept, dump written") << false << true << 10 << true;
        QTest::newRow("kept, dump failed") << false << false << 10 << true;
        QTest::newRow("reported, dump written") << true << true << 10 << true;
        QTest::newRow("reported, dump failed") << true << false << 10 << false;
        // A folder too long for the dump path's buffer starts nothing and
        // writes nothing past it.
        QTest::newRow("folder too long, kept") << false << false << 300 << true;
        QTest::newRow("folder too long, reported") << true << false << 300 << false;
    }

    void callbackAnswer()
    {
        QFETCH(bool, reportToSystem);
        QFETCH(bool, succeeded);
        QFETCH(int, folderLength);
        QFETCH(bool, handled);

        // No reporter: nothing to start.
        QVERIFY(CrashHandler::instance()->setReporter(QString()));
        CrashHandler::instance()->setReportCrashesToSystem(reportToSystem);
        // The leading slash counts towards the length: 10 gives "/" and nine letters.
        const QByteArray folder = '/' + QByteArray(folderLength - 1, 'd');
        QCOMPARE(CrashManager::DumpCallback(folder.constData(), "ABC", nullptr, succeeded),
                 handled);
    }

    void setReporter_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");

        // Relative paths are expected to resolve against the program's own folder, not the working
        // directory.
        const QString folder = QCoreApplication::applicationDirPath();
        QTest::newRow("relative") << "CrashReporter" << true << folder + "/CrashReporter"
                                  << "CrashReporter -> " + folder + "/CrashReporter";
        QTest::newRow("relative, made clean")
            << "tools/../CrashReporter" << true << folder + "/CrashReporter"
            << "tools/../CrashReporter -> " + folder + "/CrashReporter";
        QTest::newRow("absolute") << "/opt/orvanta/CrashReporter" << true
                                  << "/opt/orvanta/CrashReporter" << QString();
        // Linux names are bytes: a composed é must stay composed to name
        // the same file.
        const QString composed = QString::fromUtf8("/opt/caf\xc3\xa9/CrashReporter");
        QTest::newRow("absolute, composed accent") << composed << true << composed << QString();
        QTest::newRow("empty: none") << QString() << true << QString() << QString();
        // The slash and 1022 letters make 1023 bytes, which is accepted; the next row has 1024 and
        // is refused.
        const QString longest = '/' + QString(1022, 'r');
        QTest::newRow("longest that fits") << longest << true << longest << QString();
        QTest::newRow("one byte too long") << longest + 'r' << false << "/previous/reporter"
                                           << QString();
        QTest::newRow("far too long") << '/' + QString(5000, 'r') << false << "/previous/reporter"
                                      << QString();
    }

    void setReporter()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        QFETCH(QString, message);

        CrashHandler* handler = CrashHandler::instance();
        // A known earlier value shows that a refused path leaves the stored one untouched.
        QVERIFY(handler->setReporter("/previous/reporter"));
        // ignoreMessage() has to come before the call that prints. It also makes the test fail if
        // the message never arrives, so these lines check the output as well as silence it.
        if (!message.isEmpty()) {
            QTest::ignoreMessage(QtDebugMsg,
                                 qPrintable('"' + QCoreApplication::applicationDirPath() + '"'));
            QTest::ignoreMessage(QtDebugMsg, qPrintable("BreakpadQt: setReporter: " + message));
        }
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^BreakpadQt: reporter path too long"));
        QCOMPARE(handler->setReporter(path), accepted);
        QCOMPARE(handler->reporter(), stored);
        // Holds for the absolute and empty rows. Comparing bytes shows that the stored name still
        // encodes to the same file name.
        if (stored == path)
            QCOMPARE(QFile::encodeName(handler->reporter()), path.toUtf8());
    }

    void writeMinidumpWritesAndReports()
    {
        QVERIFY(CrashHandler::instance()->setReporter(recorder()));
        const QString record = newRecord();
        // The folder is shared by the whole run, so the new dump is found by removing the names
        // that were there before.
        const QStringList before = QDir(m_dumps).entryList(QDir::Files);
        QTest::ignoreMessage(QtDebugMsg, "BreakpadQt: writeMinidump() successed.");
        QVERIFY(CrashHandler::instance()->writeMinidump());

        QStringList added = QDir(m_dumps).entryList(QDir::Files);
        for (const QString& name : before)
            added.removeAll(name);
        // Has to pass before first() is used, which needs a non-empty list.
        QCOMPARE(added.size(), 1);
        QVERIFY2(QRegularExpression(kDumpName).match(added.first()).hasMatch(),
                 qPrintable(added.first()));
        QFile dump(m_dumps + '/' + added.first());
        QVERIFY(dump.open(QIODevice::ReadOnly));
        // Distinguishes a dump made on request from one caused by a signal.
        QVERIFY(dump.readAll().contains("\nReason: requested\n"));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QCOMPARE(readRecord(record),
                 QStringList({recorder(), m_dumps + '/' + added.first(),
                              logPathUnder(qEnvironmentVariable("XDG_DATA_HOME"))}));
    }

    // The whole road in a process of the program's kind: the handler
    // catches the crash, writes the dump, starts the reporter, and the
    // process still dies of its signal.
    void crashWritesDumpAndStartsReporter_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("signal");

        QTest::newRow("null write") << "segv" << int(SIGSEGV);
        QTest::newRow("abort") << "abort" << int(SIGABRT);
        // Handled on the alternate stack.
        QTest::newRow("stack overflow") << "overflow" << int(SIGSEGV);
        QTest::newRow("division by zero") << "fpe" << int(SIGFPE);
    }

    void crashWritesDumpAndStartsReporter()
    {
        QFETCH(QString, how);
        QFETCH(int, signal);

        QTemporaryDir work;
        const QString dumps = work.filePath("dumps");
        const QString dataHome = work.filePath("data");
        const QString record = work.filePath("record.txt");
        QVERIFY(QDir().mkpath(dumps));
        // HOME and the data folder point into the temporary folder, which keeps the child away
        // from the user's own files.
        QVERIFY(QDir().mkpath(work.filePath("home")));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", work.filePath("home"));
        env.insert("XDG_DATA_HOME", dataHome);
        // The recorder is started by the child, so the variable reaches it through the child's
        // environment.
        env.insert(kRecordVariable, record);
        child.setProcessEnvironment(env);
        child.start(crashChild(), {how, dumps, recorder()});
        QVERIFY(child.waitForFinished(30000));
        // A normal exit means that the child never died of a signal; its exit code, such as 3 for
        // a refused Init(), tells how far it got.
        QVERIFY2(child.exitStatus() == QProcess::CrashExit,
                 qPrintable(QString("exit code %1: %2")
                                .arg(child.exitCode())
                                .arg(QString::fromLocal8Bit(child.readAllStandardError()))));
        // Relies on QProcess giving the signal number as the exit code of a killed child.
        QCOMPARE(child.exitCode(), signal);

        const QStringList names = QDir(dumps).entryList(QDir::Files);
        // The folder is new for each row, so one crash must leave exactly one file.
        QCOMPARE(names.size(), 1);
        QVERIFY2(QRegularExpression(kDumpName).match(names.first()).hasMatch(),
                 qPrintable(names.first()));
        const QString dumpPath = dumps + '/' + names.first();
        QFile dump(dumpPath);
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray content = dump.readAll();
        QVERIFY(!content.isEmpty());
        // The newline before and the " (" after keep a number such as 8 from matching inside 18 or
        // 80.
        const QByteArray signalLine = "\nSignal: " + QByteArray::number(signal) + " (";
        QVERIFY2(content.contains(signalLine), content.constData());
        QVERIFY(content.contains("\nVersion: 3.2.0\n"));

        // The child is already dead here, but the reporter it started may still be running.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QCOMPARE(readRecord(record),
                 QStringList({recorder(), dumpPath, logPathUnder(dataHome)}));
        QVERIFY(child.readAllStandardOutput().contains(
            QFile::encodeName("CrashReporter: " + recorder() + "Dmppath: " + dumpPath)));
    }

    // Nothing crashes here: the child calls launcher() itself, waits for the forked process and
    // prints how it ended.
    void reporterThatCannotStart()
    {
        QTemporaryDir work;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", work.path());
        env.insert("XDG_DATA_HOME", work.filePath("data"));
        child.setProcessEnvironment(env);
        // The name is never created, so starting it has to fail.
        const QString missing = work.filePath("no-such-reporter");
        child.start(crashChild(), {"missing-reporter", work.path(), missing});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // Zero shows that wait() succeeded too; the child returns 6 when it fails.
        QCOMPARE(child.exitCode(), 0);
        const QByteArray output = child.readAllStandardOutput();
        QVERIFY2(output.contains(QFile::encodeName("CrashReporter: " + missing
                                                   + "Dmppath: /nowhere/dump.dmp")),
                 output.constData());
        // The fork worked; the reporter's child says why it ended with 1.
        QVERIFY2(output.contains("\nstarted=1 exit=1\n"), output.constData());
        // The forked process shares the child's standard error, so its complaint can be read here.
        QVERIFY(child.readAllStandardError().contains("Uh-Oh! execl() failed!"));
    }
};

ORVANTA_TEST_CORE_MAIN(TestCrashHandler)
#include "tst_crashhandler.moc"
