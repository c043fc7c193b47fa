#include "game/turns/HumanArea.h"

#include <array>

#include "platform/SceneObject.h"

namespace {

struct Shape {
    std::vector<bool> dirs;  // left, up, right, down
    int entry;
};

// Tried in this order; the first equal shape wins. A cell covered on all four sides has a shape of
// its own, with no border: the left-and-right shape would draw borders through the middle of a
// covered area.
const std::array<Shape, 16>& shapes() {
    static const std::array<Shape, 16> table{{
        {{true, true, true, true}, 16},
        {{true, false, false, false}, 1},
        {{false, true, false, false}, 2},
        {{false, false, true, false}, 3},
        {{false, false, false, true}, 4},
        {{true, true, false, false}, 5},
        {{false, true, true, false}, 6},
        {{false, false, true, true}, 7},
        {{true, false, false, true}, 8},
        {{true, false, true, false}, 9},
        {{false, true, false, true}, 10},
        {{true, true, true, false}, 11},
        {{false, true, true, true}, 12},
        {{true, false, true, true}, 13},
        {{true, true, false, true}, 14},
        {{false, false, false, false}, 15},
    }};
    return table;
}

}  // namespace

bool HumanArea::IsCopyTo(const std::vector<bool>* from, const std::vector<bool>* to) {
    if (from == nullptr || to == nullptr || from->size() != to->size()) {
        return false;
    }
    return *from == *to;
}

int HumanArea::ChooseEntry(int damageOnItself, const std::vector<bool>& dirs) {
    if (damageOnItself < 1 || dirs.size() != 4) {
        return 0;
    }
    // The shapes' first matches, by the four neighbours as bits: every cell asks, every turn.
    static const std::array<int, 16> byNeighbours = [] {
        std::array<int, 16> entries{};
        entries.fill(-1);
        for (const Shape& shape : shapes()) {
            const int bits =
                shape.dirs[0] | shape.dirs[1] << 1 | shape.dirs[2] << 2 | shape.dirs[3] << 3;
            if (entries[bits] < 0) {
                entries[bits] = shape.entry;
            }
        }
        return entries;
    }();
    const int entry = byNeighbours[dirs[0] | dirs[1] << 1 | dirs[2] << 2 | dirs[3] << 3];
    return entry < 0 ? 0 : entry;
}

void HumanArea::UpdateTexture(int damageOnItself, const std::vector<bool>& dirs) {
    const int chosen = ChooseEntry(damageOnItself, dirs);
    // Every cell asks every turn and most keep their shape, so only a change touches the
    // shapes; the first call sets them all, whatever the template left shown.
    if (chosen == shownEntry) {
        return;
    }
    auto show = [this](int entry, bool active) {
        if (entry >= 0 && static_cast<std::size_t>(entry) < texVars.size()) {
            if (platform::SceneObject* shape = texVars[static_cast<std::size_t>(entry)].get()) {
                shape->SetActive(active);
            }
        }
    };
    if (shownEntry < 0) {
        for (std::size_t i = 0; i < texVars.size(); ++i) {
            show(static_cast<int>(i), false);
        }
    } else {
        show(shownEntry, false);
    }
    show(chosen, true);
    shownEntry = chosen;
    // A shape stands for one set of covered neighbours, so the pieces change only with it.
    for (std::size_t piece = 0; piece < cornerPieces.size() && piece < 8; ++piece) {
        if (platform::SceneObject* object = cornerPieces[piece].get()) {
            const auto side = piece / 2;
            const auto beside = static_cast<std::size_t>(kBeside[side][piece % 2]);
            object->SetActive(chosen > 0 && !dirs[side] && dirs[beside]);
        }
    }
}
