#pragma once
// The video kinds, through ffmpeg's libraries (recorder_video.cpp): the
// desktop's only.
#include "record/kind.h"

std::unique_ptr<recording_format> open_avi_recording(const recording_sink& sink, int width,
                                                     int height, std::string* reason);
std::unique_ptr<recording_format> open_mp4_recording(const recording_sink& sink, int width,
                                                     int height, std::string* reason);
std::unique_ptr<recording_format> open_webm_recording(const recording_sink& sink, int width,
                                                      int height, std::string* reason);

// ZMBV in AVI: each frame's indices and palette, lossless. Its index and
// sizes are written over at the end, which a pipe cannot take.
inline constexpr recording_kind avi_kind = {"avi", "every frame exact", open_avi_recording, nullptr,
                                            false};
// H.264 in MP4: the index goes first for sharing, which a stream cannot
// have.
inline constexpr recording_kind mp4_kind = {"mp4", "video to share", open_mp4_recording,
                                            "the MP4 is written in fragments, without +faststart"};
// VP9 in WebM.
inline constexpr recording_kind webm_kind = {"webm", "video to share", open_webm_recording,
                                             nullptr};
