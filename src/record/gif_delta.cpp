#include "record/gif_delta.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

void put16(std::vector<uint8_t>* out, int v) {
  out->push_back(static_cast<uint8_t>(v & 0xFF));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

// Of the pixels, more than all but this share changing colour: the
// picture whole.
constexpr size_t whole_share = 4;
// Of a picture that stays under a new palette, up to this many tenths of
// the pixels changing colour: coded with holes, in a small rectangle
// mostly. More: the rectangle is coded only while the pixels so coded stay
// within budget_each a frame on average, as its code costs a coding of
// most of the picture and the plain picture's mostly none.
constexpr size_t free_tenths = 3;
constexpr size_t budget_each = 256 * 256;
// Threads to look at pictures and code their images.
constexpr unsigned threads_most = 8;

inline uint32_t slot_of(uint32_t colour) { return (colour * 2654435761u) >> 23; }

// The code size for indices up to `top`: at least 2 bits.
int bits_for(int top) {
  int bits = 2;
  while ((1 << bits) <= top) ++bits;
  return bits;
}

}  // namespace

struct gif_delta::picture {
  std::vector<uint8_t> pixels;
  uint8_t table[768];
  uint32_t colours[256];  // 0xRRGGBB
};

// What one picture is against the one before, found on a writer's thread
// from the two pictures alone.
struct gif_delta::look {
  int width = 0, height = 0;
  std::shared_ptr<const picture> before, now;  // before: null for the first
  bool global = false;                         // now's table is the global one
  task_end end;

  bool same_palette = false, same_indices = false;
  uint8_t first_of[256] = {};  // of each index, the first of its colour
  bool plain_first = true;     // each index is the first of its colour
  int not_first = 256;         // the smallest index that is not; 256: none
  // Of each index before, the first index now of the colour it showed
  // (256: none): a pixel keeps its colour where that is its first index.
  uint16_t before_now[256] = {};
  uint8_t keep[256] = {};  // whether each index keeps its colour
  size_t count[256] = {};  // the pixels of each index, if counted
  bool counted = false;
  size_t changed = 0;  // pixels that change colour
  bool any = true;
  int left = 0, top = 0, right = 0, bottom = 0;  // of the change, inclusive
  bool large = false;  // same indices, and enough change that the budget decides

  // What changed() found of each row: the same as before, or else its
  // first indices in `mapped`, which are its indices (as_is) or not.
  enum : uint8_t { unmapped, as_is, by_first };
  std::vector<uint8_t> row_mapped, mapped;

  // The rectangle as coded, if cut: its indices, with holes where `hole`.
  bool cut_done = false;
  std::vector<uint8_t> indices;
  int bits = 2;
  int hole = -1;

  size_t area() const {
    return static_cast<size_t>(right - left + 1) * static_cast<size_t>(bottom - top + 1);
  }
  void find();

 private:
  void palette();
  void tally();
  bool changed_rows();
  void bounds();
  void map(const uint8_t* from, size_t n, uint8_t* to) const;
  void cut();
};

void gif_delta::look::palette() {
  // Each colour's first index, through a small table of the colours seen.
  const uint32_t* colours = now->colours;
  uint16_t seen[512];
  std::fill(std::begin(seen), std::end(seen), 256);
  auto find = [&](uint32_t colour) {
    uint32_t s = slot_of(colour);
    while (seen[s] != 256 && colours[seen[s]] != colour) s = (s + 1) & 511;
    return s;
  };
  for (int i = 0; i < 256; ++i) {
    const uint32_t s = find(colours[i]);
    if (seen[s] == 256) seen[s] = static_cast<uint16_t>(i);
    first_of[i] = static_cast<uint8_t>(seen[s]);
    plain_first = plain_first && seen[s] == i;
    if (seen[s] != i && not_first == 256) not_first = i;
  }
  if (!before) return;
  for (int i = 0; i < 256; ++i) {
    before_now[i] = seen[find(before->colours[i])];
    keep[i] = colours[i] == before->colours[i];
  }
}

void gif_delta::look::tally() {
  if (counted) return;
  // Four counts, so that neighbours of one index do not wait on each other.
  size_t part[4][256] = {};
  const uint8_t* p = now->pixels.data();
  const size_t n = now->pixels.size();
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    ++part[0][p[i]];
    ++part[1][p[i + 1]];
    ++part[2][p[i + 2]];
    ++part[3][p[i + 3]];
  }
  for (; i < n; ++i) ++part[0][p[i]];
  for (int c = 0; c < 256; ++c) count[c] = part[0][c] + part[1][c] + part[2][c] + part[3][c];
  counted = true;
}

