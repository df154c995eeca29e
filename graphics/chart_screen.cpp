#include "graphics/chart_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/apparent_place.h"
#include "engine/borrowed_global.h"
#include "engine/constants.h"
#include "engine/state.h"
#include "platform/platform.h"
#include "interaction/end_of_output.h"
#include "output/formatting.h"
#include "output/main_window.h"
#include "output/menu_bar.h"
#include "output/page_header.h"
#include "output/palette.h"
#include "output/state.h"
#include "output/writer.h"
#include "tables/tables.h"
#include "chart/houses.h"
#include "chart/state.h"

namespace tavix {

double scaleX = 1.1;
double scaleY = 1.0;
double wheelScale = 1.0;
std::int32_t paperColour = kLightGrey;
bool radixAnglesFlag = false;
bool doubleWheelFlag = false;
bool innerWheelFlag = false;
bool mundaneWheelFlag = false;
bool azimuthWheelFlag = false;
bool obliqueWheelFlag = false;

namespace {

// The pen widths of the zodiac band round ring 88: the grey stroke of the UNEQUAL mode (and the
// house-space wheels), the sign arcs of the default mode.
constexpr int kBandStrokeWidth = 13;
constexpr int kSignArcWidth = 11;

// The body count of the chart, borrowed while the screen is open and put back when it closes.
std::optional<BorrowedGlobal<std::int32_t>> chartBodyCount;

// A full circle of ring k in the current pen.
void RingCircle(double k) {
  const double r = RingRadius(k);
  platform::DrawEllipse(centreX, centreY, RoundToInt(r * scaleX), RoundToInt(r), false);
}


// A line from the centre to ring k at a wheel angle.
void Spoke(double angle, double k) {
  std::int32_t x, y;
  PolarToScreen(angle, RingRadius(k), x, y);
  platform::DrawLine(centreX, centreY, x, y);
}

// An arc of ring k between two arc angles (counter-clockwise from 3 o'clock); a piece of no
// length is not drawn (the platform would take it for the whole circle).
void RingArc(double k, double start, double end) {
  if (start == end) return;
  const double r = RingRadius(k);
  platform::DrawArc(centreX, centreY, RoundToInt(r * scaleX), RoundToInt(r), start, end);
}

// The label of body b for the outer or the inner wheel (8 characters).
std::string WheelLabel(const Array2<double, 106, 12>& table, int b) {
  if (!innerWheelFlag) return bodyGlyphs(b) + bodyZodiacTexts(b);
  return bodyGlyphs(b) + ZodiacTextsOf(table(b, 1)).compact + "  ";
}

}  // namespace

namespace {

// The glyph font of the wheels: "tavix" 12 with CENTAUR GLYPHS, else "tavix32" 8.
void WheelGlyphFont(std::string& name, double& size) {
  name = centaurGlyphsFlag ? "tavix" : "tavix32";
  size = centaurGlyphsFlag ? 12 : 8;
}

}  // namespace

void SelectWheelGlyphFont() {
  std::string name;
  double size;
  WheelGlyphFont(name, size);
  platform::SetSurfaceFont(name, size);
}

void OpenChartScreen() {
  platform::ProcessPendingEvents();
  platform::ClearSurface(backColour);
  if (extendedScreenFlag) controls.win.Move(0, 0, displayHeight + 100, displayHeight - 100);
  scaleX = 1.1;
  wheelScale = 1.0;
  ReadClientGeometry();
  platform::SetClip(originX, originY, screenWidth + 1, screenHeight + 1);
  SelectWheelGlyphFont();
  if (menuCommand == kConstellationsCommand || menuCommand == kHorizonCommand) {
    backColour = kBlack;
    controls.win.SetBackColour(kBlack);
    platform::ClearSurface(kBlack);
  }
  if (whiteBackgroundFlag) {
    platform::SetDrawMode(platform::kCopyPenMode);
    paperColour = kWhite;
    platform::SetDrawColour(kWhite);
    platform::SetFillColour(kWhite);
    platform::DrawBox(originX, originY, screenWidth + 1, screenHeight + 1, true);
  } else {
    paperColour = kLightGrey;
  }
  // Copy pen: every element then takes the colour it is given (the blackness mode would draw the
  // figures drawn before a wheel sets its own mode in black).
  platform::SetDrawMode(platform::kCopyPenMode);
  controls.win.SetCaption(windowCaption);
  if (graphicFlag && menuCommand != kNatalChartCommand) scratchText = menuTexts(menuLayout(menuCommand));
  chartBodyCount.emplace(bodyCount);
  if (namedOnlyFlag && bodyCount > 10) bodyCount = 45;
  platform::SetClip(0, 0, screenWidth, screenHeight);
}

void CloseChartScreen() {
  if (centaursFlag && centaurGlyphsFlag) controls.cmdGlyph.SetVisible(true);
  if (!cancelFlag) WaitEndOfOutput();
  SetTextFont(14);
  // The count the chart had: a later wheel of the same chart draws the same bodies.
  chartBodyCount.reset();
  wheelScale = 1.0;
  platform::SetDrawMode(platform::kCopyPenMode);
  platform::SetTextOpaque(true);
  platform::SetDrawStyle(0);
  platform::SetDrawWidth(1);
  platform::ClearClip();
  platform::ProcessPendingEvents();
  InstallMenuBar();
  ToggleExtendedScreen();
  backColour = kBlack;
  controls.win.SetBackColour(kBlack);
  controls.win.SetForeColour(kLightGrey);
  controls.win.SetCaption(windowCaption);
  controls.cmdGlyph.SetVisible(false);
  platform::RefreshMainWindow();
}

double RingRadius(double k) {
  return (k + 3 - (innerWheelFlag ? 30 : 0)) * screenHeight / 100.0 * 0.5 * wheelScale;
}

void RingDisc(double k, std::int32_t colour, int fillStyle) {
  const double r = RingRadius(k);
  platform::SetDrawColour(colour);
  platform::SetFillColour(colour);
  platform::SetFillStyle(fillStyle);
  platform::DrawEllipse(centreX, centreY, RoundToInt(r * scaleX), RoundToInt(r), true);
  platform::SetFillStyle(1);
}

void PolarToScreen(double angle, double radius, std::int32_t& x, std::int32_t& y) {
  x = centreX - RoundToInt(scaleX * radius * std::cos(angle * kDeg));
  y = centreY - RoundToInt(radius * std::sin(angle * kDeg));
}

double WheelAngle(double longitude) {
  double L = longitude;
  double c = 0;
  if (radixAnglesFlag && !innerWheelFlag) {
    L = Norm360(L + chartConstants(kDisplayOffset));
    if (siderealFlag) c = -chartConstants(kDisplayOffset);
  }
  const double cuspOfI = radixAnglesFlag ? radixCuspTable(kCuspI) : cuspTable(kCuspI);
  if (unequalFlag) return Norm360(360 - Norm360(L - cuspOfI + c));
  const std::int32_t H = radixAnglesFlag ? RadixHouseOfLongitude(L) : HouseOfLongitude(L);
  const auto& offsets = radixAnglesFlag ? radixCuspOffsets : cuspOffsets;
  const double w = Norm360(offsets(H + 1) - offsets(H));
  const double t = Norm360(L - offsets(H) - cuspOfI + c) * 30 / w;
  signNumber = H;
  return Norm360(360 - t - (H - 1) * 30);
}

void DrawWheelRings() {
  platform::SetDrawMode(platform::kCopyPenMode);
  platform::SetTextOpaque(true);
  platform::SetDrawStyle(0);
  platform::SetDrawWidth(1);
  RingDisc(90, whiteBackgroundFlag ? kBlack : kYellow, 0);
  RingDisc(86, paperColour, whiteBackgroundFlag ? 8 : 38);
  platform::SetDrawStyle(2);
  platform::SetDrawWidth(1);
  platform::SetDrawColour(kBlack);
  platform::SetTextBackColour(paperColour);
  const bool equalSectors = !unequalFlag || mundaneWheelFlag || azimuthWheelFlag;
  for (int i = 1; i <= 12; ++i) {
    if (equalSectors) {
      platform::SetDrawColour(kDarkGrey);
      platform::SetDrawStyle(2);
      Spoke(30.0 * i, 86);
    } else {
      const bool angle = i == 1 || i == 4 || i == 7 || i == 10;
      platform::SetDrawColour(angle ? kBlack : kDarkGrey);
      platform::SetDrawStyle(angle ? 0 : 4);
      Spoke(360 - (radixAnglesFlag ? radixCuspOffsets(i) : cuspOffsets(i)), 86);
    }
  }
  platform::SetDrawStyle(0);
  if (!unequalFlag) DrawCuspTexts();
}

void DrawCuspTexts() {
  if ((menuCommand == kMundoscopeCommand || menuCommand == kDirectionsWheelCommand) && !obliqueWheelFlag) return;
  platform::SetDrawMode(platform::kCopyPenMode);
  platform::SetTextOpaque(true);
  const double r = RingRadius(unequalFlag ? 93 : 92);
  platform::SetDrawColour(whiteBackgroundFlag ? kBlack : kCyan);
  platform::SetTextBackColour(whiteBackgroundFlag ? kWhite : backColour);
  for (int i = 1; i <= 12; ++i) {
    const double angle = unequalFlag ? 360 - (radixAnglesFlag ? radixCuspOffsets(i) : cuspOffsets(i))
                                     : 360 - Norm360(30.0 * (i - 1));
    std::int32_t x, y;
    PolarToScreen(angle, r, x, y);
    y -= 7;
    const std::string text = Trim(radixAnglesFlag ? radixCuspTexts(i) : cuspTexts(i));
    const int len = static_cast<int>(text.size());
    switch (i) {
      case 1: x -= 10 * len - 12; break;
      case 2: x -= 10 * len - 8; y -= 4; break;
      case 3: x -= len * charWidth - 3; y -= 2; break;
      case 4: x -= 7 * len / 2; y += 3; break;
      case 5: x -= 2; y += 2; break;
      case 6: x -= 3; y -= 1; break;
      case 7: x -= 4; y += 2; break;
      case 8: x -= 2; y += 3; break;
      case 9: y += 2; break;
      case 10: x -= 7 * len / 2; break;
      default: x -= 8 * len; break;
    }
    platform::DrawText(x, y, text);
  }
}

void SortWheelObjects(std::int32_t n, std::int32_t stage) {
  // The ascending sort of the result list, read backwards.
  listCount = n;
  SortResultList();
  for (int i = 1, j = n; i < j; ++i, --j) {
    std::swap(listKeys(i), listKeys(j));
    std::swap(listOrder(i), listOrder(j));
  }
  for (int i = 1; i <= n; ++i) listLines(i) = listLines(stage + listOrder(i));
}

void PrepareWheelObjects(const Array2<double, 106, 12>& table, const BodySet<106>& computed, std::int32_t& n) {
  const bool zodiacal = houseMenuCommand == kZodiacalCommand;
  int skip = 103;
  int m;
  if (zodiacal) {
    m = std::max<int>(bodyCount, lunarApogeeMode > 0 ? 99 : 0);
  } else {
    const auto& cusps = radixAnglesFlag ? radixCuspTable : cuspTable;
    m = std::fabs(table(102, 1) - cusps(1)) < 0.0001 ? 101 : 102;
    if (std::fabs(table(100, 1) - cusps(4)) < 0.0001) skip = 100;
  }
  n = 0;
  for (int b = 1; b <= m; ++b) {
    // Only what the chart computed: the bodies up to bodyCount, then the node, the apogee and
    // the angles as their modes allow.
    if (b > bodyCount && b < kNodeBody) continue;
    if (!computed.Test(b)) continue;
    if (b == kNodeBody && lunarNodeMode == 0) continue;
    if (b == kApogeeBody && lunarApogeeMode == 0) continue;
    if (b == skip || !bodySelected.Test(b)) continue;
    ++n;
    listOrder(n) = n;
    listKeys(n) =
        zodiacal ? RoundToInt(10000 * (360 - Norm360(table(b, 1) + chartConstants(kDisplayOffset))))
                 : RoundToInt(10000 * WheelAngle(table(b, 1)));
    listLines(100 + n) = WheelLabel(table, b);
  }
  SortWheelObjects(n, 100);
}

namespace {

// Spreads the keys listKeys(order[0]), listKeys(order[1]), .. (sorted descending) as the label
// spreading does: a forward pass holding each key below 3600000 - hold and pushing the next one
// down to `need` below it, then a backward pass holding each key above `hold` and pushing the one
// before it up to `need` above it. need(upper, lower, fromUpper) gives the separation in key units
// of two neighbours, the upper one placed at its key (fromUpper) or the lower one at its key.
template <typename Need>
void SpreadKeys(const std::vector<int>& order, std::int32_t hold, const Need& need) {
  const int m = static_cast<int>(order.size());
  for (int j = 0; j + 1 < m; ++j) {
    std::int32_t& upper = listKeys(order[j]);
    std::int32_t& lower = listKeys(order[j + 1]);
    if (upper > 3600000 - hold) upper = 3600000 - hold;
    const std::int32_t g = need(order[j], order[j + 1], true);
    if (upper - lower < g) lower = upper - g;
  }
  for (int j = m - 1; j >= 1; --j) {
    std::int32_t& lower = listKeys(order[j]);
    std::int32_t& upper = listKeys(order[j - 1]);
    if (lower < hold) lower = hold;
    const std::int32_t g = need(order[j - 1], order[j], false);
    if (upper - lower < g) upper = lower + g;
  }
}

// A text box on the screen, [x1, x2) by [y1, y2) pixels.
struct TextBox {
  int x1, y1, x2, y2;
};

// Two boxes with less than `across` pixels of paper between them side by side and less than
// `down` pixels one above the other (a negative `down`: overlapping by more than that).
bool BoxesMeet(const TextBox& a, const TextBox& b, int across, int down) {
  return a.x1 < b.x2 + across && b.x1 < a.x2 + across && a.y1 < b.y2 + down && b.y1 < a.y2 + down;
}

// The five parts of a label (glyph, degrees, sign, minutes, motion) with their widths in the
// label font; a blank part is not drawn and has no box.
struct LabelParts {
  std::string text[5];
  int width[5] = {0, 0, 0, 0, 0};
  bool drawn[5] = {false, false, false, false, false};
};

// What the labels of one wheel share: the label ring's radius, the step in to the second ring,
// whether the motion line is written, and in the label font the height of a text line and the
// width of a blank (the least paper beside a text, so that two texts side by side never read as
// one; a text line's height holds its own space above and below).
struct LabelFrame {
  double r = 0;
  double ringStep = 0;
  bool motionLine = true;
  bool packed = false;
  int textHeight = 0;
  int blank = 2;
};

LabelParts PartsOfLabel(const std::string& label, bool motionLine) {
  LabelParts p;
  p.text[0] = Mid(label, 1, 1);
  p.text[1] = Mid(label, 2, 2);
  p.text[2] = Mid(label, 4, 1);
  p.text[3] = Mid(label, 5, 2);
  if (motionLine) p.text[4] = Mid(label, 7, 2);
  for (int k = 0; k < 5; ++k) {
    // A blank part (the motion label of a body in direct motion) shows nothing.
    p.drawn[k] = !Trim(p.text[k]).empty();
    if (p.drawn[k]) p.width[k] = platform::TextWidth(p.text[k]);
  }
  return p;
}

// Top-left corners of the five parts of a label at wheel angle a (degrees) on ring `ring`: written
// inward along the object's direction, the first line pushed out by the clock sector, each next
// line a text line further in, or as much further as keeps its box off the box of the line before
// (a glyph wider than the step, a slant that brings the lines together).
void LabelPartCorners(const LabelFrame& f, const LabelParts& p, double a, int ring, std::int32_t x[5],
                      std::int32_t y[5]) {
  const int s = 12 - RoundToInt(RoundToInt(a) / 30.0);
  const double cosA = std::cos(a * kDeg);
  const double r = f.r - ring * f.ringStep;
  double r1 = r;
  if (s >= 9 && s <= 11) r1 = r + 3 + 6 * std::fabs(cosA);
  else if (s == 0 || s == 12) r1 = r + 12;
  else if (s == 1 || s == 2) r1 = r + 14;
  else if (s == 3 || s == 4) r1 = r + 10;
  else if (s == 5) r1 = r + 5;
  else if (s == 6) r1 = r + 2;
  // The lines of a label stand a listing line apart; on the outer wheel of a double wheel, whose
  // room ends at the inner wheel's band, a line of their own font apart.
  const double line = f.packed ? std::min<double>(lineHeight, f.textHeight + 1) : lineHeight;
  const double steps[4] = {cosA + line, line, line, line - 1.0};
  auto corner = [&](int k, double radius) {
    PolarToScreen(a, radius, x[k], y[k]);
    if (k > 0) x[k] -= 4;
    y[k] -= charWidth;
  };
  // Two lines of the label are too close when they stand less than a blank apart side by side and
  // their boxes overlap by more than the two pixels of space a text line holds above and below.
  auto overlap = [&](int k, int j) {
    return BoxesMeet({x[k], y[k], x[k] + p.width[k], y[k] + f.textHeight},
                     {x[j], y[j], x[j] + p.width[j], y[j] + f.textHeight}, f.blank, -2);
  };
  double radius = r1;
  corner(0, radius);
  int last = p.drawn[0] ? 0 : -1;
  for (int k = 1; k < 5; ++k) {
    double next = radius - steps[k - 1];
    corner(k, next);
    if (p.drawn[k] && last >= 0)
      for (int more = 0; more < 4 * lineHeight && overlap(k, last); ++more) corner(k, --next);
    radius = next;
    if (p.drawn[k]) last = k;
  }
}

int LabelBoxes(const LabelFrame& f, const LabelParts& p, double a, int ring, TextBox boxes[5]) {
  std::int32_t x[5], y[5];
  LabelPartCorners(f, p, a, ring, x, y);
  int count = 0;
  for (int k = 0; k < 5; ++k)
    if (p.drawn[k]) boxes[count++] = {x[k], y[k], x[k] + p.width[k], y[k] + f.textHeight};
  return count;
}

// The boxes of two labels meet: less than a blank of paper between them side by side, or less
// than a pixel one above the other.
bool BoxSetsMeet(const LabelFrame& f, const TextBox* a, int na, const TextBox* b, int nb) {
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j)
      if (BoxesMeet(a[i], b[j], f.blank, 1)) return true;
  return false;
}

bool LabelsMeet(const LabelFrame& f, const LabelParts& p, double a, int ringP, const LabelParts& q, double b,
                int ringQ) {
  TextBox bp[5], bq[5];
  const int np = LabelBoxes(f, p, a, ringP, bp), nq = LabelBoxes(f, q, b, ringQ, bq);
  return BoxSetsMeet(f, bp, np, bq, nq);
}

// The least separation in degrees, at least `minimum`, at which label `lower` stands clear of
// label `upper` on the same ring: the upper one at wheel angle `anchor` and the lower one that far
// below it (fromUpper), or the lower one at `anchor` and the upper one that far above it.
double LabelSeparation(const LabelFrame& f, const LabelParts& upper, const LabelParts& lower, int ring,
                       double anchor, bool fromUpper, double minimum) {
  TextBox fixed[5], moving[5];
  const int nFixed = LabelBoxes(f, fromUpper ? upper : lower, anchor, ring, fixed);
  auto meet = [&](double d) {
    const int nMoving = LabelBoxes(f, fromUpper ? lower : upper, fromUpper ? anchor - d : anchor + d, ring, moving);
    return BoxSetsMeet(f, fixed, nFixed, moving, nMoving);
  };
  if (!meet(minimum)) return minimum;
  // Quarter-degree steps out to the first clear place, then halvings back to 0.01 degree.
  constexpr double kStep = 0.25, kFurthest = 90;
  double clear = minimum;
  while (clear < kFurthest && meet(clear)) clear += kStep;
  if (clear >= kFurthest) return kFurthest;
  double blocked = std::max(minimum, clear - kStep);
  while (clear - blocked > 0.01) {
    const double mid = (clear + blocked) / 2;
    (meet(mid) ? blocked : clear) = mid;
  }
  return clear;
}

// One arrangement of the labels: the true keys spread on `ringCount` rings with the label parts
// measured in the current font, each neighbours' separation multiplied by `share` (1, or less
// when the labels are squeezed evenly round a circle too small for them). Leaves the spread keys
// in listKeys and each label's ring in `rings`; tells whether every ring's labels fit between the
// holds at its ends.
bool ArrangeLabels(std::int32_t n, const std::vector<std::int32_t>& trueKeys, const LabelFrame& frame,
                   const std::vector<LabelParts>& parts, std::int32_t gap, int ringCount, double share,
                   std::vector<int>& rings) {
  rings.assign(n, 0);
  if (ringCount == 2) {
    // The inner ring takes its share of the labels by its circumference (at the minutes line):
    // label i goes in when floor(i p) steps up.
    const double outer = frame.r - 3 * lineHeight, inner = outer - frame.ringStep;
    const double p = inner / (outer + inner);
    for (int i = 1; i <= n; ++i)
      if (std::floor(i * p) > std::floor((i - 1) * p)) rings[i - 1] = 1;
  }
  for (int i = 1; i <= n; ++i) listKeys(i) = trueKeys[i];
  bool fits = true;
  for (int ring = 0; ring < ringCount; ++ring) {
    std::vector<int> order;
    for (int i = 1; i <= n; ++i)
      if (rings[i - 1] == ring) order.push_back(i);
    if (order.empty()) continue;
    // The gap, or where more labels stand on the ring than the gap lets go round it (over 90 on
    // the outer wheel, over 60 on the inner), the circle's share of each.
    const std::int32_t ringGap = std::min<std::int32_t>(gap, 3600000 / static_cast<std::int32_t>(order.size()));
    const double minimum = ringGap / 10000.0;
    const LabelParts& first = parts[order.front()];
    const LabelParts& last = parts[order.back()];
    // The holds at 0 and 360 degrees: half of what the last and the first label need across the
    // cusp of house I, as the two halves of the gap.
    double across = minimum;
    while (across < 90 && LabelsMeet(frame, last, across / 2, ring, first, -across / 2, ring)) across += 0.25;
    const std::int32_t hold = static_cast<std::int32_t>(std::ceil(across * share * 10000 / 2));
    auto need = [&](int upper, int lower, bool fromUpper) {
      // A pair already clear of each other stays as it is.
      const std::int32_t apart = listKeys(upper) - listKeys(lower);
      if (apart >= ringGap && !LabelsMeet(frame, parts[upper], listKeys(upper) / 10000.0, ring, parts[lower],
                                      listKeys(lower) / 10000.0, ring))
        return apart;
      const double anchor = listKeys(fromUpper ? upper : lower) / 10000.0;
      const double d = LabelSeparation(frame, parts[upper], parts[lower], ring, anchor, fromUpper, minimum);
      return static_cast<std::int32_t>(std::ceil(d * share * 10000));
    };
    // A neighbour's need depends on where the pair stands, so one pass each way may leave the
    // first label a little past its hold: the passes run again until the ring settles.
    bool settled = false;
    for (int round = 0; round < 4 && !settled; ++round) {
      SpreadKeys(order, hold, need);
      settled = order.size() < 2 || listKeys(order.front()) <= 3600000 - hold;
    }
    if (!settled) fits = false;
  }
  return fits;
}

// A box that reaches into the middle of the wheel: into the inner wheel for the outer labels of a
// double wheel (its disc with the band: in the UNEQUAL mode out to the ticks at its ring 91 and
// the grey stroke round its ring 88, else to its ring 90 and the sign arcs round ring 88; a label
// there stands on the band or under it), else into the header block.
bool BoxInTheMiddle(const TextBox& b) {
  if (doubleWheelFlag && !innerWheelFlag) {
    const double r =
        unequalFlag ? std::max(RingRadius(91 - 30), RingRadius(88 - 30) + kBandStrokeWidth / 2.0)
                    : std::max(RingRadius(90 - 30), RingRadius(88 - 30) + kSignArcWidth / 2.0);
    // The point of the box nearest the centre, in the wheel's unstretched measure.
    const double dx = (std::clamp(centreX, b.x1, b.x2 - 1) - centreX) / scaleX;
    const double dy = std::clamp(centreY, b.y1, b.y2 - 1) - centreY;
    return dx * dx + dy * dy < r * r;
  }
  return BoxesMeet(b, {centreX - 60, centreY - 50, centreX + 61, centreY + 56}, 1, 1);
}

// How an arrangement stands: no two labels meet (apart), and none reaches into the middle of the
// wheel (clear).
struct Standing {
  bool apart = true, clear = true;
};

// Whether every text of the labels lies inside the circle of `radius` pixels around the centre
// (the x shrunk by scaleX).
bool LabelsInside(std::int32_t n, const LabelFrame& frame, const std::vector<LabelParts>& parts,
                  const std::vector<int>& rings, double radius) {
  for (int i = 1; i <= n; ++i) {
    TextBox boxes[5];
    const int count = LabelBoxes(frame, parts[i], listKeys(i) / 10000.0, rings[i - 1], boxes);
    for (int k = 0; k < count; ++k) {
      const TextBox& b = boxes[k];
      const double dx = std::max(std::abs(b.x1 - centreX), std::abs(b.x2 - 1 - centreX)) / scaleX;
      const double dy = std::max(std::abs(b.y1 - centreY), std::abs(b.y2 - 1 - centreY));
      if (dx * dx + dy * dy >= radius * radius) return false;
    }
  }
  return true;
}

Standing HowLabelsStand(std::int32_t n, const LabelFrame& frame, const std::vector<LabelParts>& parts,
                        const std::vector<int>& rings) {
  Standing st;
  std::vector<std::array<TextBox, 5>> boxes(n + 1);
  std::vector<int> counts(n + 1, 0);
  for (int i = 1; i <= n; ++i) {
    counts[i] = LabelBoxes(frame, parts[i], listKeys(i) / 10000.0, rings[i - 1], boxes[i].data());
    for (int k = 0; k < counts[i]; ++k) st.clear = st.clear && !BoxInTheMiddle(boxes[i][k]);
  }
  for (int i = 1; i <= n && st.apart; ++i)
    for (int j = i + 1; j <= n && st.apart; ++j)
      st.apart = !BoxSetsMeet(frame, boxes[i].data(), counts[i], boxes[j].data(), counts[j]);
  return st;
}

// The text height and the blank of the current font, for the labels drawn in it.
void MeasureLabelFont(LabelFrame& f) {
  f.textHeight = platform::TextHeight();
  f.blank = std::max(2, platform::TextWidth(" "));
}

// The wheel's label ring, by mode and wheel.
LabelFrame FrameOfLabels() {
  LabelFrame f;
  f.r = RingRadius(76 - (unequalFlag ? 1 : 0) - (innerWheelFlag ? 3 : 0));
  f.motionLine = menuCommand != kMundoscopeCommand && !doubleWheelFlag;
  f.ringStep = (f.motionLine ? 5 : 4) * lineHeight;
  return f;
}

}  // namespace

