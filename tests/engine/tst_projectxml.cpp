/*
 * Tests how the controller writes MLT projects to disk and text, reads them back, and handles
 * uuids, file hashes, filter copies and still images. Each test builds a small producer or
 * timeline, passes it to the controller singleton, then inspects the result through Qt's XML
 * classes or plain bytes. Saves that must fail or be killed run in a child process, through
 * functions registered by name before main starts. All tests share one temporary folder, and the
 * controller is destroyed before and after each test row, so no producer or URL carries over.
 */
#include "logcapture.h"
#include "testsupport.h"

#include "mltcontroller.h"

#include <filehashcache.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

Mlt::Controller& controller()
{
    return *Mlt::Controller::singleton();
}

QByteArray readFile(const QString& path)
{
    // A missing file and an empty one both give an empty array, so a caller that must tell them
    // apart has to check for existence as well.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    // The file closes when it goes out of scope, so the bytes have left Qt's buffer before a test
    // hands the path to the controller.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

// The whole file as an MLT document, or a null element when it is not one.
QDomElement parseDocument(const QString& path, QDomDocument& document)
{
    // The caller owns the document because the returned element is only a handle into its tree. An
    // empty, cut-off or otherwise malformed file fails to parse here, which is what the tests for
    // interrupted saves rely on.
    if (!document.setContent(readFile(path)))
        return QDomElement();
    const QDomElement root = document.documentElement();
    return root.tagName() == "mlt" ? root : QDomElement();
}

// Every <property> below element, by name.
QMap<QString, QString> properties(const QDomElement& element)
{
    // The search covers all descendants, not just direct children, so calling this on the root
    // also finds the properties of a producer inside it. When a name occurs twice, the later one
    // in document order replaces the earlier.
    QMap<QString, QString> result;
    const QDomNodeList list = element.elementsByTagName("property");
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement property = list.at(i).toElement();
        result.insert(property.attribute("name"), property.text());
    }
    return result;
}

Mlt::Producer* colourClip(Mlt::Profile& profile, const char* colour, int length)
{
    // The caller owns the returned producer. The out point is inclusive, so a length of 50 gives
    // points 0 to 49.
    auto* producer = new Mlt::Producer(profile, (QByteArray("color:") + colour).constData());
    producer->set("length", length);
    producer->set_in_and_out(0, length - 1);
    return producer;
}

// A timeline of short clips, each with a long note: a document of some
// megabytes, so that writing the file takes a while.
Mlt::Tractor* bigTimeline(Mlt::Profile& profile, int clips)
{
    Mlt::Playlist playlist(profile);
    // With 16 KiB for each clip, 200 clips come to a little over 3 MiB and 300 to nearly 5 MiB.
    const QByteArray note(16 * 1024, 'n');
    for (int i = 0; i < clips; ++i) {
        QScopedPointer<Mlt::Producer> clip(colourClip(profile, i % 2 ? "#ff0000" : "#0000ff", 100));
        // The index in front makes every note different: clip 7 gets "7" followed by 16384
        // letters.
        clip->set("orvanta:note", (QByteArray::number(i) + note).constData());
        // MLT counts references, so the playlist keeps the clip alive after the scoped wrapper is
        // gone. The entry uses the first 50 of the clip's 100 frames.
        playlist.append(*clip, 0, 49);
    }
    auto* tractor = new Mlt::Tractor(profile);
    tractor->set("orvanta", 1);
    // The tractor holds its own reference to the playlist, so the local wrapper may end with this
    // function. The caller owns the tractor.
    tractor->set_track(playlist, 0);
    return tractor;
}

