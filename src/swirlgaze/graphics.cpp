#include "pc/bgi.h"
#include "pc/fatal.h"
#include "swirlgaze/spiral.h"

namespace {

// There is no width option: always the 1024x768 mode.
int detect_mode() { return 4; }

}  // namespace

void start_graphics() {
  int driver = DETECT;
  int mode;
  installuserdriver("Svga256", detect_mode);
  initgraph(&driver, &mode, "");
  int code = graphresult();
  if (code != grOk) fatal(grapherrormsg(code));
}

void show_instructions() {
  const int cx = spiral_cx, cy = spiral_cy;
  setcolor(15);
  settextstyle(0, 0, 1);
  // The two first pieces meet at cx + 6: the title and its version number.
  settextjustify(2, 0);
  outtextxy(cx + 6, cy + 3, "swirlgaze v0.");
  settextjustify(0, 0);
  outtextxy(cx + 6, cy + 3, "0");
  outtextxy(cx - 90, cy + 20, "Try looking at the center for 20 seconds, and");
  outtextxy(cx - 90, cy + 32, "then looking at a straight edge of something a");
  outtextxy(cx - 90, cy + 44, "few feet away from you.");
}
