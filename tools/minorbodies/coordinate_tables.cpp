#include "tools/minorbodies/coordinate_tables.h"

#include <swephexp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "tools/minorbodies/integrator.h"
#include "tools/minorbodies/orbit.h"
#include "tools/minorbodies/perturbers.h"
#include "tools/minorbodies/sources.h"

namespace tavix::minorbodies {

namespace {

// Local error per step, relative to the size of the position and of the velocity. Over the
// ~10^4 steps of a body the along-track error grows to about 1e-9 of the distance, far below
// the arcsecond (5e-6 of the distance) the tables serve.
constexpr double integrationTolerance = 1e-13;
// The planets' grid: a cubic Hermite interpolation over 4 days is off by about 1e-11 AU, below
// the few 1e-9 AU to which the ephemeris files' heliocentric positions are themselves stored
// (the same for every grid spacing and planet); the check allows 1e-8 AU.
constexpr double gridSpacing = 4;
constexpr double gridToleranceAu = 1e-8;

struct FileLayout {
  const char* name;
  double originJd;  // record 0, dynamical time
  double stepDays;
  int records;  // per body
  int blocks;   // blocks of records * 3 integers in the file
};

constexpr FileLayout longLayout{"long.fle", 1720107.5, 200, 3850, 83};
// Record 0 at DayNumber 620883.5, Julian Day 620883.5 + 1721089.
constexpr FileLayout asteroidLayout{"asteroid.fle", 2341972.5, 40, 2921, 4};

double RecordJd(const FileLayout& layout, int record) {
  return layout.originJd + layout.stepDays * record;
}

struct Job {
  int body = 0;       // BodyIndex
  std::string label;  // name or designation, for messages
  const FileLayout* layout = nullptr;
  int block = 0;  // block of the file
  double unitAu = 0;
  Elements elements;
  double epochJd = 0;
  State start;                    // at the epoch, about the central body
  std::vector<Vector> positions;  // heliocentric, one per record
  long steps = 0, evaluations = 0;
};

double Norm(const Vector& x) { return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]); }

// Angle between two directions, arcseconds.
double SeparationArcsec(const Vector& a, const Vector& b) {
  const Vector c{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return std::atan2(Norm(c), dot) / radiansPerDegree * 3600;
}

// The state at the epoch from the elements, which are heliocentric for the Sun's k² alone. The
// library is asked in one thread only.
void SetStart(const PlanetGrid& grid, Job& job) {
  job.start = grid.FromHeliocentric(job.epochJd, StateFromElements(job.elements, gaussK * gaussK));
}

// Every record of the job from its epoch, backwards and forwards, with the same integrator.
void Integrate(const PlanetGrid& grid, Job& job, double tolerance) {
  const FileLayout& layout = *job.layout;
  job.positions.assign(layout.records, Vector{});
  const State& start = job.start;
  StoermerExtrapolation integrator(
      [&grid](double t, const Vector& r) { return grid.Acceleration(t, r); }, tolerance,
      layout.stepDays);
  State state = start;
  double t = job.epochJd;
  for (int record = layout.records - 1; record >= 0; --record) {
    if (RecordJd(layout, record) >= job.epochJd) continue;
    integrator.Advance(t, state, RecordJd(layout, record));
    job.positions[record] = grid.ToHeliocentric(t, state.r);
  }
  state = start;
  t = job.epochJd;
  for (int record = 0; record < layout.records; ++record) {
    if (RecordJd(layout, record) < job.epochJd) continue;
    integrator.Advance(t, state, RecordJd(layout, record));
    job.positions[record] = grid.ToHeliocentric(t, state.r);
  }
  job.steps = integrator.Steps();
  job.evaluations = integrator.Evaluations();
}

void IntegrateAll(const PlanetGrid& grid, std::vector<Job>& jobs, int threads) {
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t j; (j = next++) < jobs.size();) Integrate(grid, jobs[j], integrationTolerance);
  };
  std::vector<std::thread> pool;
  for (int k = 1; k < threads; ++k) pool.emplace_back(worker);
  worker();
  for (auto& thread : pool) thread.join();
}

double ElementField(const CsvTable& table, std::size_t row, const char* column, int body) {
  return SourceNumber(table.Field(row, column), Format("body %d %s", body, column), table.Path());
}

