// Makes three catalogue blocks of the built-in data stream:
//   constellation_boundaries.items  357 rows of lower and upper right ascension (hours), lower
//                                   declination (degrees) and IAU abbreviation, B1875.0, in the
//                                   published order (decreasing lower declination)
//   degree_symbols.items            three sets of 360 phrases, one per zodiac degree: set 1 the
//                                   Sabian symbols when the sources hold them (otherwise 360
//                                   empty items), set 2 La Volasfera's images, set 3 Charubel's
//                                   symbols (the first sentence of each entry)
//   asteroid_numbers.items          the catalogue numbers of the named minor planets after 3707,
//                                   ascending, as many as the list has places for
//
// Usage: make_catalogues <data sources folder> <ephemeris folder> <stream folder>
// Each block is written under a temporary name, read back with the item rules, checked and only
// then renamed.

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/support/tool_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tavix::tools;

// Accepts only a non-empty run of decimal digits, so a sign, a blank or a decimal point makes it
// false. Callers test this before std::stoi or std::stol, which would otherwise throw on text
// without a number or silently ignore what follows the digits.
bool IsDigits(const std::string& s) {
  // An empty string has no offending character for find_first_not_of to report, so it needs its
  // own test.
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// ---------------------------------------------------------------------------------------------
// Constellation boundaries

constexpr int boundaryRows = 357;

// The 88 IAU constellation abbreviations.
const std::set<std::string> constellationAbbreviations{
    "And", "Ant", "Aps", "Aql", "Aqr", "Ara", "Ari", "Aur", "Boo", "CMa", "CMi", "CVn", "Cae",
    "Cam", "Cap", "Car", "Cas", "Cen", "Cep", "Cet", "Cha", "Cir", "Cnc", "Col", "Com", "CrA",
    "CrB", "Crt", "Cru", "Crv", "Cyg", "Del", "Dor", "Dra", "Equ", "Eri", "For", "Gem", "Gru",
    "Her", "Hor", "Hya", "Hyi", "Ind", "LMi", "Lac", "Leo", "Lep", "Lib", "Lup", "Lyn", "Lyr",
    "Men", "Mic", "Mon", "Mus", "Nor", "Oct", "Oph", "Ori", "Pav", "Peg", "Per", "Phe", "Pic",
    "PsA", "Psc", "Pup", "Pyx", "Ret", "Scl", "Sco", "Sct", "Ser", "Sex", "Sge", "Sgr", "Tau",
    "Tel", "TrA", "Tri", "Tuc", "UMa", "UMi", "Vel", "Vir", "Vol", "Vul"};

// Turns the source table into stream items, four per row, checking each row on its own. The number
// of rows, their order and their coverage of the sky are left to CheckConstellationBoundaries,
// which works on the written block.
std::string MakeConstellationBoundaries(const fs::path& source) {
  const std::string where = source.string();
  std::string block;
  AddComment(block,
             "constellationBoundaries: lower and upper right ascension (hours), lower declination "
             "(degrees), abbreviation; B1875.0");
  AddComment(block, "from " + where);
  int number = 0;
  for (const std::string& line : ReadLines(source)) {
    // Counted before blank and '#' lines are skipped, so that messages give the line as an editor
    // shows it.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::string at = where + " line " + std::to_string(number);
    const std::vector<std::string> f = SplitWords(line);
    if (f.size() != 4) Fail(at + ": expected two right ascensions, a declination and a name");
    // Only receives the parsed value. The field's own text goes into the block, so the digits of
    // the source are not reformatted.
    double v = 0.0;
    for (int c = 0; c < 3; ++c)
      if (!ParseNumberItem(f[static_cast<std::size_t>(c)], v))
        Fail(at + ": \"" + f[static_cast<std::size_t>(c)] + "\" is not a number");
    // The match is exact and case-sensitive: "UMa" passes, "UMA" does not. The count of distinct
    // names in the later check relies on this test.
    if (!constellationAbbreviations.count(f[3]))
      Fail(at + ": \"" + f[3] + "\" is not an IAU constellation abbreviation");
    for (const std::string& item : f) AddItem(block, item);
  }
  return block;
}

// One band of right ascension with its lower declination only. The upper limit is not stored: it
// follows from the order of the rows, because a point further north has already matched an earlier
// one.
struct Boundary {
  double lowerRa, upperRa, lowerDec;
  std::string name;
};

// The first row whose band holds the point, as the constellation lookup scans them.
std::string ConstellationAt(const std::vector<Boundary>& rows, double raHours, double dec) {
  // Right ascension is half-open, so a point on the border of two adjoining bands belongs to the
  // one that starts there. The result is right only while the rows run from north to south; a
  // southern row placed too early would claim points above its own band.
  for (const Boundary& b : rows)
    if (b.lowerDec <= dec && b.lowerRa <= raHours && raHours < b.upperRa) return b.name;
  // No constellation has an empty name, so a caller comparing with an abbreviation sees this as a
  // mismatch.
  return {};
}

// Reads the block back and tests it in three stages: each row by itself and against the row before
// it, then the set of names and the two polar rows, and last a lookup of known stars through
// ConstellationAt. It must run on the temporary file, before the block is committed.
void CheckConstellationBoundaries(const fs::path& file, const std::string& source) {
  const std::vector<std::string> items = ReadItems(file, boundaryRows * 4, source);
  std::vector<Boundary> rows;
  std::set<std::string> seen;
  for (int r = 0; r < boundaryRows; ++r) {
    // Row r occupies items 4r to 4r + 3: row 2 (r = 1) starts at item index 4. This relies on
    // ReadItems delivering the full 357 * 4 = 1428 items.
    const std::string* f = &items[static_cast<std::size_t>(r) * 4];
    Boundary b{};
    if (!ParseNumberItem(f[0], b.lowerRa) || !ParseNumberItem(f[1], b.upperRa) ||
        !ParseNumberItem(f[2], b.lowerDec))
      Fail(source + ": row " + std::to_string(r + 1) + " does not read back as numbers");
    b.name = f[3];
    // The lower limit must be strictly below the upper one, so a region that crosses 0 hours
    // cannot be one row such as 23 to 1; it has to be given as two.
    if (!(0.0 <= b.lowerRa && b.lowerRa < b.upperRa && b.upperRa <= 24.0) ||
        b.lowerDec < -90.0 || b.lowerDec > 90.0)
      Fail(source + ": row " + std::to_string(r + 1) + " is not a band of the sky");
    // Equal declinations are allowed, since several bands may share a lower limit; only a rise is
    // an error. ConstellationAt depends on this order.
    if (!rows.empty() && b.lowerDec > rows.back().lowerDec)
      Fail(source + ": row " + std::to_string(r + 1) + " is out of the order of decreasing "
           "declination");
    seen.insert(b.name);
    rows.push_back(b);
  }
  // Comparing counts is enough because MakeConstellationBoundaries has already refused names
  // outside the list: 88 distinct names from a list of 88 means that none is absent.
  if (seen.size() != constellationAbbreviations.size())
    Fail(source + ": " + std::to_string(seen.size()) + " constellations, expected 88");
  const Boundary& first = rows.front();
  const Boundary& last = rows.back();
  // Exact comparison of doubles is sound here, as 0, 24, 88 and -90 are represented without
  // rounding.
  if (first.lowerRa != 0.0 || first.upperRa != 24.0 || first.lowerDec != 88.0 || first.name != "UMi")
    Fail(source + ": the first row is not 0 .. 24 hours, 88 degrees, UMi");
  // This row catches what the earlier ones leave over. With it in last place, a lookup finds a row
  // for any right ascension from 0 up to but not including 24 hours and any declination from -90
  // degrees up.
  if (last.lowerRa != 0.0 || last.upperRa != 24.0 || last.lowerDec != -90.0 || last.name != "Oct")
    Fail(source + ": the last row is not 0 .. 24 hours, -90 degrees, Oct");
  // Bright stars at their places of B1875.0 (hours, degrees), each well inside its
  // constellation.
  struct Star {
    const char* name;
    double raHours, dec;
    const char* constellation;
  };
  constexpr std::array<Star, 15> stars{{{"Polaris", 1.219, 88.648, "UMi"},
                                        {"Betelgeuse", 5.807, 7.381, "Ori"},
                                        {"Sirius", 6.661, -16.546, "CMa"},
                                        {"Vega", 18.545, 38.668, "Lyr"},
                                        {"Antares", 16.362, -26.151, "Sco"},
                                        {"Acrux", 12.328, -62.401, "Cru"},
                                        {"Fomalhaut", 22.845, -30.287, "PsA"},
                                        {"Deneb", 20.619, 44.836, "Cyg"},
                                        {"Canopus", 6.354, -52.629, "Car"},
                                        {"Aldebaran", 4.479, 16.257, "Tau"},
                                        {"Achernar", 1.551, -57.877, "Eri"},
                                        {"Regulus", 10.029, 12.576, "Leo"},
                                        {"Spica", 13.310, -10.508, "Vir"},
                                        {"Arcturus", 14.166, 19.832, "Boo"},
                                        {"Altair", 19.744, 8.540, "Aql"}}};
  // An end-to-end test of values and order together. Polaris at declination 88.648 must stop at
  // the first row, whose lower limit is 88; Acrux at -62.401 has to pass all the northern rows
  // before it meets its own.
  for (const Star& s : stars) {
    const std::string found = ConstellationAt(rows, s.raHours, s.dec);
    if (found != s.constellation)
      Fail(source + ": " + s.name + " falls in \"" + found + "\", expected " + s.constellation);
  }
  // The two counts are written into the text, so they must be changed by hand if the table size or
  // the list of names changes.
  std::printf("constellation boundaries: 357 rows, 88 constellations; first %s %g, last %s %g\n",
              first.name.c_str(), first.lowerDec, last.name.c_str(), last.lowerDec);
}

// ---------------------------------------------------------------------------------------------
// Degree symbols

constexpr int degreeCount = 360;
// The order is that of the zodiac and serves as an index: ReadDegreeTable looks up the sign of
// degree d at (d - 1) / 30. The spelling must equal the sign column of the source tables.
constexpr std::array<const char*, 12> signNames{"Aries", "Taurus",  "Gemini",      "Cancer",
                                                "Leo",   "Virgo",   "Libra",       "Scorpio",
                                                "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
constexpr unsigned char degreeSignCode = 248;

// One UTF-8 text in the program's 8-bit text: the degree sign becomes code 248, dashes,
// typographic quotes and other signs become plain ASCII, letters of Windows-1252's upper half
// keep their code there. A character without a rendering fails the build.
std::string ToProgramText(const std::string& utf8, const std::string& where) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t u = 0;
    int length = 0;
    // The high bits of the first byte give the length of the sequence, and its remaining bits
    // begin the code point. A continuation byte in first place matches none of the patterns.
    if (c < 0x80) {
      u = c;
      length = 1;
    } else if ((c & 0xE0) == 0xC0) {
      u = c & 0x1F;
      length = 2;
    } else if ((c & 0xF0) == 0xE0) {
      u = c & 0x0F;
      length = 3;
    } else if ((c & 0xF8) == 0xF0) {
      u = c & 0x07;
      length = 4;
    } else {
      // Relies on Fail not returning: length is still 0 here, and the loop would never advance.
      Fail(where + ": not UTF-8 text");
    }
    // Must come before the continuation bytes are read, or a sequence cut off at the end of the
    // text would be read past its end.
    if (i + static_cast<std::size_t>(length) > utf8.size()) Fail(where + ": not UTF-8 text");
    for (int k = 1; k < length; ++k) {
      const unsigned char cc = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) Fail(where + ": not UTF-8 text");
      // Each continuation byte adds six bits. For the bytes E2 80 99, u goes from 2 to 0x80 and
      // then to 0x2019, the closing single quote, which the switch turns into an apostrophe.
      u = (u << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    // Tabs and line breaks are refused too, so a phrase always stays on one line.
    if (u < 0x20 || u == 0x7F) Fail(where + ": control character in the text");
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    switch (u) {
      case 0x00B0: out.push_back(static_cast<char>(degreeSignCode)); break;
      case 0x00A0: out += ' '; break;
      case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2212: out += '-'; break;
      case 0x2014: case 0x2015: out += "--"; break;
      case 0x2018: case 0x2019: case 0x201A: case 0x2032: out += '\''; break;
      case 0x201C: case 0x201D: case 0x201E: case 0x2033: out += '"'; break;
      case 0x2026: out += "..."; break;
      case 0x2220: out += '<'; break;  // the angle sign
      default:
        if (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7) {
          out.push_back(static_cast<char>(u));  // Latin letters: the same code in Windows-1252
          break;
        }
        // Reached for characters such as U+00D7, the multiplication sign, which the range test
        // above leaves out. Naming the code point shows which case has to be added to the switch.
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(u));
        Fail(where + ": character " + code + " has no rendering in the program's text");
    }
  }
  return out;
}

