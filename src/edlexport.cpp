/*
 * Converts MLT XML by running a JavaScript function on it, and saves the text that comes back.
 * loadScript() must succeed first: it keeps the script's text and path, which convert() evaluates
 * afresh on a call, so one load serves several conversions. write() is independent of both and
 * takes whatever text it is given.
 */
#include "edlexport.h"

#include "logger.h"

#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QJSValue>
#include <QSaveFile>
#include <QVector>

namespace {

// Calls the script's function and hands back what it returned, as text, or
// what it threw, whatever that is: QJSValue::call() gives a thrown value
// that is no Error object like any result.
const char* const kGuardedCall =
    "(function (convert, xml, options) {\n"
    "    try {\n"
    "        return { ok: true, text: String(convert(xml, options)) };\n"
    "    } catch (error) {\n"
    "        return { ok: false, error: error };\n"
    "    }\n"
    "})";

void logScriptError(const QJSValue& error)
{
    LOG_ERROR().noquote() << "Uncaught exception at line"
                          << error.property(QStringLiteral("lineNumber")).toInt() << ":"
                          << error.toString();
}

} // namespace

QString EdlExport::scriptPath(const QDir& qmlDir)
{
    return QDir::cleanPath(qmlDir.absoluteFilePath(QStringLiteral("export-edl/export-edl.js")));
}

QString EdlExport::targetFileName(const QString& chosen)
{
    // The comparison is case-sensitive and sees only the last suffix: "cut.v2" becomes
    // "cut.v2.edl" and "cut.EDL" becomes "cut.EDL.edl".
    if (QFileInfo(chosen).suffix() == QLatin1String("edl"))
        return chosen;
    return chosen + QStringLiteral(".edl");
}

bool EdlExport::loadScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        LOG_WARNING() << "cannot read the EDL script" << path << file.errorString();
        return false;
    }
    // Stored only once the file is open, so a failed load keeps the script loaded before.
    m_path = path;
    m_script = QString::fromUtf8(file.readAll());
    return true;
}

bool EdlExport::convert(const QString& xml, const Options& options, QString* edl) const
{
    QJSEngine engine;
    const QJSValue convert = engine.evaluate(m_script, m_path, 1);
    if (convert.isError()) {
        logScriptError(convert);
        return false;
    }
    if (!convert.isCallable()) {
        // A value thrown at the top level that is no Error object lands
        // here too.
        LOG_ERROR() << "the EDL script" << m_path << "gives no function but" << convert.toString();
        return false;
    }
    // The script reads these options by name, so the names must match those it uses.
    QJSValue scriptOptions = engine.newObject();
    scriptOptions.setProperty(QStringLiteral("useBaseNameForReelName"),
                              options.useBaseNameForReelName);
    scriptOptions.setProperty(QStringLiteral("useBaseNameForClipComment"),
                              options.useBaseNameForClipComment);
    scriptOptions.setProperty(QStringLiteral("channelsAV"), options.channelsAV);

    QJSValue guard = engine.evaluate(QString::fromLatin1(kGuardedCall));
    const QJSValue result = guard.call({convert, QJSValue(xml), scriptOptions});
    // What the script throws is caught by the guard and arrives with ok false; an error here comes
    // from the guarded call itself.
    if (result.isError()) {
        logScriptError(result);
        return false;
    }
    if (!result.property(QStringLiteral("ok")).toBool()) {
        logScriptError(result.property(QStringLiteral("error")));
        return false;
    }
    if (edl)
        *edl = result.property(QStringLiteral("text")).toString();
    return true;
}

QByteArray EdlExport::latin1(const QString& text)
{
    // toUcs4() joins a surrogate pair into one number; going through QChars would give two
    // question marks for it.
    const QVector<uint> characters = text.toUcs4();
    QByteArray bytes;
    bytes.reserve(characters.size());
    for (const uint c : characters)
        bytes.append(c <= 0xff ? char(c) : '?');
    return bytes;
}

bool EdlExport::write(const QString& path, const QString& text, QString* error)
{
    const QByteArray bytes = latin1(text);
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Text);
    // A failed open skips the write, and a short write counts as a failure, so commit() replaces
    // the old file only with complete text.
    written = written && file.write(bytes) == bytes.size();
    if (written && file.commit())
        return true;
    // Read before cancelWriting(), so the reason is that of the step that failed.
    const QString reason = file.errorString();
    file.cancelWriting();
    LOG_WARNING() << "cannot write the EDL" << path << reason;
    if (error)
        *error = reason;
    return false;
}