// The jobs of both files from the body table; a body without a valid element set fails.
std::vector<Job> ReadJobs(const std::filesystem::path& bodyTable) {
  const CsvTable table(bodyTable);
  std::map<int, std::size_t> rowOfBody;
  for (std::size_t row = 0; row < table.Rows(); ++row) {
    const int body = static_cast<int>(SourceNumber(table.Field(row, "body"), "body", table.Path()));
    if (!rowOfBody.emplace(body, row).second)
      Fail(Format("%s: body %d has two element sets", bodyTable.string().c_str(), body));
  }
  std::vector<Job> jobs;
  auto add = [&](int body, const FileLayout& layout, int block, double unit) {
    const auto found = rowOfBody.find(body);
    if (found == rowOfBody.end())
      Fail(Format("%s: no elements for body %d; the coordinate tables need every body",
                  bodyTable.string().c_str(), body));
    const std::size_t row = found->second;
    Job job;
    job.body = body;
    job.label = table.Field(row, "name").empty() ? table.Field(row, "designation")
                                                 : table.Field(row, "name");
    job.layout = &layout;
    job.block = block;
    job.unitAu = unit;
    job.elements.a = ElementField(table, row, "a_au", body);
    job.elements.e = ElementField(table, row, "e", body);
    job.elements.i = ElementField(table, row, "i_deg", body) * radiansPerDegree;
    job.elements.node = ElementField(table, row, "node_deg", body) * radiansPerDegree;
    job.elements.perihelion = ElementField(table, row, "peri_deg", body) * radiansPerDegree;
    job.elements.meanAnomaly = ElementField(table, row, "M_deg", body) * radiansPerDegree;
    job.epochJd = ElementField(table, row, "epoch_jd_tdb", body);
    if (!(job.elements.a > 0) || !(job.elements.e >= 0 && job.elements.e < 1))
      Fail(Format("%s: body %d (%s) has no elliptic orbit (a %g, e %g)", bodyTable.string().c_str(),
                  body, job.label.c_str(), job.elements.a, job.elements.e));
    if (job.epochJd < 2000000 || job.epochJd > 2500000)
      Fail(Format("%s: body %d (%s) has the epoch JD %.1f", bodyTable.string().c_str(), body,
                  job.label.c_str(), job.epochJd));
    jobs.push_back(std::move(job));
  };
  for (int body = 11; body <= 92; ++body)
    add(body, longLayout, body - 10, (body == 34 || body == 59 || body == 61) ? 1e-6 : 1e-7);
  for (int fileBody = 1; fileBody <= 4; ++fileBody)
    add(fileBody + 102, asteroidLayout, fileBody - 1, fileBody == 1 ? 1e-7 : 1e-8);
  return jobs;
}

std::size_t IntegerIndex(const Job& job, int record, int coordinate) {
  return std::size_t(job.layout->records) * 3 * job.block + std::size_t(3) * record + coordinate;
}

std::string FileBytes(const FileLayout& layout, const std::vector<Job>& jobs,
                      const std::filesystem::path& bodyTable) {
  std::vector<std::int32_t> integers(std::size_t(layout.records) * 3 * layout.blocks, 0);
  for (const Job& job : jobs) {
    if (job.layout != &layout) continue;
    for (int record = 0; record < layout.records; ++record) {
      for (int c = 0; c < 3; ++c) {
        const double units = std::round(job.positions[record][c] / job.unitAu);
        if (!(std::fabs(units) <= 2147483647.0))
          Fail(
              Format("%s: body %d (%s) reaches %.3f AU in coordinate %d at JD %.1f, beyond the "
                     "32-bit range of its unit %g AU (elements from %s)",
                     layout.name, job.body, job.label.c_str(), job.positions[record][c], c + 1,
                     RecordJd(layout, record), job.unitAu, bodyTable.string().c_str()));
        integers[IntegerIndex(job, record, c)] = static_cast<std::int32_t>(units);
      }
    }
  }
  std::string bytes;
  bytes.reserve(integers.size() * 4);
  for (std::int32_t v : integers) PutInt32(bytes, v);
  return bytes;
}

