// The drawing surface, fonts, the glyph table, list views, text fields, the controls the main
// window makes hidden, and synthesised key strokes, in one offscreen process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

using namespace platform;

namespace {

class Surface : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Control win = CreateMainWindow("Win_1", "test");
    InstallMenuBar({"&File", "Open", ""});
    win.Move(0, 0, 640, 480);
  }
  void SetUp() override {
    ClearClip();
    SetDrawMode(kCopyPenMode);
    SetDrawWidth(1);
    SetDrawStyle(0);
    SetFillStyle(1);
    SetTextOpaque(false);
    ClearSurface(0x000000);
  }
  // True when some pixel of the rectangle differs from the background colour.
  static bool Ink(int x, int y, int w, int h, std::int32_t back = 0) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (PixelAt(i, j) != back) return true;
    return false;
  }
  static std::vector<std::int32_t> Cell(int x, int y, int w, int h) {
    std::vector<std::int32_t> px;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) px.push_back(PixelAt(i, j));
    return px;
  }
};

TEST_F(Surface, LinesBoxesAndRasterModes) {
  SetDrawColour(0x0000FF);
  DrawLine(10, 10, 50, 10);
  EXPECT_EQ(PixelAt(10, 10), 0x0000FF);
  EXPECT_EQ(PixelAt(30, 10), 0x0000FF);
  EXPECT_EQ(PixelAt(50, 10), 0x0000FF);
  EXPECT_EQ(PixelAt(30, 11), 0);
  EXPECT_EQ(PixelAt(51, 10), 0);

  // An outlined box leaves its inside alone; a filled one takes the fill colour up to its edges.
  SetDrawColour(0x00FF00);
  DrawBox(20, 20, 40, 30, false);
  EXPECT_EQ(PixelAt(20, 20), 0x00FF00);
  EXPECT_EQ(PixelAt(40, 30), 0x00FF00);
  EXPECT_EQ(PixelAt(30, 25), 0);
  SetFillColour(0xFF0000);
  DrawBox(60, 20, 80, 30, true);
  EXPECT_EQ(PixelAt(70, 25), 0xFF0000);
  EXPECT_EQ(PixelAt(81, 25), 0);
  EXPECT_EQ(PixelAt(70, 31), 0);
  // Fill style 0 fills every box.
  SetFillStyle(0);
  DrawBox(100, 20, 120, 30, false);
  EXPECT_EQ(PixelAt(110, 25), 0xFF0000);

  // Xor twice gives the picture back; invert ignores the pen.
  DrawPixel(200, 200, 0x123456);
  SetDrawMode(kXorPenMode);
  SetDrawColour(0xFFFFFF);
  DrawLine(190, 200, 210, 200);
  EXPECT_EQ(PixelAt(200, 200), 0xEDCBA9);
  DrawLine(190, 200, 210, 200);
  EXPECT_EQ(PixelAt(200, 200), 0x123456);
  EXPECT_EQ(PixelAt(195, 200), 0);
  SetDrawMode(kInvertMode);
  SetDrawColour(0x000000);
  DrawLine(190, 200, 210, 200);
  EXPECT_EQ(PixelAt(200, 200), 0xEDCBA9);
  EXPECT_EQ(PixelAt(195, 200), 0xFFFFFF);

  // The clip rectangle holds its edge pixels and nothing beyond.
  SetDrawMode(kCopyPenMode);
  SetClip(0, 300, 9, 309);
  SetDrawColour(0xFFFFFF);
  DrawLine(0, 305, 20, 305);
  EXPECT_EQ(PixelAt(9, 305), 0xFFFFFF);
  EXPECT_EQ(PixelAt(10, 305), 0);
}

