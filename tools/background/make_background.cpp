// Draws "ancient.bmp", the background picture of the tall screen: an astrolabe engraved in dark
// blue-grey and faded gold on black, dim enough that light grey text stays readable over it.
// Plain C++: a small anti-aliased rasteriser and a 24-bit BMP writer.
//
// Usage: make_background <output file>
// The picture is written beside the output under a temporary name, read back and checked (size,
// header, contrast against light grey text, amount drawn), and only then renamed.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/support/tool_support.h"

namespace {

using namespace tavix::tools;

constexpr int pictureWidth = 470;
constexpr int pictureHeight = 655;
constexpr int rowBytes = (pictureWidth * 3 + 3) / 4 * 4;
constexpr std::uintmax_t fileBytes = 54 + std::uintmax_t{rowBytes} * pictureHeight;

constexpr double pi = 3.14159265358979323846;
constexpr double degree = pi / 180.0;

struct Colour {
  double r, g, b;
};

struct Point {
  double x, y;
};

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }
double Length(Point a) { return std::hypot(a.x, a.y); }

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// Palette: blue-greys of the plate, the gold of the rete and the limb, the dark metal.
constexpr Colour black{0, 0, 0};
constexpr Colour metal{13, 16, 23};
constexpr Colour plateMetal{9, 12, 18};
constexpr Colour steel{46, 58, 78};
constexpr Colour steelDim{30, 38, 52};
constexpr Colour steelFaint{21, 27, 37};
constexpr Colour gold{104, 84, 49};
constexpr Colour goldDim{74, 60, 36};
constexpr Colour goldDark{36, 29, 17};
constexpr Colour starLight{96, 96, 90};

// Distance from p to the segment a..b.
double SegmentDistance(Point p, Point a, Point b) {
  const Point ab = b - a, ap = p - a;
  const double len2 = ab.x * ab.x + ab.y * ab.y;
  double t = len2 > 0 ? (ap.x * ab.x + ap.y * ab.y) / len2 : 0.0;
  t = Clamp01(t);
  return Length(p - (a + ab * t));
}

class Canvas {
 public:
  Canvas() : pixels_(std::size_t{pictureWidth} * pictureHeight, black) {}

  // Coverage of a pixel centre by the current clip region (1 everywhere when none is set).
  std::function<double(Point)> clip;

  // Paints every pixel of the box with the colour at the coverage the shape function gives.
  template <class Shape>
  void Paint(double x0, double y0, double x1, double y1, Colour c, double opacity, Shape shape) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(pictureWidth - 1, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(pictureHeight - 1, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
      for (int x = ix0; x <= ix1; ++x) {
        const Point p{x + 0.5, y + 0.5};
        double a = shape(p);
        if (a <= 0.0) continue;
        if (clip) a *= clip(p);
        if (a <= 0.0) continue;
        Colour& d = pixels_[std::size_t{static_cast<unsigned>(y)} * pictureWidth + x];
        a *= opacity;
        d.r += (c.r - d.r) * a;
        d.g += (c.g - d.g) * a;
        d.b += (c.b - d.b) * a;
      }
  }

  void Ring(Point c, double r, double width, Colour colour, double opacity = 1.0) {
    const double e = r + width;
    Paint(c.x - e, c.y - e, c.x + e, c.y + e, colour, opacity, [&](Point p) {
      return Clamp01(width / 2 + 0.5 - std::fabs(Length(p - c) - r));
    });
  }

  void Disc(Point c, double r, Colour colour, double opacity = 1.0) {
    Paint(c.x - r, c.y - r, c.x + r, c.y + r, colour, opacity,
          [&](Point p) { return Clamp01(r + 0.5 - Length(p - c)); });
  }

  // The band between two concentric circles.
  void Annulus(Point c, double inner, double outer, Colour colour, double opacity = 1.0) {
    Paint(c.x - outer, c.y - outer, c.x + outer, c.y + outer, colour, opacity, [&](Point p) {
      const double d = Length(p - c);
      return std::min(Clamp01(outer + 0.5 - d), Clamp01(d - inner + 0.5));
    });
  }

  void Line(Point a, Point b, double width, Colour colour, double opacity = 1.0) {
    const double e = width;
    Paint(std::min(a.x, b.x) - e, std::min(a.y, b.y) - e, std::max(a.x, b.x) + e,
          std::max(a.y, b.y) + e, colour, opacity,
          [&](Point p) { return Clamp01(width / 2 + 0.5 - SegmentDistance(p, a, b)); });
  }

  // One stroke along a polyline, painted once per pixel so that joints do not darken.
  void Stroke(const std::vector<Point>& points, double width, Colour colour, double opacity = 1.0) {
    if (points.size() < 2) return;
    double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const Point& q : points) {
      x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
      x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    Paint(x0 - width, y0 - width, x1 + width, y1 + width, colour, opacity, [&](Point p) {
      double d = 1e9;
      for (std::size_t i = 1; i < points.size(); ++i)
        d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
      return Clamp01(width / 2 + 0.5 - d);
    });
  }

  // A filled polygon, edges anti-aliased by their distance.
  void Fill(const std::vector<Point>& polygon, Colour colour, double opacity = 1.0) {
    double x0 = polygon[0].x, y0 = polygon[0].y, x1 = x0, y1 = y0;
    for (const Point& q : polygon) {
      x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
      x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    Paint(x0, y0, x1, y1, colour, opacity, [&](Point p) {
      bool inside = false;
      double d = 1e9;
      for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
          inside = !inside;
        d = std::min(d, SegmentDistance(p, a, b));
      }
      return inside ? Clamp01(0.5 + d) : Clamp01(0.5 - d);
    });
  }

  const Colour& At(int x, int y) const {
    return pixels_[std::size_t{static_cast<unsigned>(y)} * pictureWidth + x];
  }

 private:
  std::vector<Colour> pixels_;
};

std::vector<Point> Bezier(Point p0, Point p1, Point p2, Point p3, int steps = 16) {
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps, u = 1 - t;
    points.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) +
                     p3 * (t * t * t));
  }
  return points;
}

