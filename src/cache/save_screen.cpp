#include <gif_lib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "cache/cache.h"
#include "platform/bgi.h"
#include "platform/fatal.h"
#include "platform/output_file.h"

namespace {

// The picture is written to a fresh file beside the cache file and renamed
// over it only when complete (output_file.h), so a failed or interrupted
// save never leaves a partial cache file behind (nor harms a good one).
struct writer {
  output_file file;
  GifFileType* gif = nullptr;
  ColorMapObject* grey = nullptr;
  uint8_t* line = nullptr;

  [[noreturn]] void fail(const std::string& message) {
    int error = 0;
    if (gif) EGifCloseFile(gif, &error);
    gif = nullptr;
    output_abandon(&file);
    GifFreeMapObject(grey);
    std::free(line);
    fatal(message.c_str());
  }
};

}  // namespace

void save_screen(const std::string& path, int16_t w) {
  const int16_t h = static_cast<int16_t>(3 * w / 4);
  writer out;
  out.line = static_cast<uint8_t*>(must_alloc(static_cast<size_t>(w > 0 ? w : 1)));
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    const GifByteType v = static_cast<GifByteType>(i);
    colours[i] = {v, v, v};
  }
  out.grey = GifMakeMapObject(256, colours);
  if (!out.grey) out.fail("out of memory");

  const std::string cannot_create = "cannot create screen gif " + path;
  std::string reason;
  if (!output_open(path, &out.file, &reason, output_rule::files_only)) out.fail(cannot_create);
  // giflib closes the handle it is given; the file's own stays for the
  // flush to disk before the rename.
  int fd = dup(out.file.fd);
  int error = 0;
  out.gif = fd >= 0 ? EGifOpenFileHandle(fd, &error) : nullptr;
  if (!out.gif) out.fail(cannot_create);

  if (EGifPutScreenDesc(out.gif, w, h, 8, 0, out.grey) != GIF_OK)
    out.fail("error from EGifPutScreenDesc()");
  if (EGifPutImageDesc(out.gif, 0, 0, w, h, false, out.grey) != GIF_OK)
    out.fail("error from EGifPutImageDesc()");
  for (int16_t y = 0; y < h; ++y) {
    for (int16_t x = 0; x < w; ++x) out.line[x] = static_cast<uint8_t>(getpixel(x, y) & 0xFF);
    if (EGifPutLine(out.gif, out.line, w) != GIF_OK) out.fail("error from EGifPutLine()");
  }
  GifFileType* gif = out.gif;
  out.gif = nullptr;  // closed (and freed) by EGifCloseFile whatever it answers
  if (EGifCloseFile(gif, &error) != GIF_OK) out.fail("error from EGifCloseFile()");
  if (!output_finish(&out.file, &reason)) out.fail("error from fsync()");

  GifFreeMapObject(out.grey);
  std::free(out.line);
}
