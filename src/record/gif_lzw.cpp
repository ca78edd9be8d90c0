#include "record/gif_lzw.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr uint32_t max_code = 4095;
constexpr uint32_t slots = 1 << 13;  // twice the codes, for short probes
inline uint32_t slot_of(uint32_t key) { return (key * 2654435761u) >> (32 - 13); }

// Pieces of at least this many indices: each new table costs a little of
// the code's size (under 1 % at 640x480, in four pieces), a thread its
// start.
constexpr size_t piece_least = 1 << 16;
constexpr size_t pieces_most = 4;

// How many of the n indices from p are c, a word at a time.
size_t run_length(const uint8_t* p, size_t n, uint8_t c) {
  const uint64_t all = 0x0101010101010101ull * c;
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    uint64_t word;
    std::memcpy(&word, p + k, 8);
    // Little-endian: the lowest set byte is the first that differs.
    if (word != all) return k + (__builtin_ctzll(word ^ all) >> 3);
  }
  while (k < n && p[k] == c) ++k;
  return k;
}

// Codes packed least significant bit first, into bytes reserved ahead.
struct bit_writer {
  uint8_t* at;
  uint64_t bits = 0;
  int count = 0;
  void put(uint32_t code, int width) {
    bits |= static_cast<uint64_t>(code) << count;
    count += width;
    while (count >= 8) {
      *at++ = static_cast<uint8_t>(bits);
      bits >>= 8;
      count -= 8;
    }
  }
  // Whole bytes, shifted by the bits held: as many bits stay held.
  void bytes(const uint8_t* from, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      bits |= static_cast<uint64_t>(from[i]) << count;
      *at++ = static_cast<uint8_t>(bits);
      bits >>= 8;
    }
  }
  void finish() {
    if (count > 0) *at++ = static_cast<uint8_t>(bits);
    bits = 0;
    count = 0;
  }
};

}  // namespace

// One piece of the indices, coded as after a clear code, up to its last
// code and the table entry that code gives the decoder.
struct gif_lzw::piece {
  std::vector<uint32_t> table = std::vector<uint32_t>(slots, 0);
  std::vector<uint16_t> runs[256];  // runs[c][k - 1]: the code of k indices c
  uint16_t run_top[256];            // runs[c].back()
  std::vector<uint8_t> bytes;       // whole bytes of code, then `tail` bits more
  size_t filled = 0;
  int tail = 0;
  uint64_t bits = 0;
  int count = 0;
  int width = 0;  // the code width where the piece ends

  void put(uint32_t code) {
    bits |= static_cast<uint64_t>(code) << count;
    count += width;
    if (count >= 32) {
      // Four whole bytes at a time; the bytes are reserved ahead.
      const uint32_t word = static_cast<uint32_t>(bits);
      uint8_t* at = bytes.data() + filled;
      at[0] = static_cast<uint8_t>(word);
      at[1] = static_cast<uint8_t>(word >> 8);
      at[2] = static_cast<uint8_t>(word >> 16);
      at[3] = static_cast<uint8_t>(word >> 24);
      filled += 4;
      bits >>= 32;
      count -= 32;
    }
  }

  void code(const uint8_t* in, size_t n, int min_bits) {
    const uint32_t clear = 1u << min_bits;
    const uint32_t end = clear + 1;
    // At most one code an index, a clear code each 3800 or so; each code
    // at most 12 bits.
    const size_t most = (n + n / 2048 + 8) * 12 / 8 + 8;
    if (bytes.size() < most) bytes.resize(most);
    filled = 0;
    bits = 0;
    count = 0;
    width = min_bits + 1;
    auto no_runs = [&]() {
      for (uint32_t c = 0; c < clear; ++c) {
        runs[c].assign(1, static_cast<uint16_t>(c));
        run_top[c] = static_cast<uint16_t>(c);
      }
    };
    no_runs();
    uint32_t hi = end;  // the code given last; the next string takes hi + 1
    uint32_t overflow = clear << 1;
    uint32_t* slot = table.data();
    // The code after `hi` is taken: one bit more once it no longer fits,
    // and a clear code where the table is full (the decoder lags one code
    // behind, which is why the width grows as the code is assigned).
    auto taken = [&]() {
      ++hi;
      if (hi == overflow) {
        ++width;
        overflow <<= 1;
      }
      if (hi < max_code) return true;
      put(clear);
      std::fill(table.begin(), table.end(), 0);
      no_runs();
      width = min_bits + 1;
      hi = end;
      overflow = clear << 1;
      return false;
    };
    // A run of one index, from `at`, coded as the strings of that index
    // alone the table holds, the longest first, without a look-up each
    // index. Returns where the run ends, with `prefix` its last string.
    uint32_t prefix = 0;
    auto run = [&](size_t at) {
      const uint8_t c = in[at];
      const size_t length = run_length(in + at, n - at, c);
      size_t left = length;
      std::vector<uint16_t>& r = runs[c];
      while (left > r.size()) {
        const uint32_t code = r.back();
        put(code);
        left -= r.size();
        if (!taken()) continue;
        // Keys are stored plus one, so that no entry is 0.
        const uint32_t key = (code << 8 | c) + 1;
        uint32_t s = slot_of(key);
        while (slot[s] != 0) s = (s + 1) & (slots - 1);
        slot[s] = key << 12 | hi;
        r.push_back(static_cast<uint16_t>(hi));
        run_top[c] = static_cast<uint16_t>(hi);
      }
      prefix = r[left - 1];
      return at + length;
    };
    size_t i = run(0);
    while (i < n) {
      const uint32_t key = (prefix << 8 | in[i]) + 1;
      uint32_t at = slot_of(key);
      uint32_t entry;
      while ((entry = slot[at]) != 0 && entry >> 12 != key) at = (at + 1) & (slots - 1);
      if (entry) {
        prefix = entry & 0xFFF;
        ++i;
        continue;
      }
      put(prefix);
      const uint8_t c = in[i];
      if (taken()) {
        slot[at] = key << 12 | hi;
        // A string of c alone, one longer: known to the runs.
        if (prefix == run_top[c]) {
          runs[c].push_back(static_cast<uint16_t>(hi));
          run_top[c] = static_cast<uint16_t>(hi);
        }
      }
      // A string starts at i: a run, if the index repeats a few times
      // (shorter ones cost less looked up).
      uint32_t four;
      if (i + 4 <= n && (std::memcpy(&four, in + i, 4), four == 0x01010101u * c)) {
        i = run(i);
      } else {
        prefix = in[i];
        ++i;
      }
    }
    put(prefix);
    taken();
    std::fill(table.begin(), table.end(), 0);
    for (; count >= 8; count -= 8, bits >>= 8) bytes[filled++] = static_cast<uint8_t>(bits);
    tail = count;
    if (count > 0) bytes[filled] = static_cast<uint8_t>(bits);
  }
};

