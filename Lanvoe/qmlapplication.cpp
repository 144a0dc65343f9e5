/*
 * Answers QML's questions about the platform, the cursor, the palette and the numeric locale by
 * asking Qt or the C library at each call, keeping no copy of the answers. The getters are static,
 * so C++ code can call them without the instance, which gives QML an object to read them from.
 */
#include "qmlapplication.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <QSysInfo>

#ifdef Q_OS_MACOS
#include <QOperatingSystemVersion>
#endif

#include <clocale>

// No parent, because the instance has static storage and a parent would try to delete it.
QmlApplication::QmlApplication()
    : QObject(nullptr)
{
}

QmlApplication& QmlApplication::singleton()
{
    static QmlApplication instance;
    return instance;
}

Qt::WindowModality QmlApplication::dialogModality()
{
#ifdef Q_OS_MACOS
    // Sheets (window-modal dialogs) misbehave before 10.8.
    if (QOperatingSystemVersion::current() < QOperatingSystemVersion::OSXMountainLion)
        return Qt::ApplicationModal;
#endif
    return Qt::WindowModal;
}

QPoint QmlApplication::mousePos()
{
    return QCursor::pos();
}

QColor QmlApplication::toolTipBaseColor()
{
    return QGuiApplication::palette().color(QPalette::Current, QPalette::ToolTipBase);
}

QColor QmlApplication::toolTipTextColor()
{
    return QGuiApplication::palette().color(QPalette::Current, QPalette::ToolTipText);
}

QString QmlApplication::OS()
{
#if defined(Q_OS_MACOS)
    return QStringLiteral("OS X");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#else
    return QSysInfo::kernelType();
#endif
}

QString QmlApplication::numericLocale()
{
    // A null second argument only queries the locale; a string, even an empty one, would ask to
    // change it for the whole process.
    const char* name = std::setlocale(LC_NUMERIC, nullptr);
    return name ? QString::fromLatin1(name) : QString();
}
