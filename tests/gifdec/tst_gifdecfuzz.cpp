// Malformed GIFs, made from valid ones by mutations from a fixed seed: each
// goes through the "gifdec" producer as MLT's factory makes it and, when a
// producer is made, its images at the first, last and middle positions and
// the first again are asked for; and each goes straight through the
// decoder, where every frame asked for in any order must give the picture
// it gives in sequence. Nothing may crash or, in the AddressSanitizer
// build, touch memory it does not own.
//
// ORVANTA_FUZZ_SEED and ORVANTA_FUZZ_CASES give other seeds and more cases,
// for a longer search by hand; ORVANTA_FUZZ_TRACE prints each case's name
// before it runs, to find the one that crashes.

#include "gifdectestsupport.h"
#include "gifwriter.h"
#include "stderrcapture.h"
#include "testsupport.h"

#include <gifadapter.h>

#include <Mlt.h>

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#ifdef ORVANTA_ASAN_BUILD
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

struct Case
{
    // Says which valid GIF was changed and how. It names the case in a failure and in the trace,
    // so it has to tell the case apart from the others.
    QByteArray name;
    QByteArray bytes;
};

// Eight colours fill a GIF colour map exactly, as maps hold a power of two (2 << 2 = 8). The
// frames drawn with 8 colours use indexes 0 to 7, so each has an entry until a mutation shrinks
// the map.
const QVector<QRgb> kColours = {qRgb(255, 0, 0),   qRgb(0, 0, 255),   qRgb(0, 160, 0),
                                qRgb(255, 255, 0), qRgb(255, 0, 255), qRgb(0, 255, 255),
                                qRgb(128, 64, 0),  qRgb(255, 255, 255)};

// Fills the rectangle with a pattern that changes at every pixel. The step 7 shares no factor with
// 2, 4 or 8, so each run of `colours` pixels holds every index once: seed 3 with 8 colours gives
// 3, 2, 1, 0, 7, 6, 5, 4. A picture decoded with a wrong offset or row order then shows in the
// comparison.
GifFrameDescription frameOf(const QRect& rect, int seed, int colours)
{
    GifFrameDescription frame;
    frame.rect = rect;
    for (int i = 0; i < rect.width() * rect.height(); ++i)
        frame.indexes.append(char((i * 7 + seed) % colours));
    return frame;
}

// The valid GIFs the mutations start from: every kind of frame, small.
QVector<EncodedGif> validGifs()
{
    QVector<EncodedGif> gifs;

    GifDescription mixed;
    mixed.screen = QSize(8, 6);
    mixed.palette = kColours;
    mixed.frames << frameOf(QRect(0, 0, 8, 6), 0, 8);
    // Index 2 falls on pixels 1, 9 and 17 of the 20, so with transparent = 2 the frame below shows
    // through at three places. Disposal 2 clears the frame's area to the background before the
    // next one.
    GifFrameDescription holes = frameOf(QRect(2, 1, 5, 4), 3, 8);
    holes.transparent = 2;
    holes.disposal = 2;
    holes.delay = 4;
    mixed.frames << holes;
    // Smaller than the screen, with indexes 0 to 3 that its own four-colour map covers. The two
    // interlaced and local map paths of the decoder meet in this one frame.
    GifFrameDescription local = frameOf(QRect(1, 0, 6, 6), 5, 4);
    local.localPalette = {kColours[3], kColours[6], kColours[7], kColours[1]};
    local.interlaced = true;
    local.disposal = 3;
    mixed.frames << local;
    // Follows a frame with disposal 3, so the decoder has to put back what was there before that
    // frame. As the last frame it would otherwise leave that disposal untried.
    mixed.frames << frameOf(QRect(4, 3, 4, 3), 1, 8);
    gifs << GifWriter::encode(mixed);

    // Two colours: indexes 2 and 3 fit the code size but not the map.
    GifDescription tiny;
    tiny.screen = QSize(5, 4);
    tiny.palette = {kColours[0], kColours[1]};
    GifFrameDescription first = frameOf(QRect(0, 0, 5, 4), 0, 4);
    first.control = false;
    tiny.frames << first << frameOf(QRect(1, 1, 3, 2), 1, 2);
    gifs << GifWriter::encode(tiny);

    GifDescription interlaced;
    interlaced.screen = QSize(16, 12);
    interlaced.palette = kColours;
    // Four frames shrinking towards the middle: 16 x 12, 14 x 10, 12 x 8 and 10 x 6. Interlacing
    // alternates, the disposal runs through 0, 1, 2 and 3, and the second frame has a delay of 0.
    for (int i = 0; i < 4; ++i) {
        GifFrameDescription frame = frameOf(QRect(i, i, 16 - 2 * i, 12 - 2 * i), i, 8);
        frame.interlaced = i % 2 == 0;
        frame.disposal = i % 4;
        frame.delay = i == 1 ? 0 : 7;
        interlaced.frames << frame;
    }
    gifs << GifWriter::encode(interlaced);
    return gifs;
}

