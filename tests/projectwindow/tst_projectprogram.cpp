#include "filenamecodec.h"
#include "testsupport.h"
#include "treepaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The built program, killed in the middle of editing and started again:
// the edit comes back from the autosave copy. The program is driven by its
// test switches (ORVANTA_TEST_*, see src/testhooks.h) and reports what it
// shows through ORVANTA_QUIT_AFTER_SHOWN.
namespace {

using Environment = QList<QPair<QString, QString>>;

class Home
{
public:
    Home() { QDir().mkpath(data()); }
    QString path() const { return m_dir.path(); }
    QString data() const { return m_dir.path() + "/.local/share/quorlane/Orvanta Pro"; }

    QProcessEnvironment environment(const Environment& extra) const
    {
        QProcessEnvironment env = OrvantaTest::programEnvironment(path());
        for (const auto& entry : extra)
            env.insert(entry.first, entry.second);
        return env;
    }

    // Runs the program to its end; false when it did not end normally with
    // exit code 0.
    bool run(const QStringList& arguments, const Environment& extra) const
    {
        QProcess process;
        process.setProcessEnvironment(environment(extra));
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(OrvantaTest::inBuildTree(ORVANTA_PROGRAM), arguments);
        if (!process.waitForStarted(10000))
            return false;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished(5000);
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString log() const
    {
        QFile file(data() + "/orvanta-log.txt");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QByteArray& nativePath, const QByteArray& content)
{
    // Through the system's own call: the name may be no text at all.
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    qint64 written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    ::close(fd);
    return written == content.size();
}

// Tracks of the timeline tractor in a saved document, the background
// track included.
int trackCount(const QByteArray& document)
{
    return document.count("<track ");
}

} // namespace

class TestProjectProgram : public QObject
{
    Q_OBJECT

private slots:
    // A project saved by the program itself, the ground the broken inputs
    // are made from.
    void initTestCase()
    {
        // Names that are no UTF-8 go to the program as the bytes they are.
        QVERIFY(FileNameCodec::install());
        QVERIFY(!m_home.path().isEmpty());
        const QString project = m_home.path() + "/valid.ovp";
        QVERIFY(m_home.run({}, {{"ORVANTA_TEST_ACTIONS", "save"},
                                     {"ORVANTA_TEST_FILES", project},
                                     {"ORVANTA_QUIT_AFTER_SHOWN", "1"}}));
        m_valid = readAll(project);
        QVERIFY(m_valid.contains("</tractor>"));
    }

    // Started on a broken or hostile input, the program either refuses it
    // with a message naming it, or opens it; it never hangs, crashes or
    // writes a repaired copy of what it could not read, and it quits when
    // asked.
    void brokenInputIsRefusedOrOpened_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("kind"); // "file", "fifo", or "project with fifo"
        QTest::addColumn<bool>("opens");

        const QByteArray valid = m_valid;
        const int tractorEnd = valid.lastIndexOf("</tractor>");
        const int firstPlaylist = valid.indexOf("<playlist ");
        auto withBeforeTractor = [&](const QByteArray& extra) {
            QByteArray doc = valid;
            return doc.insert(valid.lastIndexOf("<tractor "), extra);
        };
        auto withProfile = [&](const QRegularExpression& from, const QString& to) {
            return QString::fromUtf8(valid).replace(from, to).toUtf8();
        };

