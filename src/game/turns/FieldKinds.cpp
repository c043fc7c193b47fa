/*
 * Chooses the top sprite of each kind of tile from its customValue. Values outside the sprite list
 * are clamped to its ends, so 5 with four sprites shows the last one, at index 3. A chest's
 * texture update does nothing.
 */
#include "game/turns/FieldChest.h"
#include "game/turns/FieldCrop.h"
#include "game/turns/FieldEmpty.h"
#include "game/turns/FieldHuman.h"
#include "game/turns/FieldMonster.h"
#include "platform/Math.h"
#include "platform/SpriteDrawer.h"

namespace {

void show(const platform::Handle<platform::SpriteDrawer>& top,
          const std::vector<platform::Sprite>& sprites, int value) {
    if (sprites.empty()) {
        return;
    }
    const int k = platform::Clamp(value, 0, static_cast<int>(sprites.size()) - 1);
    // An unset sprite or a missing drawer leaves the current picture alone.
    if (platform::SpriteDrawer* drawer = top.get(); drawer != nullptr && sprites[k].IsSet()) {
        drawer->sprite = sprites[k];
    }
}

}  // namespace

void FieldEmpty::UpdateTexture() {
    show(fieldTop, texStates, customValue);
}
void FieldCrop::UpdateTexture() {
    show(fieldTop, texStates, customValue);
}
void FieldHuman::UpdateTexture() {
    show(fieldTop, texStates, customValue);
}
void FieldMonster::UpdateTexture() {
    if (!texStates.empty()) {
        const int k = platform::Clamp(customValue, 0, static_cast<int>(texStates.size()) - 1);
        // A monster's strength picks the state, and the fixed 0 picks that state's first frame.
        show(fieldTop, texStates[k].sprites, 0);
    }
}
void FieldChest::UpdateTexture() {}
