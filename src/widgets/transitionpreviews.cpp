#include "transitionpreviews.h"

#include <QtGlobal>

void initTransitionPreviews()
{
    // A resource compiled into a static library has no static initialiser
    // the linker would keep, so it is registered by hand, once.
    static const bool registered = [] {
        Q_INIT_RESOURCE(transitionpreviews);
        return true;
    }();
    Q_UNUSED(registered)
}
