#pragma once
// The one entry of the video encoders' library (record/video/), which the
// desktop's list of kinds (record/desktop/) loads when a video is opened:
// ffmpeg's libraries are mapped only by a run that records a video.
#include <string>

#include "record/recording_format.h"

// The video of that extension ("avi", "mp4", "webm") opened on sink; null,
// with the reason, when it cannot be.
using video_open_fn = recording_format* (*)(const char* extension, const recording_sink& sink,
                                            int width, int height, std::string* reason);
#define LOOM_VIDEO_ENTRY "loom_video_open"
