/*
 * Answers each getter from the controller's profile at the moment of the call, keeping no copy.
 */
#include "qmlprofile.h"

#include "mltcontroller.h"

QmlProfile::QmlProfile(QObject* parent)
    : QObject(parent)
{
}

QmlProfile& QmlProfile::singleton()
{
    static QmlProfile instance;
    return instance;
}

int QmlProfile::width() const
{
    return Mlt::Controller::singleton()->profile().width();
}

int QmlProfile::height() const
{
    return Mlt::Controller::singleton()->profile().height();
}

double QmlProfile::aspectRatio() const
{
    // The display aspect, not width by height: with non-square pixels the two differ.
    return Mlt::Controller::singleton()->profile().dar();
}

double QmlProfile::fps() const
{
    return Mlt::Controller::singleton()->profile().fps();
}
