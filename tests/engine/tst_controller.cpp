#include "logcapture.h"
#include "pipewatch.h"
#include "testsupport.h"

#include "headlessdisplay.h"
#include "imageheader.h"
#include "mltcontroller.h"
#include "qmlprofile.h"

#include <lanvoe.h>
#include <tamselsettings.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QThread>
#include <QtTest>

#include <clocale>
#include <fcntl.h>
#include <unistd.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A display that records every producer the controller makes, and can
// make the second load fail by removing the file just before it.
class RecordingDisplay : public Mlt::HeadlessDisplay
{
public:
    using HeadlessDisplay::HeadlessDisplay;

    QStringList services; // the service of each load; empty for MLT's loader
    bool removeBeforeSecondLoad = false;

protected:
    Mlt::Producer* createProducer(const QString& path, const char* service) override
    {
        services << QString::fromLatin1(service);
        if (removeBeforeSecondLoad && services.size() == 2)
            QFile::remove(path);
        return HeadlessDisplay::createProducer(path, service);
    }
};

Mlt::Controller& controller()
{
    return *Mlt::Controller::singleton();
}

RecordingDisplay& installRecordingDisplay()
{
    Mlt::Controller::destroy();
    Mlt::Controller::setFactory([](QObject* parent) { return new RecordingDisplay(parent); });
    return *static_cast<RecordingDisplay*>(Mlt::Controller::singleton());
}

int logCount(const QString& text)
{
    int count = 0;
    for (const QString& message : LogCapture::instance()->messages())
        count += message.contains(text) ? 1 : 0;
    return count;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

// A small MLT document around one colour clip; root is "tractor",
// "timeline" (a tractor marked as ours) or "playlist".
QByteArray document(const QString& root)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<mlt LC_NUMERIC=\"C\">\n"
                     "  <producer id=\"clip\" in=\"0\" out=\"49\">\n"
                     "    <property name=\"length\">50</property>\n"
                     "    <property name=\"mlt_service\">color</property>\n"
                     "    <property name=\"resource\">#ff0000</property>\n"
                     "  </producer>\n";
    if (root == "playlist") {
        xml += "  <playlist id=\"list\"><entry producer=\"clip\" in=\"0\" out=\"49\"/></playlist>\n";
    } else {
        xml += "  <tractor id=\"timeline\" in=\"0\" out=\"49\">\n";
        if (root == "timeline")
            xml += "    <property name=\"orvanta\">1</property>\n";
        xml += "    <track producer=\"clip\"/>\n  </tractor>\n";
    }
    return xml + "</mlt>\n";
}

// Metadata of a test filter whose only tag is in lower case.
mlt_properties lowerCaseAudioMetadata(mlt_service_type, const char*, void*)
{
    mlt_properties metadata = mlt_properties_new();
    mlt_properties tags = mlt_properties_new();
    mlt_properties_set(tags, "0", "audio");
    mlt_properties_set_data(metadata, "tags", tags, 0, (mlt_destructor) mlt_properties_close, nullptr);
    return metadata;
}

void* createNothing(mlt_profile, mlt_service_type, const char*, const void*)
{
    return nullptr;
}

} // namespace

class TestController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void singletonFollowsFactory();
    void openFollowsMediaMode();
    void openRoundsWidth_data();
    void openRoundsWidth();
    void loadsPerOpen_data();
    void loadsPerOpen();
    void failedReopenReportsFailure();
    void openFailureLeavesNothing_data();
    void openFailureLeavesNothing();
    void stillImageDuration_data();
    void stillImageDuration();
    void projectUrl();
    void isSeekable_data();
    void isSeekable();
    void openXMLOpensVirtualClip_data();
    void openXMLOpensVirtualClip();
    void openXMLFailure();
    void pathOutsideUtf8_data();
    void pathOutsideUtf8();
    void setProfileNamedAndAutomatic();
    void isAudioFilter_data();
    void isAudioFilter();
    void closeKeepsSeekableClip();
    void setProducerTakesOwnership();
    void qmlProfileFollowsController();
    void avformatCacheSize_data();
    void avformatCacheSize();
    void refusesNonRegularFiles_data();
    void refusesNonRegularFiles();
    void passesWhatIsNoLocalFile_data();
    void passesWhatIsNoLocalFile();
    void imageHeaderSize_data();
    void imageHeaderSize();
    void removesStaleScratchFiles();

private:
    QString media(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    int m_socket = -1;
};

