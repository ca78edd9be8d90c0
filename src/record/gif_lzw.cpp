#include "record/gif_lzw.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr uint32_t max_code = 4095;
constexpr uint32_t slots = 1 << 13;  // twice the codes, for short probes
inline uint32_t slot_of(uint32_t key) { return (key * 2654435761u) >> (32 - 13); }

// The coder's threads: the images of a recording in flight at once.
constexpr unsigned threads_most = 8;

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
  size_t filled = 0;
  uint64_t bits = 0;
  int count = 0;
  int width = 0;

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

  // Appends the image data of the n > 0 indices.
  void code(const uint8_t* in, size_t n, int min_bits, std::vector<uint8_t>* out) {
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
    put(clear);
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
  std::vector<uint8_t> indices;
  int min_bits = 0;
  bool replace = false;  // by `by`, on the coder's thread
  uint8_t by[256];
  std::vector<uint8_t> code;
  std::mutex lock;
  std::condition_variable made;
  bool done = false;

  void apply() {
    uint8_t table[256];
    std::memcpy(table, by, sizeof table);
    for (uint8_t& v : indices) v = table[v];
  }
};

// The coder's threads, each with a coder of its own, and the images
// given them, the oldest first.
struct gif_lzw::pool {
  std::mutex lock;
  std::condition_variable told;
  std::deque<std::shared_ptr<job>> queue;
  bool stop = false;
  std::vector<std::thread> threads;
  coder own;  // where no thread can be had (the browser build)

  void serve() {
    coder mine;
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      told.wait(hold, [this] { return stop || !queue.empty(); });
      if (stop) return;
      const std::shared_ptr<job> j = std::move(queue.front());
      queue.pop_front();
      hold.unlock();
      if (j->replace) j->apply();
      mine.code(j->indices.data(), j->indices.size(), j->min_bits, &j->code);
      {
        std::lock_guard<std::mutex> done(j->lock);
        j->done = true;
      }
      j->made.notify_all();
      hold.lock();
    }
  }
};

gif_lzw::gif_lzw() = default;

gif_lzw::~gif_lzw() {
  if (!pool_) return;
  {
    std::lock_guard<std::mutex> hold(pool_->lock);
    pool_->stop = true;
  }
  pool_->told.notify_all();
  for (std::thread& t : pool_->threads) t.join();
}

gif_lzw::code_of gif_lzw::start(std::vector<uint8_t> indices, int min_bits, const uint8_t* by) {
  code_of c;
  c.job_ = std::make_shared<job>();
  job& j = *c.job_;
  j.indices = std::move(indices);
  j.min_bits = min_bits;
  j.replace = by != nullptr;
  if (by) std::memcpy(j.by, by, sizeof j.by);
  if (!pool_) {
    pool_ = std::make_unique<pool>();
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned wanted = std::max(1u, std::min(threads_most, cores > 1 ? cores - 1 : 1));
    for (unsigned k = 0; k < wanted; ++k) {
      try {
        pool* p = pool_.get();
        pool_->threads.emplace_back([p] { p->serve(); });
      } catch (const std::system_error&) {
        break;  // no thread to be had (the browser build): coded at once
      }
    }
  }
  if (pool_->threads.empty()) {
    if (j.replace) j.apply();
    pool_->own.code(j.indices.data(), j.indices.size(), min_bits, &j.code);
    j.done = true;
    return c;
  }
  {
    std::lock_guard<std::mutex> hold(pool_->lock);
    pool_->queue.push_back(c.job_);
  }
  pool_->told.notify_one();
  return c;
}

void gif_lzw::code_of::append(std::vector<uint8_t>* out) const {
  job& j = *job_;
  {
    std::unique_lock<std::mutex> hold(j.lock);
    j.made.wait(hold, [&j] { return j.done; });
  }
  out->insert(out->end(), j.code.begin(), j.code.end());
}

bool gif_lzw::code_of::codes(const std::vector<uint8_t>& indices, int min_bits) const {
  return job_ && !job_->replace && job_->min_bits == min_bits && job_->indices == indices;
}
