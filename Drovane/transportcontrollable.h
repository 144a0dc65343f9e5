#ifndef TRANSPORTCONTROLLABLE_H
#define TRANSPORTCONTROLLABLE_H

#include "drovane_global.h"

#include <QObject>

// The transport operations the preview player drives. Slots, so that the
// player's buttons and actions can be connected to them directly.
class DROVANE_EXPORT TransportControllable : public QObject
{
    Q_OBJECT

public:
    explicit TransportControllable(QObject* parent = nullptr);

public slots:
    // Also callable without an argument (normal speed), as a button slot.
    virtual void play(double speed = 1.0) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(int position) = 0;
    virtual void rewind() = 0;
    virtual void fastForward() = 0;
    virtual void previous(int currentPosition) = 0;
    virtual void next(int currentPosition) = 0;
    virtual void setIn(int) = 0;
    virtual void setOut(int) = 0;
};

#endif // TRANSPORTCONTROLLABLE_H
