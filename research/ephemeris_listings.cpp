#include "research/ephemeris_listings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/barycenter.h"
#include "engine/body_count.h"
#include "engine/constants.h"
#include "engine/apparent_place.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/coordinate_tables.h"
#include "engine/frames.h"
#include "engine/integration.h"
#include "engine/kepler.h"
#include "engine/planetary_series.h"
#include "engine/stars.h"
#include "engine/state.h"
#include "engine/vectors.h"
#include "interaction/range_dialogs.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/output_channels.h"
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

const char* const kOutOfRange = "    OUT OF RANGE";
// The Sun's radius, km: the barycentre's height above the Sun's surface.
constexpr double kSolarRadiusKm = 695660;

std::string Compact(double longitude) {
  std::int32_t sign;
  return CompactZodiacDMS(longitude, sign);
}

// The page of a listing in the small font: LinesPerPage and 15 more (3 more on the extended
// screen).
int SmallFontPage() { return LinesPerPage() + 15 + (extendedScreenFlag ? 3 : 0); }

// The one-line-a-date frame of the single-object listings: from dayNumber = start by the step to
// `end`, a line per date while `available` holds at the line's instant and neither stop flag is
// set, the header printed again after each page break (more than pageLines lines), paging kind 1.
// Where `available` fails the listing ends with the line that says so.
void ListDates(double start, double end, float step, int pageLines,
               const std::function<bool()>& available, const std::function<void()>& header,
               const std::function<void()>& line) {
  dayNumber = start;
  ShowListingRange(start, end);
  bool done = false, pageStart = false;
  while (!done && !cancelFlag && !abortFlag) {
    SetUpLine(kListingDates);
    if (!available()) {
      PrintDataEnded();
      break;
    }
    if (pageStart) {
      header();
      pageStart = false;
    }
    line();
    if (!EndOfLine(step, end, 1, pageLines, pageStart, done)) break;
  }
  HideListingRange();
}

// The body of a single-object listing: one chosen, not the Ascendant or the Midheaven.
int ChooseListedObject() {
  const int body = ChooseOneBody("only 1 planet", 106);
  if (body == 0 || body == kAscendantBody || body == kMidheavenBody) {
    PrintWindowNote(kOutOfRange);
    doneFlag = false;
    return 0;
  }
  return body;
}

}  // namespace

void ListOneObject() {
  const int body = ChooseListedObject();
  if (body == 0) return;
  double start = 0, end = 0;
  float step = 0;
  if (!ListingRange(body, false, start, end, step)) return;
  SetColour(Rgb(200, 200, 200));
  auto header = [body] {
    PrintAt(UCase(bodyNames(body)) + Space(6) + "UT         lon      iau   lat    dec   distance   velocity", 2);
    NewLines(2);
  };
  header();
  lineCount = 1;
  dayNumber = start;
  ShowPrinterBanner();
  double correction = 0;
  AskPrecessionCorrection(correction);
  const bool lunar = body == 1 || body == kNodeBody || body == kApogeeBody;
  ListDates(
      start, end, step, LinesPerPage() + (extendedScreenFlag ? 3 : 0), [body] { return BodyAvailable(body); }, header,
      [body, correction, lunar] {
        int b = body;
        if (body != 2) ComputeBody(b, kListingDates);
        PrintAt(DateText(dayNumber), 1);
        PrintAt(SexagesimalText(24, 0, utHours), 14);
        const double longitude = Norm360(positionTable(body, kApparentLongitude) + correction);
        const std::string lon = body >= kFirstFurtherBody ? ZodiacTextsOf(longitude).longText + "  "
                                                          : Compact(longitude);
        PrintAt(columnBar + " " + lon + "  " + ConstellationText(body), 22);
        if (body == 2)
          PrintAt(Fixed(positionTable(kSun, kEclipticLatitude) * 3600, 4, 1) + "\"", 42);
        else
          PrintAt(LatitudeText(positionTable(body, kEclipticLatitude)), 42);
        PrintAt(LatitudeText(positionTable(body, kDeclination)), 49);
        if (lunar) {
          PrintAt(Fixed(positionTable(body, kGeocentricDistance) * kAuKm, 8, 0) + " km", 54);
          std::string motion;
          if (body == kApogeeBody)
            FormatAngleDM(360, positionTable(body, kLongitudeRate), 0, 0, motion);
          else
            motion = SexagesimalText(360, 0, positionTable(body, kLongitudeRate));
          PrintAt(motion, 67);
        } else {
          PrintAt(Fixed(positionTable(body, kGeocentricDistance), 8, 4), 55);
          PrintAt(SexagesimalText(360, 0, positionTable(body, kLongitudeRate)), 66);
        }
      });
}

void ListBarycenter() {
  double start = 0, end = 0;
  float step = 0;
  if (!ListingRange(2, false, start, end, step)) return;
  UseSmallListingFont(Rgb(210, 210, 210));
  auto header = [] {
    PrintAt("SOLAR BARYCENTER    lon           vel          lat           distance from the Sun", 0);
    NewLines(2);
  };
  header();
  lineCount = 1;
  ListDates(
      start, end, step, SmallFontPage(), [] { return BodyAvailable(2); }, header,
      [] {
        ComputeBarycenter(kListingDates);
        PrintAt(DateText(dayNumber) + CalendarMark(dayNumber), 1);
        PrintAt(Compact(helioVectorTable(kWorkBody, 1)), 16);
        PrintAt(SexagesimalText(360, 1, helioVelocityTable(kWorkBody, 1)), 30);
        PrintAt(SexagesimalText(360, 1, helioVectorTable(kWorkBody, 2)), 43);
        PrintAt(Fixed(helioVectorTable(kWorkBody, 3), 10, 8) + " au", 60);
        PrintAt(Fixed(helioVectorTable(kWorkBody, 3) * kAuKm - kSolarRadiusKm, 10, 0) + " Km", 74);
      });
}

