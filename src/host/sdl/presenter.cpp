#include "host/sdl/presenter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "host/sdl/gl_probe.h"
#include "host/sdl/path_cache.h"
#include "host/sdl/path_plan.h"
#include "host/window.h"
#include "host/x11/gl_offer.h"
#include "pc/expand.h"
#include "pc/overlay_paint.h"
#include "pc/retrace_clock.h"

namespace {

bool software_gl(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

// Whether the renderer may wait for the monitor: only when its rate is
// known and keeps up with the retrace clock, which would otherwise be held
// to the monitor's pace (Xvfb reports no rate at all).
bool vsync_helps(SDL_Window* window) {
  if (clock_rate() <= 0) return false;
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return false;
  // A 59.94 Hz monitor is reported as 59: it keeps a 60 Hz clock's pace
  // within a frame in twenty seconds.
  return mode.refresh_rate > 0 && mode.refresh_rate + 1 >= clock_rate();
}

}  // namespace

bool choose_path(presenter::path* out, std::string* reason) {
  present_choice choice = windows_wanted().present;
  const char* env = std::getenv("LOOM_PRESENT");
  if (!windows_wanted().present_forced && env && *env && !read_present(env, &choice)) {
    *reason = std::string("LOOM_PRESENT is \"") + env + "\"; it takes surface, gpu or auto";
    return false;
  }
  if (choice == present_choice::automatic) {
    // The machine's GL does not change while the program runs.
    static const bool gpu = [] {
      const char* display = std::getenv("DISPLAY");
      std::string server;
      x_gl offer = x_server_gl(nullptr, &server);
      path_plan plan = plan_path(present_choice::automatic, std::getenv("SDL_VIDEODRIVER"), display,
                                 std::getenv("WAYLAND_DISPLAY"), offer);
      if (plan != path_plan::probe) return plan == path_plan::gpu;
      const std::string file = path_cache_file(), key = path_cache_key(display, server);
      bool found = false;
      if (cached_path(file, key, &found)) return found;
      std::string gl = gl_renderer_name();
      if (gl.empty()) return false;  // not kept: GL may be there next time
      found = !software_gl(gl);
      keep_path(file, key, found);
      return found;
    }();
    choice = gpu ? present_choice::gpu : present_choice::surface;
  }
  *out = choice == present_choice::gpu ? presenter::path::gpu : presenter::path::surface;
  return true;
}

presenter::~presenter() {
  if (over_texture_) SDL_DestroyTexture(over_texture_);
  if (sharp_) SDL_DestroyTexture(sharp_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

bool presenter::open(SDL_Window* window, path want, int width, int height, std::string* reason) {
  window_ = window;
  width_ = width;
  height_ = height;
  Uint32 flags = SDL_GetWindowFlags(window);
  hidden_ = (flags & SDL_WINDOW_HIDDEN) != 0;
  minimised_ = (flags & SDL_WINDOW_MINIMIZED) != 0;
  path_ = want;
  if (path_ == path::surface) {
    // SDL's own framebuffer, not one it would make through a renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (s && s->format->BytesPerPixel == 4) {
      Uint32 f = s->format->format;
      direct_colours_ = f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
      return true;
    }
    path_ = path::gpu;  // no surface, or one of another depth: let SDL convert
  }
  auto give_up = [&] {
    *reason = SDL_GetError();
    if (reason->empty()) *reason = "the window cannot show pictures";
    return false;
  };
  renderer_ = SDL_CreateRenderer(window, -1, vsync_helps(window) ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return give_up();
  SDL_RendererInfo info;
  targets_ =
      SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (!texture_) return give_up();
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  return true;
}

void presenter::present(const uint8_t* pixels, const uint32_t* colours) {
  pixels_ = pixels;
  colours_ = colours;
  if (hidden_ || minimised_) {
    stale_ = true;
    return;
  }
  if (path_ == path::surface) return draw_surface();
  void* out = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &out, &pitch) != 0) return;
  expand_scaled(pixels, width_, height_, colours, static_cast<uint32_t*>(out),
                static_cast<size_t>(pitch) / 4, width_, height_);
  SDL_UnlockTexture(texture_);
  stale_ = false;
  draw_gpu();
}

void presenter::set_overlay(const overlay& o) {
  over_ = o;
  redraw();
}

void presenter::redraw() {
  if (hidden_ || minimised_ || !pixels_) return;
  if (path_ == path::surface || stale_) return present(pixels_, colours_);
  draw_gpu();
}

void presenter::window_event(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
    case SDL_WINDOWEVENT_SHOWN:
      hidden_ = false;
      redraw();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      redraw();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      surface_ = nullptr;  // a new surface, with bars of its own to clear
      redraw();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      surface_ = nullptr;  // the bars may have been drawn over
      redraw();
      break;
    default: break;
  }
}