// The file as written: its size, the unread first block of "long.fle" all zero, and every record
// of every body equal to the integrated position in its unit.
void CheckReadBack(const FileLayout& layout, const std::string& bytes,
                   const std::vector<Job>& jobs) {
  const std::size_t expected = std::size_t(layout.records) * 3 * layout.blocks * 4;
  if (bytes.size() != expected)
    Fail(Format("%s: %zu bytes written, expected %zu", layout.name, bytes.size(), expected));
  std::vector<bool> blockUsed(layout.blocks, false);
  for (const Job& job : jobs) {
    if (job.layout != &layout) continue;
    blockUsed[job.block] = true;
    for (int record = 0; record < layout.records; ++record) {
      for (int c = 0; c < 3; ++c) {
        const double stored = GetInt32(bytes, 4 * IntegerIndex(job, record, c)) * job.unitAu;
        if (std::fabs(stored - job.positions[record][c]) > job.unitAu)
          Fail(Format("%s: body %d record %d coordinate %d reads back %.8f AU, integrated %.8f",
                      layout.name, job.body, record, c + 1, stored, job.positions[record][c]));
      }
    }
  }
  for (int block = 0; block < layout.blocks; ++block) {
    if (blockUsed[block]) continue;
    const std::size_t first = std::size_t(layout.records) * 3 * block * 4;
    const std::size_t length = std::size_t(layout.records) * 3 * 4;
    if (bytes.find_first_not_of('\0', first) < first + length)
      Fail(Format("%s: block %d, which no body uses, is not zero", layout.name, block));
  }
}

// Chiron's and Pholus's positions read back from "long.fle" against the Swiss Ephemeris, whose
// asteroid files carry them: two independent orbit solutions, integrated with the same planets
// and masses, which agree within a few arcseconds where both rest on observations. Chiron's
// observations reach back to 1895, so it is held to 3" over 1900..2100; Pholus's start in 1977,
// so it is held to 3" over 1977..2022. Farther from the epoch the solutions part as their
// difference at the epoch grows (Chiron's 1.3e-5 AU and 4e-9 AU/day, Pholus's 8e-5 AU and
// 1.5e-8 AU/day): both are held to 1' from the years where that growth reaches it (Chiron
// 1100, Pholus 1820) to the end of the file. Chiron's approach to Saturn in the 8th century
// magnifies the difference to degrees at the reference's first date (675): reported.
void CheckAgainstEphemeris(const std::string& bytes, const std::vector<Job>& jobs,
                           const std::filesystem::path& bodyTable) {
  constexpr double jd1100 = 2122827.5, jd1820 = 2385800.5, jd1900 = 2415020.5, jd2100 = 2488069.5;
  // The library's asteroid files hold Chiron from JD 1967601.5 (675) on, Pholus over the
  // whole file.
  constexpr double chironFirstJd = 1967601.5;
  const double fileLastJd = RecordJd(longLayout, longLayout.records - 1);
  const struct {
    int body;
    int sweBody;
    const char* name;
    double referenceFirstJd;  // where the reference begins
    double firstJd, lastJd;   // where the tolerance holds
    double tolerance;         // arcseconds, heliocentric direction
    const char* span;
  } references[] = {
      {11, SE_CHIRON, "Chiron", chironFirstJd, jd1900, jd2100, 3.0, "1900..2100"},
      {11, SE_CHIRON, "Chiron", chironFirstJd, jd1100, fileLastJd, 60.0, "1100..2105"},
      {12, SE_PHOLUS, "Pholus", longLayout.originJd, 2443144.5, 2459945.5, 3.0, "1977..2022"},
      {12, SE_PHOLUS, "Pholus", longLayout.originJd, jd1820, fileLastJd, 60.0, "1820..2105"}};
  for (const auto& reference : references) {
    const Job* job = nullptr;
    for (const Job& j : jobs)
      if (j.body == reference.body) job = &j;
    double worst = 0, worstJd = 0, before = 0, beforeJd = 0;
    for (int record = 0; record < longLayout.records; ++record) {
      const double jd = RecordJd(longLayout, record);
      if (jd < reference.referenceFirstJd || jd > reference.lastJd) continue;
      const auto s = HelioState(jd, reference.sweBody, reference.name);
      Vector stored;
      for (int c = 0; c < 3; ++c)
        stored[c] = GetInt32(bytes, 4 * IntegerIndex(*job, record, c)) * job->unitAu;
      const double arcsec = SeparationArcsec(stored, {s[0], s[1], s[2]});
      if (jd < reference.firstJd && arcsec > before) before = arcsec, beforeJd = jd;
      if (jd >= reference.firstJd && arcsec > worst) worst = arcsec, worstJd = jd;
    }
    std::printf(
        "make_minorbodies: %s from long.fle against the Swiss Ephemeris: %s within %.2f\" "
        "(JD %.1f); before it at most %.0f\" (JD %.1f)\n",
        reference.name, reference.span, worst, worstJd, before, beforeJd);
    if (worst > reference.tolerance)
      Fail(
          Format("long.fle: %s is %.2f\" from the Swiss Ephemeris at JD %.1f (allowed %.1f\" over "
                 "%s; elements from %s, ephemeris files in %s)",
                 reference.name, worst, worstJd, reference.tolerance, reference.span,
                 bodyTable.string().c_str(), EphemerisFolder().c_str()));
  }
}