// The symbol of a Charubel entry: its first sentence, up to the first '.', '!' or '?' (with a
// closing quote) that ends the text or is followed by a blank.
std::string FirstSentence(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '.' && text[i] != '!' && text[i] != '?') continue;
    std::size_t end = i + 1;
    if (end < text.size() && text[end] == '"') ++end;
    if (end == text.size() || text[end] == ' ') return text.substr(0, end);
  }
  return text;
}

// A table of 360 degrees in `degree` order; `column` names the field that holds the phrase.
std::vector<std::string> ReadDegreeTable(const fs::path& source, const std::string& column) {
  const std::string where = source.string();
  const std::vector<std::string> lines = ReadLines(source);
  if (lines.empty()) Fail(where + ": empty file");
  const std::vector<std::string> header = Split(lines[0], '\t');
  auto columnOf = [&](const std::string& name) {
    const auto it = std::find(header.begin(), header.end(), name);
    if (it == header.end()) Fail(where + ": no column \"" + name + "\" in the header");
    return static_cast<std::size_t>(it - header.begin());
  };
  const std::size_t degreeColumn = columnOf("degree");
  const std::size_t signColumn = columnOf("sign");
  const std::size_t phraseColumn = columnOf(column);
  std::vector<std::string> phrases;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    if (lines[n].empty()) continue;
    const std::string at = where + " line " + std::to_string(n + 1);
    const std::vector<std::string> f = Split(lines[n], '\t');
    // Guards the indexing below: the column positions come from the header and are valid only in a
    // row with as many fields.
    if (f.size() != header.size()) Fail(at + ": " + std::to_string(f.size()) +
                                        " fields, the header has " + std::to_string(header.size()));
    // The expected degree follows from the phrases collected so far, so a missing, repeated or
    // misplaced row is reported where it occurs.
    const int d = static_cast<int>(phrases.size()) + 1;
    if (!IsDigits(f[degreeColumn]) || std::stoi(f[degreeColumn]) != d)
      Fail(at + ": degree \"" + f[degreeColumn] + "\", expected " + std::to_string(d));
    // Degrees 1 to 30 give index 0 (Aries), 31 gives 1 (Taurus) and 360 gives 11 (Pisces). The
    // bound on d keeps a 361st row from indexing past the twelve names; such a row is caught by
    // the count after the loop.
    if (d <= degreeCount && f[signColumn] != signNames[static_cast<std::size_t>((d - 1) / 30)])
      Fail(at + ": sign \"" + f[signColumn] + "\" does not hold degree " + std::to_string(d));
    // Conversion comes before trimming, so a no-break space at either end has already become an
    // ordinary blank.
    const std::string phrase = TrimSpace(ToProgramText(f[phraseColumn], at));
    if (phrase.empty()) Fail(at + ": no text for degree " + std::to_string(d));
    phrases.push_back(phrase);
  }
  if (phrases.size() != degreeCount)
    Fail(where + ": " + std::to_string(phrases.size()) + " degrees, expected 360");
  return phrases;
}

