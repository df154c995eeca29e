// The drawing surface of the main window: a persistent picture that the window repaints from, so
// that every drawing survives a repaint and can be saved, copied, printed and read back.
#include <cmath>

#include "common/resident_memory.h"
#include "common/text_file.h"
#include "platform/internal.h"
#include "platform/widgets.h"

namespace platform {
namespace detail {
namespace {

// Maps draw mode numbers 1 to 16 to painter composition modes. Number 13 and unknown numbers take
// the default, plain painting over. RasterPixel computes the same operations for single pixels, so
// a change to one table has to be made in the other as well.
QPainter::CompositionMode ModeOf(int drawMode) {
  switch (drawMode) {
    case 1: return QPainter::RasterOp_ClearDestination;
    case 2: return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3: return QPainter::RasterOp_NotSourceAndDestination;
    case 4: return QPainter::RasterOp_NotSource;
    case 5: return QPainter::RasterOp_SourceAndNotDestination;
    case 6: return QPainter::RasterOp_NotDestination;
    case 7: return QPainter::RasterOp_SourceXorDestination;
    case 8: return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9: return QPainter::RasterOp_SourceAndDestination;
    case 10: return QPainter::RasterOp_NotSourceXorDestination;
    case 11: return QPainter::CompositionMode_Destination;
    case 12: return QPainter::RasterOp_NotSourceOrDestination;
    case 14: return QPainter::RasterOp_SourceOrNotDestination;
    case 15: return QPainter::RasterOp_SourceOrDestination;
    case 16: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// One pixel through a raster operation: pen P onto destination D (RGB bits).
std::uint32_t RasterPixel(int mode, std::uint32_t p, std::uint32_t d) {
  std::uint32_t r;
  switch (mode) {
    case 1: r = 0; break;
    case 2: r = ~(p | d); break;
    case 3: r = d & ~p; break;
    case 4: r = ~p; break;
    case 5: r = p & ~d; break;
    case 6: r = ~d; break;
    case 7: r = p ^ d; break;
    case 8: r = ~(p & d); break;
    case 9: r = p & d; break;
    case 10: r = ~(p ^ d); break;
    case 11: r = d; break;
    case 12: r = d | ~p; break;
    case 14: r = p | ~d; break;
    case 15: r = p | d; break;
    case 16: r = 0xFFFFFF; break;
    default: r = p; break;
  }
  return 0xFF000000u | (r & 0xFFFFFFu);
}

Qt::PenStyle PenStyleOf(int style) {
  switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;  // 0, 6 (inside solid) and unknown codes
  }
}

// update() queues a paint rather than painting at once, so a run of drawing calls can end in a
// single repaint.
void Changed() {
  if (S().surface) S().surface->update();
}

// A painter on the surface with the clip, the pen and (for figures) the raster mode.
class SurfacePainter {
 public:
  // With figure false the painter gets the clip but keeps the default pen and plain painting. Text
  // and pictures use it that way, so the draw mode does not affect them.
  explicit SurfacePainter(bool figure) : p_(&S().image) {
    auto& s = S();
    p_.setRenderHint(QPainter::Antialiasing, false);
    if (s.clipOn) p_.setClipRect(s.clip);
    if (figure) {
      p_.setCompositionMode(ModeOf(s.drawMode));
      QPen pen(ColourOf(s.drawColour));
      pen.setWidth(std::max(1, s.drawWidth));
      // As on the desktop the program was made for, a broken style shows only on a thin pen; a
      // wider pen draws solid (an invisible pen stays invisible).
      pen.setStyle(s.drawWidth > 1 && s.drawStyle != 5 ? Qt::SolidLine : PenStyleOf(s.drawStyle));
      p_.setPen(pen);
      p_.setBrush(Qt::NoBrush);
    }
  }
  ~SurfacePainter() {
    // Painting has to end on the image before the repaint is requested, so the picture is complete
    // when the window reads it.
    p_.end();
    Changed();
  }
  QPainter& operator*() { return p_; }
  QPainter* operator->() { return &p_; }

 private:
  QPainter p_;
};

// The surface font, resolved on its first use since it was set.
const ResolvedFont& SurfaceFont() {
  auto& s = S();
  if (s.surfaceResolvedStale) {
    s.surfaceResolved = ResolveFont(s.surfaceFont);
    s.surfaceResolvedStale = false;
  }
  return s.surfaceResolved;
}

// Style 1 means no fill, yet a figure asked for as filled is filled even then, and FillBrush gives
// it a solid brush. Any other style fills figures that were not asked to be filled, too.
bool FillShapes(bool filled) { return filled || S().fillStyle != 1; }

// The brush of a filled figure in the fill colour and style; hatches for 2..7, solid otherwise.
QBrush FillBrush() {
  auto& s = S();
  Qt::BrushStyle style = Qt::SolidPattern;
  switch (s.fillStyle) {
    case 2: style = Qt::HorPattern; break;
    case 3: style = Qt::VerPattern; break;
    case 4: style = Qt::BDiagPattern; break;
    case 5: style = Qt::FDiagPattern; break;
    case 6: style = Qt::CrossPattern; break;
    case 7: style = Qt::DiagCrossPattern; break;
    default: break;
  }
  return QBrush(ColourOf(s.fillColour), style);
}

// Hands a drawing call to the test recorder, with the state in force.
void Record(DrawCall::Op op, int x1, int y1, int x2 = 0, int y2 = 0, bool filled = false,
            const std::string& text = std::string(), double start = 0, double end = 0) {
  auto& s = S();
  if (!s.recorder) return;
  DrawCall c;
  c.op = op;
  c.x1 = x1;
  c.y1 = y1;
  c.x2 = x2;
  c.y2 = y2;
  c.filled = filled;
  c.text = text;
  c.start = start;
  c.end = end;
  c.colour = s.drawColour;
  c.textBack = s.textBack;
  c.opaque = s.textOpaque;
  c.fillColour = s.fillColour;
  c.width = s.drawWidth;
  c.style = s.drawStyle;
  c.fillStyle = s.fillStyle;
  c.mode = s.drawMode;
  c.font = s.surfaceFont.name;
  c.fontSize = s.surfaceFont.size;
  s.recorder(c);
}

}  // namespace

// Builds an image over memory from AllocateResident rather than letting QImage allocate its own.
// Returns a null image for an empty size, an invalid format or a failed allocation, so callers
// have to test for that.
QImage ResidentImage(QSize size, QImage::Format format) {
  if (size.isEmpty() || format == QImage::Format_Invalid) return QImage();
  // Scan lines as QImage lays them out itself: whole 32-bit words.
  const qsizetype lineBytes =
      ((qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32) * 4;
  // Freeing needs the size as well as the address, while the image's cleanup function is passed a
  // single pointer; this block carries both.
  struct Block {
    void* data;
    std::size_t bytes;
  };
  auto* block = new Block{
      nullptr, static_cast<std::size_t>(lineBytes) * static_cast<std::size_t>(size.height())};
  block->data = tavix::AllocateResident(block->bytes);
  if (!block->data) {
    delete block;
    return QImage();
  }
  const auto release = [](void* p) {
    auto* b = static_cast<Block*>(p);
    tavix::FreeResident(b->data, b->bytes);
    delete b;
  };
  // The image owns the block from here on. Copies that share its data keep it alive, and release
  // runs when the last of them is gone.
  QImage image(static_cast<uchar*>(block->data), size.width(), size.height(), lineBytes, format,
               release, block);
  // An image that could not be built never calls its cleanup function, so the block has to be
  // released here.
  if (image.isNull()) release(block);
  return image;
}

// Called when the surface widget is resized and once while the main window is made. It records the
// visible size and enlarges the picture when the window has outgrown it in either direction.
void EnsureSurfaceSize() {
  auto& s = S();
  if (!s.surface) return;
  const QSize size = s.surface->size().expandedTo(QSize(1, 1));
  // The visible size is stored even when the picture itself stays as it is, because SurfaceImage
  // and PixelAt limit themselves to it.
  s.shown = size;
  // The picture only grows: what a smaller window hid is there again when it grows back.
  if (!s.image.isNull() && s.image.width() >= size.width() && s.image.height() >= size.height()) return;
  // Each dimension takes the larger of the two sizes. A picture of 800 by 600 in a window of 700
  // by 700 becomes 800 by 700, so no drawn column is lost.
  QImage grown = ResidentImage(size.expandedTo(s.image.size()), QImage::Format_RGB32);
  // The new area takes the last clear colour, the one paintEvent puts behind the picture; the old
  // picture then goes over it at the top left corner.
  grown.fill(ColourOf(s.clearColour));
  if (!s.image.isNull()) {
    QPainter p(&grown);
    p.drawImage(0, 0, s.image);
  }
  s.image = grown;
  Changed();
}

QImage SurfaceImage() {
  auto& s = S();
  if (s.image.isNull()) return s.image;
  // The picture can be larger than the window, so it is cut to the visible part. copy() makes
  // separate pixels, which later drawing does not change.
  return s.image.copy(QRect(QPoint(0, 0), s.shown.boundedTo(s.image.size())));
}

// Grabs the main window with its child widgets. Forms are windows of their own and so are missing
// from that grab; with withForms set they are painted on top afterwards, in the order of
// formOrder.
QImage WindowImage(bool withForms) {
  auto& s = S();
  if (!s.main) return QImage();
  QImage img = s.main->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (!withForms) return img;
  QPainter p(&img);
  // Form positions are on the screen, so subtracting the main window's origin turns them into
  // positions within the grabbed picture.
  QPoint origin = s.main->geometry().topLeft();
  for (int id : s.formOrder) {
    ControlRec* f = Rec(id);
    if (!f || !f->widget || !f->widget->isVisible()) continue;
    QRect g = f->widget->geometry().translated(-origin);
    // A plain frame with the caption, so that the form reads as a window in the picture.
    auto* form = dynamic_cast<FormWidget*>(f->widget);
    const int bar = form && form->popup() ? 0 : 20;
    // One pixel of border on each side, plus the caption bar above. A form of 200 by 100 at (50,
    // 60) with a bar of 20 gets a frame at (49, 39) of 202 by 122.
    QRect frame(g.left() - 1, g.top() - bar - 1, g.width() + 2, g.height() + bar + 2);
    p.fillRect(frame, QColor(60, 60, 90));
    if (bar) {
      p.setPen(Qt::white);
      p.setFont(QApplication::font());
      p.drawText(QRect(g.left() + 4, g.top() - bar, g.width() - 8, bar),
                 Qt::AlignVCenter | Qt::AlignLeft, f->widget->windowTitle());
    }
    p.drawImage(g.topLeft(), f->widget->grab().toImage());
  }
  return img;
}

// With a form active this is that form's own grab. Otherwise it is the drawing surface alone,
// without the controls that lie on it.
QImage ActiveWindowPicture() {
  ControlRec* f = ActiveFormRec();
  if (!f || f->isMain || !f->widget) return SurfaceImage();
  return f->widget->grab().toImage();
}

}  // namespace detail

using namespace detail;

void ClearSurface(std::int32_t backBgr) {
  auto& s = S();
  // The colour is kept before the image test, so a clear made while there is no picture still
  // decides the background once EnsureSurfaceSize makes one.
  s.clearColour = backBgr;
  if (s.recorder) {
    DrawCall c;
    c.colour = backBgr;
    s.recorder(c);
  }
  if (s.image.isNull()) return;
  // fill() works on the image directly, so neither the clip nor the draw mode applies, and the
  // part hidden by a smaller window is cleared too.
  s.image.fill(ColourOf(backBgr));
  Changed();
}

void SetDrawColour(std::int32_t bgr) { S().drawColour = bgr; }
std::int32_t DrawColour() { return S().drawColour; }
void SetTextBackColour(std::int32_t bgr) { S().textBack = bgr; }
void SetTextOpaque(bool opaque) { S().textOpaque = opaque; }
void SetDrawWidth(int pixels) { S().drawWidth = std::max(1, pixels); }
void SetDrawStyle(int style) { S().drawStyle = style; }
void SetFillStyle(int style) { S().fillStyle = style; }
void SetFillColour(std::int32_t bgr) { S().fillColour = bgr; }
void SetDrawMode(int mode) { S().drawMode = mode; }

void SetClip(int x1, int y1, int x2, int y2) {
  S().clipOn = true;
  // The corners may come in any order and both belong to the clip: (10, 10) to (20, 20) lets
  // through 11 by 11 pixels.
  S().clip = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                   QPoint(std::max(x1, x2), std::max(y1, y2)));
}

void ClearClip() { S().clipOn = false; }

void SetSurfaceFont(const std::string& name, double size, bool bold, bool italic) {
  auto& s = S();
  s.surfaceFont = FontChoice{name, size, bold, italic};
  // Only the choice is stored here; SurfaceFont resolves it on the next measurement or drawing of
  // text.
  s.surfaceResolvedStale = true;
}

int TextWidth(const std::string& text) {
  if (!S().app) return 0;
  return MeasureText(text, SurfaceFont());
}

int TextHeight() {
  if (!S().app) return 0;
  return FontHeight(SurfaceFont());
}

void DrawText(int x, int y, const std::string& text) {
  auto& s = S();
  if (text.empty()) return;
  Record(DrawCall::Op::Text, x, y, 0, 0, false, text);
  if (s.image.isNull()) return;
  SurfacePainter p(false);
  // The background box has to go down before the glyphs, and it is sized with the same measuring
  // functions that TextWidth and TextHeight use, so it agrees with what the program was told.
  if (s.textOpaque)
    p->fillRect(x, y, MeasureText(text, SurfaceFont()), FontHeight(SurfaceFont()),
                ColourOf(s.textBack));
  p->setPen(ColourOf(s.drawColour));
  PaintText(*p, x, y, text, SurfaceFont());
}

void DrawLine(int x1, int y1, int x2, int y2) {
  Record(DrawCall::Op::Line, x1, y1, x2, y2);
  if (S().image.isNull()) return;
  SurfacePainter p(true);
  // A line whose ends coincide is drawn as a point, so that it still leaves a dot.
  if (x1 == x2 && y1 == y2) p->drawPoint(x1, y1);
  else p->drawLine(x1, y1, x2, y2);
}

void DrawBox(int x1, int y1, int x2, int y2, bool filled) {
  auto& s = S();
  Record(DrawCall::Op::Box, x1, y1, x2, y2, filled);
  if (s.image.isNull()) return;
  // Built from two corner points, the rectangle includes both: (10, 10) to (20, 15) is 11 by 6
  // pixels.
  QRect r(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
  SurfacePainter p(true);
  if (FillShapes(filled)) p->fillRect(r, FillBrush());
  // An outline drawn by drawRect reaches one pixel past the rectangle's width and height, so 11 by
  // 6 is passed as 10 by 5 and ends exactly on the second corner. A box one pixel wide or high
  // would shrink to nothing that way and is drawn as a line.
  if (r.width() == 1 || r.height() == 1) p->drawLine(r.topLeft(), r.bottomRight());
  else p->drawRect(r.adjusted(0, 0, -1, -1));
}

// Works on the image without a painter, so the bounds, the clip and the draw mode are each applied
// by hand.
void DrawPixel(int x, int y, std::int32_t bgr) {
  auto& s = S();
  if (s.recorder) {
    // Record reads the colour from the shared state, so the pixel's own colour is put there for
    // the call and the drawing colour is restored after it.
    std::int32_t pen = s.drawColour;
    s.drawColour = bgr;
    Record(DrawCall::Op::Pixel, x, y);
    s.drawColour = pen;
  }
  // A null image has width and height 0, so this test rejects that case as well. The limit is the
  // whole picture, so a pixel in the part hidden by a smaller window is still kept.
  if (x < 0 || y < 0 || x >= s.image.width() || y >= s.image.height()) return;
  if (s.clipOn && !s.clip.contains(x, y)) return;
  QRgb d = s.image.pixel(x, y);
  std::uint32_t pen = ColourOf(bgr).rgb() & 0xFFFFFFu;
  s.image.setPixel(x, y, RasterPixel(s.drawMode, pen, d & 0xFFFFFFu));
  Changed();
}

// Returns -1 outside the visible part, even where the picture holds pixels beyond it; this also
// covers the case of no picture.
std::int32_t PixelAt(int x, int y) {
  auto& s = S();
  const QSize shown = s.shown.boundedTo(s.image.size());
  if (x < 0 || y < 0 || x >= shown.width() || y >= shown.height()) return -1;
  return BgrOf(s.image.pixel(x, y));
}

void DrawEllipse(int cx, int cy, int rx, int ry, bool filled) {
  auto& s = S();
  Record(DrawCall::Op::Ellipse, cx, cy, rx, ry, filled);
  if (s.image.isNull()) return;
  SurfacePainter p(true);
  if (FillShapes(filled)) p->setBrush(FillBrush());
  p->drawEllipse(QPoint(cx, cy), rx, ry);
}

// Draws counter-clockwise from the start angle to the end angle, with 0 at three o'clock. Only the
// outline is drawn; the fill style plays no part.
void DrawArc(int cx, int cy, int rx, int ry, double startDegrees, double endDegrees) {
  Record(DrawCall::Op::Arc, cx, cy, rx, ry, false, std::string(), startDegrees, endDegrees);
  if (S().image.isNull()) return;
  // Both angles are brought into 0 to 360 and the span is made non-negative. From -90 to 90 gives
  // start 270, end 90 and a span of -180, which becomes 180.
  double start = std::fmod(startDegrees, 360.0);
  if (start < 0) start += 360.0;
  double end = std::fmod(endDegrees, 360.0);
  if (end < 0) end += 360.0;
  double span = end - start;
  if (span < 0) span += 360.0;
  SurfacePainter p(true);
  QRect box(cx - rx, cy - ry, 2 * rx, 2 * ry);
  // Equal angles mean the whole ellipse. A call from 0 to 360 lands here too, since 360 is reduced
  // to 0.
  if (std::fabs(span) < 1e-9) {
    p->drawEllipse(QPoint(cx, cy), rx, ry);
    return;
  }
  // drawArc takes sixteenths of a degree: a start of 270 is passed as 4320 and a span of 180 as
  // 2880.
  p->drawArc(box, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
}

namespace {

// Assembled byte by byte, so the result does not depend on the host's byte order or on the
// alignment of p.
std::uint32_t LittleEndian32(const uchar* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
std::uint16_t LittleEndian16(const uchar* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// A BMP of the common kind, uncompressed with 24 bits a pixel (as the build draws its pictures),
// decoded straight into a resident picture from the mapped file; a null image for any other kind
// or a file too short for its pixels, which the toolkit's reader then takes.
QImage PlainBmpImage(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QImage();
  const qint64 size = file.size();
  constexpr qint64 kHeaders = 54;  // the file header and the 40-byte information header
  // The lower bound keeps the header reads below, the last of which ends at byte 34, inside the
  // mapping.
  if (size < kHeaders || size > (qint64{1} << 31)) return QImage();
  const uchar* data = file.map(0, size);
  if (!data) return QImage();
  QImage image;
  const std::uint32_t offset = LittleEndian32(data + 10), infoSize = LittleEndian32(data + 14);
  const auto width = static_cast<std::int32_t>(LittleEndian32(data + 18));
  const auto height = static_cast<std::int32_t>(LittleEndian32(data + 22));
  const bool plain = data[0] == 'B' && data[1] == 'M' &&
                     (infoSize == 40 || infoSize == 108 || infoSize == 124) &&
                     LittleEndian16(data + 26) == 1 && LittleEndian16(data + 28) == 24 &&
                     LittleEndian32(data + 30) == 0 && width > 0 && width <= 32767 && height != 0 &&
                     height >= -32767 && height <= 32767;
  const int rows = height < 0 ? -height : height;
  // Each row of pixels padded to whole 32-bit words; the rows bottom up unless the height is
  // negative.
  const qint64 stride = (qint64{width} * 3 + 3) / 4 * 4;
  // The pixels must begin after the headers and end within the file, as the loop below reads the
  // mapping without further checks. The sum is done in 64 bits, so large dimensions cannot wrap
  // it.
  if (plain && offset >= 14 + infoSize && offset + stride * rows <= size) {
    image = ResidentImage(QSize(width, rows), QImage::Format_RGB32);
    for (int y = 0; y < rows && !image.isNull(); ++y) {
      // With a positive height and 3 rows, picture row 0 is read from stored row 2.
      const uchar* from = data + offset + stride * (height > 0 ? rows - 1 - y : y);
      auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
      // The file stores each pixel as blue, green, red, so the bytes are taken in reverse.
      for (int x = 0; x < width; ++x, from += 3) to[x] = qRgb(from[2], from[1], from[0]);
    }
  }
  file.unmap(const_cast<uchar*>(data));
  return image;
}

}  // namespace

// A failure returns the Picture as it was constructed and uses up no number. On success the pixels
// stay in the shared table under the id, where DrawPicture looks them up.
Picture LoadPicture(const std::string& path) {
  auto& s = S();
  Picture pic;
  if (!s.app) return pic;
  // Decoded whole into a picture made resident in one step: a damaged file fails here, not at
  // its first draw.
  QImage img = PlainBmpImage(PathOf(path));
  if (img.isNull()) {
    QImageReader reader(PathOf(path));
    // When the reader cannot tell the size beforehand this is a null image, and read() then
    // allocates one itself.
    img = ResidentImage(reader.size(), reader.imageFormat());
    if (!reader.read(&img)) return pic;
  }
  pic.id = s.nextPicture++;
  pic.width = img.width();
  pic.height = img.height();
  // Kept in the surface's own pixel format, so drawing the picture needs no conversion each time.
  s.pictures[pic.id] = img.convertToFormat(QImage::Format_RGB32);
  return pic;
}

// Paints at the picture's own size, within the clip. An unknown id is recorded but draws nothing.
void DrawPicture(const Picture& picture, int x, int y) {
  auto& s = S();
  Record(DrawCall::Op::Picture, x, y);
  auto it = s.pictures.find(picture.id);
  if (it == s.pictures.end() || s.image.isNull()) return;
  SurfacePainter p(false);
  p->drawImage(x, y, it->second);
}

void SetDrawRecorder(std::function<void(const DrawCall&)> recorder) {
  S().recorder = std::move(recorder);
}

// The bitmap is encoded in memory first, so a failed encoding leaves the file at path untouched.
// reason is set here for a missing picture and handed on to the writer for file errors.
bool SaveSurfaceBitmap(const std::string& path, std::string& reason) {
  const QImage image = SurfaceImage();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP")) {
    reason = "no picture to save";
    return false;
  }
  return tavix::WriteFileAtomic(path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason);
}

bool SaveWindowImage(const std::string& path) {
  // Takes the main window with its controls but without the open forms, unlike SaveSurfaceBitmap,
  // which saves the drawing alone.
  QImage img = WindowImage(false);
  if (img.isNull() || !img.save(PathOf(path), "PNG")) return false;
  NoteWritten(path);
  return true;
}

bool ClipboardClear() {
  if (!S().app) return false;
  QGuiApplication::clipboard()->clear();
  return true;
}

bool ClipboardSetText(const std::string& text) {
  if (!S().app) return false;
  QGuiApplication::clipboard()->setText(ToDisplay(text, TextCode::Ansi));
  return true;
}

std::string ClipboardText() {
  if (!S().app) return "";
  return FromDisplay(QGuiApplication::clipboard()->text());
}

bool ClipboardSetWindowPicture() {
  if (!S().app) return false;
  QImage img = ActiveWindowPicture();
  if (img.isNull()) return false;
  QGuiApplication::clipboard()->setImage(img);
  return true;
}

}  // namespace platform
