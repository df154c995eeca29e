/*
 * Turns the text of two star sources into the records of the fixed-star block. Catalogue lines
 * become BrightStar values held as whole numbers, and the name list becomes a map keyed by HR
 * number. SelectStars ranks the parsed stars, drops repeated designations and returns the rest by
 * right ascension. MakeStarItems then builds one star's items, testing each packed coordinate
 * against the same unpacking arithmetic the loader uses, and ItemLines puts them in stored order.
 * Parsers report failure by a false return and a reason, while a coordinate that cannot be packed
 * is left as an empty string for the caller to detect.
 */
#include "tools/stars/star_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <tuple>

#include "common/basic.h"
#include "common/codepage.h"
#include "common/constants.h"
#include "tools/support/tool_support.h"

namespace tavix::stars {

using tools::ParseNumberItem;

namespace {

// Bytes a..b (1-based) of a fixed-format line; bytes beyond its end are blanks.
std::string Field(const std::string& line, std::size_t a, std::size_t b) {
  std::string out;
  for (std::size_t i = a; i <= b; ++i) out += i <= line.size() ? line[i - 1] : ' ';
  return out;
}

// An empty string is not a number here, so a blank Flamsteed field leaves the star without one.
bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A fixed-point field ("+0.051", "+.017", " 4.78", "-018") as a whole number of units of
// 10^-decimals; blank fields are absent.
bool ScaledField(const std::string& field, int decimals, long& value, bool& present) {
  // Works in integers throughout, so no decimal is rounded: "4.78" with two decimals gives 4 * 100
  // + 78 = 478. A blank field succeeds with value 0 and present false; a false return means
  // malformed text.
  const std::string s = Trim(field);
  value = 0;
  present = !s.empty();
  if (!present) return true;
  std::size_t i = 0;
  bool negative = false;
  // The sign is kept apart from the digits because "-.017" has a whole part of 0, which could not
  // carry it.
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  long whole = 0, fraction = 0;
  int fractionDigits = 0, digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') whole = whole * 10 + (s[i++] - '0'), ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // Digits beyond the requested scale are refused rather than dropped, so no precision is lost
      // unnoticed.
      if (++fractionDigits > decimals) return false;
      fraction = fraction * 10 + (s[i++] - '0');
      ++digits;
    }
  }
  // Rejects leftover characters, such as a blank inside the number, and a sign or point without
  // digits.
  if (i != s.size() || digits == 0) return false;
  // Pads a short fraction to the scale: "4.7" with two decimals has fraction 7, which becomes 70
  // and gives 470.
  for (int k = fractionDigits; k < decimals; ++k) fraction *= 10;
  long scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  value = whole * scale + fraction;
  if (negative) value = -value;
  return true;
}

// Unlike ScaledField, a blank field is a failure here, which suits the HR number and the parts of
// a position.
bool IntegerField(const std::string& field, int& value) {
  long v;
  bool present;
  if (!ScaledField(field, 0, v, present) || !present) return false;
  value = static_cast<int>(v);
  return true;
}

std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

}  // namespace

// A tenth of a second is 1/36000 hour: 0h 1m 35.7s has raTenths 357 and gives 1/60 + 357/36000 =
// 0.0265833.
double BrightStar::RightAscensionHours() const {
  return raHours + raMinutes / 60.0 + raTenths / 36000.0;
}

// The sign comes from the flag because a declination between 0 and -1 degree has decDegrees 0,
// which cannot be negative.
double BrightStar::DeclinationDegrees() const {
  const double d = decDegrees + decMinutes / 60.0 + decSeconds / 3600.0;
  return south ? -d : d;
}

