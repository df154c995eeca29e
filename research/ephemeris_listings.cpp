#include "research/ephemeris_listings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/coordinate_tables.h"
#include "engine/integration.h"
#include "engine/kepler.h"
#include "engine/series_cache.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "output/writer.h"
#include "research/ephemerides.h"
#include "research/listing_texts.h"
#include "research/minor_body_tables.h"
#include "research/orbit_dialogs.h"
#include "research/state.h"
#include "tables/tables.h"

namespace tavix {

namespace {

// The integration step of the ephemeris of an integrated orbit (days), and the margin of four
// steps that the interpolation of six rows needs at each end.
constexpr double kListingStep = 12;

// The integration table, freed at the end of the listing.
struct IntegrationTableGuard {
  ~IntegrationTableGuard() { integrationTable.Free(); }
};

}  // namespace

void ReverseIntegrationRows(int count) {
  for (int i = 0, j = count - 1; i < j; ++i, --j)
    for (int c = 1; c <= 3; ++c) std::swap(integrationTable(c, i), integrationTable(c, j));
}

int IntegrationTableSteps(double epoch, double end, double step) {
  return static_cast<int>(RoundWithin(std::fabs(end - epoch) / std::fabs(step), 0, 2147483646LL));
}

void ListIntegratedOrbit() {
  double epoch = 0, end = 0, step = 0;
  IntegrationSetupDialog(epoch, end, step);
  if (cancelFlag || nearEarthFlag) return;
  if (!CheckLongFileRange(epoch, end, 97)) return;
  const double h = end < epoch ? -kListingStep : kListingStep;
  const double margin = 4 * h;
  const double last = end + margin;
  const long long steps = IntegrationStepCount(epoch, last, 2 * h);
  if (steps < 0 || steps > kMaxIntegrationSteps) return;
  // The planets by mean elements and periodic terms for the length of the listing.
  const BorrowedGlobal fastMode(fastModeFlag, true);
  const IntegrationTableGuard table;
  const int rows = std::max(IntegrationTableSteps(epoch, last, h), static_cast<int>(steps));
  integrationTable.Dimension(rows);
  WorkCellsToColumn97();
  if (!ElementsToState(97, workPosition, workVelocity)) return;
  if (!IntegrateOrbits(epoch, last, 2 * h)) return;
  double origin = epoch;
  if (h < 0) {
    // The table in ascending order of date: its first row is the end of the integration.
    ReverseIntegrationRows(static_cast<int>(steps) + 1);
    origin = last;
  }
  const double first = h > 0 ? epoch + margin : end, final = h > 0 ? end : epoch + margin;
  SetColour(Rgb(200, 200, 200));
  auto header = [] {
    PrintAt(UCase(Trim(bodyNames(97))) + " " + "0h UT      lon    iau   lat    dec   gdist  velocity", 0);
    NewLines(2);
    lineCount = 1;
  };
  header();
  controls.pb.SetMinimum(static_cast<int>(std::floor(first)));
  controls.pb.SetMaximum(static_cast<int>(std::ceil(final)));
  controls.pb.SetVisible(true);
  const double s = std::fabs(step);
  RepeatedEvaluation reuse;
  for (dayNumber = first; dayNumber <= final && !cancelFlag && !abortFlag;) {
    ComputeChart(0, 0);
    ComputeBodies(2, 2);
    if (!InterpolateIntegration(origin)) break;
    ReduceToGeocentric(97);
    PrintAt(DateText(dayNumber), 1);
    std::string t;
    PrintAt(ZodiacTextsOf(positionTable(97, 1)).longText + " " + ConstellationText(97), 15);
    FormatLatitude(positionTable(97, 2), 40, t);
    FormatLatitude(positionTable(97, 5), 49, t);
    PrintAt(Fixed(positionTable(97, 3), 7, 3), 55);
    FormatSexagesimal(360, 0, positionTable(97, 6), 63, t);
    if (PageFull(lineCount, LinesPerPage() + (extendedScreenFlag ? 3 : 0))) {
      if (!ListingPageBreak()) break;
      header();
    } else {
      NewLines(1);
      ++lineCount;
    }
    // Its own paging: "P" goes back 45 steps, not before the first date; Esc ends the listing.
    double date = dayNumber;
    bool done = false;
    const bool back = lastKey == "P";
    NextListingDate(static_cast<float>(s), final, 0, date, done);
    dayNumber = back ? std::max(first, dayNumber - 45 * s) : dayNumber + s;
    if (done) break;
  }
  controls.pb.SetVisible(false);
  controls.pb.SetMinimum(0);
}

}  // namespace tavix
