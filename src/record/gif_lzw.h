#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// GIF's LZW coding of a run of colour indices. The string table is a hash
// table small enough to stay in the processor's nearest cache.
class gif_lzw {
 public:
  gif_lzw();
  // Appends the image data of n > 0 indices, each below 1 << min_bits
  // (2..8): the code size byte, the sub-blocks and their terminator.
  void code(const uint8_t* indices, size_t n, int min_bits, std::vector<uint8_t>* out);

 private:
  void put(uint32_t code) {
    bits_ |= static_cast<uint64_t>(code) << count_;
    count_ += width_;
    if (count_ >= 32) {
      // Four whole bytes at a time; the bytes are reserved ahead.
      const uint32_t word = static_cast<uint32_t>(bits_);
      uint8_t* at = bytes_.data() + filled_;
      at[0] = static_cast<uint8_t>(word);
      at[1] = static_cast<uint8_t>(word >> 8);
      at[2] = static_cast<uint8_t>(word >> 16);
      at[3] = static_cast<uint8_t>(word >> 24);
      filled_ += 4;
      bits_ >>= 32;
      count_ -= 32;
    }
  }
  void reset();

  // (code << 8 | index) << 12 | the longer string's code; 0: free.
  std::vector<uint32_t> table_;
  std::vector<uint8_t> bytes_;  // the packed codes, before they are cut into sub-blocks
  size_t filled_ = 0;           // bytes of bytes_ written
  uint64_t bits_ = 0;
  int count_ = 0;  // bits held in bits_
  int width_ = 0;  // bits a code takes now
};
