/*
 * Keeps a switch's picture and a mixer volume in step with a stored setting that subclasses
 * supply.
 */
#include "game/presentation/SettingSwitch.h"

#include "game/board/FieldManager.h"
#include "platform/AudioMixer.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"

void SettingSwitch::Start() {
    // Applies the stored choice at startup, so the mixer matches it before any press.
    updateState(storedSetting());
}

// Changes picture and volume only; storing is left to OnPointerUp.
void SettingSwitch::updateState(bool b) {
    if (platform::SpriteDrawer* picture = switchSprite.get()) {
        picture->sprite = b ? on : off;
    }
    platform::AudioMixer& target = mixer != nullptr ? *mixer : scene().mixer;
    target.SetFloat(mixerParameter(), b ? OnDecibels : OffDecibels);
}

void SettingSwitch::OnPointerUp() {
    const bool turned = !storedSetting();
    storeSetting(turned);
    updateState(turned);
    FieldManager::Instance().PlayTapSound();
}
