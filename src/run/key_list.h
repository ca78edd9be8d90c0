#pragma once
#include <vector>

#include "run/options.h"

// The value of --keys: "FRAME:KEY,FRAME:KEY,...", KEY a named key (esc,
// enter, f1..f12) or one printable character, which may itself be ',' or
// ':'. Taken whole or refused whole: *out is left as it was on false.
bool read_key_list(const char* text, std::vector<scripted_key>* out);
