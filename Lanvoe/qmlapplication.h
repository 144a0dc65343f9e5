#ifndef QMLAPPLICATION_H
#define QMLAPPLICATION_H

#include "lanvoe_global.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QString>

// The object QML sees as "application": platform facts, the cursor position,
// the tool-tip colours of the current palette and the modality every message
// box and modal dialog of the program uses. All values are read on demand.
class LANVOE_EXPORT QmlApplication : public QObject
{
    Q_OBJECT
    // Fixed for the life of the process, so QML bindings on it need no signal.
    Q_PROPERTY(Qt::WindowModality dialogModality READ dialogModality CONSTANT)
    // Read on demand; there is no change signal.
    Q_PROPERTY(QPoint mousePos READ mousePos)
    Q_PROPERTY(QColor toolTipBaseColor READ toolTipBaseColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor toolTipTextColor READ toolTipTextColor NOTIFY paletteChanged)
    Q_PROPERTY(QString OS READ OS CONSTANT)
    Q_PROPERTY(QString numericLocale READ numericLocale CONSTANT)

public:
    // Made on the first call (thread-safe) and destroyed at process exit.
    static QmlApplication& singleton();

    static Qt::WindowModality dialogModality();
    // The cursor in global screen coordinates.
    static QPoint mousePos();
    static QColor toolTipBaseColor();
    static QColor toolTipTextColor();
    // "OS X" on macOS, "Windows" on Windows, "Linux" on Linux; QML branches
    // on it, so it must name the platform the program really runs on.
    static QString OS();
    // The C library's current LC_NUMERIC name; null when it gives none.
    static QString numericLocale();

signals:
    // Emitted by the main window after it applied a new theme, so that QML
    // re-reads the tool-tip colours.
    void paletteChanged();

private:
    QmlApplication();
    Q_DISABLE_COPY(QmlApplication)
};

#endif // QMLAPPLICATION_H
