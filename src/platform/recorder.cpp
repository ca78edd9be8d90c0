#include "platform/recorder.h"

#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/expand.h"
#include "platform/options.h"
#include "platform/output_file.h"

namespace {

// The frame shown last, written once the next one says how long it stayed.
struct held_frame {
  bool present = false;
  std::vector<uint8_t> pixels;
  GifColorType colours[256];
  // The picture's LZW data as giflib wrote it (sub-blocks, each with its
  // length byte, without the terminator), once it has been coded.
  std::vector<uint8_t> code;
  bool coded = false;
};

struct recording {
  GifFileType* gif = nullptr;
  output_file file;
  std::FILE* out = nullptr;  // buffered, on a handle of its own to file.fd
  int width = 0, height = 0;
  std::string path;  // as given
  held_frame held;
  bool capturing = false;  // bytes written are also kept in held.code
  int last_delay = -1;     // delay of the image written last; -1: none yet
};

recording rec;

int put_bytes(GifFileType*, const GifByteType* bytes, int n) {
  if (rec.capturing) rec.held.code.insert(rec.held.code.end(), bytes, bytes + n);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<size_t>(n), rec.out));
}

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

// Writes the held frame as an image shown for `delay` hundredths.
bool write_held(int delay, std::string* reason) {
  GifFileType* gif = rec.gif;
  held_frame& h = rec.held;
  if (delay < 0) delay = 0;
  if (delay > 65535) delay = 65535;
  // Graphics control: no disposal, no transparency, the delay.
  const unsigned char control[4] = {0, static_cast<unsigned char>(delay & 0xFF),
                                    static_cast<unsigned char>(delay >> 8), 0};
  ColorMapObject map = {256, 8, false, h.colours};
  errno = 0;
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_OK ||
      EGifPutImageDesc(gif, 0, 0, rec.width, rec.height, false, &map) != GIF_OK)
    return fail(gif->Error, reason);
  if (h.coded) {
    // The same picture as the image before: its code blocks as they are.
    const uint8_t* block = h.code.data();
    const uint8_t* end = block + h.code.size();
    for (bool first = true; block < end; block += block[0] + 1, first = false) {
      int result = first ? EGifPutCode(gif, 8, block) : EGifPutCodeNext(gif, block);
      if (result != GIF_OK) return fail(gif->Error, reason);
    }
    if (EGifPutCodeNext(gif, nullptr) != GIF_OK) return fail(gif->Error, reason);
  } else {
    h.code.clear();
    rec.capturing = true;
    int result = EGifPutLine(gif, h.pixels.data(), rec.width * rec.height);
    rec.capturing = false;
    if (result != GIF_OK) return fail(gif->Error, reason);
    h.code.pop_back();  // the terminator: EGifPutCodeNext(nullptr) writes it
    h.coded = true;
  }
  rec.last_delay = delay;
  return true;
}

void release_held() {
  rec.held.present = rec.held.coded = false;
  std::vector<uint8_t>().swap(rec.held.pixels);
  std::vector<uint8_t>().swap(rec.held.code);
}

}  // namespace

bool recorder_open(const std::string& path, int width, int height, std::string* reason) {
  recorder_abandon();
  if (!output_open(path, &rec.file, reason)) return false;
  rec.path = path;
  errno = 0;
  int fd = dup(rec.file.fd);
  rec.out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (!rec.out) {
    if (fd >= 0) close(fd);
    return fail(0, reason);
  }
  int error = 0;
  rec.gif = EGifOpen(nullptr, put_bytes, &error);
  if (!rec.gif) return fail(error, reason);
  rec.width = width;
  rec.height = height;
  rec.last_delay = -1;
  GifFileType* gif = rec.gif;
  EGifSetGifVersion(gif, true);
  errno = 0;
  if (EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) != GIF_OK)
    return fail(gif->Error, reason);
  // NETSCAPE2.0: loop for ever (count 0).
  static const unsigned char loop[3] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") != GIF_OK ||
      EGifPutExtensionBlock(gif, 3, loop) != GIF_OK || EGifPutExtensionTrailer(gif) != GIF_OK)
    return fail(gif->Error, reason);
  return true;
}

bool recorder_active() { return rec.gif != nullptr; }

bool recorder_frame(const uint8_t* pixels, const uint8_t* levels, int delay, std::string* reason) {
  if (!rec.gif) return true;
  held_frame& h = rec.held;
  if (h.present && !write_held(delay, reason)) return false;
  // Only a changed picture is coded again; comparing costs a small part of
  // coding it.
  size_t n = static_cast<size_t>(rec.width) * rec.height;
  if (!h.present || std::memcmp(h.pixels.data(), pixels, n) != 0) {
    h.pixels.assign(pixels, pixels + n);
    h.coded = false;
  }
  for (int i = 0; i < 256; ++i) {
    h.colours[i].Red = shown_level8(levels[3 * i]);
    h.colours[i].Green = shown_level8(levels[3 * i + 1]);
    h.colours[i].Blue = shown_level8(levels[3 * i + 2]);
  }
  h.present = true;
  return true;
}

bool recorder_close(std::string* reason) {
  if (!rec.gif) return true;
  if (rec.held.present &&
      !write_held(rec.last_delay >= 0 ? rec.last_delay : recorder_delay(1), reason))
    return false;
  release_held();
  int error = 0;
  errno = 0;
  int result = EGifCloseFile(rec.gif, &error);
  rec.gif = nullptr;
  if (result != GIF_OK) return fail(error, reason);
  errno = 0;
  result = std::fclose(rec.out);
  rec.out = nullptr;
  if (result != 0) return fail(0, reason);
  if (!output_finish(&rec.file, reason)) {
    recorder_abandon();
    return false;
  }
  return true;
}

void recorder_abandon() {
  if (rec.gif) {
    int error = 0;
    EGifCloseFile(rec.gif, &error);
    rec.gif = nullptr;
  }
  if (rec.out) {
    std::fclose(rec.out);
    rec.out = nullptr;
  }
  release_held();
  rec.capturing = false;
  output_abandon(&rec.file);
}

const std::string& recorder_path() { return rec.path; }

int recorder_delay(int64_t ticks) {
  if (ticks < 1) ticks = 1;
  int64_t fps = options.fps > 0 ? options.fps : 60;
  int64_t delay = (ticks * 200 + fps) / (2 * fps);
  if (delay < 1) delay = 1;
  return delay > 65535 ? 65535 : static_cast<int>(delay);
}
