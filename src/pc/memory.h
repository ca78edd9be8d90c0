#pragma once
#include <cstdint>

// Free memory in bytes: what the system could still give this program
// without swapping (MemAvailable of /proc/meminfo; in the browser, what the
// wasm heap can still give), or 0 when unknown. Defined by the host the
// program links: host/linux/ on the desktop, host/web/ in the browser.
int64_t free_memory_bytes();
