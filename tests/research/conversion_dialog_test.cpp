// The coordinates conversion dialog as a person uses it, one process per script (the actions of
// TAVIX_TEST_ACTIONS): typed values, the frames chosen after "from:", CONVERT and EXIT, and what
// the dialog shows and allows at each step. A click on EXIT first notes what the dialog shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <string>

#include "engine/state.h"
#include "interaction/dialog_kit.h"
#include "platform/platform.h"
#include "research/coordinates_conversion.h"
#include "tests/graphics/graphics_fixture.h"

namespace tavix {
namespace {

struct Shown {
  bool exited = false;
  std::string text3, text4, guia1a, guia3;
  std::string typed;  // the six boxes, joined by "|"
  std::map<std::string, bool> enabled, selected;
  bool notes = false;
};

const char* const kOptions[] = {"from_eqt_2000", "from_eqt_date", "from_zod_2000", "from_zod_date",
                                "to_eqt_2000",   "to_eqt_date",   "to_zod_2000",   "to_zod_date"};

Shown RunDialog(bool chart, double jd = 2447955.5 + 0.378819) {
  graphics_test::StartProgram();
  if (chart)
    graphics_test::MakeRadix(jd, 40 + 25 / 60.0, 3 + 42 / 60.0);
  else
    radixDayNumber = 0;
  static Shown shown;
  shown = Shown();
  platform::Bind("cmdQuit", platform::EventKind::Click, [](const platform::Event&) {
    auto caption = [](const char* name) { return platform::FindControl(name).Caption(); };
    shown.exited = true;
    shown.text3 = caption("text3");
    shown.text4 = caption("text4");
    shown.guia1a = caption("guia1a");
    shown.guia3 = caption("guia3");
    for (const char* box : {"Text_1a", "Text_1b", "Text_1c", "Text_2a", "Text_2b", "Text_2c"})
      shown.typed += platform::FindControl(box).Text() + "|";
    for (const char* o : kOptions) {
      shown.enabled[o] = platform::FindControl(o).Enabled();
      shown.selected[o] = platform::FindControl(o).Value() != 0;
    }
    shown.notes = platform::FindControl("of_date1").Visible() && platform::FindControl("of_date2").Visible();
    cmdQuit_Click();
  });
  menuCommand = 85;
  CoordinatesConversion();
  BindDialogEvents();
  EXPECT_FALSE(DialogOpen());
  return shown;
}

const std::string kDeg(1, char(248));

// The results the dialog must show for values typed into its boxes.
std::pair<std::string, std::string> Expected(double x, double y, CoordinateFrame from,
                                             CoordinateFrame to, bool j2000Obliquity = false) {
  ConvertCoordinates(from, to, x, y, j2000Obliquity);
  const bool equatorial = to == CoordinateFrame::EquatorJ2000 || to == CoordinateFrame::EquatorOfDate;
  return {FirstResultText(x, equatorial), SecondResultText(y)};
}

// Pollux (Meeus, example 13.a) typed box by box into the first pass.
TEST(ConversionDialog, ToTheEclipticOfJ2000) {
  const Shown s = RunDialog(true);
  ASSERT_TRUE(s.exited);
  EXPECT_EQ(s.text3, "23" + kDeg + "12'56\"3 Can");
  const auto e = Expected(15 * (7 + 45 / 60.0 + 18.946 / 3600), 28 + 1 / 60.0 + 34.26 / 3600,
                          CoordinateFrame::EquatorJ2000, CoordinateFrame::EclipticJ2000);
  EXPECT_EQ(s.text3, e.first);
  EXPECT_EQ(s.text4, e.second);
  EXPECT_EQ(s.guia3, "J2000 longitude");
  // A pass starts with every frame disabled and none chosen.
  for (const char* o : kOptions) {
    EXPECT_FALSE(s.enabled.at(o)) << o;
    EXPECT_FALSE(s.selected.at(o)) << o;
  }
}

// A second pass: "from:" again, new values typed over the first ones, the ecliptic of date to the
// equator of date.
TEST(ConversionDialog, ASecondPassWithNewValues) {
  const Shown s = RunDialog(true);
  ASSERT_TRUE(s.exited);
  const auto e = Expected(113 + 12 / 60.0 + 56.27 / 3600, -(6 + 41 / 60.0 + 3.01 / 3600),
                          CoordinateFrame::EclipticOfDate, CoordinateFrame::EquatorOfDate);
  EXPECT_EQ(s.typed, "113|12|56.27|-6|41|3.01|");
  EXPECT_EQ(s.text3, e.first);
  EXPECT_EQ(s.text4, e.second);
  EXPECT_EQ(s.guia1a, "apparent longitude of date");
  EXPECT_EQ(s.guia3, "apparent right ascension of date");
}

// Degrees, minutes, seconds and tenths of a result text ("27\xf856'09\"7 Cap"), degrees.
double TextDegrees(const std::string& t) {
  int d = 0, m = 0, sec = 0, tenths = 0;
  EXPECT_EQ(std::sscanf(t.c_str(), "%d\xf8%d'%d\"%d", &d, &m, &sec, &tenths), 4) << t;
  return d + m / 60.0 + (sec + tenths / 10.0) / 3600;
}

// Vega typed with "use the mean ecliptic of J2000" ticked, to the ecliptic of date on a chart of
// 18 May 2900: the J2000 obliquity and no nutation, 27 56'09.6" Cap and 61 43'41" by the worked
// example (a chart of mid-May 2900), six minutes of longitude from the result without the box
// (27 50'06.4").
TEST(ConversionDialog, TheJ2000ObliquityBoxIsRead) {
  const Shown s = RunDialog(true, 2780400.5);
  ASSERT_TRUE(s.exited);
  const double ra = 15 * (18 + 36 / 60.0 + 56.3 / 3600), dec = 38 + 47 / 60.0;
  const auto ticked =
      Expected(ra, dec, CoordinateFrame::EquatorJ2000, CoordinateFrame::EclipticOfDate, true);
  const auto plain =
      Expected(ra, dec, CoordinateFrame::EquatorJ2000, CoordinateFrame::EclipticOfDate, false);
  EXPECT_EQ(s.text3, ticked.first);
  EXPECT_EQ(s.text4, ticked.second);
  EXPECT_NE(s.text3, plain.first);
  ASSERT_NE(s.text3.find(" Cap"), std::string::npos) << s.text3;
  // The example's day in May is not given: a day moves the longitude by 0.14" of precession, and
  // half a second covers a few days. (Its latitude, 61 43'41", stands 0.6" from the reference's
  // frames by the same rule, which the conversion test checks to 0.05": not compared here.)
  EXPECT_NEAR(TextDegrees(s.text3), 27 + 56 / 60.0 + 9.6 / 3600, 0.5 / 3600) << s.text3;
  EXPECT_NEAR(TextDegrees(s.text4), 61 + 43 / 60.0 + 41 / 3600.0, 1.0 / 60) << s.text4;
  EXPECT_GT(std::fabs(TextDegrees(plain.first) - TextDegrees(s.text3)), 5 / 60.0) << plain.first;
  EXPECT_EQ(s.guia3, "apparent longitude of date");
}

TEST(ConversionDialog, ConvertWithoutATargetDoesNothing) {
  const Shown s = RunDialog(true);
  ASSERT_TRUE(s.exited);
  EXPECT_EQ(s.text3, "");
  EXPECT_EQ(s.text4, "");
  EXPECT_TRUE(s.selected.at("from_eqt_2000"));
}

TEST(ConversionDialog, WithoutAChartOnlyTheJ2000FramesAndTheNotes) {
  const Shown s = RunDialog(false);
  ASSERT_TRUE(s.exited);
  EXPECT_TRUE(s.notes);
  for (const char* o : {"from_eqt_date", "from_zod_date", "to_eqt_date", "to_zod_date"})
    EXPECT_FALSE(s.enabled.at(o)) << o;
  EXPECT_TRUE(s.enabled.at("from_zod_2000"));
  // The source's own frame cannot be the target.
  EXPECT_FALSE(s.enabled.at("to_zod_2000"));
  EXPECT_TRUE(s.enabled.at("to_eqt_2000"));
  EXPECT_EQ(s.guia1a, "J2000 longitude");
}

// A target chosen first loses its choice when the source of its own frame is chosen.
TEST(ConversionDialog, TheSourcesFrameCannotStayTheTarget) {
  const Shown s = RunDialog(true);
  ASSERT_TRUE(s.exited);
  EXPECT_TRUE(s.selected.at("from_eqt_date"));
  EXPECT_FALSE(s.selected.at("to_eqt_date"));
  EXPECT_FALSE(s.enabled.at("to_eqt_date"));
  for (const char* o : {"to_eqt_2000", "to_zod_2000", "to_zod_date"}) EXPECT_TRUE(s.enabled.at(o)) << o;
  EXPECT_FALSE(s.notes);
}

// Esc presses EXIT; letters typed into a box count 0.
TEST(ConversionDialog, EscapePressesExit) {
  const Shown s = RunDialog(true);
  EXPECT_TRUE(s.exited);
  EXPECT_EQ(s.typed, "abc|x1|0|0|0.0|0|");
  EXPECT_EQ(s.text3, "0" + kDeg + "00'00\"0 Ari");
}

// The close box ends the dialog as EXIT would.
TEST(ConversionDialog, TheCloseBoxEndsIt) {
  const Shown s = RunDialog(true);
  EXPECT_FALSE(s.exited);
}

}  // namespace
}  // namespace tavix