// The rectangle of pixels whose shown colour changed and their number;
// false: none. Maps the rows that differ.
bool gif_delta::look::changed_rows() {
  const size_t w = static_cast<size_t>(width);
  mapped.resize(now->pixels.size());
  // Copies of the tables, which the compiler then knows no store to
  // reach. Under the same palette, before_now is first_of.
  uint16_t before_first[256];
  uint8_t first[256];
  std::memcpy(before_first, before_now, sizeof before_first);
  std::memcpy(first, first_of, sizeof first);
  // Under the same palette, the indices below not_first are each the first
  // of their colour: a row of those alone keeps its colour where it keeps
  // its index, and is its own first indices.
  auto firsts_only = [this](const uint8_t* p, size_t n) {
    uint8_t top = 0;
    for (size_t x = 0; x < n; ++x) top = std::max(top, p[x]);
    return top < not_first;
  };
  int t = -1, b_ = -1, l = width, r = -1;
  size_t count_changed = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* a = before->pixels.data() + y * w;
    const uint8_t* b = now->pixels.data() + y * w;
    if (same_palette && std::memcmp(a, b, w) == 0) continue;
    // The row's first indices, and how many pixels keep their colour.
    uint8_t* m = mapped.data() + y * w;
    size_t kept = 0;
    int x0 = 0, x1 = width - 1;
    if (same_palette && (plain_first || (firsts_only(a, w) && firsts_only(b, w)))) {
      row_mapped[y] = as_is;
      std::memcpy(m, b, w);
      for (size_t x = 0; x < w; ++x) kept += a[x] == b[x];
      if (kept == w) continue;
      while (a[x0] == b[x0]) ++x0;
      while (a[x1] == b[x1]) --x1;
    } else {
      row_mapped[y] = by_first;
      for (size_t x = 0; x < w; ++x) {
        const uint8_t v = first[b[x]];
        m[x] = v;
        kept += before_first[a[x]] == v;
      }
      if (kept == w) continue;
      while (before_first[a[x0]] == m[x0]) ++x0;
      while (before_first[a[x1]] == m[x1]) --x1;
    }
    count_changed += w - kept;
    if (t < 0) t = y;
    b_ = y;
    if (x0 < l) l = x0;
    if (x1 > r) r = x1;
  }
  changed = count_changed;
  if (t < 0) return false;
  left = l;
  right = r;
  top = t;
  bottom = b_;
  return true;
}

// The rectangle of pixels whose index changes colour, under the same
// indices as before.
void gif_delta::look::bounds() {
  const size_t w = static_cast<size_t>(width);
  int t = -1, b_ = 0, l = width, r = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* b = now->pixels.data() + y * w;
    int x0 = 0, x1 = width - 1;
    while (x0 < width && keep[b[x0]]) ++x0;
    if (x0 == width) continue;
    while (keep[b[x1]]) --x1;
    if (t < 0) t = y;
    b_ = y;
    if (x0 < l) l = x0;
    if (x1 > r) r = x1;
  }
  left = l;
  right = r;
  top = t;
  bottom = b_;
}

// The n indices `from` by their first indices, in `to`.
void gif_delta::look::map(const uint8_t* from, size_t n, uint8_t* to) const {
  if (plain_first) {
    std::memcpy(to, from, n);
    return;
  }
  uint8_t first[256];
  std::memcpy(first, first_of, sizeof first);
  for (size_t i = 0; i < n; ++i) to[i] = first[from[i]];
}

