// Prints the last image of a GIF recording as a binary PPM: what a page
// must show at the end of the same run. With --every, every image in turn,
// each a PPM of its own, one after the other.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "support/gif.h"

namespace {

void print(const gif_image& im) {
  std::printf("P6\n%d %d\n255\n", im.width, im.height);
  std::fwrite(im.rgb.data(), 1, im.rgb.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const bool every = argc == 3 && std::strcmp(argv[1], "--every") == 0;
  if (argc != 2 && !every) {
    std::fprintf(stderr, "usage: web_last_frame [--every] FILE.gif\n");
    return 2;
  }
  const char* file = argv[argc - 1];
  gif_file gif = read_gif(file);
  if (!gif.ok || gif.images.empty()) {
    std::fprintf(stderr, "%s: not a GIF with images\n", file);
    return 1;
  }
  if (every)
    for (const gif_image& im : gif.images) print(im);
  else
    print(gif.images.back());
  return 0;
}
