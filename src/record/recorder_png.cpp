// One exact paletted PNG of the last frame shown.
#include <cstring>
#include <vector>

#include "record/kinds_exact.h"
#include "record/png_writer.h"

namespace {

class png_recording : public recording_format {
 public:
  png_recording(const recording_sink& sink, int width, int height)
      : fd_(sink.fd), replay_(sink.replay), width_(width), height_(height) {}

  bool frame(const uint8_t* pixels, const uint8_t* levels, int64_t, std::string*) override {
    pixels_.assign(pixels, pixels + static_cast<size_t>(width_) * height_);
    std::memcpy(levels_, levels, sizeof levels_);
    return true;
  }

  // A run that ended before its first frame (hueloom -x) had the picture
  // as it was drawn on show.
  bool finish(const uint8_t* pixels, const uint8_t* levels, std::string* reason) override {
    const std::string command = replay_ ? replay_(true) : std::string();
    if (pixels_.empty()) return write_png(fd_, pixels, levels, width_, height_, reason, command);
    return write_png(fd_, pixels_.data(), levels_, width_, height_, reason, command);
  }

 private:
  int fd_;
  std::string (*replay_)(bool so_far);
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint8_t levels_[768] = {};
};

}  // namespace

std::unique_ptr<recording_format> open_png_recording(const recording_sink& sink, int width,
                                                     int height, std::string*) {
  return std::make_unique<png_recording>(sink, width, height);
}
