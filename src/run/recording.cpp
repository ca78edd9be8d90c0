/*
 * Connects the display to the recorder, for the recording asked for by --record and for those the
 * viewer starts and stops. The display drives one shared sink: opened may start a recording, shown
 * passes on each frame, and closing finishes the file. viewer_record uses the same sink, and
 * viewers_ marks a recording as the viewer's. A failure to open or write the --record file ends
 * the program with status 1.
 */
#include "run/recording.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/display.h"
#include "pc/frame_sink.h"
#include "pc/program.h"
#include "record/recorder.h"
#include "run/options.h"
#include "run/replay.h"

namespace {

recording_setup setup_of_run() {
  recording_setup setup;
  setup.bare_kind = options.record_format;
  setup.video_bitrate = options.video_bitrate;
  // A callback, so the count of frames shown is read when the recorder asks for the command, not
  // at setup.
  setup.replay = [](bool so_far) {
    return so_far ? replay_command(display_frames_shown()) : replay_command_as_asked();
  };
  return setup;
}

void report_failure(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "%s: cannot write recording %s: %s\n", program_name(), path.c_str(),
               reason.c_str());
}

class recording_of_run : public frame_sink {
 public:
  void opened(int width, int height) override {
    viewers_ = false;
    recorder_keep_pace(display_paced());
    if (options.record.empty()) return;
    std::string reason;
    if (!recorder_open(options.record, width, height, setup_of_run(), &reason)) {
      report_failure(options.record, reason);
      std::exit(1);
    }
  }

  void shown(const uint8_t* pixels, const uint8_t* levels, int64_t tick) override {
    if (!recorder_active()) return;
    std::string reason;
    if (recorder_frame(pixels, levels, tick, &reason)) {
      // Checked after the frame is written, so the file may pass the limit by that frame.
      if (viewers_) stop_at_limit();
      return;
    }
    report_failure(recorder_path(), reason);
    recorder_abandon();
    std::exit(1);
  }

  bool closing(const uint8_t* pixels, const uint8_t* levels) override {
    if (!recorder_active()) return true;
    // Copied before the recorder closes, since both the report and the display's notice need it
    // afterwards.
    const std::string path = recorder_path();
    std::string reason;
    const bool kept = recorder_close(pixels, levels, &reason);
    if (!kept) report_failure(path, reason);
    if (viewers_) {
      viewers_ = false;
      // An empty path tells the display that no file was kept.
      display_recording_saved(kept ? path : "");
    }
    return kept;
  }

  // The viewer's recording; the picture on show is the display's.
  bool viewers() const { return viewers_; }

  bool start(const std::string& path, std::string* reason) {
    if (!display_is_open()) {
      *reason = "no display is open";
      return false;
    }
    if (recorder_active()) {
      *reason = "a recording is under way already";
      return false;
    }
    recorder_keep_pace(display_paced());
    if (!recorder_open(path, display_width(), display_height(), setup_of_run(), reason))
      return false;
    // Set only once the recorder is open, so a failed start leaves the viewer free to ask again.
    viewers_ = true;
    return true;
  }

  bool stop(std::string* reason) {
    // Cleared even when closing fails, so the viewer's state never stays on after a stop.
    viewers_ = false;
    return recorder_close(display_pixels(), display_palette(), reason);
  }

 private:
  // The viewer's recording past its window's limit is stopped and handed
  // over as it is.
  void stop_at_limit() {
    const int64_t limit = display_recording_limit();
    // A limit of 0 or less means none.
    if (limit <= 0 || recorder_size() < limit) return;
    std::fprintf(stderr, "%s: the recording stopped at its size limit (%lld MB)\n", program_name(),
                 static_cast<long long>(limit >> 20));
    // Going through viewer_record also hands the display the path; viewers_ is still true here, so
    // the call is not ignored.
    viewer_record(false);
  }

  bool viewers_ = false;  // the recording under way is the viewer's
};

recording_of_run the_sink;

}  // namespace

frame_sink& recording_sink() { return the_sink; }

void viewer_record(bool on) {
  // Each asks for the other state; asked twice, the second does nothing.
  if (on == the_sink.viewers()) return;
  std::string reason;
  if (on) {
    const std::string file = display_recording_file();
    // An empty file name ends the request quietly; a failed start falls through to the message
    // below.
    if (file.empty() || the_sink.start(file, &reason)) return;
  } else {
    const std::string path = recorder_path();
    if (the_sink.stop(&reason)) {
      display_recording_saved(path);
      return;
    }
    display_recording_saved("");
  }
  if (!reason.empty()) std::fprintf(stderr, "%s: recording: %s\n", program_name(), reason.c_str());
}
