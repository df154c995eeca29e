// The constellation of a position against the test positions that Roman (1987, PASP 99, 695;
// CDS catalogue VI/42, its ReadMe) published with the boundaries: positions of the equinox
// B1950.0, each well inside its constellation.
#include <gtest/gtest.h>

#include <string>

#include "engine/stars.h"
#include "engine/state.h"
#include "tests/support/engine_test_support.h"

namespace {

using namespace tavix;

TEST(ConstellationOf, RomansTestPositions) {
  engine_test::ResetEngineState();
  // B1950.0 = Julian Day 2433282.4235.
  engine_test::SetInstant(engine_test::DayNumberOfJd(2433282.4235));
  const struct {
    double raHours, dec;
    const char* abbreviation;
  } cases[] = {
      {9.0, 65.0, "UMa"},     {23.5, -20.0, "Aqr"},       {5.12, 9.12, "Ori"},  {9.4555, -19.9, "Hya"},
      {12.8888, 22.0, "Com"}, {15.6687, -12.1234, "Lib"}, {19.0, -40.0, "CrA"}, {6.2222, -81.1234, "Men"},
  };
  for (const auto& c : cases) {
    std::string abbreviation = "?";
    ConstellationOf(c.raHours * 15, c.dec, abbreviation);
    EXPECT_EQ(abbreviation, c.abbreviation) << c.raHours << "h " << c.dec;
  }
}

}  // namespace
