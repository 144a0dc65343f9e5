/*
 * Drives the process-wide CrashHandler through Init() and writeMinidump() and checks path limits,
 * warnings, the reporter's arguments and the files left on disk. Dump folders lie under one
 * temporary directory and are padded to a chosen length, so a single byte decides between
 * acceptance and refusal. The refusal rows change the application's name and version, then restore
 * the name and empty the version, because installation() compares paths that depend on them.
 * installation() keeps one folder through two Init() calls and finally deletes it to force a
 * failed write.
 */
#include "crashhandler.h"
#include "testsupport.h"
#include "treepaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using CrashManager::CrashHandler;

// The crash handler is one per process and stays installed: the cases run
// in the order written, the refusals while nothing is installed, then the
// first installation.
class TestCrashHandlerInit : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_work;

    // A dump folder whose dump paths are exactly as long as the callback's
    // buffer holds: 255 bytes, the id 36 and "-3.2.0.dmp" 10 of them.
    QString folderOfLength(int length)
    {
        // The slash is part of base, so a 30-character base and length 208 give 178 letters. The
        // temporary path has to be shorter than the length asked for, and characters equal bytes
        // only while it is ASCII.
        const QString base = m_work.path() + '/';
        return base + QString(length - base.size(), 'b');
    }

    static void expectWriteFailure()
    {
        // ignoreMessage() also fails the test when the message does not arrive, so this has to be
        // called before each write that must fail.
        QTest::ignoreMessage(QtWarningMsg, "BreakpadQt: writeMinidump() failed.");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
    }

    void refusedBeforeInstallation_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("applicationName");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("warning");

        const QString name = QCoreApplication::applicationName();
        QTest::newRow("no folder") << QString() << name << QString() << "^BreakpadQt: no dump folder";
        // 209 + 1 slash + 36 + 10 makes 256, one more than fits; 208 makes 255.
        QTest::newRow("folder one byte too long")
            << "209" << name << QString() << "^BreakpadQt: dump folder too long";
        QTest::newRow("data folder too long")
            << "208" << QString(250, 'n') << QString() << "^BreakpadQt: log path too long";
        QTest::newRow("version with a slash")
            << "208" << name << "3.2/0" << "^BreakpadQt: application version unfit";
        // The whole path would be only 100 + 1 + 36 + 1 + 40 + 4 = 182 bytes, so the refusal comes
        // from the version's own length.
        QTest::newRow("version too long")
            << "100" << name << QString(40, '3') << "^BreakpadQt: application version unfit";
    }

    void refusedBeforeInstallation()
    {
        QFETCH(QString, folder);
        QFETCH(QString, applicationName);
        QFETCH(QString, version);
        QFETCH(QString, warning);

        CrashHandler* handler = CrashHandler::instance();
        expectWriteFailure();
        QVERIFY(!handler->writeMinidump());

        const QString savedName = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(applicationName);
        QCoreApplication::setApplicationVersion(version);
        const QString dumps = folder.isEmpty() ? QString() : folderOfLength(folder.toInt());
        if (!dumps.isEmpty())
            QVERIFY(QDir().mkpath(dumps));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        // The result is kept and checked only after the name and version are reset, because a
        // failing QVERIFY returns at once and would leave the changed values to the next row.
        const bool installed = handler->Init(dumps);
        QCoreApplication::setApplicationName(savedName);
        QCoreApplication::setApplicationVersion(QString());
        QVERIFY(!installed);

        expectWriteFailure();
        QVERIFY(!handler->writeMinidump());
        if (!dumps.isEmpty())
            QCOMPARE(QDir(dumps).entryList(QDir::Files), QStringList());
    }

    void installation()
    {
        CrashHandler* handler = CrashHandler::instance();
        const QString dumps = folderOfLength(208);
        QVERIFY(QDir().mkpath(dumps));
        QVERIFY(handler->Init(dumps));
        QCOMPARE(handler->reporter(), QCoreApplication::applicationDirPath() + "/CrashReporter");

        // The longest dump path reaches the reporter whole.
        QVERIFY(handler->setReporter(OrvantaTest::inBuildTree(ORVANTA_REPORTER_RECORDER)));
        const QString record = m_work.filePath("record.txt");
        // Set before the dump is written so that the reporter process inherits it.
        qputenv("ORVANTA_TEST_REPORTER_RECORD", QFile::encodeName(record));
        QTest::ignoreMessage(QtDebugMsg, "BreakpadQt: writeMinidump() successed.");
        QVERIFY(handler->writeMinidump());
        const QStringList names = QDir(dumps).entryList(QDir::Files);
        // The refusal rows used this same folder path, so a single file also shows that they left
        // nothing behind.
        QCOMPARE(names.size(), 1);
        const QString dumpPath = dumps + '/' + names.first();
        QCOMPARE(dumpPath.size(), 255);
        QVERIFY(names.first().endsWith("-3.2.0.dmp"));
        // The reporter may still be running when writeMinidump() returns, so its record is polled
        // for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QFile recorded(record);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const QList<QByteArray> arguments = recorded.readAll().split('\n');
        QCOMPARE(arguments.value(1), QFile::encodeName(dumpPath));
        QCOMPARE(arguments.value(2),
                 qgetenv("XDG_DATA_HOME") + "/quorlane/Orvanta Pro/orvanta-log.txt");

        // A second Init keeps the first handler and only sets the reporter.
        const QString other = m_work.filePath("other");
        QVERIFY(QDir().mkpath(other));
        QVERIFY(handler->Init(other));
        QCOMPARE(handler->reporter(), QCoreApplication::applicationDirPath() + "/CrashReporter");
        QVERIFY(handler->setReporter(QString()));
        QTest::ignoreMessage(QtDebugMsg, "BreakpadQt: writeMinidump() successed.");
        QVERIFY(handler->writeMinidump());
        QCOMPARE(QDir(dumps).entryList(QDir::Files).size(), 2);
        QCOMPARE(QDir(other).entryList(QDir::Files), QStringList());

        // A dump that cannot be written is a failure, though the callback
        // calls it handled.
        handler->setReportCrashesToSystem(false);
        QVERIFY(QDir(dumps).removeRecursively());
        expectWriteFailure();
        QVERIFY(!handler->writeMinidump());
    }
};

ORVANTA_TEST_CORE_MAIN(TestCrashHandlerInit)
#include "tst_crashhandlerinit.moc"
