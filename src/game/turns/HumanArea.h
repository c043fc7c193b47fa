#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
}
class FieldManager;

// The attack-range overlay of one cell: a covered cell shows the shape that joins it to its
// covered neighbours.
class HumanArea : public platform::Component {
public:
    platform::Handle<FieldManager> fieldManager;
    // Entry 0 is an uncovered cell, 1 to 16 a covered cell by the shape of its covered neighbours
    // (16: all four covered).
    std::vector<platform::Handle<platform::SceneObject>> texVars;
    // Pieces of outline drawn over every cell's mat, where an open side's rim runs on into the
    // next cell to turn an inside corner: in that cell its mat would cover them. Two a side (left,
    // up, right, down), towards its first and its second neighbouring side in that order; each
    // shows where its side is open and that neighbouring side covered. Optional.
    std::vector<platform::Handle<platform::SceneObject>> cornerPieces;

    // The neighbouring sides of a side, in the order of `cornerPieces`: left and up and right and
    // down are 0 to 3.
    static constexpr int kBeside[4][2] = {{1, 3}, {0, 2}, {1, 3}, {0, 2}};

    // `dirs` tells which neighbours are covered: left, up, right, down.
    void UpdateTexture(int damageOnItself, const std::vector<bool>& dirs);
    // Whether both lists are there and hold the same values.
    [[nodiscard]] static bool IsCopyTo(const std::vector<bool>* from, const std::vector<bool>* to);

    // The entry shown for a cell, or 0 for an uncovered one.
    [[nodiscard]] static int ChooseEntry(int damageOnItself, const std::vector<bool>& dirs);

private:
    int shownEntry = -1;  // none set yet
};
