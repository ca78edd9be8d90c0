/*
 * Treats an entry's three levels as one colour: picks the brighter or darker of two, scatters
 * random colours, or takes them from a table. These results stay in the block's own cells. Only
 * show() passes them on, through the shared dac_image.
 */
#include "blocks/cblock.h"
#include "palette/dac.h"
#include "pc/random.h"

// Operations on whole colours rather than on channels.

namespace {
// Channels weigh equally, so (63, 0, 0) and (0, 0, 63) tie at 63.
int32_t sum_at(const cblock& p, int i) {
  return p.red.cells[i] + p.green.cells[i] + p.blue.cells[i];
}
}  // namespace

void cblock::brighter(cblock a, cblock b) {
  for (int i = 0; i < 256; ++i) {
    const cblock& from = sum_at(a, i) > sum_at(b, i) ? a : b;
    red.cells[i] = from.red.cells[i];
    green.cells[i] = from.green.cells[i];
    blue.cells[i] = from.blue.cells[i];
  }
}

void cblock::darker(cblock a, cblock b) {
  for (int i = 0; i < 256; ++i) {
    const cblock& from = sum_at(a, i) < sum_at(b, i) ? a : b;
    red.cells[i] = from.red.cells[i];
    green.cells[i] = from.green.cells[i];
    blue.cells[i] = from.blue.cells[i];
  }
}

void cblock::sparkle(int16_t count) {
  for (int16_t k = 0; k < count; ++k) {
    // Separate statements fix the order of the four draws; as arguments of one call their order
    // would be unspecified.
    const int16_t i = random_below(256);
    const int16_t r = random_below(64);
    const int16_t g = random_below(64);
    const int16_t b = random_below(64);
    red.cells[i] = static_cast<uint8_t>(r);
    green.cells[i] = static_cast<uint8_t>(g);
    blue.cells[i] = static_cast<uint8_t>(b);
  }
}

void cblock::lookup(colour_table table, mblock index) {
  for (int i = 0; i < 256; ++i) {
    const uint8_t* c = table.colours[index.cells[i]];
    red.cells[i] = c[0];
    green.cells[i] = c[1];
    blue.cells[i] = c[2];
  }
}

void cblock::show() const {
  for (int i = 0; i < 256; ++i) {
    dac_image[3 * i] = red.cells[i];
    dac_image[3 * i + 1] = green.cells[i];
    dac_image[3 * i + 2] = blue.cells[i];
  }
  // Comes last so that all 768 bytes are in place before the upload.
  upload_palette();
}
