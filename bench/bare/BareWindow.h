#pragma once

#include <SDL.h>

// The game's window as the least SDL program opens it: the same size and flags, SDL's software
// renderer (or, asked for, its accelerated one), nothing else. The baselines of the
// measurements are taken on it.
struct BareWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    // False when SDL could not open it.
    bool Open(Uint32 rendererFlags = SDL_RENDERER_SOFTWARE, int width = 540, int height = 960) {
        if ((rendererFlags & SDL_RENDERER_SOFTWARE) != 0) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return false;
        }
        window = SDL_CreateWindow("Berry Keep", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        renderer = window != nullptr ? SDL_CreateRenderer(window, -1, rendererFlags) : nullptr;
        return renderer != nullptr;
    }
    // A frame cleared to the game's background and presented.
    void Present() const {
        SDL_SetRenderDrawColor(renderer, 250, 240, 222, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    void Close() {
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        renderer = nullptr;
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};