void TestController::initTestCase()
{
    // MLT documents use the C locale for numbers.
    std::setlocale(LC_NUMERIC, "C");
    LogCapture::instance();
    QVERIFY(m_dir.isValid());
    const QString dir = m_dir.path();
    using namespace OrvantaTest::Media;
    QVERIFY(!colourBarsVideo(dir, "a25.mkv", 2.0, 25, 320, 240).isEmpty());
    QVERIFY(QFile::copy(media("a25.mkv"), media("b25.mkv")));
    QVERIFY(!colourBarsVideo(dir, "wide.mkv", 1.0, 25, 1366, 768).isEmpty());
    QVERIFY(!colourBarsVideo(dir, "hd.mkv", 1.0, 30, 1920, 1080).isEmpty());
    QVERIFY(!solidPng(dir, "still.png", 64, 48, "#ff0000").isEmpty());
    QVERIFY(!patternFile(dir, "garbage.mkv", 8192, 7).isEmpty());
    QVERIFY(writeFile(media("timeline.mlt"), document("timeline")));
    QVERIFY(writeFile(media("other.mlt"), document("timeline")));
    QVERIFY(writeFile(media("plain.mlt"), document("tractor")));
    QVERIFY(writeFile(media("playlist.mlt"), document("playlist")));
    QVERIFY(::mkfifo(QFile::encodeName(media("pipe.mkv")).constData(), 0600) == 0);
    m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(m_socket >= 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(media("socket.mkv"));
    QVERIFY(socketPath.size() < int(sizeof(address.sun_path)));
    qstrcpy(address.sun_path, socketPath.constData());
    QVERIFY(::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
    QVERIFY(QDir(dir).mkdir("folder.mkv"));
}

void TestController::init()
{
    TamselSettings& settings = TamselSettings::singleton();
    settings.setPlayerGPU(false);
    settings.setPlayerRealtime(true);
    settings.setImageDuration(4.0);
    Mlt::Controller::destroy();
    Mlt::Controller::setFactory({});
    LogCapture::instance()->clear();
}

void TestController::cleanup()
{
    Mlt::Controller::destroy();
    Mlt::Controller::setFactory({});
}

void TestController::singletonFollowsFactory()
{
    // The default: a display without a picture, in the start-up mode.
    Mlt::Controller* first = Mlt::Controller::singleton();
    QVERIFY(first);
    QCOMPARE(Mlt::Controller::singleton(), first);
    auto* headless = dynamic_cast<Mlt::HeadlessDisplay*>(first);
    QVERIFY(headless);
    QCOMPARE(first->videoWidget(), static_cast<QObject*>(headless));
    QVERIFY(first->repository());
    QCOMPARE(first->profile().width(), 1280);
    QCOMPARE(first->profile().height(), 720);
    QCOMPARE(first->profile().fps(), 24.0);
    QVERIFY(!first->profile().is_explicit());
    QCOMPARE(first->displayWidth(), 1280);
    QCOMPARE(first->displayHeight(), 720);
    QCOMPARE(first->volume(), 1.0);
    QVERIFY(!first->producer());
    QVERIFY(!first->consumer());
    QVERIFY(!first->savedProducer());
    QVERIFY(first->URL().isEmpty());
    QVERIFY(first->transportControl());
    QCOMPARE(Mlt::Controller::MltXMLMimeType(), QStringLiteral("application/mlt+xml"));

    // An installed factory makes the next one, once, with the first parent.
    int made = 0;
    QObject parent;
    QObject* seenParent = nullptr;
    Mlt::Controller::setFactory([&](QObject* p) {
        ++made;
        seenParent = p;
        return new Mlt::HeadlessDisplay(p);
    });
    QCOMPARE(Mlt::Controller::singleton(), first);
    QCOMPARE(made, 0);
    Mlt::Controller::destroy();
    Mlt::Controller* second = Mlt::Controller::singleton(&parent);
    QCOMPARE(made, 1);
    QCOMPARE(seenParent, &parent);
    QCOMPARE(Mlt::Controller::singleton(nullptr), second);
    QCOMPARE(made, 1);
    // destroy() lets the display go before its parent does.
    Mlt::Controller::destroy();
    QVERIFY(parent.children().isEmpty());
}

void TestController::openFollowsMediaMode()
{
    // Start-up mode is 24 fps and automatic: a 25 fps file is opened once
    // to learn its mode and again under that mode.
    QCOMPARE(controller().open(media("a25.mkv")), 0);
    QCOMPARE(logCount("create producer success"), 2);
    QCOMPARE(logCount("no gpu"), 1);
    QCOMPARE(controller().profile().fps(), 25.0);
    QCOMPARE(controller().profile().width(), 320);
    QCOMPARE(controller().profile().height(), 240);
    QVERIFY(!controller().profile().is_explicit());

    Mlt::Producer* producer = controller().producer();
    QVERIFY(producer && producer->is_valid());
    QCOMPARE(QByteArray(producer->get("mlt_service")), QByteArray("avformat-novalidate"));
    QCOMPARE(producer->get_int("mute_on_pause"), 0);
    QCOMPARE(producer->get_fps(), 25.0);
    QCOMPARE(controller().resource(), media("a25.mkv"));
    QVERIFY(controller().isClip());
    QVERIFY(controller().isSeekableClip());
    QVERIFY(controller().URL().isEmpty());

    // The mode already fits: one load.
    LogCapture::instance()->clear();
    QCOMPARE(controller().open(media("b25.mkv")), 0);
    QCOMPARE(logCount("create producer success"), 1);
    QCOMPARE(controller().resource(), media("b25.mkv"));
}

void TestController::openRoundsWidth_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("fps");
    QTest::newRow("1366 rounds up to 1368") << "wide.mkv" << 1368 << 768 << 25.0;
    QTest::newRow("1920 stays") << "hd.mkv" << 1920 << 1080 << 30.0;
}

void TestController::openRoundsWidth()
{
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, fps);
    QCOMPARE(controller().open(media(file)), 0);
    QCOMPARE(controller().profile().width(), width);
    QCOMPARE(controller().profile().height(), height);
    QCOMPARE(controller().profile().fps(), fps);
}

