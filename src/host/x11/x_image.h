#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A picture in a window's own pixel format, filled through 32-bit rows
// and put into the window: through memory shared with the X server
// (MIT-SHM) where the server offers it and can reach this process's
// memory, else sent over the connection (XPutImage).
class x_image {
 public:
  x_image() = default;
  ~x_image() { release(true); }
  x_image(const x_image&) = delete;
  x_image& operator=(const x_image&) = delete;

  // Whether pixels of a window of this visual and depth can be made: a
  // TrueColor (or DirectColor) one. False, with the reason, else.
  static bool usable(Visual* visual, int depth, std::string* reason);

  // A new image of width x height for the visual (the old one let go).
  // False when no memory is left for it.
  bool make(Display* display, Visual* visual, int depth, int width, int height);

  // Lets the image go; alive: the connection still works, so the server
  // is told to let go of the shared memory too.
  void release(bool alive);

  bool made() const { return image_ != nullptr; }
  int width() const { return image_ ? image_->width : 0; }
  int height() const { return image_ ? image_->height : 0; }

  // The pixel of black in a window of that visual and depth (opaque
  // where it has alpha), for drawing with a GC.
  static unsigned long black(Visual* visual, int depth);

  // What the 0xFFRRGGBB colour is as a pixel of the image, as rows() takes
  // it.
  uint32_t pixel(uint32_t colour) const;
  // Whether pixel(c) is c itself, so that colours need no table.
  bool direct() const { return direct_; }

  // The rows to fill, pitch() pixels apart.
  uint32_t* rows() { return rows_; }
  size_t pitch() const { return pitch_; }

  // Puts the image into the drawable at x, y; the rows may be filled
  // again when it returns (shared memory: the server is done with them).
  void put(Drawable to, GC gc, int x, int y);

 private:
  bool make_shared(Visual* visual, int depth, int width, int height);

  Display* display_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  bool shared_ = false;
  bool no_shm_ = false;  // refused once: not asked for again
  bool direct_ = false;
  bool swap_ = false;          // the image's byte order is not this machine's
  uint32_t channels_[4] = {};  // red, green, blue masks; then the bits of no channel
  uint32_t* rows_ = nullptr;
  size_t pitch_ = 0;
  std::vector<uint32_t> wide_;  // the rows, when a pixel of the image is not 32 bits
};
