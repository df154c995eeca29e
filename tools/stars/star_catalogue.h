// The fixed-star catalogue of the data stream, made from the Bright Star Catalogue (5th revised
// edition) and the IAU Catalog of Star Names: reading both sources, choosing the stars, and the
// eight items of each star's record.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tavix::stars {

inline constexpr int catalogueSize = 1078;
inline constexpr int itemsPerStar = 8;
inline constexpr int nameLength = 21;

// The fields of one Bright Star Catalogue record that the catalogue uses. Positions are J2000 as
// the source gives them (right ascension to a tenth of a second of time, declination to a second
// of arc); proper motions are in mas per year, the one in right ascension as the source gives it
// (mu_alpha cos delta); parallax in mas; radial velocity in km/s.
struct BrightStar {
  int hr = 0;
  std::string flamsteed;      // "33"; empty when none
  std::string bayer;          // the source's letter form, "Alp", "Mu"; empty when none
  std::string superscript;    // "1", "2"; empty when none
  std::string constellation;  // "Psc"
  int raHours = 0, raMinutes = 0, raTenths = 0;  // seconds of time x 10
  bool south = false;
  int decDegrees = 0, decMinutes = 0, decSeconds = 0;
  bool hasMagnitude = false;
  int magnitude = 0;  // V in hundredths
  int pmRa = 0, pmDec = 0, parallax = 0, radialVelocity = 0;

  double RightAscensionHours() const;
  double DeclinationDegrees() const;
  // Right ascension in tenths of a second of time, for ordering.
  long RightAscensionKey() const { return (raHours * 60L + raMinutes) * 600L + raTenths; }
};

// Reads one record by byte position (bytes beyond the end of the line are blanks). Returns false
// with a reason when a field is malformed; `positioned` is false for the entries without a
// position (novae, clusters), which carry nothing else the catalogue needs.
bool ParseBrightStar(const std::string& line, BrightStar& star, bool& positioned,
                     std::string& error);

// A name of the IAU list, keyed there by the star's HR number.
struct StarName {
  std::string name;  // Windows-1252
  double raDegrees = 0, decDegrees = 0;
};

// Reads the IAU list (UTF-8, fixed columns counted in characters). Names whose designation is
// not an HR number are not used. A name keeps its diacritics when Windows-1252 has them all,
// and is taken in its ASCII form otherwise.
bool ParseStarNames(const std::vector<std::string>& lines, std::map<int, StarName>& names,
                    std::string& error);

// The Bayer letter in its three-letter form ("Alp" gives "alf", "Xi" gives "ksi"); empty for a
// letter that is not one of the 24.
std::string GreekLetterForm(const std::string& bayer);

// "alfAnd", "mu Cen", "alf1Cen", "30 Psc": the Bayer letter (with its superscript) padded to three
// characters, or the Flamsteed number and a blank, then the constellation. Empty when the star has
// neither.
std::string Designation(const BrightStar& star);

// The six characters that open a star's catalogue name: the Bayer letter in its three-letter form
// or the Flamsteed number, blank-padded to three characters, then the constellation ("alfAnd",
// "mu Cen", "30 Psc", "2  Cet", "110Her"); the component ("alf1Cen") is not part of it. Empty when
// the star has neither designation.
std::string DesignationCode(const BrightStar& star);

// A star's name in the catalogue, at most 21 characters: the designation code, then a blank and
// the proper name when the star has one (cut to fit), then a blank and the component of a Bayer
// designation ("1", "2") when it still fits. So the proper name always starts at character 8.
std::string CatalogueName(const BrightStar& star, const std::string& properName);

// The rule that chooses the catalogue: among the records with a position, a V magnitude and a
// Bayer or Flamsteed designation, the brightest first (equal magnitudes in ascending right
// ascension, then by HR number); components listed under one designation give one star, the
// brightest. The first `count` such stars, returned in ascending right ascension.
std::vector<BrightStar> SelectStars(const std::vector<BrightStar>& all, std::size_t count);

// The eight items of a star's record, as stored in the data.
struct StarItems {
  std::string rightAscension;  // packed H.MMSSs
  std::string declination;     // packed D.MMSS with its sign
  long pmRa = 0;               // rate of right ascension itself, mas per year
  long pmDec = 0, parallax = 0, radialVelocity = 0;
  long magnitude = 0;  // V x 10, truncated
  std::string name;    // CatalogueName: designation code, proper name, component
  // Set when a packed value was moved by one step of double precision so that the loader's
  // unpacking gives the catalogue's minutes (see PackedValueText).
  bool nudged = false;
};
StarItems MakeStarItems(const BrightStar& star, const std::string& properName);
std::vector<std::string> ItemLines(const StarItems& items);

// The loader's unpacking of D.MMSS (and H.MMSS): the minutes are taken after adding 1e-13.
double PackedDmsToDegrees(double x);

// The text of a packed value that the loader unpacks to `exact` (degrees or hours). The plain
// decimal text is used when it unpacks right; a value whose nearest double lies so far below a
// whole minute that the loader's 1e-13 does not lift it would lose a minute (and gain 100
// seconds), so the next double away from zero is written instead, with all its digits. Returns
// false when neither works.
bool PackedValueText(const std::string& plain, double exact, std::string& text, bool& nudged);

}  // namespace tavix::stars
