// The least an SDL program can do to show the game's window: open it, present one cleared frame,
// and leave. Start-up of the game is measured against this.
#include <cstdio>

#include "BareWindow.h"

int main(int, char**) {
    BareWindow bare;
    if (!bare.Open()) {
        return 1;
    }
    bare.Present();
    // The measuring script times the start until this line.
    std::puts("presented");
    std::fflush(stdout);
    bare.Close();
    SDL_Quit();
    return 0;
}
