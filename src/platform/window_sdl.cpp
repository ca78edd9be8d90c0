/*
 * Window functions that show nothing: opening fails with a reason, polls and waits return false.
 */
#include "platform/window.h"

bool window_open(int, int, std::string* reason) {
  *reason = "no window backend yet";
  return false;
}
void window_close() {}
void window_present(const uint8_t*, const uint32_t*) {}
bool window_poll() { return false; }
bool window_wait(int) { return false; }
