/*
 * Tests the helpers used around the program's start and restart: passing MLT messages to the log
 * or the splash screen, copying presets, removing a folder, choosing the Qt translation, setting
 * the session bus address and starting the program again. The MLT tests send messages through the
 * installed callback and read the result from LogCapture or the splash screen. Log level, captured
 * records, splash pointer and environment are shared by the whole process, so init() resets the
 * first two and the tests that change the splash pointer or the bus variables undo that
 * themselves.
 */
#include "application.h"
#include "logcapture.h"
#include "ovsplashscreen.h"
#include "startup.h"
#include "testsupport.h"
#include "treepaths.h"

#include <Mlt.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <thread>

namespace {

// As QVERIFY returns only from this helper, a failed open marks the test as failed without
// stopping it. The default content serves tests that only care whether the file exists.
void writeFile(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

void logThroughMlt(void* service, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    mlt_vlog(service, level, format, args);
    va_end(args);
}

} // namespace

class TestShellStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(Mlt::Factory::init());
        mlt_log_set_callback(mlt_log_handler);
        LogCapture::instance();
    }

    void init()
    {
        // Runs before each test and each data row. The level is process-wide and
        // handlerFiltersByMltLevel() raises it, so it is put back here.
        mlt_log_set_level(MLT_LOG_VERBOSE);
        LogCapture::instance()->clear();
    }

    void mltLevels_data()
    {
        QTest::addColumn<int>("mltLevel");
        QTest::addColumn<int>("expected");
        QTest::newRow("panic") << int(MLT_LOG_PANIC) << int(Logger::Error);
        QTest::newRow("fatal") << int(MLT_LOG_FATAL) << int(Logger::Error);
        QTest::newRow("error") << int(MLT_LOG_ERROR) << int(Logger::Error);
        QTest::newRow("warning") << int(MLT_LOG_WARNING) << int(Logger::Warning);
        QTest::newRow("info") << int(MLT_LOG_INFO) << int(Logger::Info);
        QTest::newRow("verbose") << int(MLT_LOG_VERBOSE) << int(Logger::Debug);
        // 44 lies between verbose (40) and debug (48), so a match on those named levels alone
        // would miss it.
        QTest::newRow("timings") << 44 << int(Logger::Trace);
        QTest::newRow("debug") << int(MLT_LOG_DEBUG) << int(Logger::Trace);
    }

    // Every MLT level lands on the log level of its meaning; MLT's timing
    // level is detail, not a fatal failure.
    void mltLevels()
    {
        QFETCH(int, mltLevel);
        QFETCH(int, expected);
        QCOMPARE(int(loggerLevelForMltLevel(mltLevel)), expected);
    }

    void mltText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        // Newlines are removed, not turned into spaces, which joins the two words.
        QTest::newRow("no service") << "none" << "plain\nmessage\n" << "plainmessage";
        QTest::newRow("service with resource")
            << "color" << "cannot seek\n" << "[producer color] \"red\" cannot seek";
        QTest::newRow("service without a name") << "anonymous" << "hello" << "[filter %1] hello";
    }

    void mltText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        Mlt::Profile profile;
        Mlt::Producer color(profile, "color:red");
        Mlt::Properties anonymous;
        anonymous.set("mlt_type", "filter");
        void* service = nullptr;
        if (kind == "color") {
            QVERIFY(color.is_valid());
            service = color.get_service();
        } else if (kind == "anonymous") {
            // A bare property list is enough here: it has mlt_type but no mlt_service, so the text
            // falls back to the type and the object's address, filled in for %1.
            service = anonymous.get_properties();
            expected = expected.arg(QString::asprintf("%p", service));
        }
        QCOMPARE(mltLogText(service, message), expected);
    }

    // The callback keeps MLT's own level: messages above it are dropped, the
    // others go to the log as written by "MLT".
    void handlerFiltersByMltLevel()
    {
        Mlt::Profile profile;
        Mlt::Producer color(profile, "color:red");
        logThroughMlt(color.get_service(), MLT_LOG_WARNING, "a warning %d\n", 7);
        // 44 is above the verbose level 40 set in init(), so this one is dropped and just the
        // warning (24) is recorded.
        logThroughMlt(nullptr, 44, "timing %d\n", 1);
        const QVector<LogCapture::Record> records = LogCapture::instance()->records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().level, Logger::Warning);
        QCOMPARE(records.first().function, QString("MLT"));
        QCOMPARE(records.first().message.trimmed(), QString("[producer color] \"red\" a warning 7"));

        // Debug is 48, so the same level 44 now passes and must arrive as Trace.
        mlt_log_set_level(MLT_LOG_DEBUG);
        logThroughMlt(nullptr, 44, "timing %d\n", 2);
        QVERIFY(LogCapture::instance()->contains(Logger::Trace, "timing 2"));
        QVERIFY(!LogCapture::instance()->contains(Logger::Fatal, "timing"));
    }

    // Start-up texts go to the splash screen, never to the log; one sent
    // from an engine thread is shown by the GUI thread.
    void splashMessagesStayOnTheGuiThread()
    {
        OvSplashScreen splash(QPixmap(16, 16));
        setSplashScreen(&splash);
        logThroughMlt(nullptr, kMltSplashLevel, "Loading %s\n", "here");
        QCOMPARE(splash.message(), QString("Loading here"));

        // join() makes sure the message was sent before the next check, yet no event loop has run,
        // so a queued text cannot have been shown.
        std::thread worker([] { logThroughMlt(nullptr, kMltSplashLevel, "from %s", "a thread"); });
        worker.join();
        // Nothing touched the widget from the worker.
        QCOMPARE(splash.message(), QString("Loading here"));
        // QTRY_COMPARE runs the event loop while it waits, which lets the queued text be
        // delivered.
        QTRY_COMPARE(splash.message(), QString("from a thread"));

        setSplashScreen(nullptr);
        // Without a splash screen the message has nowhere to go.
        logThroughMlt(nullptr, kMltSplashLevel, "lost");
        // Covers the three messages of this test, the lost one included: none became a log record.
        QCOMPARE(LogCapture::instance()->count(), 0);
    }

    void splashGoneBeforeQueuedMessage()
    {
        // On the heap so that it can be deleted between the sending of the text and its delivery.
        auto splash = new OvSplashScreen(QPixmap(16, 16));
        setSplashScreen(splash);
        std::thread worker([] { logThroughMlt(nullptr, kMltSplashLevel, "late"); });
        worker.join();
        delete splash;
        // The queued text finds no splash screen and is dropped.
        QCoreApplication::processEvents();
        // setSplashScreen(nullptr) was not called, so the registered pointer has to clear itself
        // when the widget dies.
        QVERIFY(!splashScreen());
    }

    void progressSteps()
    {
        OvSplashScreen splash(QPixmap(16, 16));
        QSignalSpy spy(&splash, &OvSplashScreen::progressValueChanged);
        QList<int> values;
        for (int i = 0; i < 20; ++i) {
            // The slot is called by name; on the same thread the call is direct, so the new value
            // can be read on the next line.
            QVERIFY(QMetaObject::invokeMethod(&splash, "updateProgress"));
            values << splash.progressValue();
        }
        // Steps of 10 lead to 90 after nine calls, and the next nine add only 9 in all: call 18
        // gives 99, call 19 gives 100 and call 20 stays there.
        QCOMPARE(values.mid(0, 9), (QList<int> {10, 20, 30, 40, 50, 60, 70, 80, 90}));
        QCOMPARE(values.at(18), 100);
        QCOMPARE(values.at(19), 100);
        QCOMPARE(values.at(17), 99);
        // The signal is sent on each call, even the last one, which leaves the value at 100.
        QCOMPARE(spy.count(), 20);
        // Without a progress bar the value reaches nothing else.
        QVERIFY(QMetaObject::invokeMethod(&splash, "onProgressValueChanged", Q_ARG(int, 5)));
        QCOMPARE(splash.progressValue(), 100);
    }

    void presetCopy_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("copiedAs");
        QTest::addColumn<QString>("removed");
        const QString chinese = QString::fromUtf8("底部字幕");
        QTest::newRow("zh_CN") << "zh_CN" << chinese << "Lower Third";
        QTest::newRow("en_US") << "en_US" << "Lower Third" << chinese;
        // Of these locales only zh_CN takes the Chinese names; zh_TW is treated like English.
        QTest::newRow("zh_TW") << "zh_TW" << "Lower Third" << chinese;
    }

    // A preset is copied under its Chinese name on a Chinese system, and a
    // copy under the other name from an earlier run is removed.
    void presetCopy()
    {
        QFETCH(QString, locale);
        QFETCH(QString, copiedAs);
        QFETCH(QString, removed);
        QTemporaryDir dir;
        const QString source = dir.filePath("source");
        const QString target = dir.filePath("target/presets");
        writeFile(source + "/Lower Third", "new");
        writeFile(source + "/Custom", "mine");
        writeFile(source + "/sub/Top Left", "nested");
        writeFile(target + "/" + removed, "old");
        // Both names exist beforehand: one has to be deleted, the other overwritten, which the
        // content "new" proves further down.
        writeFile(target + "/" + copiedAs, "old");

        QVERIFY(copyDirectoryFiles(source, target, true, textFilterPresetRenameMap(), locale));
        QVERIFY(!QFile::exists(target + "/" + removed));
        QFile copied(target + "/" + copiedAs);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("new"));
        QVERIFY(QFile::exists(target + "/Custom"));
        // Renaming applies in subfolders as well.
        const QString nested = locale == "zh_CN" ? QString::fromUtf8("左上") : QString("Top Left");
        QVERIFY(QFile::exists(target + "/sub/" + nested));
    }

    void presetCopyStopsAtFailure()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("source");
        writeFile(source + "/a", "1");
        writeFile(source + "/b", "2");
        const QString target = dir.filePath("target");
        // The copy fails on a, which already exists, and must stop there, so b is never made.
        writeFile(target + "/a", "kept");
        // Without overwrite an existing file cannot be copied over.
        QVERIFY(!copyDirectoryFiles(source, target, false, {}, "en_US"));
        QVERIFY(!QFile::exists(target + "/b"));
        // A target that cannot be made fails at once.
        writeFile(dir.filePath("plain"), "file");
        QVERIFY(!copyDirectoryFiles(source, dir.filePath("plain/inside"), true, {}, "en_US"));
    }

    void renameMapIsComplete()
    {
        const QMap<QString, QString> map = textFilterPresetRenameMap();
        QCOMPARE(map.size(), 24);
        QVERIFY(map.contains("Slow Zoom In. Pan Down Right"));
        // The key is spelt with a full stop after In, and lookups match exactly, so the comma
        // spelling finds nothing.
        QVERIFY(!map.contains("Slow Zoom In, Pan Down Right"));
        QCOMPARE(map.value("(defaults)"), QString::fromUtf8("默认"));
    }

    void removeFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("log");
        writeFile(folder + "/.hidden");
        writeFile(folder + "/deep/er/file");
        QVERIFY(removeDir(folder));
        QVERIFY(!QFileInfo::exists(folder));
        // A folder that does not exist counts as removed.
        QVERIFY(removeDir(dir.filePath("never-was")));
        QCOMPARE(entries(dir.path()), QStringList());
    }

    void qtTranslationLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("qtLanguage");
        QTest::newRow("pt_BR") << "pt_BR" << "pt";
        QTest::newRow("pt_PT") << "pt_PT" << "pt";
        QTest::newRow("pt alone") << "pt" << "pt";
        QTest::newRow("zh_CN") << "zh_CN" << "zh_CN";
        // The match is case-sensitive: PT_br is not shortened to pt.
        QTest::newRow("case kept") << "PT_br" << "PT_br";
    }

    void qtTranslationLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, qtLanguage);
        QCOMPARE(Application::qtTranslationLanguage(language), qtLanguage);
    }

    // Only a process with no session bus to reach is kept from starting one.
    void sessionBusKeptFromLaunching_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("hasRuntimeDir");
        QTest::addColumn<bool>("busInRuntimeDir");
        QTest::addColumn<QByteArray>("expected");
        // An address already set is kept as it is, even though the runtime folder has no bus.
        QTest::newRow("address given") << QByteArray("unix:path=/run/user/1/bus") << true << false
                                       << QByteArray("unix:path=/run/user/1/bus");
        QTest::newRow("bus in the runtime folder") << QByteArray() << true << true << QByteArray();
        QTest::newRow("runtime folder without a bus")
            << QByteArray() << true << false << QByteArray("disabled:");
        QTest::newRow("no runtime folder") << QByteArray() << false << false
                                           << QByteArray("disabled:");
    }

    void sessionBusKeptFromLaunching()
    {
        QFETCH(QByteArray, address);
        QFETCH(bool, hasRuntimeDir);
        QFETCH(bool, busInRuntimeDir);
        QFETCH(QByteArray, expected);
        // qgetenv() gives an empty array for an unset variable as well as for an empty one, so
        // whether it was set is saved separately.
        const QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const bool hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        // A failed check returns early from the test; the guard still restores both variables for
        // the tests that follow.
        auto restore = qScopeGuard([&] {
            if (hadAddress)
                qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
            else
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            if (hadRuntime)
                qputenv("XDG_RUNTIME_DIR", savedRuntime);
            else
                qunsetenv("XDG_RUNTIME_DIR");
        });

        QTemporaryDir runtime;
        // An ordinary file named bus is enough to count as a bus here.
        if (busInRuntimeDir)
            writeFile(runtime.filePath("bus"));
        if (hasRuntimeDir)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        else
            qunsetenv("XDG_RUNTIME_DIR");
        if (address.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        keepFromLaunchingSessionBus();
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), expected);
        // Tells unset from empty: with a bus in the runtime folder the variable must stay unset,
        // not become an empty string.
        QCOMPARE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), !expected.isEmpty());
    }

    // The new instance gets exactly the old one's arguments.
    void restartStartsTheProgramAgain()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("args.txt");
        // Set in this process's environment, which the started program inherits; this is how the
        // harness learns where to write.
        qputenv("ORVANTA_HARNESS_OUT", QFile::encodeName(out));
        qputenv("ORVANTA_HARNESS_PARTIAL", QFile::encodeName(dir.filePath("args.partial")));
        const QStringList arguments {"--fullscreen", "/media/with space/clip.mp4",
                                     QString::fromUtf8("--python-file=ü.py"), ""};
        QVERIFY(restartProgram(OrvantaTest::inBuildTree(ORVANTA_RESTART_HARNESS), arguments));
        // The new program runs on its own, so its file is awaited. It is read as soon as it
        // exists, so it has to be complete by then.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList written = QString::fromUtf8(file.readAll()).split('\n');
        // Each argument ends with a newline, so four arguments split into five parts and the last
        // part is empty. Empty parts are kept in the split because the fourth argument is itself
        // empty.
        QCOMPARE(written.takeLast(), QString());
        QCOMPARE(written, arguments);
    }

    // A restart that cannot start is a failure, in the log and in the result.
    void failedRestartIsReported()
    {
        QTemporaryDir dir;
        QVERIFY(!restartProgram(dir.filePath("no-such-program"), {"a"}));
        QVERIFY(LogCapture::instance()->contains(Logger::Error, "could not restart"));
    }
};

ORVANTA_TEST_MAIN(TestShellStartup)

#include "tst_shellstartup.moc"
