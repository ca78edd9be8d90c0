// Prints the last image of a GIF recording as a binary PPM: what a page
// must show at the end of the same run.
#include <cstdint>
#include <cstdio>

#include "support/gif.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_last_frame FILE.gif\n");
    return 2;
  }
  gif_file gif = read_gif(argv[1]);
  if (!gif.ok || gif.images.empty()) {
    std::fprintf(stderr, "%s: not a GIF with images\n", argv[1]);
    return 1;
  }
  const gif_image& im = gif.images.back();
  std::printf("P6\n%d %d\n255\n", im.width, im.height);
  for (uint8_t i : im.pixels) std::fwrite(&im.palette[3 * i], 1, 3, stdout);
  return 0;
}
