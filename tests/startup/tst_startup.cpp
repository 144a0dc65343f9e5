#include "application.h"
#include "glwidget.h"
#include "mltcontroller.h"
#include "logger.h"
#include "tamselsettings.h"
#include "testsupport.h"
#include "util.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest/QtTest>

// The start-up test owns its main: the object under test is the
// application object itself, so it cannot be made by the usual test main.
namespace {

QString expectedDataFolder()
{
    return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/quorlane/Orvanta Pro";
}

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void namesAreSetBeforeSettings()
    {
        QCOMPARE(QCoreApplication::organizationName(), QString("quorlane"));
        QCOMPARE(QCoreApplication::applicationName(), QString("Orvanta Pro"));
        QCOMPARE(Util::applicationUserDataPath(), expectedDataFolder());

        // The settings land in the store named after the organisation and
        // application, where the next run looks for them.
        TamselSettings::singleton().setOpenPath("/tmp/orvanta-start");
        TamselSettings::singleton().sync();
        const QString conf = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))
                             + "/quorlane/Orvanta Pro.conf";
        QVERIFY2(QFile::exists(conf), qPrintable(conf));
        QSettings stored(conf, QSettings::IniFormat);
        QCOMPARE(stored.value("openPath").toString(), QString("/tmp/orvanta-start"));
    }

    void previousRunIsGone()
    {
        // The previous run's log folder was removed with its contents.
        QVERIFY(!QFile::exists(expectedDataFolder() + "/log/old-run.txt"));
    }

    void logHoldsOnlyThisRun()
    {
        LOG_WARNING() << "a line of this run";
        QFile file(Application::logFilePath());
        QCOMPARE(Application::logFilePath(), expectedDataFolder() + "/orvanta-log.txt");
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        // A constructor's signature has no return type, so it is logged whole.
        QCOMPARE(lines.first(),
                 QString("[Info   ] <Application::Application(int&, char**)> "
                         "Starting Orvanta version 3.2.0 "));
        QVERIFY(!lines.join('\n').contains("previous run"));
        QCOMPARE(lines.last(), QString("[Warning] <TestStartup::logHoldsOnlyThisRun> a line of this run "));
    }

    void engineFacadeIsTheDisplay()
    {
        Mlt::Controller* controller = Mlt::Controller::singleton();
        QVERIFY(dynamic_cast<Mlt::GLWidget*>(controller));
        QCOMPARE(controller->videoWidget(), dynamic_cast<QObject*>(controller));
        Mlt::Controller::destroy();
    }

    void logFolderCanBeUsedAgain()
    {
        // Code that keeps files in the log folder gets it back, empty.
        const QString folder = Util::logFolderPath();
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    }
};

int main(int argc, char** argv)
{
    OrvantaTest::isolateEnvironment();
    // What a previous run left behind.
    writeFile(expectedDataFolder() + "/log/old-run.txt", "stale\n");
    writeFile(expectedDataFolder() + "/orvanta-log.txt", "[Info   ] <x> previous run\n");

    Application app(argc, argv);
    TestStartup tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_startup.moc"
