/*
 * Checks the listing writer's page header, column printing, file redirection and page-length rule.
 * The writer takes its settings from shared globals and leaves its results there, so each test
 * sets flags, calls the writer, then reads the globals back. PrintAt fills lineBuffer, and
 * NewLines moves that line to textBuffer, or to the open output channel when redirectFlag is set.
 * The fixture resets most of this state before each test, while the platform and its main window
 * are set up once for the suite.
 */
#include "output/writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/basic.h"
#include "common/text_file.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "output/formatting.h"
#include "output/page_header.h"
#include "output/state.h"
#include "tables/tables.h"

namespace tavix {
namespace {

class Writer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Static storage keeps argc and argv alive after this function returns, in case the toolkit
    // holds on to them.
    static int argc = 1;
    static char name[] = "writer_test";
    static char* argv[] = {name, nullptr};
    ASSERT_TRUE(platform::Initialise(argc, argv));
    platform::CreateMainWindow("Win_1", "test").Move(0, 0, 800, 620);
  }
  void SetUp() override {
    const char* days[] = {"", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // The name tables are filled from index 1; the empty entry 0 only aligns the arrays with that
    // numbering.
    for (int d = 1; d <= 7; ++d) weekdayNames(d) = days[d];
    const char* months[] = {"", "January", "February", "March", "April", "May", "June", "July", "August",
                            "September", "October", "November", "December"};
    for (int m = 1; m <= 12; ++m) monthNames(m) = months[m];
    lineWidth = 80;
    lineBuffer = Space(80);
    textBuffer.clear();
    textBoxModeFlag = false;
    redirectFlag = false;
    printerOutputFlag = false;
    cancelFlag = false;
    deltaTFlag = true;
    gregorianFlag = true;
    centreX = 400;
    SetTextFont(14);
    chartName = "Madrid";
    DateToDayNumber(5, 3, 1990);
    // DateToDayNumber leaves a whole date in dayNumber, so the time is added afterwards as a
    // fraction of a day: 9h05m30s is about 0.3788.
    dayNumber += (9 + 5.0 / 60 + 30.0 / 3600) / 24;
    chartSite(kSiteLatitude) = 40 + 25.0 / 60;
    // West longitude is positive here: 3.7 degrees prints as Lon3w42.
    chartSite(kSiteLongitude) = 3 + 42.0 / 60;
  }
};

const std::string kHeader = "TAVIX  Mon March 5 1990  UT 9h05m30s  Lat40n25  Lon3w42  RADIX";

TEST_F(Writer, PageHeaderOfTheWindow) {
  PrintPageHeader("  RADIX");
  // The header has 62 characters, so (80 - 62) / 2 gives 9 blanks on the left, and the padding
  // below adds 9 on the right.
  std::string expected = Space((80 - static_cast<int>(kHeader.size())) / 2) + kHeader;
  expected += Space(80 - static_cast<int>(expected.size()));
  EXPECT_EQ(textBuffer, expected + Space(80) + "\r\n" + Space(80) + "\r\n");
  EXPECT_EQ(textLineY, 2 * lineHeight);
  EXPECT_EQ(listingTitle, "  RADIX");
  EXPECT_EQ(headerFields(7), "   ");
  deltaTFlag = false;
  textBuffer.clear();
  PrintPageHeader("  RADIX");
  EXPECT_NE(textBuffer.find("  ET 9h05m30s"), std::string::npos);
}

TEST_F(Writer, NothingWhileCancelledOrInTextBoxMode) {
  cancelFlag = true;
  PrintPageHeader("  RADIX");
  EXPECT_EQ(textBuffer, "");
  cancelFlag = false;
  textBoxModeFlag = true;
  // SetUp leaves textLineY alone, so it gets a known value for the check below.
  textLineY = 0;
  PrintPageHeader("  RADIX");
  // In text-box mode the header is neither drawn nor kept, and the text line does not move.
  EXPECT_EQ(textBuffer.find("TAVIX"), std::string::npos);
  EXPECT_EQ(textLineY, 0);
}

TEST_F(Writer, ColumnsSignsAndBufferLength) {
  PrintAt("ab" + Chr(248) + Chr(179), 3);
  EXPECT_EQ(Left(lineBuffer, 7), "   ab" + Chr(176) + "|");
  PrintAt("xyz", 78);  // beyond the end: drawn, but the buffer keeps 80 characters
  EXPECT_EQ(lineBuffer.size(), 80u);
  // Columns count from 0: x and y take columns 78 and 79, and z falls off the end.
  EXPECT_EQ(Right(lineBuffer, 2), "xy");
  // At the centre column the text is centred, without the extra column.
  PrintAt("mid", centreX);
  EXPECT_EQ(Mid(lineBuffer, CentreColumn("mid"), 3), "mid");
  NewLines(1);
  EXPECT_EQ(Left(textBuffer, 7), "   ab" + Chr(176) + "|");
  EXPECT_EQ(lineBuffer, Space(80));
}

TEST_F(Writer, FileOutputCarriesTheChartNameAndConvertedText) {
  // A name of this run's own: two runs on one machine never share the file.
  std::string path = ::testing::TempDir() + "/writer_output_" + std::to_string(::getpid()) + ".txt";
  // The channel opens in append mode, so a leftover file would shift the line numbers checked
  // below.
  std::remove(path.c_str());
  redirectFlag = true;
  outputFilePath = path;
  ASSERT_TRUE(outputChannel.Open(path, TextChannel::Mode::Append));
  PrintPageHeader("  RADIX");
  PrintAt("12" + Chr(248) + "30", 4);
  NewLines(1);
  // Closed before reading, so that everything written has reached the file.
  outputChannel.Close();
  redirectFlag = false;
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines(path, lines));
  ASSERT_GE(lines.size(), 4u);
  // Half the line less half of the six-letter name gives 37 blanks; the file has this extra line
  // above the header.
  EXPECT_EQ(lines[0], Space(40 - 3) + "MADRID");
  EXPECT_EQ(Trim(lines[1]), kHeader);
  EXPECT_EQ(lines[2], "");
  // The literal is split because a hex escape would otherwise take in the digits 3 and 0.
  EXPECT_EQ(lines[3], "    12\xb0" "30");  // the degree sign of the file is the ANSI one
  EXPECT_EQ(textBuffer, "");                // redirected text does not collect
  std::remove(path.c_str());
}