// Lines that a phrase needs when printed after its three-character prefix with a trailing blank
// by the listing's word wrap: up to 77 characters, else a break before a blank and the rest on a
// second line, which is not wrapped again (it shows at most 78 characters).
bool FitsTwoLines(const std::string& phrase) {
  const std::string text = "V: " + phrase + " ";
  if (text.size() <= 77) return true;
  std::size_t p = 77;
  if (text[77] != ' ') {
    // The search always ends at index 2 or later, because the prefix "V: " itself contains a
    // blank.
    p = 76;
    while (p > 0 && text[p] != ' ') --p;  // text[p] is character p + 1
  }
  return text.size() - p <= 78;
}

// Collects the three sets and writes them one after the other, which is the layout
// CheckDegreeSymbols reads. sabianSupplied is an output: it tells the check whether set 1 must be
// full or empty.
std::string MakeDegreeSymbols(const fs::path& folder, bool& sabianSupplied) {
  const fs::path sabian = folder / "sabian.tsv";
  const fs::path volasfera = folder / "volasfera_sepharial.tsv";
  const fs::path charubel = folder / "charubel.tsv";
  sabianSupplied = fs::exists(sabian);
  std::vector<std::string> sets[3];
  // The absent set still takes 360 places, so that sets 2 and 3 keep their positions in the block.
  sets[0] = sabianSupplied ? ReadDegreeTable(sabian, "text")
                           : std::vector<std::string>(degreeCount);
  sets[1] = ReadDegreeTable(volasfera, "image");
  sets[2] = ReadDegreeTable(charubel, "text");
  // Only Charubel's entries are shortened, and after ReadDegreeTable has converted their quotes to
  // the form FirstSentence looks for.
  for (std::string& entry : sets[2]) entry = FirstSentence(entry);
  std::string block;
  AddComment(block, "degreeSymbolTexts: set 1 (" +
                        (sabianSupplied ? sabian.string() : std::string("not supplied: empty")) +
                        "), set 2 " + volasfera.string() + " (image), set 3 " + charubel.string() +
                        " (first sentence); degrees 1..360 each");
  for (int s = 0; s < 3; ++s) {
    int longer = 0;
    for (const std::string& phrase : sets[s]) {
      AddQuotedItem(block, phrase);
      // Length is only counted for the report and does not stop the build. The "V: " in
      // FitsTwoLines serves for every set, since the prefixes "S: " and "C: " are equally long.
      if (!phrase.empty() && !FitsTwoLines(phrase)) ++longer;
    }
    std::printf("degree symbols: set %d %s; %d phrases longer than two listing lines\n", s + 1,
                sets[s][0].empty() ? "empty" : ("degree 1 \"" + sets[s][0] + "\"").c_str(), longer);
  }
  return block;
}

