/*
 * Forwards viewer keys to the one handler registered last.
 */
#include "pc/viewer.h"

namespace {
viewer_handler handler = nullptr;
}

void use_viewer_keys(viewer_handler h) { handler = h; }

void viewer_key(viewer k) {
  if (handler && k != viewer::none) handler(k);
}
