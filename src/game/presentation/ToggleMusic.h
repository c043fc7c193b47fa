/*
 * Ties the shared switch behaviour to the stored music setting and the mixer's MusicVolume
 * parameter.
 */
#pragma once

#include "game/presentation/SettingSwitch.h"

// Turns the music on and off.
class ToggleMusic : public SettingSwitch {
protected:
    [[nodiscard]] bool storedSetting() const override;
    void storeSetting(bool b) const override;
    [[nodiscard]] std::string_view mixerParameter() const override { return "MusicVolume"; }
};