// Saves a big timeline over the file named first, again and again, and
// says so after each save, until it is killed.
const bool saveLoopRegistered = OrvantaTest::registerChild("saveLoop", [](int argc, char** argv) {
    // Needs the target path and the number of clips. The exit codes tell the failures apart: 2 for
    // missing arguments, 3 for a save that reported failure.
    if (argc < 3)
        return 2;
    // A locale set by setlocale belongs to one process and is not inherited, so the child sets it
    // again to write decimals with a point.
    std::setlocale(LC_NUMERIC, "C");
    const QString target = QString::fromLocal8Bit(argv[1]);
    QScopedPointer<Mlt::Tractor> timeline(bigTimeline(controller().profile(), atoi(argv[2])));
    for (;;) {
        if (!controller().saveXML(target, timeline.data(), false))
            return 3;
        std::fputs("saved\n", stdout);
        // Standard output to a pipe is buffered in blocks, so without the flush the parent would
        // wait long for these six bytes and could not tell when a save had finished.
        std::fflush(stdout);
    }
});

// Saves a big timeline over the file named first while files may not grow
// beyond a few kilobytes: every write of the document fails part way.
// Exit code 0 when the save reported failure.
const bool saveUnderLimitRegistered =
    OrvantaTest::registerChild("saveUnderSizeLimit", [](int argc, char** argv) {
        if (argc < 2)
            return 2;
        std::setlocale(LC_NUMERIC, "C");
        QScopedPointer<Mlt::Tractor> timeline(bigTimeline(controller().profile(), 200));
        // Going over the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignored, it turns into an ordinary write error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        // The limit holds for the whole process and a lowered hard limit cannot normally be raised
        // again, which is why this runs in a child. The document is several megabytes, so 8192
        // bytes cut it off early.
        limit.rlim_cur = limit.rlim_max = 8192;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 4;
        // The result is turned round: a save that claims success gives 1, a reported failure gives
        // 0.
        return controller().saveXML(QString::fromLocal8Bit(argv[1]), timeline.data(), false) ? 1 : 0;
    });

// Opens the project named first; prints whether MLT's own loader could,
// and the controller's result. Run with MLT's stock data folder.
const bool openProjectRegistered = OrvantaTest::registerChild("openProject", [](int argc, char** argv) {
    if (argc < 2)
        return 2;
    std::setlocale(LC_NUMERIC, "C");
    const QString path = QString::fromLocal8Bit(argv[1]);
    // Without a named service MLT picks its default loader. An invalid producer is an accepted
    // outcome here and is only printed.
    Mlt::Producer byLoader(controller().profile(), nullptr, argv[1]);
    std::printf("loader %d\n", byLoader.is_valid() ? 1 : 0);
    const int result = controller().open(path);
    // The parent looks for this exact text, with 0 1 1 as the good values, so the format here and
    // the check in the test must change together.
    std::printf("open %d multitrack %d url %d\n", result, controller().isMultitrack() ? 1 : 0,
                controller().URL() == path ? 1 : 0);
    std::fflush(stdout);
    return 0;
});

} // namespace

// Qt Test runs each slot whose name ends in _data first, then the test of the same name once for
// every row it added. Tests use separate file names because the folder lasts for the whole run.
class TestProjectXml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveXMLWritesProject_data();
    void saveXMLWritesProject();
    void saveXMLWritesPointsInEffect();
    void saveXMLWithoutServiceWritesNothing();
    void failedSaveKeepsOldFile();
    void killedSaveLeavesCompleteFile();
    void projectOpensWithoutOurLoaderRules();
    void xmlText();
    void getXMLWithoutProfile_data();
    void getXMLWithoutProfile();
    void saveXMLWithoutProfile_data();
    void saveXMLWithoutProfile();
    void uuids();
    void getHash_data();
    void getHash();
    void copyFiltersSkipsLoaderFilters();
    void frameImage_data();
    void frameImage();
    void producerImage_data();
    void producerImage();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestProjectXml::initTestCase()
{
    // QCoreApplication takes over the user's locale on Unix, so the numeric part is set back here,
    // after the application exists. With a decimal comma, numbers in the XML would be written and
    // read differently.
    std::setlocale(LC_NUMERIC, "C");
    LogCapture::instance();
    QVERIFY(m_dir.isValid());
    QVERIFY(!OrvantaTest::Media::colourBarsVideo(m_dir.path(), "clip.mkv", 1.0, 25, 320, 240).isEmpty());
}

