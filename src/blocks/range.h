#pragma once
#include <cstdint>

// The range rule: a result d outside 0..63 wraps to its residue modulo 64
// when wrap is non-zero, else saturates to 0 or 63. Inside 0..63 both forms
// give d itself, so neither needs a separate in-range test.
inline uint8_t wrapped(int32_t d) { return static_cast<uint8_t>(d & 63); }

inline uint8_t saturated(int32_t d) { return static_cast<uint8_t>(d < 0 ? 0 : d > 63 ? 63 : d); }

inline uint8_t ranged(int32_t d, int16_t wrap) { return wrap ? wrapped(d) : saturated(d); }
