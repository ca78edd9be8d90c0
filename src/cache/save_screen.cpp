#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cache/cache.h"
#include "platform/bgi.h"
#include "platform/fatal.h"

namespace {

// The picture is written to a fresh file beside the cache file and renamed
// over it only when complete, so a failed or interrupted save never leaves
// a partial cache file behind (nor harms a good one).

std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Creates a new file next to path; -1 when none can be made.
int create_temporary(const std::string& path, std::string* name) {
  const std::string base = directory_of(path) + ".hueloom-" + std::to_string(getpid()) + "-";
  for (int k = 0; k < 100; ++k) {
    *name = base + std::to_string(k) + ".tmp";
    int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

struct writer {
  std::string path;
  std::string temporary;
  GifFileType* gif = nullptr;
  ColorMapObject* grey = nullptr;
  uint8_t* line = nullptr;
  int sync_fd = -1;  // a second handle, to flush the data to disk before the rename

  [[noreturn]] void fail(const std::string& message) {
    int error = 0;
    if (gif) EGifCloseFile(gif, &error);
    gif = nullptr;
    if (sync_fd >= 0) close(sync_fd);
    if (!temporary.empty()) unlink(temporary.c_str());
    GifFreeMapObject(grey);
    std::free(line);
    fatal(message.c_str());
  }
};

}  // namespace

void save_screen(const std::string& path, int16_t w) {
  const int16_t h = static_cast<int16_t>(3 * w / 4);
  writer out;
  out.path = path;
  out.line = static_cast<uint8_t*>(must_alloc(static_cast<size_t>(w > 0 ? w : 1)));
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    const GifByteType v = static_cast<GifByteType>(i);
    colours[i] = {v, v, v};
  }
  out.grey = GifMakeMapObject(256, colours);
  if (!out.grey) out.fail("out of memory");

  const std::string cannot_create = "cannot create screen gif " + path;
  std::string temporary;
  int fd = create_temporary(path, &temporary);
  if (fd < 0) out.fail(cannot_create);
  out.temporary = temporary;
  out.sync_fd = dup(fd);
  int error = 0;
  out.gif = EGifOpenFileHandle(fd, &error);
  if (!out.gif) {
    close(fd);
    out.fail(cannot_create);
  }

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
  if (out.sync_fd >= 0) {
    if (fsync(out.sync_fd) != 0) out.fail("error from fsync()");
    close(out.sync_fd);
    out.sync_fd = -1;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) out.fail(cannot_create);

  GifFreeMapObject(out.grey);
  std::free(out.line);
}