TEST_F(Surface, PenAndFillStyles) {
  // Broken styles stay broken on a thin pen, a wider pen draws solid, style 5 draws nothing.
  auto count = [](int y, int x1, int x2, std::int32_t colour) {
    int n = 0;
    for (int x = x1; x <= x2; ++x) n += PixelAt(x, y) == colour;
    return n;
  };
  SetDrawColour(0xFFFFFF);
  struct Case {
    int style, width;
    bool solid, none;
  } cases[] = {{0, 1, true, false}, {1, 1, false, false}, {2, 1, false, false}, {3, 1, false, false},
               {4, 1, false, false}, {5, 1, false, true},  {6, 1, true, false},  {2, 3, true, false},
               {1, 11, true, false}};
  int y = 20;
  for (const Case& c : cases) {
    SetDrawStyle(c.style);
    SetDrawWidth(c.width);
    DrawLine(20, y, 220, y);
    const int lit = count(y, 21, 219, 0xFFFFFF);
    if (c.none) EXPECT_EQ(lit, 0) << c.style;
    else if (c.solid) EXPECT_EQ(lit, 199) << c.style << " width " << c.width;
    else EXPECT_TRUE(lit > 20 && lit < 190) << c.style << ": " << lit;
    y += 20;
  }
  SetDrawStyle(0);
  SetDrawWidth(1);
  // Fill styles: hatches leave the background between their lines, 0 and the graphics' codes
  // 8, 37, 38, 41 fill solid, 1 leaves the inside alone.
  for (int style : {0, 1, 2, 3, 4, 5, 6, 7, 8, 37, 38, 41}) {
    ClearSurface(0);
    SetFillColour(0x00FF00);
    SetFillStyle(style);
    DrawEllipse(320, 240, 60, 60, false);
    int green = 0;
    for (int j = 220; j < 260; ++j)
      for (int i = 300; i < 340; ++i) green += PixelAt(i, j) == 0x00FF00;
    if (style == 1) EXPECT_EQ(green, 0) << style;
    else if (style >= 2 && style <= 7) EXPECT_TRUE(green > 50 && green < 1400) << style << ": " << green;
    else EXPECT_EQ(green, 1600) << style;
  }
  SetFillStyle(1);
}

TEST_F(Surface, RecorderSeesEveryCallWithItsState) {
  std::vector<DrawCall> calls;
  SetDrawRecorder([&](const DrawCall& c) { calls.push_back(c); });
  SetDrawColour(0x0000FF);
  SetDrawWidth(3);
  SetDrawStyle(2);
  SetDrawMode(kXorPenMode);
  DrawLine(1, 2, 3, 4);
  SetTextBackColour(0x123456);
  SetTextOpaque(true);
  SetSurfaceFont("tavix32", 8);
  DrawText(10, 20, "abc");
  DrawArc(50, 60, 7, 8, 10, 200);
  DrawPixel(5, 5, 0x00FF00);
  SetDrawRecorder(nullptr);
  DrawLine(0, 0, 9, 9);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].op, DrawCall::Op::Line);
  EXPECT_EQ(calls[0].x2, 3);
  EXPECT_EQ(calls[0].colour, 0x0000FF);
  EXPECT_EQ(calls[0].width, 3);
  EXPECT_EQ(calls[0].style, 2);
  EXPECT_EQ(calls[0].mode, 7);
  EXPECT_EQ(calls[1].text, "abc");
  EXPECT_EQ(calls[1].font, "tavix32");
  EXPECT_EQ(calls[1].textBack, 0x123456);
  EXPECT_TRUE(calls[1].opaque);
  EXPECT_EQ(calls[2].op, DrawCall::Op::Arc);
  EXPECT_EQ(calls[2].end, 200);
  EXPECT_EQ(calls[3].colour, 0x00FF00);
  SetSurfaceFont("terminal", 14);
}

TEST_F(Surface, ListingFontDrawsInExactCells) {
  struct Case {
    double size;
    int cellW, cellH;
  };
  for (const Case c : {Case{14, 10, 18}, Case{9, 8, 12}}) {
    SCOPED_TRACE(c.size);
    ClearSurface(0);
    SetSurfaceFont("terminal", c.size);
    SetDrawColour(0xFFFFFF);
    EXPECT_EQ(TextWidth("A A A"), 5 * c.cellW);
    EXPECT_EQ(TextHeight(), c.cellH);
    const int x = 100, y = 100;
    DrawText(x, y, "A A A");
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Ink(x + i * c.cellW, y, c.cellW, c.cellH), i % 2 == 0) << "cell " << i;
    // The same character in another cell is the same picture, moved by whole cells.
    EXPECT_EQ(Cell(x, y, c.cellW, c.cellH), Cell(x + 4 * c.cellW, y, c.cellW, c.cellH));
  }
}

