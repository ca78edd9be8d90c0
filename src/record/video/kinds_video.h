#pragma once
// The video kinds, through ffmpeg's libraries (recorder_video.cpp), in the
// library of the encoders that the desktop's list loads (entry.cpp).
#include "record/kind.h"

std::unique_ptr<recording_format> open_avi_recording(const recording_sink& sink, int width,
                                                     int height, std::string* reason);
std::unique_ptr<recording_format> open_mp4_recording(const recording_sink& sink, int width,
                                                     int height, std::string* reason);
std::unique_ptr<recording_format> open_webm_recording(const recording_sink& sink, int width,
                                                      int height, std::string* reason);
