#pragma once

// The frame loop of each program. frame_loop_begin starts the count of
// frames at 0 and presses the scripted keys of frame 0 (--keys).
// frame_shown is called once a frame has been set (picture and palette):
// the display presents it, records it (--record) and counts it; then the
// keys scripted for the next frame are pressed. When the count reaches
// --frames, the ending key is put into the keyboard queue (before those
// keys) and true is returned.
void frame_loop_begin();
bool frame_shown();
