/*
 * Repeats the stored value on every call, 0 until set_value() changes it.
 */
#include "gens/gens.h"

void constgen::set_value(int16_t v) { value = v; }

int16_t constgen::next() { return value; }
