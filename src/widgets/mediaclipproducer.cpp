/*
 * Gives a clip a new producer at a chosen speed: create opens the file, carry moves the user's
 * settings across from the old producer, and rescale works out where the clip's points land. No
 * state is kept between calls. The resource and the caption both take their spelling of a speed
 * from speedText, so the two agree.
 */
#include "mediaclipproducer.h"

#include "mltcontroller.h"
#include "util.h"

#include <Mlt.h>

#include <QFileInfo>
#include <QLocale>

#include <cmath>

const char* const MediaClipProducer::kPassList =
    "audio_index, video_index, force_aspect_ratio,video_delay, force_progressive, "
    "force_tff,orvanta_aspect_num,orvanta_aspect_den,orvanta:hash";
const char* const MediaClipProducer::kTimelineMark = "_orvanta:multitrack-item";

Mlt::Producer* MediaClipProducer::create(Mlt::Profile& profile, const QString& file, double speed)
{
    if (speed == 1.0)
        return new Mlt::Producer(profile, file.toUtf8().constData());
    // Both values go in with one arg call, so a file name that itself contains %1 or %2 stays as
    // it is.
    const QString resource = QStringLiteral("timewarp:%1:%2").arg(speedText(speed), file);
    auto producer = new Mlt::Producer(profile, resource.toUtf8().constData());
    producer->set("orvanta:producer", "avformat");
    return producer;
}

void MediaClipProducer::carry(Mlt::Producer& from, Mlt::Producer& to, bool withFilters)
{
    // A producer of a file that no longer opens has no service to hold
    // anything; its callers find it invalid and go no further.
    if (!from.is_valid() || !to.is_valid())
        return;
    to.pass_list(from, kPassList);
    to.set_in_and_out(from.get_in(), from.get_out());
    if (const char* mark = from.get(kTimelineMark))
        to.set(kTimelineMark, mark);
    if (withFilters && isTimelineClip(from))
        Mlt::Controller::copyFilters(from, to);
}

bool MediaClipProducer::isTimelineClip(Mlt::Producer& producer)
{
    // A property that was never set reads as 0, so an unmarked producer does not count.
    return producer.get_int(kTimelineMark) != 0;
}

QString MediaClipProducer::speedText(double speed)
{
    return QLocale::c().toString(speed, 'g', 6);
}

QString MediaClipProducer::caption(const QString& file, double speed)
{
    const QString name = Util::baseName(file);
    if (speed == 1.0)
        return name;
    return QStringLiteral("%1 (%2x)").arg(name, speedText(speed));
}

MediaClipProducer::Points MediaClipProducer::rescale(int duration, int in, int out, int position,
                                                     double ratio)
{
    Points points;
    points.length = roundHalfUp(duration * ratio);
    points.in = qMin(roundHalfUp(in * ratio), points.length - 1);
    // With duration 100, out 99 and ratio 0.5 the length is 50; out rounds from 49.5 up to 50 and
    // is held to 49, the last frame.
    points.out = qMin(roundHalfUp(out * ratio), points.length - 1);
    points.position = roundHalfUp(position * ratio);
    return points;
}

int MediaClipProducer::roundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}
