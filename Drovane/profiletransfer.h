#ifndef PROFILETRANSFER_H
#define PROFILETRANSFER_H

#include "drovane_global.h"

#include <framework/mlt_types.h>

namespace Mlt {

class Profile;
class Service;

// Moves what MLT made under one profile onto another.
//
// Every service reads the video mode through the profile it was made under
// (its "_profile"), so a project loaded under a profile of its own, away
// from the engine's while the window still reads that one, must afterwards
// read the engine's: a change of video mode reaches only the services that
// read the engine's profile.
class DROVANE_EXPORT ProfileTransfer
{
public:
    // Gives to every value of the mode that from holds, the description
    // and whether the mode was chosen (explicit) included.
    static void copyValues(const Mlt::Profile& from, Mlt::Profile& to);
    // Makes every service reachable from root that reads from read to
    // instead: filters, the clips of playlists and their parents, the tracks
    // and the transitions of tractors, the sources and links of chains.
    // Returns how many services were moved.
    static int moveServices(Mlt::Service& root, mlt_profile from, mlt_profile to);

private:
    ProfileTransfer() = delete;
};

} // namespace Mlt

#endif // PROFILETRANSFER_H
