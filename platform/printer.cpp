// The printer: a print dialog of the layer's own (a PDF file where no printer exists), text at a
// running print position, the window's picture, pages and documents.
#include <QPrinterInfo>
#include <QtPrintSupport/QPrinter>

#include "platform/internal.h"
#include "platform/widgets.h"

namespace platform {
namespace detail {
namespace {

// The printer's drawing unit is a pixel at 96 per inch, as on the screen.
constexpr double kUnitsPerInch = 96.0;

// "name.pdf" -> "name-1.pdf" for the second document, and so on, never over an existing file.
std::string NumberedPath(const std::string& path, int number) {
  QFileInfo fi(PathOf(path));
  QString base = fi.completeBaseName();
  QString suffix = fi.suffix().isEmpty() ? QString() : "." + fi.suffix();
  QString dir = fi.absolutePath();
  for (int n = number;; ++n) {
    QString candidate = dir + "/" + base + "-" + QString::number(n) + suffix;
    if (!QFileInfo::exists(candidate)) return PathBytes(candidate);
  }
}

ResolvedFont PrinterFont() {
  PrinterState& p = S().printer;
  FontChoice choice = p.fontChoice;
  if (choice.name.empty()) choice = FontChoice{"fixedsys", 10};
  return ResolveFont(choice);
}

double PageHeight() {
  PrinterState& p = S().printer;
  QRectF r = p.printer->pageRect(QPrinter::Inch);
  return r.height() * kUnitsPerInch;
}

double PageWidth() {
  PrinterState& p = S().printer;
  QRectF r = p.printer->pageRect(QPrinter::Inch);
  return r.width() * kUnitsPerInch;
}

// Starts the document at the first thing printed.
bool Begin() {
  PrinterState& p = S().printer;
  if (p.painter) {
    if (p.pageEnded) {
      p.printer->newPage();
      p.pageEnded = false;
      p.x = 0;
      p.y = 0;
    }
    return true;
  }
  if (!p.chosen) return false;
  p.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  p.printer->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  if (p.toPdf) {
    p.currentPath = p.documents == 0 ? p.pdfPath : NumberedPath(p.pdfPath, p.documents);
    p.printer->setOutputFormat(QPrinter::PdfFormat);
    p.printer->setOutputFileName(PathOf(p.currentPath));
  } else {
    p.printer->setPrinterName(PathOf(p.printerName));
  }
  p.painter = std::make_unique<QPainter>();
  if (!p.painter->begin(p.printer.get())) {
    p.painter.reset();
    p.printer.reset();
    return false;
  }
  double scale = p.printer->resolution() / kUnitsPerInch;
  p.painter->scale(scale, scale);
  ++p.documents;
  p.pageEnded = false;
  p.x = 0;
  p.y = 0;
  p.lineHeight = 0;
  return true;
}

double LineHeight() {
  ResolvedFont f = PrinterFont();
  return f.cells ? f.cellHeight : QFontMetricsF(f.font).lineSpacing();
}

void NextLineIfFull(double needed) {
  PrinterState& p = S().printer;
  if (p.y + needed > PageHeight() && p.y > 0) {
    p.printer->newPage();
    p.x = 0;
    p.y = 0;
  }
}

// The printers that Qt lists, by name.
QStringList PrinterNames() {
  QStringList names;
  for (const QPrinterInfo& i : QPrinterInfo::availablePrinters()) names << i.printerName();
  return names;
}

bool ChoosePdf() {
  PrinterState& p = S().printer;
  std::string path = SelectFile("Print to file", "tavix.pdf", "*.pdf", true);
  if (path.empty()) return false;
  p.chosen = true;
  p.toPdf = true;
  p.pdfPath = path;
  return true;
}

}  // namespace
}  // namespace detail

using namespace detail;

bool PrinterDialog(bool allowPrintToFile) {
  auto& s = S();
  if (!s.app) return false;
  PrinterState& p = s.printer;
  if (p.painter) PrinterEndDoc();
  p.chosen = false;
  p.documents = 0;
  QStringList names = PrinterNames();
  if (names.isEmpty()) return ChoosePdf();

  // A small form listing the printers.
  const int formW = 380, formH = 260, margin = 12;
  ControlRec* form = MakeForm("PrintDialog", "Print", 200, 200, formW, formH, false, true);
  Log("form PrintDialog");
  int formId = form->id;
  Control list = AddControl(Control(formId), ControlKind::ListView, "printers", margin, margin,
                            formW - 2 * margin, formH - 100);
  list.AddColumn("printer", (formW - 2 * margin - 24) * 15, kAlignLeft);
  QString def = QPrinterInfo::defaultPrinterName();
  int defRow = 1;
  for (int i = 0; i < names.size(); ++i) {
    list.AddRow({PathBytes(names[i])});
    if (names[i] == def) defRow = i + 1;
  }
  list.SelectRow(defRow);
  Control toFile;
  if (allowPrintToFile) {
    toFile = AddControl(Control(formId), ControlKind::CheckBox, "printToFile", margin,
                        formH - 80, 200, 24);
    toFile.SetCaption("print to file (PDF)");
  }
  Control ok = AddControl(Control(formId), ControlKind::Button, "cmdOK", formW - 2 * 90 - margin - 8,
                          formH - 44, 90, 28);
  Control cancel = AddControl(Control(formId), ControlKind::Button, "cmdQuit", formW - 90 - margin,
                              formH - 44, 90, 28);
  ok.SetCaption("Print");
  cancel.SetCaption("Cancel");
  ok.SetDefault(true);
  cancel.SetCancel(true);
  list.SetFocus();

  int outcome = 0;  // 1 printer, 2 file, -1 cancelled
  while (outcome == 0) {
    if (!FormOpen(formId)) {
      outcome = -1;
      break;
    }
    Event e = WaitForEvent();
    if (s.lastFormId != formId) continue;
    bool accept = (e.kind == EventKind::Click && e.control == "cmdOK") ||
                  (e.kind == EventKind::DblClick && e.control == "printers");
    if (accept) {
      int row = list.SelectedRow();
      if (toFile.Valid() && toFile.Value()) {
        outcome = 2;
      } else if (row > 0) {
        p.printerName = list.Row(row).at(0);
        outcome = 1;
      }
    } else if ((e.kind == EventKind::Click && e.control == "cmdQuit") ||
               e.kind == EventKind::Close) {
      outcome = -1;
    }
  }
  if (FormOpen(formId)) Control(formId).Close();
  if (outcome == 2) return ChoosePdf();
  if (outcome != 1) return false;
  p.chosen = true;
  p.toPdf = false;
  return true;
}

void PrinterSetFont(const std::string& name, double size, bool bold, bool italic) {
  S().printer.fontChoice = FontChoice{name, size, bold, italic};
}

void PrinterPrint(const std::string& text) {
  auto& s = S();
  if (!s.app || !Begin()) return;
  PrinterState& p = s.printer;
  ResolvedFont f = PrinterFont();
  double lh = LineHeight();
  NextLineIfFull(lh);
  p.lineHeight = std::max(p.lineHeight, lh);
  p.painter->setPen(Qt::black);
  int w = PaintText(*p.painter, static_cast<int>(p.x), static_cast<int>(p.y), text, f);
  p.x += w;
}

void PrinterNewLine() {
  auto& s = S();
  if (!s.app || !Begin()) return;
  PrinterState& p = s.printer;
  double lh = p.lineHeight > 0 ? p.lineHeight : LineHeight();
  p.x = 0;
  p.y += lh;
  p.lineHeight = 0;
  NextLineIfFull(LineHeight());
}

void PrinterTab(int column) {
  auto& s = S();
  if (!s.app || !Begin()) return;
  PrinterState& p = s.printer;
  ResolvedFont f = PrinterFont();
  double cw = f.cells ? f.cellWidth : QFontMetricsF(f.font).averageCharWidth();
  double target = std::max(0, column - 1) * cw;
  // A column already passed is reached on the next line.
  if (p.x > target + 0.5) PrinterNewLine();
  p.x = target;
}

void PrinterDrawPicture(const Picture& picture, int x, int y) {
  auto& s = S();
  auto it = s.pictures.find(picture.id);
  if (it == s.pictures.end() || !Begin()) return;
  PrinterState& p = s.printer;
  QImage img = it->second;
  double scale = std::min(1.0, std::min((PageWidth() - x) / img.width(),
                                        (PageHeight() - y) / img.height()));
  p.painter->drawImage(QRectF(x, y, img.width() * scale, img.height() * scale), img);
}

void PrinterDrawSurface(int x, int y) {
  auto& s = S();
  if (s.image.isNull() || !Begin()) return;
  PrinterState& p = s.printer;
  const QImage img = SurfaceImage();
  // The picture keeps its proportions and fits the page.
  double scale = std::min(1.0, std::min((PageWidth() - x) / img.width(),
                                        (PageHeight() - y) / img.height()));
  p.painter->drawImage(QRectF(x, y, img.width() * scale, img.height() * scale), img);
}

void PrinterNewPage() {
  PrinterState& p = S().printer;
  // The next page begins only when something is printed on it.
  if (p.painter) p.pageEnded = true;
}

void PrinterEndDoc() {
  PrinterState& p = S().printer;
  if (!p.painter) return;
  p.painter->end();
  p.painter.reset();
  p.printer.reset();
  if (p.toPdf) NoteWritten(p.currentPath);
}

bool PrinterActive() { return S().printer.chosen; }

}  // namespace platform
