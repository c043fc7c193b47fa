/*
 * Translates between pictures written top row first and the board string, which runs column by
 * column from the bottom after a two-character size prefix. Both directions rely on cell (x, y)
 * starting at 2 + 2 * (x * 5 + y), so they must change together. The remaining helpers resolve a
 * turn and read the range overlay on the live scene, so a board has to be loaded before they are
 * called.
 */
#include "game/turns/TurnFixture.h"

#include <sstream>
#include <vector>

#include "game/turns/HumanArea.h"
#include "game/turns/TurnManager.h"

std::string TurnFixture::Picture(const std::vector<std::string>& rowsFromTop) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& row : rowsFromTop) {
        std::istringstream in(row);
        std::vector<std::string> cells;
        std::string cell;
        while (in >> cell) {
            cells.push_back(cell == "." ? "00" : cell);
        }
        rows.push_back(cells);
    }
    std::string board = "55";
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            // 4 - y undoes the top-first order: the picture's first cell is (0, 4) and lands at
            // offset 10. A missing row or cell makes at() throw, while surplus ones are ignored.
            board += rows.at(static_cast<std::size_t>(4 - y)).at(static_cast<std::size_t>(x));
        }
    }
    return board;
}

std::string TurnFixture::BoardPicture() const {
    const std::string board = Board();
    std::string picture;
    for (int y = 4; y >= 0; --y) {
        picture += "\n";
        for (int x = 0; x < 5; ++x) {
            const std::string cell = board.substr(static_cast<std::size_t>(2 + 2 * (x * 5 + y)), 2);
            picture += (cell == "00" ? std::string(" .") : cell) + " ";
        }
    }
    return picture;
}

bool TurnFixture::ResolveTurn() {
    bool hadFight = false;
    TurnManager::Instance().CallEndCurrentTurn(&Data(), hadFight);
    Manager().CallPrepareNewTurn();
    Frame();
    return hadFight;
}

int TurnFixture::OverlayEntry(int x, int y) const {
    const HumanArea* area = Manager().humanArea[x][y].get();
    if (area == nullptr) {
        return -1;
    }
    int shown = -1;
    for (std::size_t i = 0; i < area->texVars.size(); ++i) {
        if (area->texVars[i] && area->texVars[i]->activeSelf()) {
            if (shown >= 0) {
                return -1;
            }
            shown = static_cast<int>(i);
        }
    }
    return shown;
}