void TestController::loadsPerOpen_data()
{
    QTest::addColumn<bool>("gpu");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("services");
    QTest::newRow("automatic, other rate: loaded again")
        << false << QString() << QStringList {QString(), QString()};
    QTest::newRow("explicit mode: loaded once")
        << false << QString("atsc_720p_25") << QStringList {QString()};
    QTest::newRow("GPU, automatic: abnormal, then the loader")
        << true << QString() << QStringList {QString("abnormal"), QString()};
    QTest::newRow("GPU, explicit mode: the loader once")
        << true << QString("atsc_720p_24") << QStringList {QString()};
}

void TestController::loadsPerOpen()
{
    QFETCH(bool, gpu);
    QFETCH(QString, profile);
    QFETCH(QStringList, services);
    TamselSettings::singleton().setPlayerGPU(gpu);
    RecordingDisplay& display = installRecordingDisplay();
    if (!profile.isEmpty())
        display.setProfile(profile);
    LogCapture::instance()->clear();

    QCOMPARE(display.open(media("a25.mkv")), 0);
    QCOMPARE(display.services, services);
    QCOMPARE(LogCapture::instance()->contains("open GPU"), gpu && profile.isEmpty());
    // The producer kept always comes from MLT's loader, with its
    // normalising filters.
    Mlt::Producer* producer = display.producer();
    QVERIFY(producer && producer->is_valid());
    bool normalised = false;
    for (int i = 0; i < producer->filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(producer->filter(i));
        normalised = normalised || filter->get_int("_loader");
    }
    QVERIFY(normalised);
}

void TestController::failedReopenReportsFailure()
{
    // The first load finds the 25 fps mode; the file is gone before the
    // load under that mode.
    const QString path = media("vanishing.mkv");
    QVERIFY(QFile::copy(media("a25.mkv"), path));
    RecordingDisplay& display = installRecordingDisplay();
    display.removeBeforeSecondLoad = true;
    LogCapture::instance()->clear();

    QCOMPARE(display.open(path), 1);
    QCOMPARE(display.services.size(), 2);
    QVERIFY(!display.producer());
    QCOMPARE(logCount("create producer success"), 1);
    QCOMPARE(logCount("create producer failed"), 1);
    QVERIFY(!display.isSeekable());
}

void TestController::openFailureLeavesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("missing") << "missing.mkv";
    QTest::newRow("not media") << "garbage.mkv";
}

