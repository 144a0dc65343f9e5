/*
 * Builds timeline tracks from a short text and reads them back in the same notation: "_25" is a
 * blank of 25 frames, "a:0-49" a clip labelled a with its in and out points, "~10" a transition of
 * 10 frames. setEntries() writes the playlist directly and then has the model reload, while
 * entries() lists what the playlist holds. The two agree on clip names through a label property
 * that colourClip() sets on the producer.
 */
#include "timelinefixture.h"

#include "logcapture.h"
#include "multitrackmodel.h"

#include <enginecriticalsection.h>
#include <mltcontroller.h>
#include <tamselsettings.h>

#include <Mlt.h>

#include <QMap>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

#include <clocale>
#include <memory>

namespace TimelineFixture {

const char* const kLabelProperty = "test:label";

void prepareEngine()
{
    // Makes the C library read and print decimals with a point, whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    LogCapture::instance();
    TamselSettings::singleton().setTimelineShowWaveforms(false);
    TamselSettings::singleton().setPlayerGPU(false);
}

Mlt::Profile& profile()
{
    return Mlt::Controller::singleton()->profile();
}

// The out point is inclusive, so "a:10-49" is a clip of 40 frames. Text of another form gives
// null; otherwise the caller owns the clip.
Mlt::Producer* clipOf(const QString& spec)
{
    static const QRegularExpression form(QStringLiteral("^(\\w+):(\\d+)-(\\d+)$"));
    const QRegularExpressionMatch match = form.match(spec);
    if (!match.hasMatch())
        return nullptr;
    Mlt::Producer* clip = colourClip(match.captured(1));
    clip->set_in_and_out(match.captured(2).toInt(), match.captured(3).toInt());
    return clip;
}

namespace {

// A colour per label, so that rendered frames can tell clips apart.
QString colourFor(const QString& label)
{
    static const char* const colours[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00",
                                          "#ff00ff", "#00ffff", "#808080", "#ffffff"};
    const uint hash = qHash(label);
    // A label gets the same colour each time; a hash of 10 gives 10 % 8 = 2, "#0000ff". With eight
    // colours, two labels can share one.
    return QString::fromLatin1(colours[hash % (sizeof(colours) / sizeof(colours[0]))]);
}

} // namespace

Mlt::Producer* colourClip(const QString& label, int length)
{
    auto* clip = new Mlt::Producer(profile(), ("color:" + colourFor(label)).toUtf8().constData());
    // The length goes first, because MLT holds in and out points within it. A length of 100 gives
    // frames 0 to 99.
    clip->set("length", length);
    clip->set_in_and_out(0, length - 1);
    clip->set(kLabelProperty, label.toUtf8().constData());
    return clip;
}

void makeDefaultTimeline(MultitrackModel& model)
{
    model.createIfNeeded();
    model.addAudioTrack();
    model.addVideoTrack();
    model.addAudioTrack();
}

// The mix becomes an entry of its own at leftIndex + 1, made from the end of the left clip and the
// start of the right one, so there must be a right neighbour.
bool makeTransition(Mlt::Playlist& playlist, int leftIndex, int length)
{
    if (playlist.mix(leftIndex, length, nullptr) != 0)
        return false;
    QScopedPointer<Mlt::Producer> entry(playlist.get_clip(leftIndex + 1));
    if (!entry || !entry->is_valid())
        return false;
    // Set on the parent, not on the cut that get_clip() returns, because entries() looks at the
    // parent through info->producer.
    entry->parent().set("orvanta:transition", "lumaMix");
    Mlt::Transition wipe(profile(), "luma");
    Mlt::Transition audio(profile(), "mix", "-1");
    playlist.mix_add(leftIndex + 1, &wipe);
    playlist.mix_add(leftIndex + 1, &audio);
    return true;
}

bool setEntries(MultitrackModel& model, int row, const QString& text)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    if (!playlist)
        return false;
    static const QRegularExpression blankToken(QStringLiteral("^_(\\d+)$"));
    static const QRegularExpression clipToken(QStringLiteral("^(\\w+):(\\d+)-(\\d+)$"));
    static const QRegularExpression mixToken(QStringLiteral("^~(\\d+)$"));

    // One producer per label, so that clips with the same label are cuts of the same media, like
    // the parts of a split clip.
    QMap<QString, QSharedPointer<Mlt::Producer>> media;
    QVector<QPair<int, int>> mixes; // left entry index, length
    {
        // The window's tests build tracks of the timeline its player shows:
        // a render thread may be pulling a frame through the entries this
        // clears, as it may during any edit of the program's own.
        Mlt::EngineCriticalSection::Hold hold;
        playlist->clear();
        const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& token : tokens) {
            QRegularExpressionMatch match;
            if ((match = blankToken.match(token)).hasMatch()) {
                // MLT takes the last frame of the blank, not its length: "_25" passes 24.
                playlist->blank(match.captured(1).toInt() - 1);
            } else if ((match = clipToken.match(token)).hasMatch()) {
                const QString label = match.captured(1);
                if (!media.contains(label))
                    media.insert(label, QSharedPointer<Mlt::Producer>(colourClip(label)));
                playlist->append(*media.value(label), match.captured(2).toInt(),
                                 match.captured(3).toInt());
            } else if ((match = mixToken.match(token)).hasMatch()) {
                // Only noted for now, as the right clip is not there yet; the entry appended last
                // is the left one. "a:0-49 ~10 b:0-49" notes index 0, length 10, and reads back as
                // "a:0-39 ~10 b:10-49".
                mixes.append(qMakePair(playlist->count() - 1, match.captured(1).toInt()));
            } else {
                return false;
            }
        }
        // From the last, so that the earlier indexes still hold.
        for (int i = mixes.size() - 1; i >= 0; --i) {
            // Each mix inserts an entry. In "a ~ b ~ c" the mix at index 1 is made first; had
            // index 0 gone first, b would have moved to 2.
            if (!makeTransition(*playlist, mixes.at(i).first, mixes.at(i).second))
                return false;
        }
    }
    // The playlist was changed past the model, which has to read its tracks anew.
    model.reload();
    Mlt::EngineCriticalSection::Hold hold;
    model.adjustBackgroundDuration();
    return true;
}

QString entries(Mlt::Playlist& playlist)
{
    QStringList result;
    for (int i = 0; i < playlist.count(); ++i) {
        QScopedPointer<Mlt::ClipInfo> info(playlist.clip_info(i));
        if (!info)
            continue;
        if (playlist.is_blank(i)) {
            result << QStringLiteral("_%1").arg(info->frame_count);
        } else if (info->producer->property_exists("orvanta:transition")) {
            result << QStringLiteral("~%1").arg(info->frame_count);
        } else {
            // A clip that did not come from colourClip() has no label and is shown as "?".
            const QString label = QString::fromUtf8(info->producer->get(kLabelProperty));
            result << QStringLiteral("%1:%2-%3")
                          .arg(label.isEmpty() ? QStringLiteral("?") : label)
                          .arg(info->frame_in)
                          .arg(info->frame_out);
        }
    }
    return result.join(QLatin1Char(' '));
}

QString entries(const MultitrackModel& model, int row)
{
    const std::unique_ptr<Mlt::Playlist> playlist = model.trackPlaylist(row);
    // The marker tells a missing track from an empty one, which gives an empty string.
    return playlist ? entries(*playlist) : QStringLiteral("<no track>");
}

} // namespace TimelineFixture
