// The desktop's kinds: the exact ones and the videos, in the order --help
// names them.
#include "record/desktop/kinds_video.h"
#include "record/kind_text.h"
#include "record/kinds_exact.h"
#include "record/recorder.h"

namespace {
constexpr recording_kind kinds[] = {gif_kind, avi_kind, mp4_kind, webm_kind, png_kind};
constexpr size_t count = sizeof kinds / sizeof kinds[0];
constexpr kind_text extensions = kind_extensions(kinds, count);
constexpr kind_text help = kinds_help(kinds, count);
}  // namespace

const recording_kinds linked_recording_kinds = {kinds, count};
const char* const recording_extensions = extensions.text;
const char* const recording_kinds_help = help.text;
