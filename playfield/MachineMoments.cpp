/*
 * Stores each moment in a fixed ring, where the 65th overwrites the first.
 */
#include "playfield/MachineMoments.h"

namespace game {

void MachineMoments::Record(const MachineMoment& moment) {
    ring_[recorded_ % kCapacity] = moment;
    ++recorded_;
}

}  // namespace game