// The point at distance r and angle a (degrees, counter-clockwise from 3 o'clock) from c.
Point Polar(Point c, double r, double a) {
  return {c.x + r * std::cos(a * degree), c.y - r * std::sin(a * degree)};
}

// Deterministic noise, so that every build draws the same picture.
struct Random {
  std::uint32_t state = 20240611u;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  }
};

// ---- Glyphs: strokes in a box of -1..1 with y up; drawn turned so that their top points along
// a given direction. ----

using Glyph = std::vector<std::vector<Point>>;

std::vector<Point> GArc(double cx, double cy, double r, double from, double to) {
  std::vector<Point> points;
  const int steps = 14;
  for (int i = 0; i <= steps; ++i) {
    const double a = (from + (to - from) * i / steps) * degree;
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return points;
}

std::vector<Point> GBez(Point p0, Point p1, Point p2, Point p3) { return Bezier(p0, p1, p2, p3, 12); }

// The twelve signs, Aries first.
std::array<Glyph, 12> SignGlyphs() {
  std::array<Glyph, 12> g;
  g[0] = {{{0, -0.95}, {0, 0.35}}, GArc(-0.42, 0.35, 0.42, 0, 205), GArc(0.42, 0.35, 0.42, 180, -25)};
  g[1] = {GArc(0, -0.4, 0.5, 0, 360), GArc(0, 0.72, 0.62, 200, 340)};
  g[2] = {{{-0.38, -0.7}, {-0.38, 0.7}},
          {{0.38, -0.7}, {0.38, 0.7}},
          GArc(0, 2.5, 1.75, 243, 297),
          GArc(0, -2.5, 1.75, 63, 117)};
  g[3] = {GArc(-0.45, 0.32, 0.24, 0, 360), GBez({-0.45, 0.56}, {0.05, 0.8}, {0.6, 0.62}, {0.9, 0.2}),
          GArc(0.45, -0.32, 0.24, 0, 360),
          GBez({0.45, -0.56}, {-0.05, -0.8}, {-0.6, -0.62}, {-0.9, -0.2})};
  g[4] = {GArc(-0.5, -0.42, 0.27, 0, 360), GBez({-0.28, -0.3}, {-0.6, 0.4}, {-0.15, 1.0}, {0.25, 0.75}),
          GBez({0.25, 0.75}, {0.65, 0.5}, {0.25, -0.2}, {0.3, -0.55}),
          GBez({0.3, -0.55}, {0.35, -1.0}, {0.85, -0.95}, {0.9, -0.6})};
  g[5] = {{{-0.8, 0.45}, {-0.8, -0.8}},
          GBez({-0.8, 0.25}, {-0.7, 0.75}, {-0.3, 0.75}, {-0.3, 0.25}),
          {{-0.3, 0.25}, {-0.3, -0.8}},
          GBez({-0.3, 0.25}, {-0.2, 0.75}, {0.2, 0.75}, {0.2, 0.25}),
          GBez({0.2, 0.25}, {0.2, -0.6}, {0.85, -0.6}, {0.75, -0.1}),
          GBez({0.75, -0.1}, {0.6, 0.3}, {0.3, -0.5}, {0.45, -1.0})};
  g[6] = {{{-0.85, -0.62}, {0.85, -0.62}},
          {{-0.85, -0.18}, {-0.36, -0.18}},
          GArc(0, 0.1, 0.45, 218, -38),
          {{0.36, -0.18}, {0.85, -0.18}}};
  g[7] = {{{-0.85, 0.45}, {-0.85, -0.75}},
          GBez({-0.85, 0.25}, {-0.75, 0.75}, {-0.35, 0.75}, {-0.35, 0.25}),
          {{-0.35, 0.25}, {-0.35, -0.75}},
          GBez({-0.35, 0.25}, {-0.25, 0.75}, {0.15, 0.75}, {0.15, 0.25}),
          GBez({0.15, 0.25}, {0.15, -0.5}, {0.4, -0.8}, {0.85, -0.55}),
          {{0.85, -0.55}, {0.55, -0.4}},
          {{0.85, -0.55}, {0.7, -0.85}}};
  g[8] = {{{-0.8, -0.8}, {0.8, 0.8}},
          {{0.8, 0.8}, {0.15, 0.8}},
          {{0.8, 0.8}, {0.8, 0.15}},
          {{-0.55, 0.05}, {0.05, -0.55}}};
  g[9] = {{{-0.9, 0.65}, {-0.55, 0.75}, {-0.35, -0.55}, {-0.1, 0.75}},
          GBez({-0.1, 0.75}, {0.1, -0.2}, {0.2, -0.6}, {0.5, -0.6}),
          GArc(0.5, -0.3, 0.3, -90, 200),
          GBez({0.22, -0.4}, {0.1, -0.9}, {-0.3, -1.0}, {-0.5, -0.8})};
  g[10] = {{{-0.9, 0.2}, {-0.6, 0.5}, {-0.3, 0.2}, {0.0, 0.5}, {0.3, 0.2}, {0.6, 0.5}, {0.9, 0.2}},
           {{-0.9, -0.4}, {-0.6, -0.1}, {-0.3, -0.4}, {0.0, -0.1}, {0.3, -0.4}, {0.6, -0.1}, {0.9, -0.4}}};
  g[11] = {GArc(-1.45, 0, 1.0, -48, 48), GArc(1.45, 0, 1.0, 132, 228), {{-0.62, 0}, {0.62, 0}}};
  return g;
}

// Roman numerals from I, V and X strokes with small serifs.
Glyph RomanNumeral(int n) {
  static const char* const texts[] = {"",    "I",   "II", "III", "IV", "V",  "VI",
                                      "VII", "VIII", "IX", "X",   "XI", "XII"};
  const std::string text = texts[n];
  double width = 0.0;
  for (char ch : text) width += (ch == 'I' ? 0.32 : 0.78) + 0.14;
  width -= 0.14;
  Glyph glyph;
  double x = -width / 2;
  for (char ch : text) {
    if (ch == 'I') {
      glyph.push_back({{x + 0.16, -1}, {x + 0.16, 1}});
      glyph.push_back({{x, 1}, {x + 0.32, 1}});
      glyph.push_back({{x, -1}, {x + 0.32, -1}});
      x += 0.32 + 0.14;
    } else if (ch == 'V') {
      glyph.push_back({{x, 1}, {x + 0.39, -1}, {x + 0.78, 1}});
      x += 0.78 + 0.14;
    } else {
      glyph.push_back({{x, 1}, {x + 0.78, -1}});
      glyph.push_back({{x, -1}, {x + 0.78, 1}});
      x += 0.78 + 0.14;
    }
  }
  return glyph;
}

// Draws a glyph centred at c, size half-height s, its top towards the screen angle `up`.
void DrawGlyph(Canvas& canvas, const Glyph& glyph, Point c, double s, double up, double width,
               Colour colour, double opacity = 1.0) {
  // Glyph x runs along up - 90 degrees, glyph y along up.
  const Point ex = Polar({0, 0}, 1, up - 90), ey = Polar({0, 0}, 1, up);
  for (const auto& stroke : glyph) {
    std::vector<Point> points;
    for (const Point& q : stroke) points.push_back(c + ex * (q.x * s) + ey * (q.y * s));
    canvas.Stroke(points, width, colour, opacity);
  }
}

// ---- The astrolabe ----

constexpr Point centre{235, 398};
constexpr double limbOuter = 216;   // edge of the mater
constexpr double limbInner = 178;   // inside edge of the limb; the plate's edge
constexpr double obliquity = 23.44;
constexpr double latitude = 48.0;   // the plate's latitude
constexpr double reteTurn = 38.0;   // turn of the rete, degrees

// Plate scale: the tropic of Capricorn falls on the plate's edge.
const double projectionK = limbInner / std::tan((90 + obliquity) / 2 * degree);

// Distance from the pole of a point at a declination (degrees) in the polar stereographic
// projection from the south pole.
double ProjectedRadius(double declination) {
  return projectionK * std::tan((90 - declination) / 2 * degree);
}

// Screen point of right ascension ra and declination dec (degrees) on the rete.
Point RetePoint(double ra, double dec) { return Polar(centre, ProjectedRadius(dec), reteTurn + ra); }

// Right ascension and declination of an ecliptic longitude (degrees).
void EclipticToEquator(double lambda, double& ra, double& dec) {
  const double e = obliquity * degree, l = lambda * degree;
  ra = std::atan2(std::cos(e) * std::sin(l), std::cos(l)) / degree;
  dec = std::asin(std::sin(e) * std::sin(l)) / degree;
}

// Circle of a plate through two points of the vertical meridian at signed heights y1, y2 above
// the centre (screen up positive).
struct Circle {
  Point c;
  double r;
};
Circle MeridianCircle(double y1, double y2) {
  return {{centre.x, centre.y - (y1 + y2) / 2}, std::fabs(y1 - y2) / 2};
}

// Height above the centre of the meridian point at polar distance p (degrees, measured from
// the pole towards the south point, which lies towards the top of the instrument).
double MeridianHeight(double p) { return projectionK * std::tan(p / 2 * degree); }

// Altitude circle of the plate (altitude h degrees).
Circle Almucantar(double h) {
  const double zenith = 90 - latitude, z = 90 - h;
  return MeridianCircle(MeridianHeight(zenith + z), MeridianHeight(zenith - z));
}

void DrawBackdropStars(Canvas& canvas) {
  Random random;
  int placed = 0;
  for (int tries = 0; placed < 150 && tries < 5000; ++tries) {
    const Point p{random.Next() * pictureWidth, random.Next() * pictureHeight};
    const double brightness = random.Next();
    if (Length(p - centre) < limbOuter + 8) continue;
    if (p.y < centre.y - limbOuter + 20 && std::fabs(p.x - centre.x) < 120) continue;
    const double size = 0.35 + 0.5 * brightness * brightness;
    canvas.Disc(p, size, starLight, 0.25 + 0.5 * brightness * brightness);
    ++placed;
  }
}

// Inside test for a polygon (even-odd rule).
bool Inside(const std::vector<Point>& polygon, Point p) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

// A spiral scroll of a few turns, drawn outwards from its eye.
std::vector<Point> Scroll(Point eye, double startAngle, double turns, double growth, double sign) {
  std::vector<Point> points;
  const int steps = static_cast<int>(turns * 48);
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / 48;
    points.push_back(Polar(eye, 1.5 + growth * t, startAngle + sign * 360 * t));
  }
  return points;
}