TEST_F(Surface, ListingFontShowsTheOemCodePage) {
  SetDrawColour(0xFFFFFF);
  // 248 in the listing font is the degree sign: the same picture as the degree sign of
  // Windows-1252 (176) in the monospaced face at the same pixel size (14 pt cells = 12 pt).
  SetSurfaceFont("terminal", 14);
  DrawText(0, 0, "\xF8");
  DrawText(40, 0, "\xB0");  // 176 in the listing font: a shade, not a degree sign
  SetSurfaceFont("fixedsys", 12);
  DrawText(20, 0, "\xB0");
  EXPECT_TRUE(Ink(0, 0, 10, 18));
  EXPECT_EQ(Cell(0, 0, 10, 18), Cell(20, 0, 10, 18));
  EXPECT_NE(Cell(40, 0, 10, 18), Cell(20, 0, 10, 18));
  // 179 is the vertical bar, joining with the lines above and below.
  SetSurfaceFont("terminal", 14);
  DrawText(100, 0, "\xB3");
  DrawText(100, 18, "\xB3");
  for (int y = 0; y < 36; ++y) EXPECT_TRUE(Ink(100, y, 10, 1)) << "row " << y;
}

TEST_F(Surface, SavedBitmapReloadsWithTheSamePixels) {
  SetDrawColour(0x40FFFF);
  SetSurfaceFont("terminal", 14);
  DrawText(10, 10, "TAVIX \xF8");
  SetFillColour(0x505050);
  DrawEllipse(200, 200, 50, 30, true);
  int w = MainWindow().ClientWidth(), h = MainWindow().ClientHeight();
  std::vector<std::int32_t> before = Cell(0, 0, w, h);
  std::string path = std::filesystem::temp_directory_path() /
                     ("tavix_surface_" + std::to_string(getpid()) + ".bmp");
  std::string reason;
  ASSERT_TRUE(SaveSurfaceBitmap(path, reason)) << reason;
  ClearSurface(0x808080);
  Picture pic = LoadPicture(path);
  ASSERT_TRUE(pic.Valid());
  EXPECT_EQ(pic.width, w);
  EXPECT_EQ(pic.height, h);
  DrawPicture(pic, 0, 0);
  EXPECT_TRUE(before == Cell(0, 0, w, h));
  std::filesystem::remove(path);
  EXPECT_FALSE(LoadPicture(path).Valid());
}

// A BMP of 24 bits a pixel, uncompressed: its rows padded to whole words, bottom up or, with a
// negative height, top down.
std::string PlainBitmap(int width, int height, std::int32_t (*colour)(int x, int y)) {
  const int rows = height < 0 ? -height : height, stride = (width * 3 + 3) / 4 * 4;
  std::string b(54 + static_cast<std::size_t>(stride) * rows, '\0');
  auto put = [&b](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, static_cast<std::uint32_t>(b.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) {
      const std::int32_t bgr = colour(x, y);
      const std::size_t at =
          54 + static_cast<std::size_t>(stride) * (height > 0 ? rows - 1 - y : y) + 3 * x;
      put(at, static_cast<std::uint32_t>(bgr >> 16 & 0xFF), 1);  // blue, green, red
      put(at + 1, static_cast<std::uint32_t>(bgr >> 8 & 0xFF), 1);
      put(at + 2, static_cast<std::uint32_t>(bgr & 0xFF), 1);
    }
  return b;
}

// Every padding of a row (widths 1, 2, 3, 5 leave 1, 2, 3 and 1 bytes), both orders of the rows:
// each pixel where it belongs.
TEST_F(Surface, PlainBitmapsOfEveryPaddingAndOrderLoad) {
  auto colour = [](int x, int y) -> std::int32_t {
    return (x * 40 + 1) | (y * 50 + 2) << 8 | ((x + y) * 7 + 3) << 16;
  };
  const std::string path =
      std::filesystem::temp_directory_path() / ("tavix_plain_" + std::to_string(getpid()) + ".bmp");
  for (int width : {1, 2, 3, 5})
    for (int height : {3, -3}) {
      SCOPED_TRACE(testing::Message() << width << " x " << height);
      { std::ofstream(path, std::ios::binary) << PlainBitmap(width, height, colour); }
      Picture pic = LoadPicture(path);
      ASSERT_TRUE(pic.Valid());
      EXPECT_EQ(pic.width, width);
      EXPECT_EQ(pic.height, 3);
      ClearSurface(0x808080);
      DrawPicture(pic, 0, 0);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < width; ++x) EXPECT_EQ(PixelAt(x, y), colour(x, y)) << x << "," << y;
      EXPECT_EQ(PixelAt(width, 0), 0x808080);
    }
  std::filesystem::remove(path);
}

