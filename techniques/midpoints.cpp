/*
 * Builds three listings from the longitudes of the shown bodies: pictures, pairs and a sorted
 * sequence. Each listing calls ComputeAngles before it reads chartLongitudes, then walks the
 * bodies with NextListedBody. The pictures are collected in a vector before printing, while the
 * sequence goes through the shared result list, where sorting moves the keys and an order table
 * leads back to the texts. Pairs and sequence break pages only when output is not redirected, and
 * a cancelled wait ends them.
 */
#include "techniques/midpoints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/body_sets.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "interaction/end_of_output.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/output_channels.h"
#include "output/state.h"
#include "output/writer.h"
#include "platform/platform.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/chart_listing.h"
#include "chart/state.h"

namespace tavix {

namespace {

std::string Short(int b) { return Left(bodyNames(b), 3); }

std::string LongZodiac(double longitude) { return ZodiacTextsOf(longitude).longText; }

// A new page in the window: the text of the last one goes.
void NewWindowPage() {
  // Redirected and text box output do not draw on the window surface, so clearing it is limited to
  // direct output.
  if (!redirectFlag && !textBoxModeFlag) platform::ClearSurface(backColour);
}

// The note of the bodies left out, on a line of its own.
void PrintOutOfRange() {
  const std::string note = OutOfRangeText(unavailableBodies);
  if (note.empty()) return;
  PrintAt(note, 0);
  NewLines(1);
}

}  // namespace

// Compares sums instead of midpoints, so a body at either end of the midpoint axis matches. A body
// at 350 has the sum 340; a pair at 10 and 329 has 339, giving an orb of 0.5 although the near
// midpoint is 169.5. If cancelFlag is set, the pictures found so far are returned.
std::vector<MidpointPicture> FindMidpointPictures() {
  std::vector<MidpointPicture> pictures;
  const auto& L = chartLongitudes;
  for (int a = 1; a <= 102 && !cancelFlag; ++a) {
    // NextListedBody moves the index itself and can pass the end, so the limit is tested again
    // before the index is used. The other loops here follow the same pattern.
    NextListedBody(a);
    if (a > 102) break;
    for (int b = a; b <= kMidheavenBody && !cancelFlag; ++b) {
      NextListedBody(b);
      if (b > kMidheavenBody) break;
      const double s1 = Norm360(L(a) + L(b));
      // Starting above a keeps the lowest index on the first side, so a match is not found again
      // with its sides exchanged.
      for (int c = a + 1; c <= 102; ++c) {
        NextListedBody(c);
        if (c > 102) break;
        if (c == a || c == b) continue;
        for (int d = c; d <= 102; ++d) {
          NextListedBody(d);
          if (d > 102) break;
          if (d == a || d == b) continue;
          // Accepts exactly one single body: two pairs or two single bodies are passed over.
          if ((a == b) == (c == d)) continue;
          const double s2 = Norm360(L(c) + L(d));
          const double delta = std::fabs(s1 - s2);
          // Sums are reduced to one turn, so close ones can lie on both sides of zero: 359.5 and
          // 0.5 differ by 359, which becomes an orb of |359 - 360| / 2 = 0.5.
          if (!(delta < 2 || delta > 358)) continue;
          MidpointPicture p{a, b, c, d, s1, s2, delta > 358 ? std::fabs(delta - 360) / 2 : delta / 2};
          pictures.push_back(p);
        }
      }
    }
  }
  return pictures;
}

void ListMidpointPictures() {
  textBoxModeFlag = true;
  PrintPageHeader("  MIDPOINTS");
  ComputeAngles();
  lineCount = 1;
  NewLines(1);
  degreeSign = Chr(176);
  platform::Control& page = controls.SV[2];
  page.ClearRows();
  page.SetVisible(true);
  listKind = 2;
  const auto side = [](int x, int y) { return x == y ? Left(bodyNames(x), 7) : Short(x) + "+" + Short(y); };
  for (const MidpointPicture& p : FindMidpointPictures()) {
    std::string orb, circle;
    FormatAngleDM(360, p.orb, 0, 0, orb);
    FormatAngleDM(360, Norm360(p.sum1 / 2 + chartConstants(kDisplayOffset)), 0, 0, circle);
    const std::string m1 = LongZodiac(p.sum1 / 2), m2 = LongZodiac(p.sum2 / 2);
    // The row must keep eight cells, so the second name is left blank for a single body. The same
    // picture also goes to the line writer below.
    page.AddRow({Trim(bodyNames(p.a)), p.a == p.b ? "" : Trim(bodyNames(p.b)), m1, Trim(circle), Trim(bodyNames(p.c)),
                 p.c == p.d ? "" : Trim(bodyNames(p.d)), m2, Trim(orb)});
    PrintAt(side(p.a, p.b) + " (" + m1 + ")=" + side(p.c, p.d) + " (" + m2 + ")" + orb, 13);
    ++lineCount;
    NewLines(1);
  }
  const std::string note = OutOfRangeText(unavailableBodies);
  if (!note.empty()) {
    page.AddRow({Trim(note)});
    PrintOutOfRange();
  }
  EndListing();
  // The page's own button goes with it.
  controls.cmdSave.SetVisible(false);
  // Hidden and emptied only after EndListing, so that the rows stay up while the listing is
  // finished; listKind then returns to 0.
  page.SetVisible(false);
  page.ClearRows();
  listKind = 0;
}

void ListMidpointPairs() {
  const std::string heading = "Midpoint     Sum         Subtr      Dexter     Sinister";
  PrintPageHeader("   PAIRS");
  ComputeAngles();
  lineCount = 0;
  PrintAt(heading, 16);
  NewLines(2);
  ShowPrinterBanner();
  controls.pb.SetValue(0);
  controls.pb.SetMaximum(97);
  controls.pb.SetVisible(true);
  std::string t;
  std::int32_t sign;
  std::string compact;
  bool ended = false;
  for (int a = 1; a <= 102 && !ended; ++a) {
    NextListedBody(a);
    if (a > 102) break;
    controls.pb.SetValue(a);
    for (int b = a + 1; b <= kMidheavenBody; ++b) {
      NextListedBody(b);
      if (b > kMidheavenBody) break;
      const double la = chartLongitudes(a), lb = chartLongitudes(b);
      // The larger longitude comes first, so the difference is never negative. For 100 and 40 the
      // columns are 70, 140, 60, 160 and -20. The values reach FormatZodiac unreduced: some can
      // exceed 360 or fall below zero.
      const double h = std::max(la, lb), l = std::min(la, lb), d = h - l;
      PrintAt(Short(a) + "/" + Short(b), 4);
      FormatZodiac(0, (h + l) / 2, 15, sign, t, compact);
      FormatZodiac(0, h + l, 27, sign, t, compact);
      FormatZodiac(0, d, 39, sign, t, compact);
      FormatZodiac(0, h + d, 51, sign, t, compact);
      FormatZodiac(0, l - d, 63, sign, t, compact);
      ++lineCount;
      // The page is ended after the row that passes the limit. The new page repeats the title and
      // heading; redirected output runs on without breaks.
      if (!redirectFlag && lineCount > LinesPerPage()) {
        EndListing();
        if (cancelFlag) {
          // Leaves both loops and skips the closing note and EndListing, as this page has already
          // been ended.
          ended = true;
          break;
        }
        NewWindowPage();
        PrintPageHeader(listingTitle);
        PrintAt(heading, 16);
        NewLines(2);
      } else {
        NewLines(1);
      }
    }
  }
  if (!ended) {
    PrintOutOfRange();
    EndListing();
  }
  controls.pb.SetVisible(false);
}

// Adds each body of the outer loop, then its pairs with later bodies, each pair twice: at the
// midpoint and at the point opposite. It needs current chartLongitudes and replaces whatever the
// shared result list held.
int BuildMidpointSequence() {
  listCount = 0;
  const auto add = [](double longitude, const std::string& text) {
    // Entries beyond the capacity of the list are dropped silently, and the returned count covers
    // only those stored.
    if (listCount >= listKeys.upper) return;
    ++listCount;
    // Integer keys keep four decimals: 123.45678 becomes 1234568 and is shown as 123.4568. The
    // order starts as the entry's own number, so the text can still be found after sorting.
    listKeys(listCount) = static_cast<std::int32_t>(std::lround(longitude * 10000));
    listOrder(listCount) = listCount;
    listLines(listCount) = text;
  };
  for (int a = 1; a <= 102; ++a) {
    NextListedBody(a);
    if (a > 102) break;
    add(chartLongitudes(a), Short(a));
    for (int b = a + 1; b <= kMidheavenBody; ++b) {
      NextListedBody(b);
      if (b > kMidheavenBody) break;
      const double m = Norm360((chartLongitudes(a) + chartLongitudes(b)) / 2);
      add(m, Short(a) + "/" + Short(b));
      add(Norm360(m + 180), Short(a) + "/" + Short(b));
    }
  }
  SortResultList();
  return listCount;
}

// Rounds up, with perPage at least 1: at 48 a page, 48 entries take one page and 49 take two. An
// empty list still gets a page, which leaves room for the closing note.
int MidpointSequencePages(int n, int perPage) {
  // A count that fills its pages exactly makes no empty page after them.
  return std::max(1, (n + perPage - 1) / perPage);
}

void ListMidpointSequence() {
  PrintPageHeader("   SEQUENCE");
  ComputeAngles();
  const int n = BuildMidpointSequence();
  NewLines(1);
  const int L = LinesPerPage();
  ShowPrinterBanner();
  // At least one row, because a perPage of zero would divide by zero in the page count.
  const int R = std::max(1, L / 3);
  const int perPage = 3 * R;
  const int pages = MidpointSequencePages(n, perPage);
  controls.pb.SetValue(0);
  controls.pb.SetMaximum(pages);
  controls.pb.SetVisible(true);
  std::int32_t sign;
  std::string t, compact;
  for (int p = 1; p <= pages; ++p) {
    controls.pb.SetValue(p);
    for (int row = 1; row <= R; ++row) {
      for (int c = 0; c < 3; ++c) {
        // Entries run down each column before the next. With 16 rows, and so 48 entries a page,
        // row 1 of the second column on page 2 is entry 48 + 16 + 1 = 65. Places past n stay
        // blank.
        const int e = (p - 1) * perPage + c * R + row;
        if (e > n) continue;
        FormatZodiac(0, listKeys(e) / 10000.0, 25 * c + 5, sign, t, compact);
        // The key is read at the sorted position, but the text through listOrder, since texts keep
        // the places where they were added.
        PrintAt(listLines(listOrder(e)), 25 * c + 15);
      }
      NewLines(1);
    }
    if (p == pages) PrintOutOfRange();
    if (!redirectFlag) {
      EndListing();
      if (cancelFlag) break;
      if (p < pages) {
        NewWindowPage();
        PrintPageHeader(listingTitle);
      }
    } else {
      NewLines(1);
    }
    NewLines(1);
  }
  // Redirected output is ended once here; otherwise each page was ended inside the loop.
  if (redirectFlag) EndListing();
  controls.pb.SetVisible(false);
}

}  // namespace tavix
