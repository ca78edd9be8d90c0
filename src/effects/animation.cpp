#include "effects/animation.h"

#include "blocks/cblock.h"
#include "effects/comet.h"
#include "effects/counterspin.h"
#include "effects/crosshatch.h"
#include "effects/cycle.h"
#include "effects/effect.h"
#include "effects/handle_key.h"
#include "effects/on_show.h"
#include "effects/smudge.h"
#include "effects/sparkscroll.h"
#include "effects/spotblur.h"
#include "effects/spotdrift.h"
#include "effects/spotsmear.h"
#include "effects/triad.h"
#include "palette/dac.h"
#include "palette/huetable.h"
#include "pc/display.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/random.h"
#include "pc/watch.h"
#include "run/frame_loop.h"
#include "run/saver.h"

int64_t free_bytes = 0;

namespace {
// Each effect is set up before the next is created, so that the random
// draws of the set-ups come in slot order.
template <class T>
effect* made() {
  T* e = new T;
  e->init();
  return e;
}

// The slot table. The effects live until the program ends; slots 8, 9, 10
// and 12 stay empty and are reached only through Enter.
effect* slots[15];
}  // namespace

void run_animation() {
  random_seed_from_clock();
  int16_t slot = 13;
  int16_t quit = 0;
  hues.build(255, 127);

  slots[0] = made<sparkspin>();
  slots[1] = made<sparkspinback>();
  slots[2] = made<sparkflow>();
  slots[3] = made<counterspin>();
  slots[4] = made<comet>();
  slots[5] = made<triad>();
  slots[6] = made<spotblur>();
  slots[7] = made<smudge>();
  slots[11] = made<crosshatch>();
  slots[13] = made<spotsmear>();
  slots[14] = made<spotdrift>();

  cblock frame;
  free_bytes = free_memory_bytes();

  // --cycle: another moving effect every so many frames, drawn from the
  // random source at a frame count, so that a seeded run goes the same way
  // every time.
  const long cycle = cycle_frames();
  watch_set_keys({"1-4 a-g  an effect", "Enter    one at random", "Esc      quit"});
  bool change = false;
  frame_loop_begin();
  while (!quit) {
    if (kbhit()) handle_key(quit, slot);
    if (change) slot = cycle_slot(slots, slot);
    change = false;
    show_slot(slot);
    // An empty slot leaves the frame as it was: the palette stands still.
    if (slots[slot]) slots[slot]->step(frame);
    wait_retrace();
    frame.show();
    if (frame_shown()) quit = 1;
    change = cycle > 0 && display_frames_shown() % cycle == 0;
  }
}