// Hidalgo is in both sources: the integration of the 2025 set of the body table back to the
// epoch of the 2022 JPL set must meet that set's position, where two-body motion is 0.0065 AU
// off. Hidalgo has been observed since 1920, so the two solutions agree far better than that;
// the force model's neglect (the inner planets' pull beyond their lumped mass, below 1e-12
// AU/day² beyond 4 AU, over the 1200 days) adds less than 1e-6 AU. The check allows 1e-4 AU.
void CheckHidalgo(const PlanetGrid& grid, const std::vector<Job>& jobs,
                  const std::filesystem::path& secondSource) {
  constexpr double toleranceAu = 1e-4;
  const CsvTable table(secondSource);
  const Job* job = nullptr;
  for (const Job& j : jobs)
    if (j.body == 105) job = &j;
  for (std::size_t row = 0; row < table.Rows(); ++row) {
    if (table.Field(row, "full_name").find(" 944 Hidalgo") == std::string::npos) continue;
    auto field = [&](const char* column, double scale) {
      return SourceNumber(table.Field(row, column), std::string("Hidalgo ") + column,
                          table.Path()) *
             scale;
    };
    Elements jpl;
    jpl.a = field("a", 1);
    jpl.e = field("e", 1);
    jpl.i = field("i", radiansPerDegree);
    jpl.node = field("om", radiansPerDegree);
    jpl.perihelion = field("w", radiansPerDegree);
    jpl.meanAnomaly = field("ma", radiansPerDegree);
    const double jplJd = field("epoch_mjd", 1) + 2400000.5;
    const State expected = StateFromElements(jpl, gaussK * gaussK);
    StoermerExtrapolation integrator(
        [&grid](double t, const Vector& r) { return grid.Acceleration(t, r); },
        integrationTolerance, asteroidLayout.stepDays);
    State state =
        grid.FromHeliocentric(job->epochJd, StateFromElements(job->elements, gaussK * gaussK));
    double t = job->epochJd;
    integrator.Advance(t, state, jplJd);
    const Vector r = grid.ToHeliocentric(t, state.r);
    const double difference =
        Norm({r[0] - expected.r[0], r[1] - expected.r[1], r[2] - expected.r[2]});
    std::printf(
        "make_minorbodies: Hidalgo integrated from its 2025 elements lies %.2e AU from its "
        "2022 JPL elements at JD %.1f\n",
        difference, jplJd);
    if (difference > toleranceAu)
      Fail(Format(
          "%s: Hidalgo integrated back to JD %.1f is %.6f AU from the JPL elements of %s "
          "(allowed %.4f)",
          asteroidLayout.name, jplJd, difference, secondSource.string().c_str(), toleranceAu));
    return;
  }
  Fail(secondSource.string() + ": no Hidalgo");
}

}  // namespace

void CheckIntegratorAgainstKepler() {
  // Orbits of the tables' range: Chiron's, and Damocles' (e = 0.87, perihelion 1.6 AU), each
  // over the whole span of its file from its epoch. The tolerance is 1e-9 of the distance
  // (0.0002"), the budget of the integration error stated above.
  struct Case {
    const char* name;
    Elements elements;
    const FileLayout* layout;
    double epochJd;
  };
  const Case cases[] = {
      {"Chiron-like",
       {13.7113, 0.37627, 6.9208 * radiansPerDegree, 209.299 * radiansPerDegree,
        339.532 * radiansPerDegree, 188.842 * radiansPerDegree},
       &longLayout,
       2459800.5},
      {"Damocles-like",
       {11.8664, 0.86664, 61.888 * radiansPerDegree, 314.211 * radiansPerDegree,
        191.108 * radiansPerDegree, 309.541 * radiansPerDegree},
       &asteroidLayout,
       2461000.5},
  };
  const PlanetGrid twoBody = PlanetGrid::TwoBody(longLayout.originJd - 10, 2.5e6);
  for (const Case& test : cases) {
    Job job;
    job.layout = test.layout;
    job.elements = test.elements;
    job.epochJd = test.epochJd;
    SetStart(twoBody, job);
    Integrate(twoBody, job, integrationTolerance);
    const double mu = gaussK * gaussK;
    const double n = std::sqrt(mu / std::pow(test.elements.a, 3));
    double worst = 0;
    for (int record = 0; record < test.layout->records; ++record) {
      Elements at = test.elements;
      at.meanAnomaly += n * (RecordJd(*test.layout, record) - test.epochJd);
      const State exact = StateFromElements(at, mu);
      const Vector& r = job.positions[record];
      const double error =
          Norm({r[0] - exact.r[0], r[1] - exact.r[1], r[2] - exact.r[2]}) / Norm(exact.r);
      worst = std::max(worst, error);
    }
    std::printf(
        "make_minorbodies: integrator against Kepler motion, %s orbit over %d records: "
        "relative error %.2e (%ld steps)\n",
        test.name, test.layout->records, worst, job.steps);
    if (!(worst < 1e-9))
      Fail(
          Format("the integrator is off the two-body motion of the %s orbit by %.2e of the "
                 "distance (allowed 1e-9)",
                 test.name, worst));
  }
}

