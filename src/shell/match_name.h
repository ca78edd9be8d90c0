#pragma once
#include <cstdint>

// Index of the one name that text abbreviates word by word (words split by
// '-', each word of text a prefix of the name's word, letters compared
// without case), or -1 when none or more than one matches.
int16_t match_name(const char* text, const char* const* names, int16_t count);
