/*
 * Checks how the starfield is set up and how one frame changes it. The random generator is shared
 * state: some tests seed it, run the code, seed it again and repeat the draws by hand, which
 * matches only while the draws come in the order x, z, y. Others set the stars directly, then
 * compare the state or the whole buffer after draw_frame().
 */
#include "starpulse/starfield.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/random.h"
#include "starpulse/mode13h.h"

namespace {

struct field_test : testing::Test {
  std::vector<uint8_t> buf = std::vector<uint8_t>(buffer_bytes, 0);
  starfield field;
};

TEST_F(field_test, places_stars_in_their_ranges) {
  random_seed(99);
  start(field);
  random_seed(99);
  for (const star& s : field.stars) {
    int16_t x = random_below(320), z = random_below(200);
    int16_t y = static_cast<int16_t>(random_below(1000) + 100);
    EXPECT_EQ(s.x, x);
    EXPECT_EQ(s.z, z);
    EXPECT_EQ(s.y, y);
    EXPECT_TRUE(s.x >= 0 && s.x < 320 && s.z >= 0 && s.z < 200 && s.y >= 100 && s.y < 1100);
  }
  EXPECT_EQ(field.radius, 5);
  EXPECT_EQ(field.pulse, 1);
}

TEST_F(field_test, rings_pulse_in_a_cycle_of_74) {
  random_seed(1);
  start(field);
  for (int frame = 1; frame <= 150; ++frame) {
    int k = (frame - 1) % 74 + 1;
    // The radius climbs from 5 to 41 over frames 1 to 37, then falls from 40 to 4 by frame 74;
    // frame 75 has k = 1 and is back at 5. It is read before draw_frame(), which moves it on for
    // the next frame.
    int expect = k <= 37 ? 4 + k : 78 - k;
    ASSERT_EQ(field.radius, expect) << "frame " << frame;
    draw_frame(field, buf.data());
  }
}

TEST(field_frames, first_37th_and_74th_rings) {
  std::vector<uint8_t> buf(buffer_bytes, 0);
  starfield field;
  random_seed(1);
  start(field);
  const struct { int frame, first, second; } cases[] = {{1, 5, 45}, {37, 41, 9}, {74, 4, 46}};
  int frame = 1;
  for (const auto& c : cases) {
    for (; frame < c.frame; ++frame) draw_frame(field, buf.data());
    EXPECT_EQ(field.radius, c.first) << c.frame;
    EXPECT_EQ(50 - field.radius, c.second) << c.frame;
  }
}

TEST_F(field_test, star_is_placed_again_after_passing_minus_100) {
  random_seed(5);
  start(field);
  // At 500 the other stars cannot pass -100 in this frame, so star 3 alone takes random draws.
  for (star& s : field.stars) s = {160, 500, 100};
  field.stars[3] = {10, -100, 20};  // still drawn at -100, then -105
  field.stars[8] = {10, -95, 20};   // reaches -100 and stays this frame
  // The draws that will place star 3 again.
  random_seed(77);
  int16_t x = random_below(320), z = random_below(200);
  int16_t y = static_cast<int16_t>(random_below(1000) + 100);
  random_seed(77);
  draw_frame(field, buf.data());
  EXPECT_EQ(field.stars[3].x, x);
  EXPECT_EQ(field.stars[3].z, z);
  EXPECT_EQ(field.stars[3].y, y);
  EXPECT_EQ(field.stars[8].y, -100);
  EXPECT_EQ(field.stars[8].x, 10);
  EXPECT_EQ(field.stars[0].y, 495);
}

TEST_F(field_test, star_colour_is_the_low_byte_of_its_height) {
  random_seed(5);
  start(field);
  // Park every star on one spot; smoothing blurs it, so compare the spot
  // with a picture where only that pixel was set.
  for (star& s : field.stars) s = {200, 1000, 150};
  field.radius = 5;
  draw_frame(field, buf.data());
  projection p;
  p.set_origin(160, 0, 100);
  p.point_x = 200;
  p.point_y = 1000;
  p.point_z = 150;
  p.project();
  std::vector<uint8_t> expect(buffer_bytes, 0);
  draw_ring(160, 100, 5, 64, expect.data());
  draw_ring(160, 100, 45, 64, expect.data());
  // The colour is the height left after the origin is taken off, 150 - 100 = 50. The star lands at
  // column 160 + 40 * 300 / 1300 = 169.
  plot(static_cast<int16_t>(p.screen_x), static_cast<int16_t>(p.screen_y), 50, expect.data());
  smooth(expect.data());
  smooth(expect.data());
  EXPECT_EQ(buf, expect);
}

}  // namespace