// Writes a 16-bit value low byte first, as GIF stores its sizes: 4096 becomes 00 10. A position
// whose second byte would lie past the end leaves the bytes as they were.
void putWord(QByteArray& bytes, int at, int value)
{
    if (at + 1 < bytes.size()) {
        bytes[at] = char(value & 0xff);
        bytes[at + 1] = char((value >> 8) & 0xff);
    }
}

// Structural mutations, at the offsets the writer reports.
QVector<Case> structuralCases(const QVector<EncodedGif>& gifs, QRandomGenerator& random)
{
    QVector<Case> cases;
    // Values around the small screens' own sizes (5, 7, 8, 9), where a one-byte number carries
    // into the second byte (255, 256), at the 16-bit sign bit (32768) and the largest a field can
    // hold.
    const int fields[] = {0, 1, 5, 7, 8, 9, 255, 256, 4096, 32768, 65535};
    for (int g = 0; g < gifs.size(); ++g) {
        const EncodedGif& gif = gifs[g];
        const QByteArray base = gif.bytes;
        const QByteArray prefix = QByteArray("gif ") + QByteArray::number(g) + ": ";

        for (int f = 0; f < gif.descriptorOffsets.size(); ++f) {
            const int descriptor = gif.descriptorOffsets[f];
            for (int field = 0; field < 4; ++field) {
                for (int value : fields) {
                    QByteArray bytes = base;
                    // The descriptor begins with a one-byte separator, then left, top, width and
                    // height in two bytes each. Field 2, the width, is thus at descriptor + 5.
                    putWord(bytes, descriptor + 1 + 2 * field, value);
                    cases << Case{prefix + "frame " + QByteArray::number(f) + " field "
                                      + QByteArray::number(field) + " = " + QByteArray::number(value),
                                  bytes};
                }
            }
            // GIF data has code sizes from 2 to 8, and LZW codes grow to 12 bits at most. Each of
            // these values lies outside the first range, and 255 is the most the byte can say.
            for (int size : {0, 1, 9, 12, 255}) {
                QByteArray bytes = base;
                bytes[gif.codeSizeOffsets[f]] = char(size);
                cases << Case{prefix + "frame " + QByteArray::number(f) + " code size "
                                  + QByteArray::number(size),
                              bytes};
            }
            // The local colour map said smaller than it is, or taken away.
            const int flags = descriptor + 9;
            // The flags follow the separator and the four words, 1 + 4 * 2 = 9 bytes in. Bit 0x80
            // says that a local map follows, and the low three bits give its size as 2 << bits
            // colours.
            const int localFlags = quint8(base.at(flags));
            if (localFlags & 0x80) {
                const int length = 3 * (2 << (localFlags & 7));
                for (int bits = 0; bits < (localFlags & 7); ++bits) {
                    QByteArray bytes = base;
                    bytes[flags] = char((localFlags & ~7) | bits);
                    // Takes out the tail of the map so that the file still parses after it. For
                    // the four-colour map, 12 bytes long, bits = 0 keeps 6 bytes and removes the
                    // other 6; the picture data still uses indexes 2 and 3, which now have no
                    // colour.
                    bytes.remove(flags + 1 + 3 * (2 << bits), length - 3 * (2 << bits));
                    cases << Case{prefix + "frame " + QByteArray::number(f) + " local map of "
                                      + QByteArray::number(2 << bits),
                                  bytes};
                }
                QByteArray bytes = base;
                // Clears the map bit and the three size bits together but keeps the others,
                // interlacing among them. Without the removal below, the decoder would read the
                // map's bytes as picture data.
                bytes[flags] = char(localFlags & ~0x87);
                bytes.remove(flags + 1, length);
                cases << Case{prefix + "frame " + QByteArray::number(f) + " no local map", bytes};
            }
        }

        // The global colour map smaller, or gone (and with it every map of
        // frames that had none of their own).
        const int globalLength = GifWriter::globalPaletteLength(base);
        // Byte 10 holds the screen's flags: 6 bytes of signature, then 2 of width and 2 of height.
        // The map bit and size bits lie as in a frame's flags.
        const int globalFlags = quint8(base.at(10));
        for (int bits = 0; bits < (globalFlags & 7); ++bits) {
            QByteArray bytes = base;
            bytes[10] = char((globalFlags & ~7) | bits);
            // With eight colours the map is 24 bytes: bits = 0 keeps 6 and removes 18, bits = 1
            // keeps 12 and removes 12. Flags and bytes shrink together, so what follows is still
            // found where the decoder looks for it.
            bytes.remove(GifWriter::globalPaletteOffset() + 3 * (2 << bits),
                         globalLength - 3 * (2 << bits));
            cases << Case{prefix + "global map of " + QByteArray::number(2 << bits), bytes};
        }
        if (globalLength) {
            QByteArray bytes = base;
            bytes[10] = char(globalFlags & ~0x87);
            bytes.remove(GifWriter::globalPaletteOffset(), globalLength);
            cases << Case{prefix + "no global map", bytes};
        }

        // 4096 x 3072 is 12582912 pixels, the limit createCanvas holds to, and 4097 x 3072 is one
        // column over it. The others try a zero side, the largest size the header can state, and a
        // screen smaller than its frames.
        QVector<QSize> screens = {QSize(65535, 65535), QSize(0, 0), QSize(1, 1), QSize(0, 7),
                                  QSize(4097, 3072)};
        // The largest canvas kept is slow to fill: once is enough.
        if (g == 1)
            screens << QSize(4096, 3072);
        for (const QSize& screen : screens) {
            QByteArray bytes = base;
            // Width and height stand straight after the six-byte signature, at 6 and 8.
            putWord(bytes, 6, screen.width());
            putWord(bytes, 8, screen.height());
            cases << Case{prefix + "screen " + QByteArray::number(screen.width()) + " x "
                              + QByteArray::number(screen.height()),
                          bytes};
        }

        // Cut at every length.
        for (int length = 0; length < base.size(); ++length)
            cases << Case{prefix + "cut at " + QByteArray::number(length), base.left(length)};
    }
    Q_UNUSED(random);
    return cases;
}

