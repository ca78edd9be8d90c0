#include "platform/sdl/window_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/expand.h"
#include "platform/keyboard.h"
#include "platform/options.h"
#include "platform/viewer.h"

namespace {

// PC scan codes of the extended keys, sent as 0 then the code.
int scan_code(SDL_Keycode sym, Uint16 mod) {
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return 59 + (sym - SDLK_F1);
  switch (sym) {
    case SDLK_UP: return 72;
    case SDLK_LEFT: return 75;
    case SDLK_RIGHT: return 77;
    case SDLK_DOWN: return 80;
    case SDLK_HOME: return 71;
    case SDLK_END: return 79;
    case SDLK_PAGEUP: return 73;
    case SDLK_PAGEDOWN: return 81;
    case SDLK_INSERT: return 82;
    case SDLK_DELETE: return 83;
    default: break;
  }
  if (mod & KMOD_NUM) return 0;  // the keypad types digits (as text)
  switch (sym) {
    case SDLK_KP_8: return 72;
    case SDLK_KP_4: return 75;
    case SDLK_KP_6: return 77;
    case SDLK_KP_2: return 80;
    case SDLK_KP_7: return 71;
    case SDLK_KP_1: return 79;
    case SDLK_KP_9: return 73;
    case SDLK_KP_3: return 81;
    case SDLK_KP_0: return 82;
    case SDLK_KP_PERIOD: return 83;
    default: return 0;
  }
}

// The window's first size: the picture at 4:3, doubled when it is small,
// made smaller when the desktop is.
void first_size(int width, int* w, int* h) {
  *w = width;
  *h = width * 3 / 4;
  if (*w < 640) {
    int k = 640 / *w;
    *w *= k;
    *h *= k;
  }
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 64) {
    int room_h = usable.h - 48;  // title bar and borders
    if (*w > usable.w || *h > room_h) {
      double s = std::min(static_cast<double>(usable.w) / *w, static_cast<double>(room_h) / *h);
      *w = static_cast<int>(*w * s);
      *h = static_cast<int>(*h * s);
    }
  }
}

// Starts SDL's video on a real display: the one that WAYLAND_DISPLAY or
// DISPLAY names, or whatever SDL_VIDEODRIVER asks for. Never SDL's
// offscreen fallback, which would run the program with nothing to see.
bool start_video(std::string* reason) {
  // Ctrl+C is the platform's (it becomes the ending key), not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (std::getenv("SDL_VIDEODRIVER")) {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    *reason = SDL_GetError();
    return false;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(display && *display) && !(wayland && *wayland)) {
    *reason = "DISPLAY is not set";
    return false;
  }
  for (const char* driver : {"wayland", "x11"}) {
    if (driver[0] == 'w' ? !(wayland && *wayland) : !(display && *display)) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    std::string sdl = SDL_GetError();
    *reason = driver[0] == 'x' ? std::string("no X display at ") + display + ": " + sdl
                               : std::string("no Wayland display at ") + wayland + ": " + sdl;
  }
  return false;
}