// The largest 4:3 rectangle centred in the output: every mode is shown at
// 4:3 (320x200 too, as on the monitors it was made for), black bars around.
// With --fill the smallest that covers it, the edges beyond it cropped.
SDL_Rect presenter::letterbox(int ow, int oh) const {
  if (windows_wanted().fill) {
    int cw = 0, ch = 0;
    cover_size(ow, oh, &cw, &ch);
    return SDL_Rect{(ow - cw) / 2, (oh - ch) / 2, cw, ch};
  }
  int w = ow, h = static_cast<int>(static_cast<int64_t>(ow) * 3 / 4);
  if (h > oh) {
    h = oh;
    w = static_cast<int>(static_cast<int64_t>(oh) * 4 / 3);
  }
  return SDL_Rect{(ow - w) / 2, (oh - h) / 2, w, h};
}

void presenter::draw_surface() {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || s->w <= 0 || s->h <= 0) return;
  const uint32_t* table = colours_;
  if (!direct_colours_) {
    mapped_.resize(256);
    for (int i = 0; i < 256; ++i)
      mapped_[i] = SDL_MapRGB(s->format, (colours_[i] >> 16) & 0xFF, (colours_[i] >> 8) & 0xFF,
                              colours_[i] & 0xFF);
    table = mapped_.data();
  }
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  // The bars are cleared once for each new surface (a resize gives one).
  const bool whole = s != surface_ || s->w != surface_w_ || s->h != surface_h_;
  if (whole) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    surface_ = s;
    surface_w_ = s->w;
    surface_h_ = s->h;
  }
  if (windows_wanted().fill) {
    expand_covering(pixels_, width_, height_, table, static_cast<uint32_t*>(s->pixels),
                    static_cast<size_t>(s->pitch) / 4, s->w, s->h);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    SDL_UpdateWindowSurface(window_);
    return;
  }
  SDL_Rect dst = letterbox(s->w, s->h);
  uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                              static_cast<size_t>(dst.y) * s->pitch) +
                  dst.x;
  expand_scaled(pixels_, width_, height_, table, out, static_cast<size_t>(s->pitch) / 4, dst.w,
                dst.h);
  if (!over_.empty())
    paint_overlay(over_, table, out, static_cast<size_t>(s->pitch) / 4, dst.w, dst.h);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (whole)
    SDL_UpdateWindowSurface(window_);
  else
    SDL_UpdateWindowSurfaceRects(window_, &dst, 1);
}

void presenter::draw_gpu() {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  SDL_Rect dst = letterbox(ow, oh);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // The largest whole factors that fit, each way: cells of one size, and
  // only the last step, to the letterbox, smooth.
  const int kx = std::max(1, dst.w / width_), ky = std::max(1, dst.h / height_);
  const bool exact = kx * width_ == dst.w && ky * height_ == dst.h;
  if (windows_wanted().scale_nearest || exact || !targets_) {
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  } else if (kx == 1 && ky == 1) {  // no whole factor to take first
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  } else {
    const int sw = kx * width_, sh = ky * height_;
    if (!sharp_ || sw != sharp_w_ || sh != sharp_h_) {
      if (sharp_) SDL_DestroyTexture(sharp_);
      sharp_ =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sw, sh);
      if (sharp_) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
      sharp_w_ = sw;
      sharp_h_ = sh;
    }
    if (sharp_ && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, sharp_, nullptr, &dst);
    } else {
      SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
  }
  if (!over_.empty()) draw_overlay_gpu(dst);
  SDL_RenderPresent(renderer_);
}

// The overlay painted into a clear image of the letterbox's size, laid over
// the picture.
void presenter::draw_overlay_gpu(const SDL_Rect& dst) {
  if (dst.w <= 0 || dst.h <= 0) return;
  if (!over_texture_ || dst.w != over_w_ || dst.h != over_h_) {
    if (over_texture_) SDL_DestroyTexture(over_texture_);
    over_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, dst.w, dst.h);
    if (!over_texture_) return;
    SDL_SetTextureBlendMode(over_texture_, SDL_BLENDMODE_BLEND);
    over_w_ = dst.w;
    over_h_ = dst.h;
  }
  over_pixels_.assign(static_cast<size_t>(dst.w) * dst.h, 0);
  paint_overlay(over_, colours_, over_pixels_.data(), static_cast<size_t>(dst.w), dst.w, dst.h);
  SDL_UpdateTexture(over_texture_, nullptr, over_pixels_.data(), dst.w * 4);
  SDL_RenderCopy(renderer_, over_texture_, nullptr, &dst);
}
