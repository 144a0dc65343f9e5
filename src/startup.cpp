/*
 * Collects helpers for starting, logging and restarting. MLT's messages enter at
 * mlt_log_handler(), which formats them and sends them either to the logger, with a mapped level
 * and a service prefix, or to the splash screen kept in one shared slot. The preset functions hand
 * a rename map to a recursive folder copy. The remaining functions stand alone: one deletes a
 * folder tree, one adjusts the D-Bus environment and one launches a new process.
 */
#include "startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QThread>

#include <framework/mlt.h>

#include <cstdio>

namespace {

QPointer<QSplashScreen>& splashSlot()
{
    // QPointer turns null by itself when the splash is deleted, so a late message finds no splash
    // instead of a dangling pointer.
    static QPointer<QSplashScreen> splash;
    return splash;
}

QString formatMessage(const char* format, va_list args)
{
    va_list copy;
    // vsnprintf uses up the argument list it is given. The copy serves the measuring pass and
    // leaves args intact for the second one.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0)
        return QString();
    // One byte more than the text for the terminating zero: "abc" measures 3, gets 4 bytes and is
    // cut back to 3.
    QByteArray buffer(size + 1, '\0');
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    buffer.resize(size);
    return QString::fromUtf8(buffer);
}

void showOnSplash(const QString& text)
{
    if (QSplashScreen* splash = splashScreen())
        splash->showMessage(text, Qt::AlignHCenter | Qt::AlignBottom, Qt::white);
    // Runs with or without a splash, so that the text is painted even while no event loop is
    // running. Other queued events run here too, which can re-enter this function.
    QCoreApplication::processEvents();
}

} // namespace

Logger::LogLevel loggerLevelForMltLevel(int mltLevel)
{
    // MLT's levels grow with detail, so the first limit that fits wins and the tests must stay in
    // ascending order. A level of 20 lies between error (16) and warning (24) and becomes Warning.
    if (mltLevel <= MLT_LOG_ERROR)
        return Logger::Error;
    if (mltLevel <= MLT_LOG_WARNING)
        return Logger::Warning;
    if (mltLevel <= MLT_LOG_INFO)
        return Logger::Info;
    if (mltLevel <= MLT_LOG_VERBOSE)
        return Logger::Debug;
    return Logger::Trace;
}

QString mltLogText(void* service, const QString& message)
{
    QString text;
    if (service) {
        // The cast is unchecked: service must be null or point to an MLT service.
        mlt_properties properties = MLT_SERVICE_PROPERTIES(static_cast<mlt_service>(service));
        const char* type = mlt_properties_get(properties, "mlt_type");
        const char* name = mlt_properties_get(properties, "mlt_service");
        const char* resource = mlt_properties_get(properties, "resource");
        // Type "mlt_producer", name "avformat" and resource "a.mp4" give the prefix [mlt_producer
        // avformat] "a.mp4" before the message.
        if (name)
            text = QStringLiteral("[%1 %2] ").arg(QString::fromUtf8(type), QString::fromUtf8(name));
        else
            text = QString::asprintf("[%s %p] ", type ? type : "", service);
        if (resource)
            text += QLatin1Char('"') + QString::fromUtf8(resource) + QStringLiteral("\" ");
    }
    text += message;
    text.remove(QLatin1Char('\n'));
    return text;
}

void mlt_log_handler(void* service, int level, const char* format, va_list args)
{
    // The splash level, 65536, is far above MLT's own levels, so without this exception the filter
    // would swallow the start-up texts.
    if (level != kMltSplashLevel && level > mlt_log_get_level())
        return;
    if (level == kMltSplashLevel) {
        // Formatted at once, because args is valid only during this call; a queued call gets its
        // own copy of the finished text.
        QString text = formatMessage(format, args);
        text.remove(QLatin1Char('\n'));
        // The splash is a widget: only the GUI thread may touch it or run
        // its events. Messages of other threads are shown when it gets to
        // them (if the splash is still there).
        QCoreApplication* app = QCoreApplication::instance();
        // Before the application object exists, or after it is gone, the message is dropped.
        if (!app)
            return;
        if (QThread::currentThread() == app->thread())
            showOnSplash(text);
        else
            QMetaObject::invokeMethod(app, [text] { showOnSplash(text); }, Qt::QueuedConnection);
        return;
    }
    const QString text = mltLogText(service, formatMessage(format, args));
    Logger::write(loggerLevelForMltLevel(level), __FILE__, __LINE__, "MLT", text);
}

void setSplashScreen(QSplashScreen* splash)
{
    // The slot does not own the splash; passing null empties it.
    splashSlot() = splash;
}

QSplashScreen* splashScreen()
{
    return splashSlot().data();
}

