/*
 * Checks fades at two levels: first the lengths the model reports and the filters behind them,
 * then the brightness and loudness of rendered frames. A fade is one or more filters with an
 * "orvanta:filter" tag on the clip's media producer, and the helpers find them by that tag. Filter
 * spans count in media frames, keyframes inside a filter from the filter's own start, and rendered
 * frames along the timeline, so most expected numbers convert between the three.
 */
#include "editwatch.h"
#include "logcapture.h"
#include "testsupport.h"
#include "timelinefixture.h"
#include "timelineinvariant.h"

#include "multitrackmodel.h"

#include <mltcontroller.h>
#include <tamselsettings.h>

#include <QCoreApplication>
#include <QImage>
#include <QScopedPointer>
#include <QtTest>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <memory>

using namespace TimelineFixture;

namespace {

// Rows of the default timeline.
const int kV1 = 1;
const int kA1 = 2;

Mlt::Controller& controller()
{
    return *Mlt::Controller::singleton();
}

// The fade filters on the media of an entry, by tag.
QStringList fadeTags(MultitrackModel& model, int row, int entry)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    QScopedPointer<Mlt::Producer> clip(playlist->get_clip(entry));
    QStringList tags;
    // Tags come in the order the filters were attached, which the list comparisons below rely on.
    // A filter without the property, such as one of the loader's normalisers, gives an empty
    // string and is passed over.
    for (int i = 0; i < clip->parent().filter_count(); ++i) {
        QScopedPointer<Mlt::Filter> filter(clip->parent().filter(i));
        const QString tag = QString::fromUtf8(filter->get("orvanta:filter"));
        if (!tag.isEmpty())
            tags << tag;
    }
    return tags;
}

// The caller owns the returned wrapper. It is null when no filter has the tag.
Mlt::Filter* fadeFilter(MultitrackModel& model, int row, int entry, const char* tag)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    QScopedPointer<Mlt::Producer> clip(playlist->get_clip(entry));
    return model.getFilter(QString::fromLatin1(tag), &clip->parent());
}

// An invalid index or an unset role also reads as 0, so a result of 0 alone doesn't prove that the
// clip exists.
int fadeRole(MultitrackModel& model, int row, int entry, int role)
{
    return model.data(model.index(entry, 0, model.index(row, 0)), role).toInt();
}

// The mean of the red, green and blue levels of a frame of the timeline.
double brightness(MultitrackModel& model, int frame)
{
    // A small picture is enough for a mean and keeps the loops short. An empty one makes the
    // result 0 / 0, not a number, which fails every comparison made with it.
    const QImage image = controller().image(*model.tractor(), frame, 64, 36);
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            sum += (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3.0;
        }
    }
    return sum / (image.width() * image.height());
}

// The highest sample of a frame of the timeline's audio, as a share of
// full scale.
double loudness(MultitrackModel& model, int frame)
{
    Mlt::Tractor& tractor = *model.tractor();
    tractor.seek(frame);
    QScopedPointer<Mlt::Frame> f(tractor.get_frame());
    mlt_audio_format format = mlt_audio_s16;
    int frequency = 48000;
    int channels = 2;
    // The count per channel depends on the frame number where the rate doesn't divide evenly. At
    // 25 fps it is always 48000 / 25 = 1920; at 29.97 it varies from frame to frame.
    int samples = mlt_audio_calculate_frame_samples(float(profile().fps()), frequency, frame);
    // The arguments are passed by reference: they go in as a request and come back as what MLT
    // delivered. That is why the format is checked before the samples are read, and why the loop
    // uses the returned counts.
    const auto* data = static_cast<const int16_t*>(f->get_audio(format, frequency, channels, samples));
    if (!data || format != mlt_audio_s16)
        return -1;
    int peak = 0;
    // Samples are interleaved, so one pass covers all channels. Widening to int first keeps the
    // absolute value of -32768 in range.
    for (int i = 0; i < samples * channels; ++i)
        peak = std::max(peak, std::abs(int(data[i])));
    return peak / 32767.0;
}

} // namespace

class TestTimelineFades : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fadeSpans_data();
    void fadeSpans();
    void zeroFadeKeepsTheFilters();
    void filtersByTrackKind();
    void gpuModeChangeAddsAFilter();
    void nothingToFade();
    void renderedVideoFades();
    void renderedAudioFades();
    void zeroFadeRendersNoFade_data();
    void zeroFadeRendersNoFade();
};

