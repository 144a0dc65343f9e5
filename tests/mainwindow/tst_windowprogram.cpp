#include "testsupport.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest/QtTest>

// The built program as a person starts it: a child process on the test's X
// display, with a home of its own that lasts over several runs.
namespace {

class Home
{
public:
    QString path() const { return m_dir.path(); }
    QString settings() const { return m_dir.path() + "/.config/quorlane/Orvanta Pro.conf"; }

    // Runs the program until its window is shown, and returns what it
    // showed then.
    QJsonObject run(const QStringList& arguments) const
    {
        const QString state = m_dir.filePath("state.json");
        QFile::remove(state);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path());
        env.insert("XDG_CONFIG_HOME", path() + "/.config");
        env.insert("XDG_DATA_HOME", path() + "/.local/share");
        env.insert("XDG_CACHE_HOME", path() + "/.cache");
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("SDL_AUDIODRIVER", "dummy");
        env.remove("MLT_DATA");
        env.remove("MLT_REPOSITORY");
        env.insert("ORVANTA_QUIT_AFTER_SHOWN", state);
        process.setProcessEnvironment(env);
        process.start(ORVANTA_PROGRAM, arguments);
        if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished(5000);
            return QJsonObject();
        }
        QFile file(state);
        if (process.exitCode() != 0 || !file.open(QIODevice::ReadOnly)) {
            qWarning("%s", process.readAllStandardError().right(2000).constData());
            return QJsonObject();
        }
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

class TestWindowProgram : public QObject
{
    Q_OBJECT

private slots:
    // Started with an MP4, the program shows it in the player; the window's
    // size is stored when it closes and comes back at the next start.
    void clipAndGeometryOverRuns()
    {
        Home home;
        QTemporaryDir media;
        const QString clip = WindowFixture::mp4Clip(media.path(), "start clip.mp4");
        QVERIFY(!clip.isEmpty());

        const QJsonObject first = home.run({clip});
        QVERIFY(!first.isEmpty());
        QCOMPARE(first.value("resource").toString(), clip);
        QCOMPARE(first.value("title").toString(), QString("Untitled - Orvanta"));
        QVERIFY(first.value("status").toString().isEmpty());
        {
            QSettings stored(home.settings(), QSettings::IniFormat);
            QVERIFY(!stored.value("geometry").toByteArray().isEmpty());
            QVERIFY(!stored.value("windowState").toByteArray().isEmpty());
            QVERIFY(!stored.value("geometryDefault").toByteArray().isEmpty());
        }

        // As if the user had made the window taller before closing it. The
        // docks' minimum sizes leave it no narrower than the test display.
        const int width = first.value("width").toInt();
        QWidget sized;
        sized.resize(width, 820);
        sized.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sized));
        const QByteArray geometry = sized.saveGeometry();
        {
            QSettings stored(home.settings(), QSettings::IniFormat);
            stored.setValue("geometry", geometry);
        }
        QVERIFY(first.value("height").toInt() != 820);

        const QJsonObject second = home.run({});
        QVERIFY(!second.isEmpty());
        QCOMPARE(second.value("width").toInt(), width);
        QCOMPARE(second.value("height").toInt(), 820);
    }

    // A file the program cannot open is reported where the user sees it.
    void unreadableFileIsReported()
    {
        Home home;
        QTemporaryDir media;
        const QString path = media.filePath("notes.mp4");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'n'));
        file.close();
        const QJsonObject shown = home.run({path});
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.value("status").toString(), QString("Failed to open ") + path);
        QVERIFY(shown.value("resource").toString() != path);
    }
};

ORVANTA_TEST_MAIN(TestWindowProgram)

#include "tst_windowprogram.moc"
