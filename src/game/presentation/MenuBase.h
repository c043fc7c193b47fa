#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

// A menu panel that slides between a hidden and a shown local position. Hiding runs at twice the
// speed of showing, so a panel gets out of the way quickly.
class MenuBase : public platform::Component {
public:
    float showDuration = 1;
    platform::Vec3 hidePos;
    platform::Vec3 showPos;

    // Jumps to the end position at once.
    virtual void ShowImmediate(bool showing);
    // Sets the slide target; the per-frame step moves the panel there.
    virtual void Show(bool showing);

    [[nodiscard]] bool Showing() const { return showing; }
    [[nodiscard]] bool FullyExpanded() const { return showLerp >= 1; }
    [[nodiscard]] float ShowLerp() const { return showLerp; }

protected:
    void Update() override;
    virtual void updateAnimation();

    float showLerp = 0;
    bool showing = false;

private:
    [[nodiscard]] float curvePart() const;

    // How much of the way the panel stands out (0 hidden, 1 shown). Showing and hiding follow
    // different curves, so a slide that turns mid-way starts off its new curve: the gap is
    // carried from where it turned and closes as the slide reaches its end, so the panel never
    // leaps.
    float shownPart = 0;
    float turnGap = 0;
    float turnLerp = 0;
};
