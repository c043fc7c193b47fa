#pragma once

#include "game/presentation/SettingSwitch.h"

// Turns the sound effects on and off.
class ToggleSound : public SettingSwitch {
protected:
    [[nodiscard]] bool storedSetting() const override;
    void storeSetting(bool b) const override;
    [[nodiscard]] std::string_view mixerParameter() const override { return "SoundVolume"; }
};
