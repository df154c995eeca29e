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
// bit), its motion code, the sign they took and the five characters of the number ("dd,mm").
struct TextSource {
  bool made = false;
  std::uint64_t longitude = 0, offset = 0;
  std::int32_t motion = 0, sign = 0;
  char number[5] = {};
};
Array1<TextSource, 106> textSources;

// Whether `text` holds `part` at `at`, compared character by character, without a call of the C
// library for a few bytes.
bool HoldsAt(const std::string& text, std::size_t at, const char* part, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    if (text[at + i] != part[i]) return false;
  return true;
}
bool HoldsAt(const std::string& text, std::size_t at, const std::string& part) {
  return HoldsAt(text, at, part.data(), part.size());
}
void AppendText(std::string& to, const std::string& from) {
  for (const char c : from) to.push_back(c);
}

// Whether the texts of `body` are still the number, sign abbreviation, glyph and label of
// `source` as the tables give them now: "dd,mm Abb label" and "dd" glyph "mm" label.
bool TextsHold(int body, const TextSource& source, const std::string& label) {
  const std::string& longText = positionTextTable(body);
  const std::string& compactText = bodyZodiacTexts(body);
  const std::string& abbreviation = signAbbrevs(source.sign);
  const std::string& glyph = signGlyphs(source.sign);
  const std::size_t a = abbreviation.size(), g = glyph.size(), l = label.size();
  return longText.size() == 7 + a + l && compactText.size() == 4 + g + l &&
         HoldsAt(longText, 0, source.number, 5) && longText[5] == ' ' &&
         HoldsAt(longText, 6, abbreviation) && longText[6 + a] == ' ' &&
         HoldsAt(longText, 7 + a, label) && HoldsAt(compactText, 0, source.number, 2) &&
         HoldsAt(compactText, 2, glyph) && HoldsAt(compactText, 2 + g, source.number + 3, 2) &&
         HoldsAt(compactText, 4 + g, label);
}

}  // namespace

void MakePositionTexts(int body) {
  // The texts depend on nothing else, so that unchanged inputs keep the texts made last, as long
  // as they still read as made from them.
  TextSource& source = textSources(body);
  const std::uint64_t longitude =
      std::bit_cast<std::uint64_t>(positionTable(body, kApparentLongitude));
  const std::uint64_t offset = std::bit_cast<std::uint64_t>(chartConstants(kDisplayOffset));
  const std::int32_t motion = motionCodeTable(body);
  const std::string& label = motionLabels(motion);
  if (source.made && source.longitude == longitude && source.offset == offset &&
      source.motion == motion && TextsHold(body, source, label)) {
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
  source.made = sign >= 1 && sign <= 12 && longText.size() >= 5;
  source.longitude = longitude;
  source.offset = offset;
  source.motion = motion;
  source.sign = sign;
  if (source.made)
    for (int i = 0; i < 5; ++i) source.number[i] = longText[i];
}

}  // namespace tavix
