#ifndef MLTVESPER_PRODUCER_GIFDEC_H
#define MLTVESPER_PRODUCER_GIFDEC_H

#include <framework/mlt.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The "gifdec" producer: an animated GIF as a clip that keeps the GIF's own
 * frame timing. arg is the file's path; null when there is none or the file
 * cannot be played (the reason goes to standard error). */
mlt_producer producer_gifdec_init(mlt_profile profile, mlt_service_type type, const char *id,
                                  char *arg);

#ifdef __cplusplus
}
#endif

#endif /* MLTVESPER_PRODUCER_GIFDEC_H */