void TestController::openFailureLeavesNothing()
{
    QFETCH(QString, file);
    QCOMPARE(controller().open(media("a25.mkv")), 0);
    LogCapture::instance()->clear();

    QCOMPARE(controller().open(media(file)), 1);
    QVERIFY(!controller().producer());
    QVERIFY(controller().resource().isEmpty());
    QCOMPARE(logCount("create producer failed"), 1);
    QCOMPARE(logCount("create producer success"), 0);
    // What was open before was closed as usual.
    QVERIFY(controller().savedProducer());
}

void TestController::stillImageDuration_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("out");
    QTest::newRow("25 fps, 4 s") << "atsc_720p_25" << 4.0 << 15000 << 99;
    QTest::newRow("30 fps, 4 s") << "atsc_720p_30" << 4.0 << 18000 << 119;
    QTest::newRow("29.97 fps rounds") << "atsc_720p_2997" << 4.0 << 17982 << 119;
    QTest::newRow("half a frame rounds up") << "atsc_720p_25" << 2.5 << 15000 << 62;
}

void TestController::stillImageDuration()
{
    QFETCH(QString, profile);
    QFETCH(double, seconds);
    QFETCH(int, length);
    QFETCH(int, out);
    TamselSettings::singleton().setImageDuration(seconds);
    controller().setProfile(profile);

    QCOMPARE(controller().open(media("still.png")), 0);
    Mlt::Producer* producer = controller().producer();
    QVERIFY(controller().isImageProducer(producer));
    QCOMPARE(producer->get_int("ttl"), 1);
    QCOMPARE(producer->get_int("length"), length);
    QCOMPARE(producer->get_int("out"), out);

    // Anything else is left as it is.
    Mlt::Producer colour(controller().profile(), "color:#ff0000");
    const int colourLength = colour.get_int("length");
    QVERIFY(!controller().isImageProducer(&colour));
    controller().setImageDurationFromDefault(&colour);
    QCOMPARE(colour.get_int("length"), colourLength);
    QVERIFY(!colour.property_exists("ttl"));
    controller().setImageDurationFromDefault(nullptr);
}

void TestController::projectUrl()
{
    // A tractor that is not one of our timelines opens, but is no project.
    QCOMPARE(controller().open(media("plain.mlt")), 0);
    QVERIFY(controller().URL().isEmpty());
    QVERIFY(!controller().isMultitrack());
    QVERIFY(!controller().isPlaylist());

    QCOMPARE(controller().open(media("timeline.mlt")), 0);
    QCOMPARE(controller().URL(), media("timeline.mlt"));
    QVERIFY(controller().isMultitrack());
    QVERIFY(!controller().isClip());
    QVERIFY(!controller().isSeekableClip());

    // Without resetURL the first path stays recorded.
    QCOMPARE(controller().open(media("other.mlt")), 0);
    QCOMPARE(controller().URL(), media("timeline.mlt"));
    controller().resetURL();
    QCOMPARE(controller().open(media("other.mlt")), 0);
    QCOMPARE(controller().URL(), media("other.mlt"));

    // Any other MLT document counts as a project.
    controller().resetURL();
    QCOMPARE(controller().open(media("playlist.mlt")), 0);
    QCOMPARE(controller().URL(), media("playlist.mlt"));
    QVERIFY(controller().isPlaylist());
    QVERIFY(!controller().isMultitrack());

    // Plain media never does.
    controller().resetURL();
    QCOMPARE(controller().open(media("a25.mkv")), 0);
    QVERIFY(controller().URL().isEmpty());
}

void TestController::isSeekable_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("service");
    QTest::addColumn<int>("seekable");
    QTest::addColumn<int>("forceSeekable");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("expected");
    // -1 and empty texts leave the producer's own value.
    QTest::newRow("colour") << "color:#ff0000" << "" << -1 << -1 << "" << true;
    QTest::newRow("media file") << "a25.mkv" << "" << -1 << -1 << "" << true;
    QTest::newRow("noise") << "noise" << "" << -1 << -1 << "" << false;
    QTest::newRow("force_seekable 0 beats seekable 1") << "noise" << "" << 1 << 0 << "" << false;
    QTest::newRow("force_seekable 1 beats seekable 0") << "noise" << "" << 0 << 1 << "" << true;
    QTest::newRow("seekable 1") << "noise" << "" << 1 << -1 << "" << true;
    QTest::newRow("plain MLT producer") << "noise" << "" << 0 << -1 << "mlt_producer" << true;
    QTest::newRow("frei0r generator") << "noise" << "frei0r.test_pat_b" << -1 << -1 << "" << true;
    QTest::newRow("frei0r without the dot") << "noise" << "frei0rx" << -1 << -1 << "" << false;
    QTest::newRow("tone") << "noise" << "tone" << -1 << -1 << "" << true;
    QTest::newRow("xml") << "noise" << "xml" << -1 << -1 << "" << true;
}

