/*
 * Parses a window id strictly, writing the result only on success.
 */
#include "run/window_id.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

bool read_window_id(const char* text, unsigned long* out) {
  int base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  }
  // strtoull would skip leading spaces and take a sign, even wrapping "-1" to a huge value, so the
  // first character must be a digit.
  if (!std::isxdigit(static_cast<unsigned char>(*text))) return false;
  if (base == 10 && (*text < '0' || *text > '9')) return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text, &end, base);
  if (errno != 0 || *end != '\0' || v < 1 || v > 0xFFFFFFFFull) return false;
  *out = static_cast<unsigned long>(v);
  return true;
}
