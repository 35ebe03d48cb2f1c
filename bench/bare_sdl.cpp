// The floor the game's start and memory are measured against: a bare SDL2
// program that opens a window of the game's size, creates a renderer and
// presents one frame (or N with --frames N), then quits. It prints the same
// "first frame presented at T s" line as `sitecrew --frames N`, T on the
// steady (monotonic) clock, so bench/window_measure.sh can time both from
// the moment it starts them.
//
// usage: bare_sdl [--frames N] [--render-driver NAME]
//   --render-driver picks SDL's renderer ("opengles2", "opengl", "software");
//   by default SDL picks, as a bare program would.

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double steady_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 1;
    const char* driver = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end || frames < 1) {
                std::fprintf(stderr, "bare_sdl: bad frame count \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--render-driver") == 0 && i + 1 < argc) {
            driver = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bare_sdl [--frames N] [--render-driver NAME]\n");
            return 2;
        }
    }
    if (driver) SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "bare_sdl: cannot create a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        std::fprintf(stderr, "bare_sdl: cannot create a renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    for (long f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 90, 170, 230, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (f == 0)
            std::fprintf(stderr, "bare_sdl: first frame presented at %.6f s (video %s, renderer %s)\n",
                         steady_seconds(), SDL_GetCurrentVideoDriver(), info.name ? info.name : "?");
        if (frames > 1) SDL_Delay(16);   // about the game's 60 Hz cap
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
