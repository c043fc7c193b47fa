#pragma once

#include <string_view>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sprite.h"

namespace platform {
class AudioMixer;
class SpriteDrawer;
}  // namespace platform

// A menu switch for one stored sound setting. The stored setting is its only state: it is read
// when the switch starts and at every press, and applied to the mixer as full volume or silence.
class SettingSwitch : public platform::Component {
public:
    static constexpr float OnDecibels = 0;
    static constexpr float OffDecibels = -80;

    platform::Sprite on;
    platform::Sprite off;
    platform::Handle<platform::SpriteDrawer> switchSprite;
    // The mixer that takes the volume; the scene's own when none is wired.
    platform::AudioMixer* mixer = nullptr;

    void updateState(bool b);

protected:
    void Start() override;
    void OnPointerUp() override;

    [[nodiscard]] virtual bool storedSetting() const = 0;
    virtual void storeSetting(bool b) const = 0;
    [[nodiscard]] virtual std::string_view mixerParameter() const = 0;
};
