/*
 * Remembers the slot last shown and tells the watch display when it changes, with name and key
 * looked up in one table.
 */
#include "effects/on_show.h"

#include "pc/watch.h"

namespace {

struct slot_label {
  const char* name;
  const char* key;
};

// handle_key's keys, slot by slot.
const slot_label labels[15] = {
    {"sparkspin", "1"}, {"sparkspinback", "2"}, {"sparkflow", "3"}, {"counterspin", "4"},
    {"comet", "a"},     {"triad", "b"},         {"spotblur", "c"},  {"smudge", "d"},
    {"still", ""},      {"still", ""},          {"still", ""},      {"crosshatch", "e"},
    {"still", ""},      {"spotsmear", "f"},     {"spotdrift", "g"},
};

// Outside 0..14, so the first valid slot counts as a change.
int16_t on_show = -1;

bool valid(int16_t slot) { return slot >= 0 && slot < 15; }

}  // namespace

void show_slot(int16_t slot) {
  // The animation calls this every frame; an unchanged slot stops here, so the watch hears of
  // changes only.
  if (slot == on_show || !valid(slot)) return;
  on_show = slot;
  watch_set_effect(slot_name(slot), slot_key(slot));
}

int16_t slot_on_show() { return on_show; }
const char* slot_name(int16_t slot) { return valid(slot) ? labels[slot].name : ""; }
const char* slot_key(int16_t slot) { return valid(slot) ? labels[slot].key : ""; }
