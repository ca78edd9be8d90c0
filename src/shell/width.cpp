/*
 * Picks a drawing width for screensaver runs by reducing the window to the width of its 4:3
 * picture.
 */
#include "shell/width.h"

#include <algorithm>

#include "host/window.h"
#include "run/options.h"
#include "run/saver.h"

int16_t saver_width(int window_w, int window_h, bool fill) {
  const int64_t tall = static_cast<int64_t>(window_h) * 4 / 3;  // the width the height allows
  const int64_t shown =
      fill ? std::max<int64_t>(window_w, tall) : std::min<int64_t>(window_w, tall);
  int16_t best = 640;
  // Widths rise, so the last that fits stays: a 1280x720 window has tall 960, giving 800, or 1280
  // with fill.
  for (int16_t w : {800, 1024, 1280})
    if (w <= shown) best = w;
  return best;
}

int16_t default_width() {
  int w = 0, h = 0;
  if (!saver_mode() || !saver_window_size(&w, &h)) return 640;
  return saver_width(w, h, options.fill);
}
