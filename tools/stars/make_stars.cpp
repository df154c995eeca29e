// Makes the "stars" block of the built-in data stream: 1078 fixed stars, eight items each, in
// ascending right ascension, from the Bright Star Catalogue (5th revised edition) and the IAU
// Catalog of Star Names.
//
//   make_stars <folder with bsc5_catalog.dat and IAU-CSN.txt> <output .items file>
//
// The stars: among the catalogue's records with a J2000 position, a V magnitude and a Bayer or
// Flamsteed designation, the 1078 brightest; of equal magnitudes the one of smaller right
// ascension first; components that the catalogue lists under one designation count once, by the
// brightest. The rule ends at V 4.78 and takes theta Octantis (HR 9084), the first star.
//
// Per star: right ascension packed H.MMSSs and declination packed D.MMSS (J2000, the catalogue's
// own digits), proper motion in right ascension as the rate of right ascension itself (the
// catalogue's mu_alpha cos delta divided by cos delta) and in declination, both in mas per year,
// parallax in mas and radial velocity in km/s as the catalogue gives them (blank fields as 0),
// V magnitude x 10 truncated, and the name: the six-character designation code ("alfAnd",
// "mu Cen", "30 Psc", "110Her"), then the IAU name when the star has one, cut to 21 characters,
// then the component of the Bayer letter when it fits ("tauEri 2", "gamAri Mesarthim 2"), so that
// the proper name always stands from character 8 on.
//
// The catalogue's parallaxes are its own (theta Octantis: 17 mas, where other catalogues give
// about 11). The output is written only when every check passes; on any error the program names
// the source and exits with status 1.

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/constants.h"
#include "tools/stars/star_catalogue.h"
#include "tools/support/tool_support.h"

namespace {

using namespace tavix::stars;
using namespace tavix::tools;

constexpr int sourceRecords = 9110;  // HR 1..9110

// Angle between two J2000 places, arcseconds.
double SeparationArcsec(double ra1, double dec1, double ra2, double dec2) {
  return AngularSeparation(ra1, dec1, ra2, dec2) * 3600;
}

// The record of theta Octantis: "0.01357", "-77.0357", -282, -177, (parallax), 24, 47, "theOct".
void CheckThetaOctantis(const std::vector<std::string>& r, const std::string& source,
                        const std::string& which) {
  const double cosDec = std::cos((77 + 3 / 60.0 + 57 / 3600.0) / tavix::kRadToDeg);
  double pmRa = 0;
  const bool ok = r[0] == "0.01357" && r[1] == "-77.0357" && ParseNumberItem(r[2], pmRa) &&
                  std::fabs(pmRa + 282) <= 0.5 / cosDec + 0.5 && r[3] == "-177" && r[5] == "24" &&
                  r[6] == "47" && r[7] == "theOct";
  if (!ok)
    Fault(source, which + " is " + r[0] + " " + r[1] + " " + r[2] + " " + r[3] + " " + r[5] + " " +
                      r[6] + " " + r[7] + ", expected 0.01357 -77.0357 -282 -177 24 47 theOct");
}

}  // namespace

