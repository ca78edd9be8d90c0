// The yardstick for start-up: a minimal SDL program that shows one frame
// through the window's surface (SDL's plain framebuffer, no renderer, no
// GL) and ends, or stays HOLD_MS milliseconds first so that its memory can
// be read. scripts/startup_cost.sh measures it beside the programs.
// Usage: bench_first_frame WIDTH [HOLD_MS]
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s WIDTH [HOLD_MS]\n", argv[0]);
    return 2;
  }
  const int width = std::atoi(argv[1]), hold = argc > 2 ? std::atoi(argv[2]) : 0;
  if (width <= 0 || hold < 0) return 2;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, width * 3 / 4, 0);
  SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!s || s->format->BytesPerPixel != 4) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  // A picture the CPU makes, as the programs' frames are.
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = 0xFF000000u | static_cast<uint32_t>((x ^ y) & 0xFF);
  }
  SDL_UnlockSurface(s);
  SDL_UpdateWindowSurface(window);
  if (hold > 0) {
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(hold);
    SDL_Event e;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), end)) SDL_WaitEventTimeout(&e, 50);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
