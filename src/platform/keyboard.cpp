#include "platform/keyboard.h"

#include <deque>

#include "platform/display.h"
#include "platform/options.h"

namespace {
std::deque<int> queue;
bool in_frame_loop = false;
long frame_test = 0;  // index of the next keyboard test of the frame loop
}  // namespace

void push_key(int code) { queue.push_back(code); }

void push_extended_key(int scan) {
  queue.push_back(0);
  queue.push_back(scan);
}

void keyboard_frame_loop_begin() {
  in_frame_loop = true;
  frame_test = 0;
}

bool kbhit() {
  display_pump();
  if (in_frame_loop) {
    for (const scripted_key& k : options.keys) {
      if (k.frame != frame_test) continue;
      if (k.code == 0)
        push_extended_key(k.scan);
      else
        push_key(k.code);
    }
    ++frame_test;
  }
  return !queue.empty();
}

int getch() {
  while (queue.empty()) {
    if (!display_wait_event()) return 27;
  }
  int code = queue.front();
  queue.pop_front();
  return code;
}
