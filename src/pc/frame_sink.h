#pragma once
#include <cstdint>

// Something that takes the frames the display shows, a recording above all
// (the run attaches it: --record, the page's Record button). The display
// calls it as it opens, for every frame shown, and as it closes (also when
// the program exits with the display open).
class frame_sink {
 public:
  virtual ~frame_sink() = default;
  // The display opened for width x height pictures.
  virtual void opened(int width, int height) = 0;
  // A frame was shown at tick `tick` of the retrace clock: width * height
  // indices and 768 levels of 6 bits.
  virtual void shown(const uint8_t* pixels, const uint8_t* levels, int64_t tick) = 0;
  // The display closes; the picture on show now, as for a frame. False
  // when what the sink was writing could not be kept (reported already):
  // the program then ends with status 1.
  virtual bool closing(const uint8_t* pixels, const uint8_t* levels) = 0;
};

// The sink of every display from now on; null: none.
void display_use_sink(frame_sink* sink);
