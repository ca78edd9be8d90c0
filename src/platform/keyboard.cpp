/*
 * Holds key codes in one queue, which getch empties from the front. script_start makes a sorted
 * copy of the scripted keys. script_press then walks it once, sending viewer actions past the
 * queue.
 */
#include "platform/keyboard.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/display.h"
#include "platform/options.h"
#include "platform/viewer.h"

namespace {
std::deque<int> queue;
std::vector<scripted_key> script;  // sorted by frame
size_t next_scripted = 0;
}  // namespace

void push_key(int code) { queue.push_back(code); }

void push_extended_key(int scan) {
  queue.push_back(0);
  queue.push_back(scan);
}

bool kbhit() { return !queue.empty(); }

bool key_waiting(int code) {
  for (size_t i = 0; i < queue.size(); ++i) {
    if (queue[i] == 0)
      ++i;  // an extended key: its scan code is no key of its own
    else if (queue[i] == code)
      return true;
  }
  return false;
}

int getch() {
  while (queue.empty()) {
    // The queue is tested again so that a key queued during a failed wait still comes before Esc.
    if (!display_wait_event() && queue.empty()) return key_esc;
  }
  int code = queue.front();
  queue.pop_front();
  return code;
}

void script_start() {
  script = options.keys;
  // Stable, so keys for the same frame keep their given order.
  std::stable_sort(script.begin(), script.end(),
                   [](const scripted_key& a, const scripted_key& b) { return a.frame < b.frame; });
  next_scripted = 0;
}

void script_press(long frame) {
  // Catches up after skipped frames: a key for frame 5 still goes out at 7.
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
