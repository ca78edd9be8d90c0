// What the library of the video encoders offers the program that loads it.
#include <cstring>

#include "record/video/kinds_video.h"
#include "record/video_entry.h"

extern "C" __attribute__((visibility("default"))) recording_format* loom_video_open(
    const char* extension, const recording_sink& sink, int width, int height, std::string* reason) {
  std::unique_ptr<recording_format> (*open)(const recording_sink&, int, int, std::string*) =
      std::strcmp(extension, "avi") == 0   ? open_avi_recording
      : std::strcmp(extension, "mp4") == 0 ? open_mp4_recording
                                           : open_webm_recording;
  return open(sink, width, height, reason).release();
}