// Checks the block as read back: each set must be completely filled or, for set 1 without a
// source, completely empty. A partly filled set fails in either case.
void CheckDegreeSymbols(const fs::path& file, const std::string& source, bool sabianSupplied) {
  const std::vector<std::string> items = ReadItems(file, 3 * degreeCount, source);
  for (int s = 0; s < 3; ++s) {
    int filled = 0;
    for (int d = 0; d < degreeCount; ++d) {
      // Sets follow each other in blocks of 360: degree 1 of set 2 (s = 1, d = 0) is at index 360,
      // and degree 360 of set 3 at 1079.
      const std::string& phrase = items[static_cast<std::size_t>(s * degreeCount + d)];
      // An empty phrase is not an error by itself; it lowers the count that is compared after the
      // loop.
      if (phrase.empty()) continue;
      ++filled;
      const std::string at = source + ": set " + std::to_string(s + 1) + " degree " +
                             std::to_string(d + 1);
      // The listing adds the set's prefix and the blanks around the phrase itself.
      for (const char* prefix : {"S: ", "V: ", "C: "})
        if (phrase.rfind(prefix, 0) == 0) Fail(at + ": the phrase carries the prefix \"" +
                                               prefix + "\"");
      if (phrase.front() == ' ' || phrase.back() == ' ') Fail(at + ": blanks around the phrase");
    }
    // Sets 2 and 3 are compulsory; set 1 is expected only when its source file was found.
    const bool wanted = s > 0 || sabianSupplied;
    if (filled != (wanted ? degreeCount : 0))
      Fail(source + ": set " + std::to_string(s + 1) + " has " + std::to_string(filled) +
           " phrases, expected " + std::to_string(wanted ? degreeCount : 0));
  }
}

