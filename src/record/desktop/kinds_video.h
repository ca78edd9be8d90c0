#pragma once
// The video kinds of the desktop's list: each opens the encoders' library
// (video_library.h) the first time a video is recorded.
#include "record/desktop/video_library.h"
#include "record/kind.h"

// ZMBV in AVI: each frame's indices and palette, lossless. Its index and
// sizes are written over at the end, which a pipe cannot take.
inline constexpr recording_kind avi_kind = {"avi", "every frame exact", open_loaded_video<avi>,
                                            nullptr, false};
// H.264 in MP4: the index goes first for sharing, which a stream cannot
// have.
inline constexpr recording_kind mp4_kind = {"mp4", "video to share", open_loaded_video<mp4>,
                                            "the MP4 is written in fragments, without +faststart"};
// VP9 in WebM.
inline constexpr recording_kind webm_kind = {"webm", "video to share", open_loaded_video<webm>,
                                             nullptr};
