#include "record/gif_lzw.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "record/workers.h"

namespace {

constexpr uint32_t max_code = 4095;
// A full table is judged a window of this many codes at a time, and kept
// while it codes at least this share of its best window's indices a code.
constexpr uint32_t full_window = 256;
constexpr double full_keeps = 0.95;
constexpr uint32_t slots = 1 << 13;  // twice the codes, for short probes
inline uint32_t slot_of(uint32_t key) { return (key * 2654435761u) >> (32 - 13); }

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

// The coding of one image at a time: its tables, kept from one to the next.
struct coder {
  std::vector<uint32_t> table = std::vector<uint32_t>(slots, 0);
  std::vector<uint16_t> runs[256];  // runs[c][k - 1]: the code of k indices c
  uint16_t run_top[256];            // runs[c].back()
  std::vector<uint8_t> bytes;       // the code, before it is cut into sub-blocks
  std::vector<uint8_t> replaced;    // a picture's indices, replaced
  size_t filled = 0;
  uint64_t bits = 0;
  int count = 0;
  int width = 0;

  void put(uint32_t code) {
    bits |= static_cast<uint64_t>(code) << count;
    count += width;
    if (count >= 32) {
      // Four whole bytes at a time, with room for the last few after.
      if (filled + 16 > bytes.size()) bytes.resize(bytes.size() * 2);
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

  // Appends the image data of the n > 0 indices.
  void code(const uint8_t* in, size_t n, int min_bits, std::vector<uint8_t>* out) {
    const uint32_t clear = 1u << min_bits;
    const uint32_t end = clear + 1;
    // Grown as the code needs: most pictures code to far less than a
    // byte an index.
    if (bytes.size() < 4096) bytes.resize(4096);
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
    put(clear);
    uint32_t hi = end;  // the code given last; the next string takes hi + 1
    uint32_t overflow = clear << 1;
    uint32_t* slot = table.data();
    // A full table is kept while it codes about as many indices a code as
    // it did at its best since it filled (each window of codes), and
    // cleared when it falls behind: on the programs' pictures that codes
    // smaller than a clear code as soon as the table is full.
    bool full = false;
    uint32_t since = 0;      // codes in this window
    size_t window_from = 0;  // the indices coded before it
    double best = 0;         // indices a code, the best window's
    auto clear_table = [&]() {
      put(clear);
      std::fill(table.begin(), table.end(), 0);
      no_runs();
      width = min_bits + 1;
      hi = end;
      overflow = clear << 1;
      full = false;
    };
    // The code after `hi` is taken, after `coded` indices: one bit more
    // once it no longer fits (the decoder lags one code behind, which is
    // why the width grows as the code is assigned). False where the table
    // is full.
    auto taken = [&](size_t coded) {
      if (full) {
        if (++since < full_window) return false;
        const double rate = static_cast<double>(coded - window_from) / since;
        since = 0;
        window_from = coded;
        best = std::max(best, rate);
        if (rate < best * full_keeps) clear_table();
        return false;
      }
      ++hi;
      if (hi == overflow) {
        ++width;
        overflow <<= 1;
      }
      if (hi < max_code) return true;
      full = true;
      since = 0;
      window_from = coded;
      best = 0;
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
        if (!taken(at + length - left)) continue;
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
      if (taken(i)) {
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
    taken(n);
    put(end);
    std::fill(table.begin(), table.end(), 0);
    for (; count > 0; count -= 8, bits >>= 8) bytes[filled++] = static_cast<uint8_t>(bits);

    const size_t start = out->size();
    out->resize(start + 1 + filled + (filled + 254) / 255 + 1);
    uint8_t* o = out->data() + start;
    *o++ = static_cast<uint8_t>(min_bits);
    for (size_t at = 0; at < filled; at += 255) {
      const size_t len = std::min<size_t>(filled - at, 255);
      *o++ = static_cast<uint8_t>(len);
      std::memcpy(o, bytes.data() + at, len);
      o += len;
    }
    *o = 0;
  }
};

}  // namespace

struct gif_lzw::job {
  std::vector<uint8_t> indices;                         // or
  std::shared_ptr<const std::vector<uint8_t>> picture;  // by `by`, if replaced
  bool replace = false;
  uint8_t by[256];
  int min_bits = 0;
  std::vector<uint8_t> code;
  task_end end;
};

// The coders not in use, each with its tables, kept from one image to the
// next.
struct gif_lzw::coders {
  std::mutex lock;
  std::vector<std::unique_ptr<coder>> spare;

  std::unique_ptr<coder> take() {
    std::lock_guard<std::mutex> hold(lock);
    if (spare.empty()) return std::make_unique<coder>();
    std::unique_ptr<coder> c = std::move(spare.back());
    spare.pop_back();
    return c;
  }
  void give_back(std::unique_ptr<coder> c) {
    std::lock_guard<std::mutex> hold(lock);
    spare.push_back(std::move(c));
  }
};

gif_lzw::gif_lzw(workers* threads) : threads_(threads), coders_(std::make_shared<coders>()) {}

gif_lzw::~gif_lzw() = default;

gif_lzw::code_of gif_lzw::start(std::vector<uint8_t> indices, int min_bits) {
  code_of c;
  c.job_ = std::make_shared<job>();
  c.job_->indices = std::move(indices);
  c.job_->min_bits = min_bits;
  run(c.job_);
  return c;
}

gif_lzw::code_of gif_lzw::start(std::shared_ptr<const std::vector<uint8_t>> picture,
                                const uint8_t* by, int min_bits) {
  code_of c;
  c.job_ = std::make_shared<job>();
  job& j = *c.job_;
  j.picture = std::move(picture);
  j.replace = by != nullptr;
  if (by) std::memcpy(j.by, by, sizeof j.by);
  j.min_bits = min_bits;
  run(c.job_);
  return c;
}

void gif_lzw::run(const std::shared_ptr<job>& given) {
  threads_->run([j = given, pool = coders_] {
    std::unique_ptr<coder> mine = pool->take();
    if (!j->picture) {
      mine->code(j->indices.data(), j->indices.size(), j->min_bits, &j->code);
    } else if (!j->replace) {
      mine->code(j->picture->data(), j->picture->size(), j->min_bits, &j->code);
    } else {
      std::vector<uint8_t>& to = mine->replaced;
      const std::vector<uint8_t>& from = *j->picture;
      to.resize(from.size());
      uint8_t table[256];
      std::memcpy(table, j->by, sizeof table);
      for (size_t i = 0, n = from.size(); i < n; ++i) to[i] = table[from[i]];
      mine->code(to.data(), to.size(), j->min_bits, &j->code);
    }
    pool->give_back(std::move(mine));
    j->picture = nullptr;
    j->end.done();
  });
}

const std::vector<uint8_t>& gif_lzw::code_of::bytes() const {
  job_->end.wait();
  return job_->code;
}

bool gif_lzw::code_of::codes(const std::vector<uint8_t>& indices, int min_bits) const {
  return job_ && job_->min_bits == min_bits && !job_->indices.empty() && job_->indices == indices;
}
