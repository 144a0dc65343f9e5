/*
 * Ties together the built-in table of stock modes, the user's folder of profile files and the
 * stored setting that names one of either. A typed name has to pass nameProblem() before
 * writeCustom() makes a file of it, and resolve() applies the same test to a bare name, so both
 * agree on which names can stand for a file. Apart from the constant table no state is kept:
 * folders and files are looked up on disk at every call, so a file added or removed meanwhile is
 * noticed.
 */
#include "videomodes.h"

#include <Mlt.h>
#include <logger.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The rows are positional: name, title, then nonBroadcast, translatedTitle and inDialog.
// QT_TRANSLATE_NOOP only marks a title for the translators; the table holds the source text, and
// whoever shows it must translate it in the context "MainWindow". Each title must be non-empty,
// because resolve() takes an empty title to mean "not a stock mode".
const QVector<VideoModes::Mode> kStock = {
    {"atsc_720p_50", "HD 720p 50 fps", false, false, true},
    {"atsc_720p_5994", "HD 720p 59.94 fps", false, false, true},
    {"atsc_720p_60", "HD 720p 60 fps", false, false, true},
    {"atsc_1080i_50", "HD 1080i 25 fps", false, false, true},
    {"atsc_1080i_5994", "HD 1080i 29.97 fps", false, false, true},
    {"atsc_1080p_2398", "HD 1080p 23.98 fps", false, false, true},
    {"atsc_1080p_24", "HD 1080p 24 fps", false, false, true},
    {"atsc_1080p_25", "HD 1080p 25 fps", false, false, true},
    {"atsc_1080p_2997", "HD 1080p 29.97 fps", false, false, true},
    {"atsc_1080p_30", "HD 1080p 30 fps", false, false, true},
    {"dv_ntsc", "SD NTSC", false, false, true},
    {"dv_pal", "SD PAL", false, false, true},
    {"uhd_2160p_2398", "UHD 2160p 23.98 fps", false, false, true},
    {"uhd_2160p_24", "UHD 2160p 24 fps", false, false, true},
    {"uhd_2160p_25", "UHD 2160p 25 fps", false, false, true},
    {"uhd_2160p_2997", "UHD 2160p 29.97 fps", false, false, true},
    {"uhd_2160p_30", "UHD 2160p 30 fps", false, false, true},
    {"uhd_2160p_50", "UHD 2160p 50 fps", false, false, true},
    {"uhd_2160p_5994", "UHD 2160p 59.94 fps", false, false, true},
    {"uhd_2160p_60", "UHD 2160p 60 fps", false, false, true},
    {"atsc_720p_2398", "HD 720p 23.98 fps", true, false, true},
    {"atsc_720p_24", "HD 720p 24 fps", true, false, true},
    {"atsc_720p_25", "HD 720p 25 fps", true, false, true},
    {"atsc_720p_2997", "HD 720p 29.97 fps", true, false, true},
    {"atsc_720p_30", "HD 720p 30 fps", true, false, true},
    {"atsc_1080i_60", "HD 1080i 60 fps", true, false, true},
    {"hdv_1080_50i", "HDV 1080i 25 fps", true, false, true},
    {"hdv_1080_60i", "HDV 1080i 29.97 fps", true, false, true},
    {"hdv_1080_25p", "HDV 1080p 25 fps", true, false, true},
    {"hdv_1080_30p", "HDV 1080p 29.97 fps", true, false, false},
    {"dv_ntsc_wide", QT_TRANSLATE_NOOP("MainWindow", "DVD Widescreen NTSC"), true, true, true},
    {"dv_pal_wide", QT_TRANSLATE_NOOP("MainWindow", "DVD Widescreen PAL"), true, true, true},
    {"square_ntsc", "640x480 4:3 NTSC", true, false, true},
    {"square_pal", "768x576 4:3 PAL", true, false, true},
    {"square_ntsc_wide", "854x480 16:9 NTSC", true, false, true},
    {"square_pal_wide", "1024x576 16:9 PAL", true, false, true},
};

// Where MLT looks up profiles by name.
QString mltProfilesFolder()
{
    // This variable names the profiles folder itself, so nothing is appended. The data folder used
    // further down does get "profiles" added: /opt/mlt becomes /opt/mlt/profiles.
    const QByteArray path = qgetenv("MLT_PROFILES_PATH");
    if (!path.isEmpty())
        return QString::fromLocal8Bit(path);
    // MLT's own setting comes before the process environment; a null or empty answer falls through
    // to the variable and then to the fixed path.
    const char* data = mlt_environment("MLT_DATA");
    if (!data || !*data) {
        const QByteArray env = qgetenv("MLT_DATA");
        return QDir(env.isEmpty() ? QStringLiteral("/usr/share/mlt-7") : QString::fromLocal8Bit(env))
            .filePath(QStringLiteral("profiles"));
    }
    return QDir(QString::fromLocal8Bit(data)).filePath(QStringLiteral("profiles"));
}

} // namespace