void ListFourSystems() {
  const int body = ChooseListedObject();
  if (body == 0) return;
  double start = 0, end = 0;
  float step = 0;
  if (!ListingRange(body, false, start, end, step)) return;
  const bool sun = body == 2;
  const std::string title = UCase(bodyNames(body)) + Space(4) + "UT         Ecl          Eqt        Galactic      Helio";
  PrintAt(title, 3);
  NewLines(1);
  // For the Sun the heliocentric column shows the Earth.
  if (sun) PrintAt("--Earth--", 63);
  NewLines(1);
  lineCount = 1;
  ListDates(
      start, end, step, LinesPerPage() + (extendedScreenFlag ? 3 : 0), [body] { return BodyAvailable(body); },
      [title, sun] {
        PrintAt(title + (sun ? " (Earth)" : ""), 3);
        NewLines(2);
      },
      [body, sun] {
        int b = body;
        if (!sun) ComputeBody(b, kListingDates);
        PrintAt(DateText(dayNumber), 1);
        std::string time;
        FormatAngleDM(24, utHours, 0, 0, time);
        PrintAt(time, 12);
        PrintAt(columnBar + columnBar + Compact(positionTable(body, kApparentLongitude)) + " " +
                    columnBar,
                21);
        PrintAt(Compact(positionTable(body, kRightAscension)) + " ", 36);
        double l, lat;
        EquatorialToGalactic(positionTable(body, kRightAscension),
                             positionTable(body, kDeclination), l, lat);
        PrintAt(Compact(l) + " ", 49);
        PrintAt(Compact(Norm360(helioPositionTable(body, 1) + (sun ? 180 : 0))) + " ", 62);
      });
}

void ListFixedStar() {
  int star = 0;
  PickFixedStar(star);
  if (star == 0) return;
  double start = 0, end = 0;
  float step = 0;
  EnterDateRange(start, end, step);
  if (cancelFlag) return;
  UseSmallListingFont(Rgb(200, 200, 200));
  const std::string title = "UT            LON          LAT            DECL         R.ASC" + std::string(" ") +
                            UCase(Trim(std::string(starCatalogue(star).name, 21)));
  // Each heading over its column (the time at 20, the longitude at 33, the latitude at 47, the
  // declination at 62, the right ascension at 76): from column 2 they stood one column to the
  // left, "LAT" over the longitude and "R.ASC" over the declination.
  auto header = [title] {
    PrintAt(title, 22);
    NewLines(2);
  };
  header();
  lineCount = 1;
  dayNumber = start;
  double correction = 0;
  AskPrecessionCorrection(correction);
  bool dataEnded = false;
  ListDates(
      start, end, step, SmallFontPage(),
      [&dataEnded] {
        // A date beyond the Sun's data cancels the listing.
        dataEnded = !BodyAvailable(2);
        if (dataEnded) cancelFlag = true;
        return !dataEnded;
      },
      header,
      [star, correction] {
        double ra, dec, lon, lat;
        float magnitude;
        std::string name;
        StarApparentPlace(star, ra, dec, magnitude, name);
        StarEclipticPlace(star, lon, lat);
        // The cells in the order of their columns (a file receives them in that order).
        PrintAt(DateText(dayNumber) + CalendarMark(dayNumber), 1);
        PrintAt(SexagesimalText(24, 0, utHours), 20);
        PrintAt(Compact(Norm360(lon + correction)), 33);
        PrintAt(SexagesimalText(360, 0, lat), 47);
        PrintAt(SexagesimalText(360, 0, dec), 62);
        std::string t;
        FormatSexagesimalTenths(24, ra / 15, 76, t);
      });
}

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
    PrintAt(UCase(Trim(bodyNames(kWorkBody))) + " " +
                "0h UT      lon    iau   lat    dec   gdist  velocity",
            0);
    NewLines(2);
    lineCount = 1;
  };
  header();
  controls.pb.SetMinimum(static_cast<int>(std::floor(first)));
  controls.pb.SetMaximum(static_cast<int>(std::ceil(final)));
  controls.pb.SetVisible(true);
  const double s = std::fabs(step);
  for (dayNumber = first; dayNumber <= final && !cancelFlag && !abortFlag;) {
    ComputeChart(0, 0, kListingDates);
    ComputeBodies(2, 2, kListingDates);
    if (!InterpolateIntegration(origin)) break;
    ReduceToGeocentric(97, kListingDates);
    PrintAt(DateText(dayNumber) + CalendarMark(dayNumber), 1);
    std::string t;
    PrintAt(ZodiacTextsOf(positionTable(kWorkBody, kApparentLongitude)).longText + " " +
                ConstellationText(97),
            15);
    FormatLatitude(positionTable(kWorkBody, kEclipticLatitude), 40, t);
    FormatLatitude(positionTable(kWorkBody, kDeclination), 49, t);
    PrintAt(Fixed(positionTable(kWorkBody, kGeocentricDistance), 7, 3), 55);
    FormatSexagesimal(360, 0, positionTable(kWorkBody, kLongitudeRate), 63, t);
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
