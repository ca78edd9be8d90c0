/*
 * Parses the --keys text into scripted keys, in the order written. Each round reads a frame
 * number, a colon and a key, then needs a comma or the end. The list is built aside and copied out
 * only once all of it has parsed.
 */
#include "run/key_list.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/keyboard.h"

namespace {

struct named_key {
  const char* name;
  int code;
  int scan;
  viewer action = viewer::none;
};

// Longer names first, so that "f1" does not take the start of "f10".
const named_key named_keys[] = {
    {"esc", key_esc, 0},
    {"enter", key_enter, 0},
    {"f10", 0, scan_f10},
    {"f11", 0, scan_f11},
    {"f12", 0, 0, viewer::screenshot},
    {"f1", 0, 0, viewer::guide},
    {"f2", 0, 0, viewer::palette},
    {"f3", 0, scan_f3},
    {"f4", 0, scan_f4},
    {"f5", 0, 0, viewer::slower},
    {"f6", 0, 0, viewer::faster},
    {"f7", 0, 0, viewer::normal_speed},
    {"f8", 0, scan_f8},
    {"f9", 0, scan_f9},
};

}  // namespace

bool read_key_list(const char* text, std::vector<scripted_key>* out) {
  std::vector<scripted_key> keys;
  const char* p = text;
  while (true) {
    // strtoull itself would skip spaces and accept a sign.
    if (*p < '0' || *p > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long frame = std::strtoull(p, &end, 10);
    // The limit fits a 32-bit long, so the cast below keeps the value.
    if (errno != 0 || *end != ':' || frame > 2000000000ull) return false;
    p = end + 1;
    scripted_key key{static_cast<long>(frame), 0, 0};
    bool found = false;
    for (const named_key& n : named_keys) {
      size_t len = std::strlen(n.name);
      // The name must end here, so "5:e" falls through to the single character.
      if (std::strncmp(p, n.name, len) == 0 && (p[len] == ',' || p[len] == '\0')) {
        key.code = n.code;
        key.scan = n.scan;
        key.action = n.action;
        p += len;
        found = true;
        break;
      }
    }
    if (!found) {
      unsigned char c = static_cast<unsigned char>(*p);
      if (c < 0x20 || c > 0x7E) return false;
      key.code = c;
      // The key is consumed before separators are looked for: "5:,,6:a" is a comma at frame 5,
      // then "a" at 6.
      ++p;
    }
    keys.push_back(key);
    if (*p == '\0') break;
    if (*p != ',') return false;
    ++p;
  }
  *out = keys;
  return true;
}
