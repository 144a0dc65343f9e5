/*
 * Makes its own copy the device answer until it is destroyed.
 */
#include "fakedevices.h"

FakeDevices::FakeDevices(const CaptureDevices& devices)
    : m_devices(devices)
{
    CaptureDevices::setOverride(&m_devices);
}

FakeDevices::~FakeDevices()
{
    CaptureDevices::setOverride(nullptr);
}
