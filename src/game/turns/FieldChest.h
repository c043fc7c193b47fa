#pragma once

#include <vector>

#include "game/board/FieldBase.h"
#include "game/board/TexState.h"
#include "platform/Sprite.h"

class FieldChest : public FieldBase {
public:
    [[nodiscard]] FieldType fieldType() const override { return FieldType::Chest; }
    void UpdateTexture() override;
};
