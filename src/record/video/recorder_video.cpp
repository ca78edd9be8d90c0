// Video recordings through ffmpeg's libraries: ZMBV in AVI (each frame's
// indices and palette, lossless), H.264 in MP4 and VP9 in WebM (for
// sharing), at the rate the program shows its frames.
//
// That rate is the retrace clock's divided by the ticks between frames
// (hueloom and starpulse show a frame every tick, swirlgaze every other
// one), so the encoder is opened once the first few frames have come.
#include "pc/retrace_clock.h"
#include "record/video/kinds_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <numeric>
#include <thread>
#include <vector>

#include "pc/expand.h"
#include "record/fd_writer.h"

namespace {

enum class video_kind { avi, mp4, webm };

constexpr int io_buffer_bytes = 1 << 16;

std::string av_reason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// What each kind is written with.
struct kind_setup {
  const char* muxer;
  const char* encoder;
  AVPixelFormat pixels;
};

kind_setup setup_of(video_kind kind) {
  switch (kind) {
    case video_kind::avi: return {"avi", "zmbv", AV_PIX_FMT_PAL8};
    case video_kind::mp4: return {"mp4", "libx264", AV_PIX_FMT_YUV420P};
    default: return {"webm", "libvpx-vp9", AV_PIX_FMT_YUV420P};
  }
}

// Whether an MP4 to this sink is written in fragments (no name to reread
// it by, so no index moved to the front).
bool mp4_fragmented(const recording_sink& sink) { return sink.reread_url.empty(); }

class video_recording : public recording_format {
 public:
  video_recording(video_kind kind, const recording_sink& sink, int width, int height)
      : kind_(kind), setup_(setup_of(kind)), sink_(sink), width_(width), height_(height) {
    if (setup_.pixels != AV_PIX_FMT_YUV420P) return;
    // Square pixels at 4:3 by whole factors, so that a player that drops
    // the aspect tag still shows the shape (320x200 is 5 across, 6 down).
    const int across = 4 * height, down = 3 * width;
    const int common = std::gcd(across, down);
    scale_x_ = across / common;
    scale_y_ = down / common;
    // The fine cell edges of small pictures suffer less from 4:2:0 once
    // each pixel is four.
    if (width * scale_x_ <= 640) {
      scale_x_ *= 2;
      scale_y_ *= 2;
    }
  }
  ~video_recording() override { release(); }

  bool check(std::string* reason);
  bool frame(const uint8_t* pixels, const uint8_t* levels, int64_t tick,
             std::string* reason) override;
  bool finish(const uint8_t*, const uint8_t*, std::string* reason) override;

 private:
  static int write_packet(void* opaque, uint8_t* buf, int size) {
    auto* self = static_cast<video_recording*>(opaque);
    if (write_all(self->sink_.fd, buf, static_cast<size_t>(size))) return size;
    return AVERROR(errno);
  }
  // Offsets count from where the recording begins in the file.
  static int64_t seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<video_recording*>(opaque);
    const off_t start = self->sink_.start;
    if (whence == AVSEEK_SIZE) {
      struct stat st;
      return fstat(self->sink_.fd, &st) == 0 ? st.st_size - start : AVERROR(errno);
    }
    whence &= ~AVSEEK_FORCE;
    if (whence == SEEK_SET) offset += start;
    off_t at = lseek(self->sink_.fd, offset, whence);
    return at < 0 ? AVERROR(errno) : at - start;
  }

  bool fail(int code, std::string* reason) {
    *reason = av_reason(code);
    return false;
  }
  bool open(int64_t period, std::string* reason);
  bool start(std::string* reason);
  bool encode_at(const uint8_t* pixels, const uint8_t* levels, int64_t tick, std::string* reason);
  bool encode(const uint8_t* pixels, const uint8_t* levels, int64_t pts, std::string* reason);
  bool drain(std::string* reason);
  void release();

  video_kind kind_;
  kind_setup setup_;
  recording_sink sink_;
  int width_, height_;
  int scale_x_ = 1, scale_y_ = 1;  // whole factors to the encoded size

  // Until the encoder is open: the first frames, which tell the rate.
  struct early_frame {
    std::vector<uint8_t> pixels;
    uint8_t levels[768];
    int64_t tick;
  };
  static constexpr size_t early_frames = 4;
  std::vector<early_frame> early_;
  int64_t first_tick_ = 0;