TEST_F(Surface, GrowingWindowKeepsThePicture) {
  ClearSurface(0x112233);
  DrawPixel(5, 5, 0xFFFFFF);
  Control win = MainWindow();
  int oldW = win.ClientWidth(), oldH = win.ClientHeight();
  win.Move(0, 0, 720, 560);
  EXPECT_EQ(win.ClientWidth(), 720);
  EXPECT_GT(win.ClientHeight(), oldH);
  EXPECT_LT(win.ClientHeight(), 560);  // the menu bar takes its part of the window
  EXPECT_EQ(PixelAt(5, 5), 0xFFFFFF);
  EXPECT_EQ(PixelAt(oldW + 10, oldH + 10), 0x112233);
  win.Move(0, 0, 640, 480);
  EXPECT_EQ(win.ClientWidth(), oldW);
  EXPECT_EQ(win.ClientHeight(), oldH);
}

TEST(GlyphTable, EveryBodyAndSignHasAGlyph) {
  const int codes[] = {161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 157, 158, 159, 160,
                       171, 229, 230, 231, 232, 172, 173, 174, 177, 176, 175, 199, 180, 182,
                       178, 202, 181, 200, 184, 203, 189, 211, 212, 213, 214, 190, 196, 209,
                       205, 216, 185, 217, 218, 221, 188, 208, 215, 201, 207, 179, 183, 186,
                       198, 220, 219, 197, 191, 193, 192, 194, 195, 187, 204, 210};
  for (int c : codes) {
    std::string g = GlyphText(c);
    EXPECT_FALSE(g.empty()) << c;
    // A symbol (one character, three or four bytes) or a short abbreviation.
    bool symbol = static_cast<unsigned char>(g[0]) >= 0xE0;
    if (!symbol) {
      EXPECT_TRUE(g.size() >= 2 && g.size() <= 3) << c << " " << g;
    }
  }
  // The signs Aries..Pisces are U+2648..U+2653.
  for (int c = 145; c <= 156; ++c) {
    int u = 0x2648 + c - 145;
    std::string utf8 = {static_cast<char>(0xE0 | (u >> 12)),
                        static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (u & 0x3F))};
    EXPECT_EQ(GlyphText(c), utf8) << c;
  }
  EXPECT_EQ(GlyphText(162), "\xE2\x98\x89");  // the Sun
  EXPECT_EQ(GlyphText(171), "\xE2\x9A\xB7");  // Chiron
  EXPECT_EQ(GlyphText(231), "AC");
  EXPECT_EQ(GlyphText(232), "MC");
  EXPECT_EQ(GlyphText(63), "?");
  EXPECT_EQ(GlyphText('V'), "V");
  EXPECT_EQ(GlyphText(250), "");
}

class Controls : public Surface {};

TEST_F(Controls, ListViewSortsStablyByColumnText) {
  Control form = CreateForm("lists", "", 10, 10, 300, 200);
  Control list = AddControl(form, ControlKind::ListView, "lst", 0, 0, 300, 200);
  list.AddColumn("name", 1500, kAlignLeft);
  list.AddColumn("n", 900, kAlignRight);
  list.AddRow({"b", "1"});
  list.AddRow({"a\xF8", "2"});
  list.AddRow({"b", "0"});
  list.AddRow({"a\xF8", "3"});
  auto order = [&] {
    std::string s;
    for (int i = 1; i <= list.RowCount(); ++i) s += list.Row(i).at(1);
    return s;
  };
  list.SortByColumn(1);
  EXPECT_EQ(order(), "2310");
  list.SortByColumn(1);  // the same column again keeps the order
  EXPECT_EQ(order(), "2310");
  EXPECT_EQ(list.Row(1).at(0), "a\xF8");
  list.SortByColumn(2);
  EXPECT_EQ(order(), "0123");
  list.SelectRow(3);
  EXPECT_EQ(list.SelectedRow(), 3);
  form.Close();
  EXPECT_FALSE(list.Valid());
  EXPECT_EQ(list.RowCount(), 0);
}

