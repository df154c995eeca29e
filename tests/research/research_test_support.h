// What the tests of the research tools share: the reduction of an angle or time difference, and
// the fixture that points the Swiss Ephemeris at its files for a suite.
#pragma once

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

namespace research_test {

// x reduced into -h/2..h/2.
inline double Reduce(double x, double h) {
  double r = std::fmod(x, h);
  if (r > h / 2) r -= h;
  if (r < -h / 2) r += h;
  return r;
}

// A suite compared with the Swiss Ephemeris: its files set once, the library closed at the end.
class ReferenceSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { swe_set_ephe_path(const_cast<char*>(TAVIX_REFERENCE_EPHE_DIR)); }
  static void TearDownTestSuite() { swe_close(); }
};

}  // namespace research_test