  int64_t period_ = 1;  // ticks a frame
  int64_t last_pts_ = -1;
  AVFormatContext* mux_ = nullptr;
  AVCodecContext* enc_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  std::vector<uint32_t> colours_;  // the frame through its palette
};

// Fails at once, before anything is drawn, where the libraries lack what
// the kind needs.
bool video_recording::check(std::string* reason) {
  // The libraries' own notes would go to the program's standard error;
  // what fails is told through the recorder's message.
  av_log_set_level(AV_LOG_QUIET);
  if (!avcodec_find_encoder_by_name(setup_.encoder)) {
    *reason = std::string("this system's ffmpeg has no ") + setup_.encoder + " encoder";
    return false;
  }
  if (!av_guess_format(setup_.muxer, nullptr, nullptr)) {
    *reason = std::string("this system's ffmpeg cannot write ") + setup_.muxer;
    return false;
  }
  return true;
}

bool video_recording::open(int64_t period, std::string* reason) {
  period_ = period;
  const int rate = clock_nominal_rate();
  AVRational tick = av_make_q(static_cast<int>(period), rate);
  av_reduce(&tick.num, &tick.den, tick.num, tick.den, INT32_MAX);

  int code = avformat_alloc_output_context2(
      &mux_, nullptr, setup_.muxer, sink_.reread_url.empty() ? nullptr : sink_.reread_url.c_str());
  if (code < 0) return fail(code, reason);
  uint8_t* buffer = static_cast<uint8_t*>(av_malloc(io_buffer_bytes));
  if (!buffer) return fail(AVERROR(ENOMEM), reason);
  mux_->pb = avio_alloc_context(buffer, io_buffer_bytes, 1, this, nullptr, write_packet,
                                sink_.seekable ? seek : nullptr);
  if (!mux_->pb) {
    av_free(buffer);
    return fail(AVERROR(ENOMEM), reason);
  }
  mux_->pb->seekable = sink_.seekable ? AVIO_SEEKABLE_NORMAL : 0;
  mux_->flags |= AVFMT_FLAG_CUSTOM_IO;

  const AVCodec* codec = avcodec_find_encoder_by_name(setup_.encoder);
  stream_ = avformat_new_stream(mux_, nullptr);
  enc_ = codec ? avcodec_alloc_context3(codec) : nullptr;
  if (!stream_ || !enc_) return fail(AVERROR(ENOMEM), reason);
  enc_->width = width_ * scale_x_;
  enc_->height = height_ * scale_y_;
  enc_->pix_fmt = setup_.pixels;
  enc_->time_base = tick;
  enc_->framerate = av_inv_q(tick);
  enc_->sample_aspect_ratio = av_make_q(1, 1);
  AVDictionary* settings = nullptr;
  if (setup_.pixels == AV_PIX_FMT_YUV420P) {
    enc_->color_primaries = AVCOL_PRI_BT709;
    enc_->color_trc = AVCOL_TRC_BT709;
    enc_->colorspace = AVCOL_SPC_BT709;
    enc_->color_range = AVCOL_RANGE_MPEG;
  }
  switch (kind_) {
    case video_kind::avi:
      // A key frame every ten seconds: palette changes cost little, a key
      // frame costs the whole picture.
      enc_->keyint_min = 10 * rate / static_cast<int>(period);
      break;
    // Every pixel changes colour every frame, and 4:2:0 alone limits what
    // can be had (x264 lossless in 4:2:0: about 42 dB against the exact
    // frames at 1280). Over 10 s of hueloom these give, against the exact
    // frames, 35 dB for H.264 at 1280 (37.6 at 640, doubled) and 34.9 dB
    // for VP9 (35.5 at 640), and both keep up with 60 frames a second
    // (bench_recording has the speeds and sizes).
    //
    // The cap (a buffer of one second) holds the busy effects, where every
    // pixel changes every frame, to a size that can be sent; the calm ones
    // stay under it at their quality setting.
    case video_kind::mp4:
      av_dict_set(&settings, "preset", "veryfast", 0);
      av_dict_set(&settings, "crf", "16", 0);
      if (sink_.video_bitrate > 0) {
        enc_->rc_max_rate = sink_.video_bitrate;
        enc_->rc_buffer_size = static_cast<int>(std::min<long>(sink_.video_bitrate, INT_MAX));
      }
      break;
    default:
      // The good deadline (cpu-used 4 or 5, with row-mt and tiles) is
      // about ten times slower than real time at 1280; realtime keeps up.
      av_dict_set(&settings, "deadline", "realtime", 0);
      av_dict_set(&settings, "cpu-used", "8", 0);
      av_dict_set(&settings, "crf", "24", 0);
      av_dict_set(&settings, "row-mt", "1", 0);
      av_dict_set(&settings, "tile-columns", "2", 0);
      if (sink_.video_bitrate > 0) {
        // Constrained quality. On the busy effects libvpx's realtime
        // control runs far over its target (a target of 11 Mbit/s gives
        // about 16 at 1280), so the target is eleven sixteenths of the
        // cap; the calm effects stay well under it.
        enc_->bit_rate = sink_.video_bitrate / 16 * 11;
        enc_->rc_max_rate = sink_.video_bitrate;
        enc_->rc_buffer_size = static_cast<int>(std::min<long>(sink_.video_bitrate, INT_MAX));
      } else {
        av_dict_set(&settings, "b", "0", 0);
      }
      break;
  }
  // The encoders' own threads, a few: the program and other work share
  // the machine.
  enc_->thread_count =
      static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  if (mux_->oformat->flags & AVFMT_GLOBALHEADER) enc_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  code = avcodec_open2(enc_, codec, &settings);
  av_dict_free(&settings);
  if (code < 0) return fail(code, reason);
  code = avcodec_parameters_from_context(stream_->codecpar, enc_);
  if (code < 0) return fail(code, reason);
  stream_->time_base = tick;
  stream_->avg_frame_rate = av_inv_q(tick);

  picture_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!picture_ || !packet_) return fail(AVERROR(ENOMEM), reason);
  picture_->format = enc_->pix_fmt;
  picture_->width = enc_->width;
  picture_->height = enc_->height;
  code = av_frame_get_buffer(picture_, 0);
  if (code < 0) return fail(code, reason);
  if (setup_.pixels == AV_PIX_FMT_YUV420P) {
    sws_ = sws_getContext(
        width_, height_, AV_PIX_FMT_RGB32, enc_->width, enc_->height, AV_PIX_FMT_YUV420P,
        (scale_x_ > 1 ? SWS_POINT : SWS_AREA) | SWS_FULL_CHR_H_INP | SWS_ACCURATE_RND, nullptr,
        nullptr, nullptr);
    if (!sws_) return fail(AVERROR(ENOMEM), reason);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(sws_, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    colours_.resize(static_cast<size_t>(width_) * height_);
  }

  if (kind_ == video_kind::mp4)
    // Sharing: the index first, so that playing can start at once. That
    // rereads the file by its name: a stream is written in fragments
    // instead, each with its own index.
    av_dict_set(
        &settings, "movflags",
        mp4_fragmented(sink_) ? "+frag_keyframe+empty_moov+default_base_moof" : "+faststart", 0);
  if (sink_.replay) av_dict_set(&mux_->metadata, "comment", sink_.replay(false).c_str(), 0);
  code = avformat_write_header(mux_, &settings);
  av_dict_free(&settings);
  if (code < 0) return fail(code, reason);
  return true;
}

