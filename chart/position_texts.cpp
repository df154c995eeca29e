#include "chart/position_texts.h"

#include <bit>
#include <cstdint>
#include <string>

#include "common/arrays.h"
#include "engine/state.h"
#include "output/formatting.h"
#include "output/state.h"
#include "tables/tables.h"
#include "chart/state.h"

namespace tavix {

namespace {

// What the texts of a body were made from last: its longitude and the zodiac offset (bit for
// bit), its motion code, and the sign abbreviation, glyph and motion label they took.
struct TextSource {
  bool made = false;
  std::uint64_t longitude = 0, offset = 0;
  std::int32_t motion = 0, sign = 0;
  std::string abbreviation, glyph, label;
};
Array1<TextSource, 106> textSources;

// The short texts here (a sign abbreviation, a glyph, a motion label) compared and copied
// character by character, without a call of the C library for a few bytes.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}
void CopyText(std::string& to, const std::string& from) {
  if (!SameText(to, from)) to = from;
}
void AppendText(std::string& to, const std::string& from) {
  for (const char c : from) to.push_back(c);
}

}  // namespace

void MakePositionTexts(int body) {
  // The texts depend on nothing else, so that unchanged inputs keep the texts made last.
  TextSource& source = textSources(body);
  const std::uint64_t longitude =
      std::bit_cast<std::uint64_t>(positionTable(body, kApparentLongitude));
  const std::uint64_t offset = std::bit_cast<std::uint64_t>(chartConstants(kDisplayOffset));
  const std::int32_t motion = motionCodeTable(body);
  const std::string& label = motionLabels(motion);
  if (source.made && source.longitude == longitude && source.offset == offset &&
      source.motion == motion && SameText(source.label, label) &&
      SameText(source.abbreviation, signAbbrevs(source.sign)) &&
      SameText(source.glyph, signGlyphs(source.sign))) {
    bodySignTable(body, 1) = source.sign;
    return;
  }
  std::int32_t sign = 0;
  // Formatted in place, the label appended: the texts keep their storage.
  std::string& longText = positionTextTable(body);
  std::string& compactText = bodyZodiacTexts(body);
  FormatZodiac(0, positionTable(body, kApparentLongitude), 0, sign, longText, compactText);
  longText.push_back(' ');
  AppendText(longText, label);
  AppendText(compactText, label);
  bodySignTable(body, 1) = sign;
  source.made = sign >= 1 && sign <= 12;
  source.longitude = longitude;
  source.offset = offset;
  source.motion = motion;
  source.sign = sign;
  if (source.made) {
    CopyText(source.abbreviation, signAbbrevs(sign));
    CopyText(source.glyph, signGlyphs(sign));
    CopyText(source.label, label);
  }
}

}  // namespace tavix
