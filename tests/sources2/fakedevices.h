#ifndef FAKEDEVICES_H
#define FAKEDEVICES_H

#include "capturedevices.h"

// The devices of an imagined machine for as long as it lives: the capture
// forms and the Open Other dialog list these instead of the real ones.
class FakeDevices
{
public:
    explicit FakeDevices(const CaptureDevices& devices);
    ~FakeDevices();

    FakeDevices(const FakeDevices&) = delete;
    FakeDevices& operator=(const FakeDevices&) = delete;

private:
    CaptureDevices m_devices;
};

#endif // FAKEDEVICES_H
