#pragma once
#include "pc/viewer.h"

// What the viewer's keys do in a run (pc/viewer.h): a screenshot of what
// the window shows, Pause, the page's Record, the guide, the palette view
// and the speed (not in a screensaver, which keeps its --fps).
void take_viewer_key(viewer k);
