/*
 * Weighs the signs of ten bodies and the Ascendant into nine cells and draws them as a bar graph.
 * Scoring turns each longitude into a sign, and each sign adds its weight to one quality cell and
 * one element cell; two further cells are sums of elements. The drawing scales the cells to the
 * window's rows and waits for the user at the end.
 */
#include "techniques/elements_qualities.h"

#include <cmath>
#include <string>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/borrowed_global.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "interaction/end_of_output.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "platform/platform.h"
#include "tables/tables.h"
#include "chart/chart_listing.h"
#include "chart/state.h"

namespace tavix {

namespace {

constexpr int kBarWidth = 8;

// A displayed longitude of 45 gives 1.5, cut to 1, so sign 2. The remainder by 12 keeps the result
// within 1..12 even if the quotient reaches 12.
int SignOfLongitude(double longitude) {
  return static_cast<int>(std::trunc(Norm360(longitude + chartConstants(kDisplayOffset)) / 30)) %
             12 +
         1;
}

void AddElementWeight(Array1<int, 9>& cells, int sign, int weight) {
  cells(ElementCell(1, 4, sign)) += weight;
  cells(ElementCell(4, 3, sign)) += weight;
}

// A text at column c (1 the first) of line r (1 the top line) of the window.
void DrawAt(int column, int line, const std::string& text) {
  platform::DrawText((column - 1) * charWidth, (line - 1) * lineHeight, text);
}

}  // namespace

// Integer division does the grouping. Sign 1 gives (4 + 4) / 4 = 2 with base 1 and n 4, and 3 + (3
// + 3) / 3 = 5 with base 4 and n 3.
int ElementCell(int base, int n, int sign) { return base - 1 + (((sign * n) % 12) + n) / n; }

void ScoreElementsAndQualities(Array1<int, 9>& cells, BodySet<106>& leftOut) {
  cells.Fill(0);
  leftOut.ClearAll();
  for (int b = 1; b <= 10; ++b) {
    if (!computedBodies.Test(b)) {
      leftOut.Set(b);
      continue;
    }
    // With all ten bodies computed the weights total 2 * 15 + 8 * 7 + 15 = 101, so cells 1..3 add
    // up to 101, as do cells 4..7.
    AddElementWeight(cells, SignOfLongitude(positionTable(b, kApparentLongitude)), b <= 2 ? 15 : 7);
  }
  AddElementWeight(cells, SignOfLongitude(cuspTable(kAscendantSlot)), 15);
  // The sums need cells 4..7 complete, so they follow the Ascendant's weight.
  cells(8) = cells(7) + cells(5);
  cells(9) = cells(6) + cells(4);
}

void ElementsAndQualities() {
  // The graph goes to the window whatever the output channel.
  const BorrowedGlobal toTheWindow(redirectFlag, false);
  Array1<int, 9> cells;
  BodySet<106> leftOut;
  ScoreElementsAndQualities(cells, leftOut);
  const int rows = LinesPerPage();
  PrintPageHeader("  ELEMQUAL");
  PrintAt("Planets=7%     Sun/Moon/Asc=15%     Centaurs=0%", centreX);
  NewLines(1);
  if (const std::string outOfRange = OutOfRangeText(leftOut); !outOfRange.empty()) PrintAt(outOfRange, 0);
  SetColour(kLightGrey);
  DrawAt(2, rows - 1, std::string(78, '_'));
  for (int k = 1; k <= 9; ++k) {
    const int h = static_cast<int>(std::lround(rows / 135.0 * cells(k)));
    const int c = 8 * k - 2;
    const int r = rows - h - 1;
    SetColour(kLightGrey);
    DrawAt(c, r - 1, std::to_string(cells(k)) + "%");
    DrawAt(c, rows, qualityElementWords(k));
    // The bars: the pen's colour inverted.
    platform::SetDrawMode(platform::kNotCopyPenMode);
    SetColour(kYellow);
    platform::SetFillColour(kYellow);
    platform::SetFillStyle(12);
    if (cells(k) > 0)
      platform::DrawBox(c * charWidth - charWidth, r * lineHeight - lineHeight, (c + kBarWidth / 2) * charWidth,
                        (r + h) * lineHeight - 4, true);
    else
      DrawAt(c, r, std::string(4, static_cast<char>(220)));
    platform::SetFillStyle(1);
    // The normal pen mode has to return before the next bar's texts are drawn.
    platform::SetDrawMode(platform::kCopyPenMode);
  }
  SetColour(kLightGrey);
  WaitEndOfOutput();
}

}  // namespace tavix
