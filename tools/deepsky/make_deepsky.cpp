// Makes the "deep_space" block of the built-in data stream: 246 unusual objects, one fixed-column
// text record each, and beside it the licence notice that OpenNGC's CC BY-SA asks for.
//
//   make_deepsky <deepsky source folder> <output .items file> <output licence file>
//
// The objects, in this order of groups, each group in ascending right ascension:
//   1. the seven galactic and supergalactic reference points;
//   2. every entry of the McGill magnetar catalogue (soft gamma repeaters, anomalous X-ray
//      pulsars, the candidates and the related pulsar);
//   3. X-ray binaries of the high- and low-mass catalogues, brightest peak flux (2-10 keV) first,
//      as many as fill the catalogue to 246;
//   4. pulsars of the ATNF catalogue (its magnetars left to group 2): every one that it associates
//      with a supernova remnant or a pulsar wind nebula or classes as an isolated neutron star
//      seen in X-rays, and the 20 brightest at 1400 MHz besides;
//   5. from OpenNGC every galaxy, pair, triplet or group with a common name, and every supernova
//      remnant and nova.
// A pulsar or an X-ray binary within 1' of an object of groups 2..4 already taken is the same
// object in another catalogue and is left out. Each record's description is made from its
// source's own fields: kind, period, activity, associations, other names.
//
// The output is written only when every check passes; on any error the program names the source
// and exits with status 1.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/codepage.h"
#include "tools/deepsky/deep_space.h"
#include "tools/support/tool_support.h"

namespace {

using namespace tavix::deepsky;
using namespace tavix::tools;

// Source text (UTF-8) in the program's code page, reference codes in brackets removed.
std::string Clean(const std::string& s) {
  std::string out;
  int depth = 0;
  for (char c : s) {
    if (c == '[') ++depth;
    if (depth == 0) out += c;
    if (c == ']' && depth > 0) --depth;
  }
  out = TrimSpace(out);
  return out == "..." ? std::string() : tavix::Utf8ToCp1252(out);
}

// The leading number of a field ("8.020392(9)", "~2.25*"); false when there is none.
bool LeadingNumber(const std::string& field, double& value) {
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '~')) ++i;
  const std::size_t start = i;
  while (i < field.size() && ((field[i] >= '0' && field[i] <= '9') || field[i] == '.')) ++i;
  if (i == start) return false;
  char* end = nullptr;
  const std::string text = field.substr(start, i - start);
  value = std::strtod(text.c_str(), &end);
  return *end == '\0' && value > 0;
}

bool Place(const std::string& ra, const std::string& dec, bool raInHours, DeepSpaceObject& o) {
  double a, d;
  if (!ParseSexagesimal(ra, a) || !ParseSexagesimal(dec, d)) return false;
  o.raDegrees = raInHours ? a * 15 : a;
  o.decDegrees = d;
  return o.raDegrees >= 0 && o.raDegrees < 360 && std::fabs(o.decDegrees) <= 90;
}

void AddAll(std::vector<std::string>& parts, const std::string& list) {
  for (const std::string& p : Split(list, ','))
    if (!TrimSpace(p).empty()) parts.push_back(TrimSpace(p));
}

// The lines of a source file as its bytes stand (UTF-8 is decoded where a field needs it).
bool Read(const std::string& path, std::vector<std::string>& lines) {
  if (ReadLines(path, lines)) return true;
  Fault(path, "cannot be read");
  return false;
}

// Columns of a table by their header names.
struct Columns {
  std::map<std::string, std::size_t> index;
  bool Find(const std::vector<std::string>& header, const std::vector<std::string>& names,
            const std::string& source) {
    for (std::size_t i = 0; i < header.size(); ++i) index[TrimSpace(header[i])] = i;
    for (const std::string& n : names)
      if (!index.count(n)) {
        Fault(source, "no column '" + n + "'");
        return false;
      }
    return true;
  }
  std::string operator()(const std::vector<std::string>& row, const std::string& name) const {
    const std::size_t i = index.at(name);
    return i < row.size() ? TrimSpace(row[i]) : std::string();
  }
};