// ---------------------------------------------------------------------------------------------
// Asteroid numbers

constexpr long ownNumbers = 3707;    // list positions 1..3707 hold their own number
// 17501 - 3708 + 1 = 13794. The range and the count are also written out in the block's comment
// and in messages below, which have to follow any change here.
constexpr int numberItems = 13794;   // positions 3708..17501

// A provisional designation in place of a name: "2016 SE37", "1979 MS", the survey forms
// "2549 P-L" and "1290 T-1" .. "T-3", and the old form "A900 MA".
bool IsProvisionalDesignation(const std::string& name) {
  auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // The shortest form, as in "1979 MS", has seven characters. The size test also makes the fixed
  // indexes below valid.
  if (name.size() < 7 || name[4] != ' ') return false;
  const bool yearForm = isDigit(name[0]) && isDigit(name[1]) && isDigit(name[2]) && isDigit(name[3]);
  const bool oldForm = name[0] == 'A' && isDigit(name[1]) && isDigit(name[2]) && isDigit(name[3]);
  if (!yearForm && !oldForm) return false;
  const std::string rest = name.substr(5);
  // Has to precede the test for two capitals, which the hyphen in "P-L" or "T-1" would fail.
  if (yearForm && (rest == "P-L" || rest == "T-1" || rest == "T-2" || rest == "T-3")) return true;
  if (rest.size() < 2 || !isUpper(rest[0]) || !isUpper(rest[1])) return false;
  // For "2016 SE37" this tests "37"; for "1979 MS" the range is empty and all_of gives true, so
  // the trailing number is optional.
  return std::all_of(rest.begin() + 2, rest.end(), isDigit);
}