void TestController::isSeekable()
{
    QFETCH(QString, base);
    QFETCH(QString, service);
    QFETCH(int, seekable);
    QFETCH(int, forceSeekable);
    QFETCH(QString, type);
    QFETCH(bool, expected);
    QVERIFY(!controller().isSeekable());

    const QString resource = base.endsWith(".mkv") ? media(base) : base;
    auto* producer = new Mlt::Producer(controller().profile(), nullptr, resource.toUtf8().constData());
    QVERIFY(producer->is_valid());
    if (!service.isEmpty())
        producer->set("mlt_service", service.toLatin1().constData());
    if (seekable >= 0)
        producer->set("seekable", seekable);
    if (forceSeekable >= 0)
        producer->set("force_seekable", forceSeekable);
    if (!type.isEmpty())
        producer->set("mlt_type", type.toLatin1().constData());
    // The controller's own part: no consumer needed for the question.
    QCOMPARE(controller().Mlt::Controller::setProducer(producer), 0);
    QCOMPARE(controller().isSeekable(), expected);
    QCOMPARE(controller().isSeekableClip(), expected);
}

void TestController::openXMLOpensVirtualClip_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("timeline") << "timeline.mlt";
    QTest::newRow("playlist") << "playlist.mlt";
}

void TestController::openXMLOpensVirtualClip()
{
    QFETCH(QString, file);
    auto* display = dynamic_cast<Mlt::HeadlessDisplay*>(&controller());
    QSignalSpy started(display, &Mlt::HeadlessDisplay::started);

    // False means success here.
    QCOMPARE(controller().openXML(media(file)), false);
    Mlt::Producer* producer = controller().producer();
    QVERIFY(producer && producer->is_valid());
    QCOMPARE(producer->get_int("orvanta:virtual"), 1);
    QCOMPARE(controller().resource(), media(file));
    QVERIFY(!controller().isPlaylist());
    QVERIFY(!controller().isMultitrack());
    QVERIFY(controller().isClip());
    QVERIFY(controller().URL().isEmpty());
    // Handed to the display, which set up its consumer.
    QVERIFY(controller().consumer());
    QCOMPARE(started.count(), 1);
}

void TestController::openXMLFailure()
{
    QCOMPARE(controller().open(media("a25.mkv")), 0);
    QCOMPARE(controller().openXML(media("missing.mlt")), true);
    QVERIFY(!controller().producer());
    QCOMPARE(controller().openXML(media("garbage.mkv")), true);
    QVERIFY(!controller().producer());

    // The document loads, but the display cannot play it: nothing is open,
    // and the caller is told so.
    controller().videoWidget()->setProperty("mlt_service", "no_such_consumer");
    QCOMPARE(controller().openXML(media("timeline.mlt")), true);
    QVERIFY(!controller().producer());
    QVERIFY(!controller().consumer());
}

void TestController::pathOutsideUtf8_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asClip");
    QTest::newRow("project") << "caf\u00e9.ovp" << false;
    QTest::newRow("project as a clip") << "caf\u00e9.ovp" << true;
    QTest::newRow("document") << "caf\u00e9.mlt" << false;
}

// A file whose name is no UTF-8 (the byte 0xe9), under a locale whose file
// names carry it (Latin-1), as a path from the command line or a file
// dialog names it: MLT opens it by the bytes of its name.
void TestController::pathOutsideUtf8()
{
    QFETCH(QString, name);
    QFETCH(bool, asClip);
    QTextCodec* const codec = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    const QString path = m_dir.filePath(name);
    const QByteArray raw = QFile::encodeName(path);
    const QByteArray content = document("timeline");
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool written = fd >= 0 && ::write(fd, content.constData(), content.size()) == content.size();
    if (fd >= 0)
        ::close(fd);
    const bool opened = asClip ? !controller().openXML(path) : controller().open(path) == 0;
    QTextCodec::setCodecForLocale(codec);
    // The temporary folder cannot name the file to remove it under UTF-8.
    ::unlink(raw.constData());
    QVERIFY(!content.isEmpty());
    QVERIFY(written);
    QVERIFY(raw.contains("/caf\xe9."));
    QVERIFY(opened);
    QVERIFY(controller().producer() && controller().producer()->is_valid());
    QCOMPARE(controller().producer()->get_length(), 50);
}

