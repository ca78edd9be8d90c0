#include "platform/recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/interrupt.h"
#include "platform/options.h"
#include "platform/recording_format.h"

const char* const recording_extensions = ".gif, .avi, .mp4, .webm or .png";

namespace {

// Frames waiting for the encoder: enough to ride out its uneven pace (key
// frames, the start of x264's look-ahead) without holding much memory.
constexpr size_t queue_frames = 8;

struct queued_frame {
  std::vector<uint8_t> pixels;
  uint8_t levels[768];
  int64_t tick;
};

struct recording {
  std::string target;
  std::string temp;  // the file being written
  int fd = -1;
  size_t frame_bytes = 0;
  std::unique_ptr<recording_format> format;

  std::thread worker;
  std::mutex lock;
  std::condition_variable work;  // a frame queued, or the end
  std::condition_variable room;  // a place in the queue freed
  std::deque<queued_frame> queue;
  std::vector<queued_frame> spare;  // buffers to reuse
  bool ending = false;
  bool failed = false;
  std::string failure;
};

std::unique_ptr<recording> rec;

// The encoder's thread: the frames in order, until the end is asked for.
// After a failure it only empties the queue, so that nobody waits on it.
void encode_frames(recording* r) {
  std::unique_lock<std::mutex> held(r->lock);
  for (;;) {
    r->work.wait(held, [r] { return !r->queue.empty() || r->ending; });
    if (r->queue.empty()) return;
    queued_frame f = std::move(r->queue.front());
    r->queue.pop_front();
    bool skip = r->failed;
    held.unlock();
    std::string reason;
    bool ok = skip || r->format->frame(f.pixels.data(), f.levels, f.tick, &reason);
    held.lock();
    if (!ok) {
      r->failed = true;
      r->failure = reason;
    }
    r->spare.push_back(std::move(f));
    r->room.notify_one();
  }
}

void stop_worker() {
  if (!rec->worker.joinable()) return;
  {
    std::lock_guard<std::mutex> held(rec->lock);
    rec->ending = true;
  }
  rec->work.notify_one();
  rec->worker.join();
}

bool fail_with(const std::string& why, std::string* reason) {
  *reason = why;
  recorder_abandon();
  return false;
}

}  // namespace

recording_kind recording_kind_of(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
    return recording_kind::none;
  std::string ext;
  for (char c : path.substr(dot + 1))
    ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "gif") return recording_kind::gif;
  if (ext == "avi") return recording_kind::avi;
  if (ext == "mp4") return recording_kind::mp4;
  if (ext == "webm") return recording_kind::webm;
  if (ext == "png") return recording_kind::png;
  return recording_kind::none;
}

int recording_clock_rate() { return options.fps > 0 ? options.fps : 60; }

bool recording_name_known(const std::string& path) {
  return recording_kind_of(path) != recording_kind::none;
}

bool recorder_open(const std::string& path, int width, int height, std::string* reason) {
  recorder_abandon();
  recording_kind kind = recording_kind_of(path);
  if (kind == recording_kind::none) {
    *reason = std::string("the name must end in ") + recording_extensions;
    return false;
  }
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    *reason = std::strerror(EISDIR);
    return false;
  }
  rec = std::make_unique<recording>();
  rec->target = path;
  rec->frame_bytes = static_cast<size_t>(width) * height;
  // A fresh name beside the target, so that the final rename stays within
  // one file system. O_EXCL: never write through someone else's file.
  for (int attempt = 0; rec->fd < 0 && attempt < 100; ++attempt) {
    rec->temp = path + "." + std::to_string(getpid()) + "." + std::to_string(attempt) + ".part";
    rec->fd = open(rec->temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (rec->fd < 0 && errno != EEXIST) break;
  }
  if (rec->fd < 0) {
    rec->temp.clear();
    return fail_with(std::strerror(errno), reason);
  }
  interrupt_set_cleanup(rec->temp.c_str());

  recording_sink sink;
  sink.fd = rec->fd;
  sink.seekable = true;
  sink.reread_url = "file:" + rec->temp;
  switch (kind) {
    case recording_kind::gif: rec->format = open_gif_recording(sink, width, height, reason); break;
    case recording_kind::png: rec->format = open_png_recording(sink, width, height, reason); break;
    default: rec->format = open_video_recording(kind, sink, width, height, reason); break;
  }
  if (!rec->format) return fail_with(*reason, reason);
  rec->worker = std::thread(encode_frames, rec.get());
  return true;
}

bool recorder_active() { return rec != nullptr; }

bool recorder_frame(const uint8_t* pixels, const uint8_t* levels, int64_t tick,
                    std::string* reason) {
  if (!rec) return true;
  queued_frame f;
  {
    std::unique_lock<std::mutex> held(rec->lock);
    rec->room.wait(held, [] { return rec->queue.size() < queue_frames || rec->failed; });
    if (rec->failed) {
      *reason = rec->failure;
      return false;
    }
    if (!rec->spare.empty()) {
      f = std::move(rec->spare.back());
      rec->spare.pop_back();
    }
  }
  f.pixels.assign(pixels, pixels + rec->frame_bytes);
  std::memcpy(f.levels, levels, sizeof f.levels);
  f.tick = tick;
  {
    std::lock_guard<std::mutex> held(rec->lock);
    rec->queue.push_back(std::move(f));
  }
  rec->work.notify_one();
  return true;
}

bool recorder_close(const uint8_t* pixels, const uint8_t* levels, std::string* reason) {
  if (!rec) return true;
  stop_worker();
  if (rec->failed) return fail_with(rec->failure, reason);
  if (!rec->format->finish(pixels, levels, reason)) return fail_with(*reason, reason);
  rec->format.reset();
  int fd = rec->fd;
  rec->fd = -1;
  if (close(fd) != 0) return fail_with(std::strerror(errno), reason);
  if (std::rename(rec->temp.c_str(), rec->target.c_str()) != 0)
    return fail_with(std::strerror(errno), reason);
  interrupt_set_cleanup(nullptr);
  rec.reset();
  return true;
}

void recorder_abandon() {
  if (!rec) return;
  {
    std::lock_guard<std::mutex> held(rec->lock);
    rec->failed = true;  // the frames still queued are dropped
  }
  stop_worker();
  rec->format.reset();
  if (rec->fd >= 0) close(rec->fd);
  interrupt_set_cleanup(nullptr);
  if (!rec->temp.empty()) unlink(rec->temp.c_str());
  rec.reset();
}

const std::string& recorder_path() {
  static const std::string none;
  return rec ? rec->target : none;
}

int recorder_delay(int64_t ticks) {
  if (ticks < 1) ticks = 1;
  int64_t fps = recording_clock_rate();
  int64_t delay = (ticks * 200 + fps) / (2 * fps);
  if (delay < 1) delay = 1;
  return delay > 65535 ? 65535 : static_cast<int>(delay);
}