void TestProjectXml::init()
{
    // The next call of controller() gets a fresh singleton. Between two rows this follows the
    // destroy in cleanup, so destroying when there is nothing left must do no harm.
    Mlt::Controller::destroy();
}

void TestProjectXml::cleanup()
{
    Mlt::Controller::destroy();
}

void TestProjectXml::saveXMLWritesProject_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute paths") << false;
    QTest::newRow("relative paths") << true;
}

void TestProjectXml::saveXMLWritesProject()
{
    QFETCH(bool, relative);
    Mlt::Profile& profile = controller().profile();
    Mlt::Producer clip(profile, nullptr, path("clip.mkv").toUtf8().constData());
    QVERIFY(clip.is_valid());
    // Three kinds of property go in: one that must be written, one under "meta." that must be left
    // out, and a uuid held under a name with a leading underscore, which must stay in memory only.
    clip.set("orvanta:note", "kept");
    clip.set("meta.orvanta.test", "dropped");
    controller().setUuid(clip, QUuid::createUuid());
    Mlt::Tractor timeline(profile);
    timeline.set("orvanta", 1);
    timeline.set_track(clip, 0);
    const QString target = path(relative ? "relative.ovp" : "absolute.ovp");

    QVERIFY(controller().saveXML(target, &timeline, relative));
    QDomDocument document;
    const QDomElement root = parseDocument(target, document);
    QVERIFY(!root.isNull());
    // Without paths made relative the root is empty: MLT's loader then
    // qualifies no resource, so none changes on the way back.
    QVERIFY(root.hasAttribute("root"));
    // An empty and a null string compare equal, so this line alone would also pass with the
    // attribute absent; the check before it rules that out.
    QCOMPARE(root.attribute("root"), relative ? QFileInfo(target).absolutePath() : QString());
    QCOMPARE(root.attribute("title"), QString("Orvanta version 2"));
    const QDomElement producer = root.firstChildElement("producer");
    const QMap<QString, QString> clipProperties = properties(producer);
    // The clip and the project lie in the same folder, so the relative form is the bare file name.
    QCOMPARE(clipProperties.value("resource"), relative ? QString("clip.mkv") : path("clip.mkv"));
    QCOMPARE(clipProperties.value("orvanta:note"), QString("kept"));
    QVERIFY(!clipProperties.contains("_orvanta:uuid"));
    for (const QString& name : clipProperties.keys())
        QVERIFY2(!name.startsWith("meta."), qPrintable(name));
    QVERIFY(properties(root.firstChildElement("tractor")).contains("orvanta"));
    QVERIFY(readFile(target).trimmed().endsWith("</mlt>"));

    // The saved project opens again as a project, whatever its paths.
    QCOMPARE(controller().open(target), 0);
    QVERIFY(controller().isMultitrack());
    QCOMPARE(controller().URL(), target);
}

void TestProjectXml::saveXMLWritesPointsInEffect()
{
    Mlt::Profile& profile = controller().profile();
    QScopedPointer<Mlt::Producer> clip(colourClip(profile, "#ff0000", 100));
    Mlt::Tractor timeline(profile);
    timeline.set("orvanta", 1);
    timeline.set_track(*clip, 0);
    // While this is set, MLT ignores the in and out points. The saved file must not carry that
    // state, yet the live timeline must still have it after the save.
    timeline.set("ignore_points", 1);
    const QString target = path("points.ovp");

    QVERIFY(controller().saveXML(target, &timeline, false));
    QDomDocument document;
    const QDomElement root = parseDocument(target, document);
    QVERIFY(!root.isNull());
    const QMap<QString, QString> written = properties(root.firstChildElement("tractor"));
    // The default of "0" lets the test pass whether the property is written as 0 or left out.
    QCOMPARE(written.value("ignore_points", "0"), QString("0"));
    QCOMPARE(timeline.get_int("ignore_points"), 1);

    // The same for the text form.
    const QString xml = controller().XML(&timeline);
    QVERIFY(!xml.contains("<property name=\"ignore_points\">1</property>"));
    QCOMPARE(timeline.get_int("ignore_points"), 1);
}

