/*
 * Starts the graphics library in the mode chosen by width and writes the title.
 */
#include "shell/graphics.h"

#include "pc/bgi.h"
#include "pc/fatal.h"

int16_t driver_mode = 0;

int detect_mode() { return driver_mode; }

void start_graphics(int16_t width) {
  // The mode must be set before initgraph, whose detection asks detect_mode for it.
  switch (width) {
    case 640: driver_mode = 2; break;
    case 800: driver_mode = 3; break;
    case 1024: driver_mode = 4; break;
    case 1280: driver_mode = 6; break;
    default: break;
  }
  int driver = DETECT;
  int mode = 0;  // filled in by initgraph
  installuserdriver("Svga256", detect_mode);
  initgraph(&driver, &mode, "");
  int code = graphresult();
  if (code != grOk) fatal(grapherrormsg(code));
}

void show_title() {
  int x = getmaxx() / 2;
  int y = getmaxy() / 2;
  int h = getmaxy();
  setcolor(15);
  settextstyle(0, 0, 1);
  settextjustify(0, 0);
  outtextxy(x, y, "Hueloom");
  // The second line sits a twentieth of the height lower: 23 pixels when getmaxy() is 479.
  outtextxy(x, y + h / 20, "palette animation");
}
