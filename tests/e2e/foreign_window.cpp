/*
 * Makes a window or pixmap over an X connection of its own, for another program to be given by id.
 * Each change ends with XSync, since Xlib buffers requests and the other program could otherwise
 * use the id before the server knows it.
 */
#include "e2e/foreign_window.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace {
Display* as_display(void* d) { return static_cast<Display*>(d); }
}  // namespace

foreign_window::foreign_window(int x, int y, int width, int height, kind k) : x_(x), y_(y) {
  Display* d = XOpenDisplay(nullptr);
  // id_ stays 0, so ok() is false and the destructor has nothing to release.
  if (!d) return;
  display_ = d;
  const int screen = DefaultScreen(d);
  const unsigned w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
  if (k == pixmap) {
    pixmap_ = true;
    id_ = XCreatePixmap(d, RootWindow(d, screen), w, h,
                        static_cast<unsigned>(DefaultDepth(d, screen)));
    XSync(d, False);
    // A pixmap can be neither named nor mapped, so the window steps below are left out.
    return;
  }
  if (k == input_only) {
    XSetWindowAttributes none{};
    id_ = XCreateWindow(d, RootWindow(d, screen), x, y, w, h, 0, 0, InputOnly, CopyFromParent, 0,
                        &none);
  } else {
    id_ = XCreateSimpleWindow(d, RootWindow(d, screen), x, y, w, h, 0, BlackPixel(d, screen),
                              BlackPixel(d, screen));
  }
  XStoreName(d, id_, "manager's window");
  XMapRaised(d, id_);
  XSync(d, False);
}

foreign_window::~foreign_window() {
  if (!display_) return;
  if (id_ && pixmap_) XFreePixmap(as_display(display_), id_);
  if (id_ && !pixmap_) XDestroyWindow(as_display(display_), id_);
  XCloseDisplay(as_display(display_));
}

std::string foreign_window::hex() const {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id_);
  return text;
}

void foreign_window::resize(int width, int height) {
  XResizeWindow(as_display(display_), id_, static_cast<unsigned>(width),
                static_cast<unsigned>(height));
  XSync(as_display(display_), False);
}

void foreign_window::destroy() {
  if (!id_) return;
  XDestroyWindow(as_display(display_), id_);
  XSync(as_display(display_), False);
  // Keeps the destructor from destroying the window a second time, and makes ok() false.
  id_ = 0;
}
