#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "record/gif_lzw.h"
#include "record/workers.h"

// The images of a GIF that shows one 256-colour picture after another: each
// image after the first holds only the rectangle whose shown colours changed
// and is left in place (not disposed of) under the next, so that a decoder
// shows every picture exactly. Inside the rectangle, the pixels whose colour
// stays are made transparent where that codes smaller. Each image carries
// its picture's whole palette (or says it is the global one); of indices of
// the same colour, the pixels take the first, so that the code sees one
// colour as one index. Where most pixels change colour, the holes
// cannot pay for their coding: the frame is stored whole, and while its
// indices and their colours' first indices stay, so does its code.
//
// Each picture is looked at against the one before on a writer's thread of
// the delta's own, a few at once; what follows from the pictures before
// (the budget below, a code kept) is settled in order, and then each image
// is coded on those threads too.

class gif_delta {
 public:
  // One image of the file.
  struct image {
    std::vector<uint8_t> head;  // the descriptor and colour table
    gif_lzw::code_of data;
    int transparent = -1;  // for the graphic control before it; -1: none
  };

  gif_delta(int width, int height);
  ~gif_delta();
  // Takes the next picture: its indices and `table` (768 8-bit levels); its
  // image has a local colour table of 256 unless `table` is `global`.
  void give(const uint8_t* pixels, const uint8_t* table, const uint8_t* global);
  // The image of the oldest picture given and not taken, its data perhaps
  // still being coded.
  void take(image* out);

  struct picture;
  struct look;

 private:
  // The decisions on the oldest look, in order: its image.
  void settle(look& l, image* out);
  // Settles the looks done, from the oldest; with `wait`, at least one.
  void settle_done(bool wait);

  int width_, height_;
  std::shared_ptr<const picture> last_;      // the picture given last
  std::deque<std::shared_ptr<look>> looks_;  // given, not settled, the oldest first
  std::deque<image> settled_;                // settled, not taken
  size_t budget_ = 0;                        // of pixels coded with holes in large changes
  gif_lzw::code_of coded_;                   // the rectangle coded last
  gif_lzw::code_of whole_code_;              // the picture whole, while its indices stay
  uint8_t whole_first_[256] = {};            // the first indices it was coded by
  workers threads_;                          // before the coder, which gives them work
  gif_lzw lzw_;
};
