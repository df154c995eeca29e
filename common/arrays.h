// Tables indexed as the program's procedures index them: an array declared with upper bound N
// holds the indexes 0..N, of which the program uses 1..N. Storage is inline, so a global table
// is zero at start and lives for the whole run. Debug builds check every index.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavix {

[[noreturn]] void IndexOutOfRange(long index, long upper, const char* what);

#if defined(TAVIX_BOUNDS_CHECK)
// Evaluates its arguments twice or more when checking is on and not at all when it is off, so pass
// expressions without side effects. The name reported is that of the accessor, not of the table.
#define TAVIX_CHECK_INDEX(i, n) \
  do {                          \
    if ((i) < 0 || (i) > (n)) ::tavix::IndexOutOfRange((i), (n), __func__); \
  } while (0)
#else
#define TAVIX_CHECK_INDEX(i, n) ((void)0)
#endif

template <typename T, int N>
class Array1 {
 public:
  static constexpr int upper = N;
  T& operator()(int i) {
    TAVIX_CHECK_INDEX(i, N);
    return data_[i];
  }
  const T& operator()(int i) const {
    TAVIX_CHECK_INDEX(i, N);
    return data_[i];
  }
  // Goes through operator() so that both spellings get the same index check.
  T& operator[](int i) { return (*this)(i); }
  const T& operator[](int i) const { return (*this)(i); }
  void Fill(const T& v) {
    for (auto& x : data_) x = v;
  }
  T* data() { return data_; }
  const T* data() const { return data_; }
  // Counts slot 0, so it is upper + 1; use it, not upper, to walk data().
  static constexpr std::size_t size() { return N + 1; }

 private:
  T data_[N + 1]{};
};

template <typename T, int N1, int N2>
class Array2 {
 public:
  static constexpr int upper1 = N1;
  static constexpr int upper2 = N2;
  T& operator()(int i, int j) {
    TAVIX_CHECK_INDEX(i, N1);
    TAVIX_CHECK_INDEX(j, N2);
    // Each row has N2 + 1 slots because column 0 exists: with N2 = 12, (2, 3) is slot 2 * 13 + 3 =
    // 29.
    return data_[i * (N2 + 1) + j];
  }
  const T& operator()(int i, int j) const {
    TAVIX_CHECK_INDEX(i, N1);
    TAVIX_CHECK_INDEX(j, N2);
    return data_[i * (N2 + 1) + j];
  }
  void Fill(const T& v) {
    for (auto& x : data_) x = v;
  }
  T* data() { return data_; }
  const T* data() const { return data_; }
  static constexpr std::size_t size() { return std::size_t(N1 + 1) * (N2 + 1); }

 private:
  T data_[(N1 + 1) * (N2 + 1)]{};
};

template <typename T, int N1, int N2, int N3>
class Array3 {
 public:
  static constexpr int upper1 = N1;
  static constexpr int upper2 = N2;
  static constexpr int upper3 = N3;
  T& operator()(int i, int j, int k) {
    TAVIX_CHECK_INDEX(i, N1);
    TAVIX_CHECK_INDEX(j, N2);
    TAVIX_CHECK_INDEX(k, N3);
    // The last index runs fastest: with bounds 2, 3, 4, (1, 2, 3) is slot (1 * 4 + 2) * 5 + 3 =
    // 33.
    return data_[(i * (N2 + 1) + j) * (N3 + 1) + k];
  }
  const T& operator()(int i, int j, int k) const {
    TAVIX_CHECK_INDEX(i, N1);
    TAVIX_CHECK_INDEX(j, N2);
    TAVIX_CHECK_INDEX(k, N3);
    return data_[(i * (N2 + 1) + j) * (N3 + 1) + k];
  }
  void Fill(const T& v) {
    for (auto& x : data_) x = v;
  }
  T* data() { return data_; }
  const T* data() const { return data_; }
  static constexpr std::size_t size() {
    return std::size_t(N1 + 1) * (N2 + 1) * (N3 + 1);
  }

 private:
  T data_[(N1 + 1) * (N2 + 1) * (N3 + 1)]{};
};

// A set of bodies 1..N, one bit per body.
template <int N>
class BodySet {
 public:
  bool Test(int b) const {
    TAVIX_CHECK_INDEX(b, N);
    // The high part of the number picks the word and the low six bits the place in it: body 70 is
    // bit 6 of word 1.
    return (bits_[b >> 6] >> (b & 63)) & 1u;
  }
  void Set(int b, bool on = true) {
    TAVIX_CHECK_INDEX(b, N);
    if (on)
      bits_[b >> 6] |= (std::uint64_t{1} << (b & 63));
    else
      bits_[b >> 6] &= ~(std::uint64_t{1} << (b & 63));
  }
  void Clear(int b) { Set(b, false); }
  void ClearAll() {
    for (auto& w : bits_) w = 0;
  }
  // Compares whole words, so bit 0 counts too, although bodies start at 1.
  bool operator==(const BodySet&) const = default;

 private:
  // The extra word makes room for bit N itself when N is a multiple of 64.
  std::uint64_t bits_[N / 64 + 1]{};
};

}  // namespace tavix