void ExpectCount(const std::string& source, std::size_t got, std::size_t expected) {
  if (got != expected)
    Fault(source,
          "holds " + std::to_string(got) + " entries, expected " + std::to_string(expected));
}

// name ; l ; b ; RA (deg) ; Dec (deg) ; ...
std::vector<DeepSpaceObject> ReferencePoints(const std::string& path) {
  std::vector<DeepSpaceObject> out;
  std::vector<std::string> lines;
  if (!Read(path, lines)) return out;
  for (const std::string& line : lines) {
    if (TrimSpace(line).empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line, ';');
    DeepSpaceObject o;
    o.group = Group::ReferencePoint;
    bool ok = f.size() >= 5;
    for (std::size_t k = 3; ok && k <= 4; ++k) {
      const std::string field = TrimSpace(f[k]);
      char* end = nullptr;
      (k == 3 ? o.raDegrees : o.decDegrees) = std::strtod(field.c_str(), &end);
      ok = !field.empty() && *end == '\0';
    }
    if (!ok) {
      Fault(path, "malformed line '" + line + "'");
      continue;
    }
    o.name = TrimSpace(f[0]);
    o.parts = {"reference point", "galactic l " + TrimSpace(f[1]) + " b " + TrimSpace(f[2])};
    out.push_back(o);
  }
  ExpectCount(path, out.size(), 7);
  return out;
}

// Tab-separated, in sections under header lines; a dagger after the name marks a candidate, a
// double dagger a related object; the place is the last column, "01h00m43.14s, -72d11'33.8" [ref]"
// with the degree, prime and double-prime signs.
std::vector<DeepSpaceObject> Magnetars(const std::string& path) {
  std::vector<DeepSpaceObject> out;
  std::vector<std::string> lines;
  if (!Read(path, lines)) return out;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line, '\t');
    const std::string name = TrimSpace(f[0]);
    if (name.empty() || name == "Name") continue;
    const int section = name.find("\u2021") != std::string::npos   ? 3
                        : name.find("\u2020") != std::string::npos ? 2
                                                                   : 1;
    if (f.size() < 17) {
      Fault(path, "malformed entry '" + name + "'");
      continue;
    }
    DeepSpaceObject o;
    o.group = Group::Magnetar;
    o.name = name;
    std::string place = Clean(f[16]);
    const std::size_t comma = place.find(',');
    if (comma == std::string::npos ||
        !Place(place.substr(0, comma), place.substr(comma + 1), true, o)) {
      Fault(path, name + ": malformed place");
      continue;
    }
    const bool repeater = name.rfind("SGR", 0) == 0;
    const char* kinds[] = {"", repeater ? "soft gamma repeater" : "magnetar",
                           repeater ? "soft gamma repeater candidate" : "magnetar candidate",
                           "magnetar-like pulsar"};
    o.parts.push_back(kinds[section]);
    double period;
    if (LeadingNumber(f[1], period)) o.parts.push_back(PeriodText(period, "s"));
    AddAll(o.parts, Clean(f[15]));
    AddAll(o.parts, Clean(f[12]));
    out.push_back(o);
  }
  ExpectCount(path, out.size(), 29);
  return out;
}

// Another name of an X-ray binary; the labels of finding charts ("No. 3") are left out.
std::string OtherName(const std::string& field) {
  const std::string name = Clean(field);
  return name.rfind("No. ", 0) == 0 ? std::string() : name;
}

// Peak flux of an X-ray binary: the larger of the flux and the maximum flux; a flux marked as an
// upper limit does not count.
double PeakFlux(const std::string& limit, const std::string& flux, const std::string& maximum) {
  double peak = 0, v;
  if (limit != "<" && LeadingNumber(flux, v)) peak = v;
  if (LeadingNumber(maximum, v)) peak = std::max(peak, v);
  return peak;
}