// Walks the name list from number 1 and keeps the numbers above 3707 that carry a real name, until
// every place is taken. Entries beyond that point are neither read nor checked.
std::string MakeAsteroidNumbers(const fs::path& source, long& firstNumber, long& lastNumber) {
  const std::string where = source.string();
  // The list is long: read only as far as the places go.
  std::ifstream in(source, std::ios::binary);
  if (!in) Fail("cannot read " + where);
  std::vector<long> numbers;
  std::string line;
  long expected = 1;
  // The size is tested first, so no further line is read once the last place is filled.
  while (static_cast<int>(numbers.size()) < numberItems && std::getline(in, line)) {
    // The file is opened in binary mode, so a carriage return from a CRLF line end is still
    // present and would otherwise become part of the name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::string at = where + " line " + std::to_string(expected);
    const std::size_t space = line.find(' ');
    const std::string number = line.substr(0, space);
    if (space == std::string::npos || !IsDigits(number)) Fail(at + ": expected a number and a name");
    const long n = std::stol(number);
    // The source must count up by one from 1. A gap or a repeat therefore stops the build and
    // cannot shift the later positions of the list.
    if (n != expected) Fail(at + ": number " + number + ", expected " + std::to_string(expected));
    const std::string name = TrimSpace(line.substr(space));
    if (name.empty()) Fail(at + ": no name");
    if (n == 1 && name != "Ceres") Fail(at + ": number 1 is not Ceres");
    // Advanced before the filter below, because entries that are left out still use up their
    // number in the source.
    ++expected;
    if (n <= ownNumbers || IsProvisionalDesignation(name)) continue;
    numbers.push_back(n);
  }
  // A short list is refused and not padded. Past this test the vector is not empty, so front and
  // back are valid.
  if (static_cast<int>(numbers.size()) < numberItems)
    Fail(where + ": only " + std::to_string(numbers.size()) +
         " named minor planets after 3707, the list has places for " + std::to_string(numberItems));
  firstNumber = numbers.front();
  lastNumber = numbers.back();
  std::string block;
  AddComment(block,
             "asteroidNumbers 3708..17501: the named minor planets after 3707 in ascending "
             "number, from " +
                 where);
  for (long n : numbers) AddItem(block, std::to_string(n));
  return block;
}

