/*
 * Reads lines until the field matches; 0 stands for a missing file or field.
 */
#include "pc/memory.h"

#include <cstdio>

// On the desktop: MemAvailable of /proc/meminfo.
int64_t free_memory_bytes() {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return 0;
  char line[256];
  long long kib = -1;
  while (std::fgets(line, sizeof line, f)) {
    if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1) break;
  }
  std::fclose(f);
  // The kernel's kB is 1024 bytes.
  return kib < 0 ? 0 : static_cast<int64_t>(kib) * 1024;
}
