/*
 * Passes the parent on to QObject; the three strings start out null.
 */
#include "qmltextmetadata.h"

QmlTextMetaData::QmlTextMetaData(QObject* parent)
    : QObject(parent)
{
}