std::vector<DeepSpaceObject> HighMassBinaries(const std::string& path) {
  std::vector<DeepSpaceObject> out;
  std::vector<std::string> lines;
  if (!Read(path, lines)) return out;
  Columns col;
  bool header = false;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line, '\t');
    if (!header) {
      if (!col.Find(f, {"name", "optical_name", "ra", "dec", "porb", "fx_limit", "fx", "fx_max"},
                    path))
        return out;
      header = true;
      continue;
    }
    DeepSpaceObject o;
    o.group = Group::XrayBinary;
    o.name = col(f, "name");
    if (!Place(col(f, "ra"), col(f, "dec"), true, o)) {
      Fault(path, o.name + ": malformed place");
      continue;
    }
    o.parts.push_back("high-mass X-ray binary");
    double porb;
    if (LeadingNumber(col(f, "porb"), porb))
      o.parts.push_back("orbit " + PeriodText(porb, "d").substr(2));
    o.parts.push_back(OtherName(col(f, "optical_name")));
    o.rank = PeakFlux(col(f, "fx_limit"), col(f, "fx"), col(f, "fx_max"));
    out.push_back(o);
  }
  ExpectCount(path, out.size(), 114);
  return out;
}

// The X-ray types of the low-mass catalogue; a trailing "?" or "(?)" marks a doubtful one.
bool XrayTypeWord(std::string code, std::string& word) {
  std::string doubt;
  for (const char* mark : {"(?)", "?"})
    if (code.size() > std::string(mark).size() &&
        code.compare(code.size() - std::string(mark).size(), std::string::npos, mark) == 0) {
      code.erase(code.size() - std::string(mark).size());
      doubt = "?";
      break;
    }
  static const std::map<std::string, std::string> words = {{"A", "atoll source"},
                                                           {"B", "burster"},
                                                           {"D", "dipper"},
                                                           {"E", "eclipsing"},
                                                           {"G", "in a globular cluster"},
                                                           {"M", "microquasar"},
                                                           {"P", "X-ray pulsar"},
                                                           {"R", "radio source"},
                                                           {"T", "transient"},
                                                           {"U", "ultrasoft"},
                                                           {"Z", "Z source"}};
  const auto it = words.find(code);
  if (it == words.end()) return false;
  word = it->second + doubt;
  return true;
}

// A classical name of an X-ray source: "Sco X-1", "LMC X-2", "X Nor X-1".
bool ClassicalName(const std::string& name) {
  const std::size_t at = name.find(" X-");
  return at != std::string::npos && at + 3 < name.size() && name[at + 3] >= '0' &&
         name[at + 3] <= '9';
}

std::vector<DeepSpaceObject> LowMassBinaries(const std::string& path) {
  std::vector<DeepSpaceObject> out;
  std::vector<std::string> lines;
  if (!Read(path, lines)) return out;
  Columns col;
  bool header = false;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line, '|');
    if (!header) {
      if (!col.Find(f,
                    {"name", "ra", "dec", "porb", "flux_limit", "flux", "flux_max", "xray_type",
                     "pulse_period", "alt_name_1", "alt_name_2"},
                    path))
        return out;
      header = true;
      continue;
    }
    DeepSpaceObject o;
    o.group = Group::XrayBinary;
    const std::string name = col(f, "name");
    const std::string alt1 = OtherName(col(f, "alt_name_1"));
    const std::string alt2 = OtherName(col(f, "alt_name_2"));
    o.name = ClassicalName(alt1) ? alt1 : name;
    if (!Place(col(f, "ra"), col(f, "dec"), true, o)) {
      Fault(path, name + ": malformed place");
      continue;
    }
    o.parts.push_back("low-mass X-ray binary");
    for (const std::string& code : Split(col(f, "xray_type"), ',')) {
      if (TrimSpace(code).empty()) continue;
      std::string word;
      if (!XrayTypeWord(TrimSpace(code), word)) {
        Fault(path, name + ": unknown X-ray type '" + TrimSpace(code) + "'");
        continue;
      }
      o.parts.push_back(word);
    }
    double v;
    if (LeadingNumber(col(f, "porb"), v))
      o.parts.push_back("orbit " + PeriodText(v, "d").substr(2));
    if (LeadingNumber(col(f, "pulse_period"), v))
      o.parts.push_back("pulses " + PeriodText(v, "s").substr(2));
    o.parts.push_back(o.name == name ? alt1 : name);
    o.parts.push_back(alt2);
    o.rank = PeakFlux(col(f, "flux_limit"), col(f, "flux"), col(f, "flux_max"));
    out.push_back(o);
  }
  ExpectCount(path, out.size(), 187);
  return out;
}

