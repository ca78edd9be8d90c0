#include <emscripten/heap.h>
#include <malloc.h>
#include <unistd.h>

#include "pc/memory.h"

// In the browser: what the heap could still give, the room it may grow
// into and the free blocks inside it.
int64_t free_memory_bytes() {
  auto top = reinterpret_cast<uintptr_t>(sbrk(0));
  int64_t room = static_cast<int64_t>(emscripten_get_heap_max()) - static_cast<int64_t>(top);
  return (room > 0 ? room : 0) + static_cast<int64_t>(mallinfo().fordblks);
}
