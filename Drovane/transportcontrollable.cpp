/*
 * Passes the parent to QObject, which deletes this object with it.
 */
#include "transportcontrollable.h"

TransportControllable::TransportControllable(QObject* parent)
    : QObject(parent)
{
}
