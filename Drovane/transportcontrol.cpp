/*
 * Forwards each transport call, arguments unchanged, to whatever Controller::singleton() returns
 * at that moment. No controller pointer or playback state is kept here, so several instances would
 * drive the same transport. The constructor only passes the parent on, so making this object does
 * not itself ask for the controller.
 */
#include "transportcontrol.h"

#include "mltcontroller.h"

namespace Mlt {

TransportControl::TransportControl(QObject* parent)
    : TransportControllable(parent)
{
}

void TransportControl::play(double speed)
{
    Controller::singleton()->play(speed);
}

void TransportControl::pause()
{
    Controller::singleton()->pause();
}

void TransportControl::stop()
{
    Controller::singleton()->stop();
}

void TransportControl::seek(int position)
{
    Controller::singleton()->seek(position);
}

void TransportControl::rewind()
{
    Controller::singleton()->rewind();
}

void TransportControl::fastForward()
{
    Controller::singleton()->fastForward();
}

void TransportControl::previous(int currentPosition)
{
    Controller::singleton()->previous(currentPosition);
}

void TransportControl::next(int currentPosition)
{
    Controller::singleton()->next(currentPosition);
}

void TransportControl::setIn(int in)
{
    Controller::singleton()->setIn(in);
}

void TransportControl::setOut(int out)
{
    Controller::singleton()->setOut(out);
}

} // namespace Mlt
