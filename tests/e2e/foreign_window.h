#pragma once
// A window of the test's own, made with Xlib on DISPLAY, for a program to
// draw into as a screensaver manager's window (-window-id): black, at a
// place and size the test chooses, resized when it says; or one that takes
// input only, which nothing can be drawn in.
#include <string>

class foreign_window {
 public:
  enum kind { drawn, input_only, pixmap };  // a pixmap: an id that is no window
  foreign_window(int x, int y, int width, int height, kind k = drawn);
  ~foreign_window();
  foreign_window(const foreign_window&) = delete;
  foreign_window& operator=(const foreign_window&) = delete;

  bool ok() const { return id_ != 0; }
  unsigned long id() const { return id_; }
  std::string hex() const;  // "0x...", as xscreensaver writes it
  int x() const { return x_; }
  int y() const { return y_; }

  // Resizes it, once the X server has done so.
  void resize(int width, int height);

  // Destroys it, as a manager does when its preview closes.
  void destroy();

 private:
  void* display_ = nullptr;  // Display*, kept out of the tests' includes
  unsigned long id_ = 0;
  bool pixmap_ = false;
  int x_, y_;
};
