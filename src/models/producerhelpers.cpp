/*
 * Tells which kind of clip an MLT producer is and reads its file, speed or words from the
 * producer's properties. One timewarp check picks the source of both file and speed, so the two
 * always describe the same clip. The text template functions go by a marker property instead and
 * then walk the attached filters.
 */
#include "producerhelpers.h"

#include <Mlt.h>

#include <QRegularExpression>

#include <memory>

#include <cmath>
#include <cstring>

bool ProducerIsTimewarp(Mlt::Producer* producer)
{
    const char* service = producer->get("mlt_service");
    return service && std::strcmp(service, "timewarp") == 0;
}

char* GetFilenameFromProducer(Mlt::Producer* producer)
{
    return producer->get(ProducerIsTimewarp(producer) ? "warp_resource" : "resource");
}

QString ProducerFileName(Mlt::Producer* producer)
{
    return producer ? QString::fromUtf8(GetFilenameFromProducer(producer)) : QString();
}

double GetSpeedFromProducer(Mlt::Producer* producer)
{
    // The sign is dropped: a "warp_speed" of -2 gives 2.0, so a caller cannot tell the direction
    // from this value.
    return ProducerIsTimewarp(producer) ? std::fabs(producer->get_double("warp_speed")) : 1.0;
}

bool ProducerIsTextTemplate(Mlt::Producer& producer)
{
    return producer.is_valid()
        && QString::fromUtf8(producer.get("orvanta:producer_type"))
                   .compare(QLatin1String("text-template"), Qt::CaseInsensitive)
               == 0;
}

QString TextTemplateWords(Mlt::Producer& producer)
{
    QString words;
    if (!ProducerIsTextTemplate(producer))
        return words;
    for (int i = 0; i < producer.filter_count(); ++i) {
        // MLT returns a new wrapper that the caller must delete; the filter itself stays attached
        // to the producer. The text behind service is read only while this wrapper lives.
        std::unique_ptr<Mlt::Filter> filter(producer.filter(i));
        const char* service = filter && filter->is_valid() ? filter->get("mlt_service") : nullptr;
        if (!service || std::strcmp(service, "dynamictext") != 0
            || !filter->property_exists("argument"))
            continue;
        if (!words.isEmpty())
            words += QLatin1Char(' ');
        words += QString::fromUtf8(filter->get("argument"));
    }
    // Done after joining, so white space at the edges of a text merges with the separator:
    // "Hello\n" and " World" give "Hello World". White space at either end of the whole becomes
    // one space and is not trimmed.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    words.replace(whiteSpace, QStringLiteral(" "));
    return words;
}
