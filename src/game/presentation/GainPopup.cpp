#include "game/presentation/GainPopup.h"

#include "platform/Scene.h"

void GainPopup::Setup(int /*amount*/, platform::Color /*color*/) {
    scene().Destroy(gameObject());
}
