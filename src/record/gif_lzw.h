#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// GIF's LZW coding of a run of colour indices. The string table is a hash
// table small enough to stay in the processor's nearest cache; the strings
// of one index repeated are also listed by length, so that a long run is
// coded a string at a time, not an index at a time.
//
// Images are coded whole, one to a thread: a few of the coder's own threads
// code the images given while the caller looks at the next pictures, so
// that the file is the same however many there are.
class gif_lzw {
 public:
  struct job;
  struct pool;
  // An image's code, perhaps still being made.
  class code_of {
   public:
    // Appends the image data (the code size byte, the sub-blocks and their
    // terminator), once made.
    void append(std::vector<uint8_t>* out) const;
    // Whether it codes these indices with these bits (never, if the
    // indices were to be replaced).
    bool codes(const std::vector<uint8_t>& indices, int min_bits) const;
    explicit operator bool() const { return job_ != nullptr; }

   private:
    friend class gif_lzw;
    std::shared_ptr<job> job_;
  };

  gif_lzw();
  ~gif_lzw();
  // The code of n > 0 indices, each below 1 << min_bits (2..8) once
  // replaced by its entry in `by` if given, made on one of the coder's
  // threads (at once where there is none).
  code_of start(std::vector<uint8_t> indices, int min_bits, const uint8_t* by = nullptr);

 private:
  std::unique_ptr<pool> pool_;
};