void SpreadLabelKeys(std::int32_t n, std::int32_t gap) {
  std::vector<int> order;
  for (int i = 1; i <= n; ++i) order.push_back(i);
  SpreadKeys(order, gap / 2, [gap](int, int, bool) { return gap; });
}

LabelLayout LayOutWheelLabels(std::int32_t n) {
  LabelLayout layout;
  WheelGlyphFont(layout.fontName, layout.fontSize);
  layout.rings.assign(n, 0);
  if (n <= 0) return layout;
  const std::int32_t gap = innerWheelFlag ? 60000 : 40000;
  std::vector<std::int32_t> trueKeys(n + 1);
  for (int i = 1; i <= n; ++i) trueKeys[i] = listKeys(i);
  // The smallest listing font sets the least height of a label line.
  platform::SetSurfaceFont("terminal", 9);
  const int leastHeight = platform::TextHeight();
  LabelFrame frame = FrameOfLabels();
  std::vector<LabelParts> parts(n + 1);
  auto measure = [&](double size) {
    platform::SetSurfaceFont(layout.fontName, size);
    MeasureLabelFont(frame);
    for (int i = 1; i <= n; ++i) parts[i] = PartsOfLabel(listLines(i), frame.motionLine);
  };
  // The wheel's font, then one pixel smaller at a time (0.75 point) down to the least height.
  std::vector<double> sizes = {layout.fontSize};
  for (double size = layout.fontSize - 0.75; size > 1; size -= 0.75) {
    platform::SetSurfaceFont(layout.fontName, size);
    if (platform::TextHeight() < leastHeight) break;
    sizes.push_back(size);
  }
  // The first arrangement whose labels stand apart though one of them reaches into the middle of
  // the wheel (a wide glyph on a small window), kept in case no other serves.
  struct Kept {
    bool valid = false;
    double size = 0, ringStep = 0;
    std::vector<int> rings;
    std::vector<std::int32_t> keys;
  } kept;
  auto keep = [&](double size) {
    if (kept.valid) return;
    kept = {true, size, frame.ringStep, layout.rings, std::vector<std::int32_t>(n + 1)};
    for (int i = 1; i <= n; ++i) kept.keys[i] = listKeys(i);
  };
  // Tells whether the arrangement serves as it is; keeps it when its labels stand apart.
  auto serves = [&](int ringCount, double size) {
    if (!ArrangeLabels(n, trueKeys, frame, parts, gap, ringCount, 1.0, layout.rings)) return false;
    const Standing st = HowLabelsStand(n, frame, parts, layout.rings);
    if (st.apart && !st.clear) keep(size);
    return st.apart && st.clear;
  };
  bool done = false;
  for (double size : sizes) {
    measure(size);
    layout.fontSize = size;
    if ((done = serves(1, size))) break;
  }
  // At the smallest font, on a single wheel (which has room inward), a second ring a label's
  // length further in, or a little more where a wide glyph of it reaches out to the last line of
  // the ring outside.
  const double firstStep = frame.ringStep;
  // On the outer wheel of a double wheel, whose labels reach in to the inner wheel's band: in the
  // wheel's font, the lines of each label a line of that font apart, and the labels moved out
  // towards the dots a pixel at a time, while every label stays a pixel inside the dots' ring (the
  // paper's edge without dots).
  if (!done && doubleWheelFlag && !innerWheelFlag) {
    frame.packed = true;
    measure(sizes.front());
    layout.fontSize = sizes.front();
    const double outerEdge = unequalFlag ? RingRadius(83) - 3 : RingRadius(86) - 1;
    for (; frame.r < outerEdge; frame.r += 1) {
      if (!ArrangeLabels(n, trueKeys, frame, parts, gap, 1, 1.0, layout.rings)) continue;
      if (!LabelsInside(n, frame, parts, layout.rings, outerEdge)) break;
      const Standing st = HowLabelsStand(n, frame, parts, layout.rings);
      if ((done = st.apart && st.clear)) break;
    }
    if (!done) {
      frame = FrameOfLabels();
      measure(sizes.back());
      layout.fontSize = sizes.back();
    }
  }
  if (!doubleWheelFlag)
    for (double step = firstStep; !done && step <= firstStep + lineHeight; step += 3) {
      frame.ringStep = step;
      done = serves(2, layout.fontSize);
    }
  if (!done && kept.valid) {
    if (kept.size != layout.fontSize) measure(kept.size);
    layout.fontSize = kept.size;
    frame.ringStep = kept.ringStep;
    layout.rings = kept.rings;
    for (int i = 1; i <= n; ++i) listKeys(i) = kept.keys[i];
    done = true;
  }
  if (!done) {
    // No room for them all: the separations shrink together until the labels go round the
    // circle once, so that they stand evenly and in order.
    layout.apart = false;
    frame.ringStep = firstStep;
    const int ringCount = doubleWheelFlag ? 1 : 2;
    // The largest share that fits, to a hundredth, by halving.
    double fitting = 0, failing = 1;
    if (ArrangeLabels(n, trueKeys, frame, parts, gap, ringCount, 1, layout.rings)) fitting = failing = 1;
    while (failing - fitting > 0.01) {
      const double share = (fitting + failing) / 2;
      (ArrangeLabels(n, trueKeys, frame, parts, gap, ringCount, share, layout.rings) ? fitting : failing) = share;
    }
    ArrangeLabels(n, trueKeys, frame, parts, gap, ringCount, fitting, layout.rings);
  }
  layout.ringStep = frame.ringStep;
  layout.labelRadius = frame.r;
  layout.packed = frame.packed;
  SelectWheelGlyphFont();
  return layout;
}