        // An old web-page path asks for a repair; the cut-off end must not
        // become a project of no tracks.
        {
            QByteArray doc = withBeforeTractor(
                "<filter id=\"oldpage\"><property name=\"mlt_service\">webvfx</property>"
                "<property name=\"resource\">/opt/old/share/Orvanta/filters/page.html</property>"
                "</filter>\n");
            doc.truncate(doc.indexOf("</filter>") + 9);
            QTest::newRow("cut short, with an old web page") << QByteArray("cut.ovp") << doc << "file" << false;
        }
        {
            QByteArray nested;
            for (int i = 0; i < 3000; ++i)
                nested += "<tractor>";
            for (int i = 0; i < 3000; ++i)
                nested += "</tractor>";
            QTest::newRow("deeply nested") << QByteArray("deep.ovp") << withBeforeTractor(nested) << "file" << false;
        }
        QTest::newRow("frame rate 0/0")
            << QByteArray("rate.ovp")
            << withProfile(QRegularExpression("frame_rate_num=\"\\d+\" frame_rate_den=\"\\d+\""),
                           "frame_rate_num=\"0\" frame_rate_den=\"0\"")
            << "file" << false;
        QTest::newRow("frame size 0x0")
            << QByteArray("size.ovp")
            << withProfile(QRegularExpression("width=\"\\d+\" height=\"\\d+\""),
                           "width=\"0\" height=\"0\"")
            << "file" << false;
        {
            QByteArray doc = valid;
            const int id = doc.indexOf("id=\"", firstPlaylist) + 4;
            const QByteArray self = doc.mid(id, doc.indexOf('"', id) - id);
            doc.insert(doc.indexOf("</playlist>", firstPlaylist),
                       "<entry producer=\"" + self + "\" in=\"0\" out=\"10\"/>");
            QTest::newRow("playlist holding itself") << QByteArray("self.ovp") << doc << "file" << false;
        }
        {
            QByteArray doc = valid;
            const int id = doc.indexOf("id=\"", doc.lastIndexOf("<tractor ")) + 4;
            const QByteArray tractor = doc.mid(id, doc.indexOf('"', id) - id);
            doc.insert(tractorEnd, "<track producer=\"" + tractor + "\"/>");
            QTest::newRow("tractor holding itself") << QByteArray("loop.ovp") << doc << "file" << false;
        }
        {
            QByteArray tracks;
            for (int i = 0; i < 5000; ++i)
                tracks += "<playlist id=\"p" + QByteArray::number(i) + "\"/>";
            QByteArray doc = withBeforeTractor(tracks);
            QByteArray refs;
            for (int i = 0; i < 5000; ++i)
                refs += "<track producer=\"p" + QByteArray::number(i) + "\"/>";
            doc.insert(doc.lastIndexOf("</tractor>"), refs);
            QTest::newRow("5000 tracks") << QByteArray("tracks.ovp") << doc << "file" << false;
        }
        {
            QByteArray doc = valid;
            doc.insert(doc.indexOf("</playlist>", firstPlaylist),
                       "<property name=\"huge\">" + QByteArray(64 << 20, 'x') + "</property>");
            QTest::newRow("64 MB property") << QByteArray("huge.ovp") << doc << "file" << false;
        }
        QTest::newRow("a FIFO as media") << QByteArray("pipe.mp4") << QByteArray() << "fifo" << false;
        QTest::newRow("a FIFO in the project")
            << QByteArray("pipe project.ovp") << QByteArray() << "project with fifo" << false;
        QTest::newRow("a name that is no UTF-8")
            << QByteArray("caf\xe9 project.ovp") << valid << "file" << true;
    }