// "SNR:PWN:Crab[ccl+69]" gives "SNR/PWN Crab"; only remnants, nebulae, clusters and galaxies are
// kept (the other associations are catalogue numbers of gamma-ray and X-ray sources).
std::vector<std::string> PulsarAssociations(const std::string& assoc) {
  std::vector<std::string> out;
  for (const std::string& entry : Split(Clean(assoc), ',')) {
    std::vector<std::string> tags = Split(entry, ':');
    if (tags.size() < 2) continue;
    std::string name = tags.back();
    tags.pop_back();
    bool kept = false;
    for (const std::string& t : tags)
      kept = kept || t == "SNR" || t == "PWN" || t == "GC" || t == "EXGAL";
    if (!kept || name.empty()) continue;
    for (char& c : name)
      if (c == '_') c = ' ';
    const std::size_t doubt = name.find("(?)");
    if (doubt != std::string::npos) name.replace(doubt, 3, "?");
    std::string label;
    for (const std::string& t : tags) label += (label.empty() ? "" : "/") + t;
    if (label == "EXGAL") label = "in";
    if (label == "GC") label = "in cluster";
    out.push_back(label + " " + name);
  }
  return out;
}

std::vector<DeepSpaceObject> Pulsars(const std::string& path, std::size_t brightest,
                                     std::size_t& rows) {
  std::vector<DeepSpaceObject> young, bright;
  std::vector<std::string> lines;
  rows = 0;
  if (!Read(path, lines)) return young;
  Columns col;
  bool header = false;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line, '\t');
    if (!header) {
      if (!col.Find(f,
                    {"PSRJ", "PSRB", "RAJ", "DECJ", "P0", "F0", "TYPE", "BINARY", "ASSOC", "S1400"},
                    path))
        return young;
      header = true;
      continue;
    }
    ++rows;
    const std::string type = col(f, "TYPE");
    const std::string assoc = col(f, "ASSOC");
    if (type.find("AXP") != std::string::npos) continue;
    DeepSpaceObject o;
    o.group = Group::Pulsar;
    const std::string psrj = col(f, "PSRJ"), psrb = col(f, "PSRB");
    o.name = "PSR " + (psrb.empty() ? psrj : psrb);
    if (!Place(col(f, "RAJ"), col(f, "DECJ"), true, o)) {
      Fault(path, psrj + ": malformed place");
      continue;
    }
    const bool isolated = type.find("XINS") != std::string::npos;
    std::string kind = "pulsar";
    if (isolated) {
      kind = "isolated neutron star";
    } else {
      if (!col(f, "BINARY").empty()) kind = "binary " + kind;
      if (type.find("HE") != std::string::npos) kind = "high-energy " + kind;
      if (type.find("NRAD") != std::string::npos) kind = "radio-quiet " + kind;
    }
    o.parts.push_back(kind);
    double p0, f0;
    if (LeadingNumber(col(f, "P0"), p0))
      o.parts.push_back(PeriodText(p0, "s"));
    else if (LeadingNumber(col(f, "F0"), f0))
      o.parts.push_back(PeriodText(1 / f0, "s"));
    const std::vector<std::string> associations = PulsarAssociations(assoc);
    o.parts.insert(o.parts.end(), associations.begin(), associations.end());
    if (!psrb.empty()) o.parts.push_back("PSR " + psrj);
    const bool remnant =
        assoc.find("SNR:") != std::string::npos || assoc.find("PWN") != std::string::npos;
    double flux = 0;
    LeadingNumber(col(f, "S1400"), flux);
    o.rank = flux;
    if (remnant || isolated)
      young.push_back(o);
    else
      bright.push_back(o);
  }
  std::stable_sort(
      bright.begin(), bright.end(),
      [](const DeepSpaceObject& a, const DeepSpaceObject& b) { return a.rank > b.rank; });
  if (bright.size() > brightest) bright.resize(brightest);
  young.insert(young.end(), bright.begin(), bright.end());
  return young;
}