class sdl_window : public window {
 public:
  ~sdl_window() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }

  bool open(int width, int height, std::string* reason);

  void present(const uint8_t* pixels, const uint32_t* colours) override {
    void* out = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &out, &pitch) != 0) return;
    size_t row = static_cast<size_t>(width_);
    if (static_cast<size_t>(pitch) == row * 4) {
      expand_pixels(pixels, static_cast<uint32_t*>(out), row * height_, colours);
    } else {
      for (int y = 0; y < height_; ++y)
        expand_pixels(pixels + y * row,
                      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + y * pitch), row,
                      colours);
    }
    SDL_UnlockTexture(texture_);
    draw();
  }

  void poll() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
  }

  bool wait_event(int timeout_ms) override {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeout_ms)) {
      handle(e);
      poll();
    }
    return true;
  }

  bool paced() const override { return true; }

 private:
  void set_fullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
      fullscreen_ = on;
    SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  }

  // The largest 4:3 rectangle centred in the output: every mode is shown at
  // 4:3 (320x200 too, as on the monitors it was made for), black bars around.
  SDL_Rect letterbox() const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    int w = ow, h = static_cast<int>(static_cast<int64_t>(ow) * 3 / 4);
    if (h > oh) {
      h = oh;
      w = static_cast<int>(static_cast<int64_t>(oh) * 4 / 3);
    }
    return SDL_Rect{(ow - w) / 2, (oh - h) / 2, w, h};
  }

  // Shows the texture as it stands (after a resize or an uncovering too).
  void draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dst = letterbox();
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

  // Keys that type no text. Characters come as text input, so that Shift
  // and the keyboard layout give the right ones.
  void key_down(const SDL_KeyboardEvent& k) {
    SDL_Keycode sym = k.keysym.sym;
    Uint16 mod = k.keysym.mod;
    bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    // The fullscreen toggles belong to the window, never to the program.
    if (sym == SDLK_F11 || (enter && (mod & KMOD_ALT))) {
      if (!k.repeat) set_fullscreen(!fullscreen_);
      return;
    }
    // So do the screenshot keys and Pause.
    if (sym == SDLK_F12 || sym == SDLK_PRINTSCREEN || sym == SDLK_PAUSE) {
      if (!k.repeat) viewer_key(sym == SDLK_PAUSE ? viewer::pause : viewer::screenshot);
      return;
    }
    if (enter) return push_key(key_enter);
    switch (sym) {
      case SDLK_ESCAPE: return push_key(key_esc);
      case SDLK_BACKSPACE: return push_key(key_backspace);
      case SDLK_TAB: return push_key(key_tab);
      default: break;
    }
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z)
      return push_key(1 + (sym - SDLK_a));  // control codes, as on the PC
    if (int scan = scan_code(sym, mod)) push_extended_key(scan);
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:  // the window was closed: the key that ends the program
        push_key(key_esc);
        break;
      case SDL_KEYDOWN: key_down(e.key); break;
      case SDL_TEXTINPUT:
        if (SDL_GetModState() & KMOD_CTRL) break;  // taken as a control code
        for (const char* p = e.text.text; *p; ++p) {
          unsigned char c = static_cast<unsigned char>(*p);
          if (c >= 32 && c < 127) push_key(c);
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_EXPOSED)
          draw();
        break;
      default: break;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  bool fullscreen_ = false;
};

bool sdl_window::open(int width, int height, std::string* reason) {
  // Once started, the video system stays up until the process ends:
  // shutting it down unloads the GL drivers, and the buffers they keep for
  // the process would then show as leaks of no known origin.
  static bool started = false;
  if (!started && !(started = start_video(reason))) return false;
  auto give_up = [&] {
    *reason = SDL_GetError();
    if (reason->empty()) *reason = "the video system did not start";
    return false;
  };
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  width_ = width;
  height_ = height;
  fullscreen_ = options.fullscreen;
  int w = 0, h = 0;
  first_size(width, &w, &h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(options.program, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             flags);
  if (!window_) return give_up();
  SDL_SetWindowMinimumSize(window_, 160, 120);

  // Vsync keeps the picture whole; the retrace clock sets the pace. When
  // the clock runs faster than the monitor, vsync would hold it back, so
  // then it is left off.
  SDL_DisplayMode desktop;
  int refresh = SDL_GetDesktopDisplayMode(0, &desktop) == 0 ? desktop.refresh_rate : 0;
  bool vsync = options.fps > 0 && (refresh == 0 || options.fps <= refresh + 1);
  renderer_ = SDL_CreateRenderer(window_, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return give_up();
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (!texture_) return give_up();
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  SDL_StartTextInput();
  return true;
}

}  // namespace

std::unique_ptr<window> open_sdl_window(int width, int height, std::string* reason) {
  auto w = std::make_unique<sdl_window>();
  if (!w->open(width, height, reason)) return nullptr;
  return w;
}
