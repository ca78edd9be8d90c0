#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// GIF's LZW coding of a run of colour indices. The string table is a hash
// table small enough to stay in the processor's nearest cache; the strings
// of one index repeated are also listed by length, so that a long run is
// coded a string at a time, not an index at a time. A large
// picture is coded as a few pieces at once, on threads of their own, each
// after a clear code, joined bit to bit: a decoder reads one stream.
class gif_lzw {
 public:
  gif_lzw();
  ~gif_lzw();
  // Appends the image data of n > 0 indices, each below 1 << min_bits
  // (2..8): the code size byte, the sub-blocks and their terminator.
  void code(const uint8_t* indices, size_t n, int min_bits, std::vector<uint8_t>* out);
  // The same on a thread of its own, where there is one, while the caller
  // looks at the next picture: the indices and `out` are the coder's
  // until wait() returns (or the next start or code).
  void start(const uint8_t* indices, size_t n, int min_bits, std::vector<uint8_t>* out);
  void wait();

  struct piece;
  struct side;

 private:
  void run(const uint8_t* indices, size_t n, int min_bits, std::vector<uint8_t>* out);

  std::unique_ptr<side> side_;  // the thread of start(), once started
  std::vector<std::unique_ptr<piece>> pieces_;
  std::vector<uint8_t> joined_;  // the pieces' codes, before they are cut into sub-blocks
};
