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
// most of the picture and the plain picture's none.
constexpr size_t free_tenths = 3;
constexpr size_t budget_each = 256 * 256;

inline uint32_t slot_of(uint32_t colour) { return (colour * 2654435761u) >> 23; }

// The code size for indices up to `top`: at least 2 bits.
int bits_for(int top) {
  int bits = 2;
  while ((1 << bits) <= top) ++bits;
  return bits;
}

}  // namespace

gif_delta::gif_delta(int width, int height)
    : width_(width), height_(height), last_(static_cast<size_t>(width) * height) {}

bool gif_delta::changed(const uint8_t* pixels, bool same_palette) {
  const size_t w = static_cast<size_t>(width_);
  mapped_.resize(last_.size());
  // Of each index before, the first index now of the colour it showed (256:
  // none): a pixel keeps its colour where that is its first index now.
  uint16_t before[256];
  uint8_t first[256];
  for (int i = 0; i < 256; ++i) {
    before_[i] = before[i] = same_palette ? first_of_[i] : now_[i];
    first[i] = first_of_[i];
  }
  // Under the same palette, the indices below `own` are each the first of
  // their colour: a row of those alone keeps its colour where it keeps
  // its index, and is its own first indices.
  int own = 0;
  while (own < 256 && first_of_[own] == own) ++own;
  auto below_own = [own](const uint8_t* p, size_t n) {
    uint8_t top = 0;
    for (size_t x = 0; x < n; ++x) top = std::max(top, p[x]);
    return top < own;
  };
  int top = -1, bottom = -1, left = width_, right = -1;
  size_t count = 0;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* a = last_.data() + y * w;
    const uint8_t* b = pixels + y * w;
    if (same_palette && std::memcmp(a, b, w) == 0) continue;
    // The row's first indices, and how many pixels keep their colour.
    uint8_t* m = mapped_.data() + y * w;
    size_t kept = 0;
    int x0 = 0, x1 = width_ - 1;
    if (same_palette && (own == 256 || (below_own(a, w) && below_own(b, w)))) {
      row_mapped_[y] = as_is;
      std::memcpy(m, b, w);
      for (size_t x = 0; x < w; ++x) kept += a[x] == b[x];
      if (kept == w) continue;
      while (a[x0] == b[x0]) ++x0;
      while (a[x1] == b[x1]) --x1;
    } else {
      row_mapped_[y] = by_first;
      for (size_t x = 0; x < w; ++x) {
        const uint8_t v = first[b[x]];
        m[x] = v;
        kept += before[a[x]] == v;
      }
      if (kept == w) continue;
      while (before[a[x0]] == m[x0]) ++x0;
      while (before[a[x1]] == m[x1]) --x1;
    }
    count += w - kept;
    if (top < 0) top = y;
    bottom = y;
    if (x0 < left) left = x0;
    if (x1 > right) right = x1;
  }
  changed_ = count;
  if (top < 0) return false;
  left_ = left;
  right_ = right;
  top_ = top;
  bottom_ = bottom;
  return true;
}

void gif_delta::bounds(const uint8_t* pixels, const uint8_t* keep) {
  const size_t w = static_cast<size_t>(width_);
  int top = -1, bottom = 0, left = width_, right = 0;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* b = pixels + y * w;
    int x0 = 0, x1 = width_ - 1;
    while (x0 < width_ && keep[b[x0]]) ++x0;
    if (x0 == width_) continue;
    while (keep[b[x1]]) --x1;
    if (top < 0) top = y;
    bottom = y;
    if (x0 < left) left = x0;
    if (x1 > right) right = x1;
  }
  left_ = left;
  right_ = right;
  top_ = top;
  bottom_ = bottom;
}

void gif_delta::palette(const uint32_t* colours) {
  // Each colour's first index, through a small table of the colours seen.
  uint16_t seen[512];
  std::fill(std::begin(seen), std::end(seen), 256);
  auto find = [&](uint32_t colour) {
    uint32_t s = slot_of(colour);
    while (seen[s] != 256 && colours[seen[s]] != colour) s = (s + 1) & 511;
    return s;
  };
  plain_first_ = true;
  not_first_ = 256;
  for (int i = 0; i < 256; ++i) {
    const uint32_t s = find(colours[i]);
    if (seen[s] == 256) seen[s] = static_cast<uint16_t>(i);
    first_of_[i] = static_cast<uint8_t>(seen[s]);
    plain_first_ = plain_first_ && seen[s] == i;
    if (seen[s] != i && not_first_ == 256) not_first_ = i;
  }
  for (int i = 0; i < 256; ++i) now_[i] = seen[find(colours_[i])];
}

