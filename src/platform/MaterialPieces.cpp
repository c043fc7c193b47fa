/*
 * Turns a mesh drawer's material name, float parameters, size and colour into rectangles to draw,
 * in back-to-front order. Geometry and picture fractions are cut by the same amount, so a partial
 * fill uncovers the picture instead of squeezing it. The list is empty when nothing shows: a zero
 * fill, or another material without a picture.
 */
#include "platform/MaterialPieces.h"

#include "platform/MeshDrawer.h"

namespace platform {
namespace {

// Half way to white with alpha kept: a channel of 0.2 becomes 0.6.
Color lighter(Color c) {
    return {Lerp(c.r, 1, 0.5f), Lerp(c.g, 1, 0.5f), Lerp(c.b, 1, 0.5f), c.a};
}

}  // namespace

std::vector<MaterialPiece> MaterialPieces(const MeshDrawer& mesh) {
    const float left = -mesh.size.x / 2, right = mesh.size.x / 2;
    const float bottom = -mesh.size.y / 2, top = mesh.size.y / 2;
    const bool picture = mesh.sprite.IsSet();
    const Color color = mesh.GetColor();
    std::vector<MaterialPiece> pieces;

    if (mesh.material == "bar") {
        auto fillTo = [&](float fraction, Color tint) {
            if (fraction <= 0) {
                return;
            }
            MaterialPiece piece;
            piece.left = left;
            piece.bottom = bottom;
            // With size.x 4 and fraction 0.25 the piece runs from -2 to -1, and u1 is 0.25 as
            // well.
            piece.right = left + (right - left) * fraction;
            piece.top = top;
            piece.u1 = picture ? fraction : 1;
            piece.tint = tint;
            piece.roundedBox = !picture;
            pieces.push_back(piece);
        };
        // The charge is the part still moving; the settled fill is drawn over it.
        fillTo(Clamp01(mesh.GetFloat("_LerpCharge")), lighter(color));
        fillTo(Clamp01(mesh.GetFloat("_LerpFill")), color);
    } else if (mesh.material == "load") {
        const float load = Clamp01(mesh.GetFloat("_Load"));
        if (load > 0) {
            MaterialPiece piece;
            piece.left = left;
            piece.bottom = bottom;
            piece.right = right;
            piece.top = bottom + (top - bottom) * load;
            // v counts from the top while y grows upwards, so a load of 0.25 shows rows 0.75 to 1.
            piece.v0 = picture ? 1 - load : 0;  // the picture's bottom rows
            piece.tint = color;
            piece.roundedBox = !picture;
            pieces.push_back(piece);
        }
    } else if (picture) {
        MaterialPiece piece;
        piece.left = left;
        piece.bottom = bottom;
        piece.right = right;
        piece.top = top;
        piece.tint = color;
        pieces.push_back(piece);
    }
    return pieces;
}

}  // namespace platform
