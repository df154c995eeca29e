#include "research/accuracy_tests.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/basic.h"
#include "common/constants.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/body_count.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/coordinate_tables.h"
#include "engine/frames.h"
#include "engine/integration.h"
#include "engine/kepler.h"
#include "engine/state.h"
#include "engine/vectors.h"
#include "interaction/chart_state.h"
#include "interaction/dialog_kit.h"
#include "interaction/end_of_output.h"
#include "interaction/list_pages.h"
#include "interaction/option_dialogs.h"
#include "interaction/range_dialogs.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/state.h"
#include "platform/platform.h"
#include "research/accuracy_fit.h"
#include "research/ephemerides.h"
#include "research/ephemeris_listings.h"
#include "research/listing_texts.h"
#include "research/minor_body_tables.h"
#include "research/orbit_dialogs.h"
#include "research/state.h"
#include "research/swiss_bridge.h"
#include "tables/tables.h"

namespace tavix {

namespace {

// A body without a number of the library.
constexpr std::int32_t kNoSwissNumber = 10000;
// The library's number of the Earth, for the Sun's heliocentric check.
constexpr std::int32_t kSwissEarth = 14;

void ShowUnnumberedPlanet() {
  lastAnswer = platform::MessageBox("UNNUMBERED PLANET!|NO SWISS EPHEMERIS FILE", Space(25) + "ENTER" + Space(25), 1);
}

// The library set up for a test: its folder, and the JPL file for the comparison of places.
bool PrepareSwiss(bool jpl) {
  if (!SetSwissEphemerisPath()) {
    ShowWrongEphemerisPath();
    CloseSwiss();
    return false;
  }
  if (jpl) SetSwissJplFile();
  return true;
}

// The options of a test for its length: the instant taken as dynamical time on both sides, and
// no light time (the library's true positions).
struct TestOptions {
  BorrowedGlobal<bool> deltaT{deltaTFlag, false};
  BorrowedGlobal<bool> geometric{geometricFlag, true};
};

// List page 8 opened for the dates start..last: the progress bar from start on, the list in the
// test's font.
void OpenTestPage(double start, double last) {
  OpenListPage(8, RoundToInt(last), false);
  controls.pb.SetMinimum(static_cast<int>(std::floor(start)));
  controls.SV[8].SetFont("courier new", 9);
}

std::string Trimmed(const std::string& s) { return Trim(s); }

// The rms and the largest size of a series as their cells: km, or arcseconds with a double quote.
std::string RmsText(int k, const AccuracyStatistics& s) {
  return Trimmed(AccuracyCell(k, s.Rms())) + (k == 3 ? " Km" : "\"");
}
std::string LargestText(int k, const AccuracyStatistics& s) {
  return Trimmed(AccuracyCell(k, std::fabs(s.largest))) + (k == 3 ? " Km" : "\"");
}

// The end of a test: the library closed, the end-of-output wait when a row was listed, the page
// closed, the files and the radix as they were.
void EndTest(long rows) {
  CloseSwiss();
  if (rows >= 1) WaitEndOfOutput();
  FinishListing();
  OpenEphemerisChannels(false);
}

std::string DescriptionOf(int body, long row) {
  return ";" + UCase(bodyNames(body)) + IntText(row, 6) + " Tavix-SwissEphem";
}

// What the library computed its places from, when it was not what the flags asked for (the JPL
// file or the folder's files missing): each kind of substitution once, so that the rows never
// hide it.
struct SwissSources {
  bool files = false, analytical = false;
  void Add(std::int32_t asked, std::int32_t returned) {
    const SwissSource source = SwissSourceOf(asked, returned);
    if (source == SwissSource::FilesForJpl) files = true;
    if (source == SwissSource::Analytical) analytical = true;
  }
  void ListNotes() const {
    if (files) AddListRow(";;;" + SwissSourceNote(SwissSource::FilesForJpl));
    if (analytical) AddListRow(";;;" + SwissSourceNote(SwissSource::Analytical));
  }
};

}  // namespace

void TestPositionAccuracy() {
  lastAnswer = platform::MessageBox("", " compare Tavix with Swiss Ephem |numerical integration errors|CANCEL", 3);
  if (lastAnswer == 1)
    CompareWithSwissEphemeris();
  else if (lastAnswer == 2)
    IntegrationErrorTest();
}

void CompareWithSwissEphemeris() {
  if (!PrepareSwiss(true)) return;
  int body = 0, last = 0;
  ChooseBodies("test planet", body, last, 106, 1);
  if (cancelFlag || body == 0) {
    CloseSwiss();
    return;
  }
  degreeSign = Chr(176);
  std::int32_t ipl = sweBodyNumbers(body);
  const bool helio = body != 1 && body != kNodeBody && body != kApogeeBody;
  // The chart angles have no body of the library (their entry would compare them with its Sun).
  if (ipl == kNoSwissNumber || (body >= kAscendantBody && body <= kMidheavenBody)) {
    ShowUnnumberedPlanet();
    CloseSwiss();
    return;
  }
  lastAnswer = platform::MessageBox("|CHOOSE THE COORDINATE TO COMPARE:", " longitude |latitude|distance|cancel", 1);
  const int k = lastAnswer;
  if (k < 1 || k > 3) {
    CloseSwiss();
    return;
  }
  double start = 0, end = 0;
  float step = 0;
  EnterDateRange(start, end, step);
  if (cancelFlag) {
    CloseSwiss();
    return;
  }
  dayNumber = start;
  ComputeChart(0, 0);
  if (!BodyAvailable(body)) {
    PrintWindowNote("    OUT OF RANGE");
    CloseSwiss();
    return;
  }
  // One value a date in the sample arrays: a range of more dates than a test takes is refused.
  const long dates = AccuracyDateCount(start, end, step);
  if (dates > kMaxAccuracyDates) {
    ShowInputError();
    CloseSwiss();
    return;
  }
  std::vector<double> sampleDays, geoSamples, helioDays, helioSamples;
  sampleDays.reserve(static_cast<std::size_t>(dates));
  geoSamples.reserve(static_cast<std::size_t>(dates));
  OpenEphemerisChannels(true);
  long rows = 0;
  lineCount = 0;
  {
    const TestOptions options;
    OpenTestPage(start, end);
    AccuracyStatistics geo, hel;
    SwissSources sources;
    bool failed = false;
    std::int32_t failedIpl = ipl;
    std::string failure;
    const double s = step;
    for (double day = start; (s > 0 ? day <= end : day >= end) && !failed; day += s) {
      dayNumber = day;
      ComputeChart(0, 0);
      if (!BodyAvailable(body)) continue;
      ++lineCount;
      const std::int32_t returned = SwissCalc(day + kJulianDayOffset, ipl, kSwissTestFlags);
      if (returned < 0) {
        failed = true;
        failure = sweText;
        break;
      }
      sources.Add(kSwissTestFlags, returned);
      const Array1<double, 6> reference = sweResult;
      controls.pb.SetValue(static_cast<int>(std::floor(day)));
      int b = body;
      ComputeBody(b);
      const double d = AccuracyDifference(k, positionTable(body, k), reference(k));
      sampleDays.push_back(day);
      geoSamples.push_back(d);
      geo.Add(d);
      std::string row = DateText(day) + CalendarMark(day) + ";" + AccuracyCell(k, d);
      if (helio) {
        const std::int32_t helioIpl = body == 2 ? kSwissEarth : ipl;
        const std::int32_t returned =
            SwissCalc(day + kJulianDayOffset, helioIpl, kSwissHelioTestFlags);
        if (returned >= 0) {
          sources.Add(kSwissHelioTestFlags, returned);
          // The program's heliocentric vector (for the Sun the Earth's) referred to J2000.
          Vector3 v;
          for (int c = 1; c <= 3; ++c) v(c) = (body == 2 ? -1 : 1) * helioVectorTable(body, c);
          ApplyFrameMatrix(4, 1, v);
          double polar[4];
          VectorToPolar(v, polar[1], polar[2], polar[3]);
          const double h = AccuracyDifference(k, polar[k], sweResult(k));
          helioDays.push_back(day);
          helioSamples.push_back(h);
          hel.Add(h);
          row += ";" + AccuracyCell(k, h);
        }
      } else {
        row += ";--";
      }
      ++rows;
      AddListRow(row + DescriptionOf(body, lineCount));
    }
    sources.ListNotes();
    if (failed) {
      // The library's own message says what failed.
      ShowSwissError(failedIpl, failure);
    } else {
      FitPolynomial(static_cast<int>(geoSamples.size()), sampleDays, geoSamples);
      geoFitTexts = fitTexts;
      if (helio) {
        FitPolynomial(static_cast<int>(helioSamples.size()), helioDays, helioSamples);
        helioFitTexts = fitTexts;
      }
      std::string summary = ";rms = " + RmsText(k, geo) + (helio ? ";rms = " + RmsText(k, hel) : std::string(";")) +
                            ";Geo = " + LargestText(k, geo);
      if (helio) summary += "    Hel = " + LargestText(k, hel);
      AddListRow(summary);
      auto both = [helio](const char* label, int text) {
        return std::string(";") + label + Trimmed(geoFitTexts(text)) + ";" +
               (helio ? std::string(label) + Trimmed(helioFitTexts(text)) : std::string());
      };
      AddListRow(both("t0=", 1) + ";s=standard deviation | r=correlation");
      AddListRow(both("t1=", 2) + ";g.s=" + Trimmed(geoFitTexts(6)) +
                 (helio ? "   h.s=" + Trimmed(helioFitTexts(6)) : std::string()));
      AddListRow(both("t2=", 3) + ";g.r=" + Trimmed(geoFitTexts(7)) +
                 (helio ? "   h.r=" + Trimmed(helioFitTexts(7)) : std::string()));
      AddListRow(" ");
      AddListRow("");
    }
    EndTest(rows);
  }
  RecomputeRadix();
}

void IntegrationErrorTest() {
  if (!PrepareSwiss(false)) return;
  double epoch = 0, end = 0, step = 0;
  IntegrationSetupDialog(epoch, end, step);
  if (cancelFlag) {
    CloseSwiss();
    return;
  }
  // The library knows a numbered asteroid by the number that starts the object's name.
  const std::int32_t number = static_cast<std::int32_t>(Val(userObjectName));
  if (number <= 0) {
    ShowUnnumberedPlanet();
    CloseSwiss();
    return;
  }
  const std::int32_t ipl = kNoSwissNumber + number;
  if (!CheckLongFileRange(epoch, end, 97)) {
    CloseSwiss();
    return;
  }
  double h = AccuracyIntegrationStep(nearEarthFlag, oscSemiMajorAxis * (1 - oscEccentricity));
  double m = nearEarthFlag ? 2 : 12;
  if (end < epoch) {
    h = -h;
    m = -m;
  }
  const double last = end + 4 * m;
  const long long steps = IntegrationStepCount(epoch, last, 2 * h);
  if (steps < 0 || steps > kMaxIntegrationSteps) {
    ShowInputError();
    CloseSwiss();
    return;
  }
  struct TableGuard {
    ~TableGuard() { integrationTable.Free(); }
  } table;
  integrationTable.Dimension(std::max(IntegrationTableSteps(epoch, last, h), static_cast<int>(steps)));
  WorkCellsToColumn97();
  if (!ElementsToState(97, workPosition, workVelocity) || !IntegrateOrbits(epoch, last, 2 * h)) {
    CloseSwiss();
    return;
  }
  double origin = epoch, first = epoch + 4 * m, final = end;
  if (h < 0) {
    ReverseIntegrationRows(static_cast<int>(steps) + 1);
    origin = last;
    first = end;
    final = epoch + 4 * m;
  }
  OpenEphemerisChannels(true);
  long rows = 0;
  lineCount = 0;
  {
    const TestOptions options;
    OpenTestPage(first, final);
    AccuracyStatistics geo;
    SwissSources sources;
    bool failed = false;
    for (double day = first; day <= final; day += step) {
      dayNumber = day;
      ComputeChart(0, 0);
      if (!BodyAvailable(97)) continue;
      ++lineCount;
      const std::int32_t returned = SwissCalc(day + kJulianDayOffset, ipl, kSwissTestFlags);
      if (returned < 0) {
        failed = true;
        break;
      }
      sources.Add(kSwissTestFlags, returned);
      const double reference = sweResult(1);
      controls.pb.SetValue(static_cast<int>(std::floor(day)));
      ComputeBodies(2, 2);
      if (!InterpolateIntegration(origin)) break;
      ReduceToGeocentric(97);
      // The size of the difference.
      double d = Norm360(positionTable(kWorkBody, kApparentLongitude) - reference);
      if (d > 180) d = 360 - d;
      geo.Add(d * 3600);
      ++rows;
      AddListRow(DateText(day) + CalendarMark(day) + ";" + AccuracyCell(1, d * 3600) + ";--" +
                 DescriptionOf(97, lineCount));
    }
    sources.ListNotes();
    if (failed) {
      ShowSwissError(ipl, sweText);
    } else {
      AddListRow(";rms = " + RmsText(1, geo) + ";;Geo = " + LargestText(1, geo));
      AddListRow(" ");
      AddListRow("");
    }
    EndTest(rows);
  }
  RecomputeRadix();
}

}  // namespace tavix
