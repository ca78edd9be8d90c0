#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/window.h"

// Shows the display's picture in an SDL window, 4:3 and letterboxed, the
// same for every window kind, in one of two ways:
// - surface: SDL's plain framebuffer (an X shared-memory image), the
//   picture scaled on the CPU, nearest-neighbour; what costs least where
//   GL is done in software, as in many virtual machines;
// - gpu: an SDL renderer, the picture scaled by the largest whole factor
//   that fits, then smoothly to the letterbox (--scale nearest: in one
//   nearest step), with vsync where the monitor is at least as fast as the
//   retrace clock.
// While the window is hidden (unmapped, minimised) nothing is shown.
class presenter {
 public:
  enum class path { surface, gpu };

  presenter() = default;
  ~presenter();
  presenter(const presenter&) = delete;
  presenter& operator=(const presenter&) = delete;

  // Readies the window for a width x height picture along the path; the
  // gpu path where the surface cannot be had. False, with the reason, when
  // neither can.
  bool open(SDL_Window* window, path want, int width, int height, std::string* reason);

  // Shows the picture through the palette (0xFFRRGGBB). Both stay where
  // they are while the window is open, so that redraw can show them again.
  void present(const uint8_t* pixels, const uint32_t* colours);

  // What to draw over the picture from now on (host/window.h); shown at
  // once.
  void set_overlay(const overlay& o);

  // What the window event means for the picture: shown again after a
  // resize or an uncovering, not at all while the window is hidden.
  void window_event(const SDL_WindowEvent& e);

  path shown_by() const { return path_; }

 private:
  void redraw();
  void draw_surface();
  void draw_gpu();
  SDL_Rect letterbox(int ow, int oh) const;
  void draw_overlay_gpu(const SDL_Rect& dst);

  SDL_Window* window_ = nullptr;
  path path_ = path::surface;
  int width_ = 0, height_ = 0;
  const uint8_t* pixels_ = nullptr;  // the last picture asked for
  const uint32_t* colours_ = nullptr;
  bool hidden_ = false, minimised_ = false;
  bool stale_ = false;  // the texture lags the picture (it was not shown hidden)
  overlay over_;

  // surface
  SDL_Surface* surface_ = nullptr;  // the one the bars were cleared on
  int surface_w_ = 0, surface_h_ = 0;
  bool direct_colours_ = true;  // the surface takes 0xFFRRGGBB as it is
  std::vector<uint32_t> mapped_;

  // gpu
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* sharp_ = nullptr;  // the picture at whole factors, when smoothing
  int sharp_w_ = 0, sharp_h_ = 0;
  bool targets_ = false;                 // the renderer draws into textures
  SDL_Texture* over_texture_ = nullptr;  // the overlay at the letterbox's size
  int over_w_ = 0, over_h_ = 0;
  std::vector<uint32_t> over_pixels_;
};

// The path for the windows of this machine: what --present or LOOM_PRESENT
// forces, else the surface where GL is done in software or is missing and
// the gpu where it is a real one (looked at once, before SDL's video
// starts: an X server that can only do GL in software is enough; else GL
// itself, in a child process). False, with the reason, on a LOOM_PRESENT
// that is none of surface, gpu, auto.
bool choose_path(presenter::path* out, std::string* reason);
