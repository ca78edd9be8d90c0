#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// GIF's LZW coding of a run of colour indices. The string table is a hash
// table small enough to stay in the processor's nearest cache; the strings
// of one index repeated are also listed by length, so that a long run is
// coded a string at a time, not an index at a time. A full table is kept
// (no clear code) while it codes well.
//
// Images are coded whole, each on one of a writer's threads, so that the
// file is the same however many there are.
class workers;

class gif_lzw {
 public:
  struct job;
  // An image's code, perhaps still being made.
  class code_of {
   public:
    // The image data (the code size byte, the sub-blocks and their
    // terminator), once made.
    const std::vector<uint8_t>& bytes() const;
    // Whether it codes these indices with these bits (never, for a
    // picture's).
    bool codes(const std::vector<uint8_t>& indices, int min_bits) const;
    explicit operator bool() const { return job_ != nullptr; }

   private:
    friend class gif_lzw;
    std::shared_ptr<job> job_;
  };

  explicit gif_lzw(workers* threads);
  ~gif_lzw();
  // The code of n > 0 indices, each below 1 << min_bits (2..8), made on
  // one of the threads.
  code_of start(std::vector<uint8_t> indices, int min_bits);
  // The same of a picture's indices, each replaced by its entry in `by` (if
  // given) on the way.
  code_of start(std::shared_ptr<const std::vector<uint8_t>> picture, const uint8_t* by,
                int min_bits);

  struct coders;

 private:
  void run(const std::shared_ptr<job>& j);

  workers* threads_;
  std::shared_ptr<coders> coders_;  // kept by the jobs too, which may outlast this
};
