/*
 * Encodes one paletted picture through libpng into a file descriptor. write_png owns the sink and
 * the libpng structures, and encode makes the calls that write the picture; libpng hands its bytes
 * to put and its errors to on_error, which jumps back into encode. The sink lies outside encode,
 * so its message survives that jump.
 */
#include "record/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <numeric>

#include "pc/expand.h"
#include "record/fd_writer.h"

namespace {

struct sink {
  fd_writer out;
  std::string error;
};

// libpng requires that an error handler not return. The first message is kept, as the one nearest
// the cause.
[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  sink* s = static_cast<sink*>(png_get_error_ptr(png));
  if (s->error.empty()) s->error = message;
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void put(png_structp png, png_bytep data, size_t n) {
  static_cast<sink*>(png_get_io_ptr(png))->out.put(data, n);
}

// Nothing to do here, since encode flushes the writer itself after the last chunk.
void flush(png_structp) {}

// Everything libpng may jump out of, with no C++ object alive in it.
bool encode(png_structp png, png_infop info, const uint8_t* pixels, const png_color* palette,
            int width, int height, const char* command) {
  // Must come before the other libpng calls here: an error in any of them resumes at this line
  // with a nonzero value.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, png_get_error_ptr(png), put, flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 256);
  // Shown at 4:3, a pixel is 3 * width wide for every 4 * height it is tall.
  long across = 3L * width, down = 4L * height;
  // For 320x200, 960 and 800 divide by 160 to give 6 pixels across for every 5 down. At 640x480
  // both are 1920, the pixels are square and no pHYs is written.
  if (across != down) {
    long g = std::gcd(across, down);
    png_set_pHYs(png, info, static_cast<png_uint_32>(across / g),
                 static_cast<png_uint_32>(down / g), PNG_RESOLUTION_UNKNOWN);
  }
  if (*command) {
    png_text text = {};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<png_charp>("Command");
    text.text = const_cast<png_charp>(command);
    text.text_length = std::strlen(command);
    png_set_text(png, info, &text, 1);
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width));
  png_write_end(png, info);
  sink* s = static_cast<sink*>(png_get_io_ptr(png));
  // put tells libpng nothing about failed writes, so the writer is asked here, once its last bytes
  // are out.
  if (!s->out.flush()) s->error = std::strerror(s->out.error());
  return s->error.empty();
}

}  // namespace

bool write_png(int fd, const uint8_t* pixels, const uint8_t* levels, int width, int height,
               std::string* reason, const std::string& command) {
  sink s{fd_writer(fd), {}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // png may be null here; libpng accepts that and then frees nothing.
    png_destroy_write_struct(&png, nullptr);
    *reason = "out of memory";
    return false;
  }
  png_color palette[256];
  // levels holds 768 bytes, red, green and blue for each index in turn.
  for (int i = 0; i < 256; ++i)
    palette[i] = {shown_level8(levels[3 * i]), shown_level8(levels[3 * i + 1]),
                  shown_level8(levels[3 * i + 2])};
  bool ok = encode(png, info, pixels, palette, width, height, command.c_str());
  png_destroy_write_struct(&png, &info);
  if (!ok) *reason = s.error.empty() ? "cannot write PNG" : s.error;
  return ok;
}