bool video_recording::encode(const uint8_t* pixels, const uint8_t* levels, int64_t pts,
                             std::string* reason) {
  int code = av_frame_make_writable(picture_);
  if (code < 0) return fail(code, reason);
  if (setup_.pixels == AV_PIX_FMT_PAL8) {
    for (int y = 0; y < height_; ++y)
      std::memcpy(picture_->data[0] + static_cast<ptrdiff_t>(y) * picture_->linesize[0],
                  pixels + static_cast<size_t>(y) * width_, static_cast<size_t>(width_));
    uint32_t* palette = reinterpret_cast<uint32_t*>(picture_->data[1]);
    for (int i = 0; i < 256; ++i) palette[i] = shown_colour(levels + 3 * i);
  } else {
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = shown_colour(levels + 3 * i);
    expand_pixels(pixels, colours_.data(), colours_.size(), table);
    const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(colours_.data())};
    const int stride[1] = {4 * width_};
    sws_scale(sws_, src, stride, 0, height_, picture_->data, picture_->linesize);
  }
  picture_->pts = pts;
  code = avcodec_send_frame(enc_, picture_);
  if (code < 0) return fail(code, reason);
  return drain(reason);
}

// Writes the packets the encoder has ready.
bool video_recording::drain(std::string* reason) {
  for (;;) {
    int code = avcodec_receive_packet(enc_, packet_);
    if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
    if (code < 0) return fail(code, reason);
    // The encoders of ffmpeg 5.1 leave it 0: then the last frame would
    // have no length.
    if (packet_->duration <= 0) packet_->duration = 1;
    av_packet_rescale_ts(packet_, enc_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    code = av_interleaved_write_frame(mux_, packet_);
    if (code < 0) return fail(code, reason);
  }
}

bool video_recording::frame(const uint8_t* pixels, const uint8_t* levels, int64_t tick,
                            std::string* reason) {
  if (!mux_) {
    early_.push_back(
        {std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(width_) * height_), {}, tick});
    std::memcpy(early_.back().levels, levels, sizeof early_.back().levels);
    return early_.size() < early_frames || start(reason);
  }
  return encode_at(pixels, levels, tick, reason);
}

