// Animated GIF89a that loops: one whole picture per frame with its palette
// as a local colour table, each shown until the next frame was.
//
// A frame is written when the next one arrives, since only then is it known
// how long it was on screen; the format holds that one frame (its pixels,
// palette and coded picture) and nothing more. While the picture stays the
// same from frame to frame, its coded data is written again without coding
// it anew.
#include <gif_lib.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "pc/expand.h"
#include "record/fd_writer.h"
#include "record/kinds_exact.h"
#include "record/recorder.h"

namespace {

class gif_recording : public recording_format {
 public:
  gif_recording(int fd, int width, int height) : out_(fd), width_(width), height_(height) {}
  ~gif_recording() override {
    if (gif_) {
      int error = 0;
      EGifCloseFile(gif_, &error);
    }
  }

  bool start(std::string* reason);
  bool frame(const uint8_t* pixels, const uint8_t* levels, int64_t tick,
             std::string* reason) override;
  bool finish(const uint8_t*, const uint8_t*, std::string* reason) override;

 private:
  static int put_bytes(GifFileType* gif, const GifByteType* bytes, int n) {
    gif_recording* self = static_cast<gif_recording*>(gif->UserData);
    if (self->capturing_) self->code_.insert(self->code_.end(), bytes, bytes + n);
    self->out_.put(bytes, static_cast<size_t>(n));
    return self->out_.error() ? 0 : n;
  }

  // The reason of the last failure: the system's when writing failed, else
  // giflib's.
  bool fail(int gif_error, std::string* reason) {
    if (out_.error()) {
      *reason = std::strerror(out_.error());
    } else {
      const char* text = GifErrorString(gif_error);
      *reason = text ? text : "write error";
    }
    return false;
  }

  bool write_held(int delay, std::string* reason);

  fd_writer out_;
  GifFileType* gif_ = nullptr;
  int width_, height_;
  // The frame shown last, written once the next one says how long it stayed.
  bool held_ = false;
  int64_t held_tick_ = 0;
  std::vector<uint8_t> pixels_;
  GifColorType colours_[256];
  // The picture's LZW data as giflib wrote it (sub-blocks, each with its
  // length byte, without the terminator), once it has been coded.
  std::vector<uint8_t> code_;
  bool coded_ = false;
  bool capturing_ = false;  // bytes written are also kept in code_
  int last_delay_ = -1;     // delay of the image written last; -1: none yet
};

bool gif_recording::start(std::string* reason) {
  int error = 0;
  gif_ = EGifOpen(this, put_bytes, &error);
  if (!gif_) return fail(error, reason);
  EGifSetGifVersion(gif_, true);
  if (EGifPutScreenDesc(gif_, width_, height_, 8, 0, nullptr) != GIF_OK)
    return fail(gif_->Error, reason);
  // NETSCAPE2.0: loop for ever (count 0).
  static const unsigned char loop[3] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") != GIF_OK ||
      EGifPutExtensionBlock(gif_, 3, loop) != GIF_OK || EGifPutExtensionTrailer(gif_) != GIF_OK)
    return fail(gif_->Error, reason);
  return true;
}

// Writes the held frame as an image shown for `delay` hundredths.
bool gif_recording::write_held(int delay, std::string* reason) {
  if (delay < 0) delay = 0;
  if (delay > 65535) delay = 65535;
  // Graphics control: no disposal, no transparency, the delay.
  const unsigned char control[4] = {0, static_cast<unsigned char>(delay & 0xFF),
                                    static_cast<unsigned char>(delay >> 8), 0};
  ColorMapObject map = {256, 8, false, colours_};
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_OK ||
      EGifPutImageDesc(gif_, 0, 0, width_, height_, false, &map) != GIF_OK)
    return fail(gif_->Error, reason);
  if (coded_) {
    // The same picture as the image before: its code blocks as they are.
    const uint8_t* block = code_.data();
    const uint8_t* end = block + code_.size();
    for (bool first = true; block < end; block += block[0] + 1, first = false) {
      int result = first ? EGifPutCode(gif_, 8, block) : EGifPutCodeNext(gif_, block);
      if (result != GIF_OK) return fail(gif_->Error, reason);
    }
    if (EGifPutCodeNext(gif_, nullptr) != GIF_OK) return fail(gif_->Error, reason);
  } else {
    code_.clear();
    capturing_ = true;
    int result = EGifPutLine(gif_, pixels_.data(), width_ * height_);
    capturing_ = false;
    if (result != GIF_OK) return fail(gif_->Error, reason);
    code_.pop_back();  // the terminator: EGifPutCodeNext(nullptr) writes it
    coded_ = true;
  }
  last_delay_ = delay;
  return true;
}

bool gif_recording::frame(const uint8_t* pixels, const uint8_t* levels, int64_t tick,
                          std::string* reason) {
  // The ticks since the frame before: how long that one was on screen.
  if (held_ && !write_held(recorder_delay(tick - held_tick_), reason)) return false;
  // Only a changed picture is coded again; comparing costs a small part of
  // coding it.
  size_t n = static_cast<size_t>(width_) * height_;
  if (!held_ || std::memcmp(pixels_.data(), pixels, n) != 0) {
    pixels_.assign(pixels, pixels + n);
    coded_ = false;
  }
  for (int i = 0; i < 256; ++i) {
    colours_[i].Red = shown_level8(levels[3 * i]);
    colours_[i].Green = shown_level8(levels[3 * i + 1]);
    colours_[i].Blue = shown_level8(levels[3 * i + 2]);
  }
  held_ = true;
  held_tick_ = tick;
  return true;
}

bool gif_recording::finish(const uint8_t*, const uint8_t*, std::string* reason) {
  // The frame held back lasts as long as the one before it, or one tick.
  if (held_ && !write_held(last_delay_ >= 0 ? last_delay_ : recorder_delay(1), reason))
    return false;
  held_ = false;
  int error = 0;
  int result = EGifCloseFile(gif_, &error);
  gif_ = nullptr;
  if (result != GIF_OK) return fail(error, reason);
  if (!out_.flush()) return fail(0, reason);
  return true;
}

}  // namespace

std::unique_ptr<recording_format> open_gif_recording(const recording_sink& sink, int width,
                                                     int height, std::string* reason) {
  auto gif = std::make_unique<gif_recording>(sink.fd, width, height);
  if (!gif->start(reason)) return nullptr;
  return gif;
}
