// Fonts by name and the 8-bit texts drawn in them. "terminal" is the listing font: a monospaced
// face drawn in exact character cells, showing the OEM code page; the glyph fonts map each code
// through the glyph table; every other font shows Windows-1252.
#include <algorithm>
#include <cmath>

#include "common/codepage.h"
#include "platform/internal.h"

namespace platform::detail {
namespace {

const char* kMono = "DejaVu Sans Mono";
const char* kSans = "DejaVu Sans";

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Largest pixel size of the monospaced face whose characters fit the cell.
int CellPixelSize(int cellWidth, int cellHeight, bool bold) {
  static std::map<std::tuple<int, int, bool>, int> cache;
  auto key = std::make_tuple(cellWidth, cellHeight, bold);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  int best = 4;
  for (int px = 4; px <= 200; ++px) {
    QFont f(kMono);
    f.setPixelSize(px);
    f.setBold(bold);
    QFontMetrics fm(f);
    if (fm.horizontalAdvance(QChar('M')) > cellWidth || fm.height() > cellHeight + 1) break;
    best = px;
  }
  cache[key] = best;
  return best;
}

// Single-line box-drawing characters by their arms (up, down, left, right); they are drawn so
// that they join across cells at every cell size. Double lines come from the font.
struct Arms {
  char32_t ch;
  bool up, down, left, right;
};
constexpr Arms kBoxArms[] = {
    {0x2502, 1, 1, 0, 0}, {0x2500, 0, 0, 1, 1}, {0x250C, 0, 1, 0, 1}, {0x2510, 0, 1, 1, 0},
    {0x2514, 1, 0, 0, 1}, {0x2518, 1, 0, 1, 0}, {0x251C, 1, 1, 0, 1}, {0x2524, 1, 1, 1, 0},
    {0x252C, 0, 1, 1, 1}, {0x2534, 1, 0, 1, 1}, {0x253C, 1, 1, 1, 1},
};

// Draws line and block characters so that they join across cells; false for other characters.
bool PaintCellShape(QPainter& p, char32_t ch, int x, int y, int w, int h) {
  QColor c = p.pen().color();
  switch (ch) {
    case 0x2588: p.fillRect(x, y, w, h, c); return true;                       // full block
    case 0x2584: p.fillRect(x, y + h / 2, w, h - h / 2, c); return true;       // lower half
    case 0x2580: p.fillRect(x, y, w, h / 2, c); return true;                   // upper half
    case 0x258C: p.fillRect(x, y, w / 2, h, c); return true;                   // left half
    case 0x2590: p.fillRect(x + w / 2, y, w - w / 2, h, c); return true;       // right half
    case 0x2591: case 0x2592: case 0x2593: {                                   // shades
      Qt::BrushStyle style = ch == 0x2591 ? Qt::Dense6Pattern
                             : ch == 0x2592 ? Qt::Dense4Pattern : Qt::Dense2Pattern;
      p.fillRect(x, y, w, h, QBrush(c, style));
      return true;
    }
    default: break;
  }
  for (const Arms& a : kBoxArms) {
    if (a.ch != ch) continue;
    int t = std::max(1, w / 10);  // line thickness
    int cx = x + w / 2 - t / 2, cy = y + h / 2 - t / 2;
    if (a.up) p.fillRect(cx, y, t, cy + t - y, c);
    if (a.down) p.fillRect(cx, cy, t, y + h - cy, c);
    if (a.left) p.fillRect(x, cy, cx + t - x, t, c);
    if (a.right) p.fillRect(cx, cy, x + w - cx, t, c);
    return true;
  }
  return false;
}

}  // namespace

void TerminalCell(double size, int& width, int& height) {
  if (std::fabs(size - 14) < 0.01 || size <= 0) {
    width = 10;
    height = 18;
  } else if (std::fabs(size - 9) < 0.01) {
    width = 8;
    height = 12;
  } else {
    width = std::max(1, static_cast<int>(std::lround(size * 10.0 / 14.0)));
    height = std::max(1, static_cast<int>(std::lround(size * 18.0 / 14.0)));
  }
}

TextCode FontCode(const std::string& name) {
  const std::string lower = Lower(name);
  if (lower == "terminal") return TextCode::Oem;
  return (lower == "tavix" || lower == "tavix32") ? TextCode::Glyph : TextCode::Ansi;
}

ResolvedFont ResolveFont(const FontChoice& choice) {
  ResolvedFont r;
  std::string name = Lower(choice.name);
  double size = choice.size > 0 ? choice.size : 10;
  r.code = FontCode(name);
  if (name == "terminal") {
    r.cells = true;
    TerminalCell(choice.size > 0 ? choice.size : 14, r.cellWidth, r.cellHeight);
    int px = CellPixelSize(r.cellWidth, r.cellHeight, choice.bold);
    r.font = QFont(kMono);
    r.font.setPixelSize(px);
    r.font.setBold(choice.bold);
    r.font.setItalic(choice.italic);
    // Widgets draw the text themselves: spacing makes every advance one cell wide.
    int advance = QFontMetrics(r.font).horizontalAdvance(QChar('M'));
    if (advance != r.cellWidth)
      r.font.setLetterSpacing(QFont::AbsoluteSpacing, r.cellWidth - advance);
    r.font.setFixedPitch(true);
    return r;
  }
  bool mono = name == "fixedsys" || name == "courier new" || name == "courier";
  r.font = QFont(mono ? kMono : kSans);
  r.font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * 96.0 / 72.0))));
  r.font.setBold(choice.bold);
  r.font.setItalic(choice.italic);
  if (mono) r.font.setFixedPitch(true);
  return r;
}

