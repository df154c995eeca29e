// The item format end to end, from an items file through the stream compiler to the reader:
// quotes keep blanks and are removed, comments and line ends are dropped, numbers take E and D
// exponents and round to even, the empty item is an item. (The format cases stand in the
// planetary-hour block of this test's stream.)

#include <gtest/gtest.h>

#include <string>

#include "tables/tables.h"

namespace {

using namespace tavix;

// Positions the stream on item n (1-based) of the format cases.
void AtCase(int n) {
  RestoreData(DataBlock::PlanetaryHours);
  for (int i = 1; i < n; ++i) ReadDataText();
}

TEST(ItemFormat, Texts) {
  ASSERT_EQ(RestorePointItems(DataBlock::PlanetaryHours), 14);
  const struct {
    int item;
    const char* text;
  } cases[] = {
      {1, "Moon     "},          // quoted: trailing blanks kept
      {2, "  lead and trail  "}, // leading and trailing blanks
      {3, "inner  blanks kept"}, // blanks inside need no quotes
      {4, "#not a comment"},     // an item that starts with '#', after two comment lines
      {5, ""},                   // the empty item
      {13, "crlf line"},         // the CR of a CR LF line end is dropped
      {14, ""},                  // quoted empty text
  };
  for (const auto& c : cases) {
    AtCase(c.item);
    EXPECT_EQ(ReadDataText(), c.text) << c.item;
  }
}

TEST(ItemFormat, Numbers) {
  AtCase(6);
  EXPECT_DOUBLE_EQ(ReadDataDouble(), -8.045039999382);
  EXPECT_EQ(ReadDataDouble(), 0.1352e9);
  EXPECT_EQ(ReadDataInt32(), 7);
  EXPECT_EQ(ReadDataDouble(), -1.75);

  const struct {
    int item;
    std::int32_t rounded;
  } rounding[] = {{10, 2}, {11, -4}, {12, 42}, {9, -2}, {8, 7}};
  for (const auto& r : rounding) {
    AtCase(r.item);
    EXPECT_EQ(ReadDataInt32(), r.rounded) << r.item;
    AtCase(r.item);
    EXPECT_EQ(ReadDataInt16(), r.rounded) << r.item;
  }
  AtCase(10);
  EXPECT_EQ(ReadDataDouble(), 2.5);
  AtCase(10);
  EXPECT_EQ(ReadDataSingle(), 2.5f);
  AtCase(12);
  EXPECT_EQ(ReadDataByte(), 42);
  // A text that is no number reads as 0.
  AtCase(1);
  EXPECT_EQ(ReadDataDouble(), 0.0);
}

TEST(ItemFormat, StreamEndsWithEmptyItems) {
  // The last block of this stream is the lunar rate terms; five empty items close it, and a
  // read past them gives empty items as well.
  RestoreData(DataBlock::DeltaT);
  for (long i = 0; i < RestorePointItems(DataBlock::DeltaT) - 1; ++i) ReadDataText();
  EXPECT_EQ(ReadDataText(), "806");  // row 80, column 6
  RestoreData(DataBlock::DeltaT);
  for (long i = 0; i < RestorePointItems(DataBlock::DeltaT) - 480; ++i) ReadDataText();
  EXPECT_EQ(ReadDataText(), "-1.4979");
  for (long i = 1; i < 480; ++i) ReadDataText();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(ReadDataText(), "");
}

}  // namespace
