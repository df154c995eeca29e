/*
 * Converts between 8-bit code page text and UTF-8 by way of single Unicode characters, with two
 * 256-entry tables as the link. On the way out each byte indexes a table and AppendUtf8 writes the
 * character found; on the way in DecodeUtf8 yields the characters and FromUnicode searches the
 * table for a code. Malformed input turns into U+FFFD and a character without a code into "?", so
 * text conversion has no error result.
 */
#include "common/codepage.h"

namespace tavix {
namespace {
#include "common/codepage_tables.inc"

// Values under 128 pass unchanged without a look at the table; the rest take the first match in
// its upper half. The result 0 means either U+0000 itself or no code, so the text conversions also
// test u.
unsigned char FromUnicode(const char32_t (&table)[256], char32_t u) {
  if (u < 128) return static_cast<unsigned char>(u);
  for (int i = 128; i < 256; ++i)
    if (table[i] == u) return static_cast<unsigned char>(i);
  return 0;
}
}  // namespace

char32_t Cp437ToUnicode(unsigned char c) { return kCp437[c]; }
char32_t Cp1252ToUnicode(unsigned char c) { return kCp1252[c]; }

void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    // U+20AC, for example, gives E2 82 AC: the top 4 bits, then 6 and 6.
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t u;
    std::size_t n;
    if (c < 0x80) {
      u = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      u = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      u = c & 0x0F;
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      u = c & 0x07;
      n = 4;
    } else {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    // A sequence cut short by the end of the text gives one U+FFFD and ends the decoding.
    if (i + n > s.size()) {
      out += U'\uFFFD';
      break;
    }
    bool ok = true;
    for (std::size_t k = 1; k < n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      u = (u << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out += U'\uFFFD';
      // Only the lead byte is skipped, so the byte that broke the sequence is read again as a
      // possible start.
      ++i;
      continue;
    }
    out += u;
    i += n;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t u : s) AppendUtf8(out, u);
  return out;
}

std::string Cp437ToUtf8(std::string_view s) {
  std::string out;
  for (char c : s) AppendUtf8(out, kCp437[static_cast<unsigned char>(c)]);
  return out;
}

std::string Cp1252ToUtf8(std::string_view s) {
  std::string out;
  for (char c : s) AppendUtf8(out, kCp1252[static_cast<unsigned char>(c)]);
  return out;
}

unsigned char UnicodeToCp1252(char32_t u) { return FromUnicode(kCp1252, u); }

std::string Utf8ToCp1252(std::string_view s) {
  std::string out;
  for (char32_t u : DecodeUtf8(s)) {
    unsigned char c = FromUnicode(kCp1252, u);
    out += (c == 0 && u != 0) ? '?' : static_cast<char>(c);
  }
  return out;
}

std::string Utf8ToCp437(std::string_view s) {
  std::string out;
  for (char32_t u : DecodeUtf8(s)) {
    unsigned char c = FromUnicode(kCp437, u);
    out += (c == 0 && u != 0) ? '?' : static_cast<char>(c);
  }
  return out;
}

}  // namespace tavix
