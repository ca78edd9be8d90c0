/*
 * Paints the viewer's overlay straight into a 32-bit image. paint_overlay settles the scale and
 * colours once in a target, then places the guide, the hint and the palette view from it. Text and
 * swatches alike end in target::fill, and panels are filled before their text, since glyphs write
 * only their set bits.
 */
#include "pc/overlay_paint.h"

#include <algorithm>
#include <string>

#include "pc/font8x8.h"

namespace {

constexpr uint32_t panel_colour = 0xFF101018;
constexpr uint32_t ink_colour = 0xFFF0F0F0;
constexpr uint32_t grid = 0xFF000000;

// Alpha and green stay in place: 0xFF101018 becomes 0xFF181010.
uint32_t swap_red_blue(uint32_t c) {
  return (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16;
}

struct target {
  uint32_t* out;
  size_t stride;
  int w, h;
  uint32_t panel, ink;

  void fill(int x, int y, int fw, int fh, uint32_t c) const {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(w, x + fw), y1 = std::min(h, y + fh);
    for (int yy = y0; yy < y1; ++yy)
      std::fill(out + static_cast<size_t>(yy) * stride + x0,
                out + static_cast<size_t>(yy) * stride + x1, c);
  }

  // Bit 0x80 is a glyph's leftmost column and each set bit becomes a k x k square, so at k = 2
  // character 3 starts 48 pixels right of x.
  void text(int x, int y, const std::string& s, int k) const {
    for (size_t i = 0; i < s.size(); ++i) {
      const uint8_t* g = font8x8_glyph(static_cast<unsigned char>(s[i]));
      for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b)
          if (g[r] & (0x80 >> b)) fill(x + (static_cast<int>(i) * 8 + b) * k, y + r * k, k, k, ink);
    }
  }
};

// A panel around lines of text, its top left at (x, y).
void panel_text(const target& t, int x, int y, const std::vector<std::string>& lines, int k) {
  if (lines.empty()) return;
  size_t cols = 0;
  for (const std::string& l : lines) cols = std::max(cols, l.size());
  const int pad = 4 * k, line = 10 * k;
  // The last line needs no 2 * k gap below it: three lines at k = 1 take 30 + 8 - 2 = 36 rows.
  t.fill(x, y, static_cast<int>(cols) * 8 * k + 2 * pad,
         static_cast<int>(lines.size()) * line + 2 * pad - 2 * k, t.panel);
  for (size_t i = 0; i < lines.size(); ++i)
    t.text(x + pad, y + pad + static_cast<int>(i) * line, lines[i], k);
}

}  // namespace

// The smaller whole multiple of 640x480 wins: 1920x1080 gives min(3, 2) = 2.
int overlay_scale(int w, int h) { return std::max(1, std::min(w / 640, h / 480)); }

void paint_overlay(const overlay& o, const uint32_t* colours, uint32_t* out, size_t stride, int w,
                   int h, bool red_low) {
  if (o.empty() || w <= 0 || h <= 0) return;
  const target t{out,
                 stride,
                 w,
                 h,
                 red_low ? swap_red_blue(panel_colour) : panel_colour,
                 red_low ? swap_red_blue(ink_colour) : ink_colour};
  const int k = overlay_scale(w, h);
  const int margin = 4 * k;
  if (!o.guide.empty()) panel_text(t, margin, margin, o.guide, k);
  // A one-line panel is 10 * k + 8 * k - 2 * k = 16 * k high, which leaves the margin below it.
  if (!o.hint.empty()) panel_text(t, margin, h - margin - 16 * k, {o.hint}, k);
  if (o.palette) {
    // 16x16 swatches with a line of black between them, in the top right
    // corner, a quarter of the shorter side across at least.
    const int cell = std::max(3, std::min(w, h) / 4 / 16);
    const int side = 16 * cell + 1;
    const int x = w - margin - side, y = margin;
    t.fill(x, y, side, side, grid);
    // Each swatch is a pixel short of its cell, so the black filled first shows through as the
    // grid.
    for (int i = 0; i < 256; ++i)
      t.fill(x + 1 + (i % 16) * cell, y + 1 + (i / 16) * cell, cell - 1, cell - 1,
             colours[i] | 0xFF000000u);
  }
}