void gif_delta::map(const uint8_t* from, size_t n, uint8_t* to) const {
  if (plain_first_) {
    std::memcpy(to, from, n);
    return;
  }
  uint8_t first[256];
  std::memcpy(first, first_of_, sizeof first);
  for (size_t i = 0; i < n; ++i) to[i] = first[from[i]];
}

void gif_delta::count() {
  if (counted_) return;
  // Four counts, so that neighbours of one index do not wait on each other.
  size_t part[4][256] = {};
  const uint8_t* p = last_.data();
  const size_t n = last_.size();
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    ++part[0][p[i]];
    ++part[1][p[i + 1]];
    ++part[2][p[i + 2]];
    ++part[3][p[i + 3]];
  }
  for (; i < n; ++i) ++part[0][p[i]];
  for (int c = 0; c < 256; ++c) count_[c] = part[0][c] + part[1][c] + part[2][c] + part[3][c];
  counted_ = true;
}

gif_lzw::code_of gif_delta::whole(const uint8_t* pixels) {
  // The code stays while the indices do and each index on show keeps its
  // first index.
  count();
  for (int i = 0; whole_code_ && i < 256; ++i)
    if (count_[i] && whole_first_[i] != first_of_[i]) whole_code_ = {};
  if (!whole_code_) {
    int top = 0;
    for (int i = 0; i < 256; ++i)
      if (count_[i]) top = std::max<int>(top, first_of_[i]);
    // Replaced by their first indices on the coder's thread.
    whole_code_ = lzw_.start(std::vector<uint8_t>(pixels, pixels + last_.size()), bits_for(top),
                             plain_first_ ? nullptr : first_of_);
    std::memcpy(whole_first_, first_of_, sizeof whole_first_);
  }
  return whole_code_;
}