// The rectangle's pixels as coded, with transparency where that makes
// fewer runs of one index.
void gif_delta::look::cut() {
  cut_done = true;
  const size_t w = static_cast<size_t>(width);
  const size_t rw = static_cast<size_t>(right - left + 1);
  const size_t rh = static_cast<size_t>(bottom - top + 1);
  std::vector<uint8_t> plain(rw * rh), holed(rw * rh);
  // A pass of its own for each of the rectangle's plain indices, whether
  // each pixel keeps its colour, and the counts over both, so that each is
  // a simple loop the compiler makes vector code of.
  uint8_t plain_top = 0;
  size_t kept = 0;
  // Where the holes make fewer runs of one index than the plain pixels,
  // they code smaller (within a part in a thousand on the programs' own
  // frames), for the cost of coding once.
  size_t plain_runs = 0, holed_runs = 0;
  uint16_t before_first[256];
  std::memcpy(before_first, before_now, sizeof before_first);
  for (size_t y = 0; y < rh; ++y) {
    const size_t at = (top + y) * w + left;
    uint8_t* p = plain.data() + y * rw;
    const uint8_t row = row_mapped.empty() ? uint8_t{unmapped} : row_mapped[top + y];
    if (row == unmapped)
      map(now->pixels.data() + at, rw, p);
    else
      std::memcpy(p, mapped.data() + at, rw);
    for (size_t x = 0; x < rw; ++x) plain_top = std::max(plain_top, p[x]);
    if (!before) continue;
    const uint8_t* b = now->pixels.data() + at;
    const uint8_t* a = before->pixels.data() + at;
    uint8_t* h = holed.data() + y * rw;
    // The same indices as before: whether a pixel keeps its colour is
    // its index's; else as the change found it.
    if (same_indices) {
      for (size_t x = 0; x < rw; ++x) h[x] = keep[b[x]];
    } else if (row == unmapped) {
      std::memset(h, 1, rw);  // the row as before
    } else if (row == as_is) {
      for (size_t x = 0; x < rw; ++x) h[x] = a[x] == b[x];
    } else {
      for (size_t x = 0; x < rw; ++x) h[x] = before_first[a[x]] == p[x];
    }
    // Runs across the row before's end.
    const uint8_t p0 = y ? p[-1] : p[0], h0 = y ? h[-1] : 0;
    size_t k = h[0], pr = p[0] != p0, hr = (h[0] ^ h0) | ((h[0] ^ 1) & (p[0] != p0));
    for (size_t x = 1; x < rw; ++x) {
      k += h[x];
      pr += p[x] != p[x - 1];
      hr += (h[x] ^ h[x - 1]) | ((h[x] ^ 1) & (p[x] != p[x - 1]));
    }
    kept += k;
    plain_runs += pr;
    holed_runs += hr;
  }
  bits = bits_for(plain_top);
  if (kept == 0 || holed_runs >= plain_runs) {
    indices = std::move(plain);
    return;
  }
  // The transparent index is none of the changed pixels'. Their largest
  // index sets the code size: the one above it is free, and only where
  // that takes a bit more is one below looked for: an index that is not
  // its colour's first, or else one the changed pixels leave.
  const uint8_t* p = plain.data();
  uint8_t* h = holed.data();
  const size_t n = plain.size();
  uint8_t most = 0;
  for (size_t i = 0; i < n; ++i)
    most = std::max(most, static_cast<uint8_t>(p[i] & static_cast<uint8_t>(h[i] - 1)));
  const int highest = most;
  int holed_top = highest;
  if (highest < 255 && bits_for(highest + 1) == bits_for(highest)) {
    hole = highest + 1;
  } else if (not_first <= highest) {
    hole = not_first;
  } else {
    // Mostly kept, in a large rectangle: skipped eight at a time; done once
    // every index up to the top is seen.
    bool used[256] = {};
    int seen = 0;
    for (size_t i = 0; i < n && seen <= highest; i += 8) {
      uint64_t word = 0;
      const size_t end = std::min(n, i + 8);
      std::memcpy(&word, h + i, end - i);
      if (word == 0x0101010101010101ull) continue;
      for (size_t k = i; k < end; ++k)
        if (!h[k] && !used[p[k]]) {
          used[p[k]] = true;
          ++seen;
        }
    }
    int free = 0;
    while (free <= highest && used[free]) ++free;
    if (free > 255) {
      indices = std::move(plain);  // every index is a changed pixel's
      return;
    }
    hole = free;
    holed_top = std::max(highest, free);
  }
  // The kept pixels, marked by the cut, become the hole.
  const uint8_t hole8 = static_cast<uint8_t>(hole);
  for (size_t k = 0; k < n; ++k) {
    // Without a branch, for vector code.
    const uint8_t kept8 = static_cast<uint8_t>(0 - h[k]);
    h[k] = static_cast<uint8_t>((hole8 & kept8) | (p[k] & ~kept8));
  }
  indices = std::move(holed);
  bits = bits_for(holed_top);
}

void gif_delta::look::find() {
  const size_t n = now->pixels.size();
  palette();
  if (!before) {
    left = top = 0;
    right = width - 1;
    bottom = height - 1;
    changed = n;
    cut();
    return;
  }
  same_palette = std::memcmp(now->colours, before->colours, sizeof now->colours) == 0;
  same_indices = before->pixels == now->pixels;
  if (same_indices) {
    // The pixels that change colour, counted by index before looking at
    // any of them.
    tally();
    changed = 0;
    for (int i = 0; i < 256; ++i)
      if (!keep[i]) changed += count[i];
    any = changed > 0;
  } else {
    row_mapped.assign(static_cast<size_t>(height), unmapped);
    any = changed_rows();
  }
  if (changed > n - n / whole_share) {
    tally();  // stored whole: its code is kept by the indices it shows
  } else if (!any) {
    // Nothing to show anew: one pixel as it is, for the image's delay.
    left = right = top = bottom = 0;
    cut();
  } else {
    // The rectangle holds at least the changed pixels; under the same
    // indices, coded if the budget allows.
    large = same_indices && changed * 10 > n * free_tenths;
    if (same_indices) bounds();
    cut();
  }
  mapped = {};
  row_mapped = {};
}