// A search shows its own range of day numbers on the bar, far from 0.
TEST_F(Controls, ProgressBarRunsOverARangeAwayFromZero) {
  Control form = CreateForm("bars", "", 10, 10, 300, 60);
  Control bar = AddControl(form, ControlKind::ProgressBar, "pb", 0, 0, 300, 16);
  bar.SetMinimum(730000);
  bar.SetMaximum(731461);
  bar.SetValue(730500);
  EXPECT_EQ(bar.Value(), 730500);
  bar.SetValue(12);  // below the range: the empty bar
  EXPECT_EQ(bar.Value(), 730000);
  bar.SetValue(800000);
  EXPECT_EQ(bar.Value(), 731461);
  bar.SetMinimum(0);
  bar.SetMaximum(100);
  bar.SetValue(40);
  EXPECT_EQ(bar.Value(), 40);
  form.Close();
}

// A listing box that scrolls shows the line appended last, as a running search's reader needs;
// one that does not scroll stays at its top.
TEST_F(Controls, ScrollingBoxKeepsItsLatestLineInView) {
  Control form = CreateForm("listing", "", 10, 10, 300, 200);
  for (ControlKind kind : {ControlKind::TextBox, ControlKind::RichTextBox}) {
    SCOPED_TRACE(kind == ControlKind::TextBox ? "text box" : "rich-text box");
    Control box = AddControl(form, kind, kind == ControlKind::TextBox ? "tb" : "rtb", 0, 0, 300, 120);
    box.SetMultiLine(true);
    box.SetScrolling(true);
    for (int i = 0; i < 80; ++i) box.AppendText("line " + std::to_string(i) + "\r\n");
    ProcessPendingEvents();
    // About 8 lines of 13-pixel text fit: the view shows the last ones.
    EXPECT_GT(box.FirstVisibleLine(), 60);
    box.SetScrolling(false);
    box.SetText("");
    for (int i = 0; i < 80; ++i) box.AppendText("line " + std::to_string(i) + "\r\n");
    EXPECT_EQ(box.FirstVisibleLine(), 0);
    // Switched to scrolling once the box is full, it shows the last line at once.
    box.SetScrolling(true);
    EXPECT_GT(box.FirstVisibleLine(), 60);
  }
  form.Close();
}

TEST_F(Controls, TextFieldsConvertAtTheirEdges) {
  Control form = CreateForm("fields", "", 10, 10, 300, 200);
  Control box = AddControl(form, ControlKind::TextBox, "tb", 0, 0, 300, 100);
  box.SetMultiLine(true);
  box.SetText("one\r\ntwo");
  EXPECT_EQ(box.Text(), "one\r\ntwo");
  box.AppendText("\r\nthree");
  EXPECT_EQ(box.Text(), "one\r\ntwo\r\nthree");
  Control line = AddControl(form, ControlKind::RichTextBox, "rf", 0, 110, 300, 26);
  line.SetText("ab\r\ncd");
  EXPECT_EQ(line.Text(), "abcd");
  // A field one types into shows and returns the program's code page in any font, the listing
  // font too: what it shows is what it gives back (a name with accents survives being shown).
  line.SetFont("terminal", 14);
  line.SetText("Zo\xEB \xE9 \xFC \xDF");
  EXPECT_EQ(line.Text(), "Zo\xEB \xE9 \xFC \xDF");
  EXPECT_EQ(line.TextUtf8(), "Zo\u00EB \u00E9 \u00FC \u00DF");
  line.SetFont("verdana", 9);
  line.SetText("caf\xE9");
  EXPECT_EQ(line.Text(), "caf\xE9");
  // A multi-line box in the listing font shows a listing as the window does (248 the degree sign
  // of code page 437) and returns it as it was given.
  Control listing = AddControl(form, ControlKind::TextBox, "lst", 0, 110, 300, 60);
  listing.SetMultiLine(true);
  listing.SetFont("terminal", 14);
  listing.SetText("12\xF8" "30 \xB3");
  EXPECT_EQ(listing.Text(), "12\xF8" "30 \xB3");
  EXPECT_EQ(listing.TextUtf8(), "12\u00B0" "30 \u2502");
  // A multi-line rich-text box keeps its lines, coloured or not.
  Control rich = AddControl(form, ControlKind::RichTextBox, "rtb", 0, 140, 300, 60);
  rich.SetMultiLine(true);
  rich.AppendColouredText(" Sun\r\n", 0x00FFFF);
  rich.AppendText(" Moon");
  EXPECT_EQ(rich.Text(), " Sun\r\n Moon");
  form.Close();
}

