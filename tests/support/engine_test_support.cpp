/*
 * Puts the engine's global state into a known condition and computes from there. ResetEngineState
 * has to run first, because SetInstant's chart computation works with the tables and options it
 * sets. SetInstant and DayOf both write engine globals, so a later call replaces what an earlier
 * one left.
 */
#include "tests/support/engine_test_support.h"

#include <cmath>

#include "engine/chart.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/engine_client.h"
#include "engine/state.h"
#include "tables/tables.h"

namespace engine_test {

using namespace tavix;

std::string ProgramDirectory() { return TAVIX_TEST_PROGRAM_DIR; }

void ResetEngineState() {
  static bool loaded = false;
  programDirectory = ProgramDirectory();
  if (!loaded) {
    SetEngineStartValues();
    ReadDataTables();
    LoadTheoryFilesAndTables();
    loaded = true;
  }
  // The program's own start values, so that a changed default reaches every fixture; then the
  // options a configuration gives, those of a plain chart.
  SetEngineStartValues();
  deltaTFlag = true;
  geometricFlag = false;
  topocentricFlag = false;
  siderealFlag = false;
  precessedFlag = false;
  geocentricLatitudeFlag = false;
  centaursFlag = true;
  lunarNodeMode = 1;
  lunarApogeeMode = 1;
  ayanamsaNumber = 1;
  chartKind = kOtherChart;
  menuCommand = 0;
  timeKind = kUniversalTime;
  houseMenuCommand = kPlacidusCommand;
  for (int b = 1; b <= kLastBody; ++b) bodySelected.Set(b);
  chartSite.Fill(0);
  cancelFlag = false;
}

void SetInstant(double day, double latitude, double longitude) {
  dayNumber = day;
  chartSite(kSiteLatitude) = latitude;
  chartSite(kSiteLongitude) = longitude;
  ComputeChart(0, 0);
}

namespace {
// The callbacks capture nothing and reach the recorder through this pointer, so only one recorder
// may live at a time.
RecordingClient* recording = nullptr;
}  // namespace

RecordingClient::RecordingClient() {
  recording = this;
  engineClient = EngineClient{};
  engineClient.bodyReduced = [](int body) { recording->reduced.push_back(body); };
  engineClient.chartListingDue = [] { ++recording->listingsDue; };
}

RecordingClient::~RecordingClient() {
  engineClient = EngineClient{};
  recording = nullptr;
}

// Sets gregorianFlag and overwrites dayNumber with the whole day; for day 1.5 the conversion gets
// 1 and the 0.5 is added to the result alone.
double DayOf(int year, int month, double day) {
  gregorianFlag = true;
  DateToDayNumber(static_cast<int>(day), month, year);
  return dayNumber + (day - std::trunc(day));
}

double AngleDiff(double a, double b) {
  // The remainder keeps the sign of a - b and lies within one turn, so a single correction is
  // enough: 350 - 10 gives 340, then -20.
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace engine_test
