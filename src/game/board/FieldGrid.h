#pragma once

#include <vector>

#include "platform/Handle.h"

class FieldBase;

// The board: a 2-D grid of tiles indexed [x, y], x first. A cell holds one tile or none; a grid
// of no cells stands for a missing board.
class FieldGrid {
public:
    FieldGrid() = default;
    FieldGrid(int width, int height)
        : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height)) {}

    // The length along x (dimension 0) or y (dimension 1).
    [[nodiscard]] int GetLength(int dimension) const { return dimension == 0 ? width_ : height_; }
    [[nodiscard]] bool HasCells() const { return !cells_.empty(); }
    [[nodiscard]] bool Contains(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    // The tile in the cell; none for an empty cell, a cell off the grid, or a destroyed tile.
    [[nodiscard]] FieldBase* Get(int x, int y) const {
        return Contains(x, y) ? cells_[index(x, y)].get() : nullptr;
    }
    void Set(int x, int y, FieldBase* field) {
        if (Contains(x, y)) {
            cells_[index(x, y)] = platform::Handle<FieldBase>(field);
        }
    }

    // Visits every tile, x outer and y inner; the order matters wherever a first match counts.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (int x = 0; x < width_; ++x) {
            for (int y = 0; y < height_; ++y) {
                if (FieldBase* field = Get(x, y)) {
                    visit(*field, x, y);
                }
            }
        }
    }

private:
    [[nodiscard]] std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(x * height_ + y);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<platform::Handle<FieldBase>> cells_;
};