// The window's picture, widgets and menu bar included, drawn onto the surface so that PixelAt
// reads what the window shows.
void ShowWindowPictureOnSurface() {
  ProcessPendingEvents();
  std::string path = std::filesystem::temp_directory_path() /
                     ("tavix_window_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(SaveWindowImage(path));
  Picture pic = LoadPicture(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(pic.Valid());
  ClearSurface(0);
  Control win = MainWindow();
  DrawPicture(pic, 0, -(win.Height() - win.ClientHeight()));  // the menu bar above the surface
}

TEST_F(Controls, CentredFieldShowsItsTextInTheMiddle) {
  // The field sits on the main window; its picture is read back through a saved window image.
  Control win = MainWindow();
  Control field = AddControl(win, ControlKind::RichTextBox, "centred", 100, 100, 300, 28);
  field.SetFont("terminal", 14);
  field.SetAlignment(kAlignCentre);
  field.SetText("12 05 1980");
  ASSERT_NO_FATAL_FAILURE(ShowWindowPictureOnSurface());
  std::int32_t paper = PixelAt(250, 104);
  int first = -1, last = -1;
  for (int x = 104; x < 396; ++x)
    if (Ink(x, 104, 1, 20, paper)) {
      if (first < 0) first = x;
      last = x;
    }
  ASSERT_GE(first, 0);
  // Ten cells of 10 pixels, centred in the 300 pixels: margins equal within a cell.
  EXPECT_NEAR(first - 100, 400 - last, 10);
  EXPECT_GT(first - 100, 80);
  field.SetVisible(false);
}

TEST_F(Controls, SynthesisedStrokesActOnTheFocusedField) {
  Control form = CreateForm("strokes", "", 10, 10, 300, 200);
  Control first = AddControl(form, ControlKind::RichTextBox, "f1", 0, 0, 300, 26);
  Control second = AddControl(form, ControlKind::TextBox, "f2", 0, 40, 300, 26);
  first.SetText("abc");
  first.SetFocus();
  std::vector<Event> got;
  Bind("f1", EventKind::KeyDown, [&](const Event& e) { got.push_back(e); });
  Bind("f2", EventKind::KeyDown, [&](const Event& e) { got.push_back(e); });
  SendKeyStroke(kKeyInsert);
  SendKeyStroke(kKeyHome);
  SendKeyStroke(kKeyTab);
  SendKeyStroke(kKeyInsert);
  ProcessPendingEvents();
  EXPECT_TRUE(first.OverwriteMode());
  EXPECT_EQ(first.Caret(), 0);
  EXPECT_TRUE(second.HasFocus());
  EXPECT_TRUE(second.OverwriteMode());
  ASSERT_EQ(got.size(), 4u);
  const int keys[] = {kKeyInsert, kKeyHome, kKeyTab, kKeyInsert};
  const char* names[] = {"f1", "f1", "f1", "f2"};
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].keyCode, keys[i]);
    EXPECT_EQ(got[i].scanCode, 0);
    EXPECT_TRUE(got[i].synthesised);
    EXPECT_EQ(got[i].control, names[i]);
  }
  Bind("f1", EventKind::KeyDown, nullptr);
  Bind("f2", EventKind::KeyDown, nullptr);
  form.Close();
}

