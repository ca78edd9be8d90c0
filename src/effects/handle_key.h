#pragma once
#include <cstdint>

// Reads one key and acts on it: a slot key changes the current slot, Enter
// picks one of the 15 slots at random (R(15)), Esc sets the quit flag;
// extended keys and every other key change nothing.
void handle_key(int16_t& quit, int16_t& slot);
