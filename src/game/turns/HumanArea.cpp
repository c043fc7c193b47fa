#include "game/turns/HumanArea.h"

void HumanArea::UpdateTexture(int /*damageOnItself*/, const std::vector<bool>& /*dirs*/) {}
