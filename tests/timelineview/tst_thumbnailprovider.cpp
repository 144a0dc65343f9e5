/*
 * Tests a thumbnail image provider from its request string to the returned picture. A request
 * reads hash/service/resource#frame; the provider turns the project frame into a moment on its own
 * 60 fps profile, looks for a cached picture, and otherwise opens a producer and renders. The
 * tests watch both ends: a subclass records what gets opened, and the database singleton is read
 * or filled directly under the expected key. The database and the project frame rate are shared by
 * the whole run, so cases use hashes and file names of their own, and the rate is set again before
 * each case.
 */
#include "testsupport.h"

#include "thumbnailprovider.h"

#include <database.h>
#include <mltcontroller.h>

#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <memory>

namespace {

// Records what the provider opens, and can make the rendering fail.
class RecordingProvider : public ThumbnailProvider
{
public:
    // One entry per call, in call order, so the list size counts how often media was opened and an
    // unchanged size proves a cache hit.
    QStringList openedServices;
    QStringList openedResources;
    bool failRendering = false;

protected:
    // Records before it delegates, so an attempt that fails to open is counted too. A service the
    // provider refuses never gets this far, which is why an empty list means refusal or a cache
    // hit.
    Mlt::Producer* openProducer(const char* service, const char* resource) override
    {
        openedServices << QString::fromUtf8(service);
        openedResources << QString::fromUtf8(resource);
        return ThumbnailProvider::openProducer(service, resource);
    }

    // Runs after the producer has been opened, so a forced failure here still adds an entry to
    // openedServices.
    QImage makeThumbnail(Mlt::Producer& producer, int frameNumber,
                         const QSize& requestedSize) override
    {
        if (failRendering)
            return QImage();
        return ThumbnailProvider::makeThumbnail(producer, frameNumber, requestedSize);
    }
};

// Gives the lower-case hex digest of the UTF-8 text, the form a cache key takes when the request
// carries no hash.
QString sha1(const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Changes the profile of the controller singleton, so the rate outlasts the calling test until
// init() sets it back to 25 fps.
void setProjectRate(int numerator, int denominator)
{
    Mlt::Controller::singleton()->profile().set_frame_rate(numerator, denominator);
}

// A small image that no rendering would make, to tell a cached picture
// from a rendered one.
QImage marker(int seed)
{
    // At 3 by 2 pixels it also differs in size from what the tests request. Seed 104 gives red
    // 104, green 17 and blue 196; blue stays within 101 to 200 for seeds from 0 up.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(seed % 256, 17, 200 - seed % 100));
    return image;
}

// Samples the centre pixel alone, which is enough for frames of one even grey.
int grey(const QImage& image)
{
    return qGray(image.pixel(image.width() / 2, image.height() / 2));
}

} // namespace

// QtTest runs each slot once per row of the _data slot that shares its name. Cached pictures
// survive from one row to the next, so a new case needs a hash or resource not used before, or it
// may be served an earlier picture.
class TestThumbnailProvider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void identifierWithoutFrame();
    void cacheKey_data();
    void cacheKey();
    void rendersTheFrameOfTheSameMoment();
    void opensOnlyClipServices_data();
    void opensOnlyClipServices();
    void defaultSize_data();
    void defaultSize();
    void servedFromCacheWithoutMedia_data();
    void servedFromCacheWithoutMedia();
    void pictureMadeBeforeTheHashServesIt();
    void failuresAreNotCached();
    void throughQmlImage();

private:
    QString expand(QString text) const;

    // Holds the media made in initTestCase() and the copies made by single tests; the directory is
    // removed with this object.
    QTemporaryDir m_dir;
    QString m_video; // colour bars, 25 fps, 2 s
    QString m_ramp;  // 30 fps, 4 s, grey level rising with time
    QString m_png;
    QString m_mlt;   // an MLT XML document with a colour clip
    QString m_melt;  // a melt argument list naming a colour clip
};

