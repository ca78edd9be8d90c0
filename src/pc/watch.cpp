/*
 * Keeps what the watcher is told in one shared state, w, and builds the title and the overlay
 * afresh from it on each call. No timer runs here: a message or hint ends because a later
 * watch_title or watch_overlay call finds its deadline passed. Program name, seed and speed are
 * read from their own modules at that moment.
 */
#include "pc/watch.h"

#include <cstdint>

#include "pc/program.h"
#include "pc/random.h"
#include "pc/retrace_clock.h"

namespace {

constexpr int64_t message_ns = 4000000000;  // how long a message or the hint stays

struct watch_state {
  std::string effect, effect_key;
  std::vector<std::string> keys;
  bool guide = false, palette = false;
  std::string message;
  int64_t message_until = 0;
  int64_t hint_until = 0;
};

watch_state w;

// A deadline of 0 means unset or cancelled, whatever the clock reads.
bool current(int64_t until) { return until != 0 && clock_now_ns() < until; }

std::string effect_text() {
  if (w.effect.empty()) return "";
  return w.effect_key.empty() ? w.effect : w.effect + " (" + w.effect_key + ")";
}

// A line of the guide: a name in a column of its own, then its value.
std::string row(const std::string& name, const std::string& value) {
  std::string line = name;
  // Values line up in column nine: "seed" gets five blanks, while a longer name is never cut.
  if (line.size() < 9) line.resize(9, ' ');
  return line + value;
}

}  // namespace

void watch_set_effect(const std::string& name, const std::string& key) {
  w.effect = name;
  w.effect_key = key;
}

void watch_set_keys(const std::vector<std::string>& lines) { w.keys = lines; }
void watch_toggle_guide() {
  w.guide = !w.guide;
  w.hint_until = 0;  // the hint has done its work
}
void watch_toggle_palette() { w.palette = !w.palette; }

// A new message replaces the one showing and gets the full four seconds.
void watch_message(const std::string& text) {
  w.message = text;
  w.message_until = clock_now_ns() + message_ns;
}

void watch_hint() { w.hint_until = clock_now_ns() + message_ns; }

std::string watch_speed_text() {
  switch (clock_speed()) {
    case -2: return "1/4x";
    case -1: return "1/2x";
    case 1: return "2x";
    case 2: return "4x";
    default: return "";
  }
}

std::string watch_title(bool paused) {
  std::string title = program_name();
  // Empty parts add no separator, so a paused run without an effect reads "hueloom - paused".
  auto add = [&](const std::string& part) {
    if (!part.empty()) title += " - " + part;
  };
  add(effect_text());
  if (paused) add("paused");
  const std::string speed = watch_speed_text();
  if (!speed.empty()) add("speed " + speed);
  if (current(w.message_until)) add(w.message);
  return title;
}

overlay watch_overlay(long frame, bool paused) {
  overlay o;
  o.palette = w.palette;
  // A hint started while the guide is open stays hidden, and closing the guide cancels it.
  if (current(w.hint_until) && !w.guide) o.hint = "F1: keys";
  // Palette and hint are set before this return because they show without the guide too.
  if (!w.guide) return o;
  std::vector<std::string>& g = o.guide;
  g.push_back(program_name());
  if (!w.effect.empty()) g.push_back(row("effect", effect_text()));
  g.push_back(row("seed", std::to_string(random_seed_used())));
  g.push_back(row("frame", std::to_string(frame)));
  const std::string speed = watch_speed_text();
  if (!speed.empty()) g.push_back(row("speed", speed));
  if (paused) g.push_back("paused");
  g.push_back("");
  for (const std::string& k : w.keys) g.push_back(k);
  for (const char* k :
       {"F1       this guide", "F2       the palette", "F5 F6 F7 slower, faster, normal",
        "Pause    hold the picture", "F12      screenshot", "F11      fullscreen"})
    g.push_back(k);
  return o;
}
