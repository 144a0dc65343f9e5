#ifndef TEMPLATEEXPORT_H
#define TEMPLATEEXPORT_H

#include <QCoreApplication>
#include <QString>

namespace Mlt {
class Playlist;
class Tractor;
} // namespace Mlt

// The timeline as a clip template: an MLT document with the timeline's
// tracks, timing, filters and transitions in which every media clip shows
// one sample image instead of its media, written with the paths below the
// template folder relative to it.
//
// Works on a copy of the timeline made from its XML; the project is never
// touched. GUI thread only (it uses the engine's profile and serialiser).
class TemplateExport
{
    Q_DECLARE_TR_FUNCTIONS(TemplateExport)

public:
    // The sample image of the template folder: "<folder>/Samples/1.png".
    static QString samplePath(const QString& templateFolder);
    // Makes the sample image, a neutral grey 1920x1080 PNG, when the file is
    // missing, so that a template never refers to a file that is not there.
    // False when it is missing and cannot be made.
    static bool ensureSample(const QString& path);

    // The copy of the timeline in which every media clip is replaced by the
    // sample image; null when the copy cannot be made. The caller owns it.
    static Mlt::Tractor* makeTemplate(Mlt::Tractor& timeline, const QString& samplePath);
    // The two steps makeTemplate takes on each track of the copy.
    // Every entry whose producer is media (see isMedia) becomes a clip of
    // the sample image with the same in and out points, frames and filters.
    // False, with the playlist partly done, when the sample cannot be opened.
    static bool replaceMediaClips(Mlt::Playlist& playlist, const QString& samplePath);
    // Every transition between two entries gets its tracks anew from the
    // producers of those entries, over the frames it mixed before, which
    // the producers are made long enough to hold.
    static void refitTransitions(Mlt::Playlist& playlist);
    // Whether a producer of that MLT service is media the template
    // replaces: anything but colour clips, blanks, transitions and
    // animated GIFs (and producers without a service).
    static bool isMedia(const QString& service);

    // The file the template is saved to for the name chosen: ".mlt" is
    // appended unless the suffix is exactly "mlt".
    static QString targetFileName(const QString& chosen);
    // Writes the template first to a scratch file in the template folder,
    // so that the paths below that folder are written relative to it, and
    // then puts it in place of target in one rename. Whatever fails, an
    // existing target stays as it was and no scratch file is left; false
    // then, with the reason in *error.
    static bool save(Mlt::Tractor& copy, const QString& templateFolder, const QString& target,
                     QString* error);

private:
    TemplateExport() = delete;
};

#endif // TEMPLATEEXPORT_H
