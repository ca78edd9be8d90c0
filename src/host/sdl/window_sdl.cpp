#include "host/sdl/window_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/sdl/first_size.h"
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

viewer viewer_of(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_F12:
    case SDLK_PRINTSCREEN: return viewer::screenshot;
    case SDLK_PAUSE: return viewer::pause;
    case SDLK_F1: return viewer::guide;
    case SDLK_F2: return viewer::palette;
    case SDLK_F5: return viewer::slower;
    case SDLK_F6: return viewer::faster;
    case SDLK_F7: return viewer::normal_speed;
    default: return viewer::none;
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

  void set_title(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
  void set_overlay(const overlay& o) override { shown_->set_overlay(o); }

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
    // So do the screenshot keys, Pause, the guide, the palette and the speed.
    if (viewer v = viewer_of(sym); v != viewer::none) {
      if (!k.repeat) viewer_key(v);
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
  // The path is chosen before SDL's video starts, so that a look at GL can
  // be had in a child process of its own.
  presenter::path path;
  std::string refused;
  const bool chosen = choose_path(&path, &refused);
  if (!start_video(reason)) return false;
  if (!chosen) {
    *reason = refused;
    return false;
  }
  fullscreen_ = windows_wanted().fullscreen;
  int w = 0, h = 0;
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
  first_size(width, usable.w, usable.h, &w, &h);
  // Centred in the usable area, clear of the desktop's panels.
  const int x = usable.w > 0 ? usable.x + (usable.w - w) / 2 : SDL_WINDOWPOS_CENTERED;
  const int y = usable.h > 0 ? usable.y + (usable.h - h) / 2 : SDL_WINDOWPOS_CENTERED;
  Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(program_name(), x, y, w, h, flags);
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
