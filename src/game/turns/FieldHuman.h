#pragma once

#include <vector>

#include "game/board/FieldBase.h"
#include "game/board/TexState.h"
#include "platform/Sprite.h"

class FieldHuman : public FieldBase {
public:
    [[nodiscard]] FieldType fieldType() const override { return FieldType::Human; }
    void UpdateTexture() override;

    // One per level; the last is the castle.
    std::vector<platform::Sprite> texStates;
};