void TestProjectXml::saveXMLWithoutServiceWritesNothing()
{
    const QString target = path("nothing.ovp");
    // Two situations are covered: with no file there, a refused save must not create one; with a
    // file there, it must not touch it, so the service has to be checked before the target is
    // opened.
    QVERIFY(!controller().saveXML(target, nullptr, false));
    QVERIFY(!QFile::exists(target));

    QVERIFY(writeFile(target, "earlier"));
    Mlt::Producer invalid;
    QVERIFY(!controller().saveXML(target, &invalid, false));
    QVERIFY(!controller().saveXMLWithoutProfile(target, nullptr, false));
    QCOMPARE(readFile(target), QByteArray("earlier"));
}

void TestProjectXml::failedSaveKeepsOldFile()
{
    QScopedPointer<Mlt::Producer> clip(colourClip(controller().profile(), "#ff0000", 50));
    // No folder to write into.
    QVERIFY(!controller().saveXML(path("no-such-folder/project.ovp"), clip.data(), false));

    // Every write is cut short (a full disk behaves the same): the earlier
    // project stays as it was.
    const QString target = path("kept.ovp");
    // This save succeeds and gives the content that the failed one must leave in place.
    QVERIFY(controller().saveXML(target, clip.data(), false));
    const QByteArray before = readFile(target);
    // The earlier project has to fit under the child's limit, so that only the big document runs
    // into it.
    QVERIFY(before.size() < 8192);
    const OrvantaTest::ChildResult child =
        OrvantaTest::runChild("saveUnderSizeLimit", {target}, 60000);
    QVERIFY(child.finished);
    QCOMPARE(child.exitStatus, QProcess::NormalExit);
    QVERIFY2(child.exitCode == 0, child.standardError.right(2000).constData());
    QCOMPARE(readFile(target), before);
}

void TestProjectXml::killedSaveLeavesCompleteFile()
{
    // An earlier good project, then a process that saves a big one over it
    // again and again. The process is killed the moment the file on disk
    // changes size (a save that writes in place has just begun to write
    // it), or else after a while; either way the file must be a whole
    // document.
    const QString target = path("killed.ovp");
    QScopedPointer<Mlt::Producer> clip(colourClip(controller().profile(), "#00ff00", 50));
    QVERIFY(controller().saveXML(target, clip.data(), false));
    const QByteArray encodedTarget = QFile::encodeName(target);
    auto fileSize = [&encodedTarget]() -> qint64 {
        struct stat status;
        // Asks the file system anew on every call. A missing file gives -1, which differs from any
        // real size and so ends the watch as a change would.
        return ::stat(encodedTarget.constData(), &status) == 0 ? status.st_size : -1;
    };

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test program starts itself; this variable selects the registered function to run instead
    // of the tests.
    environment.insert("ORVANTA_TEST_CHILD", "saveLoop");
    for (int round = 0; round < 3; ++round) {
        QProcess saver;
        saver.setProcessEnvironment(environment);
        saver.start(QCoreApplication::applicationFilePath(), {target, "300"});
        QVERIFY(saver.waitForStarted(10000));
        // Waiting for the first save means the big document has already replaced the small one, so
        // the size taken afterwards belongs to a complete big file. Gives false on a timeout or
        // when the child ends early.
        auto waitForSave = [&saver]() {
            while (!saver.canReadLine()) {
                if (!saver.waitForReadyRead(60000))
                    return false;
            }
            return saver.readLine() == "saved\n";
        };
        QVERIFY2(waitForSave(), saver.readAllStandardError().right(2000).constData());
        QElapsedTimer timer;
        // Watch until the file changes size or a few more saves have
        // replaced it; count saves rather than time, so a loaded machine
        // only makes the watch longer.
        const qint64 complete = fileSize();
        int savesSeen = 0;
        timer.start();
        // The rounds stop after 2, 3 and 4 further saves, so the kill does not always come after
        // the same number. The two minutes only bound the wait when the child stalls.
        while (fileSize() == complete && savesSeen < 2 + round && timer.elapsed() < 120000) {
            // No event loop runs here, so this call is what fetches the child's output. A timeout
            // of 0 keeps it from blocking, and the size is checked again at once.
            if (saver.waitForReadyRead(0)) {
                while (saver.canReadLine()) {
                    if (saver.readLine() == "saved\n")
                        ++savesSeen;
                }
            }
        }
        // On Unix this sends SIGKILL, which cannot be caught, so the child gets no chance to
        // finish or tidy up its file.
        saver.kill();
        QVERIFY(saver.waitForFinished(10000));
        QDomDocument document;
        const QDomElement root = parseDocument(target, document);
        QVERIFY2(!root.isNull(), qPrintable(QString("round %1").arg(round)));
        // Every save writes the same 300 clips and so the same size; a different size would mean a
        // partly written file even if it happened to parse.
        QCOMPARE(fileSize(), complete);
        // Saves went on meanwhile, so the file was replaced under the watch.
        QVERIFY(savesSeen > 0);
    }
}