// OpenNGC (semicolon-separated): named galaxies and groups, supernova remnants, novae.
std::vector<DeepSpaceObject> OpenNgc(const std::string& path, std::size_t& rows) {
  std::vector<DeepSpaceObject> out;
  std::vector<std::string> lines;
  rows = 0;
  if (!Read(path, lines)) return out;
  Columns col;
  bool header = false;
  const std::map<std::string, std::string> kinds = {{"G", "galaxy"},
                                                    {"GPair", "galaxy pair"},
                                                    {"GTrpl", "galaxy triplet"},
                                                    {"GGroup", "galaxy group"},
                                                    {"SNR", "supernova remnant"},
                                                    {"Nova", "nova"}};
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    const std::vector<std::string> f = Split(line, ';');
    if (!header) {
      if (!col.Find(f, {"Name", "Type", "RA", "Dec", "Hubble", "M", "Common names"}, path))
        return out;
      header = true;
      continue;
    }
    ++rows;
    const std::string type = col(f, "Type");
    const auto kind = kinds.find(type);
    if (kind == kinds.end()) continue;
    const std::string common = Clean(Split(col(f, "Common names"), ',')[0]);
    const bool galaxy = type[0] == 'G';
    if (galaxy && common.empty()) continue;
    DeepSpaceObject o;
    o.group = Group::Galaxy;
    o.name = OpenNgcName(col(f, "Name"));
    if (!Place(col(f, "RA"), col(f, "Dec"), true, o)) {
      Fault(path, col(f, "Name") + ": malformed place");
      continue;
    }
    o.parts.push_back(common);
    const std::string hubble = col(f, "Hubble");
    o.parts.push_back(kind->second + (type == "G" && !hubble.empty() ? " " + hubble : ""));
    const std::string messier = col(f, "M");
    if (!messier.empty()) o.parts.push_back("M " + std::to_string(std::atoi(messier.c_str())));
    out.push_back(o);
  }
  return out;
}

bool NearAny(const DeepSpaceObject& o, const std::vector<DeepSpaceObject>& taken) {
  for (const DeepSpaceObject& t : taken)
    if ((t.group == Group::Magnetar || t.group == Group::XrayBinary || t.group == Group::Pulsar) &&
        SeparationArcmin(o.raDegrees, o.decDegrees, t.raDegrees, t.decDegrees) < 1.0)
      return true;
  return false;
}