QMap<QString, QString> textFilterPresetRenameMap()
{
    // The keys must equal the preset file names exactly, case and punctuation included, since
    // copyDirectoryFiles() looks up each name as it stands. A name that is not listed is kept.
    return {
        {"(defaults)", QString::fromUtf8("默认")},
        {"Bottom Left", QString::fromUtf8("左下")},
        {"Bottom Right", QString::fromUtf8("右下")},
        {"Lower Third", QString::fromUtf8("底部字幕")},
        {"Slide In From Bottom", QString::fromUtf8("从底划入")},
        {"Slide In From Left", QString::fromUtf8("从左划入")},
        {"Slide In From Right", QString::fromUtf8("从右划入")},
        {"Slide In From Top", QString::fromUtf8("从顶划入")},
        {"Slide Out Bottom", QString::fromUtf8("从底划出")},
        {"Slide Out Left", QString::fromUtf8("从左划出")},
        {"Slide Out Right", QString::fromUtf8("从右划出")},
        {"Slide Out Top", QString::fromUtf8("从顶划出")},
        {"Slow Pan Down", QString::fromUtf8("由大变小")},
        {"Slow Pan Left", QString::fromUtf8("从左侧由大变小")},
        {"Slow Pan Right", QString::fromUtf8("从右侧由大变小")},
        {"Slow Pan Up", QString::fromUtf8("缓缓从上落下")},
        {"Slow Zoom In", QString::fromUtf8("逐渐缩小")},
        {"Slow Zoom In, Pan Up Left", QString::fromUtf8("沿着左侧逐渐放大")},
        {"Slow Zoom In. Pan Down Right", QString::fromUtf8("沿着右下逐渐放大")},
        {"Slow Zoom Out, Pan Down Left", QString::fromUtf8("向左上逐渐缩小")},
        {"Slow Zoom Out, Pan Up Right", QString::fromUtf8("沿着右侧逐渐放大")},
        {"Slow Zoom Out", QString::fromUtf8("逐渐放大")},
        {"Top Left", QString::fromUtf8("左上")},
        {"Top Right", QString::fromUtf8("右上")},
    };
}

void copyTextFilterPresetFile(const QString& localeName)
{
    const QString source = QCoreApplication::applicationDirPath()
                           + "/../Resources/share/mlt/presets/filter/dynamicText";
    // The first standard location is the user's own folder; the ones after it are shared by the
    // system.
    const QString data = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation).value(0);
    copyDirectoryFiles(source, data + "/presets/dynamicText", true, textFilterPresetRenameMap(),
                       localeName);
}

bool copyDirectoryFiles(const QString& source, const QString& target, bool overwrite,
                        QMap<QString, QString> renameMap, const QString& localeName)
{
    QDir sourceDir(source);
    QDir targetDir(target);
    if (!targetDir.exists() && !targetDir.mkpath(targetDir.absolutePath()))
        return false;

    // Hidden entries are not listed and so not copied. A missing or empty source gives no entries:
    // the target folder is made and the result is true.
    const QFileInfoList entries = sourceDir.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // The map applies to files at every depth, while folders keep their names.
            if (!copyDirectoryFiles(entry.filePath(), targetDir.filePath(entry.fileName()),
                                    overwrite, renameMap, localeName))
                return false;
            continue;
        }
        const QString name = entry.fileName();
        if (name.isEmpty())
            continue;
        // QFile::copy() refuses to replace a file. Without overwrite, an existing target therefore
        // ends the whole copy with false.
        if (overwrite && targetDir.exists(name))
            targetDir.remove(name);
        const QString renamed = renameMap.value(name);
        // Clears the copy made under the other name, so a changed locale does not leave the same
        // preset twice.
        if (overwrite && !renamed.isEmpty() && targetDir.exists(renamed))
            targetDir.remove(renamed);
        // "Top Left" becomes "左上" for zh_CN but stays "Top Left" for zh_TW.
        const QString targetName = (localeName == QLatin1String("zh_CN") && !renamed.isEmpty())
                                       ? renamed
                                       : name;
        if (!QFile::copy(entry.filePath(), targetDir.filePath(targetName)))
            return false;
    }
    return true;
}

bool removeDir(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return true;
    // Hidden and System bring in dot files and broken links; any entry left out here would make
    // the final rmdir() fail.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::NoDotAndDotDot | QDir::System | QDir::Hidden | QDir::AllDirs | QDir::Files,
        QDir::DirsFirst);
    for (const QFileInfo& entry : entries) {
        // isDir() follows links. A link to a folder is removed as a file, since descending into it
        // would empty the folder it points to.
        const bool removed = (entry.isDir() && !entry.isSymLink())
                                 ? removeDir(entry.absoluteFilePath())
                                 : QFile::remove(entry.absoluteFilePath());
        // What was deleted before the failure stays deleted.
        if (!removed)
            return false;
    }
    return dir.rmdir(dir.absolutePath());
}

void keepFromLaunchingSessionBus()
{
    // A variable that is set but empty counts as not set; any other address is left as it is.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return;
    // An address D-Bus knows and never connects to.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

bool restartProgram(const QString& program, const QStringList& arguments)
{
    LOG_DEBUG() << "restarting app";
    qint64 pid = 0;
    // True means only that the process was started, not that it keeps running. The empty working
    // directory lets it inherit this one's.
    if (QProcess::startDetached(program, arguments, QString(), &pid))
        return true;
    LOG_ERROR() << "could not restart" << program << arguments;
    std::fprintf(stderr, "orvanta: could not start %s again\n", qPrintable(program));
    return false;
}