TEST_F(Writer, LinesPerPage) {
  // For command 41, the extended screen gives 9 lines instead of 8, and 45 bodies add 8 more to
  // either. Command 16 yields 0.
  struct { int command; bool extended; int height; int bodies; bool centaurs; int lines; } cases[] = {
      {17, true, 800, 10, false, 45 + 12}, {17, false, 800, 10, false, 44}, {19, true, 900, 10, false, 22 + 13},
      {25, true, 1000, 10, false, 21 + 17}, {32, true, 800, 10, false, 72 + 18}, {41, true, 800, 10, false, 9},
      {41, false, 800, 10, false, 8},       {41, true, 800, 45, false, 9 + 8}, {41, false, 800, 45, false, 8 + 8},
      {46, false, 800, 10, false, 22 + 6}, {46, false, 800, 10, true, 22},     {46, true, 800, 10, true, 29},
      {84, true, 800, 10, false, 27 + 5},   {16, true, 800, 10, false, 0},
  };
  for (auto c : cases) {
    // Each row sets all five inputs, so nothing carries over from the row before.
    menuCommand = c.command;
    normalScreenFlag = !c.extended;
    displayHeight = c.height;
    bodyCount = c.bodies;
    centaursFlag = c.centaurs;
    EXPECT_EQ(LinesPerPage(), c.lines) << c.command << " " << c.extended << " " << c.height;
  }
}

}  // namespace
}  // namespace tavix
