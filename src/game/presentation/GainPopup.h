#pragma once

#include "platform/Component.h"
#include "platform/Curve.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {
class TextLabel;
}

// A signed number that pops up over the board where score or berries were gained, grows and
// rises along two designer curves, and then removes itself.
class GainPopup : public platform::Component {
public:
    float duration = 1;
    platform::Curve scaleCurve;
    platform::Curve heightCurve;
    platform::Handle<platform::TextLabel> textFront;
    platform::Handle<platform::TextLabel> textBack;

    void Setup(int amount, platform::Color color);

    [[nodiscard]] float Lerp() const { return lerp; }
    [[nodiscard]] bool Lerping() const { return lerping; }

protected:
    void Update() override;

private:
    float lerp = 0;
    bool lerping = false;
};