void MakeCoordinateTables(const std::filesystem::path& bodyTable,
                          const std::filesystem::path& longFile,
                          const std::filesystem::path& asteroidFile, int threads) {
  const auto start = std::chrono::steady_clock::now();
  CheckIntegratorAgainstKepler();
  std::vector<Job> jobs = ReadJobs(bodyTable);

  double firstJd = longLayout.originJd, lastJd = RecordJd(longLayout, longLayout.records - 1);
  for (const Job& job : jobs) {
    firstJd = std::min({firstJd, job.epochJd, job.layout->originJd});
    lastJd = std::max({lastJd, job.epochJd, RecordJd(*job.layout, job.layout->records - 1)});
  }
  const PlanetGrid grid(firstJd - 10, lastJd + 10, gridSpacing);
  const double gridError = grid.InterpolationError(499);
  if (gridError > gridToleranceAu)
    Fail(
        Format("the planets interpolated on their %g-day grid are %.2e AU off the ephemeris "
               "files in %s",
               gridSpacing, gridError, EphemerisFolder().c_str()));
  const auto gridDone = std::chrono::steady_clock::now();

  for (Job& job : jobs) SetStart(grid, job);
  IntegrateAll(grid, jobs, threads);
  const auto integrated = std::chrono::steady_clock::now();

  PendingOutput longOutput(longFile), asteroidOutput(asteroidFile);
  longOutput.Write(FileBytes(longLayout, jobs, bodyTable));
  asteroidOutput.Write(FileBytes(asteroidLayout, jobs, bodyTable));
  const std::string longBytes = longOutput.ReadBack();
  const std::string asteroidBytes = asteroidOutput.ReadBack();
  CheckReadBack(longLayout, longBytes, jobs);
  CheckReadBack(asteroidLayout, asteroidBytes, jobs);
  CheckAgainstEphemeris(longBytes, jobs, bodyTable);
  CheckHidalgo(grid, jobs, bodyTable.parent_path() / "jpl_sbdb_2022_tno_centaurs.csv");

  long steps = 0, evaluations = 0;
  for (const Job& job : jobs) {
    steps += job.steps;
    evaluations += job.evaluations;
  }
  // The largest coordinate of each body of "asteroid.fle", and the body of "long.fle" that comes
  // nearest the 32-bit range of its unit.
  std::string extremes;
  double nearest = 0;
  const Job* nearestJob = nullptr;
  for (const Job& job : jobs) {
    double m = 0;
    for (const Vector& r : job.positions)
      m = std::max({m, std::fabs(r[0]), std::fabs(r[1]), std::fabs(r[2])});
    const double limit = 2147483647.0 * job.unitAu;
    if (job.layout == &asteroidLayout)
      extremes += Format(" body %d %.2f AU of %.2f;", job.body, m, limit);
    else if (m / limit > nearest)
      nearest = m / limit, nearestJob = &job;
  }
  extremes += Format(" in long.fle body %d (%s) %.0f%% of its range", nearestJob->body,
                     nearestJob->label.c_str(), 100 * nearest);
  longOutput.Commit();
  asteroidOutput.Commit();
  const auto end = std::chrono::steady_clock::now();
  auto seconds = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
  std::printf("make_minorbodies: largest coordinates:%s\n", extremes.c_str());
  std::printf(
      "make_minorbodies: %s (%zu bytes) and %s (%zu bytes): %zu bodies, %ld steps, %ld "
      "force evaluations; planets' grid %.1f s (interpolation within %.1e AU), "
      "integration %.1f s on %d threads, total %.1f s\n",
      longFile.string().c_str(), longBytes.size(), asteroidFile.string().c_str(),
      asteroidBytes.size(), jobs.size(), steps, evaluations, seconds(start, gridDone), gridError,
      seconds(gridDone, integrated), threads, seconds(start, end));
}

}  // namespace tavix::minorbodies
