#include <gif_lib.h>

#include <cstdlib>

#include "cache/cache.h"
#include "platform/bgi.h"
#include "platform/fatal.h"

namespace {

// Decodes the image whose descriptor was just read, row by row, onto the
// screen from the top-left corner. Rows and columns beyond the screen are
// decoded (to keep the stream in step) but not shown.
void read_image(GifFileType* gif) {
  const int iw = gif->Image.Width;
  const int ih = gif->Image.Height;
  if (iw <= 0 || ih <= 0) return;
  const int screen_w = getmaxx() + 1;
  const int screen_h = getmaxy() + 1;
  const int shown = iw < screen_w ? iw : screen_w;

  uint8_t* image = static_cast<uint8_t*>(must_alloc(static_cast<size_t>(iw) + 4));
  getimage(0, 0, shown - 1, 0, image);
  GifPixelType* line = image + 4;

  auto row = [&](int y, const char* failure) {
    if (DGifGetLine(gif, line, iw) != GIF_OK) fatal(failure);
    if (y < screen_h) putimage(0, y, image, 0);
  };
  if (gif->Image.Interlace) {
    static const int start[4] = {0, 4, 2, 1};
    static const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = start[pass]; y < ih; y += step[pass]) row(y, "error in interlaced gif read");
  } else {
    for (int y = 0; y < ih; ++y) row(y, "error in non-interlaced gif read");
  }
  std::free(image);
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
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) fatal("screen gif seemed to exist but won't open");
  if (gif->SWidth != w || gif->SHeight != 3 * w / 4) fatal("screen gif has incorrect size");
  if (!gif->SColorMap || gif->SColorMap->BitsPerPixel != 8) fatal("screen gif is not 256-color");

  bool more = true;
  while (more) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) != GIF_OK) break;
    switch (type) {
      case IMAGE_DESC_RECORD_TYPE:
        DGifGetImageDesc(gif);
        read_image(gif);
        break;
      case EXTENSION_RECORD_TYPE: skip_extension(gif); break;
      case TERMINATE_RECORD_TYPE: more = false; break;
      default: break;
    }
  }
  DGifCloseFile(gif, &error);
}
