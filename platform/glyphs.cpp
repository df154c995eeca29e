// The glyph fonts "tavix" and "tavix32": each character code stands for a sign or a body. A code
// is drawn as the standard astrological symbol where the symbol font has one, otherwise as a
// short abbreviation of the body's name.
#include <array>

#include "common/codepage.h"
#include "platform/internal.h"

namespace platform {
namespace {

struct GlyphDef {
  int code;
  char32_t symbol;         // 0: no standard symbol
  const char* abbreviation;
};

// Signs Aries..Pisces, then the bodies.
constexpr GlyphDef kGlyphs[] = {
    {145, 0x2648, "Ar"}, {146, 0x2649, "Ta"}, {147, 0x264A, "Ge"}, {148, 0x264B, "Cn"},
    {149, 0x264C, "Le"}, {150, 0x264D, "Vi"}, {151, 0x264E, "Li"}, {152, 0x264F, "Sc"},
    {153, 0x2650, "Sg"}, {154, 0x2651, "Cp"}, {155, 0x2652, "Aq"}, {156, 0x2653, "Pi"},
    {161, 0x263D, "Mo"},  // Moon
    {162, 0x2609, "Su"},  // Sun
    {163, 0x263F, "Me"},  // Mercury
    {164, 0x2640, "Ve"},  // Venus
    {165, 0x2642, "Ma"},  // Mars
    {166, 0x2643, "Ju"},  // Jupiter
    {167, 0x2644, "Sa"},  // Saturn
    {168, 0x2645, "Ur"},  // Uranus
    {169, 0x2646, "Ne"},  // Neptune
    {170, 0x2647, "Pl"},  // Pluto
    {157, 0x26B3, "Ce"},  // Ceres
    {158, 0x26B4, "Pa"},  // Pallas
    {159, 0x26B5, "Jn"},  // Juno
    {160, 0x26B6, "Vs"},  // Vesta
    {171, 0x26B7, "Ch"},  // Chiron
    {229, 0x260A, "No"},  // Node
    {230, 0x26B8, "Lil"}, // Apogee (black moon)
    {231, 0, "AC"},       // Ascendant
    {232, 0, "MC"},       // Midheaven
    {172, 0x2BDB, "Ph"},  // Pholus
    {173, 0x2BDC, "Ns"},  // Nessus
    {174, 0, "Asb"},      // Asbolus
    {177, 0, "Chk"},      // Chariklo
    {176, 0, "Hyl"},      // Hylonome
    {175, 0, "Pyl"},      // Pylenor
    {199, 0, "Oky"},      // Okyrhoe
    {180, 0, "Pel"},      // Pelion
    {182, 0, "Ela"},      // Elatus
    {178, 0, "Cyl"},      // Cyllarus
    {202, 0, "Bie"},      // Bienor
    {181, 0, "The"},      // Thereus
    {200, 0, "Amy"},      // Amycus
    {184, 0, "Cra"},      // Crantor
    {203, 0, "Ech"},      // Echeclus
    {189, 0, "Var"},      // Varuna
    {211, 0, "Cha"},      // Chaos
    {212, 0, "Rad"},      // Radamantu
    {213, 0, "Deu"},      // Deucalion
    {214, 0, "Huy"},      // Huya
    {190, 0, "Ix"},       // Ixion
    {196, 0x1F77E, "Qu"}, // Quaoar
    {209, 0x2BF2, "Se"},  // Sedna
    {205, 0x1F77F, "Or"}, // Orcus
    {216, 0, "Log"},      // Logos
    {185, 0, "Typ"},      // Typhon
    {217, 0, "Cet"},      // Ceto
    {218, 0, "Teh"},      // Teharonhi
    {221, 0, "Bor"},      // Borasisi
    {188, 0, "Alt"},      // Altjira
    {208, 0, "Sal"},      // Salacia
    {215, 0x2BF1, "Er"},  // Eris
    {201, 0x1F77C, "MM"}, // Makemake
    {207, 0x1F77B, "Hau"},// Haumea
    {179, 0, "BU"},       // BU48
    {183, 0, "OX"},       // OX3
    {186, 0, "QB"},       // QB243
    {198, 0, "TL"},       // TL66
    {220, 0, "CY"},       // CY118
    {219, 0, "CZ"},       // CZ118
    {197, 0, "TD"},       // TD10
    {191, 0, "AW"},       // AW197
    {193, 0, "TC"},       // TC302
    {192, 0, "TX"},       // TX300
    {194, 0, "UX"},       // UX25
    {195, 0, "OR"},       // OR10
    {187, 0, "XX"},       // XX143
    {204, 0, "BL"},       // BL41
    {210, 0, "XA"},       // XA255
};

// The table decided once against the symbol font: code -> UTF-8 text.
const std::array<std::string, 256>& GlyphTable() {
  static std::array<std::string, 256> table;
  static bool built = false;
  static bool builtWithFont = false;
  bool haveApp = QGuiApplication::instance() != nullptr;
  if (built && (builtWithFont || !haveApp)) return table;
  for (auto& t : table) t.clear();
  for (int c = 32; c <= 126; ++c) table[c] = std::string(1, static_cast<char>(c));
  std::unique_ptr<QFontMetrics> fm;
  if (haveApp) {
    QFont f("DejaVu Sans");
    f.setPixelSize(20);
    fm = std::make_unique<QFontMetrics>(f);
  }
  for (const GlyphDef& g : kGlyphs) {
    // Without the font at hand only the symbols of the core bodies and signs are taken.
    bool symbol = g.symbol != 0 && (fm ? fm->inFontUcs4(g.symbol) : g.symbol < 0x2700);
    if (symbol) {
      std::string s;
      tavix::AppendUtf8(s, g.symbol);
      table[g.code] = s;
    } else {
      table[g.code] = g.abbreviation;
    }
  }
  built = true;
  builtWithFont = haveApp;
  return table;
}

}  // namespace

std::string GlyphText(int code) {
  if (code < 0 || code > 255) return "";
  return GlyphTable()[code];
}

}  // namespace platform
