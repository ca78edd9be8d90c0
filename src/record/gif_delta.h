#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "record/gif_lzw.h"

// The images of a GIF that shows one 256-colour picture after another: each
// image after the first holds only the rectangle whose shown colours changed
// and is left in place (not disposed of) under the next, so that a decoder
// shows every picture exactly. Inside the rectangle, the pixels whose colour
// stays are made transparent where that codes smaller. Each image carries
// its picture's whole palette (or says it is the global one); of indices of
// the same colour, the pixels take the first, so that the code sees one
// colour as one index. Where most pixels change colour, the holes
// cannot pay for their coding: the frame is stored whole, as it is, and
// while its indices stay so does its code.
class gif_delta {
 public:
  gif_delta(int width, int height);
  // Appends the image (descriptor, local colour table of 256 unless
  // `table` is `global`, data) that shows `pixels` with `table` (768 8-bit
  // levels) over the picture before. Its transparent index, for the graphic
  // control before it: -1 for none. Its data may be owed, coded on the side
  // while the next picture is looked at: complete() appends it.
  int code(const uint8_t* pixels, const uint8_t* table, const uint8_t* global,
           std::vector<uint8_t>* out);
  // Appends the data owed, if any, of the oldest image code() gave and
  // complete() did not: once for each image, before the next but one
  // code().
  void complete(std::vector<uint8_t>* out);

 private:
  // The rectangle of pixels whose shown colour changed and their number
  // (`changed_`); false: none.
  bool changed(const uint8_t* mapped, bool same_palette);
  // The rectangle of pixels whose index changes colour (`keep`: whether
  // each keeps it) under the indices before, some of which do.
  void bounds(const uint8_t* pixels, const uint8_t* keep);
  // The picture whole, its indices as they are, with its code kept.
  void whole(std::vector<uint8_t>* out);
  void count();                           // count_ of last_
  void palette(const uint32_t* colours);  // first_of_, plain_first_ and now_ for a new one
  // The indices `from` (a picture's) by `first`, in `to`.
  const uint8_t* map_into(const uint8_t* from, const uint8_t* first, std::vector<uint8_t>* to);
  const uint8_t* shown();  // the picture before by its first indices
  // The rectangle's pixels as coded, without and with transparency.
  struct cut_result {
    bool holes = false;  // some may be transparent, as index `hole`
    int hole = -1;
    int plain_top = 0, holed_top = 0;  // the largest index of either
    bool fewer_runs = false;           // the holes make fewer runs of one index
  };
  // mapped: the pixels by their first indices; keep: where the indices
  // are the picture before's, whether each keeps its colour, else null.
  cut_result cut(const uint8_t* pixels, const uint8_t* mapped, const uint8_t* keep);

  int width_, height_;
  bool first_ = true;
  std::vector<uint8_t> last_;   // the indices of the picture before
  std::vector<uint8_t> shown_;  // and by their first indices, if valid and not last_
  bool shown_valid_ = false, shown_plain_ = true;
  uint8_t shown_first_[256] = {};  // of each index then, the first of its colour
  uint32_t colours_[256] = {};     // and its colours, 0xRRGGBB
  uint8_t first_of_[256] = {};     // of each index, the first of its colour
  // Of each first index before, the first index now of its colour (256:
  // none), so that a pixel keeps its colour where it maps to its own.
  uint16_t now_[256] = {};
  std::vector<uint8_t> kept_;    // whether each pixel keeps its colour, as changed() found
  bool plain_first_ = true;      // each index is the first of its colour
  std::vector<uint8_t> mapped_;  // the pixels by their first indices, where not their own
  // The colours on show are the picture before's: colours_[last_[i]].
  size_t changed_ = 0;
  size_t budget_ = 0;                                // of pixels coded with holes in large changes
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;  // of the change, inclusive
  std::vector<uint8_t> plain_, holed_;  // the rectangle's indices, without and with transparency
  std::vector<uint8_t> coded_indices_;  // what was coded last
  int coded_bits_ = 0;
  std::vector<uint8_t> coded_;  // and its code, perhaps still being coded
  // What each image given and not yet completed is owed, the oldest first.
  enum class owes { nothing, code, aside };  // aside: owed_
  owes debt_[2] = {};
  int debts_ = 0;
  std::vector<uint8_t> owed_;  // an image's code, kept while another is coded
  size_t count_[256] = {};     // the pixels of each index in last_, if counted
  bool counted_ = false;
  std::vector<uint8_t> whole_;  // the code of last_ whole, if coded
  bool whole_coded_ = false;
  gif_lzw lzw_;  // last: its thread ends before the buffers it codes from and to go
};