// The throne and the shackle above the mater.
void DrawThrone(Canvas& canvas) {
  const Point ringCentre{centre.x, 38};
  // Shackle: a ring through a small loop at the top of the throne.
  canvas.Ring(ringCentre, 21, 6.5, goldDark);
  canvas.Ring(ringCentre, 24.2, 1.1, gold);
  canvas.Ring(ringCentre, 17.8, 1.1, goldDim);
  canvas.Disc({centre.x, 66}, 8.5, goldDark);
  canvas.Ring({centre.x, 66}, 8.5, 1.2, gold);
  canvas.Ring({centre.x, 66}, 3.5, 1.0, goldDim);

  // Outline: scallops between cusps, from the loop down to the limb on each side.
  const Point cusps[] = {{8, 73}, {30, 98}, {62, 128}, {90, 166}, {116, 214}};
  auto side = [&](double sign, double inset) {
    std::vector<Point> path;
    for (std::size_t i = 0; i + 1 < std::size(cusps); ++i) {
      const Point a{centre.x + sign * (cusps[i].x - inset), cusps[i].y + inset * 0.6};
      const Point b{centre.x + sign * (cusps[i + 1].x - inset), cusps[i + 1].y + inset * 0.6};
      const Point d = b - a;
      const double l = Length(d);
      // Bulge outwards (away from the middle line and upwards).
      const Point normal = Point{sign * d.y, -sign * d.x} * (1.0 / l);
      const double bulge = l * 0.28;
      std::vector<Point> lobe = Bezier(a, a + d * 0.2 + normal * bulge, a + d * 0.8 + normal * bulge, b, 14);
      path.insert(path.end(), lobe.begin() + (path.empty() ? 0 : 1), lobe.end());
    }
    return path;
  };
  std::vector<Point> outline = side(1, 0);
  std::vector<Point> left = side(-1, 0);
  std::reverse(left.begin(), left.end());
  outline.push_back({centre.x + 116, 260});
  outline.push_back({centre.x - 116, 260});
  outline.insert(outline.end(), left.begin(), left.end());
  canvas.Fill(outline, metal);
  // Engraved hatching inside the throne, above the limb.
  canvas.clip = [&](Point p) {
    return Inside(outline, p) && Length(p - centre) > limbOuter ? 1.0 : 0.0;
  };
  for (double d = -300; d < 300; d += 4.0)
    canvas.Line({centre.x + d - 100, 60}, {centre.x + d + 100, 260}, 0.7, steelFaint);
  canvas.clip = [&](Point p) { return Length(p - centre) > limbOuter - 1 ? 1.0 : 0.0; };
  canvas.Stroke(side(1, 0), 1.4, gold);
  canvas.Stroke(side(-1, 0), 1.4, gold);
  canvas.Stroke(side(1, 9), 0.8, goldDim, 0.8);
  canvas.Stroke(side(-1, 9), 0.8, goldDim, 0.8);

  // Medallion with a rosette of eight petals.
  const Point m{centre.x, 132};
  canvas.Disc(m, 19, plateMetal);
  canvas.Ring(m, 19, 1.2, gold);
  canvas.Ring(m, 15.5, 0.7, goldDim);
  for (int i = 0; i < 8; ++i) {
    const double a = 22.5 + 45.0 * i;
    const Point tipPoint = Polar(m, 13, a);
    const Point side1 = Polar(m, 7, a + 20), side2 = Polar(m, 7, a - 20);
    std::vector<Point> petal = Bezier(Polar(m, 2.5, a), side1, Polar(tipPoint, 2.5, a + 90), tipPoint, 10);
    std::vector<Point> other = Bezier(tipPoint, Polar(tipPoint, 2.5, a - 90), side2, Polar(m, 2.5, a), 10);
    petal.insert(petal.end(), other.begin() + 1, other.end());
    canvas.Fill(petal, goldDark);
    canvas.Stroke(petal, 0.8, gold);
  }
  canvas.Disc(m, 2.6, goldDim);
  // Eight-pointed star above the medallion.
  const Point st{centre.x, 94};
  for (int i = 0; i < 8; ++i)
    canvas.Line(Polar(st, 1.2, 45.0 * i), Polar(st, i % 2 ? 4.0 : 8.0, 45.0 * i), 0.9, gold, 0.9);
  // Scrolls of foliage flanking the medallion.
  for (double sign : {1.0, -1.0}) {
    canvas.Stroke(Bezier({centre.x + sign * 19, 136}, {centre.x + sign * 34, 146},
                         {centre.x + sign * 42, 160}, {centre.x + sign * 56, 158}, 16),
                  1.0, goldDim);
    canvas.Stroke(Scroll({centre.x + sign * 60, 150}, sign > 0 ? 270 : 270, 1.6, 5.0, sign), 1.0,
                  goldDim);
    canvas.Stroke(Bezier({centre.x + sign * 17, 122}, {centre.x + sign * 28, 108},
                         {centre.x + sign * 36, 104}, {centre.x + sign * 44, 110}, 16),
                  0.9, goldDim);
    canvas.Stroke(Scroll({centre.x + sign * 45, 117}, 90, 1.3, 4.6, -sign), 0.9, goldDim);
  }
  // An engraved band along the top of the limb, dotted.
  canvas.clip = [&](Point p) {
    return Inside(outline, p) && Length(p - centre) > limbOuter ? 1.0 : 0.0;
  };
  canvas.Ring(centre, limbOuter + 13, 0.8, goldDim);
  canvas.Ring(centre, limbOuter + 19, 0.8, goldDim);
  for (int i = -9; i <= 9; ++i) canvas.Disc(Polar(centre, limbOuter + 16, 90 + 3.2 * i), 0.9, goldDim);
  canvas.clip = nullptr;
}