void DrawObjectGlyphs(std::int32_t n) {
  platform::SetFillStyle(1);
  platform::SetDrawColour(kDeepBlue);
  platform::SetFillColour(kDeepBlue);
  if (unequalFlag) {
    const double r = RingRadius(innerWheelFlag ? 80 : 83);
    for (int i = 1; i <= n; ++i) {
      std::int32_t x, y;
      PolarToScreen(listKeys(i) / 10000.0, r, x, y);
      platform::DrawEllipse(x, y, 2, 2, true);
    }
  }
  const LabelLayout layout = LayOutWheelLabels(n);
  platform::SetDrawStyle(1);
  platform::SetDrawWidth(16);
  platform::SetDrawMode(platform::kMergePenMode);
  platform::SetDrawColour(kBlack);
  platform::SetTextBackColour(whiteBackgroundFlag ? kWhite : kSilver);
  platform::SetSurfaceFont(layout.fontName, layout.fontSize);
  LabelFrame frame = FrameOfLabels();
  frame.ringStep = layout.ringStep;
  frame.r = layout.labelRadius;
  frame.packed = layout.packed;
  MeasureLabelFont(frame);
  // The outer wheel's labels stand on their grey boxes, the inner wheel's on the wheel itself. A
  // label's boxes go down before its texts, so that where its lines come close (a wide glyph at a
  // slant) no box covers the text of the line before.
  const bool boxed = !innerWheelFlag;
  const std::int32_t labelBack = whiteBackgroundFlag ? kWhite : kSilver;
  for (int i = 1; i <= n; ++i) {
    const LabelParts parts = PartsOfLabel(listLines(i), frame.motionLine);
    std::int32_t x[5], y[5];
    LabelPartCorners(frame, parts, listKeys(i) / 10000.0, layout.rings[i - 1], x, y);
    if (boxed) {
      platform::SetDrawMode(platform::kCopyPenMode);
      platform::SetDrawStyle(0);
      platform::SetDrawWidth(1);
      platform::SetFillStyle(0);
      platform::SetDrawColour(labelBack);
      platform::SetFillColour(labelBack);
      for (int k = 0; k < 5; ++k)
        if (parts.drawn[k] && parts.width[k] > 0)
          platform::DrawBox(x[k], y[k], x[k] + parts.width[k] - 1, y[k] + frame.textHeight - 1, true);
      platform::SetFillStyle(1);
      platform::SetDrawStyle(1);
      platform::SetDrawWidth(16);
      platform::SetDrawMode(platform::kMergePenMode);
      platform::SetDrawColour(kBlack);
    }
    platform::SetTextOpaque(false);
    for (int k = 0; k < 5; ++k)
      if (parts.drawn[k]) platform::DrawText(x[k], y[k], parts.text[k]);
  }
  platform::SetTextOpaque(boxed);
  SelectWheelGlyphFont();
  platform::SetDrawMode(platform::kCopyPenMode);
  platform::SetDrawStyle(0);
  platform::SetDrawWidth(1);
}

