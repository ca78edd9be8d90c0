#pragma once
#include <memory>
#include <string>

#include "record/recording_format.h"

// The library of the video encoders (record/video/, the only code that
// links ffmpeg's), loaded the first time a video is opened, from beside
// the program (a build tree), else from its place in the install. Null,
// with the reason, when it cannot be loaded.
std::unique_ptr<recording_format> open_library_video(const char* extension,
                                                     const recording_sink& sink, int width,
                                                     int height, std::string* reason);

inline constexpr char avi[] = "avi";
inline constexpr char mp4[] = "mp4";
inline constexpr char webm[] = "webm";

template <const char* extension>
std::unique_ptr<recording_format> open_loaded_video(const recording_sink& sink, int width,
                                                    int height, std::string* reason) {
  return open_library_video(extension, sink, width, height, reason);
}