gif_delta::gif_delta(int width, int height)
    : width_(width), height_(height), threads_(threads_most), lzw_(&threads_) {}

gif_delta::~gif_delta() = default;

void gif_delta::give(const uint8_t* pixels, const uint8_t* table, const uint8_t* global) {
  auto now = std::make_shared<picture>();
  const size_t n = static_cast<size_t>(width_) * height_;
  now->pixels.assign(pixels, pixels + n);
  std::memcpy(now->table, table, sizeof now->table);
  for (int i = 0; i < 256; ++i)
    now->colours[i] = static_cast<uint32_t>(table[3 * i]) << 16 |
                      static_cast<uint32_t>(table[3 * i + 1]) << 8 | table[3 * i + 2];
  auto l = std::make_shared<look>();
  l->width = width_;
  l->height = height_;
  l->before = std::move(last_);
  l->now = now;
  l->global = global && std::memcmp(global, table, 768) == 0;
  last_ = std::move(now);
  looks_.push_back(l);
  threads_.run([l] {
    l->find();
    l->before = nullptr;  // not needed to settle: let it go
    l->end.done();
  });
  settle_done(false);
}

void gif_delta::take(image* out) {
  // The looks done meanwhile first, so that their coding starts before the
  // caller waits on this one's.
  settle_done(false);
  while (settled_.empty()) settle_done(true);
  *out = std::move(settled_.front());
  settled_.pop_front();
}

void gif_delta::settle_done(bool wait) {
  while (!looks_.empty()) {
    look& l = *looks_.front();
    if (wait)
      l.end.wait();
    else if (!l.end.ended())
      return;
    wait = false;
    settled_.emplace_back();
    settle(l, &settled_.back());
    looks_.pop_front();
  }
}

void gif_delta::settle(look& l, image* out) {
  const size_t n = static_cast<size_t>(width_) * height_;
  budget_ = std::min(budget_ + budget_each, 2 * n);
  // Where most pixels change colour, the holes and the rectangle save too
  // little: the picture whole. Else a large change under the same indices
  // is coded in a rectangle only within the budget.
  bool plain = !l.cut_done;
  if (!plain && l.large) {
    plain = l.changed > budget_ || l.area() > budget_;
    if (!plain) budget_ -= l.area();
  }
  if (!l.same_indices) whole_code_ = {};
  int left = l.left, top = l.top, right = l.right, bottom = l.bottom;
  int bits = l.bits;
  if (plain) {
    left = top = 0;
    right = width_ - 1;
    bottom = height_ - 1;
  }
  out->transparent = plain ? -1 : l.hole;
  std::vector<uint8_t>* head = &out->head;
  head->push_back(0x2C);
  put16(head, left);
  put16(head, top);
  put16(head, right - left + 1);
  put16(head, bottom - top + 1);
  if (l.global) {
    head->push_back(0);  // the global colour table, not interlaced
  } else {
    head->push_back(0x87);  // a local colour table of 256, not interlaced
    head->insert(head->end(), l.now->table, l.now->table + 768);
  }
  if (plain) {
    // The code stays while the indices do and each index on show keeps
    // its first index.
    for (int i = 0; whole_code_ && i < 256; ++i)
      if (l.count[i] && whole_first_[i] != l.first_of[i]) whole_code_ = {};
    if (!whole_code_) {
      int most = 0;
      for (int i = 0; i < 256; ++i)
        if (l.count[i]) most = std::max<int>(most, l.first_of[i]);
      // Replaced by their first indices on the coder's thread.
      whole_code_ = lzw_.start(std::shared_ptr<const std::vector<uint8_t>>(l.now, &l.now->pixels),
                               l.plain_first ? nullptr : l.first_of, bits_for(most));
      std::memcpy(whole_first_, l.first_of, sizeof whole_first_);
    }
    out->data = whole_code_;
    return;
  }
  // The same indices as the image before (a picture that stays under a
  // changing palette) code the same.
  if (!coded_.codes(l.indices, bits)) coded_ = lzw_.start(std::move(l.indices), bits);
  out->data = coded_;
}
