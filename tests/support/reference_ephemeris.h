// The Swiss Ephemeris as the reference of the engine's tests: its files, and calls that fail
// instead of falling back. Without its files the library quietly computes from its own analytic
// theory, which agrees with the engine far less well; a reference test must then fail.
#pragma once

#include <gtest/gtest.h>
#include <swephexp.h>

#include <string>

#include "tests/support/engine_test_support.h"

namespace engine_test {

inline constexpr double kArcsec = 1.0 / 3600.0;  // degrees

// Sets the folder of the reference's files and checks that the library reads them: a Sun, a Moon
// and a planet at J2000 computed from the files. Use as ASSERT_TRUE(UseReferenceFiles()).
inline ::testing::AssertionResult UseReferenceFiles() {
  swe_set_ephe_path(TAVIX_SWE_EPHE_DIR);
  for (int body : {SE_SUN, SE_MOON, SE_JUPITER}) {
    double x[6];
    char err[256] = {};
    const int flags = swe_calc(2451545.0, body, SEFLG_SWIEPH, x, err);
    if (flags < 0 || !(flags & SEFLG_SWIEPH))
      return ::testing::AssertionFailure()
             << "the reference's ephemeris files are missing from " << TAVIX_SWE_EPHE_DIR << ": "
             << err;
  }
  return ::testing::AssertionSuccess();
}

// The fixture of a reference test: the engine's state reset, the reference's files in use.
class ReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    ASSERT_TRUE(UseReferenceFiles());
  }
};

// swe_calc from the files: fails the test (and returns false) on an error or a fall-back to the
// analytic theory.
inline bool ReferenceCalc(double jdEt, int body, int flags, double x[6]) {
  char err[256] = {};
  const int got = swe_calc(jdEt, body, flags | SEFLG_SWIEPH, x, err);
  if (got < 0 || !(got & SEFLG_SWIEPH)) {
    ADD_FAILURE() << "reference body " << body << " at JD " << jdEt << " not from the files: " << err;
    return false;
  }
  return true;
}

// swe_fixstar2 from the files, the star named as the reference's catalogue names it (",alTau").
inline bool ReferenceStar(const std::string& star, double jdEt, int flags, double x[6]) {
  char name[64] = {};
  star.copy(name, sizeof name - 1);
  char err[256] = {};
  const int got = swe_fixstar2(name, jdEt, flags | SEFLG_SWIEPH, x, err);
  if (got < 0 || !(got & SEFLG_SWIEPH)) {
    ADD_FAILURE() << "reference star " << star << " at JD " << jdEt << ": " << err;
    return false;
  }
  return true;
}

}  // namespace engine_test
