/*
 * Keeps waiting key codes in one first-in, first-out queue; an extended key fills two entries, so
 * reading it takes two take_key calls.
 */
#include "pc/keyboard.h"

#include <cstddef>
#include <deque>

namespace {
std::deque<int> queue;
void (*watcher)(int) = nullptr;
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

int take_key() {
  if (queue.empty()) return -1;
  int code = queue.front();
  queue.pop_front();
  // The code has already left the queue when the watcher runs.
  if (watcher) watcher(code);
  return code;
}

void watch_taken_keys(void (*watch)(int code)) { watcher = watch; }
