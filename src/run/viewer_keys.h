#pragma once
#include "pc/viewer.h"

// What the viewer's keys do in a run (pc/viewer.h): a screenshot of what
// the window shows, Pause, the page's Record.
void take_viewer_key(viewer k);