void TestProjectXml::projectOpensWithoutOurLoaderRules()
{
    Mlt::Profile& profile = controller().profile();
    QScopedPointer<Mlt::Producer> clip(colourClip(profile, "#ff0000", 50));
    Mlt::Tractor timeline(profile);
    timeline.set("orvanta", 1);
    timeline.set_track(*clip, 0);
    // The second name checks that the extension is recognised in capitals too.
    for (const char* name : {"stock.ovp", "STOCK.OVP"}) {
        const QString target = path(name);
        QVERIFY(controller().saveXML(target, &timeline, false));

        // MLT's stock data: its loader knows no rule for our extension.
        const QByteArray ownData = qgetenv("MLT_DATA");
        // The child inherits this variable. It is put back before any check, because a failing
        // check returns from the test at once and would leave the later tests with the stock data.
        qputenv("MLT_DATA", ORVANTA_TEST_SYSTEM_MLT_DATA);
        const OrvantaTest::ChildResult child = OrvantaTest::runChild("openProject", {target}, 60000);
        qputenv("MLT_DATA", ownData);
        QVERIFY(child.finished);
        QCOMPARE(child.exitCode, 0);
        const QByteArray output = child.standardOutput;
        // Only a warning: the test demands that the controller opens the project, not that MLT's
        // loader refuses it.
        if (!output.contains("loader 0"))
            qWarning("MLT's stock loader opened a project: %s", output.constData());
        QVERIFY2(output.contains("open 0 multitrack 1 url 1"), output.constData());
    }
}

void TestProjectXml::xmlText()
{
    // A null service stands for the current producer. None is set yet, so the text is empty;
    // further down the same call must equal the text of the clip itself.
    QCOMPARE(controller().XML(nullptr), QString());

    Mlt::Producer* clip = colourClip(controller().profile(), "#ff0000", 50);
    clip->set("orvanta:note", "kept");
    // The qualified name calls the base class version directly, even where the singleton's class
    // overrides it.
    QCOMPARE(controller().Mlt::Controller::setProducer(clip), 0);
    const QString xml = controller().XML(nullptr);
    QDomDocument document;
    QVERIFY(document.setContent(xml));
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QString("mlt"));
    QVERIFY(root.hasAttribute("root"));
    QCOMPARE(root.attribute("root"), QString());
    QVERIFY(!root.hasAttribute("title"));
    QCOMPARE(properties(root).value("orvanta:note"), QString("kept"));
    QCOMPARE(controller().XML(clip), xml);

    // Read back and written again, three times, the colour keeps its text.
    QString trip = xml;
    // Each round starts from the text of the one before, so a small change in how the colour is
    // written would add up or show by the third.
    for (int i = 0; i < 3; ++i) {
        Mlt::Producer back(controller().profile(), "xml-string", trip.toUtf8().constData());
        QVERIFY(back.is_valid());
        QCOMPARE(QString::fromUtf8(back.get("resource")), QString("#ff0000"));
        trip = controller().XML(&back);
    }
}