void TestThumbnailProvider::initTestCase()
{
    // Keeps the point as decimal separator in C library number parsing and printing, whatever
    // locale the application start-up has chosen.
    setlocale(LC_NUMERIC, "C");
    QVERIFY(m_dir.isValid());
    Mlt::Controller::singleton();
    Database::singleton();

    m_video = OrvantaTest::Media::colourBarsVideo(m_dir.path(), "bars.avi", 2.0, 25, 160, 120);
    QVERIFY(!m_video.isEmpty());
    m_png = OrvantaTest::Media::solidPng(m_dir.path(), "yellow.png", 32, 18, "yellow");
    QVERIFY(!m_png.isEmpty());

    // Lossless, so that the grey level tells the time of the frame.
    m_ramp = m_dir.filePath("ramp.mkv");
    // Luma is 60 times the time in seconds: 90 at 1.5 s, 180 at 3 s, and about 238 in the last
    // frame, so it fits in 8 bits without clipping. A non-zero exit code of ffmpeg fails the
    // set-up, and QtTest then skips the tests.
    QCOMPARE(QProcess::execute("ffmpeg",
                               {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                "color=c=black:s=64x36:r=30:d=4,format=yuv420p,"
                                "geq=lum='T*60':cb=128:cr=128",
                                "-c:v", "ffv1", m_ramp}),
             0);

    const QByteArray colourClip =
        "<mlt><producer id=\"p\"><property name=\"mlt_service\">colour</property>"
        "<property name=\"resource\">red</property></producer></mlt>";
    m_mlt = m_dir.filePath("clip.mlt");
    QFile mlt(m_mlt);
    QVERIFY(mlt.open(QIODevice::WriteOnly));
    mlt.write(QByteArray("<?xml version=\"1.0\"?>\n") + colourClip);
    mlt.close();

    m_melt = m_dir.filePath("list.melt");
    QFile melt(m_melt);
    QVERIFY(melt.open(QIODevice::WriteOnly));
    // One argument per line, as a melt list is written.
    melt.write("colour:red\nout=10\n");
    melt.close();
}

// QtTest calls this before each data row as well as each plain test, so a rate set by one
// cacheKey() row does not leak into the next.
void TestThumbnailProvider::init()
{
    setProjectRate(25, 1);
}

// Works on its own copy of the text and leaves an id without placeholders, such as s6/color/red#0,
// as it is. The inline document is the one stored at m_mlt, without the XML declaration.
QString TestThumbnailProvider::expand(QString text) const
{
    text.replace("%VIDEO%", m_video);
    text.replace("%PNG%", m_png);
    text.replace("%MLT%", m_mlt);
    text.replace("%MELT%", m_melt);
    text.replace("%INLINE%",
                 "<mlt><producer id=\"p\"><property name=\"mlt_service\">colour</property>"
                 "<property name=\"resource\">red</property></producer></mlt>");
    return text;
}

void TestThumbnailProvider::identifierWithoutFrame()
{
    RecordingProvider provider;
    // A size no request asks for, to show that the provider leaves the output alone when the id
    // has no '#'. A refused service, by contrast, sets it to 0 by 0.
    QSize size(7, 7);
    QVERIFY(provider.requestImage("abc/avformat/" + m_video, &size, QSize(64, 36)).isNull());
    QCOMPARE(size, QSize(7, 7));
    QVERIFY(provider.openedServices.isEmpty());
}

