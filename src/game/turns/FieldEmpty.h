#pragma once

#include <vector>

#include "game/board/FieldBase.h"
#include "game/board/TexState.h"
#include "platform/Sprite.h"

class FieldEmpty : public FieldBase {
public:
    [[nodiscard]] FieldType fieldType() const override { return FieldType::Empty; }
    void UpdateTexture() override;

    [[nodiscard]] bool AbleToSpawnOn() const { return customValue <= 0; }

    // Plain ground, then the three marker stages of a coming monster.
    std::vector<platform::Sprite> texStates;
};