void DrawZodiacBand() {
  if (!unequalFlag) {
    for (int i = 1; i <= 12; ++i) {
      double B;
      if (!siderealFlag) {
        B = Norm360(30.0 * i) - chartConstants(kDisplayOffset);
      } else {
        double S = 3.9466667;
        for (int j = 1; j <= i; ++j) S += constellationWidths(j);
        B = Norm360(std::fabs(chartConstants(kSiderealOffset) - 360) + S);
      }
      listKeys(i) = RoundToInt(Norm360(180 - WheelAngle(B)));
    }
    listKeys(13) = listKeys(1);
    platform::SetDrawColour(kBlack);
    platform::SetDrawMode(platform::kMergePenMode);
    platform::SetDrawStyle(0);
    if (whiteBackgroundFlag) {
      platform::SetDrawMode(platform::kCopyPenMode);
      platform::SetDrawColour(kLightGrey);
      platform::SetDrawWidth(11);
      RingCircle(88);
      platform::SetDrawColour(kBlack);
      platform::SetDrawWidth(1);
      RingCircle(90);
      RingCircle(86);
    }
    platform::SetDrawWidth(1);
    RingCircle(90);
    platform::SetDrawColour(kPaleBlue);
    platform::SetDrawWidth(kSignArcWidth);
    for (int i = 1; i <= 11; i += 2) {
      const double start = listKeys(i), end = listKeys(i + 1);
      if (end < start) {
        RingArc(88, 0, end);
        RingArc(88, start, 360);
      } else {
        RingArc(88, start, end);
      }
    }
    platform::SetDrawWidth(1);
    platform::SetDrawMode(platform::kCopyPenMode);
    return;
  }
  platform::SetDrawColour(kLightGrey);
  platform::SetDrawStyle(1);
  platform::SetDrawWidth(kBandStrokeWidth);
  RingCircle(88);
  if (whiteBackgroundFlag) {
    platform::SetDrawMode(platform::kCopyPenMode);
    platform::SetDrawColour(kBlack);
    platform::SetDrawStyle(0);
    platform::SetDrawWidth(1);
    RingCircle(90);
  }
  platform::SetDrawMode(platform::kBlacknessMode);
  platform::SetDrawStyle(0);
  platform::SetDrawWidth(1);
  for (int d = 0; d <= 360; ++d) {
    const double angle =
        (mundaneWheelFlag || azimuthWheelFlag) ? d : WheelAngle(d - chartConstants(kDisplayOffset));
    std::int32_t x1, y1, x2, y2;
    PolarToScreen(angle, RingRadius(91), x1, y1);
    PolarToScreen(angle, RingRadius(d % 30 == 0 ? 79 : 86), x2, y2);
    platform::DrawLine(x1, y1, x2, y2);
  }
  platform::SetDrawMode(platform::kCopyPenMode);
  DrawCuspTexts();
}

