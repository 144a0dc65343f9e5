/* The module's entry: MLT's factory loads every module of its module folder
 * and calls mlt_register once. */
#include "producer_gifdec.h"

#include <framework/mlt.h>

#include <stdio.h>

/* The description of the service, read from MLT's data folder when somebody
 * asks the repository for it. A path that does not fit is refused rather
 * than cut, which would read some other file. */
static mlt_properties metadata(mlt_service_type type, const char *id, void *data)
{
    (void) type;
    (void) id;
    const char *folder = mlt_environment("MLT_DATA");
    if (!folder || !data)
        return NULL;
    char path[1024];
    const int length = snprintf(path, sizeof(path), "%s/gifdec/%s", folder, (const char *) data);
    if (length < 0 || (size_t) length >= sizeof(path))
        return NULL;
    return mlt_properties_parse_yaml(path);
}

/* The only symbol the module exports. */
__attribute__((visibility("default"))) MLT_REPOSITORY
{
    MLT_REGISTER(mlt_service_producer_type, "gifdec", producer_gifdec_init);
    MLT_REGISTER_METADATA(mlt_service_producer_type, "gifdec", metadata, "producer_gifdec.yml");
}
