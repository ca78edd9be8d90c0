#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cache/cache.h"
#include "pc/bgi.h"
#include "pc/fatal.h"
#include "pc/program.h"
#include "record/output_file.h"
#include "record/places.h"

namespace {

// The picture is written to a fresh file beside the cache file and renamed
// over it only when complete (output_file.h), so a failed or interrupted
// save never leaves a partial cache file behind (nor harms a good one).
struct writer {
  output_file file;
  GifFileType* gif = nullptr;
  ColorMapObject* grey = nullptr;
  uint8_t* line = nullptr;
  save_failure* why = nullptr;

  ~writer() {
    int error = 0;
    if (gif) EGifCloseFile(gif, &error);
    output_abandon(&file);
    GifFreeMapObject(grey);
    std::free(line);
  }

  bool fail(const std::string& message, const std::string& reason) {
    if (why) *why = {message, reason};
    return false;
  }
  bool fail(const std::string& message, int gif_error) {
    return fail(message, gif_reason(gif_error));
  }
};

}  // namespace

bool save_screen(const std::string& path, int16_t w, save_failure* why) {
  const int16_t h = static_cast<int16_t>(3 * w / 4);
  writer out;
  out.why = why;
  out.line = static_cast<uint8_t*>(must_alloc(static_cast<size_t>(w > 0 ? w : 1)));
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    const GifByteType v = static_cast<GifByteType>(i);
    colours[i] = {v, v, v};
  }
  out.grey = GifMakeMapObject(256, colours);
  if (!out.grey) fatal("out of memory");

  const std::string cannot_create = "cannot create screen gif " + path;
  std::string reason;
  if (!output_open(path, &out.file, &reason, output_rule::files_only))
    return out.fail(cannot_create, reason);
  // giflib closes the handle it is given; the file's own stays for the
  // flush to disk before the rename.
  errno = 0;
  int fd = dup(out.file.fd);
  int error = 0;
  out.gif = fd >= 0 ? EGifOpenFileHandle(fd, &error) : nullptr;
  if (!out.gif) return out.fail(cannot_create, error);

  errno = 0;
  if (EGifPutScreenDesc(out.gif, w, h, 8, 0, out.grey) != GIF_OK)
    return out.fail("error from EGifPutScreenDesc()", out.gif->Error);
  errno = 0;
  if (EGifPutImageDesc(out.gif, 0, 0, w, h, false, out.grey) != GIF_OK)
    return out.fail("error from EGifPutImageDesc()", out.gif->Error);
  for (int16_t y = 0; y < h; ++y) {
    for (int16_t x = 0; x < w; ++x) out.line[x] = static_cast<uint8_t>(getpixel(x, y) & 0xFF);
    errno = 0;
    if (EGifPutLine(out.gif, out.line, w) != GIF_OK)
      return out.fail("error from EGifPutLine()", out.gif->Error);
  }
  GifFileType* gif = out.gif;
  out.gif = nullptr;  // closed (and freed) by EGifCloseFile whatever it answers
  errno = 0;
  if (EGifCloseFile(gif, &error) != GIF_OK) return out.fail("error from EGifCloseFile()", error);
  if (!output_finish(&out.file, &reason)) return out.fail(cannot_create, reason);
  return true;
}

bool cache_screen(const std::string& path, int16_t w, bool required) {
  save_failure why;
  std::string reason;
  if (*cache_folder && !make_folders(cache_folder, &reason))
    why = {"cannot create screen gif " + path, reason};
  else if (save_screen(path, w, &why))
    return true;
  if (required) fatal(why.message.c_str(), file_problem(path, why.reason));
  std::fprintf(stderr, "%s: cannot save the screen to %s: %s; going on without it\n",
               program_name(), path.c_str(), why.reason.c_str());
  return false;
}