// Fills star in stages, so after a false return it may be half filled and positioned may already
// be true. The HR number is read first, so that entries without a position still return it for the
// caller's check of the record sequence.
bool ParseBrightStar(const std::string& line, BrightStar& star, bool& positioned,
                     std::string& error) {
  star = BrightStar();
  positioned = false;
  if (!IntegerField(Field(line, 1, 4), star.hr)) {
    error = "no HR number";
    return false;
  }
  const std::string where = "HR " + std::to_string(star.hr) + ": ";
  if (Trim(Field(line, 76, 90)).empty()) return true;  // no position: not a star
  positioned = true;

  const std::string flamsteed = Trim(Field(line, 5, 7));
  if (AllDigits(flamsteed)) star.flamsteed = flamsteed;
  star.bayer = Trim(Field(line, 8, 10));
  star.superscript = Trim(Field(line, 11, 11));
  star.constellation = Trim(Field(line, 12, 14));
  // Refusing unknown letters here lets Designation and DesignationCode use GreekLetterForm without
  // checking for an empty result.
  if (!star.bayer.empty() && GreekLetterForm(star.bayer).empty()) {
    error = where + "unknown Bayer letter '" + star.bayer + "'";
    return false;
  }
  // The three-letter constellation is what makes the designation code exactly six characters.
  // Stars with neither designation may leave it blank.
  if ((!star.bayer.empty() || !star.flamsteed.empty()) && star.constellation.size() != 3) {
    error = where + "designation without a constellation";
    return false;
  }

  // Holds tenths of a second, not seconds: "35.7" read with one decimal is 357.
  long raSeconds;
  bool present;
  const std::string sign = Field(line, 84, 84);
  if (!IntegerField(Field(line, 76, 77), star.raHours) ||
      !IntegerField(Field(line, 78, 79), star.raMinutes) ||
      !ScaledField(Field(line, 80, 83), 1, raSeconds, present) || !present ||
      !IntegerField(Field(line, 85, 86), star.decDegrees) ||
      !IntegerField(Field(line, 87, 88), star.decMinutes) ||
      !IntegerField(Field(line, 89, 90), star.decSeconds) || (sign != "+" && sign != "-")) {
    error = where + "malformed J2000 position";
    return false;
  }
  star.raTenths = static_cast<int>(raSeconds);
  star.south = sign == "-";
  // The limit of 600 tenths is 60 seconds, and 90 degrees is accepted only with zero minutes and
  // seconds.
  if (star.raHours > 23 || star.raMinutes > 59 || star.raTenths >= 600 || star.decDegrees > 90 ||
      star.decMinutes > 59 || star.decSeconds > 59 ||
      (star.decDegrees == 90 && (star.decMinutes || star.decSeconds))) {
    error = where + "J2000 position out of range";
    return false;
  }

  // A blank magnitude is no error, but hasMagnitude must then be consulted: the stored 0 would
  // otherwise rank the star as one of V 0.00.
  long v;
  if (!ScaledField(Field(line, 103, 107), 2, v, star.hasMagnitude)) {
    error = where + "malformed V magnitude";
    return false;
  }
  star.magnitude = static_cast<int>(v);
  // Proper motions and parallax are in arcseconds in the source: three decimals give mas.
  long pmRa, pmDec, parallax, rv;
  // Blank fields pass as 0 because ScaledField sets the value before it reports absence; present
  // is not examined here.
  if (!ScaledField(Field(line, 149, 154), 3, pmRa, present) ||
      !ScaledField(Field(line, 155, 160), 3, pmDec, present) ||
      !ScaledField(Field(line, 162, 166), 3, parallax, present) ||
      !ScaledField(Field(line, 167, 170), 0, rv, present)) {
    error = where + "malformed proper motion, parallax or radial velocity";
    return false;
  }
  star.pmRa = static_cast<int>(pmRa);
  star.pmDec = static_cast<int>(pmDec);
  star.parallax = static_cast<int>(parallax);
  star.radialVelocity = static_cast<int>(rv);
  return true;
}

