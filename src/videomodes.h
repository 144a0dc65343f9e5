#ifndef VIDEOMODES_H
#define VIDEOMODES_H

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Mlt {
class Profile;
}

// The video modes a project can have: the stock MLT profiles the program
// offers, and the user's own modes, one MLT profile file each in the folder
// "profiles" of the data folder.
//
// The setting "player/profile" names a mode as an empty text (automatic), a
// stock profile name, the full path of a custom profile file or (as older
// settings hold it) the bare name of one. resolve() turns any of these into
// what the engine can load.
class VideoModes
{
    Q_DECLARE_TR_FUNCTIONS(VideoModes)

public:
    struct Mode
    {
        const char* name;
        const char* title;
        // Listed under "Non-Broadcast" rather than at the top of the menu.
        bool nonBroadcast;
        // The menu translates these two titles; all others are shown as
        // they stand.
        bool translatedTitle;
        // "HDV 1080p 29.97 fps" is offered by the menu only.
        bool inDialog;
    };

    VideoModes() = delete;

    // The stock modes, in menu order.
    static const QVector<Mode>& stock();
    // The title of a stock mode; empty when the name is none of them.
    static QString stockTitle(const QString& name);

    // <data>/profiles; not created here.
    static QString customFolder();
    // The names of the readable files in the folder, sorted.
    static QStringList customNames();
    static QString customPath(const QString& name);

    // Why a typed name cannot become a mode's file name; empty when it can.
    // The name is a file name in the profiles folder, so separators and
    // names that would hide the file or climb out of the folder are refused.
    static QString nameProblem(const QString& name);

    // What the engine loads for a stored "player/profile": the text itself
    // for automatic, a stock name or an existing file; the full path of a
    // custom mode stored by its bare name; empty (automatic) for a name
    // that stands for nothing, which would otherwise load MLT's fallback
    // mode without a word.
    static QString resolve(const QString& stored);

    // Writes the profile's values to the custom mode's file: one
    // "name=value" line each in the order MLT's profile files use. Creates
    // the folder. On failure returns false with a reason in *error.
    static bool writeCustom(const QString& name, Mlt::Profile& profile, QString* error);
};

#endif // VIDEOMODES_H
