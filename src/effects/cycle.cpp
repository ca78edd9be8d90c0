/*
 * Lists the occupied slots other than the current one, then picks among them with one draw.
 */
#include "effects/cycle.h"

#include "pc/random.h"

int16_t cycle_slot(effect* const slots[15], int16_t on_show) {
  int16_t others[15];
  int16_t count = 0;
  for (int16_t i = 0; i < 15; ++i)
    if (slots[i] && i != on_show) others[count++] = i;
  // With nowhere else to go the slot stays and no draw is made.
  if (count == 0) return on_show;
  return others[random_below(count)];
}