void TestTimelineFades::initTestCase()
{
    // MLT reads and writes numbers in property strings by the locale. A decimal comma would break
    // keyframe strings that hold fractions.
    std::setlocale(LC_NUMERIC, "C");
    // Creates the capture before the tests run. gpuModeChangeAddsAFilter() searches it for a
    // warning.
    LogCapture::instance();
    TamselSettings::singleton().setTimelineShowWaveforms(false);
    QVERIFY(Mlt::Controller::singleton());
}

// Runs before every test and every table row. The GPU test turns the setting on and may leave
// early by QSKIP, so the reset is done here and not at its end.
void TestTimelineFades::init()
{
    TamselSettings::singleton().setPlayerGPU(false);
}

void TestTimelineFades::fadeSpans_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<bool>("isFadeIn");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("length");

    // Both ends are inclusive: 25 frames from 0 end at 0 + 25 - 1 = 24. The level reaches 1 on the
    // last frame of the fade, not on the one after it.
    QTest::newRow("fade-in") << kV1 << "A:0-99" << true << 25 << 0 << 24 << "0=0; 24=1" << 25;
    // The span moves with the clip's in point, 20 + 25 - 1 = 44, while the keyframes still run
    // from 0 to 24 because they count from the filter's start.
    QTest::newRow("fade-in of a clip with in 20")
        << kV1 << "A:20-119" << true << 25 << 20 << 44 << "0=0; 24=1" << 25;
    // A fade-out is measured back from the out point: 99 - 25 + 1 = 75.
    QTest::newRow("fade-out of 25 with out 99")
        << kV1 << "A:0-99" << false << 25 << 75 << 99 << "0=1; 24=0" << 25;
    // The clip plays 59 - 10 + 1 = 50 frames, so 80 is cut to 50, and the last keyframe is at 49.
    // The reported length is the shortened one.
    QTest::newRow("longer than the clip: as long as the clip")
        << kV1 << "A:10-59" << true << 80 << 10 << 59 << "0=0; 49=1" << 50;
    QTest::newRow("fade-out longer than the clip")
        << kV1 << "A:10-59" << false << 80 << 10 << 59 << "0=1; 49=0" << 50;
    // An empty level string marks a row without a picture: fadeSpans() then leaves out the checks
    // of the brightness filter.
    QTest::newRow("audio fade-in") << kA1 << "A:0-99" << true << 10 << 0 << 9 << "" << 10;
}

void TestTimelineFades::fadeSpans()
{
    QFETCH(int, row);
    QFETCH(QString, clip);
    QFETCH(bool, isFadeIn);
    QFETCH(int, duration);
    QFETCH(int, in);
    QFETCH(int, out);
    QFETCH(QString, level);
    QFETCH(int, length);

    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    // The ten frames of B put the faded clip at entry 1 and away from timeline frame 0. A span
    // computed in timeline frames instead of media frames would therefore be off by ten.
    QVERIFY(setEntries(model, row, QStringLiteral("B:0-9 ") + clip));
    watch.clear();

    if (isFadeIn)
        model.fadeIn(row, 1, duration);
    else
        model.fadeOut(row, 1, duration);
    const int role = isFadeIn ? MultitrackModel::FadeInRole : MultitrackModel::FadeOutRole;
    QCOMPARE(fadeRole(model, row, 1, role), length);
    // On a video track two filters change, yet the model must report the fade as a single change.
    QCOMPARE(watch.dataChanged.count(), 1);
    QVERIFY(watch.dataChanged.first().at(2).value<QVector<int>>().contains(role));
    QCOMPARE(watch.dataChanged.first().at(0).toModelIndex().row(), 1);

    const char* volumeTag = isFadeIn ? "fadeInVolume" : "fadeOutVolume";
    QScopedPointer<Mlt::Filter> volume(fadeFilter(model, row, 1, volumeTag));
    QVERIFY(volume);
    QCOMPARE(QString(volume->get("mlt_service")), QStringLiteral("volume"));
    QCOMPARE(volume->get_in(), in);
    QCOMPARE(volume->get_out(), out);
    // "gain" is the level at the start of the span and "end" the one at its last frame, so a
    // fade-in goes from 0 to 1 and a fade-out from 1 to 0.
    QCOMPARE(volume->get_int("gain"), isFadeIn ? 0 : 1);
    QCOMPARE(volume->get_int("end"), isFadeIn ? 1 : 0);
    QCOMPARE(volume->get_int("disable"), 0);
    if (!level.isEmpty()) {
        QScopedPointer<Mlt::Filter> video(
            fadeFilter(model, row, 1, isFadeIn ? "fadeInBrightness" : "fadeOutBrightness"));
        QVERIFY(video);
        QCOMPARE(QString(video->get("mlt_service")), QStringLiteral("brightness"));
        QCOMPARE(QString(video->get("level")), level);
        QCOMPARE(video->get_int("alpha"), 1);
        QCOMPARE(video->get_in(), in);
        QCOMPARE(video->get_out(), out);
    }
    // The other end of the clip is not faded, and the clip before neither.
    QCOMPARE(fadeRole(model, row, 1,
                      isFadeIn ? MultitrackModel::FadeOutRole : MultitrackModel::FadeInRole),
             0);
    QVERIFY(fadeTags(model, row, 0).isEmpty());
    VERIFY_EDIT(watch, model);
}

