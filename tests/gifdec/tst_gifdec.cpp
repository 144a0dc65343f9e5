// The "gifdec" producer of our MLT module, through MLT's factory and loader
// as the program and melt reach it: the GIF's frame timing at a profile's
// rate, the properties and frames it makes, the pictures it composites,
// the files it refuses and what it says about them, and melt rendering a
// GIF and a saved project that holds one.

#include "gifdectestsupport.h"
#include "gifwriter.h"
#include "stderrcapture.h"
#include "testsupport.h"

#include <Mlt.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <functional>
#include <memory>
#include <thread>

Q_DECLARE_METATYPE(GifDescription)

// melt is not instrumented and cannot load the module of the
// AddressSanitizer build.
#ifdef ORVANTA_ASAN_BUILD
#define SKIP_MELT_UNDER_SANITIZER() QSKIP("melt cannot load the instrumented module")
#else
#define SKIP_MELT_UNDER_SANITIZER()
#endif

using GifdecTest::imageAt;
using GifdecTest::referencePictures;

namespace {

// Colours far apart, so that a picture scaled and converted by a renderer
// still tells them apart.
const QVector<QRgb> kColours = {qRgb(255, 0, 0),   qRgb(0, 0, 255),   qRgb(0, 160, 0),
                                qRgb(255, 255, 0), qRgb(255, 0, 255), qRgb(0, 255, 255),
                                qRgb(128, 64, 0),  qRgb(255, 255, 255)};

// Frame i fills the screen with colour i and lasts delays[i] hundredths; a
// delay of -1 leaves the frame without a graphic control block.
GifDescription solidFrames(const QVector<int>& delays, const QSize& screen = QSize(8, 6))
{
    GifDescription description;
    description.screen = screen;
    description.palette = kColours;
    for (int i = 0; i < delays.size(); ++i) {
        GifFrameDescription frame = GifFrameDescription::solid(QRect(QPoint(0, 0), screen),
                                                 i % kColours.size(), qMax(0, delays[i]));
        frame.control = delays[i] >= 0;
        description.frames << frame;
    }
    return description;
}

// The frame whose colour fills a picture, or -1.
int frameShown(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    const QRgb pixel = picture.pixel(picture.width() / 2, picture.height() / 2);
    return kColours.indexOf(qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)));
}

GifFrameDescription pattern(const QRect& rect, const std::function<int(int x, int y)>& index)
{
    GifFrameDescription frame;
    frame.rect = rect;
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
            frame.indexes.append(char(index(x, y)));
    return frame;
}

GifFrameDescription withDisposal(GifFrameDescription frame, int disposal)
{
    frame.disposal = disposal;
    return frame;
}

// A long animation of everything a frame can be, from a fixed seed: partial
// and oversized rectangles, every disposal, transparency, local colour maps,
// interlacing, indexes past the colour map, and one frame that clears the
// whole screen, after which a frame can be drawn without those before it.
// giflib's encoder keeps only the bits of an index that the LZW code size
// holds (at least 2): a colour map of 2 leaves room for indexes 2 and 3.
GifDescription mixedAnimation()
{
    QRandomGenerator random(20261217u);
    GifDescription description;
    description.screen = QSize(12, 10);
    description.palette = kColours.mid(0, 6); // 8 entries in the file, with 2 black
    for (int i = 0; i < 18; ++i) {
        const int x = random.bounded(-2, 10);
        const int y = random.bounded(-2, 8);
        QRect rect(qMax(0, x), qMax(0, y), random.bounded(1, 9), random.bounded(1, 8));
        if (i == 0 || i == 7)
            rect = QRect(0, 0, 12, 10);
        const bool local = random.bounded(0, 4) == 0;
        GifFrameDescription frame
            = pattern(rect, [&](int, int) { return random.bounded(0, local ? 4 : 8); });
        if (local)
            frame.localPalette = {kColours[6], kColours[7]};
        frame.disposal = i == 7 ? 2 : random.bounded(0, 4);
        frame.transparent = random.bounded(0, 3) == 0 ? random.bounded(0, 8) : -1;
        frame.interlaced = random.bounded(0, 4) == 0;
        description.frames << frame;
    }
    return description;
}