// A control made hidden on the main window, given its state and then shown, looks exactly as the
// same control made shown and given the same state.
TEST_F(Controls, HiddenControlOfTheWindowShowsAsOneMadeShown) {
  struct Case {
    const char* name;
    ControlKind kind;
    int width, height;
    std::function<void(Control&)> setUp;
  } cases[] = {
      {"list view", ControlKind::ListView, 260, 90,
       [](Control& c) {
         c.SetFont("fixedsys", 9);
         c.SetForeColour(0x40FFFF);
         c.SetBackColour(0x000000);
         c.AddColumn("planet 1", 1600, kAlignCentre);
         c.AddColumn("orb", 1240, kAlignLeft);
         c.AddRow({"Moon", "5,26'"});
         c.AddRow({"Sun", "0,05'"});
       }},
      {"text box", ControlKind::TextBox, 260, 90,
       [](Control& c) {
         c.SetMultiLine(true);
         c.SetFont("terminal", 14);
         c.SetForeColour(0xDCDCDC);
         c.SetBackColour(0x000000);
         c.AppendText(std::string("12\xF8") + "30 \xB3\r\nSun");
       }},
      {"rich-text box", ControlKind::RichTextBox, 260, 90,
       [](Control& c) {
         c.SetMultiLine(true);
         c.SetFont("terminal", 14);
         c.SetForeColour(0xDCDCDC);
         c.SetBackColour(0x000000);
         c.AppendColouredText(" Sun\r\n", 0x00FFFF);
         c.AppendText(" Moon");
       }},
      {"button", ControlKind::Button, 99, 24,
       [](Control& c) {
         c.SetCaption("continue");
         c.SetBackColour(0xFFBC00);
         c.SetFont("verdana", 9);
       }},
      {"progress bar", ControlKind::ProgressBar, 260, 16,
       [](Control& c) {
         c.SetMaximum(200);
         c.SetValue(50);
       }},
  };
  Control win = MainWindow();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Control made = AddControl(win, k.kind, "madeHidden", 20, 40, k.width, k.height, false);
    Control shown = AddControl(win, k.kind, "madeShown", 320, 40, k.width, k.height, true);
    EXPECT_FALSE(made.Visible());
    EXPECT_EQ(made.Left(), 20);
    EXPECT_EQ(made.Width(), k.width);
    k.setUp(made);
    k.setUp(shown);
    made.SetVisible(true);
    EXPECT_TRUE(made.Visible());
    ASSERT_NO_FATAL_FAILURE(ShowWindowPictureOnSurface());
    int differing = 0;
    for (int y = 0; y < k.height; ++y)
      for (int x = 0; x < k.width; ++x)
        differing += PixelAt(20 + x, 40 + y) != PixelAt(320 + x, 40 + y);
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(Ink(320, 40, k.width, k.height, PixelAt(319, 39)));
    made.SetVisible(false);
    shown.SetVisible(false);
  }
}

// Controls of the main window lie over each other, and take the focus by Tab, in the order they
// were made, whenever each was first shown.
TEST_F(Controls, ControlsOfTheWindowKeepTheOrderTheyWereMadeIn) {
  Control win = MainWindow();
  Control first = AddControl(win, ControlKind::TextBox, "first", 20, 40, 200, 26, false);
  Control second = AddControl(win, ControlKind::TextBox, "second", 20, 80, 200, 26, false);
  Control third = AddControl(win, ControlKind::TextBox, "third", 20, 120, 200, 26, true);
  // Made after the first box and over it.
  Control over = AddControl(win, ControlKind::Label, "over", 60, 40, 40, 26, true);
  over.SetBackColour(0x0000FF);
  second.SetVisible(true);
  first.SetVisible(true);
  ASSERT_NO_FATAL_FAILURE(ShowWindowPictureOnSurface());
  EXPECT_EQ(PixelAt(80, 53), 0x0000FF);
  first.SetFocus();
  SendKeyStroke(kKeyTab);
  ProcessPendingEvents();
  EXPECT_TRUE(second.HasFocus());
  SendKeyStroke(kKeyTab);
  ProcessPendingEvents();
  EXPECT_TRUE(third.HasFocus());
  for (Control* c : {&first, &second, &third, &over}) c->SetVisible(false);
}

TEST_F(Controls, ClipboardTextInTheProgramsCodePage) {
  ASSERT_TRUE(ClipboardSetText("caf\xE9 \x80 5\r\n"));
  EXPECT_EQ(ClipboardText(), "caf\xE9 \x80 5\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!Initialise(argc, argv)) return 1;
  return RUN_ALL_TESTS();
}
