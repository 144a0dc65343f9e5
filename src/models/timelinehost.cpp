#include "timelinehost.h"

// Defined here so that the interface's virtual table has one home.
TimelineHost::~TimelineHost() = default;
