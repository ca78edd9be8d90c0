/*
 * Animates the starfield by drawing rings and stars over the last softened picture, so moving
 * stars leave fading trails. start must run first to place the stars. draw_frame then moves them
 * and the rings, calling place again for a star that has come close enough.
 */
#include "starpulse/starfield.h"

#include "pc/random.h"
#include "starpulse/mode13h.h"

void place(star& s) {
  s.x = random_below(320);
  s.z = random_below(200);
  s.y = static_cast<int16_t>(random_below(1000) + 100);
}

void start(starfield& field) {
  for (star& s : field.stars) place(s);
  field.radius = 5;
  field.pulse = 1;
}

void draw_frame(starfield& field, uint8_t* buf) {
  projection& view = field.view;
  view.set_origin(160, 0, 100);
  draw_ring(160, 100, field.radius, 64, buf);
  draw_ring(160, 100, static_cast<int16_t>(50 - field.radius), 64, buf);
  for (star& s : field.stars) {
    view.point_x = s.x;
    view.point_y = s.y;
    view.point_z = s.z;
    view.project();
    // The colour is the low byte of the translated height: heights 0..99
    // give 156..255, 100..199 give 0..99.
    plot(static_cast<int16_t>(view.screen_x), static_cast<int16_t>(view.screen_y),
         static_cast<uint8_t>(view.point_z), buf);
    s.y = static_cast<int16_t>(s.y - 5);
    // With the view's default settings the perspective divisor is y + 300, so it stays at 200 or
    // more for a drawn star.
    if (s.y < -100) place(s);
  }
  field.radius = static_cast<int16_t>(field.radius + field.pulse);
  smooth(buf);
  smooth(buf);
  // The radius overshoots by one before turning, running between 4 and 41; the next step brings it
  // back inside, so the sign flips just once.
  if (field.radius > 40 || field.radius < 5) field.pulse = static_cast<int8_t>(-field.pulse);
}