void TestThumbnailProvider::cacheKey_data()
{
    QTest::addColumn<int>("fpsNumerator");
    QTest::addColumn<int>("fpsDenominator");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("key");

    // The media named here does not exist: only a hit on the expected key
    // can give a picture.
    QTest::newRow("hash, 30 fps project, 60 fps provider")
        << 30 << 1 << "abc/avformat/clip.mp4#90" << "abc 00:00:03.00";
    // Without a hash the digest covers service, resource and time joined by single spaces. The
    // requested size is in neither form of key, so one moment of a clip has one cached picture.
    QTest::newRow("no hash: SHA-1 of service, resource and time")
        << 30 << 1 << "/avformat/clip.mp4#90" << sha1("avformat clip.mp4 00:00:03.00");
    QTest::newRow("avformat-novalidate keys with its own name")
        << 30 << 1 << "/avformat-novalidate/clip.mp4#90"
        << sha1("avformat-novalidate clip.mp4 00:00:03.00");
    // The last '#' starts the frame number, so the resource here is media/take#2.mp4 and the frame
    // is 50, 2 s at 25 fps.
    QTest::newRow("# inside the resource")
        << 25 << 1 << "/avformat/media/take#2.mp4#50" << sha1("avformat media/take#2.mp4 00:00:02.00");
    QTest::newRow("colour clip whose resource starts with #")
        << 25 << 1 << "/color/#00000000#25" << sha1("color #00000000 00:00:01.00");
    // Frame 1 at 24 fps is 0.0417 s, or 2.5 frames at 60 fps. Rounded up to frame 3 it lies at
    // 0.05 s; rounding down would give 0.03.
    QTest::newRow("half a frame rounds up")
        << 24 << 1 << "h24/avformat/a.mp4#1" << "h24 00:00:00.05";
    // Frame 90 lies at 3.003 s, which is 180.18 frames at 60 fps; it rounds to frame 180, exactly
    // 3 s.
    QTest::newRow("NTSC rate") << 30000 << 1001 << "ntsc/avformat/a.mp4#90" << "ntsc 00:00:03.00";
    QTest::newRow("no frame number is frame 0")
        << 25 << 1 << "zero/avformat/a.mp4#x" << "zero 00:00:00.00";
    QTest::newRow("an hour") << 25 << 1 << "hour/avformat/a.mp4#90000" << "hour 01:00:00.00";
    // Fails if the key is built by chained arg() calls, which would replace the %1 or %2 that came
    // in with the file name.
    QTest::newRow("%1 in a file name stays text")
        << 25 << 1 << "/avformat/a%1b%2.mp4#0" << sha1("avformat a%1b%2.mp4 00:00:00.00");
}

void TestThumbnailProvider::cacheKey()
{
    QFETCH(int, fpsNumerator);
    QFETCH(int, fpsDenominator);
    QFETCH(QString, id);
    QFETCH(QString, key);
    setProjectRate(fpsNumerator, fpsDenominator);

    // The first character of the row's tag is the seed. Rows that share a letter share a colour,
    // which does no harm because their keys differ.
    const QImage cached = marker(QTest::currentDataTag()[0]);
    QVERIFY(Database::singleton()->putThumbnail(key, cached));

    RecordingProvider provider;
    QSize size;
    const QImage image = provider.requestImage(id, &size, QSize(64, 36));
    // The request asks for 64 by 36 but the stored 3 by 2 picture comes back unscaled: a hit
    // ignores the requested size.
    QCOMPARE(image, cached);
    QCOMPARE(size, cached.size());
    QVERIFY(provider.openedServices.isEmpty());
}

void TestThumbnailProvider::rendersTheFrameOfTheSameMoment()
{
    // Frame 90 of a 30 fps project is 3 s in, frame 180 of the provider's
    // 60 fps profile; read without conversion it would be 1.5 s.
    setProjectRate(30, 1);
    RecordingProvider provider;
    const QImage image = provider.requestImage("ramp/avformat/" + m_ramp + "#90", nullptr,
                                               QSize(64, 36));
    QCOMPARE(image.size(), QSize(64, 36));
    QCOMPARE(provider.openedServices, QStringList {"avformat"});
    QCOMPARE(provider.openedResources, QStringList {m_ramp});

    // The reference is read straight from the media at 60 fps, where frame 180 is 3 s and frame 90
    // is 1.5 s.
    Mlt::Profile profile("atsc_720p_60");
    Mlt::Producer media(profile, "avformat", m_ramp.toUtf8().constData());
    QVERIFY(media.is_valid());
    const int atThree = grey(Mlt::Controller::singleton()->image(media, 180, 64, 36));
    const int atOneAndHalf = grey(Mlt::Controller::singleton()->image(media, 90, 64, 36));
    // Guards the test itself: if the two moments looked alike, the comparison below could not tell
    // a converted frame number from an unconverted one.
    QVERIFY2(atThree - atOneAndHalf > 60, qPrintable(QString("%1 %2").arg(atThree).arg(atOneAndHalf)));
    QVERIFY2(qAbs(grey(image) - atThree) <= 2,
             qPrintable(QString("got %1, 3 s is %2").arg(grey(image)).arg(atThree)));
}

