#ifndef QMLVIEW_H
#define QMLVIEW_H

#include "lanvoe_global.h"

#include <QObject>
#include <QPoint>

class QWindow;

// Given to a QML view as "view" so that its document can place popups in
// screen coordinates. It is the window's child and lives as long as it.
class LANVOE_EXPORT QmlView : public QObject
{
    Q_OBJECT
    // Read on demand; there is no change signal.
    Q_PROPERTY(QPoint pos READ pos)

public:
    explicit QmlView(QWindow* qview);

    // The window's top-left corner in global screen coordinates.
    QPoint pos();

private:
    QWindow* m_qview;
};

#endif // QMLVIEW_H
