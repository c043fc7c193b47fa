#pragma once

#include <vector>

#include "game/board/FieldBase.h"
#include "game/board/TexState.h"
#include "platform/Sprite.h"

class FieldMonster : public FieldBase {
public:
    [[nodiscard]] FieldType fieldType() const override { return FieldType::Monster; }
    void UpdateTexture() override;

    // One per strength, two frames each.
    std::vector<TexState> texStates;
    // Left, up, right, down.
    std::vector<platform::Handle<platform::SceneObject>> markerArrows;
};