const char* const licenceNotice =
    "Licence of the deep-space catalogue (the \"deep_space\" block of the built-in data)\n"
    "\n"
    "The records of galaxies, galaxy groups, supernova remnants and novae in this catalogue\n"
    "(their names, J2000 positions, types and common names) are derived from OpenNGC by\n"
    "Mattia Verga (https://github.com/mattiaverga/OpenNGC, database_files/NGC.csv and\n"
    "addendum.csv, 2023-10-05), licensed under the Creative Commons Attribution-ShareAlike 4.0\n"
    "International licence (https://creativecommons.org/licenses/by-sa/4.0/). The catalogue as\n"
    "a whole, being derived from it, is shared under the same licence.\n"
    "\n"
    "The other records are made from:\n"
    "- the McGill Online Magnetar Catalog: Olausen S.A., Kaspi V.M., 2014, ApJS 212, 6;\n"
    "- the ATNF Pulsar Catalogue, version 1.59: Manchester R.N., Hobbs G.B., Teoh A.,\n"
    "  Hobbs M., 2005, AJ 129, 1993;\n"
    "- the catalogues of high-mass and low-mass X-ray binaries: Liu Q.Z., van Paradijs J.,\n"
    "  van den Heuvel E.P.J., 2006, A&A 455, 1165, and 2007, A&A 469, 807;\n"
    "- the galactic and supergalactic reference points computed from the definitions of the\n"
    "  galactic system (IAU 1958, J2000 form of the Hipparcos catalogue) and of the\n"
    "  supergalactic system (de Vaucouleurs et al. 1976).\n";

}  // namespace

