#pragma once
#include <cstdint>

// The effect on show: the slot the animation steps, its name and the key
// that picks it, told to whoever watches (the title bar, the guide).

// Slot 0..14 is on show from now on.
void show_slot(int16_t slot);
int16_t slot_on_show();

// The slot's effect ("still" for an empty slot) and its key ("" for none:
// Enter alone reaches it).
const char* slot_name(int16_t slot);
const char* slot_key(int16_t slot);
