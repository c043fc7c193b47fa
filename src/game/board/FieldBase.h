#pragma once

#include <typeinfo>

#include "game/board/FieldType.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
class SpriteDrawer;
}  // namespace platform
class FieldManager;

// The common state and operations of every tile kind. A tile's object has a top face that rises
// with its height, a stretch column scaled by the height, a fixed bottom, and its collision shape.
class FieldBase : public platform::Component {
public:
    static constexpr float fieldHeightSpeed = 8.0f;
    static constexpr float popupDuration = 0.2f;
    static constexpr float shakeDuration = 0.35f;

    platform::Handle<platform::SpriteDrawer> fieldTop;
    platform::Handle<FieldManager> fieldManager;
    int x = -1;
    int y = -1;
    int customValue = 0;
    int damageByHuman = 0;
    int damageByMonster = 0;
    bool hasBeenActivated = false;

    // Wired by the tile's template.
    void SetParts(platform::SpriteDrawer& top, platform::SceneObject& stretch,
                  platform::SceneObject& bottom);

    [[nodiscard]] virtual FieldType fieldType() const = 0;
    virtual void Setup(FieldType type, int x, int y, int customValue);
    virtual void IncrementCustomValue();
    virtual bool ActionTap();
    virtual bool ActionRaise();
    [[nodiscard]] virtual bool IsUsable() const;
    virtual void TakeTurn();
    [[nodiscard]] virtual int GetDifficultyModulator() const;
    virtual void TakeDamage();
    virtual void UpdateHeight();
    virtual void UpdatePopupScale();
    virtual void UpdateTexture() = 0;
    virtual void SetHeight(float height);

    void Activate();
    void ResetDamage();
    void BumpHeight();
    // A refused action: the top face shakes from side to side for a moment.
    void Shake();
    [[nodiscard]] bool IsShaking() const { return shakeLeft > 0; }

    [[nodiscard]] float CurrentHeight() const { return currentHeightLerp; }
    [[nodiscard]] float PopupProgress() const { return popupLerp; }

protected:
    platform::Handle<platform::SceneObject> fieldStretch;
    platform::Handle<platform::SceneObject> fieldBottom;

private:
    void applyHeight();
    void applyShake();

    float currentHeightLerp = 0;
    bool heightHasBeenSet = false;
    float popupLerp = 0;
    float shakeLeft = 0;
};

// The tile as the class of its kind, or none. A tile is nearly always exactly of that class,
// which its type tells at a glance; anything else takes the full cast.
template <class Kind>
[[nodiscard]] Kind* AsKind(FieldBase& field) {
    if (typeid(field) == typeid(Kind)) {
        return static_cast<Kind*>(&field);
    }
    return dynamic_cast<Kind*>(&field);
}
