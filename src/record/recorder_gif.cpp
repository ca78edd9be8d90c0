// Animated GIF89a that loops: the first frame whole, each later one as
// the rectangle that changed (record/gif_delta.h), with its palette as a
// local colour table unless it is the first frame's, which is the global
// one; each shown until the next frame was.
//
// A frame is coded when it arrives and written when the next one does,
// since only then is it known how long it was on screen; its LZW code is
// finished on the side meanwhile. The format holds the picture on show and
// that one coded image, nothing more.
#include <cerrno>
#include <cstring>
#include <vector>

#include "pc/expand.h"
#include "record/fd_writer.h"
#include "record/gif_delta.h"
#include "record/kinds_exact.h"
#include "record/recorder.h"

namespace {

class gif_recording : public recording_format {
 public:
  gif_recording(int fd, int width, int height)
      : out_(fd), width_(width), height_(height), delta_(width, height) {}

  bool start(std::string* reason);
  // The file's head, before the first image: with the global colour table
  // (768 8-bit levels) or without (null, for a recording of no frames).
  void head(const uint8_t* global);
  bool frame(const uint8_t* pixels, const uint8_t* levels, int64_t tick,
             std::string* reason) override;
  bool finish(const uint8_t*, const uint8_t*, std::string* reason) override;

 private:
  bool fail(std::string* reason) {
    *reason = std::strerror(out_.error() ? out_.error() : EIO);
    return false;
  }

  bool write_held(int delay, std::string* reason);

  fd_writer out_;
  int width_, height_;
  gif_delta delta_;
  // The frame shown last, written once the next one says how long it stayed.
  bool held_ = false;
  int64_t held_tick_ = 0;
  std::vector<uint8_t> image_;  // its image, coded
  std::vector<uint8_t> next_;   // the image of the frame after it
  int transparent_ = -1;        // its transparent index; -1: none
  int last_delay_ = -1;         // delay of the image written last; -1: none yet
  bool headed_ = false;
  uint8_t global_[768];
};

bool gif_recording::start(std::string* reason) {
  if (width_ > 65535 || height_ > 65535) {
    *reason = std::strerror(EINVAL);
    return false;
  }
  return true;
}

void gif_recording::head(const uint8_t* global) {
  // Screen descriptor: 8 bits of colour resolution, a global colour table
  // of 256 if given.
  const uint8_t screen[13] = {'G',
                              'I',
                              'F',
                              '8',
                              '9',
                              'a',
                              static_cast<uint8_t>(width_ & 0xFF),
                              static_cast<uint8_t>(width_ >> 8),
                              static_cast<uint8_t>(height_ & 0xFF),
                              static_cast<uint8_t>(height_ >> 8),
                              static_cast<uint8_t>(global ? 0xF7 : 0x70),
                              0,
                              0};
  // NETSCAPE2.0: loop for ever (count 0).
  static const uint8_t loop[19] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                   'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
  out_.put(screen, sizeof screen);
  if (global) out_.put(global, 768);
  out_.put(loop, sizeof loop);
  headed_ = true;
}

// Writes the held frame as an image shown for `delay` hundredths.
bool gif_recording::write_held(int delay, std::string* reason) {
  if (delay < 0) delay = 0;
  if (delay > 65535) delay = 65535;
  // Graphics control: left in place, the delay, the transparent index if any.
  const bool clear = transparent_ >= 0;
  const uint8_t control[8] = {0x21,
                              0xF9,
                              4,
                              static_cast<uint8_t>(1 << 2 | (clear ? 1 : 0)),
                              static_cast<uint8_t>(delay & 0xFF),
                              static_cast<uint8_t>(delay >> 8),
                              static_cast<uint8_t>(clear ? transparent_ : 0),
                              0};
  out_.put(control, sizeof control);
  out_.put(image_.data(), image_.size());
  if (out_.error()) return fail(reason);
  last_delay_ = delay;
  return true;
}

bool gif_recording::frame(const uint8_t* pixels, const uint8_t* levels, int64_t tick,
                          std::string* reason) {
  uint8_t table[768];
  for (int i = 0; i < 768; ++i) table[i] = shown_level8(levels[i]);
  if (!headed_) {
    std::memcpy(global_, table, sizeof global_);
    head(global_);
  }
  // This frame looked at first, while the held one's code is finished on
  // the side.
  next_.clear();
  const int transparent = delta_.code(pixels, table, global_, &next_);
  // The ticks since the frame before: how long that one was on screen.
  if (held_) {
    delta_.complete(&image_);
    if (!write_held(recorder_delay(tick - held_tick_), reason)) return false;
  }
  image_.swap(next_);
  transparent_ = transparent;
  held_ = true;
  held_tick_ = tick;
  return true;
}

bool gif_recording::finish(const uint8_t*, const uint8_t*, std::string* reason) {
  // The frame held back lasts as long as the one before it, or one tick.
  if (held_) {
    delta_.complete(&image_);
    if (!write_held(last_delay_ >= 0 ? last_delay_ : recorder_delay(1), reason)) return false;
  }
  held_ = false;
  if (!headed_) head(nullptr);
  out_.put(";", 1);  // the trailer
  if (!out_.flush()) return fail(reason);
  return true;
}

}  // namespace

std::unique_ptr<recording_format> open_gif_recording(const recording_sink& sink, int width,
                                                     int height, std::string* reason) {
  auto gif = std::make_unique<gif_recording>(sink.fd, width, height);
  if (!gif->start(reason)) return nullptr;
  return gif;
}
