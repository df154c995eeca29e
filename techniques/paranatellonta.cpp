/*
 * Turns the positions of the chart's points into a day's sequence of horizon and meridian events
 * and shows which of them fall close together. The points go into paranPoints, their events into
 * the shared result list, which is sorted by RAMC, and the marks are then worked out from the
 * sorted keys. Filling, entering and marking must run in that order, since each step reads what
 * the one before left in the shared tables. The listing goes both to the printed page and to a
 * coloured text box.
 */
#include "techniques/paranatellonta.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/chart.h"
#include "engine/frames.h"
#include "engine/state.h"
#include "interaction/end_of_output.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "platform/platform.h"
#include "tables/tables.h"
#include "chart/chart_listing.h"
#include "chart/paran_times.h"
#include "chart/state.h"

namespace tavix {

namespace {

// One full turn in the units of the keys. Real events stay below it, so the events that do not
// happen sort to the end.
constexpr std::int32_t kNoEvent = 3600000;
const std::int32_t kCoincidence = Rgb(255, 255, 64);
const std::int32_t kAlone = Rgb(160, 160, 255);

}  // namespace

std::vector<ParanPoint> FillParanPoints() {
  std::vector<ParanPoint> points;
  const int n = bodyCount;
  // The tolerance of a millionth of a day, under a tenth of a second, absorbs rounding in the day
  // numbers.
  const bool isRadix = std::fabs(dayNumber - radixDayNumber) < 1e-6;
  for (int b = 1; b <= n && b <= kLastBody; ++b) {
    if (!computedBodies.Test(b)) continue;
    points.push_back({b, false});
    // Taken after the push, so row k of paranPoints, counted from 1, belongs to points[k - 1];
    // ListParans relies on this pairing.
    const int k = static_cast<int>(points.size());
    paranPoints(k, 1) = positionTable(b, kRightAscension);
    paranPoints(k, 2) = positionTable(b, kDeclination);
  }
  if (!isRadix) {
    for (int b = 1; b <= n && b <= kLastBody; ++b) {
      if (!radixComputedBodies.Test(b)) continue;
      double ra = radixTable(b, kRightAscension), dec = radixTable(b, kDeclination);
      if (siderealFlag || precessedFlag) PrecessEquatorial(dayNumber, radixDayNumber, ra, dec);
      points.push_back({b, true});
      const int k = static_cast<int>(points.size());
      paranPoints(k, 1) = ra;
      paranPoints(k, 2) = dec;
    }
  }
  return points;
}

void EnterParanEvents(int m) {
  listCount = 0;
  for (int k = 1; k <= m; ++k) {
    const ParanEventRamcs e = ParanEvents(paranPoints(k, 1), paranPoints(k, 2));
    // The order matters: the place in this array fixes the entry number, and ListParans gets the
    // code back from that number alone.
    const int codes[] = {kParanCulmination, kParanAntiCulmination, kParanRising, kParanSetting};
    for (int i = 0; i < 4; ++i) {
      const int entry = 4 * k - 3 + i;
      const int code = codes[i];
      // The remainder catches rounding up to a full turn: 359.99996 degrees rounds to 3600000,
      // which would read as no event, and becomes 0 instead.
      listKeys(entry) =
          e.happens[code] ? static_cast<std::int32_t>(std::lround(e.ramc[code] * 10000)) % kNoEvent : kNoEvent;
      listOrder(entry) = entry;
    }
  }
  listCount = 4 * m;
  SortResultList();
}

std::vector<bool> ParanCoincidences(int count, double orbHours) {
  std::vector<bool> marked(count, false);
  std::vector<int> real, none;
  for (int e = 1; e <= count; ++e) (listKeys(e) != kNoEvent ? real : none).push_back(e);
  // The events that do not happen all read 24:00:00: each differs by 0 from the one beside it.
  if (orbHours > 0 && none.size() >= 2)
    for (int e : none) marked[e - 1] = true;
  const int q = static_cast<int>(real.size());
  // A single event would be its own neighbour at distance 0 and would mark itself.
  if (q < 2) return marked;
  // SignedAngle closes the circle: keys 3599000 and 1000 are 0.2 degrees apart, about 48 seconds
  // of time, and so within a one minute orb.
  const auto apart = [](int a, int b) {
    return std::fabs(SiderealArcToClockHours(SignedAngle((listKeys(b) - listKeys(a)) / 10000.0)));
  };
  // As the keys are sorted, the nearest event is one of the two neighbours, and no other pairs
  // need testing.
  for (int p = 0; p < q; ++p) {
    const int e = real[p], before = real[(p + q - 1) % q], after = real[(p + 1) % q];
    marked[e - 1] = apart(before, e) < orbHours || apart(e, after) < orbHours;
  }
  return marked;
}

void ListParans() {
  PrintPageHeader("  PARANS");
  NewLines(1);
  const int button =
      platform::MessageBox(" |PLEASE CHOOSE THE|TIME ORB ALLOWED| ", " 1 minute | 2 minutes | 4 minutes ", 2, "", 0);
  lastAnswer = button;
  // Any other answer gives an orb of 0: the list is still printed, but nothing is marked, because
  // the comparisons are strict.
  const double minutes = button == 1 ? 1 : button == 2 ? 2 : button == 3 ? 4 : 0;
  const std::vector<ParanPoint> points = FillParanPoints();
  const int m = static_cast<int>(points.size());
  EnterParanEvents(m);
  const std::vector<bool> marked = ParanCoincidences(4 * m, minutes / 60);
  textBoxModeFlag = true;
  lineCount = 0;
  platform::Control& box = controls.rtb;
  box.SetText("");
  box.SetVisible(true);
  AppendListingText(box, "\n\n", kLightGrey);
  static const char* const kLetters = " d m i a";
  for (int r = 1; r <= m; ++r) {
    AppendListingText(box, "   ", kLightGrey);
    for (int c = 0; c < 4; ++c) {
      // The sorted events run down the columns, not along the rows: with m = 10 the first row
      // shows entries 1, 11, 21 and 31.
      const int e = r + c * m;
      const int order = listOrder(e);
      // Undoes the numbering of EnterParanEvents: entry 7 is code 3 of point 2, and entry 8 is
      // code 0, also of point 2.
      const int code = order % 4;
      const int k = order / 4 + (code > 0 ? 1 : 0);
      const ParanPoint& p = points[k - 1];
      std::string text = std::string(kLetters + 2 * code, 2) + (p.radix ? "r" : " ") + Left(bodyNames(p.body), 3) + " ";
      listLines(e) = text;
      std::string time;
      FormatSexagesimal(24, 0, CulminationHours(listKeys(e) / 10000.0), 0, time);
      text += " " + time;
      AppendListingText(box, text + "  ", marked[e - 1] ? kCoincidence : kAlone);
      PrintAt(text, 3 + 18 * c);
    }
    AppendListingText(box, "\n", kLightGrey);
    NewLines(1);
  }
  const std::string note = OutOfRangeText(unavailableBodies);
  if (!note.empty()) {
    PrintAt(note, 0);
    AppendListingText(box, "\n" + note + "\n", kLightGrey);
    NewLines(1);
  }
  EndListing();
  box.SetVisible(false);
  textBoxModeFlag = false;
}

}  // namespace tavix
