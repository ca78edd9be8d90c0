#pragma once
#include <cstdint>

class effect;

// --cycle's change: one of the slots holding an effect, other than the one
// on show, each as likely (one draw of the random source). Enter's pick
// may land on an empty slot, where the colours stand still; a screensaver
// must keep moving.
int16_t cycle_slot(effect* const slots[15], int16_t on_show);