int main(int argc, char** argv) {
  StartTool("make_deepsky");
  if (argc != 4) {
    std::cerr
        << "usage: make_deepsky <deepsky source folder> <output .items file> <licence file>\n";
    return 1;
  }
  const std::string folder = argv[1];
  const std::string output = argv[2];
  const std::string licence = argv[3];
  std::remove(output.c_str());
  std::remove(licence.c_str());
  const std::string referencePath = folder + "/galactic_reference_points.txt";
  const std::string magnetarPath = folder + "/magnetars_mcgill_olausen_kaspi.tsv";
  const std::string highMassPath = folder + "/xrb_hmxb_liu2006_heasarc.tsv";
  const std::string lowMassPath = folder + "/xrb_lmxb_liu2007_heasarc.txt";
  const std::string pulsarPath = folder + "/pulsars_atnf_psrcat_v1.59_summary.tsv";
  const std::string ngcPath = folder + "/openngc_NGC.csv";
  const std::string addendumPath = folder + "/openngc_addendum.csv";

  const std::vector<DeepSpaceObject> references = ReferencePoints(referencePath);
  const std::vector<DeepSpaceObject> magnetars = Magnetars(magnetarPath);
  std::vector<DeepSpaceObject> binaries = HighMassBinaries(highMassPath);
  const std::vector<DeepSpaceObject> lowMass = LowMassBinaries(lowMassPath);
  binaries.insert(binaries.end(), lowMass.begin(), lowMass.end());
  std::size_t pulsarRows = 0, ngcRows = 0, addendumRows = 0;
  const std::vector<DeepSpaceObject> pulsars = Pulsars(pulsarPath, 20, pulsarRows);
  ExpectCount(pulsarPath, pulsarRows, 2659);
  std::vector<DeepSpaceObject> galaxies = OpenNgc(ngcPath, ngcRows);
  ExpectCount(ngcPath, ngcRows, 13969);
  const std::vector<DeepSpaceObject> addendum = OpenNgc(addendumPath, addendumRows);
  ExpectCount(addendumPath, addendumRows, 64);
  galaxies.insert(galaxies.end(), addendum.begin(), addendum.end());
  StopOnFaults();

  // The choice: groups 1, 2, 4, 5 whole (pulsars already among the magnetars left out), then the
  // brightest X-ray binaries that are not already there until the catalogue holds 246.
  std::vector<DeepSpaceObject> chosen = references;
  chosen.insert(chosen.end(), magnetars.begin(), magnetars.end());
  for (const DeepSpaceObject& p : pulsars)
    if (!NearAny(p, chosen)) chosen.push_back(p);
  chosen.insert(chosen.end(), galaxies.begin(), galaxies.end());
  std::stable_sort(
      binaries.begin(), binaries.end(),
      [](const DeepSpaceObject& a, const DeepSpaceObject& b) { return a.rank > b.rank; });
  for (const DeepSpaceObject& b : binaries) {
    if (chosen.size() >= static_cast<std::size_t>(catalogueSize)) break;
    if (!NearAny(b, chosen)) chosen.push_back(b);
  }
  if (chosen.size() != static_cast<std::size_t>(catalogueSize)) {
    Fault(folder, "the sources give " + std::to_string(chosen.size()) + " objects, not " +
                      std::to_string(catalogueSize));
    StopOnFaults();
  }
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const DeepSpaceObject& a, const DeepSpaceObject& b) {
                     if (a.group != b.group) return a.group < b.group;
                     return a.raDegrees < b.raDegrees;
                   });

  const std::map<Group, std::string> sourceOf = {
      {Group::ReferencePoint, referencePath},
      {Group::Magnetar, magnetarPath},
      {Group::XrayBinary, highMassPath + " or " + lowMassPath},
      {Group::Pulsar, pulsarPath},
      {Group::Galaxy, ngcPath + " or " + addendumPath}};
  std::string text;
  for (const DeepSpaceObject& o : chosen) {
    const std::string name = CatalogueName(o.name);
    if (name.empty()) {
      Fault(sourceOf.at(o.group), "'" + o.name + "' does not fit 18 characters");
      continue;
    }
    const std::string description = Description(o.parts, recordWidth - 33);
    AddItem(text, FormatRecord(name, o.raDegrees, o.decDegrees, description));
  }
  StopOnFaults();

  PendingOutput pending(output);
  pending.Write(text);
  PendingOutput licenceFile(licence);
  licenceFile.Write(licenceNotice);

  // The written file read back as the table reads it.
  const std::vector<std::string> back = ReadItems(pending.Temporary());
  ExpectCount(pending.Temporary(), back.size(), catalogueSize);
  std::set<std::string> names;
  for (std::size_t i = 0; i < back.size() && i < chosen.size(); ++i) {
    const DeepSpaceObject& o = chosen[i];
    const std::string& source = sourceOf.at(o.group);
    ParsedRecord r;
    std::string error;
    if (!ParseRecord(back[i], r, error)) {
      Fault(source, "record " + std::to_string(i + 1) + " '" + back[i] + "': " + error);
      continue;
    }
    if (!names.insert(r.name).second) Fault(source, "the name '" + r.name + "' stands twice");
    // Rounding to the second of arc and the minute of arc, and the cosine of the declination.
    double dra = std::fabs(r.raDegrees - o.raDegrees);
    dra = std::min(dra, 360 - dra);
    if (dra * 3600 > 0.5 + 1e-6 || std::fabs(r.decDegrees - o.decDegrees) * 60 > 0.5 + 1e-6)
      Fault(source,
            "record " + std::to_string(i + 1) + " (" + r.name + ") reads back at another place");
  }
  StopOnFaults();
  // The notice first: an items file is never left without it.
  licenceFile.Commit();
  pending.Commit();
  std::map<Group, int> counts;
  double faintestBinary = 0;
  for (const DeepSpaceObject& o : chosen) {
    ++counts[o.group];
    if (o.group == Group::XrayBinary && (faintestBinary == 0 || o.rank < faintestBinary))
      faintestBinary = o.rank;
  }
  std::printf(
      "make_deepsky: %d objects from %s: %d reference points, %d magnetars, %d X-ray binaries "
      "(peak flux down to %.4g uJy), %d pulsars, %d galaxies, remnants and novae\n",
      catalogueSize, folder.c_str(), counts[Group::ReferencePoint], counts[Group::Magnetar],
      counts[Group::XrayBinary], faintestBinary, counts[Group::Pulsar], counts[Group::Galaxy]);
  return 0;
}
