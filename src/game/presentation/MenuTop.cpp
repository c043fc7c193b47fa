/*
 * Switches the berry counter on or off, apart from the strip's slide.
 */
#include "game/presentation/MenuTop.h"

#include "platform/SceneObject.h"

void MenuTop::ShowCrops(bool b) {
    if (platform::SceneObject* counter = cropInfo.get()) {
        counter->SetActive(b);
    }
}