int main(int argc, char** argv) {
  StartTool("make_stars");
  if (argc != 3) {
    std::cerr << "usage: make_stars <stars source folder> <output .items file>\n";
    return 1;
  }
  const std::string folder = argv[1];
  const std::string output = argv[2];
  const std::string bscPath = folder + "/bsc5_catalog.dat";
  const std::string namesPath = folder + "/IAU-CSN.txt";
  std::remove(output.c_str());

  std::vector<std::string> bscLines, nameLines;
  if (!ReadLines(bscPath, bscLines)) Fault(bscPath, "cannot be read");
  if (!ReadLines(namesPath, nameLines)) Fault(namesPath, "cannot be read");
  StopOnFaults();

  // The Bright Star Catalogue: every record, HR 1..9110 in order.
  std::vector<BrightStar> all;
  std::map<int, BrightStar> byHr;
  long records = 0;
  for (const std::string& line : bscLines) {
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    BrightStar star;
    bool positioned;
    std::string error;
    if (!ParseBrightStar(line, star, positioned, error)) {
      Fault(bscPath, error);
      continue;
    }
    if (star.hr != ++records) {
      Fault(bscPath, "record " + std::to_string(records) + " is HR " + std::to_string(star.hr));
      records = star.hr;
    }
    if (positioned) {
      all.push_back(star);
      byHr[star.hr] = star;
    }
  }
  if (records != sourceRecords)
    Fault(bscPath, "holds " + std::to_string(records) + " records, expected " +
                       std::to_string(sourceRecords));

  std::map<int, StarName> names;
  std::string error;
  if (!ParseStarNames(nameLines, names, error)) Fault(namesPath, error);
  StopOnFaults();

  const std::vector<BrightStar> chosen = SelectStars(all, catalogueSize);
  if (chosen.size() != static_cast<std::size_t>(catalogueSize)) {
    Fault(bscPath, "only " + std::to_string(chosen.size()) + " stars with a designation");
    StopOnFaults();
  }

  auto properName = [&](int hr) {
    const auto it = names.find(hr);
    return it == names.end() ? std::string() : it->second.name;
  };
  std::vector<std::string> items;
  int nudged = 0, faintest = -1000;
  for (const BrightStar& star : chosen) {
    const StarItems record = MakeStarItems(star, properName(star.hr));
    if (record.rightAscension.empty() || record.declination.empty())
      Fault(bscPath, "HR " + std::to_string(star.hr) + ": no packed value unpacks to its position");
    nudged += record.nudged;
    faintest = std::max(faintest, star.magnitude);
    for (const std::string& item : ItemLines(record)) items.push_back(item);
  }

  // Theta Octantis, the first star, must give the known record. Its parallax is this source's
  // own (17 mas; Hipparcos has about 11) and is not compared. Its mu_alpha cos delta of -0.063"/yr
  // is good to 0.5 mas, which is 2.2 mas/yr of right ascension at -77 degrees: -281.5 here
  // against the record's -282.
  if (byHr.count(9084)) {
    const std::vector<std::string> got = ItemLines(MakeStarItems(byHr[9084], properName(9084)));
    CheckThetaOctantis(got, bscPath, "theta Octantis (HR 9084)");
  } else {
    Fault(bscPath, "theta Octantis (HR 9084) is missing");
  }
  StopOnFaults();

  PendingOutput pending(output);
  std::string text;
  for (const std::string& item : items) AddItem(text, item);
  pending.Write(text);

  // Everything below reads the written file back, as the loader reads it.
  const std::vector<std::string> back = ReadItems(pending.Temporary());
  if (back.size() != static_cast<std::size_t>(catalogueSize * itemsPerStar))
    Fault(bscPath, "the block holds " + std::to_string(back.size()) + " items, expected " +
                       std::to_string(catalogueSize * itemsPerStar));
  std::set<std::string> seenNames;
  double previousRa = -1;
  std::map<std::string, std::pair<double, double>> placeByName;
  const std::size_t stars = std::min(back.size() / itemsPerStar, chosen.size());
  for (std::size_t s = 0; s < stars; ++s) {
    const std::string* r = &back[s * itemsPerStar];
    const BrightStar& star = chosen[s];
    const std::string which =
        "record " + std::to_string(s + 1) + " (HR " + std::to_string(star.hr) + ")";
    double v[7];
    bool numbers = true;
    for (int k = 0; k < 7; ++k) numbers = numbers && ParseNumberItem(r[k], v[k]);
    for (int k = 2; k < 7; ++k) numbers = numbers && v[k] == std::floor(v[k]);
    if (!numbers) {
      Fault(bscPath, which + ": an item is not a number of its kind");
      continue;
    }
    const double ra = PackedDmsToDegrees(v[0]);
    const double dec = PackedDmsToDegrees(v[1]);
    if (std::fabs(ra - star.RightAscensionHours()) > 1e-9 ||
        std::fabs(dec - star.DeclinationDegrees()) > 1e-9)
      Fault(bscPath, which + ": unpacks to another position than the catalogue's");
    if (ra < previousRa) Fault(bscPath, which + ": right ascension out of order");
    previousRa = ra;
    if (ra < 0 || ra >= 24 || dec < -90 || dec > 90)
      Fault(bscPath, which + ": position out of range");
    const std::string& name = r[7];
    if (name.empty() || name.size() > static_cast<std::size_t>(nameLength) || name.front() == ' ' ||
        name.back() == ' ')
      Fault(bscPath, which + ": name '" + name + "' does not fit 21 characters");
    if (!seenNames.insert(name).second) Fault(bscPath, which + ": name '" + name + "' twice");
    // The designation fills characters 1..6 and the proper name stands from character 8.
    const std::string proper = properName(star.hr);
    if (name.size() < 6 || name.compare(0, 6, DesignationCode(star)) != 0 || (name.size() > 6 && name[6] != ' ') ||
        (!proper.empty() && name.compare(7, std::string::npos, proper, 0, name.size() - 7) != 0 &&
         name.compare(7, proper.size(), proper) != 0))
      Fault(bscPath, which + ": name '" + name + "' is not the designation and '" + proper + "'");
    placeByName[name] = {ra * 15, dec};
    if (name == "theOct")
      CheckThetaOctantis(std::vector<std::string>(r, r + itemsPerStar), bscPath, which);
  }

  // Well-known stars against the IAU list's J2000 places, to 1". The packed form keeps the
  // catalogue's tenth of a second of time and whole second of arc, within 0.75" cos(dec) and 0.5"
  // of the exact place; the two catalogues agree to about 0.2" more.
  for (const char* known : {"Sirius", "Aldebaran", "Regulus", "Spica", "Antares"}) {
    const StarName* reference = nullptr;
    for (const auto& [hr, entry] : names)
      if (entry.name == known) reference = &entry;
    const std::pair<double, double>* place = nullptr;
    for (const auto& [name, p] : placeByName)
      if (name.size() > std::string(known).size() &&
          name.compare(name.size() - std::string(known).size(), std::string::npos, known) == 0)
        place = &p;
    if (!reference || !place) {
      Fault(namesPath, std::string(known) + " is not in the catalogue");
      continue;
    }
    const double sep =
        SeparationArcsec(place->first, place->second, reference->raDegrees, reference->decDegrees);
    if (sep > 1.0) {
      Fault(bscPath, Format("%s is %.2f\" from its IAU J2000 place", known, sep));
    }
  }

  StopOnFaults();
  pending.Commit();
  std::printf("make_stars: %d stars to V %.2f from %s; first: %s %s %s %s %s %s %s %s",
              catalogueSize, faintest / 100.0, bscPath.c_str(), items[0].c_str(), items[1].c_str(),
              items[2].c_str(), items[3].c_str(), items[4].c_str(), items[5].c_str(),
              items[6].c_str(), items[7].c_str());
  std::printf("; %d packed values written one double step up\n", nudged);
  return 0;
}