void TestController::setProfileNamedAndAutomatic()
{
    controller().setProfile("atsc_720p_25");
    QVERIFY(LogCapture::instance()->contains(Logger::Debug, "setting to profile"));
    Mlt::Profile& profile = controller().profile();
    QVERIFY(profile.is_explicit());
    QCOMPARE(profile.width(), 1280);
    QCOMPARE(profile.height(), 720);
    QCOMPARE(profile.frame_rate_num(), 25);
    QCOMPARE(profile.frame_rate_den(), 1);
    QCOMPARE(profile.display_aspect_num(), 16);
    QCOMPARE(profile.display_aspect_den(), 9);
    QCOMPARE(profile.sample_aspect_num(), 1);
    QCOMPARE(profile.colorspace(), 709);
    QVERIFY(profile.progressive());

    // An explicit mode is kept whatever is opened, and nothing is loaded twice.
    LogCapture::instance()->clear();
    QCOMPARE(controller().open(media("hd.mkv")), 0);
    QCOMPARE(logCount("create producer success"), 1);
    QCOMPARE(profile.fps(), 25.0);
    QCOMPARE(profile.width(), 1280);

    // Automatic: the current clip's mode at once.
    LogCapture::instance()->clear();
    controller().setProfile(QString());
    QVERIFY(LogCapture::instance()->contains(Logger::Debug, "Automatic"));
    QVERIFY(!profile.is_explicit());
    QCOMPARE(profile.width(), 1920);
    QCOMPARE(profile.height(), 1080);
    QCOMPARE(profile.fps(), 30.0);

    // The same object throughout: services made with it follow it.
    QCOMPARE(&controller().profile(), &profile);
    controller().setProfile("atsc_720p_24");
    QCOMPARE(controller().producer()->get_fps(), 24.0);
}

void TestController::isAudioFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    QTest::newRow("volume") << "volume" << true;
    QTest::newRow("tag in lower case") << "orvanta_test_lower_audio" << true;
    QTest::newRow("video filter") << "brightness" << false;
    QTest::newRow("unknown") << "no_such_filter" << false;
}

void TestController::isAudioFilter()
{
    QFETCH(QString, name);
    QFETCH(bool, expected);
    Mlt::Repository* repository = controller().repository();
    repository->register_service(mlt_service_filter_type, "orvanta_test_lower_audio", createNothing);
    repository->register_metadata(mlt_service_filter_type, "orvanta_test_lower_audio",
                                  lowerCaseAudioMetadata, nullptr);
    QCOMPARE(controller().isAudioFilter(name), expected);
}

void TestController::closeKeepsSeekableClip()
{
    auto* display = dynamic_cast<Mlt::HeadlessDisplay*>(&controller());
    QSignalSpy paused(display, &Mlt::HeadlessDisplay::paused);

    QCOMPARE(controller().open(media("a25.mkv")), 0);
    controller().close();
    QVERIFY(!controller().producer());
    QVERIFY(controller().savedProducer());
    QCOMPARE(QString::fromUtf8(controller().savedProducer()->get("resource")), media("a25.mkv"));
    // An automatic mode stops; nothing is announced.
    QCOMPARE(paused.count(), 0);

    // A project is no clip: the saved one stays.
    QCOMPARE(controller().open(media("timeline.mlt")), 0);
    controller().close();
    QCOMPARE(QString::fromUtf8(controller().savedProducer()->get("resource")), media("a25.mkv"));

    // With an explicit mode closing pauses through the display.
    controller().setProfile("atsc_720p_25");
    QCOMPARE(controller().open(media("b25.mkv")), 0);
    const int before = paused.count();
    controller().close();
    QCOMPARE(paused.count(), before + 1);
    QCOMPARE(QString::fromUtf8(controller().savedProducer()->get("resource")), media("b25.mkv"));

    controller().setSavedProducer(nullptr);
    QVERIFY(!controller().savedProducer());
}