// Stops at the first bad line, leaving in names the entries read before it, so the map is complete
// only on a true return.
bool ParseStarNames(const std::vector<std::string>& lines, std::map<int, StarName>& names,
                    std::string& error) {
  names.clear();
  bool headerSeen = false;
  long lineNumber = 0;
  for (const std::string& raw : lines) {
    ++lineNumber;
    // Columns are cut from decoded characters because an accented letter takes several UTF-8 bytes
    // and would shift every later column.
    const std::u32string line = DecodeUtf8(raw);
    auto column = [&](std::size_t a, std::size_t b) {
      std::string out;
      for (std::size_t i = a; i <= b && i <= line.size(); ++i) AppendUtf8(out, line[i - 1]);
      return Trim(out);
    };
    // This test must stand before the comment skip below, since the header line itself starts with
    // '#'.
    if (raw.rfind("#Name/ASCII", 0) == 0) {
      // The columns below are the header's: names at 1 and 19, the designation at 37.
      if (column(19, 33) != "Name/Diacritics" || column(37, 47) != "Designation") {
        error = "line " + std::to_string(lineNumber) + ": unexpected column layout";
        return false;
      }
      headerSeen = true;
      continue;
    }
    if (raw.empty() || raw[0] == '#' || raw[0] == '$' || Trim(raw).empty()) continue;
    if (!headerSeen) {
      error = "no column header before line " + std::to_string(lineNumber);
      return false;
    }
    const std::string designation = column(37, 49);
    // Other designations are passed over before the position is parsed, so a missing position
    // there is not an error.
    if (designation.rfind("HR ", 0) != 0) continue;
    const std::string number = designation.substr(3);
    if (!AllDigits(number)) {
      error = "line " + std::to_string(lineNumber) + ": bad designation '" + designation + "'";
      return false;
    }
    // The fields after the designation are separated by blanks; the position (degrees) stands
    // just before the date of adoption.
    std::vector<std::string> tokens;
    std::string token;
    // Runs one place past the end, where a pretended blank closes the last token.
    for (std::size_t i = 50; i <= line.size() + 1; ++i) {
      const char32_t c = i <= line.size() ? line[i - 1] : U' ';
      if (c == U' ' || c == U'\t') {
        if (!token.empty()) tokens.push_back(token), token.clear();
      } else {
        AppendUtf8(token, c);
      }
    }
    // Finds the first token shaped like "2016-06-30". Index 0 also stands for "not found"; the
    // check below needs two tokens before the date in either case.
    std::size_t date = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      const std::string& t = tokens[k];
      if (t.size() == 10 && t[4] == '-' && t[7] == '-') {
        date = k;
        break;
      }
    }
    char* end1 = nullptr;
    char* end2 = nullptr;
    StarName entry;
    if (date >= 2) {
      entry.raDegrees = std::strtod(tokens[date - 2].c_str(), &end1);
      entry.decDegrees = std::strtod(tokens[date - 1].c_str(), &end2);
    }
    // The date test comes first because the end pointers are still null when no conversion was
    // made. Each number must use up its whole token.
    if (date < 2 || *end1 != '\0' || *end2 != '\0') {
      error = "line " + std::to_string(lineNumber) + ": no position before the date";
      return false;
    }
    // The name with its diacritics when the program's code page has them all.
    const std::u32string diacritics = DecodeUtf8(column(19, 36));
    // One character without a code page equivalent (result 0) discards this whole form in favour
    // of the ASCII column. With one byte per character, later cutting by size cannot split a
    // letter.
    std::string cp1252;
    bool complete = !diacritics.empty();
    for (char32_t u : diacritics) {
      const unsigned char c = UnicodeToCp1252(u);
      if (c == 0) complete = false;
      cp1252 += static_cast<char>(c);
    }
    entry.name = complete ? cp1252 : column(1, 18);
    const int hr = std::atoi(number.c_str());
    // emplace keeps the first entry for an HR number, so a repeat is reported instead of silently
    // replacing a name.
    if (!names.emplace(hr, entry).second) {
      error = "line " + std::to_string(lineNumber) + ": HR " + number + " named twice";
      return false;
    }
  }
  if (!headerSeen) {
    error = "no column header";
    return false;
  }
  return true;
}

