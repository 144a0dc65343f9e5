#ifndef EDLEXPORT_H
#define EDLEXPORT_H

#include <QByteArray>
#include <QDir>
#include <QString>

// An edit decision list from MLT XML, made by the EDL script: the
// JavaScript file "export-edl/export-edl.js" of the QML folder, whose last
// expression is a function (xml, options) that returns the whole text of
// the list and signals a failure by throwing.
//
// Each conversion runs the script in a script engine of its own, which
// lives only as long as the conversion. GUI thread only.
class EdlExport
{
public:
    // What the script is asked for.
    struct Options
    {
        // The reel of an event is named after its file instead of "AX".
        bool useBaseNameForReelName = true;
        // The clip comments give the file's name instead of its whole path.
        bool useBaseNameForClipComment = true;
        // The channels of an event with both picture and sound.
        QString channelsAV = QStringLiteral("AA/V");
    };

    // The EDL script of the QML folder, as an absolute path.
    static QString scriptPath(const QDir& qmlDir);
    // The file the list is saved to for the name chosen: ".edl" is
    // appended unless the suffix is exactly "edl".
    static QString targetFileName(const QString& chosen);

    // Reads the script; false when it cannot be read.
    bool loadScript(const QString& path);
    QString script() const { return m_script; }

    // Runs the loaded script on the XML. False when evaluating the script
    // or calling its function fails (or the script gives no function): the
    // error and its line are logged, and *edl is left alone.
    bool convert(const QString& xml, const Options& options, QString* edl) const;

    // The text in Latin-1, with a question mark for each character outside
    // it (one for a character beyond 16 bits too).
    static QByteArray latin1(const QString& text);
    // Writes the text as Latin-1 to the file, which it replaces in one
    // rename once complete: an old file stays as it was whatever fails.
    // False with the reason in *error.
    static bool write(const QString& path, const QString& text, QString* error);

private:
    QString m_path;
    QString m_script;
};

#endif // EDLEXPORT_H