// Random damage: bytes changed, put in and taken out.
QVector<Case> randomCases(const QVector<EncodedGif>& gifs, QRandomGenerator& random, int count)
{
    // The cases depend on the order in which numbers are drawn, so an added or moved draw changes
    // what a given seed makes. A larger count only adds cases at the end: the first ones stay the
    // same for the same seed.
    QVector<Case> cases;
    for (int i = 0; i < count; ++i) {
        const int g = random.bounded(gifs.size());
        QByteArray bytes = gifs[g].bytes;
        // Kinds 0 to 2 make every edit of a case the same sort; kind 3 draws the sort anew for
        // each edit.
        const int kind = random.bounded(4);
        const int edits = 1 + random.bounded(4);
        // Removals can empty the file before all edits are made. The check stops there, as no
        // position can be drawn in an empty array.
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const int at = random.bounded(bytes.size());
            const int mutation = kind == 3 ? random.bounded(3) : kind;
            // The mask is 1 to 255, never 0, so the byte always changes.
            if (mutation == 0)
                bytes[at] = char(quint8(bytes.at(at)) ^ (1 + random.bounded(255)));
            else if (mutation == 1) {
                QByteArray inserted;
                for (int n = 1 + random.bounded(8); n > 0; --n)
                    inserted.append(char(random.bounded(256)));
                bytes.insert(at, inserted);
            } else
                bytes.remove(at, 1 + random.bounded(8));
        }
        static const char* const kinds[] = {"changed", "put in", "taken out", "mixed"};
        cases << Case{QByteArray("gif ") + QByteArray::number(g) + ": bytes " + kinds[kind] + " #"
                          + QByteArray::number(i),
                      bytes};
    }
    return cases;
}

