/*
 * Matches file names to rows of the caller's table by extension, first match winning, and lists
 * the rows that can be piped.
 */
#include "record/kind.h"

#include <cctype>
#include <cstring>

const recording_kind* find_recording_kind(const recording_kinds& kinds, const std::string& path,
                                          const std::string& bare) {
  // A name without an extension is a GIF, as all recordings were before
  // the other kinds.
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  std::string ext = bare;
  // A dot before the last slash belongs to a directory: "out.d/clip" keeps `bare`, but "clip."
  // looks up an empty extension.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    ext.clear();
    for (char c : path.substr(dot + 1))
      ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (size_t k = 0; k < kinds.count; ++k)
    if (ext == kinds.rows[k].extension) return &kinds.rows[k];
  return nullptr;
}

std::string piped_kinds(const recording_kinds& kinds) {
  std::string names;
  for (size_t k = 0; k < kinds.count; ++k) {
    if (!kinds.rows[k].pipes) continue;
    // Tests `names`, not k, so skipped leading rows leave no stray comma.
    if (!names.empty()) names += ", ";
    names += kinds.rows[k].extension;
  }
  return names;
}
