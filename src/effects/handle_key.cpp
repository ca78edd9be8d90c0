/*
 * Turns one key press into a change of the caller's slot or quit flag, leaving both alone for
 * other keys.
 */
#include "effects/handle_key.h"

#include "pc/keyboard.h"
#include "pc/random.h"

void handle_key(int16_t& quit, int16_t& slot) {
  int code = getch();
  switch (code) {
    case 0:
      getch();  // the scan code of an extended key: none is used
      break;
    // May land on an empty slot, unlike the digits and letters.
    case key_enter: slot = random_below(15); break;
    case key_esc: quit = 1; break;
    case '1':
    case '2':
    case '3':
    case '4': slot = static_cast<int16_t>(code - '1'); break;
    case 'a':
    case 'b':
    case 'c':
    // The letters carry on after the digits: 'c' gives 4 + 2, slot 6.
    case 'd': slot = static_cast<int16_t>(4 + code - 'a'); break;
    case 'e': slot = 11; break;
    case 'f': slot = 13; break;
    case 'g': slot = 14; break;
    default: break;
  }
}