void TestProjectXml::getXMLWithoutProfile_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("expected");
    // Everything in this head must be cut: the result starts at the first producer, chain or
    // tractor element and stops before the last closing mlt tag.
    const QString head = "<?xml version=\"1.0\"?>\n<mlt><profile width=\"1\"/>\n";
    QTest::newRow("document")
        << head + "<producer id=\"a\"/>\n<tractor id=\"t\"/>\n</mlt>\n"
        << "<producer id=\"a\"/>\n<tractor id=\"t\"/>\n";
    // The escaped tag inside the property is no end. Of the two real ones at the close only the
    // last is cut, so one remains in the expected text.
    QTest::newRow("last end counts")
        << head + "<producer id=\"a\"><property name=\"x\">&lt;/mlt&gt;</property></producer></mlt>"
               "</mlt>"
        << "<producer id=\"a\"><property name=\"x\">&lt;/mlt&gt;</property></producer></mlt>";
    QTest::newRow("chain first")
        << head + "<chain id=\"c\"/><producer id=\"a\"/></mlt>" << "<chain id=\"c\"/><producer id=\"a\"/>";
    // From here on nothing can be cut out, because the end, a starting element or the right order
    // of the two is lacking. The answer must then be a null string.
    QTest::newRow("no end") << head + "<producer id=\"a\"/>" << QString();
    QTest::newRow("no producer") << head + "<playlist id=\"p\"/></mlt>" << QString();
    QTest::newRow("producer after the end") << "<mlt></mlt><producer id=\"a\"/>" << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestProjectXml::getXMLWithoutProfile()
{
    QFETCH(QString, xml);
    QFETCH(QString, expected);
    const QString body = Mlt::Controller::getXMLWithoutProfile(xml);
    QCOMPARE(body, expected);
    // Comparing the strings does not tell null from empty, so this is checked on its own.
    QCOMPARE(body.isNull(), expected.isNull());
}

void TestProjectXml::saveXMLWithoutProfile_data()
{
    QTest::addColumn<bool>("blanksOnly");
    QTest::newRow("clip") << false;
    QTest::newRow("nothing to cut") << true;
}

void TestProjectXml::saveXMLWithoutProfile()
{
    QFETCH(bool, blanksOnly);
    Mlt::Profile& profile = controller().profile();
    QScopedPointer<Mlt::Producer> clip(colourClip(profile, "#ff0000", 50));
    Mlt::Playlist blanks(profile);
    // The argument is an inclusive out point, so this makes 25 blank frames. A playlist of blanks
    // has no producer to start the cut at.
    blanks.blank(24);
    Mlt::Service* service = blanksOnly ? static_cast<Mlt::Service*>(&blanks) : clip.data();
    const QString target = path(blanksOnly ? "blanks.mlt" : "body.mlt");
    QVERIFY(writeFile(target, "earlier template"));

    // For the blanks the call reports false although it does write the file: false means the
    // profile could not be cut out, not that nothing was saved. In both rows the earlier content
    // is replaced.
    QCOMPARE(controller().saveXMLWithoutProfile(target, service, true), !blanksOnly);
    const QByteArray written = readFile(target);
    if (blanksOnly) {
        // Nothing lost: the whole document instead of an empty file.
        QDomDocument document;
        QVERIFY(!parseDocument(target, document).isNull());
        QVERIFY(written.contains("<playlist"));
    } else {
        QVERIFY2(written.startsWith("<producer "), written.left(200).constData());
        QVERIFY(!written.contains("<?xml"));
        QVERIFY(!written.contains("<mlt"));
        QVERIFY(!written.contains("<profile"));
        QVERIFY(!written.contains("</mlt>"));
        QVERIFY(written.trimmed().endsWith("</producer>"));
    }
}

