#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cache/cache.h"
#include "pc/bgi.h"
#include "pc/fatal.h"
#include "pc/program.h"

namespace {

// The file being read and the row it is read into; released on every way
// out but the program's end.
struct reader {
  const std::string& path;
  GifFileType* gif = nullptr;
  uint8_t* image = nullptr;
  ~reader() {
    std::free(image);
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }

  // A file that cannot be used: the failure's line, then what is wrong
  // with the file and how to be rid of it.
  [[noreturn]] void fail(const char* message, const std::string& reason) {
    fatal(message, file_problem(path, reason) + "; deleting the file makes " + program_name() +
                       " draw the screen again");
  }
  [[noreturn]] void fail(const char* message, int gif_error) {
    fail(message, gif_reason(gif_error));
  }
};

// Decodes the image whose descriptor was just read, row by row, onto the
// screen from the top-left corner. Rows and columns beyond the screen are
// decoded (to keep the stream in step) but not shown.
void read_image(reader* in) {
  GifFileType* gif = in->gif;
  const int iw = gif->Image.Width;
  const int ih = gif->Image.Height;
  if (iw <= 0 || ih <= 0) return;
  const int screen_w = getmaxx() + 1;
  const int screen_h = getmaxy() + 1;
  const int shown = iw < screen_w ? iw : screen_w;

  in->image = static_cast<uint8_t*>(must_alloc(static_cast<size_t>(iw) + 4));
  getimage(0, 0, shown - 1, 0, in->image);
  GifPixelType* line = in->image + 4;

  auto row = [&](int y, const char* failure) {
    errno = 0;
    if (DGifGetLine(gif, line, iw) != GIF_OK) in->fail(failure, gif->Error);
    if (y < screen_h) putimage(0, y, in->image, 0);
  };
  if (gif->Image.Interlace) {
    static const int start[4] = {0, 4, 2, 1};
    static const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = start[pass]; y < ih; y += step[pass]) row(y, "error in interlaced gif read");
  } else {
    for (int y = 0; y < ih; ++y) row(y, "error in non-interlaced gif read");
  }
  std::free(in->image);
  in->image = nullptr;
}

void skip_extension(GifFileType* gif) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return;
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return;
  }
}

}  // namespace

void load_screen(const std::string& path, int16_t w) {
  reader in{path};
  const char* cannot_open = "screen gif seemed to exist but won't open";
  // Opened without waiting, and read only when it is an ordinary file: a
  // FIFO put in its place would wait for a writer for ever.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) in.fail(cannot_open, std::strerror(errno));
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int error = errno;
    close(fd);
    in.fail(cannot_open, std::strerror(error));
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    fatal(in_the_way(path, st.st_mode).c_str());
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  int error = 0;
  errno = 0;
  in.gif = DGifOpenFileHandle(fd, &error);  // closes the handle if it fails
  if (!in.gif) in.fail(cannot_open, error);

  GifFileType* gif = in.gif;
  const int h = 3 * w / 4;
  if (gif->SWidth != w || gif->SHeight != h)
    in.fail("screen gif has incorrect size", "the picture is " + std::to_string(gif->SWidth) + "x" +
                                                 std::to_string(gif->SHeight) + ", not " +
                                                 std::to_string(w) + "x" + std::to_string(h));
  if (!gif->SColorMap) in.fail("screen gif is not 256-color", "it has no global colour table");
  if (gif->SColorMap->BitsPerPixel != 8)
    in.fail("screen gif is not 256-color",
            "it has " + std::to_string(gif->SColorMap->ColorCount) + " colours");

  bool more = true;
  while (more) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) != GIF_OK) break;
    switch (type) {
      case IMAGE_DESC_RECORD_TYPE:
        DGifGetImageDesc(gif);
        read_image(&in);
        break;
      case EXTENSION_RECORD_TYPE: skip_extension(gif); break;
      case TERMINATE_RECORD_TYPE: more = false; break;
      default: break;
    }
  }
}
