#ifndef PRODUCERHELPERS_H
#define PRODUCERHELPERS_H

#include <QString>

namespace Mlt {
class Producer;
}

// A clip's media file and speed, whether or not it plays through MLT's
// "timewarp" service (which wraps the media producer and keeps the file and
// the speed under its own property names). Each takes a non-null producer
// and changes nothing.

// True when the producer's "mlt_service" is exactly "timewarp".
bool ProducerIsTimewarp(Mlt::Producer* producer);

// "warp_resource" of a timewarp producer, else "resource"; null when the
// property is missing. The text belongs to the producer: it is valid only
// while the producer lives and that property is not changed, so a caller
// that keeps it copies it.
char* GetFilenameFromProducer(Mlt::Producer* producer);

// GetFilenameFromProducer as text of its own; empty for a null producer or
// a missing property.
QString ProducerFileName(Mlt::Producer* producer);

// The absolute "warp_speed" of a timewarp producer (0.0 when missing), else
// 1.0.
double GetSpeedFromProducer(Mlt::Producer* producer);

// A text template of the text dock: a clip marked "orvanta:producer_type"
// "text-template" whose words are its "dynamictext" filters (the Text
// filter of the catalogue). Its other filters draw shapes, or the same
// words again as their shadow, and are no words of their own.

// Whether the producer is valid and marked as a text template.
bool ProducerIsTextTemplate(Mlt::Producer& producer);

// The words of a text template, its word filters' texts in MLT order, one
// space between them and every run of white space (line breaks too) made
// one space; empty for any other producer.
QString TextTemplateWords(Mlt::Producer& producer);

#endif // PRODUCERHELPERS_H