void TestThumbnailProvider::opensOnlyClipServices_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("opened"); // empty: refused, nothing opened

    QTest::newRow("avformat") << "s1/avformat/%VIDEO%#10" << "avformat";
    // The name is replaced for opening only; the cache key keeps avformat-novalidate, as the
    // cacheKey() rows show.
    QTest::newRow("avformat-novalidate opens as avformat")
        << "s2/avformat-novalidate/%VIDEO%#10" << "avformat";
    QTest::newRow("xml-clip opens as xml-nogl") << "s3/xml-clip/%MLT%#0" << "xml-nogl";
    QTest::newRow("xml opens as xml-nogl") << "s4/xml/%MLT%#0" << "xml-nogl";
    QTest::newRow("qimage") << "s5/qimage/%PNG%#0" << "qimage";
    QTest::newRow("color") << "s6/color/red#0" << "color";
    // The resource is empty here, and the text after '#' is still read as frame 3.
    QTest::newRow("noise generator") << "s7/noise/#3" << "noise";
    // A timewarp resource is a speed, a colon and the media. The media may be a plain path or
    // carry the avformat: prefix; the r11 to r16 rows hold the forms that are refused.
    QTest::newRow("timewarp over a media path") << "s8/timewarp/2:%VIDEO%#10" << "timewarp";
    QTest::newRow("timewarp over avformat:")
        << "s9/timewarp/0.5:avformat:%VIDEO%#10" << "timewarp";

    QTest::newRow("xml-string with an inline document") << "r1/xml-string/%INLINE%#0" << "";
    QTest::newRow("consumer") << "r2/consumer/%MLT%#0" << "";
    QTest::newRow("melt arguments") << "r3/melt/colour:red#0" << "";
    QTest::newRow("melt_file") << "r4/melt_file/%MELT%#0" << "";
    QTest::newRow("the loader") << "r5/abnormal/%MLT%#0" << "";
    QTest::newRow("the loader by its other name") << "r6/loader/colour:red#0" << "";
    QTest::newRow("count") << "r7/count/#0" << "";
    QTest::newRow("hold") << "r8/hold/%VIDEO%#0" << "";
    QTest::newRow("no service") << "r9//%VIDEO%#0" << "";
    QTest::newRow("service names are exact") << "r10/AVFORMAT/%VIDEO%#0" << "";
    QTest::newRow("timewarp over an inline document")
        << "r11/timewarp/2:xml-string:%INLINE%#0" << "";
    QTest::newRow("timewarp over a document text") << "r12/timewarp/2:%INLINE%#0" << "";
    QTest::newRow("timewarp over another service") << "r13/timewarp/2:colour:red#0" << "";
    // Has the same shape as the accepted s8 row, speed and path, so what the path names must be
    // checked as well as the service.
    QTest::newRow("timewarp over a melt list") << "r14/timewarp/2:%MELT%#0" << "";
    QTest::newRow("timewarp without a speed") << "r15/timewarp/%VIDEO%#0" << "";
    QTest::newRow("timewarp with a word for the speed") << "r16/timewarp/fast:%VIDEO%#0" << "";
}

void TestThumbnailProvider::opensOnlyClipServices()
{
    QFETCH(QString, id);
    QFETCH(QString, opened);

    RecordingProvider provider;
    QSize size(7, 7);
    const QImage image = provider.requestImage(expand(id), &size, QSize(32, 18));
    // A refusal must show in three ways: a null image, no call to openProducer(), and an output
    // size overwritten from 7 by 7 to 0 by 0.
    if (opened.isEmpty()) {
        QVERIFY(image.isNull());
        QVERIFY(provider.openedServices.isEmpty());
        QCOMPARE(size, QSize(0, 0));
    } else {
        QCOMPARE(provider.openedServices, QStringList {opened});
        QCOMPARE(image.size(), QSize(32, 18));
        QCOMPARE(size, QSize(32, 18));
    }
}

