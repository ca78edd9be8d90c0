/*
 * Finds the name a text abbreviates by walking both strings together; the scan goes on after a
 * match because a second one cancels it.
 */
#include "shell/match_name.h"

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int dashes(const char* s) {
  int n = 0;
  for (; *s; ++s) n += *s == '-';
  return n;
}

bool matches(const char* text, const char* name) {
  const char* t = text;
  const char* m = name;
  if (*t == '\0') return false;  // an empty text abbreviates nothing
  while (true) {
    if (lower(*t) != lower(*m)) return false;
    ++t;
    ++m;
    if (*t == '\0') break;
    if (*t == '-') {
      // Skips the rest of the name's word: "v-c" moves from the o of vortex to the dash, then goes
      // on to match centered.
      while (*m != '-') {
        if (*m == '\0') return false;
        ++m;
      }
    }
  }
  // Words left over in the name refuse the match, so "v" finds vortex but not vortex-centered.
  return dashes(text) == dashes(name);
}

}  // namespace

int16_t match_name(const char* text, const char* const* names, int16_t count) {
  int16_t found = -1;
  for (int16_t k = 0; k < count; ++k) {
    if (!matches(text, names[k])) continue;
    if (found != -1) return -1;  // ambiguous
    found = k;
  }
  return found;
}
