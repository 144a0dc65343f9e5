#ifndef ENTRYXMLCACHE_H
#define ENTRYXMLCACHE_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace Mlt {
class Producer;
}

// The XML of a timeline entry's producer, kept on the producer from the last
// time it was written while nothing about it changed. Serialising a
// producer costs a new xml consumer and a document; recording an edit for
// undo needs the content of every entry it might change, which on a long
// timeline made each edit pay for every clip.
//
// "Unchanged" is known from the engine's own events: every property set on
// the producer, and every filter attached, moved, removed or changed, bumps
// a version kept with the cache. Properties whose names start with an
// underscore are the engine's and the program's bookkeeping and are never
// written into the XML, so they do not count. Only plain producers are
// kept: what changes inside a tractor (a transition entry) is not announced
// on it.
class EntryXmlCache
{
public:
    // The producer's XML, written again only when it changed.
    static QString xml(Mlt::Producer& producer);
    // The project's profile as the XML names it; XML written for another is
    // stale.
    static QByteArray profileStamp();
    // A number that changes whenever the producer's XML may have; 0 for a
    // producer whose changes cannot be followed (its XML must be compared).
    static quint64 version(Mlt::Producer& producer);
    // From now on a change of the producer also counts as a change of the
    // track with this token (see TrackWatch). False for a producer whose
    // changes cannot be followed.
    static bool noteTrack(Mlt::Producer& producer, int token);

    EntryXmlCache() = delete;
};

#endif // ENTRYXMLCACHE_H
