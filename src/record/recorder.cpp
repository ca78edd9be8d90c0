#include "record/recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "pc/interrupt.h"
#include "pc/program.h"
#include "pc/retrace_clock.h"
#include "record/fd_writer.h"
#include "record/kind.h"
#include "record/output_file.h"
#include "record/recording_format.h"

namespace {

// Frames waiting for the encoder: enough to ride out its uneven pace (key
// frames, the start of x264's look-ahead) without holding much memory.
constexpr size_t queue_frames = 8;

// A run that keeps its pace never waits for the encoder: the frames wait
// for it instead, up to this much memory, and beyond it the recording ends
// there.
constexpr size_t paced_queue_bytes = size_t{128} << 20;

// An output that takes nothing for this long has stalled: at the end of
// the recording, or once an ending signal has come, its writes are given
// up and what is still queued is dropped.
constexpr int stall_ms = 1500;

bool paced = false;

struct queued_frame {
  std::vector<uint8_t> pixels;
  uint8_t levels[768];
  int64_t tick;
};

struct recording {
  std::string path;  // as given
  output_file file;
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
  bool cut = false;       // the queue overflowed: no more frames are taken
  long encoded = 0;       // frames done, for telling a stall from slowness
  bool encoding = false;  // the worker is on a frame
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
    r->encoding = true;
    held.unlock();
    std::string reason;
    bool ok = skip || r->format->frame(f.pixels.data(), f.levels, f.tick, &reason);
    held.lock();
    if (!ok) {
      r->failed = true;
      if (r->failure.empty()) r->failure = reason;
    }
    r->encoding = false;
    ++r->encoded;
    r->spare.push_back(std::move(f));
    r->room.notify_all();
  }
}

// Whether the output looks stalled: nothing encoded for stall_ms while
// frames wait or one is on its way. Called with the lock held, every
// 100 ms or so.
struct stall_watch {
  long seen = -1;
  int still_ms = 0;
  bool stalled(const recording& r, int step_ms) {
    if (r.encoded != seen || (r.queue.empty() && !r.encoding)) {
      seen = r.encoded;
      still_ms = 0;
      return false;
    }
    still_ms += step_ms;
    return still_ms >= stall_ms;
  }
};

// Gives up on what is still to be written: the queue dropped, and the
// writes of a stream failing (the thread then comes back from a wait on
// it). A file keeps the frames encoded so far.
void give_up(recording* r, const std::string& why) {
  if (!r->queue.empty() && !r->file.stream)
    std::fprintf(stderr, "%s: recording %s: %s; its last %zu frames are left out\n", program_name(),
                 r->path.c_str(), why.c_str(), r->queue.size());
  for (queued_frame& f : r->queue) r->spare.push_back(std::move(f));
  r->queue.clear();
  if (r->file.stream) {
    r->failed = true;
    if (r->failure.empty()) r->failure = why;
    write_give_up(r->file.fd);
  }
}

void stop_worker() {
  if (!rec->worker.joinable()) return;
  {
    std::unique_lock<std::mutex> held(rec->lock);
    rec->ending = true;
    rec->work.notify_one();
    // The frames still queued are encoded, however long that takes, as
    // long as the output takes them.
    stall_watch watch;
    int since_signal_ms = -1;
    while (!rec->queue.empty() || rec->encoding) {
      rec->room.wait_for(held, std::chrono::milliseconds(100));
      if (since_signal_ms < 0 && interrupt_came()) since_signal_ms = 0;
      if (since_signal_ms >= 0) since_signal_ms += 100;
      if (watch.stalled(*rec, 100) || since_signal_ms >= stall_ms) {
        give_up(rec.get(), since_signal_ms >= stall_ms ? "ended by a signal before it was written"
                                                       : "its output took nothing for 1.5 s");
        break;
      }
    }
  }
  rec->worker.join();
  write_give_up(-1);
}

bool fail_with(const std::string& why, std::string* reason) {
  *reason = why;
  recorder_abandon();
  return false;
}

}  // namespace

bool recording_name_known(const std::string& path) {
  return find_recording_kind(linked_recording_kinds, path) != nullptr;
}