void CheckAsteroidNumbers(const fs::path& file, const std::string& source) {
  const std::vector<std::string> items = ReadItems(file, numberItems, source);
  // Starting from 3707 forces the first item to be 3708 or more, which keeps it clear of the
  // positions that hold their own number.
  long previous = ownNumbers;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!IsDigits(items[i])) Fail(source + ": item " + std::to_string(i + 1) + " is not a number");
    const long n = std::stol(items[i]);
    // Equality is refused as well, so no minor planet can appear twice.
    if (n <= previous)
      Fail(source + ": numbers not ascending at list position " + std::to_string(3708 + i));
    previous = n;
  }
  std::printf("asteroid numbers: 13794 named minor planets, positions 3708..17501 hold %s..%s\n",
              items.front().c_str(), items.back().c_str());
}

}  // namespace

// Builds and checks all three blocks before any is committed, so a failed check in the last one
// leaves none of them under its final name. Wrong usage returns 2.
int main(int argc, char** argv) {
  StartTool("make_catalogues");
  if (argc != 4) {
    std::cerr << "usage: make_catalogues <data sources folder> <ephemeris folder> <stream folder>\n";
    return 2;
  }
  const fs::path data = argv[1];
  const fs::path ephemeris = argv[2];
  const fs::path out = argv[3];

  const fs::path boundariesSource = data / "constellations" / "constellation_data_roman87.dat";
  const fs::path degreesFolder = data / "degrees";
  const fs::path namesSource = ephemeris / "seasnam.txt";
  // Tests the required sources before any block is written. The Sabian file is not among them, as
  // MakeDegreeSymbols can do without it.
  for (const fs::path& p : {boundariesSource, degreesFolder / "volasfera_sepharial.tsv",
                            degreesFolder / "charubel.tsv", namesSource})
    if (!fs::exists(p)) Fail("source file missing: " + p.string());

  PendingOutput boundaries(out / "constellation_boundaries.items");
  boundaries.Write(MakeConstellationBoundaries(boundariesSource));
  CheckConstellationBoundaries(boundaries.Temporary(), boundariesSource.string());

  bool sabianSupplied = false;
  PendingOutput degrees(out / "degree_symbols.items");
  // MakeDegreeSymbols sets sabianSupplied here, so this has to run before the check that reads it.
  degrees.Write(MakeDegreeSymbols(degreesFolder, sabianSupplied));
  CheckDegreeSymbols(degrees.Temporary(), degreesFolder.string(), sabianSupplied);

  long first = 0, last = 0;
  PendingOutput numbers(out / "asteroid_numbers.items");
  numbers.Write(MakeAsteroidNumbers(namesSource, first, last));
  CheckAsteroidNumbers(numbers.Temporary(), namesSource.string());

  // From here on the final names are taken, so any new check belongs above this line.
  boundaries.Commit();
  degrees.Commit();
  numbers.Commit();
  return 0;
}
