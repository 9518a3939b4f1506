// The quiet figure for the desktop game's waiting: a window drawn once that then only waits.
// SPDX-License-Identifier: GPL-2.0-or-later
//
// Run: build/<dir>/bench/bench_quiet_window. Opens a 640 x 480 window through SDL's software
// renderer as the game does, shows one black frame, prints "ready" and then sleeps in
// SDL_WaitEvent until the window is closed or the process is stopped. What it costs while
// it waits (CPU, wakes, memory) is the least an SDL program on this display costs, and
// bench/report.sh sets the game's own figures beside it.
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_quiet_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window =
        SDL_CreateWindow("quiet", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "bench_quiet_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("ready\n");
    std::fflush(stdout);
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
