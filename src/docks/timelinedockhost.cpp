#include "timelinedockhost.h"

// Defined here so that the interface's virtual table has one home.
TimelineDockHost::~TimelineDockHost() = default;
