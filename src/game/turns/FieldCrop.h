#pragma once

#include <vector>

#include "game/board/FieldBase.h"
#include "game/board/TexState.h"
#include "platform/Sprite.h"

class FieldCrop : public FieldBase {
public:
    [[nodiscard]] FieldType fieldType() const override { return FieldType::Crop; }
    void UpdateTexture() override;

    // One per growth stage; the last is ripe.
    std::vector<platform::Sprite> texStates;
};