gif_delta::cut_result gif_delta::cut(const uint8_t* pixels, const uint8_t* keep) {
  const size_t w = static_cast<size_t>(width_);
  const size_t rw = static_cast<size_t>(right_ - left_ + 1);
  const size_t rh = static_cast<size_t>(bottom_ - top_ + 1);
  plain_.resize(rw * rh);
  holed_.resize(rw * rh);
  cut_result r;
  // A pass of its own for each of the rectangle's plain indices, whether
  // each pixel keeps its colour, and the counts over both, so that each is
  // a simple loop the compiler makes vector code of.
  uint8_t top = 0;
  size_t kept = 0;
  // Where the holes make fewer runs of one index than the plain pixels,
  // they code smaller (within a part in a thousand on the programs' own
  // frames), for the cost of coding once.
  size_t plain_runs = 0, holed_runs = 0;
  uint16_t before[256];
  std::memcpy(before, before_, sizeof before);
  for (size_t y = 0; y < rh; ++y) {
    const size_t at = (top_ + y) * w + left_;
    uint8_t* p = plain_.data() + y * rw;
    const uint8_t row = row_mapped_[top_ + y];
    if (row == unmapped)
      map(pixels + at, rw, p);
    else
      std::memcpy(p, mapped_.data() + at, rw);
    for (size_t x = 0; x < rw; ++x) top = std::max(top, p[x]);
    if (first_) continue;
    const uint8_t* b = pixels + at;
    const uint8_t* a = last_.data() + at;
    uint8_t* h = holed_.data() + y * rw;
    // The same indices as before: whether a pixel keeps its colour is
    // its index's; else as the change found it.
    if (keep) {
      for (size_t x = 0; x < rw; ++x) h[x] = keep[b[x]];
    } else if (row == unmapped) {
      std::memset(h, 1, rw);  // the row as before
    } else if (row == as_is) {
      for (size_t x = 0; x < rw; ++x) h[x] = a[x] == b[x];
    } else {
      for (size_t x = 0; x < rw; ++x) h[x] = before[a[x]] == p[x];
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
  r.plain_top = top;
  r.fewer_runs = holed_runs < plain_runs;
  if (kept == 0 || !r.fewer_runs) return r;
  // The transparent index is none of the changed pixels'. Their largest
  // index sets the code size: the one above it is free, and only where
  // that takes a bit more is one below looked for: an index that is not
  // its colour's first, or else one the changed pixels leave.
  const uint8_t* p = plain_.data();
  const uint8_t* h = holed_.data();
  const size_t n = plain_.size();
  uint8_t most = 0;
  for (size_t i = 0; i < n; ++i)
    most = std::max(most, static_cast<uint8_t>(p[i] & static_cast<uint8_t>(h[i] - 1)));
  const int highest = most;
  r.holes = true;
  r.holed_top = highest;
  if (highest < 255 && bits_for(highest + 1) == bits_for(highest)) {
    r.hole = highest + 1;
  } else if (not_first_ <= highest) {
    r.hole = not_first_;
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
      r.holes = false;  // every index is a changed pixel's
    } else {
      r.hole = free;
      r.holed_top = std::max(highest, free);
    }
  }
  return r;
}

void gif_delta::code(const uint8_t* pixels, const uint8_t* table, const uint8_t* global,
                     gif_image* image) {
  std::vector<uint8_t>* out = &image->head;
  out->clear();
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = static_cast<uint32_t>(table[3 * i]) << 16 |
                 static_cast<uint32_t>(table[3 * i + 1]) << 8 | table[3 * i + 2];
  const bool same_palette = std::memcmp(colours, colours_, sizeof colours) == 0;
  if (!same_palette || first_) palette(colours);
  row_mapped_.assign(static_cast<size_t>(height_), unmapped);
  const size_t w = static_cast<size_t>(width_);
  const size_t n = w * height_;
  const bool same_indices = !first_ && std::memcmp(last_.data(), pixels, n) == 0;
  // Whether each index keeps its colour.
  uint8_t keep[256];
  for (int i = 0; i < 256; ++i) keep[i] = colours[i] == colours_[i];
  bool any = true;
  if (first_) {
    left_ = top_ = 0;
    right_ = width_ - 1;
    bottom_ = height_ - 1;
  } else if (same_indices) {
    // The pixels that change colour, counted by index before looking at
    // any of them.
    count();
    changed_ = 0;
    for (int i = 0; i < 256; ++i)
      if (!keep[i]) changed_ += count_[i];
    any = changed_ > 0;
  } else {
    any = changed(pixels, same_palette);
  }
  // Where most pixels change colour, the holes and the rectangle
  // save too little: the picture whole, and under a new palette mostly
  // with its code as before, which costs nothing.
  budget_ = std::min(budget_ + budget_each, 2 * n);
  bool plain = !first_ && changed_ > n - n / whole_share;
  if (!plain && !any) {
    // Nothing to show anew: one pixel as it is, for the image's delay.
    left_ = right_ = top_ = bottom_ = 0;
  } else if (!plain && same_indices) {
    // The rectangle holds at least the changed pixels: beyond the budget
    // without looking for it.
    const bool large = changed_ * 10 > n * free_tenths;
    plain = large && changed_ > budget_;
    if (!plain) bounds(pixels, keep);
    if (!plain && large) {
      const size_t area =
          static_cast<size_t>(right_ - left_ + 1) * static_cast<size_t>(bottom_ - top_ + 1);
      plain = area > budget_;
      if (!plain) budget_ -= area;
    }
  }
  if (plain) {
    left_ = top_ = 0;
    right_ = width_ - 1;
    bottom_ = height_ - 1;
  }
  cut_result r;
  if (!plain) {
    r = cut(pixels, same_indices ? keep : nullptr);
  }
  const bool holed = r.holes && r.fewer_runs;
  if (holed) {
    // The kept pixels, marked by the cut, become the hole.
    uint8_t* h = holed_.data();
    const uint8_t* p = plain_.data();
    const uint8_t hole = static_cast<uint8_t>(r.hole);
    for (size_t k = 0, n = holed_.size(); k < n; ++k) {
      // Without a branch, for vector code.
      const uint8_t kept = static_cast<uint8_t>(0 - h[k]);
      h[k] = static_cast<uint8_t>((hole & kept) | (p[k] & ~kept));
    }
  }
  const int bits = bits_for(holed ? r.holed_top : r.plain_top);
  out->push_back(0x2C);
  put16(out, left_);
  put16(out, top_);
  put16(out, right_ - left_ + 1);
  put16(out, bottom_ - top_ + 1);
  if (global && std::memcmp(global, table, 768) == 0) {
    out->push_back(0);  // the global colour table, not interlaced
  } else {
    out->push_back(0x87);  // a local colour table of 256, not interlaced
    out->insert(out->end(), table, table + 768);
  }
  if (!same_indices) {
    std::memcpy(last_.data(), pixels, n);
    counted_ = false;
    whole_code_ = {};
  }
  if (plain) {
    image->data = whole(pixels);
  } else {
    // The same indices as the image before (a picture that stays under a
    // changing palette) code the same.
    std::vector<uint8_t>& indices = holed ? holed_ : plain_;
    if (!coded_.codes(indices, bits)) coded_ = lzw_.start(std::move(indices), bits);
    image->data = coded_;
  }
  std::memcpy(colours_, colours, sizeof colours);
  first_ = false;
  image->transparent = holed ? r.hole : -1;
}
