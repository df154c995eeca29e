/*
 * Computes SHA-256 digests with two interchangeable block compressors, which update the same
 * eight-word state and must give equal results. Digest feeds the whole 64-byte blocks straight
 * from the caller's memory, then a padded copy of the remainder, and turns the final state into
 * hex. Sha256Hex picks the compressor by a processor check made once per process, while
 * Sha256HexPortable bypasses that check.
 */
#include "common/sha256.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace tavix {

namespace {

// The round constants and the initial hash value (FIPS 180-4, sections 4.2.2 and 5.3.3).
constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay within 1 to 31, as a shift by 32 is undefined; the calls here use 2 to 25.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void Compress(std::uint32_t h[8], const unsigned char* block) {
  std::uint32_t w[64];
  for (int t = 0; t < 16; ++t)
    w[t] = (std::uint32_t{block[4 * t]} << 24) | (std::uint32_t{block[4 * t + 1]} << 16) |
           (std::uint32_t{block[4 * t + 2]} << 8) | std::uint32_t{block[4 * t + 3]};
  // Each further word mixes those 16, 15, 7 and 2 places back, so the words must be made in rising
  // order.
  for (int t = 16; t < 64; ++t) {
    const std::uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
  for (int t = 0; t < 64; ++t) {
    const std::uint32_t t1 = k + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[t] + w[t];
    const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    k = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Adding to the old state, rather than replacing it, chains this block to those before it; the
  // sums wrap modulo 2^32.
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
  h[5] += f;
  h[6] += g;
  h[7] += k;
}

void CompressBlocks(std::uint32_t h[8], const unsigned char* p, std::size_t blocks) {
  for (std::size_t i = 0; i < blocks; ++i) Compress(h, p + 64 * i);
}

#if defined(__x86_64__)

// The same compression by the processor's SHA instructions: the state is kept as the halves
// ABEF and CDGH that they work on, four rounds take two instructions, and the message schedule
// two more.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressBlocksByInstructions(
    std::uint32_t h[8], const unsigned char* p, std::size_t blocks) {
  // Reverses the bytes within each 32-bit word, because the message is big-endian and the
  // processor little-endian.
  const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  // Lanes from high to low: the loads give d c b a and h g f e, the shuffles turn them into c d a
  // b and e f g h, and the next two lines join halves of these into a b e f and c d g h.
  __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h)), 0xB1);
  __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 4)), 0x1B);
  __m128i abef = _mm_alignr_epi8(dcba, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, dcba, 0xF0);
  for (std::size_t b = 0; b < blocks; ++b, p += 64) {
    const __m128i abefSaved = abef, cdghSaved = cdgh;
    __m128i w[16];
    for (int i = 0; i < 16; ++i) {
      if (i < 4) {
        w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)),
                                byteOrder);
      } else {
        // msg1 gives w[t-16] + s0(w[t-15]), the byte shift across two vectors supplies w[t-7], and
        // msg2 adds s1(w[t-2]), also for the two words that depend on ones made in the same step.
        const __m128i t = _mm_add_epi32(_mm_sha256msg1_epu32(w[i - 4], w[i - 3]),
                                        _mm_alignr_epi8(w[i - 1], w[i - 2], 4));
        w[i] = _mm_sha256msg2_epu32(t, w[i - 1]);
      }
      __m128i m =
          _mm_add_epi32(w[i], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRound + 4 * i)));
      // Each instruction does two rounds and returns the new ABEF, while the old ABEF becomes
      // CDGH. The variables thus swap roles after the first and are back in place after the
      // second, which uses the upper two words of m, moved down by the shuffle.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, m);
      m = _mm_shuffle_epi32(m, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, m);
    }
    abef = _mm_add_epi32(abef, abefSaved);
    cdgh = _mm_add_epi32(cdgh, cdghSaved);
  }
  // Undoes the lane order set up at the start, so that h again holds the words a to h in memory
  // order.
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(h), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(h + 4), _mm_alignr_epi8(dchg, feba, 8));
}

bool ProcessorHasShaInstructions() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  // These flags are taken before the second query overwrites c. They count because the compressor
  // is built with SSSE3 and SSE4.1 besides SHA.
  const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return ssse3 && sse41 && (b & (1u << 29));
}

#else

bool ProcessorHasShaInstructions() { return false; }
void CompressBlocksByInstructions(std::uint32_t h[8], const unsigned char* p, std::size_t blocks) {
  CompressBlocks(h, p, blocks);
}

#endif

std::string Digest(const void* bytes, std::size_t length, bool instructions) {
  std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  const auto compress = instructions ? CompressBlocksByInstructions : CompressBlocks;
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::size_t whole = length - length % 64;
  compress(h, p, whole / 64);
  // The padding: a 1 bit, zeros, and the length in bits as a 64-bit big-endian number.
  unsigned char tail[128] = {};
  const std::size_t rest = length - whole;
  if (rest > 0) std::memcpy(tail, p + whole, rest);
  tail[rest] = 0x80;
  // The 0x80 byte and the 8 length bytes need 9 places: a rest of 55 just fills one block, a rest
  // of 56 takes two.
  const std::size_t tailLength = rest < 56 ? 64 : 128;
  const std::uint64_t bits = static_cast<std::uint64_t>(length) * 8;
  // The lowest byte goes last: for 3 input bytes, bits is 24 and the final byte is 0x18.
  for (int i = 0; i < 8; ++i) tail[tailLength - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
  compress(h, tail, tailLength / 64);
  static const char digits[] = "0123456789abcdef";
  std::string hex(64, '0');
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) hex[8 * i + j] = digits[(h[i] >> (28 - 4 * j)) & 0xF];
  return hex;
}

}  // namespace

bool Sha256ByInstructions() {
  static const bool available = ProcessorHasShaInstructions();
  return available;
}

std::string Sha256Hex(const void* bytes, std::size_t length) {
  return Digest(bytes, length, Sha256ByInstructions());
}

std::string Sha256HexPortable(const void* bytes, std::size_t length) {
  return Digest(bytes, length, false);
}

}  // namespace tavix
