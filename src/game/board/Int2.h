#pragma once

// A board position or an offset on the board.
class Int2 {
public:
    Int2() = default;
    Int2(int x, int y) : x(x), y(y) {}

    int x = 0;
    int y = 0;

    friend bool operator==(const Int2&, const Int2&) = default;
};