void TestProjectXml::uuids()
{
    Mlt::Properties properties;
    // Looking up a uuid must not create one; only ensureHasUuid does, and only when none is there.
    QVERIFY(controller().uuid(properties).isNull());

    const QUuid made = controller().ensureHasUuid(properties);
    QVERIFY(!made.isNull());
    QCOMPARE(controller().ensureHasUuid(properties), made);
    QCOMPARE(controller().uuid(properties), made);
    const QByteArray text(properties.get("_orvanta:uuid"));
    // A uuid in braces has 32 hex digits, 4 hyphens and 2 braces: 38 characters.
    QCOMPARE(text.size(), 38);
    QVERIFY(text.startsWith('{') && text.endsWith('}'));

    const QUuid other = QUuid::createUuid();
    controller().setUuid(properties, other);
    QCOMPARE(controller().uuid(properties), other);
    QCOMPARE(controller().ensureHasUuid(properties), other);
}

void TestProjectXml::getHash_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("readable");
    QTest::newRow("clip") << "avformat" << "resource" << true;
    QTest::newRow("clip at another speed") << "timewarp" << "warp_resource" << true;
    QTest::newRow("stabiliser data") << "vidstab" << "filename" << true;
    QTest::newRow("unreadable") << "avformat" << "resource" << false;
}

void TestProjectXml::getHash()
{
    QFETCH(QString, service);
    QFETCH(QString, key);
    QFETCH(bool, readable);
    const QString file = OrvantaTest::Media::patternFile(m_dir.path(), "hashed-" + key, 10000, 3);
    const QString decoy = OrvantaTest::Media::patternFile(m_dir.path(), "decoy", 10000, 9);
    QVERIFY(!file.isEmpty() && !decoy.isEmpty());
    const QString expected =
        QString::fromLatin1(QCryptographicHash::hash(readFile(file), QCryptographicHash::Md5).toHex());
    Mlt::Properties properties;
    properties.set("mlt_service", service.toLatin1().constData());
    // For services that keep their file under another key, resource points at a different file, so
    // hashing the wrong property gives a wrong answer instead of passing by luck.
    if (key != "resource")
        properties.set("resource", decoy.toUtf8().constData());
    properties.set(key.toLatin1().constData(), (readable ? file : path("missing")).toUtf8().constData());

    if (!readable) {
        QCOMPARE(controller().getHash(properties), QString());
        // A failed attempt must not store anything, or an empty hash would pass for a known one
        // later.
        QVERIFY(!properties.get("orvanta:hash"));
        return;
    }
    // The file is read elsewhere: the first answer is empty, and the hash
    // is announced for the file the clip is identified by.
    QSignalSpy ready(&FileHashCache::singleton(), &FileHashCache::hashReady);
    QCOMPARE(controller().getHash(properties), QString());
    QVERIFY(!properties.get("orvanta:hash"));
    // The cache is shared and may announce other files too, so only an entry with this path
    // counts. Until one arrives the answer is empty.
    auto announced = [&] {
        for (const QVariantList& arguments : qAsConst(ready)) {
            if (arguments.at(0).toString() == file)
                return arguments.at(1).toString();
        }
        return QString();
    };
    // This keeps the event loop running while it waits, so a signal queued from another thread can
    // be delivered.
    QTRY_COMPARE_WITH_TIMEOUT(announced(), expected, 10000);
    QCOMPARE(controller().getHash(properties), expected);
    QCOMPARE(QString(properties.get("orvanta:hash")), expected);
    // Stored: the file is not read again.
    QVERIFY(QFile::remove(file));
    QCOMPARE(controller().getHash(properties), expected);
}

