#pragma once

#include "platform/Sprite.h"

// One medal of a statistic bar. The width is the length of its own segment, not a running total:
// the segment starts where the widths of the medals before it add up to.
struct ProgressMedal {
    platform::Sprite medal;
    float scoreToReach = 0;
};
