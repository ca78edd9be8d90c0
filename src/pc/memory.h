#pragma once
#include <cstdint>

// Free memory in bytes: what the system could still give this program
// without swapping (MemAvailable of /proc/meminfo; in the browser, what the
// wasm heap can still give), or 0 when unknown.
int64_t free_memory_bytes();