// The decoder on its own, with a canvas of its own: the same limit as the
// module's.
void* createCanvas(int width, int height)
{
    // The product is taken in 64 bits: 65535 x 65535 is 4294836225, which would overflow an int
    // and could slip under the limit. A null return tells the decoder that there is no canvas.
    if (width <= 0 || height <= 0 || qint64(width) * height > 12582912)
        return nullptr;
    // Zeroed memory, four bytes a pixel. Places no frame draws on then have a fixed content, and
    // the pictures can be compared by their bytes.
    return std::calloc(size_t(width) * height, 4);
}
void destroyCanvas(void* bitmap)
{
    std::free(bitmap);
}
unsigned char* canvasBuffer(void* bitmap)
{
    return static_cast<unsigned char*>(bitmap);
}
void setOpaque(void*, bool) {}
bool testOpaque(void*)
{
    return false;
}
void modified(void*) {}

const gif_bitmap_callback_vt kCanvasCallbacks
    = {createCanvas, destroyCanvas, canvasBuffer, setOpaque, testOpaque, modified};

// Every frame decoded in sequence, then backwards and at random: the same
// pictures. Empty when they agree, else what went wrong.
QByteArray decodeInAnyOrder(const QByteArray& bytes, QRandomGenerator& random)
{
    gif_animation gif;
    gif_create(&gif, &kCanvasCallbacks);
    const auto data = reinterpret_cast<const unsigned char*>(bytes.constData());
    gif_result result;
    // gif_initialise may do its work in steps; it is called with the same data until it reports
    // something other than VGIF_WORKING.
    do {
        result = gif_initialise(&gif, size_t(bytes.size()), data);
    } while (result == VGIF_WORKING);
    QByteArray failure;
    if (result == VGIF_OK && gif.frame_count > 0) {
        const size_t canvasBytes = size_t(gif.width) * gif.height * 4;
        // A hash of the whole canvas stands for the picture, so large canvases need not be copied
        // for every frame.
        auto picture = [&]() {
            return qHashBits(canvasBuffer(gif.frame_image), canvasBytes);
        };
        QVector<size_t> sequence;
        QVector<gif_result> results;
        for (unsigned int k = 0; k < gif.frame_count; ++k) {
            // A frame that fails to decode still counts: whatever it leaves on the canvas must be
            // the same when it is asked for again.
            results << gif_decode_frame(&gif, k);
            sequence << picture();
        }
        // With 4 frames the order is 3, 2, 1, 0 and then four random picks. It starts by asking
        // again for the frame just decoded, and each step back needs a frame older than the one on
        // the canvas.
        QVector<unsigned int> order;
        for (unsigned int k = gif.frame_count; k > 0; --k)
            order << k - 1;
        for (unsigned int n = 0; n < gif.frame_count; ++n)
            order << random.bounded(gif.frame_count);
        for (unsigned int k : order) {
            gif_decode_frame(&gif, k);
            if (picture() != sequence[int(k)]) {
                failure = "frame " + QByteArray::number(k) + " differs out of sequence";
                break;
            }
        }
    } else if (result == VGIF_OK && gif.frame_image) {
        failure = "a canvas without frames";
    }
    // Reached on every path, after a refusal or a difference too, so the decoder's memory and
    // canvas are released for each of the thousands of cases.
    gif_finalise(&gif);
    return failure;
}

} // namespace