    void brokenInputIsRefusedOrOpened()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        QTemporaryDir folder;
        const QByteArray native = QFile::encodeName(folder.path()) + '/' + name;
        const QString path = QFile::decodeName(native);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(native.constData(), 0644), 0);
        } else if (kind == QLatin1String("project with fifo")) {
            const QByteArray pipe = QFile::encodeName(folder.path()) + "/pipe.mp4";
            QCOMPARE(::mkfifo(pipe.constData(), 0644), 0);
            QByteArray doc = m_valid;
            doc.insert(doc.lastIndexOf("<playlist "),
                       "<producer id=\"piped\" in=\"0\" out=\"99\"><property name=\"resource\">" + pipe
                           + "</property><property name=\"mlt_service\">avformat</property></producer>\n");
            QVERIFY(writeFile(native, doc));
        } else {
            QVERIFY(writeFile(native, content));
        }

        const QString state = m_home.path() + "/state.json";
        QFile::remove(state);
        // Yes to a repair, should one be offered.
        QVERIFY2(m_home.run({path}, {{"ORVANTA_TEST_ANSWERS", "Yes"},
                                          {"ORVANTA_QUIT_AFTER_SHOWN", state}}),
                 "the program did not start, show and quit on its own");
        QFile file(state);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject shown = QJsonDocument::fromJson(file.readAll()).object();
        const QString title = shown.value("windowTitle").toString();
        if (opens) {
            QVERIFY2(title.startsWith(QFileInfo(path).fileName()), qPrintable(title));
        } else {
            // The message in the status names the input.
            const QString status = shown.value("status").toString();
            QVERIFY2(status.contains(QDir::toNativeSeparators(path)), qPrintable(status));
            QVERIFY2(title.startsWith("Untitled"), qPrintable(title));
        }
        const QStringList repaired = QDir(folder.path()).entryList({"* - Repaired*"});
        QVERIFY2(repaired.isEmpty(), qPrintable(repaired.join(' ')));
    }

    // A project named on the command line is read while the window is
    // built, and the window takes that read; the filter catalogue waits for
    // the project. A document that does not name its video mode first is
    // read by the window alone.
    void projectReadWhileTheWindowIsBuilt_data()
    {
        QTest::addColumn<bool>("modeFirst");
        QTest::newRow("mode first") << true;
        QTest::newRow("no mode") << false;
    }

    void projectReadWhileTheWindowIsBuilt()
    {
        QFETCH(bool, modeFirst);
        Home home;
        QByteArray document = m_valid;
        if (!modeFirst) {
            const int start = document.indexOf("<profile ");
            QVERIFY(start > 0);
            document.remove(start, document.indexOf("/>", start) + 2 - start);
        }
        const QString project = home.path() + "/ahead.ovp";
        QVERIFY(writeFile(QFile::encodeName(project), document));
        const QString state = home.path() + "/state.json";
        QVERIFY2(home.run({project}, {{"ORVANTA_QUIT_AFTER_SHOWN", state}}),
                 "the program did not start, show and quit on its own");
        QFile file(state);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject shown = QJsonDocument::fromJson(file.readAll()).object();
        QVERIFY2(shown.value("windowTitle").toString().startsWith("ahead.ovp"),
                 qPrintable(shown.value("windowTitle").toString()));
        QVERIFY(shown.value("filtersLoaded").toBool());
        const QString log = home.log();
        const int readAhead = log.indexOf("reading the project ahead of the window");
        const int taken = log.indexOf("the project read ahead is taken");
        QCOMPARE(readAhead >= 0, modeFirst);
        QCOMPARE(taken >= 0, modeFirst);
        if (modeFirst) {
            const int catalogue = log.indexOf("reading filter metadata");
            QVERIFY2(catalogue > taken, "the filter catalogue was read before the project");
        }
    }

    // Cancel and then quit while MLT still loads a large project: the
    // program ends at once, without a question about the untitled empty
    // project and without waiting for the engine's loader, which holds it
    // for far longer than the limit here.
    void quitDuringALoadEndsAtOnce()
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<mlt LC_NUMERIC=\"C\">\n"
                         "<producer id=\"black\"><property name=\"mlt_service\">color</property>"
                         "<property name=\"resource\">black</property></producer>\n"
                         "<playlist id=\"background\"><entry producer=\"black\" in=\"0\" out=\"0\"/>"
                         "</playlist>\n";
        // MLT takes minutes over this many tracks of clips of their own.
        QByteArray tracks;
        for (int t = 0; t < 600; ++t) {
            QByteArray playlist = "<playlist id=\"v" + QByteArray::number(t) + "\">";
            for (int c = 0; c < 20; ++c) {
                const QByteArray id = "c" + QByteArray::number(t) + "_" + QByteArray::number(c);
                xml += "<producer id=\"" + id + "\" in=\"0\" out=\"24\"><property name=\"length\">"
                       "25</property><property name=\"mlt_service\">color</property>"
                       "<property name=\"resource\">#ff" + QByteArray::number(0x100000 + c, 16)
                       + "</property></producer>\n";
                playlist += "<entry producer=\"" + id + "\" in=\"0\" out=\"24\"/>";
            }
            xml += playlist + "</playlist>\n";
            tracks += "<track producer=\"v" + QByteArray::number(t) + "\"/>";
        }
        xml += "<tractor id=\"t\"><property name=\"orvanta\">1</property>"
               "<track producer=\"background\"/>" + tracks + "</tractor>\n</mlt>\n";
        const QString project = m_home.path() + "/large.ovp";
        QVERIFY(writeFile(QFile::encodeName(project), xml));

        QProcess process;
        process.setProcessEnvironment(m_home.environment({{"ORVANTA_TEST_QUIT_DURING_LOAD", "1"}}));
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        process.start(OrvantaTest::inBuildTree(ORVANTA_PROGRAM), {project});
        QVERIFY(process.waitForStarted(10000));
        const bool ended = process.waitForFinished(30000);
        if (!ended) {
            process.kill();
            process.waitForFinished(5000);
        }
        const QString log = m_home.log();
        QVERIFY2(ended, qPrintable(QStringLiteral("the program still ran %1 ms after it was started; "
                                                  "its log ends: %2")
                                       .arg(clock.elapsed())
                                       .arg(log.right(1500))));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(log.contains("closing the window during the load"), qPrintable(log.right(1500)));
        QVERIFY2(!log.contains("has been modified"), qPrintable(log.right(1500)));
        QVERIFY2(log.contains("quitting during a project load"), qPrintable(log.right(1500)));
    }

    void editSurvivesAKill()
    {
        Home home;
        const QString project = home.path() + "/projects/kill test.ovp";
        QVERIFY(QDir().mkpath(QFileInfo(project).absolutePath()));

        // A saved project with the empty timeline: Save on the untitled
        // project asks for a name.
        QVERIFY(home.run({}, {{"ORVANTA_TEST_ACTIONS", "save"},
                              {"ORVANTA_TEST_FILES", project},
                              {"ORVANTA_QUIT_AFTER_SHOWN", "1"}}));
        const QByteArray saved = readAll(project);
        QCOMPARE(trackCount(saved), 5);

        // Open it, add a track, and die once the copy holds the edit.
        const QString copy = home.data() + "/autosave/"
                             + QCryptographicHash::hash(project.toUtf8(), QCryptographicHash::Md5)
                                   .toHex()
                             + ".ovp";
        {
            QProcess process;
            process.setProcessEnvironment(home.environment(
                {{"ORVANTA_TEST_ACTIONS", "add-video-track"}, {"ORVANTA_TEST_AUTOSAVE_MS", "300"}}));
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            process.start(OrvantaTest::inBuildTree(ORVANTA_PROGRAM), {project});
            QVERIFY(process.waitForStarted(10000));
            QTRY_VERIFY_WITH_TIMEOUT(trackCount(readAll(copy)) == 6, 40000);
            process.kill(); // SIGKILL: nothing of the program runs any more
            QVERIFY(process.waitForFinished(10000));
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        }
        QVERIFY(QFile::exists(copy));
        QCOMPARE(readAll(project), saved);

        // Start again: recover, look, then quit without saving.
        const QString state = home.path() + "/state.json";
        QVERIFY(home.run({project}, {{"ORVANTA_TEST_ANSWERS", "Yes,Discard"},
                                     {"ORVANTA_QUIT_AFTER_SHOWN", state}}));
        QVERIFY(home.log().contains("Auto-saved files exist. Do you want to recover them now?"));
        QFile file(state);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject shown = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonArray tracks = shown.value("tracks").toArray();
        QCOMPARE(tracks.size(), 5);
        QVERIFY(tracks.contains("V3"));
        QVERIFY(shown.value("modified").toBool());
        QCOMPARE(shown.value("windowTitle").toString(), QString("kill test.ovp[*] - Orvanta"));
        // Discarded: the project is as saved, and a normal exit leaves no
        // copy.
        QCOMPARE(readAll(project), saved);
        QVERIFY(!QFile::exists(copy));
    }

private:
    Home m_home;
    QByteArray m_valid;
};

ORVANTA_TEST_CORE_MAIN(TestProjectProgram)

#include "tst_projectprogram.moc"
