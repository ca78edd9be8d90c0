#include "platform/recorder.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/expand.h"
#include "platform/interrupt.h"

namespace {

GifFileType* gif = nullptr;
int gif_width = 0, gif_height = 0;
std::string target;
std::string temp;  // the file being written
GifColorType colours[256];
ColorMapObject local_map = {256, 8, false, colours};

// The reason of the last failure: the system's when it set errno, else
// giflib's.
std::string why(int gif_error) {
  if (errno != 0) return std::strerror(errno);
  const char* text = GifErrorString(gif_error);
  return text ? text : "write error";
}

bool fail(int gif_error, std::string* reason) {
  *reason = why(gif_error);
  recorder_abandon();
  return false;
}

}  // namespace

bool recorder_open(const std::string& path, int width, int height, std::string* reason) {
  recorder_abandon();
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    *reason = std::strerror(EISDIR);
    return false;
  }
  // A fresh name beside the target, so that the final rename stays within
  // one file system. O_EXCL: never write through someone else's file.
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = path + "." + std::to_string(getpid()) + "." + std::to_string(attempt) + ".part";
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    *reason = std::strerror(errno);
    temp.clear();
    return false;
  }
  target = path;
  interrupt_set_cleanup(temp.c_str());

  int error = 0;
  errno = 0;
  gif = EGifOpenFileHandle(fd, &error);
  if (!gif) {
    close(fd);
    return fail(error, reason);
  }
  gif_width = width;
  gif_height = height;
  EGifSetGifVersion(gif, true);
  errno = 0;
  if (EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) != GIF_OK) return fail(gif->Error, reason);
  // NETSCAPE2.0: loop for ever (count 0).
  static const unsigned char loop[3] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") != GIF_OK ||
      EGifPutExtensionBlock(gif, 3, loop) != GIF_OK || EGifPutExtensionTrailer(gif) != GIF_OK)
    return fail(gif->Error, reason);
  return true;
}

bool recorder_active() { return gif != nullptr; }

bool recorder_frame(const uint8_t* pixels, const uint8_t* levels, int delay, std::string* reason) {
  if (!gif) return true;
  for (int i = 0; i < 256; ++i) {
    colours[i].Red = shown_level8(levels[3 * i]);
    colours[i].Green = shown_level8(levels[3 * i + 1]);
    colours[i].Blue = shown_level8(levels[3 * i + 2]);
  }
  if (delay < 0) delay = 0;
  if (delay > 65535) delay = 65535;
  // Graphics control: no disposal, no transparency, the delay.
  const unsigned char control[4] = {0, static_cast<unsigned char>(delay & 0xFF),
                                    static_cast<unsigned char>(delay >> 8), 0};
  errno = 0;
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_OK ||
      EGifPutImageDesc(gif, 0, 0, gif_width, gif_height, false, &local_map) != GIF_OK)
    return fail(gif->Error, reason);
  // giflib takes the line as non-const but only reads it.
  GifPixelType* line = const_cast<GifPixelType*>(pixels);
  if (EGifPutLine(gif, line, gif_width * gif_height) != GIF_OK) return fail(gif->Error, reason);
  return true;
}

bool recorder_close(std::string* reason) {
  if (!gif) return true;
  int error = 0;
  errno = 0;
  int result = EGifCloseFile(gif, &error);
  gif = nullptr;
  if (result != GIF_OK) return fail(error, reason);
  if (std::rename(temp.c_str(), target.c_str()) != 0) return fail(0, reason);
  interrupt_set_cleanup(nullptr);
  temp.clear();
  return true;
}

void recorder_abandon() {
  if (gif) {
    int error = 0;
    EGifCloseFile(gif, &error);
    gif = nullptr;
  }
  interrupt_set_cleanup(nullptr);
  if (!temp.empty()) unlink(temp.c_str());
  temp.clear();
}

const std::string& recorder_path() { return target; }
