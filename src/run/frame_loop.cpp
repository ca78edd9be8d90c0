#include "run/frame_loop.h"

#include <algorithm>
#include <vector>

#include "pc/display.h"
#include "pc/keyboard.h"
#include "pc/viewer.h"
#include "run/options.h"
#include "run/replay.h"

namespace {

std::vector<scripted_key> script;  // --keys, sorted by frame
size_t next_scripted = 0;

// Puts the keys scripted up to this frame into the queue, in the order the
// script gives them.
void script_press(long frame) {
  for (; next_scripted < script.size() && script[next_scripted].frame <= frame; ++next_scripted) {
    const scripted_key& k = script[next_scripted];
    if (k.action != viewer::none)
      viewer_key(k.action);
    else if (k.code == 0)
      push_extended_key(k.scan);
    else
      push_key(k.code);
  }
}

}  // namespace

void frame_loop_begin() {
  display_count_from_zero();
  replay_start_keys();
  script = options.keys;
  std::stable_sort(script.begin(), script.end(),
                   [](const scripted_key& a, const scripted_key& b) { return a.frame < b.frame; });
  next_scripted = 0;
  script_press(0);
}

bool frame_shown() {
  const long frame = display_show_frame();
  bool last = options.frames > 0 && frame >= options.frames;
  if (last && frame == options.frames) push_key(key_esc);
  script_press(frame);
  return last;
}
