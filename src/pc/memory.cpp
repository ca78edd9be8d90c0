#include "pc/memory.h"

#include <cstdio>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#include <malloc.h>
#include <unistd.h>

// In the browser: what the heap could still give, the room it may grow
// into and the free blocks inside it.
int64_t free_memory_bytes() {
  auto top = reinterpret_cast<uintptr_t>(sbrk(0));
  int64_t room = static_cast<int64_t>(emscripten_get_heap_max()) - static_cast<int64_t>(top);
  return (room > 0 ? room : 0) + static_cast<int64_t>(mallinfo().fordblks);
}
#else
int64_t free_memory_bytes() {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return 0;
  char line[256];
  long long kib = -1;
  while (std::fgets(line, sizeof line, f)) {
    if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1) break;
  }
  std::fclose(f);
  return kib < 0 ? 0 : static_cast<int64_t>(kib) * 1024;
}
#endif
