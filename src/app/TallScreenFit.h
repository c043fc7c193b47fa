#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

// The camera on screens taller than the game's 9:16, such as 19.5:9 phones: the view keeps its
// width, so the board is as wide as before, and grows mostly upwards. The board and every button
// a thumb presses stay low on the screen, a little clear of its bottom edge (where phones keep
// their own gestures), and the rest of the extra height opens above the hint box, instead of
// equal blank bands above and below. Wider screens keep the 9:16 view in their middle.
class TallScreenFit : public platform::Component {
public:
    float designAspect = 9.0f / 16.0f;
    float designSize = 8;  // half the view's height at 9:16
    platform::Vec2 designPosition;
    float tallestAspect = 9.0f / 21.0f;  // beyond this the view is letter-boxed again
    float bottomShare = 1.0f / 3;        // of the extra height, given below the buttons
    float bottomMost = 0.8f;             // world units

protected:
    void Update() override;
};