void TestController::setProducerTakesOwnership()
{
    auto* display = dynamic_cast<Mlt::HeadlessDisplay*>(&controller());
    QSignalSpy started(display, &Mlt::HeadlessDisplay::started);

    QCOMPARE(controller().setProducer(nullptr), 1);
    QCOMPARE(controller().setProducer(new Mlt::Producer()), 1);
    QVERIFY(!controller().producer());
    QCOMPARE(started.count(), 0);

    auto* colour = new Mlt::Producer(controller().profile(), "color:#00ff00");
    QCOMPARE(controller().setProducer(colour), 0);
    QCOMPARE(controller().producer(), colour);
    QCOMPARE(started.count(), 1);
    QVERIFY(controller().consumer() && controller().consumer()->is_valid());

    // Handing over the current one again keeps it.
    QCOMPARE(controller().setProducer(colour), 0);
    QCOMPARE(controller().producer(), colour);

    // A new producer closes the old one first.
    QCOMPARE(controller().setProducer(new Mlt::Producer(controller().profile(), "color:#0000ff")), 0);
    QVERIFY(controller().producer() != colour);
    QCOMPARE(QByteArray(controller().savedProducer()->get("resource")), QByteArray("#00ff00"));

    controller().closeConsumer();
    QVERIFY(!controller().consumer());
}

void TestController::qmlProfileFollowsController()
{
    QmlProfile& profile = QmlProfile::singleton();
    QCOMPARE(profile.width(), 1280);
    QCOMPARE(profile.height(), 720);
    QCOMPARE(profile.fps(), 24.0);
    QVERIFY(qAbs(profile.aspectRatio() - 16.0 / 9.0) < 1e-9);

    QCOMPARE(controller().open(media("wide.mkv")), 0);
    QCOMPARE(profile.property("width").toInt(), 1368);
    QCOMPARE(profile.property("height").toInt(), 768);
    QCOMPARE(profile.property("fps").toDouble(), 25.0);

    // The display hands the same object to QML.
    QQmlContext context(Lanvoe::sharedEngine());
    controller().setCommonProperties(&context);
    QCOMPARE(context.contextProperty("profile").value<QObject*>(), static_cast<QObject*>(&profile));
    QVERIFY(context.contextProperty("settings").value<QObject*>());
    QVERIFY(context.contextProperty("application").value<QObject*>());
}

void TestController::avformatCacheSize_data()
{
    QTest::addColumn<int>("tracks");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("many") << 12;
}

void TestController::avformatCacheSize()
{
    QFETCH(int, tracks);
    controller().updateAvformatCaching(tracks);
    QCOMPARE(mlt_service_cache_get_size(nullptr, "producer_avformat"),
             qMax(4, tracks + QThread::idealThreadCount()));
}

ORVANTA_TEST_MAIN(TestController)

// A path that exists but is no regular file is refused before MLT sees it:
// a named pipe would block its reader for good.
void TestController::refusesNonRegularFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "pipe.mkv" << "is not a regular file";
    QTest::newRow("socket") << "socket.mkv" << "is not a regular file";
    QTest::newRow("folder") << "folder.mkv" << "is a folder";
}

void TestController::refusesNonRegularFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QCOMPARE(controller().open(media("a25.mkv")), 0);
    QVERIFY(controller().errorString().isEmpty());
    PipeWatch watch(media("pipe.mkv"));
    QCOMPARE(controller().open(media(file)), 1);
    watch.stop();
    QCOMPARE(watch.readers(), 0);
    QVERIFY(!controller().producer());
    QCOMPARE(controller().errorString(),
             QDir::toNativeSeparators(media(file)) + " " + reason
                 + (reason.contains("regular") ? " (a named pipe, socket or device)." : ", not a file."));
    QCOMPARE(Mlt::Controller::refusalOf(media(file)), controller().errorString());
    // The next file opens as ever.
    QCOMPARE(controller().open(media("a25.mkv")), 0);
    QVERIFY(controller().errorString().isEmpty());
}

// MLT services, URLs, devices named with a scheme and image sequences are
// no local files, and the gate lets them through.
void TestController::passesWhatIsNoLocalFile_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("colour with a name") << "color:red" << true;
    QTest::newRow("colour service") << "colour:blue" << true;
    QTest::newRow("count") << "count" << true;
    QTest::newRow("noise") << "noise:" << true;
    QTest::newRow("tractor") << "<tractor>" << false;
    QTest::newRow("URL") << "http://localhost:1/clip.mp4" << false;
    QTest::newRow("device") << "video4linux2:/dev/video0" << false;
    QTest::newRow("image sequence") << "%1/still%04d.png" << false;
}

