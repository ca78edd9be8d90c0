#pragma once
#include "pc/polyfill.h"

// The open display's picture as a canvas (empty when none is open), in one
// call for the drawing operations.
canvas display_canvas();
