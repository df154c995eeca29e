// The coordinates conversion against the Swiss Ephemeris (one direction in its four frames at
// three epochs) and Meeus's example 13.a, the chain through the source's own plane shown wrong,
// and the typed values and result texts at their edges.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "common/basic.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/state.h"
#include "engine/vectors.h"
#include "output/state.h"
#include "research/coordinates_conversion.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/support/reference_ephemeris.h"

namespace tavix {
namespace {

using F = CoordinateFrame;

using engine_test::AngleDiff;
using engine_test::kArcsec;

// Arc between two directions, arcseconds.
double Separation(double x1, double y1, double x2, double y2) {
  return std::hypot(AngleDiff(x1, x2) * std::cos(y1 * kDeg), y1 - y2) / kArcsec;
}

struct Direction {
  double x[5];  // by frame
  double y[5];
};

// Mars of an instant in the reference's four frames: equator and ecliptic, of J2000 (mean) and of
// date (true).
Direction ReferenceMars(double jdUt) {
  const int flags[5] = {0, SEFLG_EQUATORIAL | SEFLG_J2000 | SEFLG_NONUT, SEFLG_EQUATORIAL, SEFLG_J2000 | SEFLG_NONUT,
                        0};
  Direction d{};
  char err[256];
  for (int f = 1; f <= 4; ++f) {
    double r[6];
    EXPECT_GE(swe_calc_ut(jdUt, SE_MARS, flags[f] | SEFLG_SWIEPH, r, err), 0) << err;
    d.x[f] = r[0];
    d.y[f] = r[1];
  }
  return d;
}

class Conversion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    graphics_test::StartProgram();
    swe_set_ephe_path(const_cast<char*>(TAVIX_SWE_EPHE_DIR));
  }
};

// The chain of the source's own plane: precession in it, then the obliquity of date between
// equator and ecliptic, then nutation by the radix's matrix or by x +- delta-psi.
void OwnPlaneChain(F from, F to, double& x, double& y) {
  const bool fromEq = from == F::EquatorJ2000 || from == F::EquatorOfDate;
  const bool toEq = to == F::EquatorJ2000 || to == F::EquatorOfDate;
  const bool from2000 = from == F::EquatorJ2000 || from == F::EclipticJ2000;
  const bool to2000 = to == F::EquatorJ2000 || to == F::EclipticJ2000;
  Vector3 v;
  PolarToVector(x, y, 1, v);
  const int set = fromEq ? 2 : 1;
  if (from2000 && !to2000) ApplyFrameMatrix(8, set, v);
  if (to2000 && !from2000) ApplyFrameMatrix(4, set, v);
  if (fromEq && !toEq) RotateByObliquity(-1, v);
  if (toEq && !fromEq) RotateByObliquity(1, v);
  double r;
  VectorToPolar(v, x, y, r);
  if (from2000 != to2000) {
    if (toEq) {
      if (from2000)
        MatrixTimesVector(v, radixNutationMatrix);
      else
        TransposeTimesVector(v, radixNutationMatrix);
      VectorToPolar(v, x, y, r);
    } else {
      x += from2000 ? chartConstants(kNutationInLongitude) : -chartConstants(kNutationInLongitude);
    }
  }
}

TEST_F(Conversion, AllTwelvePairsAgreeWithTheReferenceAtThreeEpochs) {
  double worst = 0, worstOwnPlane = 1e9;
  for (double jd : {2378496.5 + 0.3, 2447955.5 + 0.378819, 2506331.5 + 0.7}) {  // 1800, 1990, 2150
    graphics_test::MakeRadix(jd, 40.42, 3.7);
    const Direction ref = ReferenceMars(jd);
    double ownPlaneLargest = 0;
    for (int from = 1; from <= 4; ++from)
      for (int to = 1; to <= 4; ++to) {
        if (from == to) continue;
        double x = ref.x[from], y = ref.y[from];
        ConvertCoordinates(F(from), F(to), x, y);
        // The two precession models (IAU 2006 here, Vondrak 2011 there) part by under 0.01" within
        // these centuries, the two nutation series (IAU 2000B, 2000A) by 1 mas, and the
        // reference's J2000 frame holds the frame bias of ICRS (0.02") where ours is the mean
        // equator of J2000: 0.05".
        const double e = Separation(x, y, ref.x[to], ref.y[to]);
        EXPECT_LT(e, 0.05) << "jd " << jd << " frames " << from << " to " << to;
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 360);
        worst = std::max(worst, e);
        double xo = ref.x[from], yo = ref.y[from];
        OwnPlaneChain(F(from), F(to), xo, yo);
        ownPlaneLargest = std::max(ownPlaneLargest, Separation(xo, yo, ref.x[to], ref.y[to]));
      }
    // The chain through the source's own plane misses by arcseconds at every epoch.
    EXPECT_GT(ownPlaneLargest, 4.0) << jd;
    worstOwnPlane = std::min(worstOwnPlane, ownPlaneLargest);
  }
  std::printf("[ report ] 12 pairs at 3 epochs within %.3f\"; the chain of the source's plane off by %.1f\" or more\n",
              worst, worstOwnPlane);
}