void TestController::passesWhatIsNoLocalFile()
{
    QFETCH(QString, url);
    QFETCH(bool, opens);
    if (url.contains("%1"))
        url = url.arg(m_dir.path());
    QVERIFY(Mlt::Controller::refusalOf(url).isEmpty());
    if (opens) {
        QCOMPARE(controller().open(url), 0);
        QVERIFY(controller().errorString().isEmpty());
    }
}

// The size each kind of picture claims, read from its header alone: the
// pictures are made by ffmpeg at an odd size, the PSD header by hand.
void TestController::imageHeaderSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("encoder");
    QTest::addColumn<QSize>("size");
    const QSize odd(37, 23);
    QTest::newRow("GIF") << "p.gif" << QStringList() << odd;
    QTest::newRow("PNG") << "p.png" << QStringList() << odd;
    QTest::newRow("JPEG") << "p.jpg" << QStringList() << odd;
    QTest::newRow("BMP") << "p.bmp" << QStringList() << odd;
    QTest::newRow("TIFF") << "p.tif" << QStringList() << odd;
    QTest::newRow("WebP lossy") << "lossy.webp" << QStringList{"-lossless", "0"} << odd;
    QTest::newRow("WebP lossless") << "lossless.webp" << QStringList{"-lossless", "1"} << odd;
    QTest::newRow("PSD") << "p.psd" << QStringList() << QSize(40000, 30000);
    QTest::newRow("PNG named as a clip") << "png.mp4" << QStringList{"-f", "apng"} << odd;
    QTest::newRow("no picture") << "a25.mkv" << QStringList() << QSize();
}

void TestController::imageHeaderSize()
{
    QFETCH(QString, file);
    QFETCH(QStringList, encoder);
    QFETCH(QSize, size);
    const QString path = media(file);
    if (file.endsWith(".psd")) {
        // Signature, version 1, six reserved bytes, three channels, then
        // the height and the width.
        QByteArray header("8BPS\x00\x01\x00\x00\x00\x00\x00\x00\x00\x03", 14);
        for (const int value : {size.height(), size.width()}) {
            for (int shift = 24; shift >= 0; shift -= 8)
                header.append(char((value >> shift) & 0xff));
        }
        header.append("\x00\x08\x00\x03", 4);
        QVERIFY(writeFile(path, header));
    } else if (!QFile::exists(path)) {
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                                           "-i", "testsrc=size=37x23", "-frames:v", "1"}
                                   + encoder + QStringList{path});
        QVERIFY(ffmpeg.waitForFinished(30000));
        QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAllStandardError().constData());
    }
    QCOMPARE(Mlt::ImageHeader::claimedSize(path), size);
    QCOMPARE(Mlt::ImageHeader::isTooLarge(size), size.width() == 40000);
    QCOMPARE(Mlt::Controller::refusalOf(path).contains("claims a picture of"),
             Mlt::ImageHeader::isTooLarge(size));
}

// Scratch files of saves killed midway go at the next start; those of a
// running process, this one's or another instance's, stay.
void TestController::removesStaleScratchFiles()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    auto restore = qScopeGuard([&] { qputenv("TMPDIR", savedTemp); });

    QProcess ended;
    ended.start("true", QStringList());
    QVERIFY(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    QVERIFY(ended.waitForFinished());
    const QString dead = QString("orvanta-save-%1-Ab12Cd.mlt").arg(endedPid);
    const QString own = QString("orvanta-save-%1-Ab12Cd.mlt").arg(QCoreApplication::applicationPid());
    const QString other = QString("orvanta-save-%1-Ab12Cd.mlt").arg(::getppid());
    const QString oldUnnamed = "orvanta-save-Xy34Zw.mlt";
    const QString newUnnamed = "orvanta-save-Qr56St.mlt";
    const QString notOurs = QString("another-save-%1-Ab12Cd.mlt").arg(endedPid);
    for (const QString& name : {dead, own, other, oldUnnamed, newUnnamed, notOurs})
        QVERIFY(writeFile(QDir(temp.path()).filePath(name), "<mlt/>"));
    {
        QFile file(QDir(temp.path()).filePath(oldUnnamed));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                 QFileDevice::FileModificationTime));
    }

    Mlt::Controller::destroy();
    controller();

    const QStringList left = QDir(temp.path()).entryList(QDir::Files, QDir::Name);
    QStringList expected{notOurs, own, other, newUnnamed};
    expected.sort();
    QCOMPARE(left, expected);
}

#include "tst_controller.moc"
