#pragma once
// What a list of kinds says of itself in messages and --help, made at
// compile time: the texts are there before any code runs, so that a
// table made before main may hold them.
#include <cstddef>

#include "record/kind.h"

struct kind_text {
  char text[256] = {};
  size_t size = 0;
  constexpr void add(const char* s) {
    while (*s) text[size++] = *s++;
  }
};

namespace kind_text_detail {

// Before item i of n: "a, b or c".
constexpr const char* list_separator(size_t i, size_t n) {
  return i == 0 ? "" : i + 1 == n ? " or " : ", ";
}

constexpr bool same(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// The words of `line` in lines of at most `width` characters, each
// ending in '\n'.
constexpr kind_text wrapped(const kind_text& line, size_t width) {
  kind_text out;
  size_t column = 0;
  for (size_t i = 0; i < line.size; ++i) {
    size_t end = i;
    while (end < line.size && line.text[end] != ' ') ++end;
    if (column > 0 && column + 1 + (end - i) > width) {
      out.text[out.size++] = '\n';
      column = 0;
    } else if (column > 0) {
      out.text[out.size++] = ' ';
      ++column;
    }
    for (; i < end; ++i, ++column) out.text[out.size++] = line.text[i];
  }
  out.text[out.size++] = '\n';
  return out;
}

}  // namespace kind_text_detail

// ".gif, .avi, .mp4, .webm or .png"
constexpr kind_text kind_extensions(const recording_kind* kinds, size_t n) {
  kind_text out;
  for (size_t k = 0; k < n; ++k) {
    out.add(kind_text_detail::list_separator(k, n));
    out.add(".");
    out.add(kinds[k].extension);
  }
  return out;
}

// The kinds with what each is for, those for the same told together:
// ".gif or .avi (every frame exact), .mp4 or .webm (video to share), .png
// (the last frame shown);" in lines of at most 52 characters. Where a
// group has its own "or", the groups are told apart by commas only.
constexpr kind_text kinds_help(const recording_kind* kinds, size_t n) {
  using namespace kind_text_detail;
  size_t start[16] = {};  // where each group begins
  size_t groups = 0;
  bool shared = false;
  for (size_t k = 0; k < n; ++k) {
    if (k > 0 && same(kinds[k].writes, kinds[k - 1].writes))
      shared = true;
    else
      start[groups++] = k;
  }
  kind_text line;
  for (size_t g = 0; g < groups; ++g) {
    const size_t end = g + 1 < groups ? start[g + 1] : n;
    line.add(g > 0 && shared ? ", " : list_separator(g, groups));
    for (size_t k = start[g]; k < end; ++k) {
      line.add(list_separator(k - start[g], end - start[g]));
      line.add(".");
      line.add(kinds[k].extension);
    }
    line.add(" (");
    line.add(kinds[start[g]].writes);
    line.add(")");
  }
  line.add(";");
  return wrapped(line, 52);
}