// The match is exact, including case. Two-letter forms come back unpadded, and the callers add the
// blank.
std::string GreekLetterForm(const std::string& bayer) {
  static const std::map<std::string, std::string> forms = {
      {"Alp", "alf"}, {"Bet", "bet"}, {"Gam", "gam"}, {"Del", "del"}, {"Eps", "eps"},
      {"Zet", "zet"}, {"Eta", "eta"}, {"The", "the"}, {"Iot", "iot"}, {"Kap", "kap"},
      {"Lam", "lam"}, {"Mu", "mu"},   {"Nu", "nu"},   {"Xi", "ksi"},  {"Omi", "omi"},
      {"Pi", "pi"},   {"Rho", "rho"}, {"Sig", "sig"}, {"Tau", "tau"}, {"Ups", "ups"},
      {"Phi", "phi"}, {"Chi", "chi"}, {"Psi", "psi"}, {"Ome", "ome"}};
  const auto it = forms.find(bayer);
  return it == forms.end() ? std::string() : it->second;
}

// Serves as the key for duplicates in SelectStars. The superscript is part of it, so "alf1Cen" and
// "alf2Cen" count as two stars, while records sharing the whole string count as one. The Flamsteed
// number matters only without a Bayer letter.
std::string Designation(const BrightStar& star) {
  if (!star.bayer.empty()) {
    std::string code = GreekLetterForm(star.bayer) + star.superscript;
    if (code.size() < 3) code.resize(3, ' ');
    return code + star.constellation;
  }
  if (!star.flamsteed.empty()) return star.flamsteed + " " + star.constellation;
  return "";
}

std::string DesignationCode(const BrightStar& star) {
  std::string first;
  if (!star.bayer.empty())
    first = GreekLetterForm(star.bayer);
  else if (!star.flamsteed.empty())
    first = star.flamsteed;
  else
    return "";
  if (first.size() > 3) return "";
  first.resize(3, ' ');
  return first + star.constellation;
}

// Code and blank take seven characters, leaving 14 for the proper name. A one-digit component
// needs two more, so it is added up to a length of 19 and left out at 20.
std::string CatalogueName(const BrightStar& star, const std::string& properName) {
  std::string name = DesignationCode(star);
  if (!properName.empty()) name += " " + properName;
  if (name.size() > static_cast<std::size_t>(nameLength)) name.resize(nameLength);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // The component follows when it fits; a cut proper name keeps its characters.
  if (!star.bayer.empty() && !star.superscript.empty() &&
      name.size() + 1 + star.superscript.size() <= static_cast<std::size_t>(nameLength))
    name += " " + star.superscript;
  return name;
}

// The candidates point into all, which must stay unchanged during the call; the result holds
// copies.
std::vector<BrightStar> SelectStars(const std::vector<BrightStar>& all, std::size_t count) {
  std::vector<const BrightStar*> candidates;
  for (const BrightStar& s : all)
    if (s.hasMagnitude && !Designation(s).empty()) candidates.push_back(&s);
  // Smaller magnitudes are brighter. The HR number settles remaining ties, which std::sort would
  // otherwise leave in unspecified order.
  std::sort(candidates.begin(), candidates.end(), [](const BrightStar* a, const BrightStar* b) {
    return std::make_tuple(a->magnitude, a->RightAscensionKey(), a->hr) <
           std::make_tuple(b->magnitude, b->RightAscensionKey(), b->hr);
  });
  std::vector<BrightStar> chosen;
  std::set<std::string> designations;
  for (const BrightStar* s : candidates) {
    if (chosen.size() == count) break;
    // Candidates arrive brightest first, so the first to claim a designation is its brightest
    // component. The result is shorter than count when candidates run out.
    if (designations.insert(Designation(*s)).second) chosen.push_back(*s);
  }
  std::sort(chosen.begin(), chosen.end(), [](const BrightStar& a, const BrightStar& b) {
    return std::make_pair(a.RightAscensionKey(), a.hr) <
           std::make_pair(b.RightAscensionKey(), b.hr);
  });
  return chosen;
}

