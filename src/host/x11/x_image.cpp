/*
 * Holds a picture as an XImage in a window's pixel layout and sends it to a drawable. make tries
 * shared memory first and falls back to malloc, then decides whether callers write into the XImage
 * itself or into wide_, which put converts. pixel relies on the masks and swap_ that make stores,
 * so pixel values must be computed again after a make for another visual. Pointers from rows() end
 * with the next make or release.
 */
#include "host/x11/x_image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

namespace {

constexpr bool host_lsb = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// The 8-bit level v in the bits of mask.
uint32_t in_mask(uint32_t v, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = __builtin_ctz(mask);
  const int bits = __builtin_popcount(mask);
  // Scales 8 bits to the mask's width. For mask 0xF800 (shift 11, 5 bits), 0xFF >> 3 is 31, and 31
  // << 11 fills the mask; a 10-bit mask turns 255 into 1020.
  v = bits >= 8 ? v << (bits - 8) : v >> (8 - bits);
  return (v << shift) & mask;
}

// The server refuses the shared memory (a connection from another
// machine, a segment it may not reach): set by the handler held over the
// attach alone.
bool attach_failed = false;
int attach_error(Display*, XErrorEvent*) {
  attach_failed = true;
  return 0;
}

}  // namespace

bool x_image::usable(Visual* visual, int depth, std::string* reason) {
  if (visual->c_class == TrueColor && depth <= 32) return true;
  *reason = "the window is not a true-colour one (depth " + std::to_string(depth) +
            "); only those can be drawn in";
  return false;
}

unsigned long x_image::black(Visual* visual, int depth) {
  // Depth 32 is kept out of the shift, which would be undefined where long has 32 bits. With 8-bit
  // masks the result is 0xFF000000 at depth 32 and 0 at depth 24.
  const unsigned long all = depth >= 32 ? 0xFFFFFFFFul : (1ul << depth) - 1;
  return all & ~(visual->red_mask | visual->green_mask | visual->blue_mask);
}

bool x_image::make(Display* display, Visual* visual, int depth, int width, int height) {
  release(true);
  display_ = display;
  // A failed make_shared leaves image_ null, which leads into the fallback below; no_shm_ outlives
  // release, so later resizes skip the attempt.
  if (!no_shm_ && !make_shared(visual, depth, width, height)) no_shm_ = true;
  if (!image_) {
    XImage* im = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                              static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!im) return false;
    // Must come from malloc, since XDestroyImage frees the data together with the structure.
    im->data = static_cast<char*>(std::malloc(static_cast<size_t>(im->bytes_per_line) * height));
    if (!im->data) {
      XDestroyImage(im);
      return false;
    }
    image_ = im;
  }
  const uint32_t r = static_cast<uint32_t>(visual->red_mask);
  const uint32_t g = static_cast<uint32_t>(visual->green_mask);
  const uint32_t b = static_cast<uint32_t>(visual->blue_mask);
  channels_[0] = r;
  channels_[1] = g;
  channels_[2] = b;
  channels_[3] = static_cast<uint32_t>(black(visual, depth));  // alpha, where it has it: opaque
  const bool wide = image_->bits_per_pixel != 32;
  // Only 32-bit pixels are written raw and need swapping here; for other sizes XPutPixel sees to
  // the byte order.
  swap_ = !wide && (image_->byte_order == LSBFirst) != host_lsb;
  direct_ = !wide && !swap_ && r == 0xFF0000 && g == 0xFF00 && b == 0xFF &&
            (channels_[3] == 0 || channels_[3] == 0xFF000000u);
  if (wide) {
    wide_.assign(static_cast<size_t>(width) * height, 0);
    rows_ = wide_.data();
    pitch_ = static_cast<size_t>(width);
  } else {
    rows_ = reinterpret_cast<uint32_t*>(image_->data);
    pitch_ = static_cast<size_t>(image_->bytes_per_line) / 4;
  }
  return true;
}

bool x_image::make_shared(Visual* visual, int depth, int width, int height) {
  if (!XShmQueryExtension(display_)) return false;
  XImage* im = XShmCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                               &shm_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!im) return false;
  shm_.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(im->bytes_per_line) * height, IPC_CREAT | 0600);
  if (shm_.shmid < 0) {
    XDestroyImage(im);
    return false;
  }
  void* at = shmat(shm_.shmid, nullptr, 0);
  if (at == reinterpret_cast<void*>(-1)) {
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    XDestroyImage(im);
    return false;
  }
  shm_.shmaddr = im->data = static_cast<char*>(at);
  shm_.readOnly = False;
  XSync(display_, False);  // the errors before are not the attach's
  attach_failed = false;
  XErrorHandler before = XSetErrorHandler(attach_error);
  const Status attached = XShmAttach(display_, &shm_);
  // XShmAttach only queues its request; this round trip brings a refusal in while attach_error is
  // still installed.
  XSync(display_, False);
  XSetErrorHandler(before);
  // Marked for removal at once: it goes when the last of the two lets go,
  // however this process ends.
  shmctl(shm_.shmid, IPC_RMID, nullptr);
  if (!attached || attach_failed) {
    shmdt(at);
    XDestroyImage(im);  // frees the structure only: the data was shared
    return false;
  }
  image_ = im;
  shared_ = true;
  return true;
}

void x_image::release(bool alive) {
  if (!image_) return;
  if (shared_) {
    // On a dead connection no request may be sent, but the local mapping still has to be dropped.
    if (alive) {
      XShmDetach(display_, &shm_);
      XSync(display_, False);
    }
    shmdt(shm_.shmaddr);
  }
  XDestroyImage(image_);
  image_ = nullptr;
  shared_ = false;
  rows_ = nullptr;
  wide_.clear();
}

uint32_t x_image::pixel(uint32_t colour) const {
  uint32_t p = in_mask((colour >> 16) & 0xFF, channels_[0]) |
               in_mask((colour >> 8) & 0xFF, channels_[1]) | in_mask(colour & 0xFF, channels_[2]) |
               channels_[3];
  // Swapped so that a plain 32-bit store leaves the bytes in the image's order: 0x00112233 is
  // stored as 0x33221100.
  return swap_ ? __builtin_bswap32(p) : p;
}

void x_image::put(Drawable to, GC gc, int x, int y) {
  if (!image_) return;
  const int w = image_->width, h = image_->height;
  // wide_ is filled only when image pixels are not 32 bits, so other images skip this conversion.
  if (!wide_.empty())
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) XPutPixel(image_, i, j, wide_[static_cast<size_t>(j) * w + i]);
  if (shared_) {
    XShmPutImage(display_, to, gc, image_, 0, 0, x, y, static_cast<unsigned>(w),
                 static_cast<unsigned>(h), False);
    XSync(display_, False);  // the server reads the rows until it is done
  } else {
    XPutImage(display_, to, gc, image_, 0, 0, x, y, static_cast<unsigned>(w),
              static_cast<unsigned>(h));
    XFlush(display_);
  }
}
