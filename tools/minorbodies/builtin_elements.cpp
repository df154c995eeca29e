#include "tools/minorbodies/builtin_elements.h"

#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/minorbodies/orbit.h"
#include "tools/minorbodies/sources.h"

namespace tavix::minorbodies {

namespace {

constexpr int recordCount = 1461;
constexpr double firstJd = 2341972.5;  // DayNumber 620883.5, dynamical time
constexpr double stepDays = 80;
constexpr int itemCount = 4 * recordCount * 6;

struct Asteroid {
  int sweBody;
  const char* name;
};
constexpr Asteroid asteroids[] = {
    {SE_CERES, "Ceres"}, {SE_PALLAS, "Pallas"}, {SE_JUNO, "Juno"}, {SE_VESTA, "Vesta"}};

// The record order of the data: e, i, argument of perihelion, node, a, M.
struct Record {
  double e, i, perihelion, node, a, meanAnomaly;  // degrees, AU
};

// The elements as the program's two-body routines use them: the Sun's k² alone, since these
// bodies' gravity factor is k.
Record RecordAt(const Asteroid& asteroid, int k) {
  const auto s = HelioState(firstJd + stepDays * k, asteroid.sweBody, asteroid.name);
  const Elements el = ElementsFromState({{s[0], s[1], s[2]}, {s[3], s[4], s[5]}}, gaussK * gaussK);
  const double d = 1 / radiansPerDegree;
  return {el.e, el.i * d, el.perihelion * d, el.node * d, el.a, el.meanAnomaly * d};
}

std::int64_t Millionths(double value) { return std::llround(value * 1000000); }

// Difference of two angles in degrees, reduced to -180..180.
double AngleStep(double from, double to) { return std::remainder(to - from, 360.0); }

}  // namespace

void MakeBuiltinElements(const std::filesystem::path& itemsFile) {
  std::string text;
  tools::AddComment(text,
                    "Osculating heliocentric elements of Ceres, Pallas, Juno and Vesta, ecliptic "
                    "and equinox");
  tools::AddComment(text,
                    "J2000, from the Swiss Ephemeris, at Julian Day 2341972.5 + 80 k (dynamical "
                    "time),");
  tools::AddComment(text,
                    "k = 0..1460, for mu = k^2; per record e, i, argument of perihelion, node, a, "
                    "M (degrees, AU).");
  for (const Asteroid& asteroid : asteroids) {
    for (int k = 0; k < recordCount; ++k) {
      const Record r = RecordAt(asteroid, k);
      for (const std::string& item :
           {Format("%.10f", r.e), Format("%.8f", r.i), Format("%.8f", r.perihelion),
            Format("%.8f", r.node), Format("%.10f", r.a), Format("%.8f", r.meanAnomaly)})
        tools::AddItem(text, item);
    }
  }
  PendingOutput output(itemsFile);
  output.Write(text);

  // Read the items back as the loader does.
  std::vector<double> items;
  for (const std::string& item : tools::ReadItems(output.Temporary())) {
    double value = 0;
    if (!tools::ParseNumberItem(item, value))
      Fail(itemsFile.string() + ": item \"" + item + "\" is no number");
    items.push_back(value);
  }
  if (items.size() != itemCount)
    Fail(Format("%s: %zu items, expected %d", itemsFile.string().c_str(), items.size(), itemCount));

  const std::string source = "the Swiss Ephemeris asteroid files in " + EphemerisFolder();
  for (int b = 0; b < 4; ++b) {
    for (int k = 0; k < recordCount; ++k) {
      const double* r = &items[(b * recordCount + k) * 6];
      if (!(r[0] > 0 && r[0] < 0.4 && r[4] > 2 && r[4] < 3))
        Fail(Format("%s at record %d: e %.6f, a %.6f out of range (%s)", asteroids[b].name, k, r[0],
                    r[4], source.c_str()));
      if (k == 0) continue;
      const double* p = r - 6;
      // The table reader interpolates ω and Ω without unwrapping them, and unwraps M once
      // within six records: ω and Ω must not pass 0/360, M must advance by less than half a turn.
      if (std::fabs(r[2] - p[2]) > 180 || std::fabs(r[3] - p[3]) > 180)
        Fail(Format("%s at record %d: the perihelion or node passes 0/360 (%s)", asteroids[b].name,
                    k, source.c_str()));
      const double advance = AngleStep(p[5], r[5]);
      if (!(advance > 0 && advance < 180))
        Fail(Format("%s at record %d: M advances by %.3f degrees (%s)", asteroids[b].name, k,
                    advance, source.c_str()));
    }
  }

  // The stored elements against the library's own osculating elements (heliocentric, J2000
  // ecliptic, the Sun's mass alone) at the first and the last record of each body: the same
  // two-body relations on the same ephemeris, so they agree well inside the table's unit of
  // 1e-6 (they differ by about 1e-9 AU in a and 1e-7 degrees in ω and M, which small
  // eccentricities separate poorly).
  for (int b = 0; b < 4; ++b) {
    for (int k : {0, recordCount - 1}) {
      double library[50];
      char error[AS_MAXCH] = "";
      if (swe_get_orbital_elements(firstJd + stepDays * k, asteroids[b].sweBody,
                                   SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_J2000, library, error) < 0)
        Fail(Format("%s: no osculating elements from the library: %s (%s)", asteroids[b].name,
                    error, source.c_str()));
      const double* r = &items[(b * recordCount + k) * 6];
      const double pairs[6][2] = {{r[0], library[1]}, {r[1], library[2]}, {r[2], library[4]},
                                  {r[3], library[3]}, {r[4], library[0]}, {r[5], library[6]}};
      for (const auto& pair : pairs)
        if (std::fabs(std::remainder(pair[0] - pair[1], 360.0)) > 1e-6)
          Fail(
              Format("%s at record %d: the stored elements differ from the library's osculating "
                     "elements (%.10f, %.10f; %s)",
                     asteroids[b].name, k, pair[0], pair[1], source.c_str()));
    }
  }

  // The first Ceres record against the table the program was made with, computed from another
  // ephemeris. Two ephemerides of 1700, both extrapolated more than a century before the
  // observations they rest on, differ by about an arcsecond in the position: a by some 1e-6 AU,
  // i and Ω by 0.0001..0.001 degrees, and ω and M each by up to 2"/e, while their sum, the
  // place along the orbit, stays within a few arcseconds.
  const double* ceres = items.data();
  const struct {
    const char* name;
    double stored, reference, tolerance;
  } telling[] = {
      {"e", ceres[0], 0.08072563, 1e-5},
      {"i", ceres[1], 10.636056, 0.001},
      {"argument of perihelion", ceres[2], 63.052626, 0.01},
      {"node", ceres[3], 85.012599, 0.003},
      {"a", ceres[4], 2.76686669, 1e-5},
      {"M", ceres[5], 314.803421, 0.01},
      {"argument of perihelion + M", ceres[2] + ceres[5], 63.052626 + 314.803421, 0.002},
  };
  std::string report;
  for (const auto& t : telling) {
    const double difference = t.stored - t.reference;
    report += Format(" %s %+.2e", t.name, difference);
    if (!(std::fabs(difference) <= t.tolerance))
      Fail(
          Format("%s: the first Ceres record has %s = %.8f, %.2e from the reference %.8f "
                 "(allowed %.0e; %s)",
                 itemsFile.string().c_str(), t.name, t.stored, difference, t.reference, t.tolerance,
                 source.c_str()));
  }
  // The stored integers of the first record: a, M, e.
  const std::int64_t aStored = Millionths(ceres[4]), mStored = Millionths(ceres[5]),
                     eStored = Millionths(ceres[0]);
  if (aStored != 2766866 || mStored != 314802531 || eStored != 80726)
    Fail(
        Format("%s: the first Ceres record loads as a %lld, M %lld, e %lld; the ephemeris gives "
               "2766866, 314802531, 80726 (%s)",
               itemsFile.string().c_str(), static_cast<long long>(aStored),
               static_cast<long long>(mStored), static_cast<long long>(eStored), source.c_str()));
  output.Commit();
  std::printf(
      "make_minorbodies: %s: %d items; first Ceres record minus the reference:%s; loads as "
      "a %lld, M %lld, e %lld\n",
      itemsFile.string().c_str(), itemCount, report.c_str(), static_cast<long long>(aStored),
      static_cast<long long>(mStored), static_cast<long long>(eStored));
}

}  // namespace tavix::minorbodies
