#pragma once

#include <memory>
#include <vector>

#include "game/tutorial/Restriction.h"
#include "platform/Component.h"
#include "platform/Curve.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
}  // namespace platform
class FieldBase;
class TurnRestriction;

// The hand that shows one of the moves the tutorial allows: it taps down onto a tile or pulls up
// from it, while a highlight marks the tile's top. It moves on to the next kind of move every
// 2 s and then stays on the last one.
class HintHand : public platform::Component {
public:
    static constexpr float stepDuration = 2.0f;

    platform::Handle<platform::SceneObject> hintHand;
    platform::Handle<platform::SceneObject> hintFieldTop;
    // How far above the tile top a pull ends and a tap starts.
    float raiseHeight = 1.3f;
    float tapHeight = 0.4f;
    // Gesture progress over the seconds since the gesture began.
    platform::Curve raiseCurve;
    platform::Curve tapCurve;

    // Shared with the board controller, which consumes the moves as they are made.
    void SetTurnRestriction(std::shared_ptr<TurnRestriction> restriction);

    [[nodiscard]] int CurrentIndex() const { return curIndex; }
    [[nodiscard]] float GestureTime() const { return curLerp; }
    [[nodiscard]] FieldBase* PointedField() const { return pointer.get(); }

protected:
    void Update() override;

private:
    // At most one move per tile kind and gesture: the first in list order whose tile is ready.
    [[nodiscard]] std::vector<Restriction> GetCleanList() const;
    [[nodiscard]] static bool HasMinimumCustomValue(const Restriction& res);
    [[nodiscard]] static bool TypeContained(const std::vector<Restriction>& newRes,
                                            const Restriction& oldRes);
    void switchOff();
    void showHighlight(bool shown);

    int curIndex = 0;
    float curLerp = 0;
    std::shared_ptr<TurnRestriction> turnRestriction;
    platform::Handle<FieldBase> pointer;
};
