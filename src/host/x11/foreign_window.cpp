#include "host/x11/foreign_window.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/x11/x_image.h"
#include "pc/display.h"
#include "pc/expand.h"
#include "pc/keyboard.h"

namespace {

struct box {
  int x, y, w, h;
};

// The largest 4:3 rectangle centred in the window, as the program's own
// window shows it.
box letterbox(int ow, int oh) {
  if (windows_wanted().fill) return box{0, 0, ow, oh};  // covered, cropped (expand_covering)
  int w = ow, h = static_cast<int>(static_cast<int64_t>(ow) * 3 / 4);
  if (h > oh) {
    h = oh;
    w = static_cast<int>(static_cast<int64_t>(oh) * 4 / 3);
  }
  return box{(ow - w) / 2, (oh - h) / 2, w, h};
}

std::string hex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

class foreign_window : public window {
 public:
  ~foreign_window() override;

  bool open(int width, int height, std::string* reason);

  void present(const uint8_t* pixels, const uint32_t* colours) override {
    pixels_ = pixels;
    colours_ = colours;
    if (!gone() && !hidden_) draw();
  }

  void poll() override;
  bool wait_event(int timeout_ms) override;
  bool paced() const override { return true; }

 private:
  static int on_error(Display* display, XErrorEvent* e);
  static int on_io_error(Display* display);
  static void on_io_exit(Display*, void* self) { static_cast<foreign_window*>(self)->dead_ = true; }

  void handle(const XEvent& e);
  void draw();
  void fill_bars(const box& b);
  bool gone() const { return lost_ || dead_; }

  // Xlib hands the errors of every connection to one handler for the
  // process: the window open takes those of its own connection and hands
  // on the others.
  static foreign_window* watched;
  XErrorHandler before_ = nullptr;
  XIOErrorHandler before_io_ = nullptr;

  Display* display_ = nullptr;
  Window window_ = 0;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  GC gc_ = nullptr;
  int window_w_ = 0, window_h_ = 0;
  int width_ = 0, height_ = 0;  // the picture's
  const uint8_t* pixels_ = nullptr;
  const uint32_t* colours_ = nullptr;
  x_image image_;
  std::vector<uint32_t> table_;  // the colours as pixels of the image
  bool hidden_ = false;          // unmapped: nothing drawn shows
  bool bars_ = true;             // the bars need drawing (a new size, an uncovering)
  bool redraw_ = false;
  // The manager may destroy its window at any moment, so a request about
  // it can fail before the DestroyNotify arrives: either means it is gone.
  bool lost_ = false;
  // The connection broke (the server went): Xlib's calls must stop, and
  // its ending of the process is not taken, so that the run ends as usual.
  bool dead_ = false;
  bool ended_ = false;  // the ending key was pushed
};

foreign_window* foreign_window::watched = nullptr;

int foreign_window::on_error(Display* display, XErrorEvent* e) {
  foreign_window* w = watched;
  if (!w) return 0;
  if (display != w->display_) return w->before_ ? w->before_(display, e) : 0;
  const bool about_it = e->resourceid == w->window_;
  if (about_it &&
      (e->error_code == BadWindow || e->error_code == BadDrawable || e->error_code == BadMatch))
    w->lost_ = true;
  // Any other failed request drew nothing and left nothing half-done.
  return 0;
}

// Xlib's own handler would end the process with exit(), whose handlers
// would close this window on the dead connection: the run ends through
// display_lost instead, naming the display. Returning (another display's
// handler did) hands the connection to on_io_exit, which takes note.
int foreign_window::on_io_error(Display* display) {
  foreign_window* w = watched;
  if (w && display != w->display_ && w->before_io_) return w->before_io_(display);
  if (w && display == w->display_) {
    w->dead_ = true;
    const char* name = DisplayString(display);
    display_lost(std::string("lost the connection to the X display ") + (name ? name : ""));
  }
  return 0;
}

foreign_window::~foreign_window() {
  image_.release(!dead_);
  if (display_) {
    if (gc_ && !dead_) XFreeGC(display_, gc_);
    // With the handler still in place: errors still to come about a
    // window already gone are no news.
    XCloseDisplay(display_);
  }
  if (watched == this) {
    XSetErrorHandler(before_);
    XSetIOErrorHandler(before_io_);
    watched = nullptr;
  }
}

bool foreign_window::open(int width, int height, std::string* reason) {
  width_ = width;
  height_ = height;
  const window_settings& wanted = windows_wanted();
  if (!wanted.saver_problem.empty()) {
    *reason = wanted.saver_problem;
    return false;
  }
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    *reason = "DISPLAY is not set (a screensaver draws in an X window)";
    return false;
  }
  display_ = XOpenDisplay(nullptr);
  if (!display_) {
    *reason = std::string("cannot open the X display ") + name;
    return false;
  }
  XSetIOErrorExitHandler(display_, on_io_exit, this);
  watched = this;
  before_ = XSetErrorHandler(on_error);
  before_io_ = XSetIOErrorHandler(on_io_error);
  window_ = wanted.saver_root ? DefaultRootWindow(display_) : wanted.saver_window;
  XWindowAttributes a;
  if (!XGetWindowAttributes(display_, window_, &a) || dead_) {
    *reason = "there is no window " + hex(window_) + " on the display";
    return false;
  }
  if (a.c_class == InputOnly) {
    *reason = "the window " + hex(window_) + " is an input-only one: nothing can be drawn in it";
    return false;
  }
  if (!x_image::usable(a.visual, a.depth, reason)) return false;
  visual_ = a.visual;
  depth_ = a.depth;
  window_w_ = a.width;
  window_h_ = a.height;
  hidden_ = a.map_state == IsUnmapped;
  // Only what the picture needs: keys, the pointer and the cursor stay the
  // manager's.
  XSelectInput(display_, window_, StructureNotifyMask | ExposureMask);
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  XSetForeground(display_, gc_, x_image::black(visual_, depth_));
  table_.assign(256, 0);
  return true;
}