// Meeus, Astronomical Algorithms (1998), example 13.a: Pollux, alpha 7h45m18.946s, delta
// +28 01'34.26", gives lambda 113.215630, beta 6.684170 on the J2000 obliquity 23.4392911.
// Ours is 23 26'21.406" (IAU 2006), 0.042" smaller, which moves beta by at most that and lambda
// by that times tan(beta) / cos(beta) (0.005"), beside Meeus's rounding to 1e-6 degree.
TEST_F(Conversion, MeeusExample13aWithAndWithoutAChart) {
  for (bool chart : {true, false}) {
    if (chart)
      graphics_test::MakeRadix(2447955.5 + 0.378819, 40.42, 3.7);
    else
      radixDayNumber = 0;
    double x = FirstCoordinate("7", "45", "18.946", true), y = SecondCoordinate("28", "1", "34.26");
    ConvertCoordinates(F::EquatorJ2000, F::EclipticJ2000, x, y);
    EXPECT_NEAR(x, 113.215630, 0.01 * kArcsec) << chart;
    EXPECT_NEAR(y, 6.684170, 0.05 * kArcsec) << chart;
    EXPECT_EQ(FirstResultText(x, false), "23" + std::string(1, char(248)) + "12'56\"3 Can");
    ConvertCoordinates(F::EclipticJ2000, F::EquatorJ2000, x, y);
    EXPECT_NEAR(x, 15 * (7 + 45 / 60.0 + 18.946 / 3600), 1e-9);
    EXPECT_EQ(FirstResultText(x, true), "7h45m18s9");
  }
}

TEST(TypedValues, ALeadingMinusMakesTheSecondCoordinateNegative) {
  const struct {
    const char *d, *m, *s;
    double value;
  } cases[] = {{"-0", "30", "0", -0.5},
               {" -0", "0.0", "36", -0.01},
               {"0", "30", "0", 0.5},
               {"-23", "26", "21.4", -(23 + 26 / 60.0 + 21.4 / 3600)},
               {"12", "0.0", "0", 12}};
  for (const auto& c : cases) EXPECT_NEAR(SecondCoordinate(c.d, c.m, c.s), c.value, 1e-12) << c.d;
  EXPECT_NEAR(FirstCoordinate("6", "0.0", "0", true), 90, 1e-12);
  EXPECT_NEAR(FirstCoordinate("359", "59", "59.99", false), 359 + 59 / 60.0 + 59.99 / 3600, 1e-12);
}

TEST_F(Conversion, ResultLongitudesStayWithinTheirSigns) {
  degreeSign = Chr(248);  // as the main loop leaves it
  const std::string deg(1, char(248));
  const struct {
    double x;
    const char* text;
  } cases[] = {{0,
                "0"
                "\xf8"
                "00'00\"0 Ari"},
               {359.999999,
                "0"
                "\xf8"
                "00'00\"0 Ari"},
               {29.999999,
                "0"
                "\xf8"
                "00'00\"0 Tau"},
               {300.5,
                "0"
                "\xf8"
                "30'00\"0 Aqu"},
               {359.99,
                "29"
                "\xf8"
                "59'24\"0 Pis"},
               // Just below the round-up band of the twentieth of a second: still in their sign.
               {29.9999,
                "29"
                "\xf8"
                "59'59\"6 Ari"},
               {59.99998,
                "29"
                "\xf8"
                "59'59\"9 Tau"}};
  for (const auto& c : cases) EXPECT_EQ(FirstResultText(c.x, false), c.text) << c.x;
  EXPECT_EQ(SecondResultText(-0.5), "-0" + deg + "30'00\"0");
}

// A longitude of date just past the equinox, taken to the J2000 ecliptic on a day of positive
// nutation in longitude: the result stays in 0..360, where x - delta-psi alone goes below 0.
TEST_F(Conversion, TheEclipticLongitudeWrapsAtTheEquinox) {
  graphics_test::MakeRadix(2447955.5 + 0.378819, 40.42, 3.7);
  ASSERT_GT(chartConstants(kNutationInLongitude), 0);
  // The longitude of date that precession alone takes to half the nutation in longitude.
  Vector3 v;
  PolarToVector(0, 0, 1, v);
  ApplyFrameMatrix(4, 1, v);
  double p, b, r;
  VectorToPolar(v, p, b, r);
  const double input = std::remainder(chartConstants(kNutationInLongitude) / 2 - p, 360.0) + 360;
  double x = input, y = 0;
  ConvertCoordinates(F::EclipticOfDate, F::EclipticJ2000, x, y);
  EXPECT_GE(x, 0);
  EXPECT_LT(x, 360);
  const std::string text = FirstResultText(x, false);
  EXPECT_EQ(text.front(), '2') << text;
  EXPECT_NE(text.find(" Pis"), std::string::npos) << text;
  double xo = input, yo = 0;
  OwnPlaneChain(F::EclipticOfDate, F::EclipticJ2000, xo, yo);
  EXPECT_LT(xo, 0);
}