std::int32_t CentredTextX() {
  return centreX - RoundToInt(3.7 * static_cast<double>(workString.size()));
}

void DrawWheelHeader(const std::string& label) {
  const int x0 = centreX - 60, y0 = centreY - 50;
  // On white paper the box is left out: the paper shows through.
  if (!whiteBackgroundFlag) {
    platform::SetDrawMode(platform::kCopyPenMode);
    platform::SetDrawColour(kSilver);
    platform::SetFillColour(kSilver);
    platform::SetFillStyle(38);
    platform::DrawBox(x0, y0, x0 + 120, y0 + 105, true);
    platform::SetFillStyle(1);
  }
  platform::SetTextOpaque(true);
  auto centred = [](int dy, const std::string& text) {
    workString = text;
    platform::DrawText(CentredTextX(), centreY + dy, workString);
  };
  platform::SetDrawColour(kBlack);
  platform::SetTextBackColour(kPeach);
  centred(-46, label);
  platform::SetSurfaceFont("fixedsys", 9);
  platform::SetTextBackColour(whiteBackgroundFlag ? kWhite : kSilver);
  centred(-33, chartName.empty() ? std::string("no name") : chartName);
  BuildChartHeaderFields();
  centred(-20, Trim(headerFields(4)) + " " + Left(headerFields(5), 3) + " " + Trim(headerFields(6)));
  centred(-7, Trim(headerFields(3) + " UT"));
  if (menuCommand != kHeliocentricCommand) {
    centred(6, headerFields(8) + "/" + headerFields(9));
    std::string t;
    FormatSexagesimal(24, 1, ramc / 15, 0, t);
    centred(19, "TS " + Trim(t));
  }
  if (menuCommand == kOktotoposCommand)
    centred(32, "CAMPANUS");
  else if (menuCommand == kNatalChartCommand || mundaneWheelFlag || obliqueWheelFlag)
    centred(32, UCase(Trim(houseSystemNames(houseSystem))));
  platform::SetSurfaceFont("tavix32", 8);
}

}  // namespace tavix
