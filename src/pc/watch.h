#pragma once
#include <string>
#include <vector>

#include "host/window.h"

// What whoever watches is told besides the picture: the window's title
// (the program, the effect on show, paused, the speed, a passing message)
// and what is drawn over the picture (the guide, the palette, the first
// hint). None of it reaches the picture, a recording or a screenshot.

// The effect on show and the key that picks it; "" for none.
void watch_set_effect(const std::string& name, const std::string& key);

// The program's own keys for the guide, a line each ("Esc      quit").
void watch_set_keys(const std::vector<std::string>& lines);

// The guide (F1) and the palette view (F2), shown or hidden. The guide
// ends the hint.
void watch_toggle_guide();
void watch_toggle_palette();

// A message in the title for a few seconds (a screenshot's name, or why
// none could be saved); the hint "F1: keys" likewise over the picture.
void watch_message(const std::string& text);
void watch_hint();

// The title and the overlay as they are now, for a run at that frame.
std::string watch_title(bool paused);
overlay watch_overlay(long frame, bool paused);

// "2x", "1/4x", ...: the retrace clock's speed; "" at normal speed.
std::string watch_speed_text();
