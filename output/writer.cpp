#include "output/writer.h"

#include <algorithm>

#include "common/basic.h"
#include "engine/calendar.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "output/formatting.h"
#include "output/state.h"
#include "tables/tables.h"

namespace tavix {

TextChannel outputChannel;
bool printerPrintedFlag = false;

namespace {

bool FileOutput() { return redirectFlag && !printerOutputFlag; }
bool PrinterOutput() { return redirectFlag && printerOutputFlag; }

// The current line of the file or the printer, composed as the window shows it: a text placed at
// a column stands there even when the listing has written further along the line already (the
// data page puts its column bars in front of its texts). The line goes out at its end, or when
// the output must hold everything written so far; `handed` counts its characters already sent.
std::string redirectedLine;
std::size_t handed = 0;

void PlaceRedirected(const std::string& t, int position) {
  std::size_t at = position == -1 ? redirectedLine.size() : static_cast<std::size_t>(std::max(0, position - 1));
  // What has gone out already cannot be written over: the text follows it.
  if (at < handed) at = redirectedLine.size();
  if (redirectedLine.size() < at) redirectedLine.resize(at, ' ');
  redirectedLine.replace(at, std::min(t.size(), redirectedLine.size() - at), t);
  if (PrinterOutput()) printerPrintedFlag = true;
}

void SendRedirected(bool lineEnd) {
  const std::string rest = redirectedLine.substr(std::min(handed, redirectedLine.size()));
  if (FileOutput()) {
    outputChannel.Write(lineEnd ? rest + "\r\n" : rest);
  } else if (PrinterOutput()) {
    if (!rest.empty()) platform::PrinterPrint(rest);
    if (lineEnd) platform::PrinterNewLine();
  }
  if (lineEnd) {
    redirectedLine.clear();
    handed = 0;
  } else {
    handed = redirectedLine.size();
  }
}

// The text as it goes to the file, the printer and the copy buffer: the OEM degree sign and
// column bar become the ANSI degree sign and "|".
std::string ToAnsi(const std::string& text) {
  std::string t = text;
  for (char& c : t) {
    if (CharCode(c) == 248) c = static_cast<char>(176);
    else if (CharCode(c) == 179) c = '|';
  }
  return t;
}

void DrawOnWindow(const std::string& text, int x) {
  platform::SetDrawColour(currentColour);
  platform::DrawText(x, textLineY, text);
}

}  // namespace

void PutText(const std::string& text, int position) {
  const std::string t = ToAnsi(text);
  if (position == -1) {
    if (redirectFlag) {
      PlaceRedirected(t, -1);
    } else if (!textBoxModeFlag) {
      DrawOnWindow(text, 0);
      textBuffer += t;
    }
    return;
  }
  if (redirectFlag) {
    PlaceRedirected(t, position);
  } else if (!textBoxModeFlag) {
    DrawOnWindow(text, position * charWidth);
  }
  MidAssign(lineBuffer, position, t);
}

void HandRedirectedText() {
  if (redirectedLine.size() > handed) SendRedirected(false);
}

void ShowOutOfRange() {
  platform::SetDrawColour(kLightGrey);
  platform::DrawText(0, textLineY, "    OUT OF RANGE");
  textLineY += lineHeight;
}

int CentreColumn(const std::string& text) {
  return (lineWidth - static_cast<int>(text.size())) / 2;
}

void PrintAt(const std::string& text, int column) {
  if (column == centreX)
    PutText(text, CentreColumn(text));
  else
    PutText(text, column + 1);
}

void NewLines(int n) {
  for (int i = 0; i < n; ++i) {
    if (!textBoxModeFlag) textLineY += lineHeight;
    if (redirectFlag) {
      SendRedirected(true);
      if (PrinterOutput()) printerPrintedFlag = true;
    } else {
      textBuffer += lineBuffer + "\r\n";
    }
    // Every target starts its next line on an empty buffer, so that the copies of the line (the
    // rich-text box's rows) hold only what was written to it.
    lineBuffer = Space(lineWidth);
  }
}

void BuildChartHeaderFields() {
  DayNumberToDate(dayNumber);
  int weekday = DayNumberToWeekday(dayNumber + 0.5);
  headerFields(1) = weekdayNames(weekday);
  headerFields(4) = Str(dateDay);
  headerFields(5) = (dateMonth >= 1 && dateMonth <= 12) ? monthNames(dateMonth) : std::string();
  headerFields(6) = Str(dateYear);
  headerFields(7) = JulianCalendarDate(dayNumber) ? " OS" : "   ";
  std::string t;
  FormatSexagesimal(24, 1, utHours, 0, t);
  headerFields(3) = Trim(t);
  FormatLatitude(chartSite(kSiteLatitude), 0, t);
  headerFields(8) = Trim(t);
  FormatLongitude(chartSite(kSiteLongitude), 0, t);
  headerFields(9) = Trim(t);
}

void PrintPageHeader(const std::string& title) {
  if (cancelFlag) return;
  if (FileOutput()) {
    std::string name = UCase(chartName);
    PrintAt(name, 40 - static_cast<int>(name.size()) / 2);
    NewLines(1);
  }
  listingTitle = title;
  BuildChartHeaderFields();
  std::string chartLine = " " + Left(headerFields(1), 3) + " " + headerFields(5) + " " + Trim(headerFields(4)) + " " +
                          Trim(headerFields(6)) + RTrim(headerFields(7)) + (deltaTFlag ? "  UT " : "  ET ") +
                          headerFields(3) + "  Lat" + headerFields(8) + "  Lon" + headerFields(9);
  std::string header = "TAVIX " + chartLine + listingTitle;
  header = Space(CentreColumn(header)) + header;
  SetColour(Rgb(0, 0, 0));
  platform::SetTextBackColour(Rgb(255, 255, 192));
  platform::SetTextOpaque(true);
  textLineY = 0;
  if (header.size() < 80) header.append(80 - header.size(), ' ');
  PutText(header, -1);
  SetColour(kLightGrey);
  platform::SetTextBackColour(backColour);
  platform::SetTextOpaque(false);
  NewLines(2);
}

void AppendListingText(platform::Control& box, const std::string& text, std::int32_t colour) {
  if (colour >= 0)
    box.AppendColouredText(text, colour);
  else
    box.AppendText(text);
  if (!box.Scrolling() && box.LineCount() > (normalScreenFlag ? 25 : 27)) box.SetScrolling(true);
}

int LinesPerPage() {
  int e = 6;
  if (displayHeight > 959)
    e = 18;
  else if (displayHeight > 863)
    e = 13;
  int base = 0;
  int extra = 0;  // added on the extended screen
  int both = 0;   // added on either screen
  switch (menuCommand) {
    case kAspectarianCommand: base = 45; extra = 2 * e; break;
    case kProgressedCommand: base = 22; extra = e; break;
    case kSolarArcsCommand: case kPrimariesCommand: case kMidpointPicturesCommand: case kDegreeSymbolsCommand:
    case kFullDisplayCommand: case kTableOfHousesCommand: base = 23; extra = e; break;
    case kSolarReturnCommand: base = 21; extra = e - 1; break;
    case kMidpointPairsCommand: base = 22; extra = e; break;
    case kMidpointSequenceCommand: base = 72; extra = e + 12; break;
    case kPlanetaryWeightingCommand:
      base = 9;
      if (bodyCount > 10) both = e + 2;
      break;
    case kElementsAndQualitiesCommand: base = 29; extra = e; break;
    case kParanatellontasCommand: base = 26; extra = e; break;
    case kSpeculumCommand:
      base = 23;
      if (centaursFlag) extra = e; else both = e;
      break;
    case kEphemeridesCommand: base = 27; extra = e - 1; break;
    default: break;
  }
  int lines = base + both;
  if (normalScreenFlag)
    lines -= 1;
  else
    lines += extra;
  return lines;
}

void SetColour(std::int32_t colour) {
  currentColour = colour;
  platform::SetDrawColour(colour);
}

void SetTextFont(int size) {
  platform::SetSurfaceFont("terminal", size);
  if (size == 14) {
    lineHeight = 18;
    charWidth = 10;
  } else if (size == 9) {
    lineHeight = 12;
    charWidth = 8;
  }
}

}  // namespace tavix
