// Linked into every test program that compares with the Swiss Ephemeris: before any test runs,
// the library must read its ephemeris files. Without them it quietly computes from its analytic
// theory, which agrees with the program far less well, so the comparisons must fail instead.
#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

class ReferenceFiles : public ::testing::Environment {
 public:
  void SetUp() override {
    swe_set_ephe_path(const_cast<char*>(TAVIX_REFERENCE_EPHE_DIR));
    for (int body : {SE_SUN, SE_MOON, SE_JUPITER}) {
      double x[6];
      char err[256] = {};
      const int flags = swe_calc(2451545.0, body, SEFLG_SWIEPH, x, err);
      ASSERT_TRUE(flags >= 0 && (flags & SEFLG_SWIEPH))
          << "the Swiss Ephemeris files are missing from " << TAVIX_REFERENCE_EPHE_DIR << ": " << err;
    }
  }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new ReferenceFiles);

}  // namespace
