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
// cannot pay for their coding: the frame is stored whole, and while its
// indices and their colours' first indices stay, so does its code.
struct gif_image {
  std::vector<uint8_t> head;  // the descriptor and colour table
  gif_lzw::code_of data;
  int transparent = -1;  // its transparent index, for the graphic control before it; -1: none
};

class gif_delta {
 public:
  gif_delta(int width, int height);
  // The image (descriptor, local colour table of 256 unless `table` is
  // `global`, data) that shows `pixels` with `table` (768 8-bit levels)
  // over the picture before, its data perhaps still being coded.
  void code(const uint8_t* pixels, const uint8_t* table, const uint8_t* global, gif_image* image);

 private:
  // The rectangle of pixels whose shown colour changed and their number
  // (`changed_`); false: none. Maps the rows that differ.
  bool changed(const uint8_t* pixels, bool same_palette);
  // The rectangle of pixels whose index changes colour (`keep`: whether
  // each keeps it) under the indices before, some of which do.
  void bounds(const uint8_t* pixels, const uint8_t* keep);
  // The code of the picture whole by its first indices, kept.
  gif_lzw::code_of whole(const uint8_t* pixels);
  void count();                           // count_ of last_
  void palette(const uint32_t* colours);  // first_of_, plain_first_ and now_ for a new one
  // The n indices `from` (a picture's) by their first indices, in `to`.
  void map(const uint8_t* from, size_t n, uint8_t* to) const;
  // The rectangle's pixels as coded, without and with transparency.
  struct cut_result {
    bool holes = false;  // some may be transparent, as index `hole`
    int hole = -1;
    int plain_top = 0, holed_top = 0;  // the largest index of either
    bool fewer_runs = false;           // the holes make fewer runs of one index
  };
  // keep: where the indices are the picture before's, whether each keeps
  // its colour, else null.
  cut_result cut(const uint8_t* pixels, const uint8_t* keep);

  int width_, height_;
  bool first_ = true;
  std::vector<uint8_t> last_;   // the indices of the picture before
  uint32_t colours_[256] = {};  // and its colours, 0xRRGGBB
  uint8_t first_of_[256] = {};  // of each index, the first of its colour
  // Of each index before, the first index now of its colour (256: none),
  // so that a pixel keeps its colour where it maps to its own.
  uint16_t now_[256] = {};
  // What changed() found of each row: the same as before, or else its
  // first indices in mapped_, which are its indices (as_is) or not.
  enum : uint8_t { unmapped, as_is, by_first };
  std::vector<uint8_t> row_mapped_;
  std::vector<uint8_t> mapped_;
  uint16_t before_[256] = {};  // of each index before, the first index now of its colour
  bool plain_first_ = true;    // each index is the first of its colour
  int not_first_ = 256;        // the smallest index that is not; 256: none
  // The colours on show are the picture before's: colours_[last_[i]].
  size_t changed_ = 0;
  size_t budget_ = 0;                                // of pixels coded with holes in large changes
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;  // of the change, inclusive
  std::vector<uint8_t> plain_, holed_;  // the rectangle's indices, without and with transparency
  gif_lzw::code_of coded_;              // the rectangle coded last
  size_t count_[256] = {};              // the pixels of each index in last_, if counted
  bool counted_ = false;
  gif_lzw::code_of whole_code_;    // of last_ whole, if coded
  uint8_t whole_first_[256] = {};  // the first indices it was coded by
  gif_lzw lzw_;
};
