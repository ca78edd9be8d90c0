#pragma once

class frame_sink;

// The recordings of a run, as the sink of its displays: --record from the
// display's opening to its closing, and those the viewer starts and stops
// (the page's Record button) into the window's own file. A failure to
// write ends the program with status 1 and a line naming the file.
frame_sink& recording_sink();

// The viewer's Record: starts a recording into the window's file from the
// next frame shown, or stops it and hands the file to the window. A
// message says why when it cannot.
void viewer_record(bool on);