// Runs melt in MLT's folders of the build tree; its exit code (-1 when it
// did not end) and everything it wrote.
int runMelt(const QStringList& arguments, QByteArray* output)
{
    QProcess melt;
    melt.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    melt.setProcessChannelMode(QProcess::MergedChannels);
    melt.setStandardInputFile(QProcess::nullDevice());
    melt.start(QStringLiteral("melt"), arguments);
    if (!melt.waitForStarted(10000) || !melt.waitForFinished(120000)) {
        melt.kill();
        melt.waitForFinished();
        return -1;
    }
    *output = melt.readAll();
    return melt.exitStatus() == QProcess::NormalExit ? melt.exitCode() : -1;
}

bool looksLike(QRgb pixel, QRgb colour)
{
    return qAbs(qRed(pixel) - qRed(colour)) < 60 && qAbs(qGreen(pixel) - qGreen(colour)) < 60
           && qAbs(qBlue(pixel) - qBlue(colour)) < 60;
}

} // namespace

class TestGifdec : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;

    QString newPath(const QString& suffix = QStringLiteral(".gif"))
    {
        return m_dir.filePath(QStringLiteral("file%1%2").arg(++m_files).arg(suffix));
    }

    QString writeGif(const GifDescription& description)
    {
        const QString path = newPath();
        return GifWriter::write(path, description) ? path : QString();
    }

    QString writeBytes(const QByteArray& bytes, const QString& suffix = QStringLiteral(".gif"))
    {
        const QString path = newPath(suffix);
        return GifWriter::writeFile(path, bytes) ? path : QString();
    }

    static std::unique_ptr<Mlt::Producer> open(Mlt::Profile& profile, const QString& path)
    {
        return std::make_unique<Mlt::Producer>(profile, "gifdec",
                                               QFile::encodeName(path).constData());
    }

    // A profile file for melt at 25 frames per second.
    QString writeMeltProfile()
    {
        const QString path = m_dir.filePath(QStringLiteral("profile25"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write("description=GIF test 25\nframe_rate_num=25\nframe_rate_den=1\n"
                   "width=64\nheight=48\nprogressive=1\nsample_aspect_num=1\n"
                   "sample_aspect_den=1\ndisplay_aspect_num=4\ndisplay_aspect_den=3\n"
                   "colorspace=709\n");
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY(Mlt::Factory::init());
        QVERIFY2(QFileInfo::exists(QDir(qEnvironmentVariable("MLT_REPOSITORY"))
                                       .filePath(QStringLiteral("libmltvesper.so"))),
                 "the module is in MLT's module folder");
    }

    void timing_data()
    {
        QTest::addColumn<QVector<int>>("delays");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("den");
        QTest::addColumn<int>("length");
        // x: a position, y: the frame it shows.
        QTest::addColumn<QVector<QPoint>>("shown");

        QTest::newRow("4 and 8 at 25 fps")
            << QVector<int>{4, 8} << 25 << 1 << 3
            << QVector<QPoint>{{0, 0}, {1, 1}, {2, 1}, {5, 1}};
        QTest::newRow("10, 20, 10 at 25 fps")
            << QVector<int>{10, 20, 10} << 25 << 1 << 10
            << QVector<QPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {5, 1},
                               {7, 1}, {8, 2}, {9, 2}, {12, 2}};
        // 0.1 + 0.2 as doubles lies past 0.3: the exact start of frame 2.
        QTest::newRow("10, 20, 10 at 10 fps")
            << QVector<int>{10, 20, 10} << 10 << 1 << 4
            << QVector<QPoint>{{0, 0}, {1, 1}, {2, 1}, {3, 2}};
        // 30 hundredths at 25 fps are 7.5 frames: halves go to even.
        QTest::newRow("all delays 0")
            << QVector<int>{0, 0, 0} << 25 << 1 << 8
            << QVector<QPoint>{{0, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {7, 2}};
        QTest::newRow("no graphic control blocks")
            << QVector<int>{-1, -1} << 25 << 1 << 5 << QVector<QPoint>{{0, 0}, {2, 0}, {3, 1}};
        QTest::newRow("a 0 delay is passed over")
            << QVector<int>{0, 10} << 25 << 1 << 2 << QVector<QPoint>{{0, 1}, {1, 1}};
        QTest::newRow("29.97 fps")
            << QVector<int>{10, 10, 10} << 30000 << 1001 << 9
            << QVector<QPoint>{{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {8, 2}};
        QTest::newRow("2.5 frames round to 2") << QVector<int>{10} << 25 << 1 << 2
                                                << QVector<QPoint>{{0, 0}, {1, 0}, {4, 0}};
        QTest::newRow("under half a frame is still one")
            << QVector<int>{1} << 25 << 1 << 1 << QVector<QPoint>{{0, 0}};
    }

    void timing()
    {
        QFETCH(QVector<int>, delays);
        QFETCH(int, num);
        QFETCH(int, den);
        QFETCH(int, length);
        QFETCH(QVector<QPoint>, shown);

        const QString path = writeGif(solidFrames(delays));
        QVERIFY(!path.isEmpty());
        auto profile = GifdecTest::profile(num, den);
        auto producer = open(*profile, path);
        QVERIFY(producer->is_valid());
        QCOMPARE(producer->get_int("length"), length);
        QCOMPARE(producer->get_int("out"), length - 1);
        QCOMPARE(producer->get_int("in"), 0);
        for (const QPoint& row : shown)
            QVERIFY2(frameShown(imageAt(*producer, row.x())) == row.y(),
                     qPrintable(QStringLiteral("position %1 shows frame %2, not %3")
                                    .arg(row.x())
                                    .arg(frameShown(imageAt(*producer, row.x())))
                                    .arg(row.y())));
    }

    // A clip made longer than one pass holds the last frame, or with "loop"
    // plays the animation again from its start; a clip's own pixel aspect
    // reaches its frames.
    void loopAndAspect_data()
    {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QVector<QPoint>>("shown");
        // 10, 20, 10 at 25 fps: frames 0-2, 3-7 and 8-9, a pass of 10.
        QTest::newRow("held") << false << QVector<QPoint>{{9, 2}, {10, 2}, {13, 2}, {29, 2}};
        QTest::newRow("looped") << true
                                << QVector<QPoint>{{9, 2}, {10, 0}, {13, 1}, {18, 2}, {20, 0}};
    }

    void loopAndAspect()
    {
        QFETCH(bool, loop);
        QFETCH(QVector<QPoint>, shown);
        const QString path = writeGif(solidFrames({10, 20, 10}));
        auto profile = GifdecTest::profile(25, 1);
        auto producer = open(*profile, path);
        QVERIFY(producer->is_valid());
        producer->set("length", 30);
        producer->set("out", 29);
        producer->set("loop", loop ? 1 : 0);
        producer->set("force_aspect_ratio", 1.5);
        for (const QPoint& row : shown)
            QVERIFY2(frameShown(imageAt(*producer, row.x())) == row.y(),
                     qPrintable(QStringLiteral("position %1 shows frame %2, not %3")
                                    .arg(row.x())
                                    .arg(frameShown(imageAt(*producer, row.x())))
                                    .arg(row.y())));
        producer->seek(3);
        std::unique_ptr<Mlt::Frame> frame(producer->get_frame());
        QCOMPARE(frame->get_double("aspect_ratio"), 1.5);
    }

    void profilesGiveTheirOwnLength()
    {
        const QString path = writeGif(solidFrames({10, 20, 10}));
        auto at25 = GifdecTest::profile(25, 1);
        auto at50 = GifdecTest::profile(50, 1);
        auto slow = open(*at25, path);
        auto fast = open(*at50, path);
        QVERIFY(slow->is_valid() && fast->is_valid());
        QCOMPARE(slow->get_int("length"), 10);
        QCOMPARE(fast->get_int("length"), 20);
        QCOMPARE(slow->get_int("meta.media.frame_rate_num"), 25);
        QCOMPARE(fast->get_int("meta.media.frame_rate_num"), 50);
        QCOMPARE(fast->get_int("meta.media.frame_rate_den"), 1);
        // The same moment of the animation, 0.12 s in, at either rate.
        QCOMPARE(frameShown(imageAt(*slow, 3)), 1);
        QCOMPARE(frameShown(imageAt(*fast, 6)), 1);
    }

    void properties()
    {
        const QString path = writeGif(solidFrames({10, 20, 10}, QSize(20, 14)));
        auto profile = GifdecTest::profile(30000, 1001);
        auto producer = open(*profile, path);
        QVERIFY(producer->is_valid());

        QCOMPARE(QString::fromUtf8(producer->get("resource")), path);
        QCOMPARE(QByteArray(producer->get("mlt_service")), QByteArray("gifdec"));
        QCOMPARE(producer->get_int("ttl"), 25);
        QCOMPARE(producer->get_int("aspect_ratio"), 1);
        QCOMPARE(producer->get_int("progressive"), 1);
        QCOMPARE(producer->get_int("seekable"), 1);
        QCOMPARE(producer->get_int("meta.media.nb_streams"), 1);
        QCOMPARE(QByteArray(producer->get("meta.media.0.stream.type")), QByteArray("video"));
        QCOMPARE(QByteArray(producer->get("meta.media.0.codec.name")), QByteArray("gif"));
        QCOMPARE(QByteArray(producer->get("meta.media.0.codec.long_name")),
                 QByteArray("Gif Animation"));
        QCOMPARE(QByteArray(producer->get("meta.media.0.codec.pix_fmt")), QByteArray("rgba"));
        QCOMPARE(producer->get_int("meta.media.width"), 20);
        QCOMPARE(producer->get_int("meta.media.height"), 14);
        QCOMPARE(producer->get_double("meta.media.sample_aspect_num"), 1.0);
        QCOMPARE(producer->get_double("meta.media.sample_aspect_den"), 1.0);
        QCOMPARE(producer->get_int("meta.media.frame_rate_num"), 30000);
        QCOMPARE(producer->get_int("meta.media.frame_rate_den"), 1001);
        QCOMPARE(producer->get_int("meta.media.progressive"), 1);
        QCOMPARE(producer->get_int("length"), 12); // 0.4 s at 29.97 fps
        QCOMPARE(producer->get_int("out"), 11);

        // The properties the producer adds come in this order.
        const QStringList order = {"ttl",
                                   "seekable",
                                   "meta.media.nb_streams",
                                   "meta.media.0.stream.type",
                                   "meta.media.0.codec.name",
                                   "meta.media.0.codec.long_name",
                                   "meta.media.0.codec.pix_fmt",
                                   "meta.media.width",
                                   "meta.media.height",
                                   "meta.media.sample_aspect_num",
                                   "meta.media.sample_aspect_den",
                                   "meta.media.frame_rate_num",
                                   "meta.media.frame_rate_den",
                                   "meta.media.progressive"};
        QStringList names;
        for (int i = 0; i < producer->count(); ++i)
            names << QString::fromUtf8(producer->get_name(i));
        int last = -1;
        for (const QString& name : order) {
            const int at = names.indexOf(name);
            QVERIFY2(at > last, qPrintable(name));
            last = at;
        }
    }

    void frameProperties()
    {
        const QString path = writeGif(solidFrames({10, 10}, QSize(20, 14)));
        auto profile = GifdecTest::profile(25, 1);
        auto producer = open(*profile, path);
        QVERIFY(producer->is_valid());
        producer->seek(2);
        std::unique_ptr<Mlt::Frame> frame(producer->get_frame());
        QVERIFY(frame && frame->is_valid());
        QCOMPARE(frame->get_int("test_image"), 0);
        QCOMPARE(frame->get_int("width"), 20);
        QCOMPARE(frame->get_int("height"), 14);
        QCOMPARE(frame->get_int("progressive"), 1);
        QCOMPARE(frame->get_double("aspect_ratio"), 1.0);
        QCOMPARE(frame->get_position(), 2);
        // The producer moved on to the next frame.
        QCOMPARE(producer->position(), 3);
    }

    void imageIsTheCanvasInRgba_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("yuv422 at PAL size") << int(mlt_image_yuv422) << 720 << 576;
        QTest::newRow("rgb at no size") << int(mlt_image_rgb) << 0 << 0;
        QTest::newRow("rgba at HD size") << int(mlt_image_rgba) << 1920 << 1080;
        QTest::newRow("no format") << int(mlt_image_none) << 3 << 2;
    }

    void imageIsTheCanvasInRgba()
    {
        QFETCH(int, format);
        QFETCH(int, width);
        QFETCH(int, height);
        const QString path = writeGif(solidFrames({10, 10}, QSize(20, 14)));
        auto profile = GifdecTest::profile(25, 1);
        auto producer = open(*profile, path);
        QVERIFY(producer->is_valid());
        mlt_image_format given = mlt_image_format(format);
        const QImage picture = imageAt(*producer, 0, &given, width, height);
        QCOMPARE(int(given), int(mlt_image_rgba));
        QCOMPARE(picture.size(), QSize(20, 14));
        QCOMPARE(picture.pixel(19, 13), kColours[0]);
    }

    void compositing_data()
    {
        QTest::addColumn<GifDescription>("description");
        const QRect screen(0, 0, 8, 6);
        const GifFrameDescription red = GifFrameDescription::solid(screen, 0);
        auto base = [&](const QVector<GifFrameDescription>& frames) {
            GifDescription description;
            description.screen = screen.size();
            description.palette = kColours;
            description.frames = frames;
            return description;
        };

        QTest::newRow("frames kept") << base({red, withDisposal(GifFrameDescription::solid(QRect(2, 1, 4, 3), 1), 1),
                                              GifFrameDescription::solid(QRect(0, 0, 3, 2), 2)});
        QTest::newRow("background disposal")
            << base({withDisposal(red, 1), withDisposal(GifFrameDescription::solid(QRect(2, 1, 4, 3), 1), 2),
                     GifFrameDescription::solid(QRect(0, 4, 2, 2), 2)});
        QTest::newRow("previous disposal")
            << base({red, withDisposal(GifFrameDescription::solid(QRect(2, 1, 4, 3), 1), 3),
                     withDisposal(GifFrameDescription::solid(QRect(5, 3, 3, 3), 2), 3),
                     GifFrameDescription::solid(QRect(0, 0, 2, 2), 3)});
        QTest::newRow("first frame disposed to previous")
            << base({withDisposal(GifFrameDescription::solid(QRect(1, 1, 3, 3), 0), 3),
                     GifFrameDescription::solid(QRect(4, 2, 2, 2), 1)});
        QTest::newRow("whole screen cleared")
            << base({withDisposal(red, 2), GifFrameDescription::solid(QRect(1, 1, 2, 2), 1),
                     GifFrameDescription::solid(QRect(4, 2, 2, 2), 2)});

        GifFrameDescription holes = pattern(screen, [](int x, int y) { return (x + y) % 2 ? 5 : 1; });
        holes.transparent = 5;
        QTest::newRow("transparent index") << base({red, holes});

        QTest::newRow("rectangle past the screen")
            << base({red, GifFrameDescription::solid(QRect(6, 4, 5, 5), 1)});

        GifFrameDescription local = pattern(QRect(1, 1, 6, 4), [](int x, int) { return x % 2; });
        local.localPalette = {kColours[3], kColours[5]};
        QTest::newRow("local colour map") << base({red, local, GifFrameDescription::solid(screen, 1)});

        GifDescription shortMap = base({red, pattern(screen, [](int x, int) { return x % 4; })});
        shortMap.palette = {kColours[0], kColours[1]};
        QTest::newRow("indexes past the colour map") << shortMap;

        GifFrameDescription stripes = pattern(QRect(0, 0, 8, 11), [](int, int y) { return y % 8; });
        stripes.interlaced = true;
        GifDescription interlaced = base({stripes});
        interlaced.screen = QSize(8, 11);
        QTest::newRow("interlaced rows") << interlaced;

        GifFrameDescription empty = GifFrameDescription::solid(QRect(3, 3, 0, 0), 1);
        QTest::newRow("empty rectangle")
            << base({red, empty, GifFrameDescription::solid(QRect(0, 0, 2, 2), 2)});
    }

    void compositing()
    {
        QFETCH(GifDescription, description);
        const QString path = writeGif(description);
        QVERIFY(!path.isEmpty());
        // Every frame lasts 10 hundredths: at 10 fps position k shows frame k.
        auto profile = GifdecTest::profile(10, 1);
        auto producer = open(*profile, path);
        QVERIFY(producer->is_valid());
        const QVector<QImage> expected = referencePictures(description);
        for (int k = 0; k < expected.size(); ++k)
            QVERIFY2(imageAt(*producer, k) == expected[k], qPrintable(QStringLiteral("frame %1").arg(k)));
    }

    void anyOrderGivesTheSamePictures()
    {
        const GifDescription description = mixedAnimation();
        const QString path = writeGif(description);
        QVERIFY(!path.isEmpty());
        auto profile = GifdecTest::profile(10, 1);
        const int count = description.frames.size();

        auto sequential = open(*profile, path);
        QVERIFY(sequential->is_valid());
        QVector<QImage> pictures;
        for (int k = 0; k < count; ++k)
            pictures << imageAt(*sequential, k);
        const QVector<QImage> expected = referencePictures(description);
        for (int k = 0; k < count; ++k)
            QVERIFY2(pictures[k] == expected[k], qPrintable(QStringLiteral("frame %1").arg(k)));

        // Backwards, repeated, across the frame that clears the screen, and
        // at random, on a producer of its own and on the one already used.
        QVector<int> order = {count - 1, 0, 0, 8, 7, 6, 12, 3, count - 1, count - 2, 9, 1};
        QRandomGenerator random(7u);
        for (int i = 0; i < 40; ++i)
            order << random.bounded(count);
        auto shuffled = open(*profile, path);
        QVERIFY(shuffled->is_valid());
        for (int k : order) {
            QVERIFY2(imageAt(*shuffled, k) == pictures[k], qPrintable(QStringLiteral("frame %1").arg(k)));
            QVERIFY2(imageAt(*sequential, k) == pictures[k], qPrintable(QStringLiteral("frame %1").arg(k)));
        }
    }

    void framesOfOneProducerDecodeOnSeveralThreads()
    {
        const GifDescription description = mixedAnimation();
        const QString path = writeGif(description);
        auto profile = GifdecTest::profile(10, 1);
        auto producer = open(*profile, path);
        QVERIFY(producer->is_valid());
        const QVector<QImage> expected = referencePictures(description);
        // Frames made in advance, as a consumer makes them, and their images
        // asked for from two threads at once.
        std::vector<std::unique_ptr<Mlt::Frame>> frames[2];
        QVector<int> positions[2];
        for (int round = 0; round < 3; ++round) {
            for (int k = 0; k < description.frames.size(); ++k) {
                const int side = k % 2;
                const int position = side ? description.frames.size() - 1 - k : k;
                producer->seek(position);
                frames[side].emplace_back(producer->get_frame());
                positions[side] << position;
            }
        }
        QVector<QImage> pictures[2];
        auto decode = [&](int side) {
            for (auto& frame : frames[side])
                pictures[side] << GifdecTest::imageOf(*frame);
        };
        std::thread other(decode, 1);
        decode(0);
        other.join();
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < positions[side].size(); ++i)
                QVERIFY(pictures[side][i] == expected[positions[side][i]]);
    }

    void loaderOpensGifsByName()
    {
        const QString path = writeGif(solidFrames({4, 8}));
        auto profile = GifdecTest::profile(25, 1);
        Mlt::Producer producer(*profile, QFile::encodeName(path).constData());
        QVERIFY(producer.is_valid());
        QCOMPARE(QByteArray(producer.get("mlt_service")), QByteArray("gifdec"));
        QCOMPARE(producer.get_length(), 3);
        // The loader's filters give the picture the consumer asks for.
        producer.seek(1);
        std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
        mlt_image_format format = mlt_image_yuv422;
        int width = 64;
        int height = 48;
        QVERIFY(frame->get_image(format, width, height));
        QCOMPARE(int(format), int(mlt_image_yuv422));
        QCOMPARE(QSize(width, height), QSize(64, 48));
    }

    void stillPictureGoesToTheImageProducer()
    {
        const QString path = writeGif(solidFrames({0}));
        auto profile = GifdecTest::profile(25, 1);
        {
            StderrCapture capture;
            auto producer = open(*profile, path);
            QVERIFY(!producer->is_valid());
            QCOMPARE(capture.text(),
                     QFile::encodeName(path) + ": one frame without a delay is a still picture\n");
        }
        StderrCapture quiet;
        Mlt::Producer byName(*profile, QFile::encodeName(path).constData());
        quiet.text();
        QVERIFY(byName.is_valid());
        QCOMPARE(QByteArray(byName.get("mlt_service")), QByteArray("qimage"));
    }

    void acceptedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("length");
        const QByteArray valid = GifWriter::encode(solidFrames({10, 10})).bytes;
        QTest::newRow("as written") << valid << 5;
        QTest::newRow("no trailer") << valid.left(valid.size() - 1) << 5;
        QTest::newRow("garbage after the last frame") << valid.left(valid.size() - 1) + "garbage" << 5;
    }

    void acceptedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, length);
        QVERIFY(!bytes.isEmpty());
        const QString path = writeBytes(bytes);
        auto profile = GifdecTest::profile(25, 1);
        StderrCapture capture;
        auto producer = open(*profile, path);
        QVERIFY(producer->is_valid());
        QCOMPARE(producer->get_int("length"), length);
        QCOMPARE(frameShown(imageAt(*producer, 0)), 0);
        QCOMPARE(frameShown(imageAt(*producer, length - 1)), 1);
        QCOMPARE(capture.text(), QByteArray());
    }

    void screenOfFramesIsTheirUnion()
    {
        GifDescription description = solidFrames({10, 10}, QSize(0, 0));
        description.frames[0] = GifFrameDescription::solid(QRect(0, 0, 6, 4), 0);
        description.frames[1] = GifFrameDescription::solid(QRect(5, 3, 3, 3), 1);
        auto profile = GifdecTest::profile(10, 1);
        auto producer = open(*profile, writeGif(description));
        QVERIFY(producer->is_valid());
        QCOMPARE(producer->get_int("meta.media.width"), 8);
        QCOMPARE(producer->get_int("meta.media.height"), 6);
        description.screen = QSize(8, 6);
        QVERIFY(imageAt(*producer, 1) == referencePictures(description).at(1));
    }

    void refusedFiles_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("bytes");
        // %1 is the file's path.
        QTest::addColumn<QString>("message");

        QTest::newRow("missing file") << false << QByteArray()
                                      << QStringLiteral("%1: No such file or directory");
        QTest::newRow("empty file") << true << QByteArray()
                                    << QStringLiteral("gif_initialise failed: GIF_INSUFFICIENT_DATA");
        QTest::newRow("text named .gif")
            << true << QByteArray("This is a line of text, not a picture.\n")
            << QStringLiteral("gif_initialise failed: GIF_DATA_ERROR");
        QTest::newRow("12 bytes") << true << QByteArray("GIF89a\x08\x00\x06\x00\x80\x00", 12)
                                  << QStringLiteral("gif_initialise failed: GIF_INSUFFICIENT_DATA");

        GifDescription wide = solidFrames({10}, QSize(4097, 3072));
        wide.frames[0] = GifFrameDescription::solid(QRect(0, 0, 1, 1), 0);
        QTest::newRow("4097 x 3072 screen")
            << true << GifWriter::encode(wide).bytes
            << QStringLiteral("gif_initialise failed: GIF_INSUFFICIENT_MEMORY");
        GifDescription huge = wide;
        huge.screen = QSize(65535, 65535);
        QTest::newRow("65535 x 65535 screen")
            << true << GifWriter::encode(huge).bytes
            << QStringLiteral("gif_initialise failed: GIF_INSUFFICIENT_MEMORY");

        const QByteArray two = GifWriter::encode(solidFrames({10, 10})).bytes;
        // Trailer, data terminator and the last data byte gone.
        QTest::newRow("cut inside the last frame")
            << true << two.left(two.size() - 3)
            << QStringLiteral("gif_initialise failed: GIF_INSUFFICIENT_FRAME_DATA");
        QTest::newRow("cut inside the global colour map")
            << true << two.left(20) << QStringLiteral("gif_initialise failed: GIF_INSUFFICIENT_DATA");

        GifDescription none = solidFrames({});
        QTest::newRow("no frame") << true << GifWriter::encode(none).bytes
                                  << QStringLiteral("%1: the GIF holds no frame");
        QTest::newRow("one frame of delay 0")
            << true << GifWriter::encode(solidFrames({0})).bytes
            << QStringLiteral("%1: one frame without a delay is a still picture");
        QTest::newRow("one frame without graphic control")
            << true << GifWriter::encode(solidFrames({-1})).bytes
            << QStringLiteral("%1: one frame without a delay is a still picture");
    }

    void refusedFiles()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QString path = newPath();
        if (exists)
            QVERIFY(GifWriter::writeFile(path, bytes));
        auto profile = GifdecTest::profile(25, 1);
        StderrCapture capture;
        auto producer = open(*profile, path);
        const QByteArray said = capture.text();
        QVERIFY(!producer->is_valid());
        if (message.contains(QLatin1String("%1")))
            message = message.arg(path);
        QCOMPARE(said, QFile::encodeName(message) + '\n');
    }

    void largestCanvasLoads()
    {
        GifDescription description = solidFrames({10}, QSize(4096, 3072));
        description.frames[0] = GifFrameDescription::solid(QRect(4095, 3071, 1, 1), 1);
        auto profile = GifdecTest::profile(25, 1);
        auto producer = open(*profile, writeGif(description));
        QVERIFY(producer->is_valid());
        QCOMPARE(producer->get_int("meta.media.width"), 4096);
        QCOMPARE(producer->get_int("meta.media.height"), 3072);
        const QImage picture = imageAt(*producer, 0);
        QCOMPARE(picture.size(), QSize(4096, 3072));
        QCOMPARE(picture.pixel(4095, 3071), kColours[1]);
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    }

    void repositoryHasTheMetadata()
    {
        std::unique_ptr<Mlt::Repository> repository(Mlt::Factory::init());
        std::unique_ptr<Mlt::Properties> metadata(
            repository->metadata(mlt_service_producer_type, "gifdec"));
        QVERIFY(metadata && metadata->is_valid());
        QCOMPARE(QByteArray(metadata->get("identifier")), QByteArray("gifdec"));
        QCOMPARE(QByteArray(metadata->get("type")), QByteArray("producer"));
    }

    void meltQueriesTheMetadata()
    {
        SKIP_MELT_UNDER_SANITIZER();
        QByteArray output;
        QCOMPARE(runMelt({"-query", "producer=gifdec"}, &output), 0);
        QVERIFY2(output.contains("identifier: gifdec"), output.constData());
        QVERIFY2(output.contains("Plays an animated GIF as a video clip"), output.constData());
    }

    void meltRendersTheTiming_data()
    {
        QTest::addColumn<bool>("project");
        QTest::newRow("GIF by file name") << false;
        QTest::newRow("saved project") << true;
    }

    void meltRendersTheTiming()
    {
        SKIP_MELT_UNDER_SANITIZER();
        QFETCH(bool, project);
        const QString gif = writeGif(solidFrames({4, 8}, QSize(16, 16)));
        const QString profile = writeMeltProfile();
        QVERIFY(!gif.isEmpty() && !profile.isEmpty());
        QString source = gif;
        if (project) {
            source = newPath(QStringLiteral(".mlt"));
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral(
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                           "<mlt LC_NUMERIC=\"C\">\n"
                           "  <producer id=\"animation\" in=\"0\" out=\"2\">\n"
                           "    <property name=\"resource\">%1</property>\n"
                           "    <property name=\"mlt_service\">gifdec</property>\n"
                           "  </producer>\n"
                           "  <playlist id=\"main\">\n"
                           "    <entry producer=\"animation\" in=\"0\" out=\"2\"/>\n"
                           "  </playlist>\n"
                           "</mlt>\n")
                           .arg(gif.toHtmlEscaped())
                           .toUtf8());
        }
        QTemporaryDir out;
        QVERIFY(out.isValid());
        QByteArray output;
        QCOMPARE(runMelt({"-profile", profile, source, "in=0", "out=2", "-consumer",
                          "avformat:" + out.filePath("%02d.png"), "vcodec=png"},
                         &output),
                 0);
        // The image muxer numbers its files from 1.
        const QVector<QRgb> expected = {kColours[0], kColours[1], kColours[1]};
        for (int i = 0; i < expected.size(); ++i) {
            const QImage picture(out.filePath(QStringLiteral("%1.png").arg(i + 1, 2, 10, QChar('0'))));
            QVERIFY2(!picture.isNull(), output.constData());
            const QRgb centre = picture.pixel(picture.width() / 2, picture.height() / 2);
            QVERIFY2(looksLike(centre, expected[i]),
                     qPrintable(QStringLiteral("position %1: %2").arg(i).arg(centre, 8, 16)));
        }
        // And it was our producer that read the file and made the frames.
        auto loadProfile = GifdecTest::profile(25, 1);
        Mlt::Producer loaded(*loadProfile, QFile::encodeName(source).constData());
        QVERIFY(loaded.is_valid());
        loaded.seek(1);
        std::unique_ptr<Mlt::Frame> frame(loaded.get_frame());
        QVERIFY(frame && frame->is_valid());
        std::unique_ptr<Mlt::Producer> maker(frame->get_original_producer());
        QVERIFY(maker && maker->is_valid());
        // A project's clip is a cut of the producer.
        Mlt::Producer& made = maker->parent();
        QCOMPARE(QByteArray(made.get("mlt_service")), QByteArray("gifdec"));
    }
};

ORVANTA_TEST_GUI_MAIN(TestGifdec)
#include "tst_gifdec.moc"
