// Animated GIF89a that loops: the first frame whole, each later one as
// the rectangle that changed (record/gif_delta.h), with its palette as a
// local colour table unless it is the first frame's, which is the global
// one; each shown until the next frame was.
//
// A frame is looked at when it arrives and written once the next one has
// arrived, since only then is it known how long it was on screen. Its LZW
// code is made on the coder's threads meanwhile, a few frames at once, so
// the format holds the picture on show and a few coded images.
#include <cerrno>
#include <cstring>
#include <deque>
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

  // The oldest frame held, shown for `delay` hundredths.
  bool write_oldest(int delay, std::string* reason);

  fd_writer out_;
  int width_, height_;
  gif_delta delta_;
  // The frames not yet written, the oldest first: each is written once the
  // next one says how long it stayed, and once a few more are being coded.
  std::deque<int64_t> held_;  // their ticks
  int last_delay_ = -1;       // delay of the image written last; -1: none yet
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

// Frames coded at once, at most: enough to keep the coder's threads busy.
constexpr size_t in_flight = 10;

bool gif_recording::write_oldest(int delay, std::string* reason) {
  if (delay < 0) delay = 0;
  if (delay > 65535) delay = 65535;
  gif_delta::image image;
  delta_.take(&image);
  // Graphics control: left in place, the delay, the transparent index if any.
  const bool clear = image.transparent >= 0;
  const uint8_t control[8] = {0x21,
                              0xF9,
                              4,
                              static_cast<uint8_t>(1 << 2 | (clear ? 1 : 0)),
                              static_cast<uint8_t>(delay & 0xFF),
                              static_cast<uint8_t>(delay >> 8),
                              static_cast<uint8_t>(clear ? image.transparent : 0),
                              0};
  out_.put(control, sizeof control);
  out_.put(image.head.data(), image.head.size());
  const std::vector<uint8_t>& data = image.data.bytes();
  out_.put(data.data(), data.size());
  held_.pop_front();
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
  held_.push_back(tick);
  delta_.give(pixels, table, global_);
  // The ticks between two frames: how long the first was on screen.
  while (held_.size() > in_flight) {
    if (!write_oldest(recorder_delay(held_[1] - held_[0]), reason)) return false;
  }
  return true;
}

bool gif_recording::finish(const uint8_t*, const uint8_t*, std::string* reason) {
  // The frame held back last lasts as long as the one before it, or one
  // tick.
  while (!held_.empty()) {
    const int delay = held_.size() > 1   ? recorder_delay(held_[1] - held_[0])
                      : last_delay_ >= 0 ? last_delay_
                                         : recorder_delay(1);
    if (!write_oldest(delay, reason)) return false;
  }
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