QString ToDisplay(const std::string& text, TextCode code) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (code == TextCode::Glyph) {
      out += QString::fromStdString(GlyphText(c));
      continue;
    }
    char32_t u;
    if (c < 32) u = c;  // line ends and tabs stay what they are
    else if (code == TextCode::Oem) u = tavix::Cp437ToUnicode(c);
    else u = tavix::Cp1252ToUnicode(c);
    if (u == 0 && c != 0) u = c;
    if (u > 0xFFFF) {
      char32_t one[1] = {u};
      out += QString::fromUcs4(one, 1);
    } else {
      out += QChar(static_cast<char16_t>(u));
    }
  }
  return out;
}

std::string FromDisplay(const QString& text, TextCode code) {
  QByteArray utf8 = text.toUtf8();
  const std::string_view bytes(utf8.constData(), static_cast<size_t>(utf8.size()));
  return code == TextCode::Oem ? tavix::Utf8ToCp437(bytes) : tavix::Utf8ToCp1252(bytes);
}

std::string ToUtf8(const std::string& programText) { return tavix::Cp1252ToUtf8(programText); }

QColor ColourOf(std::int32_t bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

std::int32_t BgrOf(QRgb rgb) {
  return static_cast<std::int32_t>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

QString PathOf(const std::string& path) { return QString::fromLocal8Bit(path.c_str()); }

std::string PathBytes(const QString& path) { return path.toLocal8Bit().toStdString(); }

int PaintText(QPainter& p, int x, int y, const std::string& text, const ResolvedFont& f) {
  if (!f.cells) {
    QString s = ToDisplay(text, f.code);
    p.setFont(f.font);
    QFontMetrics fm(f.font);
    p.drawText(x, y + fm.ascent(), s);
    return fm.horizontalAdvance(s);
  }
  QFont font = f.font;
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  p.setFont(font);
  QFontMetrics fm(font);
  int baseline = y + (f.cellHeight - fm.height()) / 2 + fm.ascent();
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ') continue;
    int cx = x + static_cast<int>(i) * f.cellWidth;
    char32_t u = tavix::Cp437ToUnicode(c);
    if (PaintCellShape(p, u, cx, y, f.cellWidth, f.cellHeight)) continue;
    QString s = u > 0xFFFF ? QString::fromUcs4(&u, 1) : QString(QChar(static_cast<char16_t>(u)));
    // A glyph narrower or wider than the cell is centred in it.
    int adv = fm.horizontalAdvance(s);
    p.drawText(cx + (f.cellWidth - adv) / 2, baseline, s);
  }
  return static_cast<int>(text.size()) * f.cellWidth;
}

int MeasureText(const std::string& text, const ResolvedFont& f) {
  if (f.cells) return static_cast<int>(text.size()) * f.cellWidth;
  return QFontMetrics(f.font).horizontalAdvance(ToDisplay(text, f.code));
}

int FontHeight(const ResolvedFont& f) {
  if (f.cells) return f.cellHeight;
  return QFontMetrics(f.font).height();
}

}  // namespace platform::detail
