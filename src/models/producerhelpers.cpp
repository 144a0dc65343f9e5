#include "producerhelpers.h"

#include <Mlt.h>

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
    return ProducerIsTimewarp(producer) ? std::fabs(producer->get_double("warp_speed")) : 1.0;
}
