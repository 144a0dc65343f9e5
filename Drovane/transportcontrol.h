#ifndef TRANSPORTCONTROL_H
#define TRANSPORTCONTROL_H

#include "drovane_global.h"
#include "transportcontrollable.h"

namespace Mlt {

// The engine's side of the transport: every slot goes to the controller
// singleton, through its virtual operations where the display adds signals.
class DROVANE_EXPORT TransportControl : public TransportControllable
{
    Q_OBJECT

public:
    explicit TransportControl(QObject* parent = nullptr);

public slots:
    void play(double speed = 1.0) override;
    void pause() override;
    void stop() override;
    void seek(int position) override;
    void rewind() override;
    void fastForward() override;
    void previous(int currentPosition) override;
    void next(int currentPosition) override;
    void setIn(int in) override;
    void setOut(int out) override;
};

} // namespace Mlt

#endif // TRANSPORTCONTROL_H
