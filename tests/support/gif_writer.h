/*
 * Writes a one-image GIF from a layout through giflib, with a grey global colour table. Once the
 * file is open, the steps are chained through ok: after a failure the remaining writes are
 * skipped, but the file is still closed and the colour map freed. The caller must fill pixels to
 * image_w * image_h, since it starts empty and the image size alone decides what is read.
 */
#pragma once
// Writes small GIF files of any shape for the loading tests.
#include <gif_lib.h>

#include <string>
#include <vector>

struct gif_layout {
  int screen_w = 640, screen_h = 480;
  int bits = 8;  // size of the grey global colour table: 2^bits entries
  int image_w = 640, image_h = 480;
  bool interlace = false;
  bool extensions = false;      // a comment and a graphics control block first
  std::vector<uint8_t> pixels;  // image_w * image_h indices, top row first
};

inline bool write_gif(const std::string& path, const gif_layout& s) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) return false;
  const int entries = 1 << s.bits;
  std::vector<GifColorType> colours(static_cast<size_t>(entries));
  for (int i = 0; i < entries; ++i) {
    // Spreads the entries evenly from black to white: 2 bits give 0, 85, 170 and 255. At least 1
    // bit is needed, or the divisor is zero.
    GifByteType v = static_cast<GifByteType>(i * 255 / (entries - 1));
    colours[static_cast<size_t>(i)] = {v, v, v};
  }
  ColorMapObject* map = GifMakeMapObject(entries, colours.data());
  bool ok = EGifPutScreenDesc(gif, s.screen_w, s.screen_h, s.bits, 0, map) == GIF_OK;
  if (ok && s.extensions) {
    const char comment[] = "made for a test";
    GifByteType control[4] = {0, 10, 0, 0};
    ok = EGifPutComment(gif, comment) == GIF_OK &&
         EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, s.image_w, s.image_h, s.interlace, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(static_cast<size_t>(s.image_w));
  auto put = [&](int y) {
    for (int x = 0; x < s.image_w; ++x)
      line[static_cast<size_t>(x)] = s.pixels[static_cast<size_t>(y) * s.image_w + x];
    return EGifPutLine(gif, line.data(), s.image_w) == GIF_OK;
  };
  if (s.interlace) {
    // Interlaced rows are handed over in four passes, in the order the file stores them: for 10
    // rows that is 0 8, 4, 2 6, then 1 3 5 7 9.
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4 && ok; ++p)
      for (int y = start[p]; y < s.image_h && ok; y += step[p]) ok = put(y);
  } else {
    for (int y = 0; y < s.image_h && ok; ++y) ok = put(y);
  }
  // The close stands first in the condition so that it runs even when ok is already false.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  return ok;
}
