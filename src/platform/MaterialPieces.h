#pragma once

#include <vector>

#include "platform/Math.h"

namespace platform {

class MeshDrawer;

// One picture piece of a mesh drawer's material, in the object's own units (y up); the part of
// the picture it shows is given as fractions of its width and height, from the top left.
struct MaterialPiece {
    float left = 0, bottom = 0, right = 0, top = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Color tint;
    bool roundedBox = false;  // no picture: a plain rounded box in the tint
};

// What the game's materials show. "bar": the picture uncovered from the left to "_LerpCharge"
// (lighter: the part still moving) and to "_LerpFill" over it. "load": the picture from the
// bottom up to "_Load". Any other material: the whole picture in the colour. Without a picture,
// bars and meters are rounded boxes.
[[nodiscard]] std::vector<MaterialPiece> MaterialPieces(const MeshDrawer& mesh);

}  // namespace platform
