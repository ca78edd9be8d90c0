/*
 * Alternates between the key queue and display events until a key comes.
 */
#include "pc/display.h"
#include "pc/keyboard.h"

int getch() {
  for (;;) {
    int code = take_key();
    if (code >= 0) return code;
    if (!display_wait_event() && !kbhit()) return key_esc;
  }
}
