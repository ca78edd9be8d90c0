#include "pc/bgi.h"

#include <cstdio>
#include <cstring>

#include "host/window.h"
#include "pc/display.h"
#include "pc/display_canvas.h"
#include "pc/font8x8.h"
#include "pc/polyfill.h"

namespace {

struct mode_size {
  int mode, width, height;
};
const mode_size modes[] = {{2, 640, 480}, {3, 800, 600}, {4, 1024, 768}, {6, 1280, 960}};

constexpr int user_driver = 10;  // the number BGI gives its first user driver

int (*detect_callback)() = nullptr;
int result = grOk;
char open_failure[512] = "";

int colour = 15;
int fill_pattern = 1;
int fill_colour = 15;
int text_size = 1;
int justify_h = 0, justify_v = 2;

// How often fillpoly lets the display catch up (window events, a look at
// the drawing so far) during a long drawing that polls no keys.
constexpr unsigned pump_every = 2048;
unsigned polys_since_pump = 0;

inline bool inside(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(display_width()) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(display_height());
}

uint8_t* at(int x, int y) {
  return display_pixels() + static_cast<size_t>(y) * display_width() + x;
}

}  // namespace

int installuserdriver(const char*, int (*detect)()) {
  detect_callback = detect;
  return user_driver;
}

void initgraph(int* driver, int* mode, const char*) {
  int m = *mode;
  if (*driver == DETECT) {
    if (!detect_callback) {
      std::snprintf(open_failure, sizeof open_failure, "no graphics driver installed");
      result = grNotDetected;
      return;
    }
    m = detect_callback();
    *driver = user_driver;
    *mode = m;
  }
  const mode_size* size = nullptr;
  for (const mode_size& s : modes)
    if (s.mode == m) size = &s;
  if (!size) {
    result = grInvalidMode;
    return;
  }
  if (!display_open(size->width, size->height)) {
    std::snprintf(open_failure, sizeof open_failure, "%s", display_error());
    result = grNotDetected;
    return;
  }
  // The library's defaults: drawing in the highest colour, solid fill, the
  // 8x8 font left- and top-justified.
  colour = 255;
  fill_pattern = 1;
  fill_colour = 255;
  text_size = 1;
  justify_h = 0;
  justify_v = 2;
  result = grOk;
}

int graphresult() {
  int r = result;
  result = grOk;
  return r;
}

const char* grapherrormsg(int code) {
  static char text[640];
  switch (code) {
    case grOk: return "No error";
    case grNotDetected:
      // A screensaver's failure is read in its manager's log.
      if (windows_wanted().saver)
        std::snprintf(text, sizeof text, "cannot draw as a screensaver: %s",
                      open_failure[0] ? open_failure : "no display found");
      else
        std::snprintf(text, sizeof text,
                      "cannot open a display (%s); use --headless to run without a window",
                      open_failure[0] ? open_failure : "no display found");
      return text;
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    default: std::snprintf(text, sizeof text, "Graphics error (%d)", code); return text;
  }
}

void closegraph() { display_close(); }

int getmaxx() { return display_width() - 1; }
int getmaxy() { return display_height() - 1; }

void setcolor(int c) { colour = c; }

void setfillstyle(int pattern, int c) {
  fill_pattern = pattern;
  fill_colour = c;
}

void fillpoly(int n, const int* points) {
  // Pattern 0 fills with the background (index 0); every other pattern is
  // drawn solid.
  uint8_t fill = static_cast<uint8_t>(fill_pattern == 0 ? 0 : fill_colour);
  fill_polygon(display_canvas(), n, points, fill, static_cast<uint8_t>(colour));
  if (++polys_since_pump >= pump_every) {
    polys_since_pump = 0;
    display_pump();
  }
}

void putpixel(int x, int y, int c) {
  if (inside(x, y)) *at(x, y) = static_cast<uint8_t>(c);
}

unsigned getpixel(int x, int y) { return inside(x, y) ? *at(x, y) : 0; }

void getimage(int left, int top, int right, int bottom, void* image) {
  uint8_t* out = static_cast<uint8_t*>(image);
  int w = right - left + 1, h = bottom - top + 1;
  if (w < 1 || h < 1) w = h = 0;
  uint16_t wm = static_cast<uint16_t>(w - 1), hm = static_cast<uint16_t>(h - 1);
  out[0] = static_cast<uint8_t>(wm & 0xFF);
  out[1] = static_cast<uint8_t>(wm >> 8);
  out[2] = static_cast<uint8_t>(hm & 0xFF);
  out[3] = static_cast<uint8_t>(hm >> 8);
  uint8_t* p = out + 4;
  for (int y = top; y <= bottom && w > 0; ++y)
    for (int x = left; x <= right; ++x) *p++ = static_cast<uint8_t>(getpixel(x, y));
}

void putimage(int left, int top, const void* image, int op) {
  const uint8_t* in = static_cast<const uint8_t*>(image);
  int w = (in[0] | in[1] << 8) + 1, h = (in[2] | in[3] << 8) + 1;
  const uint8_t* src = in + 4;
  int width = display_width(), height = display_height();
  // The visible part of the image.
  int x0 = left < 0 ? -left : 0, x1 = w < width - left ? w : width - left;
  int y0 = top < 0 ? -top : 0, y1 = h < height - top ? h : height - top;
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* s = src + static_cast<size_t>(y) * w + x0;
    uint8_t* d = at(left + x0, top + y);
    int n = x1 - x0;
    switch (op) {
      case 1:  // XOR
        for (int i = 0; i < n; ++i) d[i] ^= s[i];
        break;
      case 2:  // OR
        for (int i = 0; i < n; ++i) d[i] |= s[i];
        break;
      case 3:  // AND
        for (int i = 0; i < n; ++i) d[i] &= s[i];
        break;
      case 4:  // NOT: the inverted image
        for (int i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(~s[i]);
        break;
      default:  // copy
        std::memcpy(d, s, static_cast<size_t>(n));
    }
  }
  // A screen put on row by row (loaded, or the web) shows as it comes, and
  // keys typed meanwhile are seen.
  display_pump();
}

void settextstyle(int, int, int size) { text_size = size < 1 ? 1 : size > 10 ? 10 : size; }

void settextjustify(int horizontal, int vertical) {
  justify_h = horizontal;
  justify_v = vertical;
}

void outtextxy(int x, int y, const char* text) {
  int s = text_size;
  int n = static_cast<int>(std::strlen(text));
  int width = 8 * s * n;
  // Horizontally: left starts at x, centred straddles it, right ends on it.
  int left = justify_h == 1 ? x - width / 2 : justify_h == 2 ? x - width + 1 : x;
  // Vertically: top hangs from y, centred straddles it, bottom stands on it
  // (the glyphs' base row, row 6, is row y; descenders go below).
  int top = justify_v == 1 ? y - 4 * s : justify_v == 2 ? y : y - 7 * s + 1;
  uint8_t c = static_cast<uint8_t>(colour);
  for (int i = 0; i < n; ++i) {
    const uint8_t* glyph = font8x8_glyph(static_cast<unsigned char>(text[i]));
    int gx = left + 8 * s * i;
    for (int row = 0; row < 8; ++row) {
      uint8_t bits = glyph[row];
      for (int col = 0; bits; ++col, bits = static_cast<uint8_t>(bits << 1)) {
        if (!(bits & 0x80)) continue;
        for (int dy = 0; dy < s; ++dy)
          for (int dx = 0; dx < s; ++dx) putpixel(gx + col * s + dx, top + row * s + dy, c);
      }
    }
  }
}
