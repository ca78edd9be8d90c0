#pragma once
#include <string>

// The name of the machine's GL renderer ("llvmpipe (LLVM 15.0.6, 256
// bits)"), from a context made for a moment in a hidden window by a child
// process, so that none of GL stays loaded here; "" without GL. Called
// before SDL's video starts in this process (the child starts its own).
std::string gl_renderer_name();