void DrawLimb(Canvas& canvas) {
  canvas.Disc(centre, limbOuter, metal);
  // Faint engraved hatching in the numeral band.
  canvas.clip = [](Point p) {
    const double d = Length(p - centre);
    return d > limbInner + 20 && d < limbOuter - 3 ? 1.0 : 0.0;
  };
  for (double d = -500; d < 500; d += 3.5)
    canvas.Line({centre.x + d - 230, centre.y - 230}, {centre.x + d + 230, centre.y + 230}, 0.6,
                steelFaint, 0.8);
  canvas.clip = nullptr;

  canvas.Ring(centre, limbOuter, 1.6, gold);
  canvas.Ring(centre, limbOuter - 3.5, 0.8, goldDim);
  canvas.Ring(centre, limbInner + 20, 1.0, goldDim);
  canvas.Ring(centre, limbInner + 9, 0.7, goldDim, 0.8);
  canvas.Ring(centre, limbInner, 1.3, gold);

  // Degree scale: every degree, longer every five and ten.
  for (int d = 0; d < 360; ++d) {
    const double outer = limbInner + 20;
    const double inner = d % 10 == 0 ? limbInner : (d % 5 == 0 ? limbInner + 4.5 : limbInner + 9);
    canvas.Line(Polar(centre, inner, d), Polar(centre, outer, d), d % 5 == 0 ? 0.9 : 0.6,
                d % 10 == 0 ? gold : goldDim);
  }
  // Hours I..XII twice, XII at the top and at the bottom, in the outer band.
  for (int h = 0; h < 24; ++h) {
    const double a = 90 - 15.0 * h;  // clockwise from the top
    const int n = h % 12 == 0 ? 12 : h % 12;
    DrawGlyph(canvas, RomanNumeral(n), Polar(centre, limbInner + 28.5, a), 4.6, a, 0.85, gold);
    canvas.Disc(Polar(centre, limbInner + 28.5, a - 7.5), 0.9, goldDim);
  }
}