void TestTimelineFades::zeroFadeKeepsTheFilters()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV1, QStringLiteral("A:0-99")));
    model.fadeIn(kV1, 0, 25);
    // These wrappers refer to the filters on the clip. They are kept through the whole test, so
    // later reads show what happened to these very filters and not to replacements.
    QScopedPointer<Mlt::Filter> video(fadeFilter(model, kV1, 0, "fadeInBrightness"));
    QScopedPointer<Mlt::Filter> volume(fadeFilter(model, kV1, 0, "fadeInVolume"));
    watch.clear();

    model.fadeIn(kV1, 0, 0);
    QCOMPARE(fadeRole(model, kV1, 0, MultitrackModel::FadeInRole), 0);
    QCOMPARE(fadeTags(model, kV1, 0),
             QStringList({QStringLiteral("fadeInBrightness"), QStringLiteral("fadeInVolume")}));
    // Kept, but off: MLT would not read an empty span as one.
    QCOMPARE(video->get_int("disable"), 1);
    QCOMPARE(volume->get_int("disable"), 1);
    // Disabled fade filters stay attached but must not make the clip count as filtered.
    QVERIFY(!model.data(model.index(0, 0, model.index(kV1, 0)), MultitrackModel::HasFilterRole)
                 .toBool());
    VERIFY_EDIT(watch, model);

    // A later fade takes the same filters again.
    model.fadeIn(kV1, 0, 10);
    QCOMPARE(fadeRole(model, kV1, 0, MultitrackModel::FadeInRole), 10);
    QCOMPARE(fadeTags(model, kV1, 0).size(), 2);
    QScopedPointer<Mlt::Filter> again(fadeFilter(model, kV1, 0, "fadeInBrightness"));
    // The underlying filter is compared, since each lookup returns a new wrapper. Equal pointers
    // mean the fade was turned on again and not added a second time.
    QCOMPARE(again->get_filter(), video->get_filter());
    QCOMPARE(video->get_int("disable"), 0);
    QCOMPARE(volume->get_int("disable"), 0);
    // The keyframes follow the new length, 10 - 1 = 9, and not the 25 frames of the first fade.
    QCOMPARE(QString(video->get("level")), QStringLiteral("0=0; 9=1"));
    VERIFY_EDIT(watch, model);

    // Negative lengths are no fade.
    model.fadeIn(kV1, 0, -5);
    QCOMPARE(fadeRole(model, kV1, 0, MultitrackModel::FadeInRole), 0);
    QCOMPARE(volume->get_int("disable"), 1);
    VERIFY_EDIT(watch, model);
}

void TestTimelineFades::filtersByTrackKind()
{
    MultitrackModel model;
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV1, QStringLiteral("A:0-99")));
    QVERIFY(setEntries(model, kA1, QStringLiteral("B:0-99")));

    // A clip on an audio track gets the volume filter alone. The same fade on a video track needs
    // one for the picture and one for the sound.
    model.fadeOut(kA1, 0, 10);
    QCOMPARE(fadeTags(model, kA1, 0), QStringList({QStringLiteral("fadeOutVolume")}));
    model.fadeOut(kV1, 0, 10);
    QCOMPARE(fadeTags(model, kV1, 0), QStringList({QStringLiteral("fadeOutBrightness"),
                                                   QStringLiteral("fadeOutVolume")}));
    // Adjusting finds them again.
    model.fadeOut(kV1, 0, 20);
    model.fadeIn(kV1, 0, 5);
    // Two filters for the fade-out and two for the fade-in. A second pair from the repeated
    // fade-out would make six.
    QCOMPARE(fadeTags(model, kV1, 0).size(), 4);
    QCOMPARE(fadeRole(model, kV1, 0, MultitrackModel::FadeOutRole), 20);
    QCOMPARE(fadeRole(model, kV1, 0, MultitrackModel::FadeInRole), 5);
    VERIFY_TIMELINE(model);
}

