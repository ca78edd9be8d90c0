#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/window.h"
#include "pc/viewer.h"

// The long options every program takes on top of its own command line.

struct scripted_key {
  long frame;                    // pressed once this many frames of the frame loop have been shown
  int code;                      // what getch() returns: an ASCII code, or 0 then the scan code
  int scan;                      // scan code of an extended key (code 0), else unused
  viewer action = viewer::none;  // a viewer's key (f12): handed to viewer_key, code unused
};

struct run_options {
  bool headless = false;
  bool fullscreen = false;
  int fps = 60;  // the retrace clock's rate; 0: no waiting at all
  bool fps_set = false;
  bool seed_set = false;
  uint32_t seed = 0;
  long frames = -1;  // -1: no limit
  std::vector<scripted_key> keys;
  std::string record;                 // empty: no recording
  std::string record_format = "gif";  // the kind of a name without an extension
  long video_bitrate = 16000000;      // --video-bitrate, bits a second; 0: no cap
  present_choice present = present_choice::automatic;
  bool present_set = false;    // --present given: LOOM_PRESENT is not read
  bool scale_nearest = false;  // --scale nearest: no smoothing of uneven sizes
  bool fill = false;           // --fill: cropped to cover the window, no bars
  // Screensaver runs (saver.h): the window named by --window-id, or the one
  // --root leads to.
  bool root = false;
  bool window_id_set = false;
  unsigned long window_id = 0;
  long cycle = -1;  // --cycle SECONDS; -1: not given
};

// Program-wide, set once while the command line is read.
extern run_options options;