void TestThumbnailProvider::defaultSize_data()
{
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expected");

    // One missing dimension is enough to drop both: 0 by 50 gives 160 by 90, not a width worked
    // out from the 50. QSize() is -1 by -1 and is treated the same.
    QTest::newRow("0 by 0") << QSize(0, 0) << QSize(160, 90);
    QTest::newRow("no width") << QSize(0, 50) << QSize(160, 90);
    QTest::newRow("no height") << QSize(50, 0) << QSize(160, 90);
    QTest::newRow("invalid (QML without sourceSize)") << QSize() << QSize(160, 90);
    QTest::newRow("as asked") << QSize(48, 20) << QSize(48, 20);
}

void TestThumbnailProvider::defaultSize()
{
    QFETCH(QSize, requested);
    QFETCH(QSize, expected);

    RecordingProvider provider;
    // The row's tag serves as the hash. With a common hash the second row would be served the
    // first row's picture, as the key does not hold the size.
    const QString id = QStringLiteral("size-%1/color/blue#0").arg(QTest::currentDataTag());
    QSize size;
    const QImage image = provider.requestImage(id, &size, requested);
    QCOMPARE(provider.openedServices, QStringList {"color"});
    QCOMPARE(image.size(), expected);
    QCOMPARE(size, expected);
    // A frame is kept in a lossy form: blue within a level or two.
    const QRgb pixel = image.pixel(expected.width() / 2, expected.height() / 2);
    QVERIFY2(qRed(pixel) <= 2 && qGreen(pixel) <= 2 && qBlue(pixel) >= 253,
             qPrintable(QColor(pixel).name()));
}

void TestThumbnailProvider::servedFromCacheWithoutMedia_data()
{
    QTest::addColumn<QString>("hash");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("with hash") << "cached" << "withhash.avi";
    QTest::newRow("without hash") << "" << "nohash.avi";
}

void TestThumbnailProvider::servedFromCacheWithoutMedia()
{
    QFETCH(QString, hash);
    QFETCH(QString, fileName);

    const QString media = m_dir.filePath(fileName);
    // QFile::copy() does not overwrite, so each row needs a file name that is not yet in m_dir.
    QVERIFY(QFile::copy(m_video, media));
    const QString id = hash + "/avformat/" + media + "#15";
    // Frame 15 of 25 fps is frame 36 of the provider's 60 fps, at 0.6 s.
    const QString key =
        hash.isEmpty() ? sha1("avformat " + media + " 00:00:00.60") : hash + " 00:00:00.60";

    QImage first;
    {
        // The inner scope ends this provider before the database object it used is deleted below.
        RecordingProvider provider;
        first = provider.requestImage(id, nullptr, QSize(40, 30));
        QCOMPARE(provider.openedServices.size(), 1);
        QCOMPARE(first.size(), QSize(40, 30));
        QCOMPARE(Database::singleton()->getThumbnail(key), first);

        // With the media gone, an equal picture and an unchanged count can only come from the
        // cache.
        QVERIFY(QFile::remove(media));
        QCOMPARE(provider.requestImage(id, nullptr, QSize(40, 30)), first);
        QCOMPARE(provider.openedServices.size(), 1);
    }

    // A restart: a new cache object reading the same file, a new provider.
    Database* old = Database::singleton();
    old->shutdown();
    delete old;
    Database::singleton();
    RecordingProvider provider;
    QSize size;
    QCOMPARE(provider.requestImage(id, &size, QSize(40, 30)), first);
    QCOMPARE(size, QSize(40, 30));
    QVERIFY(provider.openedServices.isEmpty());
}