// "use the mean ecliptic of J2000" ticked: the frames of date without nutation and every turn
// between equator and ecliptic by the J2000 obliquity. Against the reference's mean frames of
// Mars (SEFLG_NONUT) and swe_cotrans by the reference's own J2000 obliquity: precession in the
// source's plane gives the reference's mean frame of date or of J2000 of that plane, and the turn
// to the other plane is swe_cotrans by that obliquity.
TEST_F(Conversion, TheJ2000ObliquityBoxTurnsByItAndDropsNutation) {
  double worst = 0;
  double eps2000[6];
  char err[256] = "";
  ASSERT_GE(swe_calc_ut(2451545.0, SE_ECL_NUT, 0, eps2000, err), 0) << err;
  const double e0 = eps2000[1];  // mean obliquity of J2000
  // 1800, 1990, 2150 and 2900 (the reference's analytical theory there; the frames do not
  // depend on it).
  for (double jd : {2378496.5 + 0.3, 2447955.5 + 0.378819, 2506331.5 + 0.7, 2780263.5 + 0.4}) {
    graphics_test::MakeRadix(jd, 40.42, 3.7);
    // Mars in the reference's mean frames: 1 equator of J2000, 2 equator of date, 3 ecliptic of
    // J2000, 4 ecliptic of date.
    const int flags[5] = {0, SEFLG_EQUATORIAL | SEFLG_J2000, SEFLG_EQUATORIAL, SEFLG_J2000, 0};
    double mx[5], my[5];
    for (int f = 1; f <= 4; ++f) {
      double r[6];
      ASSERT_GE(swe_calc_ut(jd, SE_MARS, flags[f] | SEFLG_NONUT | SEFLG_SWIEPH, r, err), 0) << err;
      mx[f] = r[0];
      my[f] = r[1];
    }
    // The target of a source's plane after precession, in the target's plane by swe_cotrans.
    const auto turned = [&](int inPlane, bool toEquator, double& x, double& y) {
      double in[3] = {mx[inPlane], my[inPlane], 1}, out[3];
      swe_cotrans(in, out, toEquator ? -e0 : e0);
      x = out[0];
      y = out[1];
    };
    for (int from = 1; from <= 4; ++from)
      for (int to = 1; to <= 4; ++to) {
        if (from == to) continue;
        const bool fromEq = from <= 2, toEq = to <= 2;
        const bool toDate = to % 2 == 0;
        // The source's plane at the target's epoch: the frame whose reference values are the
        // precessed direction.
        const int plane = (fromEq ? 1 : 3) + (toDate ? 1 : 0);
        double ex = mx[plane], ey = my[plane];
        if (fromEq != toEq) turned(plane, toEq, ex, ey);
        double x = mx[from], y = my[from];
        ConvertCoordinates(F(from), F(to), x, y, true);
        // The precession models part by under 0.01" in these centuries and by under 0.1" in
        // 2900 (IAU 2006 here, Vondrak 2011 there); the reference's J2000 frame holds the frame
        // bias of ICRS (0.02"): 0.15", beside a tenth of a second printed.
        const double e = Separation(x, y, ex, ey);
        EXPECT_LT(e, jd > 2700000 ? 0.15 : 0.05)
            << "jd " << jd << " frames " << from << " to " << to;
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 360);
        worst = std::max(worst, e);
      }
    // Between the frames of date, or between those of J2000, no precession: the box changes
    // the turn only, by the obliquity's change since J2000 (0.01 degree a century and more).
    double x = mx[2], y = my[2], xt = mx[2], yt = my[2];
    ConvertCoordinates(F::EquatorOfDate, F::EclipticOfDate, x, y, true);
    ConvertCoordinates(F::EquatorOfDate, F::EclipticOfDate, xt, yt, false);
    if (std::fabs(jd - 2451545) > 36525) {
      EXPECT_GT(Separation(x, y, xt, yt), 10) << jd;
    }
  }
  std::printf("[ report ] J2000 obliquity: 12 pairs at 4 epochs within %.3f\"\n", worst);
}

}  // namespace
}  // namespace tavix
