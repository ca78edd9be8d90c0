/*
 * Derives a 4:3 height from the width, takes a whole factor from the usable area, and shrinks the
 * result only if even factor 1 is too large.
 */
#include "host/sdl/first_size.h"

#include <algorithm>
#include <cstdint>

void first_size(int width, int usable_w, int usable_h, int* w, int* h) {
  const int pw = std::max(width, 1), ph = std::max(pw * 3 / 4, 1);
  if (usable_w <= 0 || usable_h <= 0) {
    // Whole division: 160 wide is taken four times, 400 stays as it is.
    const int k = pw < 640 ? 640 / pw : 1;
    *w = pw * k;
    *h = ph * k;
    return;
  }
  const int room_w = static_cast<int>(static_cast<int64_t>(usable_w) * 4 / 5);
  const int room_h = static_cast<int>(static_cast<int64_t>(usable_h) * 4 / 5);
  // 320 wide on 1920x1080: min(1536 / 320, 864 / 240) is 3, so 960x720.
  const int k = std::max(1, std::min(room_w / pw, room_h / ph));
  *w = pw * k;
  *h = ph * k;
  // A desktop smaller than the picture: the largest 4:3 size it holds.
  if (*w > usable_w || *h > usable_h) {
    const double s =
        std::min(static_cast<double>(usable_w) / *w, static_cast<double>(usable_h) / *h);
    *w = std::max(1, static_cast<int>(*w * s));
    *h = std::max(1, static_cast<int>(*h * s));
  }
}
