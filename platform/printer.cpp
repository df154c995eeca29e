// The printer: a print dialog of the layer's own (a PDF file where no printer exists), text at a
// running print position, the window's picture, pages and documents; a document that the printer
// (the PDF file) cannot take keeps the reason of its first failure.
#include <fcntl.h>
#include <unistd.h>

#include <QPrinterInfo>
#include <QtPrintSupport/QPrinter>

#include <cerrno>

#include "common/text_file.h"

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

double PageHeight() { return S().printer.device->pageLayout().paintRect(QPageLayout::Inch).height() * kUnitsPerInch; }

double PageWidth() { return S().printer.device->pageLayout().paintRect(QPageLayout::Inch).width() * kUnitsPerInch; }

// The words of a printer that reports no reason of its own.
const char* const kNotBegun = "the printer did not begin the document";
const char* const kPageRefused = "the printer did not take a page";
const char* const kNotEnded = "the printer did not end the document";

bool PrinterInError() {
  PrinterState& p = S().printer;
  return p.printer && p.printer->printerState() == QPrinter::Error;
}

// The system's words for the failed write of the PDF file, or the printer's.
std::string FailureReason(const char* printerWords) {
  PrinterState& p = S().printer;
  if (p.pdfFile && p.pdfFile->Error() != 0) return tavix::SystemReason(p.pdfFile->Error());
  return printerWords;
}

// Lets go of the document's painter, device and file.
void Release() {
  PrinterState& p = S().printer;
  if (p.painter && p.painter->isActive()) {
    if (p.printer) p.printer->abort();
    p.painter->end();
  }
  p.painter.reset();
  p.pdfWriter.reset();
  p.printer.reset();
  p.device = nullptr;
  if (p.pdfFile) p.pdfFile->Finish();
  p.pdfFile.reset();
}

// The document fails: the first reason is kept, and nothing more goes into it.
bool Fail(const std::string& reason) {
  PrinterState& p = S().printer;
  if (p.failure.empty()) p.failure = reason;
  p.failed = true;
  Release();
  return false;
}

// The script log gets every printed line.
void LogPrintedLine() {
  PrinterState& p = S().printer;
  Log("print " + ToUtf8(p.printedLine));
  p.printedLine.clear();
}

// The next page: the page done goes to the printer (into the PDF file).
bool NextPage() {
  PrinterState& p = S().printer;
  bool taken = p.device->newPage() && !PrinterInError();
  if (taken && p.pdfFile) taken = p.pdfFile->Hand();
  if (!taken) return Fail(FailureReason(kPageRefused));
  p.x = 0;
  p.y = 0;
  return true;
}

// The PDF file of the document, created anew; not blocking, so that a named pipe without a
// reader in the file's place cannot hold the program.
bool OpenPdf() {
  PrinterState& p = S().printer;
  p.currentPath = p.documents == 0 ? p.pdfPath : NumberedPath(p.pdfPath, p.documents);
  const int fd = ::open(p.currentPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return Fail(tavix::SystemReason(errno));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  p.pdfFile = std::make_unique<PdfFile>(fd);
  p.pdfWriter = std::make_unique<QPdfWriter>(p.pdfFile.get());
  p.pdfWriter->setResolution(1200);
  p.device = p.pdfWriter.get();
  return true;
}

// Starts the document at the first thing printed, and the next page at the first thing printed
// on it. False when the document failed.
bool Begin() {
  PrinterState& p = S().printer;
  if (p.painter) {
    if (!p.pageEnded) return true;
    p.pageEnded = false;
    return NextPage();
  }
  if (p.failed || !p.chosen) return false;
  p.failure.clear();
  p.printedLine.clear();
  if (p.toPdf) {
    if (!OpenPdf()) return false;
  } else {
    p.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p.printer->setPrinterName(PathOf(p.printerName));
    p.device = p.printer.get();
  }
  p.device->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  p.painter = std::make_unique<QPainter>();
  if (!p.painter->begin(p.device) || PrinterInError()) return Fail(FailureReason(kNotBegun));
  double scale = p.device->logicalDpiX() / kUnitsPerInch;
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

// False when the page was full and the next page failed.
bool NextLineIfFull(double needed) {
  PrinterState& p = S().printer;
  return p.y + needed <= PageHeight() || p.y <= 0 || NextPage();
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

PdfFile::PdfFile(int fd) : fd_(fd) { QIODevice::open(QIODevice::WriteOnly); }

PdfFile::~PdfFile() {
  if (fd_ >= 0) ::close(fd_);
}

qint64 PdfFile::writeData(const char* data, qint64 size) {
  if (error_ != 0) return -1;
  buffer_.append(data, size);
  if (buffer_.size() >= (1 << 16) && !Hand()) return -1;
  return size;
}

bool PdfFile::Hand() {
  if (error_ == 0 && fd_ >= 0 && !buffer_.isEmpty())
    error_ = tavix::WriteAllBytes(fd_, buffer_.constData(), static_cast<std::size_t>(buffer_.size()));
  buffer_.clear();
  return error_ == 0;
}

bool PdfFile::Finish() {
  if (fd_ < 0) return error_ == 0;
  if (Hand()) error_ = tavix::SyncToDisk(fd_);
  if (::close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  QIODevice::close();
  return error_ == 0;
}

}  // namespace detail

using namespace detail;

bool PrinterDialog(bool allowPrintToFile) {
  auto& s = S();
  if (!s.app) return false;
  PrinterState& p = s.printer;
  std::string reason;
  PrinterEndDoc(reason);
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
  if (!NextLineIfFull(lh)) return;
  p.lineHeight = std::max(p.lineHeight, lh);
  p.painter->setPen(Qt::black);
  int w = PaintText(*p.painter, static_cast<int>(p.x), static_cast<int>(p.y), text, f);
  p.x += w;
  p.printedLine += text;
}

void PrinterNewLine() {
  auto& s = S();
  if (!s.app || !Begin()) return;
  PrinterState& p = s.printer;
  double lh = p.lineHeight > 0 ? p.lineHeight : LineHeight();
  p.x = 0;
  p.y += lh;
  p.lineHeight = 0;
  LogPrintedLine();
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
  const std::size_t column0 = static_cast<std::size_t>(std::max(0, column - 1));
  if (p.printedLine.size() < column0) p.printedLine.resize(column0, ' ');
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

bool PrinterEndDoc(std::string& reason) {
  PrinterState& p = S().printer;
  reason.clear();
  if (!p.painter && !p.failed) return true;
  if (!p.printedLine.empty()) LogPrintedLine();
  if (p.painter) {
    bool ended = p.painter->end() && !PrinterInError();
    if (p.pdfFile) ended = p.pdfFile->Finish() && ended;
    if (!ended) Fail(FailureReason(kNotEnded));
    Release();
  }
  reason = p.failure;
  p.failure.clear();
  p.failed = false;
  if (reason.empty() && p.toPdf) NoteWritten(p.currentPath);
  return reason.empty();
}

bool PrinterHolds(std::string& reason) {
  reason = S().printer.failure;
  return reason.empty();
}

std::string PrinterTarget() {
  PrinterState& p = S().printer;
  return p.toPdf ? p.currentPath : p.printerName;
}

bool PrinterActive() { return S().printer.chosen; }

}  // namespace platform
