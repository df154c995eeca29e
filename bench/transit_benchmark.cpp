// Time of a transit search: each of the ten bodies (the Moon, the Sun, Mercury..Pluto) over the
// ten radix points, conjunctions and oppositions over 100 years, with the search's default steps
// and its fast planetary mode, by the engine's root finder; beside it the Swiss Ephemeris doing
// the same search with its own functions (its crossing functions for the Sun and the Moon, its
// positions in the same stepping and bisection for the planets). The program's data files are
// read from the folder of this program.

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/event_search.h"
#include "engine/state.h"
#include "tables/tables.h"

namespace {

using namespace tavix;

constexpr double kJdOffset = 1721089.0;
// 5 March 1990, 9h05m30s UT, and the range 1 January 2000 .. 1 January 2100.
constexpr double kRadixDay = 726866.878819;
constexpr double kStart = 730455.5, kEnd = 730455.5 + 36524.0;
// The default steps of the transit search (days).
constexpr double kSteps[] = {0, 0.6, 3, 3, 3, 3, 10, 10, 20, 20, 20};
const int kSweBodies[] = {0, SE_MOON, SE_SUN, SE_MERCURY, SE_VENUS, SE_MARS, SE_JUPITER, SE_SATURN, SE_URANUS,
                          SE_NEPTUNE, SE_PLUTO};

double radixPoints[11];

void SetUpProgram() {
  bench::SetUpEngine(40.4167, 3.7);
  dayNumber = kRadixDay;
  ComputeChart(2, 10);
  for (int b = 1; b <= 10; ++b) radixPoints[b] = positionTable(b, 1);
}

// The engine: the transit search's state for conjunction and opposition, one direct pass per
// radix point.
void BM_TransitSearchEngine(benchmark::State& state, int body) {
  long events = 0;
  for (auto _ : state) {
    events = 0;
    for (int point = 1; point <= 10; ++point) {
      ClearSearchState();
      menuCommand = kTransitCommand;
      searchKind = 1;
      wrapAngleFlag = true;
      harmonicFactor = 1;
      searchEndDay = kEnd;
      abortFlag = false;
      cancelFlag = false;
      const double target = Norm360(radixPoints[point]);
      double t = kStart;
      for (;;) {
        fastModeFlag = InFastModeWindow(t);
        t = FindEventRoot(t, body, 0, 1, kSteps[body], target);
        if (abortFlag || t >= kEnd) break;
        ++events;
      }
    }
    fastModeFlag = false;
    menuCommand = 0;
    ClearSearchState();
  }
  state.counters["events"] = static_cast<double>(events);
}

// The reference's longitude minus the target, wrapped into -180..180.
double SweQuantity(int body, double day, double target) {
  double x[6];
  char err[256];
  swe_calc_ut(day + kJdOffset, kSweBodies[body], SEFLG_SWIEPH, x, err);
  double v = x[0] - target;
  if (v < 0 && std::fabs(v) > 180) v += 360;
  if (v > 180) v -= 360;
  return v;
}

// The Swiss Ephemeris: swe_solcross_ut and swe_mooncross_ut for the Sun and the Moon (the point
// and its opposite), the same stepping and bisection on swe_calc_ut for the planets.
void BM_TransitSearchSwissEphemeris(benchmark::State& state, int body) {
  long events = 0;
  char err[256];
  for (auto _ : state) {
    events = 0;
    for (int point = 1; point <= 10; ++point) {
      const double target = Norm360(radixPoints[point]);
      if (body <= 2) {
        for (double x : {target, Norm360(target + 180)}) {
          double jd = kStart + kJdOffset;
          for (;;) {
            jd = body == 1 ? swe_mooncross_ut(x, jd, SEFLG_SWIEPH, err) : swe_solcross_ut(x, jd, SEFLG_SWIEPH, err);
            if (jd < 0 || jd >= kEnd + kJdOffset) break;
            ++events;
            jd += body == 1 ? 0.1 : 1.0;
          }
        }
        continue;
      }
      const double h = kSteps[body];
      double t = kStart + h;
      double f0 = SweQuantity(body, t, target);
      for (; t + h <= kEnd; t += h) {
        const double f1 = SweQuantity(body, t + h, target);
        if (f0 * f1 < 0) {
          double base = f0 < 0 ? t : t + h, d = f0 < 0 ? h : -h;
          for (int n = 0; n < 100 && std::fabs(d) >= 1e-10; ++n) {
            d /= 2;
            if (SweQuantity(body, base + d, target) <= 0) base += d;
          }
          ++events;
        }
        f0 = f1;
      }
    }
  }
  state.counters["events"] = static_cast<double>(events);
}


}  // namespace

int main(int argc, char** argv) {
  SetUpProgram();
  // Each body's search by the engine, then the same search by the Swiss Ephemeris.
  const char* names[] = {"", "Moon", "Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
  for (int body = 1; body <= 10; ++body) {
    benchmark::RegisterBenchmark((std::string("TransitSearch100Years/") + names[body] + "/engine").c_str(),
                                 BM_TransitSearchEngine, body)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("TransitSearch100Years/") + names[body] + "/swiss_ephemeris").c_str(),
                                 BM_TransitSearchSwissEphemeris, body)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