// Where the format writes: a temporary file can be gone back over and read
// again by name; a stream can be gone back over only when it is an
// ordinary file not opened for appending (the shell's "> file", not ">>"),
// from where it stood as the recording began.
recording_sink sink_of(const output_file& file) {
  recording_sink sink;
  sink.fd = file.fd;
  if (!file.stream) {
    sink.seekable = true;
    sink.reread_url = "file:" + file.temp;
    return sink;
  }
  int flags = fcntl(file.fd, F_GETFL);
  off_t at = lseek(file.fd, 0, SEEK_CUR);
  sink.seekable = flags >= 0 && !(flags & O_APPEND) && at >= 0;
  sink.start = sink.seekable ? at : 0;
  return sink;
}

bool recorder_open(const std::string& path, int width, int height, const recording_setup& setup,
                   std::string* reason) {
  recorder_abandon();
  const recording_kind* kind = find_recording_kind(linked_recording_kinds, path, setup.bare_kind);
  if (!kind) {
    *reason = std::string("the name must end in ") + recording_extensions;
    return false;
  }
  rec = std::make_unique<recording>();
  rec->path = path;
  rec->frame_bytes = static_cast<size_t>(width) * height;
  if (!output_open(path, &rec->file, reason)) {
    rec.reset();
    return false;
  }
  recording_sink sink = sink_of(rec->file);
  if (!sink.seekable && !kind->pipes)
    return fail_with(
        std::string(kind->extension) +
            " cannot be written to a pipe; kinds that can: " + piped_kinds(linked_recording_kinds),
        reason);
  sink.video_bitrate = setup.video_bitrate;
  sink.replay = setup.replay;
  rec->format = kind->open(sink, width, height, reason);
  if (!rec->format) return fail_with(*reason, reason);
  if (kind->on_stream && sink.reread_url.empty())
    std::fprintf(stderr, "%s: %s is not an ordinary file: %s\n", program_name(), path.c_str(),
                 kind->on_stream);
  try {
    rec->worker = std::thread(encode_frames, rec.get());
  } catch (const std::system_error&) {
    // No threads to be had (the browser build): the frames are encoded as
    // they come.
  }
  return true;
}

bool recorder_active() { return rec != nullptr; }

void recorder_keep_pace(bool on) { paced = on; }

bool recorder_frame(const uint8_t* pixels, const uint8_t* levels, int64_t tick,
                    std::string* reason) {
  if (!rec) return true;
  if (!rec->worker.joinable()) {
    if (rec->format->frame(pixels, levels, tick, reason)) return true;
    rec->failed = true;
    rec->failure = *reason;
    return false;
  }
  queued_frame f;
  {
    std::unique_lock<std::mutex> held(rec->lock);
    if (rec->cut) return true;
    if (paced) {
      // The window keeps its pace; a queue that has grown too long ends
      // the recording where it is.
      if ((rec->queue.size() + 1) * (rec->frame_bytes + sizeof f.levels) > paced_queue_bytes &&
          !rec->failed) {
        rec->cut = true;
        std::fprintf(stderr,
                     "%s: recording %s: its output cannot keep up; the recording ends here, "
                     "with the frames shown so far\n",
                     program_name(), rec->path.c_str());
        return true;
      }
    } else {
      // Headless the run waits for the encoder, but not past an ending
      // signal: the frame is dropped and the run goes on to its end.
      while (rec->queue.size() >= queue_frames && !rec->failed) {
        if (interrupt_came()) return true;
        rec->room.wait_for(held, std::chrono::milliseconds(50));
      }
    }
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
  if (!output_finish(&rec->file, reason)) return fail_with(*reason, reason);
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
  output_abandon(&rec->file);
  rec.reset();
}

int64_t recorder_size() {
  struct stat st;
  if (!rec || rec->file.stream || fstat(rec->file.fd, &st) != 0) return 0;
  return st.st_size;
}

const std::string& recorder_path() {
  static const std::string none;
  return rec ? rec->path : none;
}

int recorder_delay(int64_t ticks) {
  if (ticks < 1) ticks = 1;
  int64_t fps = clock_nominal_rate();
  int64_t delay = (ticks * 200 + fps) / (2 * fps);
  // Browsers play a delay under 2 hundredths as 10.
  if (delay < 2) delay = 2;
  return delay > 65535 ? 65535 : static_cast<int>(delay);
}
