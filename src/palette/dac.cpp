/*
 * Sends dac_image to the display in bursts, with or without retrace waits.
 */
#include "palette/dac.h"

#include "pc/display.h"

uint8_t dac_image[768];

void wait_retrace() { display_wait_retrace(); }

namespace {
void upload(bool wait_each_burst) {
  for (int first = 0; first < 256;) {
    // The last burst takes the remainder: at first = 255, one entry.
    int count = burst_size < 256 - first ? burst_size : 256 - first;
    if (wait_each_burst) wait_retrace();
    display_set_palette(first, count, dac_image + 3 * first);
    first += count;
  }
}
}  // namespace

void upload_palette() { upload(false); }
void upload_palette_waiting() { upload(true); }