void foreign_window::poll() {
  while (!gone() && XPending(display_) > 0) {
    XEvent e;
    XNextEvent(display_, &e);
    handle(e);
  }
  if (redraw_ && !gone() && !hidden_ && pixels_) draw();
  redraw_ = false;
  if (gone() && !ended_) {
    ended_ = true;
    push_key(key_esc);
  }
}

bool foreign_window::wait_event(int timeout_ms) {
  if (!gone() && XPending(display_) == 0) {
    pollfd p{ConnectionNumber(display_), POLLIN, 0};
    ::poll(&p, 1, timeout_ms);
  }
  poll();
  return !gone();
}

void foreign_window::handle(const XEvent& e) {
  switch (e.type) {
    case ConfigureNotify:
      if (e.xconfigure.window == window_ &&
          (e.xconfigure.width != window_w_ || e.xconfigure.height != window_h_)) {
        window_w_ = e.xconfigure.width;
        window_h_ = e.xconfigure.height;
        bars_ = redraw_ = true;
      }
      break;
    case Expose:
      if (e.xexpose.window == window_) bars_ = redraw_ = true;
      break;
    case MapNotify:
      if (e.xmap.window == window_) hidden_ = false;  // its exposure follows
      break;
    case UnmapNotify:
      if (e.xunmap.window == window_) hidden_ = true;
      break;
    case DestroyNotify:
      if (e.xdestroywindow.window == window_) lost_ = true;
      break;
    default: break;
  }
}

void foreign_window::fill_bars(const box& b) {
  const int right = b.x + b.w, bottom = b.y + b.h;
  XRectangle bars[4];
  int n = 0;
  auto add = [&](int x, int y, int w, int h) {
    if (w > 0 && h > 0)
      bars[n++] = XRectangle{static_cast<short>(x), static_cast<short>(y),
                             static_cast<unsigned short>(w), static_cast<unsigned short>(h)};
  };
  add(0, 0, window_w_, b.y);
  add(0, bottom, window_w_, window_h_ - bottom);
  add(0, b.y, b.x, b.h);
  add(right, b.y, window_w_ - right, b.h);
  if (n) XFillRectangles(display_, window_, gc_, bars, n);
}

void foreign_window::draw() {
  const box b = letterbox(window_w_, window_h_);
  if (b.w <= 0 || b.h <= 0) return;
  if (image_.width() != b.w || image_.height() != b.h) {
    // No memory for it: nothing is shown, the run goes on.
    if (!image_.make(display_, visual_, depth_, b.w, b.h)) return;
    bars_ = true;
  }
  if (gone()) return;
  if (bars_) {
    fill_bars(b);
    bars_ = false;
  }
  const uint32_t* table = colours_;
  if (!image_.direct()) {
    for (int i = 0; i < 256; ++i) table_[i] = image_.pixel(colours_[i]);
    table = table_.data();
  }
  if (windows_wanted().fill)
    expand_covering(pixels_, width_, height_, table, image_.rows(), image_.pitch(), b.w, b.h);
  else
    expand_scaled(pixels_, width_, height_, table, image_.rows(), image_.pitch(), b.w, b.h);
  image_.put(window_, gc_, b.x, b.y);
}

}  // namespace

namespace {
int ignore_error(Display*, XErrorEvent*) { return 0; }
}  // namespace

bool foreign_window_size(int* width, int* height) {
  const window_settings& wanted = windows_wanted();
  if (!wanted.saver_problem.empty()) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window target = wanted.saver_root ? DefaultRootWindow(display) : wanted.saver_window;
  // A window that is gone is only a size not learnt: the opening says why.
  XErrorHandler before = XSetErrorHandler(ignore_error);
  XWindowAttributes a{};
  const bool ok = XGetWindowAttributes(display, target, &a) != 0 && a.width > 0 && a.height > 0;
  XSync(display, False);
  XSetErrorHandler(before);
  XCloseDisplay(display);
  if (!ok) return false;
  *width = a.width;
  *height = a.height;
  return true;
}

std::unique_ptr<window> open_foreign_window(int width, int height, std::string* reason) {
  auto w = std::make_unique<foreign_window>();
  if (!w->open(width, height, reason)) return nullptr;
  return w;
}