// For -77.0357 the minutes part is 3.57, giving 3 minutes and 57 seconds, so -77.0658333. The
// small addition matters at whole minutes: 5.1 is stored slightly low and its minutes come out as
// 9.99999999999996, which floor would make 9.
double PackedDmsToDegrees(double x) {
  if (x == 0) return 0;
  const double a = std::fabs(x);
  const double d = std::floor(a);
  const double b = (a - d) * 100 + 1e-13;
  const double m = std::floor(b);
  const double s = (b - m) * 100;
  const double result = d + m / 60 + s / 3600;
  return x < 0 ? -result : result;
}

// Near 77, doubles lie about 1.4e-14 apart, so rounding can put the minutes up to 7e-13 low, more
// than the 1e-13 added in unpacking. The lost minute and 100 gained seconds shift the result by
// 1/90, far outside the tolerance. On failure text is left untouched.
bool PackedValueText(const std::string& plain, double exact, std::string& text, bool& nudged) {
  // Far below the packed form's resolution (a tenth of a second), far above rounding noise.
  constexpr double tolerance = 1e-9;
  double x;
  nudged = false;
  if (!ParseNumberItem(plain, x)) return false;
  if (std::fabs(PackedDmsToDegrees(x) - exact) <= tolerance) {
    text = plain;
    return true;
  }
  // Unpacking works on the absolute value, so negative numbers must step downward to gain
  // magnitude.
  const double away = std::signbit(x) ? -HUGE_VAL : HUGE_VAL;
  for (int step = 0; step < 8; ++step) {
    x = std::nextafter(x, away);
    if (std::fabs(PackedDmsToDegrees(x) - exact) > tolerance) continue;
    char buf[40];
    // Seventeen significant digits identify a double exactly; fewer could read back as the value
    // before the step. The re-read confirms it.
    std::snprintf(buf, sizeof buf, "%.17g", x);
    double back;
    if (!ParseNumberItem(buf, back) || back != x) return false;
    text = buf;
    nudged = true;
    return true;
  }
  return false;
}

StarItems MakeStarItems(const BrightStar& star, const std::string& properName) {
  StarItems items;
  bool raNudged = false, decNudged = false;
  // The digits are joined without rounding: 0h 1m 35.7s gives "0." + "01" + "35" + "7". Minutes
  // and seconds need their leading zeros, since unpacking goes by decimal place.
  const std::string ra = std::to_string(star.raHours) + "." + TwoDigits(star.raMinutes) +
                         TwoDigits(star.raTenths / 10) + std::to_string(star.raTenths % 10);
  const std::string dec = std::string(star.south ? "-" : "") + std::to_string(star.decDegrees) +
                          "." + TwoDigits(star.decMinutes) + TwoDigits(star.decSeconds);
  if (!PackedValueText(ra, star.RightAscensionHours(), items.rightAscension, raNudged))
    items.rightAscension.clear();
  if (!PackedValueText(dec, star.DeclinationDegrees(), items.declination, decNudged))
    items.declination.clear();
  items.nudged = raNudged || decNudged;

  // The source's mu_alpha cos delta becomes the rate of right ascension itself. Rounding to whole
  // mas moves it by at most 0.5 mas x cos delta on the sky, within the source's 1 mas.
  const double cosDec = std::cos(star.DeclinationDegrees() / kRadToDeg);
  // At -77.0658 degrees the cosine is about 0.2238, so -63 becomes -281. Next to a pole the
  // quotient would grow without bound, so the rate is set to 0 there.
  items.pmRa = cosDec > 1e-6 ? std::lround(star.pmRa / cosDec) : 0;
  items.pmDec = star.pmDec;
  items.parallax = star.parallax;
  items.radialVelocity = star.radialVelocity;
  items.magnitude = star.magnitude / 10;  // hundredths to tenths, truncated toward zero

  items.name = CatalogueName(star, properName);
  return items;
}

// This order is the record layout. The tool's checks pick items by index, and the count must equal
// itemsPerStar.
std::vector<std::string> ItemLines(const StarItems& items) {
  return {items.rightAscension,
          items.declination,
          std::to_string(items.pmRa),
          std::to_string(items.pmDec),
          std::to_string(items.parallax),
          std::to_string(items.radialVelocity),
          std::to_string(items.magnitude),
          items.name};
}

}  // namespace tavix::stars