class TestGifdecFuzz : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The producer made from the bytes, and its images asked for. Empty
    // when all went well.
    QByteArray produce(Mlt::Profile& profile, const QByteArray& bytes)
    {
        // Each case overwrites the same file. The producer is local to this call, so the one for
        // the last case is gone before the next is written.
        const QString path = m_dir.filePath(QStringLiteral("case.gif"));
        if (!GifWriter::writeFile(path, bytes))
            return "cannot write the case";
        Mlt::Producer producer(profile, "gifdec", QFile::encodeName(path).constData());
        // A refused file is a good outcome here. Tests that need a producer check for one
        // themselves.
        if (!producer.is_valid())
            return QByteArray();
        const int length = producer.get_length();
        if (length < 1)
            return "a producer of no frame";
        const QSize canvas(producer.get_int("meta.media.width"), producer.get_int("meta.media.height"));
        // For a length of 7 this asks for 0, 6, 3 and 0: to the end, back to the middle and back
        // to the start. A length of 1 asks for position 0 four times.
        for (int position : {0, length - 1, length / 2, 0}) {
            const QImage picture = GifdecTest::imageAt(producer, position);
            if (picture.size() != canvas)
                return "no picture of the canvas's size at " + QByteArray::number(position);
        }
        return QByteArray();
    }

    void runCases(const QVector<Case>& cases, quint32 seed)
    {
        auto profile = GifdecTest::profile(25, 1);
        // One generator serves all the cases in turn. A case run alone may therefore have its
        // frames asked for in another order than it had in the full run.
        QRandomGenerator random(seed);
        const bool trace = qEnvironmentVariableIsSet("ORVANTA_FUZZ_TRACE");
        QByteArray failure;
        QByteArray failed;
        {
            // The module explains every file it refuses; thousands of lines
            // would only bury a failure.
            StderrCapture quiet;
#ifdef ORVANTA_ASAN_BUILD
            // The sanitizer keeps the descriptor beyond this run, while the capture lasts only for
            // the block. It gets a duplicate of its own, made once and left open for the process's
            // life.
            static int reports = -1;
            if (reports < 0)
                reports = dup(quiet.originalDescriptor());
            __sanitizer_set_report_fd(reinterpret_cast<void*>(intptr_t(reports)));
#endif
            for (const Case& c : cases) {
                if (trace) {
                    const QByteArray line = c.name + '\n';
                    // Written straight to the descriptor with no buffer between, so the name is
                    // out before a crash can lose it.
                    if (write(quiet.originalDescriptor(), line.constData(), size_t(line.size())) < 0)
                        break;
                }
                failure = produce(*profile, c.bytes);
                if (failure.isEmpty())
                    failure = decodeInAnyOrder(c.bytes, random);
                if (!failure.isEmpty()) {
                    // The whole file in hex, which can go into edgeInputs_data as a new row. The
                    // run stops at the first failure.
                    failed = c.name + " (" + c.bytes.toHex() + ")";
                    break;
                }
            }
        }
        // Stands outside the block so that the capture has ended when the failure is reported.
        QVERIFY2(failure.isEmpty(), (failed + ": " + failure).constData());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // MLT reads and writes decimal numbers by the C locale's rules, so a system locale with a
        // decimal comma must not apply.
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY(Mlt::Factory::init());
        // Keeps MLT's own log lines off stderr, where edgeInputs compares the captured text
        // exactly.
        mlt_log_set_level(MLT_LOG_QUIET);
        // The mutations index into the files at the writer's offsets, so a GIF that was not
        // written properly must stop the test before they are made.
        for (const EncodedGif& gif : validGifs())
            QVERIFY(gif.isValid());
    }

    void validFilesPlay()
    {
        auto profile = GifdecTest::profile(25, 1);
        QRandomGenerator random(1u);
        for (const EncodedGif& gif : validGifs()) {
            const QString path = m_dir.filePath(QStringLiteral("valid.gif"));
            QVERIFY(GifWriter::writeFile(path, gif.bytes));
            Mlt::Producer producer(*profile, "gifdec", QFile::encodeName(path).constData());
            // Produce passes a refused file, so without this check a module that refused
            // everything would pass every test here.
            QVERIFY(producer.is_valid());
            QCOMPARE(produce(*profile, gif.bytes), QByteArray());
            QCOMPARE(decodeInAnyOrder(gif.bytes, random), QByteArray());
        }
    }

    void mutatedFiles_data()
    {
        QTest::addColumn<bool>("structural");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("cases");
        const int cases = qEnvironmentVariableIsSet("ORVANTA_FUZZ_CASES")
                              ? qEnvironmentVariableIntValue("ORVANTA_FUZZ_CASES")
                              : 2500;
        const quint32 seed = qEnvironmentVariableIsSet("ORVANTA_FUZZ_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("ORVANTA_FUZZ_SEED"))
                                 : 20261217u;
        // The structural cases do not depend on the count, hence the 0. The random row uses the
        // seed plus one: with ORVANTA_FUZZ_SEED at 5 it runs on 6.
        QTest::newRow("fields, colour maps, code sizes, screens, cuts") << true << seed << 0;
        QTest::newRow("random bytes") << false << seed + 1 << cases;
    }

    void mutatedFiles()
    {
        QFETCH(bool, structural);
        QFETCH(quint32, seed);
        QFETCH(int, cases);
        QRandomGenerator random(seed);
        const QVector<EncodedGif> gifs = validGifs();
        runCases(structural ? structuralCases(gifs, random) : randomCases(gifs, random, cases),
                 seed);
    }

    // Short inputs at the decoder's bounds, kept as bytes so that they stay
    // what they are whatever the writer becomes; an input the random search
    // ever finds going wrong joins them, named after what it broke.
    void edgeInputs_data()
    {
        QTest::addColumn<QByteArray>("hex");
        // What the module says while making the producer and its first image.
        QTest::addColumn<QByteArray>("said");
        // The text is compared whole, so the error must come exactly once for the making and the
        // first image together.
        const QByteArray frameError = "gif_decode_frame failed: GIF_FRAME_DATA_ERROR\n";
        QTest::newRow("frame far larger than the screen")
            << QByteArray("47494638396101000100800000ff00000000ff21f904000a0000002c00000000ffffffff"
                          "0002048c8f9905003b")
            << frameError;
        QTest::newRow("code size 0")
            << QByteArray("47494638396102000200800000ff00000000ff21f904000a0000002c0000000002000200"
                          "0000024401003b")
            << frameError;
        QTest::newRow("no colour map anywhere")
            << QByteArray("4749463839610200020000000021f904000a0000002c00000000020002000002034402"
                          "05003b")
            << frameError;
        QTest::newRow("interlaced rows past the screen")
            << QByteArray("47494638396104000200800000ff00000000ff21f904000a0000002c00000000040009"
                          "0040020984111987caba0e6405003b")
            << QByteArray();
        QTest::newRow("data ends before the picture does")
            << QByteArray("47494638396103000300800000ff00000000ff21f904000a0000002c00000000030003"
                          "000002028c2d003b")
            << frameError;
    }

    void edgeInputs()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QByteArray, said);
        const QByteArray bytes = QByteArray::fromHex(hex);
        const QString path = m_dir.filePath(QStringLiteral("edge.gif"));
        QVERIFY(GifWriter::writeFile(path, bytes));
        auto profile = GifdecTest::profile(25, 1);
        StderrCapture capture;
        Mlt::Producer producer(*profile, "gifdec", QFile::encodeName(path).constData());
        const bool made = producer.is_valid();
        const QImage picture = made ? GifdecTest::imageAt(producer, 0) : QImage();
        // Read before anything else is asked for, so the text covers only the making of the
        // producer and its first image.
        const QByteArray text = capture.text();
        // These inputs must all give a producer and a picture of full size, even those whose frame
        // reports an error; being refused is not enough here, as it is for a mutated file.
        QVERIFY(made);
        QCOMPARE(picture.size(), QSize(producer.get_int("meta.media.width"),
                                       producer.get_int("meta.media.height")));
        QCOMPARE(text, said);
        runCases({Case{QTest::currentDataTag(), bytes}}, 1u);
    }
};

ORVANTA_TEST_CORE_MAIN(TestGifdecFuzz)
#include "tst_gifdecfuzz.moc"