void TestTimelineFades::gpuModeChangeAddsAFilter()
{
    // The filter exists only where MLT was built with Movit support, so the test asks MLT and then
    // follows one of two paths. The scope releases the trial filter before the model is built.
    bool hasMovit = false;
    {
        Mlt::Filter movit(profile(), "movit.opacity");
        hasMovit = movit.is_valid();
    }
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV1, QStringLiteral("A:0-99")));
    model.fadeIn(kV1, 0, 10);
    // The setting is changed after the first fade, so the clip already carries a brightness filter
    // when the second fade has to choose one for GPU mode.
    TamselSettings::singleton().setPlayerGPU(true);
    watch.clear();
    model.fadeIn(kV1, 0, 20);
    VERIFY_EDIT(watch, model);
    if (!hasMovit) {
        // Without the GPU filters the fade is sound only; the filter of the
        // other mode is not touched.
        QCOMPARE(fadeTags(model, kV1, 0),
                 QStringList({QStringLiteral("fadeInBrightness"), QStringLiteral("fadeInVolume")}));
        QVERIFY(LogCapture::instance()->contains(Logger::Warning,
                                                 QStringLiteral("movit.opacity")));
        QScopedPointer<Mlt::Filter> brightness(fadeFilter(model, kV1, 0, "fadeInBrightness"));
        // The first fade had 10 frames and so ends at 9. A 19 here would mean that the second fade
        // had stretched the filter of the other mode.
        QCOMPARE(brightness->get_out(), 9);
        // The checks for a build without Movit have already run at this point. Skipping just marks
        // the GPU part as not tested.
        QSKIP("MLT cannot make movit.opacity here");
    }
    QCOMPARE(fadeTags(model, kV1, 0),
             QStringList({QStringLiteral("fadeInBrightness"), QStringLiteral("fadeInVolume"),
                          QStringLiteral("fadeInMovit")}));
    QScopedPointer<Mlt::Filter> movit(fadeFilter(model, kV1, 0, "fadeInMovit"));
    // "~=" is MLT's smooth keyframe, where "=" is linear or the default kind. The last keyframe is
    // at 20 - 1 = 19.
    QCOMPARE(QString(movit->get("opacity")), QStringLiteral("0~=0; 19=1"));
    QCOMPARE(movit->get_int("alpha"), 1);
    QCOMPARE(movit->get_out(), 19);
    // The brightness filter the first fade made is left as it was.
    QScopedPointer<Mlt::Filter> brightness(fadeFilter(model, kV1, 0, "fadeInBrightness"));
    QCOMPARE(brightness->get_out(), 9);
}

void TestTimelineFades::nothingToFade()
{
    MultitrackModel model;
    EditWatch watch(model);
    makeDefaultTimeline(model);
    QVERIFY(setEntries(model, kV1, QStringLiteral("A:0-99 ~10 B:0-99")));
    QVERIFY(setEntries(model, kA1, QStringLiteral("A:0-9 _10 B:0-9")));
    watch.clear();

    // A blank, whose producer every blank of the track shares, and a
    // transition.
    model.fadeIn(kA1, 1, 5);
    model.fadeOut(kA1, 1, 5);
    model.fadeIn(kV1, 1, 5);
    model.fadeOut(kV1, 1, 5);
    // Neither entry 7 nor, in the next call, row 7 exists. Such calls must be ignored without any
    // signal.
    model.fadeIn(kV1, 7, 5);
    model.fadeIn(7, 0, 5);
    VERIFY_NO_EDIT(watch, model);
}

void TestTimelineFades::renderedVideoFades()
{
    MultitrackModel model;
    EditWatch watch(model);
    model.createIfNeeded();
    Mlt::Producer white(profile(), "color:#ffffff");
    white.set("length", 1000);
    // The clip starts at media frame 10 but at timeline frame 0, and has 100 frames. A filter span
    // that ignored the in point would show in the rendered levels.
    white.set_in_and_out(10, 109);
    QCOMPARE(model.appendClip(0, white), 0);
    model.fadeIn(0, 0, 25);
    model.fadeOut(0, 0, 20);

    // Black at the fade-in's first frame, white from its last frame on, and
    // black again at the fade-out's last.
    QVERIFY2(brightness(model, 0) < 10, qPrintable(QString::number(brightness(model, 0))));
    QVERIFY2(brightness(model, 24) > 245, qPrintable(QString::number(brightness(model, 24))));
    QVERIFY(brightness(model, 50) > 250);
    QVERIFY2(brightness(model, 80) > 245, qPrintable(QString::number(brightness(model, 80))));
    QVERIFY2(brightness(model, 99) < 10, qPrintable(QString::number(brightness(model, 99))));
    // Half way in between.
    const double middle = brightness(model, 12);
    QVERIFY2(middle > 80 && middle < 175, qPrintable(QString::number(middle)));
}