const QVector<VideoModes::Mode>& VideoModes::stock()
{
    return kStock;
}

QString VideoModes::stockTitle(const QString& name)
{
    // The comparison is exact and case-sensitive: "dv_pal" is found, "DV_PAL" is not.
    for (const Mode& mode : kStock) {
        if (name == QLatin1String(mode.name))
            return QString::fromLatin1(mode.title);
    }
    return QString();
}

QString VideoModes::customFolder()
{
    // The first location is the user's writable one. value(0) gives an empty text for an empty
    // list, where first() would need an entry.
    const QString data = QStandardPaths::standardLocations(QStandardPaths::DataLocation).value(0);
    return QDir(data).filePath(QStringLiteral("profiles"));
}

QStringList VideoModes::customNames()
{
    QDir folder(customFolder());
    if (!folder.exists())
        return QStringList();
    // Only the file type and readability are tested, not the contents, so a stray file is listed
    // as a mode too. Hidden files are left out.
    return folder.entryList(QDir::Files | QDir::Readable | QDir::NoDotAndDotDot, QDir::Name);
}

QString VideoModes::customPath(const QString& name)
{
    // The name is joined unchecked, and an absolute one would come back unchanged. Run
    // nameProblem() first, as resolve() and writeCustom() do.
    return QDir(customFolder()).filePath(name);
}

QString VideoModes::nameProblem(const QString& name)
{
    // Trimming serves this test only; blanks around an otherwise valid name stay part of it.
    if (name.trimmed().isEmpty())
        return tr("Please enter a name for the video mode.");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return tr("The name of a video mode cannot contain / or \\.");
    // This also catches "." and "..", which contain no separator and so pass the test above.
    if (name.startsWith(QLatin1Char('.')))
        return tr("The name of a video mode cannot begin with a dot.");
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return tr("The name of a video mode cannot contain control characters.");
    }
    if (name == QLatin1String("ov_custom"))
        return tr("This name is reserved; please choose another.");
    return QString();
}

QString VideoModes::resolve(const QString& stored)
{
    if (stored.isEmpty())
        return stored;
    const QFileInfo info(stored);
    // An absolute path never goes on to the lookup by name: once its file is gone, the result is
    // the automatic mode.
    if (info.isAbsolute())
        return info.isFile() ? stored : QString();
    // Stock names are tried first, so a custom file called "dv_pal" can be reached only by its
    // full path. Names in the table pass without a look at the disk; other profiles in MLT's
    // folder must exist as files.
    if (!stockTitle(stored).isEmpty() || QFileInfo(QDir(mltProfilesFolder()).filePath(stored)).isFile())
        return stored;
    if (nameProblem(stored).isEmpty() && QFileInfo(customPath(stored)).isFile())
        return customPath(stored);
    LOG_WARNING() << "no video mode named" << stored << "; using the automatic mode";
    return QString();
}

bool VideoModes::writeCustom(const QString& name, Mlt::Profile& profile, QString* error)
{
    const QString problem = nameProblem(name);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    const QString folder = customFolder();
    // mkpath() also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = tr("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const struct
    {
        const char* key;
        int value;
    } lines[] = {
        {"width", profile.width()},
        {"height", profile.height()},
        {"sample_aspect_num", profile.sample_aspect_num()},
        {"sample_aspect_den", profile.sample_aspect_den()},
        {"display_aspect_num", profile.display_aspect_num()},
        {"display_aspect_den", profile.display_aspect_den()},
        {"progressive", profile.progressive()},
        {"colorspace", profile.colorspace()},
        {"frame_rate_num", profile.frame_rate_num()},
        {"frame_rate_den", profile.frame_rate_den()},
    };
    QByteArray text;
    for (const auto& line : lines)
        text += QByteArray(line.key) + '=' + QByteArray::number(line.value) + '\n';
    // Written beside and renamed, so a failed write leaves any older mode of
    // that name whole.
    QSaveFile file(customPath(name));
    // The order matters: commit() runs only after every byte was accepted, and it is what puts the
    // file in place. A custom mode of the same name is then replaced without a question, so asking
    // is up to the caller.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
