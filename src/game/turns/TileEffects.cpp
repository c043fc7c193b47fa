/*
 * Fires particle bursts over board tiles: BurstOver places the emitter at the tile's top face,
 * then emits there.
 */
#include "game/turns/TileEffects.h"

#include "game/board/FieldBase.h"
#include "game/board/FieldManager.h"
#include "platform/ParticleEmitter.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/SpriteDrawer.h"

void BurstOver(const FieldBase* tile, platform::ParticleEmitter* emitter) {
    if (tile == nullptr || emitter == nullptr) {
        return;
    }
    // Drawn ahead of the effects check, so a burst takes one random number whether or not effects
    // are shown.
    const int count = platform::Random::Range(10, 20);
    if (const FieldManager* manager = tile->fieldManager.get();
        manager != nullptr && !manager->effectsShown) {
        return;
    }
    // A tile without a top face still gets its burst, from wherever the emitter stands.
    if (const platform::SpriteDrawer* top = tile->fieldTop.get()) {
        platform::SceneObject& object = emitter->gameObject();
        platform::SceneObject* placement = object.parent() != nullptr ? object.parent() : &object;
        placement->SetWorldPosition(top->gameObject().worldPosition());
    }
    emitter->Emit(count);
}