void DrawPlate(Canvas& canvas) {
  canvas.Disc(centre, limbInner - 0.5, plateMetal);
  canvas.clip = [](Point p) { return Clamp01(limbInner - 1.0 + 0.5 - Length(p - centre)); };

  // Tropics and equator.
  canvas.Ring(centre, ProjectedRadius(obliquity), 0.9, steel);
  canvas.Ring(centre, ProjectedRadius(0), 1.0, steel);
  // Meridian and east-west line.
  canvas.Line({centre.x, centre.y - limbInner}, {centre.x, centre.y + limbInner}, 0.8, steelDim);
  canvas.Line({centre.x - limbInner, centre.y}, {centre.x + limbInner, centre.y}, 0.8, steelDim);

  // Almucantars every 6 degrees, the horizon stronger; twilight dotted.
  for (int h = 6; h < 90; h += 6) {
    const Circle c = Almucantar(h);
    canvas.Ring(c.c, c.r, h % 18 == 0 ? 0.8 : 0.6, h % 18 == 0 ? steel : steelDim);
  }
  const Circle horizon = Almucantar(0);
  const Circle twilight = Almucantar(-18);
  for (int i = 0; i < 180; ++i)
    canvas.Disc(Polar(twilight.c, twilight.r, 2.0 * i), 0.6, steelDim);

  // Azimuth circles through the zenith and the nadir, above the horizon only.
  const double zenith = MeridianHeight(90 - latitude);
  const double nadir = MeridianHeight(270 - latitude);
  const double half = (zenith - nadir) / 2;
  const double middle = (zenith + nadir) / 2;
  auto plateClip = canvas.clip;
  // They stop short of the zenith, where they would run together.
  const Circle nearZenith = Almucantar(78);
  canvas.clip = [&](Point p) {
    return plateClip(p) * Clamp01(horizon.r + 0.5 - Length(p - horizon.c)) *
           Clamp01(Length(p - nearZenith.c) - nearZenith.r + 0.5);
  };
  for (int a = 15; a < 180; a += 15) {
    if (a == 90) {
      canvas.Ring({centre.x, centre.y - middle}, half, 0.7, steelDim);
      continue;
    }
    const double x = half / std::tan(a * degree);
    const double r = half / std::sin(a * degree);
    canvas.Ring({centre.x + x, centre.y - middle}, std::fabs(r), 0.6, steelDim);
  }
  canvas.clip = plateClip;
  canvas.Ring(horizon.c, horizon.r, 1.3, steel);
  canvas.Disc({centre.x, centre.y - zenith}, 1.6, steel);

  // Unequal hours below the horizon: arcs through the points that divide the tropics and the
  // equator below the horizon into twelve.
  canvas.clip = [&](Point p) {
    return plateClip(p) * Clamp01(Length(p - horizon.c) - horizon.r + 0.5);
  };
  for (int hour = 1; hour < 12; ++hour) {
    std::vector<Point> points;
    for (double dec : {-obliquity, 0.0, obliquity}) {
      // Hour angle of setting at this declination; the night arc is divided into twelve.
      const double cosH = -std::tan(latitude * degree) * std::tan(dec * degree);
      const double set = std::acos(std::clamp(cosH, -1.0, 1.0)) / degree;
      const double night = 360 - 2 * set;
      const double hourAngle = set + night * hour / 12.0;
      // Hour angle 0 is the upper meridian (towards the top of the plate).
      points.push_back(Polar(centre, ProjectedRadius(dec), 90 - hourAngle));
    }
    // A circle through the three points.
    const Point a = points[0], b = points[1], c = points[2];
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (std::fabs(d) < 1e-9) {
      canvas.Line(a, c, 0.6, steelDim);
      continue;
    }
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    const Point o{(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                  (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
    const double r = Length(a - o);
    // Only the part between the tropics.
    canvas.clip = [&](Point p) {
      return plateClip(p) * Clamp01(Length(p - horizon.c) - horizon.r + 0.5) *
             Clamp01(Length(p - centre) - ProjectedRadius(obliquity) + 0.5);
    };
    canvas.Ring(o, r, 0.6, steelDim, 0.9);
  }
  canvas.clip = nullptr;
}

struct Star {
  double raHours, dec;
};

void DrawRete(Canvas& canvas) {
  // Ecliptic: the circle through the solstice points.
  double ra = 0, dec = 0;
  const Point cancer = RetePoint(90, obliquity), capricorn = RetePoint(270, -obliquity);
  const Point eclipticCentre = (cancer + capricorn) * 0.5;
  const double eclipticRadius = Length(cancer - capricorn) / 2;
  const double band = 20.0;
  // Northern ecliptic pole, towards which the divisions of the band are drawn.
  const Point pole = RetePoint(270, 90 - obliquity);

  // Outer rim of the rete on the tropic of Capricorn, and its cross bars.
  canvas.Annulus(centre, limbInner - 6, limbInner - 1, goldDark);
  canvas.Ring(centre, limbInner - 1.2, 0.9, gold);
  canvas.Ring(centre, limbInner - 6, 0.9, gold);

  // Bars: the meridian bar through Capricorn and the equinoctial bar, as double lines.
  std::vector<std::pair<Point, Point>> bars;
  auto bar = [&](double angle, double from, double to, double halfWidth) {
    const Point dir = Polar({0, 0}, 1, angle), normal = Polar({0, 0}, 1, angle + 90);
    const Point a = centre + dir * from, b = centre + dir * to;
    bars.push_back({a, b});
    canvas.Fill({a + normal * halfWidth, b + normal * halfWidth, b - normal * halfWidth,
                 a - normal * halfWidth},
                goldDark);
    canvas.Line(a + normal * halfWidth, b + normal * halfWidth, 0.8, gold);
    canvas.Line(a - normal * halfWidth, b - normal * halfWidth, 0.8, gold);
  };
  // Distance from the centre along a screen angle to the inner edge of the band.
  auto toBandInside = [&](double angle) {
    const Point dir = Polar({0, 0}, 1, angle), f = centre - eclipticCentre;
    const double r = eclipticRadius - band;
    const double b = f.x * dir.x + f.y * dir.y, c = f.x * f.x + f.y * f.y - r * r;
    return -b + std::sqrt(std::max(0.0, b * b - c));
  };
  const double rimInner = limbInner - 6;
  bar(reteTurn + 270, 11, toBandInside(reteTurn + 270) + 1, 2.2);
  bar(reteTurn + 90, 11, toBandInside(reteTurn + 90) + 1, 1.8);
  bar(reteTurn + 90, Length(cancer - centre) - 1, rimInner + 1, 1.8);
  for (double side : {0.0, 180.0}) {
    bar(reteTurn + side, ProjectedRadius(0) - 1, rimInner + 1, 1.8);
    bar(reteTurn + side, 11, toBandInside(reteTurn + side) + 1, 1.6);
  }

  // Tracery between the equator and the rim on the side of Cancer: curved struts, mirrored
  // about the solstice line.
  std::vector<std::vector<Point>> tracery;
  const double cancerAngle = reteTurn + 90;
  for (double offset : {24.0, 52.0}) {
    for (double sign : {1.0, -1.0}) {
      const double a = cancerAngle + sign * offset;
      const Point from = Polar(centre, ProjectedRadius(0) + 1, a);
      const Point to = Polar(centre, rimInner + 1, a + sign * 12);
      const Point bend = Polar({0, 0}, 9, a - sign * 90);
      tracery.push_back(Bezier(from, from + (to - from) * 0.3 + bend, from + (to - from) * 0.7 + bend, to, 24));
    }
  }
  // Between the ecliptic and the equator, a short strut each side.
  for (double sign : {1.0, -1.0}) {
    const double a = cancerAngle + sign * 30;
    const Point to = Polar(centre, ProjectedRadius(0) - 1, a);
    const Point towards = eclipticCentre - to;
    const Point from = to + towards * ((Length(towards) - eclipticRadius + 1) / Length(towards));
    tracery.push_back(Bezier(from, from + (to - from) * 0.35 + Polar({0, 0}, 4, a + sign * 90),
                             from + (to - from) * 0.65 + Polar({0, 0}, 4, a + sign * 90), to, 16));
  }
  for (const auto& strut : tracery) {
    canvas.Stroke(strut, 4.2, gold);
    canvas.Stroke(strut, 2.6, goldDark);
  }
  // Arcs of the equator outside the ecliptic band, joining the bars.
  canvas.clip = [&](Point p) {
    return Length(p - eclipticCentre) > eclipticRadius + 1 ? 1.0 : 0.0;
  };
  canvas.Annulus(centre, ProjectedRadius(0) - 1.6, ProjectedRadius(0) + 1.6, goldDark);
  canvas.Ring(centre, ProjectedRadius(0) - 1.6, 0.7, gold);
  canvas.Ring(centre, ProjectedRadius(0) + 1.6, 0.7, gold);
  canvas.clip = nullptr;

  // Zodiac band.
  canvas.Annulus(eclipticCentre, eclipticRadius - band, eclipticRadius, goldDark);
  canvas.Ring(eclipticCentre, eclipticRadius, 1.3, gold);
  canvas.Ring(eclipticCentre, eclipticRadius - band, 1.1, gold);
  canvas.Ring(eclipticCentre, eclipticRadius - 5, 0.6, goldDim);
  // Divisions: every 2 degrees to the inner scale line, every sign across the band.
  for (int lambda = 0; lambda < 360; lambda += 2) {
    EclipticToEquator(lambda, ra, dec);
    const Point p = RetePoint(ra, dec);
    const Point towardsPole = pole - p;
    const Point dir = towardsPole * (1.0 / Length(towardsPole));
    // Distance along dir from p to the inner circle of the band.
    auto reach = [&](double radius) {
      const Point f = p - eclipticCentre;
      const double bq = 2 * (f.x * dir.x + f.y * dir.y);
      const double cq = f.x * f.x + f.y * f.y - radius * radius;
      const double disc = bq * bq - 4 * cq;
      return disc < 0 ? 0.0 : (-bq - std::sqrt(disc)) / 2 > 0 ? (-bq - std::sqrt(disc)) / 2
                                                               : (-bq + std::sqrt(disc)) / 2;
    };
    if (lambda % 30 == 0) {
      canvas.Line(p, p + dir * reach(eclipticRadius - band), 1.0, gold);
    } else {
      canvas.Line(p, p + dir * reach(eclipticRadius - 5), lambda % 10 == 0 ? 0.8 : 0.6, goldDim);
    }
  }
  const auto signs = SignGlyphs();
  for (int s = 0; s < 12; ++s) {
    EclipticToEquator(30.0 * s + 15, ra, dec);
    const Point p = RetePoint(ra, dec);
    const Point towardsCentre = eclipticCentre - p;
    const Point mid = p + towardsCentre * ((band / 2 + 2.5) / Length(towardsCentre));
    const double up = std::atan2(-(p - eclipticCentre).y, (p - eclipticCentre).x) / degree;
    DrawGlyph(canvas, signs[s], mid, 5.6, up, 1.0, gold);
  }

  // Star pointers: flames whose tips mark the stars, each on a strut from the nearest part of
  // the rete (rim, band, equator arcs, bars or hub).
  const Star stars[] = {
      {4.599, 16.51},  {5.278, 46.00}, {5.242, -8.20}, {5.919, 7.41},  {6.752, -16.72},
      {7.655, 5.22},   {7.755, 28.03}, {10.139, 11.97}, {11.062, 61.75}, {13.420, -11.16},
      {14.261, 19.18}, {15.578, 26.71}, {18.616, 38.78}, {19.846, 8.87}, {20.690, 45.28},
      {23.079, 15.21}, {2.120, 23.46},  {3.136, 40.96}, {0.140, 29.09}, {17.582, 12.56},
  };
  auto nearestOnCircle = [](Point p, Point c, double r) {
    const Point d = p - c;
    const double l = std::max(Length(d), 1e-9);
    return c + d * (r / l);
  };
  auto nearestOnSegment = [](Point p, Point a, Point b) {
    const Point ab = b - a;
    const double t = Clamp01(((p - a).x * ab.x + (p - a).y * ab.y) / (ab.x * ab.x + ab.y * ab.y));
    return a + ab * t;
  };
  for (const Star& star : stars) {
    const Point tip = RetePoint(star.raHours * 15, star.dec);
    if (Length(tip - centre) > rimInner - 4) continue;
    const bool inBand = std::fabs(Length(tip - eclipticCentre) - (eclipticRadius - band / 2)) <
                        band / 2 + 3;
    if (inBand) continue;
    std::vector<Point> anchors;
    if (Length(tip - eclipticCentre) < eclipticRadius) {
      anchors.push_back(nearestOnCircle(tip, eclipticCentre, eclipticRadius - band));
      anchors.push_back(nearestOnCircle(tip, centre, 12));
    } else {
      anchors.push_back(nearestOnCircle(tip, eclipticCentre, eclipticRadius));
      anchors.push_back(nearestOnCircle(tip, centre, rimInner));
      const Point e = nearestOnCircle(tip, centre, ProjectedRadius(0));
      if (Length(e - eclipticCentre) > eclipticRadius + 2) anchors.push_back(e);
    }
    for (const auto& [from, to] : bars) {
      const Point q = nearestOnSegment(tip, from, to);
      // A bar only serves on the same side of the band as the star.
      if ((Length(q - eclipticCentre) < eclipticRadius) == (Length(tip - eclipticCentre) < eclipticRadius))
        anchors.push_back(q);
    }
    for (const auto& strut : tracery) {
      Point best = strut[0];
      for (std::size_t i = 1; i < strut.size(); ++i) {
        const Point q = nearestOnSegment(tip, strut[i - 1], strut[i]);
        if (Length(q - tip) < Length(best - tip)) best = q;
      }
      anchors.push_back(best);
    }
    Point anchor = anchors[0];
    for (const Point& q : anchors)
      if (Length(q - tip) < Length(anchor - tip)) anchor = q;
    const double reach = Length(tip - anchor);
    if (reach < 6) continue;
    const Point dir = (anchor - tip) * (1.0 / reach);  // from the tip back to the rete
    const Point normal{-dir.y, dir.x};
    const double length = std::min(18.0, reach), width = 3.6;
    const Point base = tip + dir * length;
    std::vector<Point> flame = Bezier(tip, tip + dir * 4 + normal * (width * 0.3),
                                      base - dir * 5 + normal * (width * 1.2), base + normal * width, 10);
    std::vector<Point> back = Bezier(base - normal * width * 0.6, base - dir * 6 - normal * (width * 0.2),
                                     tip + dir * 6 - normal * 0.6, tip, 10);
    flame.insert(flame.end(), back.begin(), back.end());
    if (reach > length + 1) {
      const double strutLength = reach - length;
      const Point bend = normal * (strutLength * 0.15);
      std::vector<Point> strut = Bezier(base, base + dir * (strutLength / 3) + bend,
                                        base + dir * (2 * strutLength / 3) + bend, anchor, 20);
      canvas.Stroke(strut, 2.8, goldDark);
      canvas.Stroke(strut, 0.7, goldDim);
    }
    canvas.Fill(flame, goldDark);
    canvas.Stroke(flame, 0.8, gold);
    canvas.Disc(tip, 1.3, starLight, 0.9);
  }

  // The hub and the pin.
  canvas.Disc(centre, 12, goldDark);
  canvas.Ring(centre, 12, 1.1, gold);
  canvas.Ring(centre, 6.5, 1.0, goldDim);
  canvas.Disc(centre, 2.5, goldDim);
}

Canvas DrawAstrolabe() {
  Canvas canvas;
  DrawBackdropStars(canvas);
  DrawThrone(canvas);
  DrawLimb(canvas);
  DrawPlate(canvas);
  DrawRete(canvas);
  return canvas;
}

// Relative luminance (0..1) of an 8-bit sRGB colour.
double Luminance(int r, int g, int b) {
  auto linear = [](int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

std::string EncodeBmp(const Canvas& canvas) {
  std::string out;
  out.reserve(fileBytes);
  out += "BM";
  PutLittleEndian(out, static_cast<std::uint32_t>(fileBytes), 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 54, 4);
  PutLittleEndian(out, 40, 4);
  PutLittleEndian(out, pictureWidth, 4);
  PutLittleEndian(out, pictureHeight, 4);
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, 24, 2);
  PutLittleEndian(out, 0, 4);  // no compression
  PutLittleEndian(out, static_cast<std::uint32_t>(rowBytes) * pictureHeight, 4);
  PutLittleEndian(out, 2835, 4);  // 72 dots per inch
  PutLittleEndian(out, 2835, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 0, 4);
  auto byte = [](double v) { return static_cast<char>(std::lround(std::clamp(v, 0.0, 255.0))); };
  for (int y = pictureHeight - 1; y >= 0; --y) {  // bottom row first
    for (int x = 0; x < pictureWidth; ++x) {
      const Colour& c = canvas.At(x, y);
      out.push_back(byte(c.b));
      out.push_back(byte(c.g));
      out.push_back(byte(c.r));
    }
    for (int i = pictureWidth * 3; i < rowBytes; ++i) out.push_back('\0');
  }
  return out;
}

// Light grey text (220, 220, 220) over any pixel keeps at least this contrast ratio.
constexpr double minimumContrast = 4.5;

void CheckPicture(const std::string& bmp, const std::string& name) {
  if (bmp.size() != fileBytes)
    Fail(name + ": " + std::to_string(bmp.size()) + " bytes, expected " + std::to_string(fileBytes));
  const auto field = [&](std::size_t at, int bytes) { return GetLittleEndian(bmp, at, bytes); };
  if (bmp.compare(0, 2, "BM") != 0 || field(2, 4) != fileBytes || field(10, 4) != 54 ||
      field(18, 4) != pictureWidth || field(22, 4) != pictureHeight || field(28, 2) != 24 ||
      field(30, 4) != 0)
    Fail(name + ": not a 24-bit " + std::to_string(pictureWidth) + " x " +
         std::to_string(pictureHeight) + " bitmap");
  const double text = Luminance(220, 220, 220);
  double brightest = 0;
  long drawn = 0;
  for (int row = 0; row < pictureHeight; ++row)
    for (int x = 0; x < pictureWidth; ++x) {
      const std::size_t at = 54 + std::size_t{static_cast<unsigned>(row)} * rowBytes + 3 * x;
      const int b = static_cast<unsigned char>(bmp[at]), g = static_cast<unsigned char>(bmp[at + 1]),
                r = static_cast<unsigned char>(bmp[at + 2]);
      const double l = Luminance(r, g, b);
      brightest = std::max(brightest, l);
      if (r + g + b > 12) ++drawn;
    }
  const double contrast = (text + 0.05) / (brightest + 0.05);
  if (contrast < minimumContrast)
    Fail(name + ": too bright for light grey text (contrast " + std::to_string(contrast) +
         ", at least " + std::to_string(minimumContrast) + ")");
  // The instrument covers about a third of the picture.
  const double share = static_cast<double>(drawn) / (pictureWidth * pictureHeight);
  if (share < 0.3)
    Fail(name + ": only " + std::to_string(share * 100) + "% of the picture is drawn");
}

}  // namespace

int main(int argc, char** argv) {
  StartTool("make_background");
  if (argc != 2) Fail("usage: make_background <output file>");
  const std::filesystem::path output = argv[1];
  PendingOutput pending(output);
  pending.Write(EncodeBmp(DrawAstrolabe()));
  CheckPicture(pending.ReadBack(), pending.Temporary() + " (drawn by make_background)");
  pending.Commit();
  std::cout << "make_background: " << output.string() << ": " << pictureWidth << " x "
            << pictureHeight << ", " << fileBytes << " bytes\n";
  return 0;
}
