#include "host/sdl/window_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/sdl/presenter.h"
#include "host/sdl/video.h"
#include "host/x11/connection.h"
#include "pc/keyboard.h"
#include "pc/keys.h"
#include "pc/program.h"
#include "pc/viewer.h"

namespace {

// PC scan codes of the extended keys, sent as 0 then the code.
static_assert(scan_f10 == scan_f1 + 9, "F1 to F10 follow each other");
int scan_code(SDL_Keycode sym, Uint16 mod) {
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return scan_f1 + (sym - SDLK_F1);
  switch (sym) {
    case SDLK_UP: return scan_up;
    case SDLK_LEFT: return scan_left;
    case SDLK_RIGHT: return scan_right;
    case SDLK_DOWN: return scan_down;
    case SDLK_HOME: return scan_home;
    case SDLK_END: return scan_end;
    case SDLK_PAGEUP: return scan_page_up;
    case SDLK_PAGEDOWN: return scan_page_down;
    case SDLK_INSERT: return scan_insert;
    case SDLK_DELETE: return scan_delete;
    default: break;
  }
  if (mod & KMOD_NUM) return 0;  // the keypad types digits (as text)
  switch (sym) {
    case SDLK_KP_8: return scan_up;
    case SDLK_KP_4: return scan_left;
    case SDLK_KP_6: return scan_right;
    case SDLK_KP_2: return scan_down;
    case SDLK_KP_7: return scan_home;
    case SDLK_KP_1: return scan_end;
    case SDLK_KP_9: return scan_page_up;
    case SDLK_KP_3: return scan_page_down;
    case SDLK_KP_0: return scan_insert;
    case SDLK_KP_PERIOD: return scan_delete;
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

class sdl_window : public window {
 public:
  ~sdl_window() override {
    shown_.reset();  // the renderer goes before its window
    if (window_) SDL_DestroyWindow(window_);
  }

  bool open(int width, int height, std::string* reason);

  void present(const uint8_t* pixels, const uint32_t* colours) override {
    shown_->present(pixels, colours);
  }

  void poll() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
  }

  bool wait_event(int timeout_ms) override {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeout_ms)) handle(e);
    poll();
    return true;
  }

  bool paced() const override { return true; }

 private:
  void set_fullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
      fullscreen_ = on;
    SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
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
      case SDL_WINDOWEVENT: shown_->window_event(e.window); break;
      default: break;
    }
  }

  SDL_Window* window_ = nullptr;
  std::unique_ptr<presenter> shown_;
  bool fullscreen_ = false;
};

bool sdl_window::open(int width, int height, std::string* reason) {
  presenter::path path;
  if (!start_video(reason) || !choose_path(&path, reason)) return false;
  fullscreen_ = windows_wanted().fullscreen;
  int w = 0, h = 0;
  first_size(width, &w, &h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ =
      SDL_CreateWindow(program_name(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    *reason = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 160, 120);
  shown_ = std::make_unique<presenter>();
  if (!shown_->open(window_, path, width, height, reason)) return false;
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  SDL_StartTextInput();
  // Again once the window and its renderer are made: SDL and the GL
  // driver may have set a handler of their own meanwhile.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) x11_end_on_broken_connection();
  return true;
}

}  // namespace

std::unique_ptr<window> open_sdl_window(int width, int height, std::string* reason) {
  auto w = std::make_unique<sdl_window>();
  if (!w->open(width, height, reason)) return nullptr;
  return w;
}