// The rate: the shortest gap between the first frames (a frame late in a
// window makes a gap longer, never shorter).
bool video_recording::start(std::string* reason) {
  int64_t period = 0;
  for (size_t k = 1; k < early_.size(); ++k) {
    int64_t gap = early_[k].tick - early_[k - 1].tick;
    if (gap > 0 && (period == 0 || gap < period)) period = gap;
  }
  if (!open(period > 0 ? period : 1, reason)) return false;
  first_tick_ = early_.empty() ? 0 : early_.front().tick;
  for (const early_frame& f : early_)
    if (!encode_at(f.pixels.data(), f.levels, f.tick, reason)) return false;
  std::vector<early_frame>().swap(early_);
  return true;
}

// A frame that came late or early keeps its time as well as the rate
// allows; two frames never share one.
bool video_recording::encode_at(const uint8_t* pixels, const uint8_t* levels, int64_t tick,
                                std::string* reason) {
  int64_t pts = (tick - first_tick_ + period_ / 2) / period_;
  if (pts <= last_pts_) pts = last_pts_ + 1;
  last_pts_ = pts;
  return encode(pixels, levels, pts, reason);
}

bool video_recording::finish(const uint8_t*, const uint8_t*, std::string* reason) {
  if (!mux_ && !start(reason)) return false;
  int code = avcodec_send_frame(enc_, nullptr);
  if (code < 0) return fail(code, reason);
  if (!drain(reason)) return false;
  // An MP4 writes its metadata with its index, at the end: by then the
  // frames shown are known.
  if (sink_.replay && kind_ == video_kind::mp4 && !mp4_fragmented(sink_))
    av_dict_set(&mux_->metadata, "comment", sink_.replay(true).c_str(), 0);
  code = av_write_trailer(mux_);
  if (code < 0) return fail(code, reason);
  avio_flush(mux_->pb);
  if (mux_->pb->error < 0) return fail(mux_->pb->error, reason);
  release();
  return true;
}

void video_recording::release() {
  sws_freeContext(sws_);
  sws_ = nullptr;
  av_frame_free(&picture_);
  av_packet_free(&packet_);
  avcodec_free_context(&enc_);
  if (mux_) {
    if (mux_->pb) av_freep(&mux_->pb->buffer);
    avio_context_free(&mux_->pb);
    avformat_free_context(mux_);
    mux_ = nullptr;
  }
}

std::unique_ptr<recording_format> open_video(video_kind kind, const recording_sink& sink, int width,
                                             int height, std::string* reason) {
  auto video = std::make_unique<video_recording>(kind, sink, width, height);
  if (!video->check(reason)) return nullptr;
  return video;
}

}  // namespace

std::unique_ptr<recording_format> open_avi_recording(const recording_sink& sink, int width,
                                                     int height, std::string* reason) {
  return open_video(video_kind::avi, sink, width, height, reason);
}

std::unique_ptr<recording_format> open_mp4_recording(const recording_sink& sink, int width,
                                                     int height, std::string* reason) {
  return open_video(video_kind::mp4, sink, width, height, reason);
}

std::unique_ptr<recording_format> open_webm_recording(const recording_sink& sink, int width,
                                                      int height, std::string* reason) {
  return open_video(video_kind::webm, sink, width, height, reason);
}