// The thread start() hands its coding to, and the hand-over.
struct gif_lzw::side {
  std::mutex lock;
  std::condition_variable told;
  bool busy = false, stop = false;
  struct job {
    const uint8_t* in = nullptr;
    size_t n = 0;
    int min_bits = 0;
    std::vector<uint8_t>* out = nullptr;
  } work;
  std::thread thread;
};

gif_lzw::gif_lzw() = default;

gif_lzw::~gif_lzw() {
  if (!side_ || !side_->thread.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(side_->lock);
    side_->stop = true;
  }
  side_->told.notify_all();
  side_->thread.join();
}

void gif_lzw::start(const uint8_t* in, size_t n, int min_bits, std::vector<uint8_t>* out) {
  wait();
  if (!side_) {
    side_ = std::make_unique<side>();
    side* s = side_.get();
    try {
      s->thread = std::thread([this, s] {
        std::unique_lock<std::mutex> hold(s->lock);
        for (;;) {
          s->told.wait(hold, [s] { return s->busy || s->stop; });
          if (s->stop) return;
          const side::job w = s->work;
          hold.unlock();
          run(w.in, w.n, w.min_bits, w.out);
          hold.lock();
          s->busy = false;
          s->told.notify_all();
        }
      });
    } catch (const std::system_error&) {
      // No thread to be had (the browser build): coded at once.
    }
  }
  if (!side_->thread.joinable()) return run(in, n, min_bits, out);
  {
    std::lock_guard<std::mutex> hold(side_->lock);
    side_->work = {in, n, min_bits, out};
    side_->busy = true;
  }
  side_->told.notify_all();
}

void gif_lzw::wait() {
  if (!side_) return;
  std::unique_lock<std::mutex> hold(side_->lock);
  side_->told.wait(hold, [this] { return !side_->busy; });
}

void gif_lzw::code(const uint8_t* in, size_t n, int min_bits, std::vector<uint8_t>* out) {
  wait();
  run(in, n, min_bits, out);
}

void gif_lzw::run(const uint8_t* in, size_t n, int min_bits, std::vector<uint8_t>* out) {
  // The pieces by the picture's size alone, so that every machine and
  // build writes the same file.
  const size_t parts = std::min(pieces_most, std::max<size_t>(1, n / piece_least));
  while (pieces_.size() < parts) pieces_.push_back(std::make_unique<piece>());
  const size_t each = n / parts;
  std::vector<std::thread> helpers;
  for (size_t k = 1; k < parts; ++k) {
    const size_t from = k * each, to = k + 1 == parts ? n : from + each;
    piece* p = pieces_[k].get();
    try {
      helpers.emplace_back(
          [p, in, from, to, min_bits] { p->code(in + from, to - from, min_bits); });
    } catch (const std::system_error&) {
      // No thread to be had (the browser build): coded here.
      p->code(in + from, to - from, min_bits);
    }
  }
  pieces_[0]->code(in, parts == 1 ? n : each, min_bits);
  for (std::thread& t : helpers) t.join();

  // Each piece after a clear code at the width where the one before ended.
  const uint32_t clear = 1u << min_bits;
  size_t most = 8;
  for (size_t k = 0; k < parts; ++k) most += pieces_[k]->filled + 4;
  if (joined_.size() < most) joined_.resize(most);
  bit_writer w{joined_.data()};
  int width = min_bits + 1;
  for (size_t k = 0; k < parts; ++k) {
    w.put(clear, width);
    const piece& p = *pieces_[k];
    w.bytes(p.bytes.data(), p.filled);
    if (p.tail) w.put(p.bytes[p.filled] & ((1u << p.tail) - 1), p.tail);
    width = p.width;
  }
  w.put(clear + 1, width);
  w.finish();
  const size_t total = static_cast<size_t>(w.at - joined_.data());

  const size_t start = out->size();
  out->resize(start + 1 + total + (total + 254) / 255 + 1);
  uint8_t* o = out->data() + start;
  *o++ = static_cast<uint8_t>(min_bits);
  for (size_t at = 0; at < total; at += 255) {
    const size_t len = std::min<size_t>(total - at, 255);
    *o++ = static_cast<uint8_t>(len);
    std::copy(joined_.begin() + at, joined_.begin() + at + len, o);
    o += len;
  }
  *o = 0;
}
