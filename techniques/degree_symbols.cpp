#include "techniques/degree_symbols.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/state.h"
#include "interaction/end_of_output.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/page_header.h"
#include "output/state.h"
#include "output/writer.h"
#include "platform/platform.h"
#include "tables/tables.h"
#include "chart/chart_angles.h"
#include "chart/chart_listing.h"
#include "chart/state.h"

namespace tavix {

namespace {

constexpr int kFirstLineRoom = 77;
// A later line stands at column 2, drawn from the window's fourth character cell: 77 characters
// end in the last whole cell of the 80 that the window's width holds.
constexpr int kLaterLineRoom = 77;
// The prefixes of the three sets.
const char* const kSetPrefixes[] = {"", "S: ", "V: ", "C: "};

// Where a line of `room` characters breaks in `text` (longer than the room): the count of
// characters it keeps.
std::size_t BreakPoint(const std::string& text, std::size_t room) {
  if (text[room] == ' ') return room;
  for (std::size_t p = room - 1; p >= 1; --p)
    if (text[p] == ' ') return p;
  return room;
}

// The heading of one degree: the text black on green at column 0, counted and ended.
void PrintHeading(const std::string& text) {
  SetColour(kBlack);
  platform::SetTextBackColour(kGreen);
  platform::SetTextOpaque(true);
  PrintAt(text, 0);
  platform::SetTextOpaque(false);
  platform::SetTextBackColour(backColour);
  SetColour(kLightGrey);
  lineCount += 1;
  NewLines(1);
}

// Lines of `count` that would run past the page start the next one (not in file or printer
// output): the page ends with its pause and the header begins the next, so that no line stands
// below the page, under the buttons of the pause. False when the user cancelled at the pause.
bool RoomForLines(int count) {
  if (redirectFlag || lineCount == 0 || lineCount + count <= LinesPerPage()) return true;
  EndListing();
  if (cancelFlag) return false;
  ClearTextScreen();
  PrintPageHeader(listingTitle);
  return true;
}

// The heading and the phrases of the degree of a longitude (no display offset); `trailing` is
// the blank after each phrase. The degree stays on one page.
void PrintDegree(const std::string& heading, double longitude, const std::string& trailing) {
  const int d = DegreeOfLongitude(longitude + chartConstants(kDisplayOffset));
  std::vector<std::string> phrases;
  int lines = 1;
  for (int s = 1; s <= 3; ++s) {
    if (!DegreeSetSupplied(s)) continue;
    phrases.push_back(kSetPrefixes[s] + degreeSymbolTexts(d, s) + trailing);
    lines += static_cast<int>(WrapLines(phrases.back()).size());
  }
  if (!RoomForLines(lines)) return;
  PrintHeading(heading + " " + ZodiacTextsOf(longitude).longText);
  for (const std::string& phrase : phrases) {
    if (cancelFlag) break;
    workString = phrase;
    WrapPrint();
  }
}

void ListDegreeSymbols() {
  SetColour(kLightGrey);
  platform::SetTextBackColour(backColour);
  lineCount = 0;
  PrintPageHeader("   SABIANS");
  ComputeAngles();
  BodySet<106> leftOut;
  for (int b = NextShownBody(1); b <= kApogeeBody && !cancelFlag; b = NextShownBody(b + 1)) {
    if (!computedBodies.Test(b)) {
      leftOut.Set(b);
      continue;
    }
    PrintDegree(UCase(bodyNames(b)), positionTable(b, kApparentLongitude), " ");
    if (b == kNodeBody && !cancelFlag)
      PrintDegree("SOUTH N  ", positionTable(b, kApparentLongitude) + 180, " ");
  }
  if (!cancelFlag)
    for (int slot = 13; slot <= 16 && !cancelFlag; ++slot) PrintDegree(UCase(houseLabels(slot)), cuspTable(slot), "");
  if (const std::string outOfRange = OutOfRangeText(leftOut);
      !outOfRange.empty() && !cancelFlag && RoomForLines(1)) {
    PrintAt(outOfRange, 0);
    NewLines(1);
  }
  EndListing();
}

void SabianOracle() {
  if (!DegreeSetSupplied(1)) {
    lastAnswer = platform::MessageBox("|THE SABIAN SYMBOLS|ARE NOT INSTALLED!", Space(17) + "ENTER" + Space(17), 1);
    return;
  }
  SetColour(kLightGrey);
  platform::SetTextBackColour(backColour);
  platform::DrawText((21 + 1) * charWidth, 10 * lineHeight, "Write the question and press 'ENTER'");
  // Esc leaves the oracle unanswered.
  if (!platform::ReadTypedLine((15 + 1) * charWidth, 12 * lineHeight, 48, scratchText)) return;
  platform::ProcessPendingEvents();
  int d = static_cast<int>(platform::Random() * 360) + 1;
  if (d > 360) d = 360;
  workString = ZodiacTextsOf(d - chartConstants(kDisplayOffset)).longText +
               " S:  " + degreeSymbolTexts(d, 1) + " ";
  textLineY = 12 * lineHeight;
  WrapPrint();
  WaitEndOfOutput();
}

}  // namespace

int DegreeOfLongitude(double displayedLongitude) {
  double v = Norm360(displayedLongitude);
  if (!(v >= 0 && v < 360)) v = 0;
  const int d = static_cast<int>(v) + 1;
  return d > 360 ? 360 : d;
}

bool DegreeSetSupplied(int set) {
  for (int d = 1; d <= 360; ++d)
    if (!degreeSymbolTexts(d, set).empty()) return true;
  return false;
}

std::vector<std::string> WrapLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string rest = text;
  std::size_t room = kFirstLineRoom;
  while (rest.size() > room) {
    const std::size_t p = BreakPoint(rest, room);
    lines.push_back(rest.substr(0, p));
    rest.erase(0, p);
    room = kLaterLineRoom;
  }
  lines.push_back(rest);
  return lines;
}

void WrapPrint() {
  const std::vector<std::string> lines = WrapLines(workString);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    PrintAt(lines[i], i == 0 ? 0 : 2);
    lineCount += 1;
    if (i + 1 < lines.size()) NewLines(1);
  }
  if (menuCommand != kSabianOracleCommand && lineCount > LinesPerPage() && !redirectFlag) {
    EndListing();
    if (!cancelFlag) ClearTextScreen();
    PrintPageHeader(listingTitle);
  } else {
    NewLines(1);
  }
}

void DegreeSymbols() {
  if (menuCommand == kSabianOracleCommand)
    SabianOracle();
  else
    ListDegreeSymbols();
}

}  // namespace tavix