void TestProjectXml::copyFiltersSkipsLoaderFilters()
{
    Mlt::Profile& profile = controller().profile();
    Mlt::Producer from(profile, nullptr, path("clip.mkv").toUtf8().constData());
    QVERIFY(from.is_valid());
    // These filters were attached by MLT's loader. They are counted before the test adds its own
    // two, and none of them may turn up in the copy.
    const int normalising = from.filter_count();
    QVERIFY(normalising > 0);
    Mlt::Filter brightness(profile, "brightness");
    Mlt::Filter crop(profile, "crop");
    from.attach(brightness);
    from.attach(crop);
    QScopedPointer<Mlt::Producer> to(colourClip(profile, "#ff0000", 50));
    Mlt::Filter own(profile, "mirror");
    to->attach(own);
    const int kept = to->filter_count();

    Mlt::Controller::copyFilters(from, *to);
    QCOMPARE(from.filter_count(), normalising + 2);
    QCOMPARE(to->filter_count(), kept + 2);
    QStringList services;
    // Starts at the last filter the target had before, the mirror, so the list shows both that it
    // stayed and that the copies follow it in their source order.
    for (int i = kept - 1; i < to->filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(to->filter(i));
        services << QString(filter->get("mlt_service"));
    }
    QCOMPARE(services, QStringList({"mirror", "brightness", "crop"}));
}

void TestProjectXml::frameImage_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRgb>("pixel");
    // With no colour the frame stays null; the image must then be plain red in the requested size.
    QTest::newRow("no frame") << QString() << 160 << 90 << QSize(160, 90) << qRgb(255, 0, 0);
    QTest::newRow("red") << "#ff0000" << 160 << 90 << QSize(160, 90) << qRgb(255, 0, 0);
    QTest::newRow("blue") << "#0000ff" << 64 << 36 << QSize(64, 36) << qRgb(0, 0, 255);
    QTest::newRow("own size") << "#00ff00" << 0 << 0 << QSize(1280, 720) << qRgb(0, 255, 0);
}

void TestProjectXml::frameImage()
{
    QFETCH(QString, colour);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QSize, size);
    QFETCH(QRgb, pixel);
    QScopedPointer<Mlt::Frame> frame;
    QScopedPointer<Mlt::Producer> producer;
    if (!colour.isEmpty()) {
        producer.reset(colourClip(controller().profile(), colour.toLatin1().constData(), 50));
        frame.reset(producer->get_frame());
    }

    const QImage image = controller().image(frame.data(), width, height);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QCOMPARE(image.pixel(0, 0), pixel);
    // The two opposite corners together catch an image that is only partly filled or has the wrong
    // line length. The expected colours are opaque, so the alpha value is checked as well.
    QCOMPARE(image.pixel(size.width() - 1, size.height() - 1), pixel);
}

void TestProjectXml::producerImage_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("positionAfter");
    // A 50-frame clip playing forwards: every pulled frame moves it on, also
    // past its end (its points are ignored, so nothing stops it there).
    QTest::newRow("last frame: three pulled") << 49 << 50;
    QTest::newRow("one before last: three pulled") << 48 << 49;
    QTest::newRow("first frame: one pulled") << 0 << 1;
    QTest::newRow("before the last two: one pulled") << 47 << 48;
}

void TestProjectXml::producerImage()
{
    QFETCH(int, frame);
    QFETCH(int, positionAfter);
    QScopedPointer<Mlt::Producer> producer(colourClip(controller().profile(), "#ff0000", 50));
    // At speed 1 each pulled frame moves the position on by one, which makes the pulls visible in
    // the final position.
    producer->set_speed(1.0);
    producer->set("ignore_points", 1);

    const QImage image = controller().image(*producer, frame, 32, 18);
    QCOMPARE(image.size(), QSize(32, 18));
    QCOMPARE(image.pixel(5, 5), qRgb(255, 0, 0));
    // In every row this is the requested frame plus one, even where three frames are pulled: 48
    // gives 49, not 51. Extra pulls must therefore not shift the position further.
    QCOMPARE(producer->position(), positionAfter);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code is included
// after it, at the very end.
ORVANTA_TEST_CORE_MAIN(TestProjectXml)

#include "tst_projectxml.moc"
