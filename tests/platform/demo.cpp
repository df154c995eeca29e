// A small window that shows the listing font, the glyph font and the menu bar; it waits until
// the window is closed (or the script says "quit").
#include <string>

#include "platform/platform.h"

using namespace platform;

int main(int argc, char** argv) {
  if (!Initialise(argc, argv)) return 1;
  Control win = CreateMainWindow("Win_1", "TAVIX demo");
  win.Move(0, 0, 800, 620);
  InstallMenuBar({"  &Disk  ", "sample database", "personal database", "-", "    EXIT", "",
                  "  &Menu  ", "Radix", "Aspectarian", "Resonances", "",
                  "  &Options  ", "file output", "printer output", ""});
  SetMenuEntryState(10, 1);  // Resonances grayed
  SetMenuEntryState(13, 8);  // file output checked

  ClearSurface(0x000000);
  SetDrawColour(0xDCDCDC);
  SetSurfaceFont("terminal", 14);
  // A listing line: header in black on light yellow, then columns with the bar and degree sign.
  SetTextOpaque(true);
  SetTextBackColour(0xC0FFFF);
  SetDrawColour(0x000000);
  DrawText(0, 0, "      TAVIX  Mon March 5 1990  UT 9h05m30s  Lat40n25  Lon3w42  RADIX           ");
  SetTextOpaque(false);
  SetDrawColour(0xDCDCDC);
  const char* rows[] = {
      " Sun     14\xF8" "47'12\" Pis \xB3  -0\xF8" "03'  \xB3 0.9924 AU",
      " Moon    02\xF8" "13'40\" Can \xB3  +4\xF8" "55'  \xB3 0.0025 AU",
      " Mercury 28\xF8" "02'05\" Aqu \xB3  -9\xF8" "11'  \xB3 0.7612 AU",
  };
  int y = 36;
  for (const char* r : rows) {
    DrawText(0, y, r);
    y += 18;
  }
  DrawText(0, y, std::string(" ") + std::string(40, '\xC4'));
  y += 18;
  DrawText(0, y, " \xDA\xC4\xC4\xC2\xC4\xC4\xBF  \xC9\xCD\xCD\xCB\xCD\xCD\xBB  \xDC\xDC\xDC\xDC \xDF\xDF\xDF\xDF \xDB\xB0\xB1\xB2");
  y += 18;
  DrawText(0, y, " \xC0\xC4\xC4\xC1\xC4\xC4\xD9  \xC8\xCD\xCD\xCA\xCD\xCD\xBC  columns: 0123456789");
  y += 30;

  // The glyph font: signs, then bodies, then a few minor bodies and the angles.
  SetSurfaceFont("tavix", 20);
  SetDrawColour(0x40FFFF);
  std::string signs;
  for (int c = 145; c <= 156; ++c) signs += static_cast<char>(c);
  DrawText(10, y, signs);
  y += 36;
  SetDrawColour(0xFFC080);
  std::string bodies;
  for (int c = 157; c <= 171; ++c) bodies += static_cast<char>(c);
  bodies += "\xE5\xE6";
  DrawText(10, y, bodies);
  y += 36;
  SetDrawColour(0x80FF80);
  DrawText(10, y, "\xAC \xAD \xBD \xCF \xD1 \xD7 \xE7 \xE8 V");
  y += 40;

  SetSurfaceFont("verdana", 10);
  SetDrawColour(0xFFFFFF);
  DrawText(10, y, "Verdana 10: caf\xE9 \xB0 \xA9 \x80 5");
  y += 24;
  SetDrawWidth(2);
  SetDrawColour(0x0000FF);
  DrawEllipse(600, 300, 80, 80, false);
  SetDrawColour(0x00FF00);
  DrawArc(600, 300, 60, 60, 0, 90);
  SetDrawWidth(1);
  SetDrawColour(0xFFFFFF);
  DrawLine(520, 300, 680, 300);

  for (;;) {
    Event e = WaitForEvent();
    if (e.kind == EventKind::Close && e.control == "Win_1") Exit(0);
  }
}
