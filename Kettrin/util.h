#ifndef UTIL_H
#define UTIL_H

#include "kettrin_global.h"

#include <QMap>
#include <QPalette>
#include <QString>
#include <QVariant>

class QUrl;
class QWidget;

// Small helpers shared by every part of the program. No state: everything
// may be called from any thread, except setColorsToHighlight(), which
// changes a widget and so belongs to the GUI thread.
class KETTRIN_EXPORT Util
{
public:
    Util() = delete;

    // The file name of an absolute path (also of a drive-letter path written
    // with backslashes), any other text unchanged.
    static QString baseName(const QString& path);

    // Paints the widget's role in the highlight colours.
    static void setColorsToHighlight(QWidget* widget, QPalette::ColorRole role = QPalette::Window);

    // The local path of a file URL, the text of any other URL.
    static QString removeFileScheme(const QUrl& url);

    // The item data by role of what an item view's drag carries
    // ("application/x-qabstractitemmodeldatalist"): records of row, column
    // and roles, of which the last names the item. Empty when there is none.
    static QMap<int, QVariant> itemDragRoles(const QByteArray& encoded);

    // The identity of a media file: the MD5 of its content, or of its first
    // and last million bytes when it is larger than two million. A null
    // string when the file cannot be read.
    static QString getFileHash(const QString& path);

    static QString templatePath();
    static QString applicationUserDataPath();
    static QString resourcesPath();
    static bool isAudioFile(const QString& path);

    // <data>/log, made when missing.
    static QString logFolderPath();
};

#endif // UTIL_H
