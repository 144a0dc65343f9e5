#include "util.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace {

// The thumbnail and audio-level caches on disk are keyed by these hashes:
// changing the sizes would orphan every cached entry.
constexpr qint64 kWholeFileLimit = 2000000;
constexpr qint64 kPartSize = 1000000;

bool isDriveLetterPath(const QString& path)
{
    const QStringRef separator = path.midRef(1, 2);
    return separator == QLatin1String(":/") || separator == QLatin1String(":\\");
}

QString applicationDataFolder()
{
    return QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0);
}

} // namespace

QString Util::baseName(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return QFileInfo(path).fileName();
    if (isDriveLetterPath(path)) {
        // Paths from projects made on Windows: QFileInfo on other systems
        // does not take the backslash for a separator, so look for both.
        const int separator =
            qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
        return path.mid(separator + 1);
    }
    return path;
}

void Util::setColorsToHighlight(QWidget* widget, QPalette::ColorRole role)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    const QColor highlight = palette.color(QPalette::Highlight);
    const QColor highlightedText = palette.color(QPalette::HighlightedText);
    const QPalette::ColorRole textRole =
        role == QPalette::Button ? QPalette::ButtonText : QPalette::WindowText;
    palette.setBrush(role, QBrush(highlight));
    palette.setBrush(textRole, QBrush(highlightedText));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QString Util::removeFileScheme(const QUrl& url)
{
    if (url.scheme() == QLatin1String("file")) {
        // The query and fragment of a file URL are not part of the file's
        // name; the caller wants a path it can open.
        return url.toLocalFile();
    }
    return url.url();
}

QMap<int, QVariant> Util::itemDragRoles(const QByteArray& encoded)
{
    QDataStream stream(encoded);
    QMap<int, QVariant> roles;
    while (!stream.atEnd()) {
        int row = 0;
        int column = 0;
        QMap<int, QVariant> record;
        stream >> row >> column >> record;
        if (stream.status() != QDataStream::Ok)
            break;
        roles = record;
    }
    return roles;
}

QString Util::getFileHash(const QString& path)
{
    // Only regular files: a FIFO would block the open, a device would
    // never end.
    if (!QFileInfo(path).isFile())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QString();

    // Read in pieces: the reads run side by side on worker threads, and a
    // buffer of a whole part for each would be fresh memory every time.
    QCryptographicHash md5(QCryptographicHash::Md5);
    char buffer[64 * 1024];
    // A digest of what happened to be read before an error would pass for
    // the identity of the file, so a failed read gives no hash at all.
    auto addPart = [&](qint64 length) {
        while (length > 0) {
            const qint64 read = file.read(buffer, qMin(length, qint64(sizeof buffer)));
            if (read < 0)
                return false;
            if (read == 0)
                break;
            md5.addData(buffer, int(read));
            length -= read;
        }
        return true;
    };
    const qint64 size = file.size();
    if (size <= kWholeFileLimit) {
        if (!addPart(kWholeFileLimit))
            return QString();
    } else {
        if (!addPart(kPartSize))
            return QString();
        // When the tail cannot be reached the head alone is hashed, as
        // cached entries made that way expect.
        if (file.seek(size - kPartSize) && !addPart(kPartSize))
            return QString();
    }
    return QString::fromLatin1(md5.result().toHex());
}

QString Util::templatePath()
{
    QDir dir(applicationDataFolder());
    dir.cd(QStringLiteral("templates"));
    return dir.absolutePath();
}

QString Util::applicationUserDataPath()
{
    return QDir(applicationDataFolder()).absolutePath();
}

QString Util::resourcesPath()
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    dir.cd(QStringLiteral("Resources"));
    return dir.absolutePath();
}

bool Util::isAudioFile(const QString& path)
{
    static const QSet<QString> audioSuffixes = {
        "a52", "asf", "ac3", "aac", "au",  "aiff", "aif", "ape", "amr", "caf",
        "cda", "dts", "dvr-ms", "flac", "m4r", "mp2", "mp3", "mmf", "m2a", "mp1",
        "mpa", "mod", "m4a", "mka", "ogg", "ra",  "wma", "wav"};
    return audioSuffixes.contains(QFileInfo(path).suffix().toLower());
}

QString Util::logFolderPath()
{
    QDir dir(applicationDataFolder());
    if (!dir.exists())
        dir.mkpath(dir.absolutePath());
    dir.mkdir(QStringLiteral("log"));
    dir.cd(QStringLiteral("log"));
    return dir.absolutePath();
}
