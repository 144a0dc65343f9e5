#include "lanvoe.h"

#include "qmlapplication.h"
#include "tamselsettings.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

QQmlEngine* Lanvoe::s_sharedEngine = nullptr;

Lanvoe::Lanvoe(QObject* parent)
    : QObject(parent)
{
}

QDir Lanvoe::qmlDir()
{
    return qmlDirForExecutableDir(QCoreApplication::applicationDirPath());
}

QDir Lanvoe::qmlDirForExecutableDir(const QString& executableDir)
{
    QDir dir(executableDir);
    // QDir::cd leaves the directory unchanged when the target is missing, so
    // a missing level is skipped and the next one is tried from where we are.
    dir.cd(QStringLiteral(".."));
    dir.cd(QStringLiteral("Resources"));
    dir.cd(QStringLiteral("share"));
    dir.cd(QStringLiteral("orvanta"));
    dir.cd(QStringLiteral("qml"));
    return dir;
}

QQmlEngine* Lanvoe::sharedEngine()
{
    if (!s_sharedEngine)
        s_sharedEngine = new QQmlEngine;
    return s_sharedEngine;
}

void Lanvoe::setCommonProperties(QQmlContext* context)
{
    if (!context)
        return;
    context->setContextProperty(QStringLiteral("settings"), &TamselSettings::singleton());
    context->setContextProperty(QStringLiteral("application"), &QmlApplication::singleton());
}

QUrl Lanvoe::blankVui()
{
    return QUrl(QStringLiteral("qrc:/src/qml/vui_droparea.qml"));
}