void TestThumbnailProvider::pictureMadeBeforeTheHashServesIt()
{
    // The timeline asks for a clip's frame before the hash of its file has
    // been read, and again with the hash once it has.
    const QString media = m_dir.filePath("beforehash.avi");
    QVERIFY(QFile::copy(m_video, media));
    RecordingProvider provider;
    // Without a hash the picture is stored under the digest of service, path and time, 0.60 s for
    // frame 15 of 25 fps.
    const QImage first = provider.requestImage("/avformat/" + media + "#15", nullptr, QSize(40, 30));
    QCOMPARE(first.size(), QSize(40, 30));
    QCOMPARE(provider.openedServices.size(), 1);

    // Nothing is stored under the new hash yet, so the provider has to fall back to the digest
    // key; opening the media again would raise the count to 2.
    QCOMPARE(provider.requestImage("arrived/avformat/" + media + "#15", nullptr, QSize(40, 30)),
             first);
    QCOMPARE(provider.openedServices.size(), 1);
    // Kept under the hash too, where later runs ask first.
    QCOMPARE(Database::singleton()->getThumbnail("arrived 00:00:00.60"), first);
    // Another frame is still made from the media.
    QVERIFY(!provider.requestImage("arrived/avformat/" + media + "#20", nullptr, QSize(40, 30))
                 .isNull());
    QCOMPARE(provider.openedServices.size(), 2);
}

void TestThumbnailProvider::failuresAreNotCached()
{
    const QString media = m_dir.filePath("later.avi");
    const QString id = "later/avformat/" + media + "#0";
    const QString key = "later 00:00:00.00";
    RecordingProvider provider;

    // Media that cannot be opened yet.
    QVERIFY(provider.requestImage(id, nullptr, QSize(40, 30)).isNull());
    // The failed attempt counts as an opening, so the expected totals in this test run 1, 2, 3.
    QCOMPARE(provider.openedServices.size(), 1);
    QVERIFY(Database::singleton()->getThumbnail(key).isNull());

    // A rendering that gives nothing.
    QVERIFY(QFile::copy(m_video, media));
    // The file now exists and opens, so the null image comes from the rendering step alone.
    provider.failRendering = true;
    QVERIFY(provider.requestImage(id, nullptr, QSize(40, 30)).isNull());
    QCOMPARE(provider.openedServices.size(), 2);
    QVERIFY(Database::singleton()->getThumbnail(key).isNull());

    // Both are tried again.
    provider.failRendering = false;
    const QImage image = provider.requestImage(id, nullptr, QSize(40, 30));
    QCOMPARE(image.size(), QSize(40, 30));
    QCOMPARE(provider.openedServices.size(), 3);
    QCOMPARE(Database::singleton()->getThumbnail(key), image);
}

void TestThumbnailProvider::throughQmlImage()
{
    // Allocated with new because the engine takes ownership in addImageProvider() and deletes it;
    // a provider on the stack would be destroyed twice.
    auto* provider = new ThumbnailProvider;
    QCOMPARE(provider->imageType(), QQmlImageProviderBase::Image);
    QVERIFY(provider->flags() & QQmlImageProviderBase::ForceAsynchronousImageLoading);

    QQmlEngine engine;
    engine.addImageProvider("thumbnail", provider);
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.0\n"
                      "Image { source: 'image://thumbnail/qml/color/0x00ff00ff#12';"
                      " sourceSize.width: 32; sourceSize.height: 18 }",
                      QUrl());
    // Declared after the engine and the component, so the item is destroyed before both.
    QScopedPointer<QObject> image(component.create());
    QVERIFY2(image, qPrintable(component.errorString()));
    // Status 1 is Image.Ready.
    QTRY_COMPARE(image->property("status").toInt(), 1);
    QCOMPARE(image->property("implicitWidth").toReal(), 32.0);
    QCOMPARE(image->property("implicitHeight").toReal(), 18.0);

    // Frame 12 of 25 fps: frame 29 of 60 fps, at 0.483 s.
    const QImage cached = Database::singleton()->getThumbnail("qml 00:00:00.48");
    QCOMPARE(cached.size(), QSize(32, 18));
    // A frame is kept in a lossy form: green within a level or two.
    const QRgb pixel = cached.pixel(16, 9);
    QVERIFY2(qRed(pixel) <= 2 && qGreen(pixel) >= 253 && qBlue(pixel) <= 2,
             qPrintable(QColor(pixel).name()));
}

ORVANTA_TEST_GUI_MAIN(TestThumbnailProvider)

#include "tst_thumbnailprovider.moc"
