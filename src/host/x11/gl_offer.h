#pragma once
#include <string>

// What an X server offers its clients for GL, asked without loading any
// GL: a client renders on a GPU only through DRI3, DRI2 or NVIDIA's own
// GLX; a server with none of them (Xvfb, Xvnc, most remote displays) can
// only have GL done in software.
enum class x_gl { unreachable, software_only, maybe_gpu };

// The server that display (an X display name; null: DISPLAY's) names;
// server, when given and the server is reached, is told its vendor and
// release ("The X.Org Foundation 12101007").
x_gl x_server_gl(const char* display, std::string* server = nullptr);