void TestTimelineFades::renderedAudioFades()
{
    MultitrackModel model;
    model.createIfNeeded();
    const int row = model.addAudioTrack();
    Mlt::Producer tone(profile(), "tone");
    tone.set("length", 1000);
    tone.set_in_and_out(0, 99);
    QCOMPARE(model.appendClip(row, tone), 0);
    // Measured before any fade, to show that the tone plays near full scale. Otherwise the quiet
    // frames below would prove nothing.
    QVERIFY(loudness(model, 50) > 0.9);
    model.fadeIn(row, 0, 25);
    model.fadeOut(row, 0, 25);

    // With 25 frames at each end, the fade-in covers 0 to 24 and the fade-out 99 - 25 + 1 = 75 to
    // 99. The inner edges, 24 and 75, must be at full level.
    QVERIFY2(loudness(model, 0) < 0.05, qPrintable(QString::number(loudness(model, 0))));
    QVERIFY2(loudness(model, 24) > 0.9, qPrintable(QString::number(loudness(model, 24))));
    QVERIFY(loudness(model, 50) > 0.9);
    QVERIFY2(loudness(model, 75) > 0.9, qPrintable(QString::number(loudness(model, 75))));
    QVERIFY2(loudness(model, 99) < 0.05, qPrintable(QString::number(loudness(model, 99))));
}

void TestTimelineFades::zeroFadeRendersNoFade_data()
{
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("duration");

    // A filter ending on the media's frame 0 would cover the whole clip.
    QTest::newRow("no frames, clip in 1") << 1 << 0;
    QTest::newRow("no frames, clip in 0") << 0 << 0;
    // A single frame from 0 ends at 0 + 1 - 1 = 0 as well, so this length has to be treated as no
    // fade too.
    QTest::newRow("one frame, clip in 0") << 0 << 1;
    // With a larger in point the end would be 29, before the start at 30. That is an empty span
    // rather than one ending at 0.
    QTest::newRow("no frames, clip in 30") << 30 << 0;
}

void TestTimelineFades::zeroFadeRendersNoFade()
{
    QFETCH(int, in);
    QFETCH(int, duration);

    MultitrackModel model;
    model.createIfNeeded();
    const int audio = model.addAudioTrack();
    Mlt::Producer white(profile(), "color:#ffffff");
    white.set("length", 1000);
    // 59 is added because the out point is inclusive, which gives 60 frames. They play at timeline
    // frames 0 to 59 whatever the in point is.
    white.set_in_and_out(in, in + 59);
    QCOMPARE(model.appendClip(0, white), 0);
    Mlt::Producer tone(profile(), "tone");
    tone.set("length", 1000);
    tone.set_in_and_out(in, in + 59);
    QCOMPARE(model.appendClip(audio, tone), 0);

    // Faded first, then set back to a short fade.
    model.fadeIn(0, 0, 25);
    model.fadeIn(audio, 0, 25);
    // At frame 1 the fade is at 1/24, about 11 of 255. This shows that the filters were working
    // before they are set back, so the later result is not just that of a clip never faded.
    QVERIFY(brightness(model, 1) < 30);
    model.fadeIn(0, 0, duration);
    model.fadeIn(audio, 0, duration);
    // Also 0 for the row that asks for one frame: such a fade is reported as none.
    QCOMPARE(fadeRole(model, 0, 0, MultitrackModel::FadeInRole), 0);

    // The frames run from near the start to the clip's last, 59, as a filter covering the whole
    // clip could darken any of them. Picture and sound are both read because separate filters fade
    // them.
    for (int frame : {1, 2, 10, 30, 59}) {
        QVERIFY2(brightness(model, frame) > 250, qPrintable(QStringLiteral("frame %1: %2")
                                                                .arg(frame)
                                                                .arg(brightness(model, frame))));
        QVERIFY2(loudness(model, frame) > 0.9, qPrintable(QStringLiteral("frame %1: %2")
                                                              .arg(frame)
                                                              .arg(loudness(model, frame))));
    }
}

ORVANTA_TEST_CORE_MAIN(TestTimelineFades)
#include "tst_timelinefades.moc"
