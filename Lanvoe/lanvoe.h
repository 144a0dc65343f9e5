#ifndef LANVOE_H
#define LANVOE_H

#include "lanvoe_global.h"

#include <QDir>
#include <QObject>
#include <QString>
#include <QUrl>

class QQmlContext;
class QQmlEngine;

// What every QML view of the program shares: the one QML engine, the QML
// folder of the application's resources, the context properties every view
// receives and the scene the video display shows without a filter overlay.
//
// The operations are static; the class is a QObject only so that the
// program's QML utility type can derive from it.
class LANVOE_EXPORT Lanvoe : public QObject
{
    Q_OBJECT

public:
    explicit Lanvoe(QObject* parent = nullptr);

    // The QML folder: <executable folder>/../Resources/share/orvanta/qml.
    // Each step is taken only when its folder exists, so an install without
    // the Resources level (prefix/bin + prefix/share/orvanta/qml) still
    // resolves. The result is not checked: a missing folder shows up as the
    // views failing to load their documents.
    static QDir qmlDir();

    // The derivation of qmlDir() from a given executable folder. qmlDir()
    // passes the running executable's folder; this form lets the derivation
    // be checked against other layouts (bundles, installs) than the one the
    // process runs from.
    static QDir qmlDirForExecutableDir(const QString& executableDir);

    // The one QML engine of the process, made on the first call and never
    // deleted here: views, image providers and the filter catalogue all rely
    // on it outliving them. GUI thread only.
    static QQmlEngine* sharedEngine();

    // Sets "settings" (the settings singleton) and "application" (the
    // application object) on the context.
    static void setCommonProperties(QQmlContext* context);

    // The blank video-overlay scene, a resource of the main program.
    static QUrl blankVui();

private:
    static QQmlEngine* s_sharedEngine;
};

#endif // LANVOE_H
