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
      source.motion == motion && source.label == label &&
      source.abbreviation == signAbbrevs(source.sign) && source.glyph == signGlyphs(source.sign)) {
    bodySignTable(body, 1) = source.sign;
    return;
  }
  std::int32_t sign = 0;
  // Kept from call to call, so that the texts reuse their storage.
  static std::string longText, compactText;
  FormatZodiac(0, positionTable(body, kApparentLongitude), 0, sign, longText, compactText);
  positionTextTable(body).assign(longText).append(" ").append(label);
  bodyZodiacTexts(body).assign(compactText).append(label);
  bodySignTable(body, 1) = sign;
  source.made = sign >= 1 && sign <= 12;
  source.longitude = longitude;
  source.offset = offset;
  source.motion = motion;
  source.sign = sign;
  if (source.made) {
    source.abbreviation = signAbbrevs(sign);
    source.glyph = signGlyphs(sign);
    source.label = label;
  }
}

}  // namespace tavix
