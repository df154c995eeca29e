// Globals of the layers from output up: configuration, chart state and radix snapshot, the window
// and its layout, the per-command state, the output writer and the formatting results. Those the
// engine or the start-up readers read are declared with them (engine/state.h, tables/tables.h).
#pragma once

#include <cstdint>
#include <string>

#include "common/arrays.h"
#include "engine/state.h"
#include "output/palette.h"
#include "tables/tables.h"

namespace tavix {

// Configuration ("tavix.cgf").
extern std::string windowCaption;
extern float clockOffsetHours;
extern std::string homeLongitudeText;
extern std::string homeLatitudeText;
extern bool unequalFlag;
extern std::string sweEphePath;

// Options of the run that the configuration does not hold.
extern bool centaurGlyphsFlag;
extern bool inZodiacoFlag;

// Chart state and the radix snapshot.
extern bool unsavedFlag;
extern bool databaseLoadedFlag;
extern std::string chartName;
extern std::string dateText;
extern std::string timeText;
extern std::string latitudeText;
extern std::string longitudeText;
extern Array1<double, 28> radixCuspTable;
extern Array1<double, 13> radixCuspOffsets;
extern Array1<std::string, 28> radixCuspDmsTexts;
extern Array1<std::string, 28> radixCuspTexts;
extern Array1<std::string, 106> radixPositionTexts;
extern Array1<std::string, 106> radixBodyZodiacTexts;
extern Array2<double, 106, 5> radixHelioTable;
extern double radixSiderealOffset;
// The calendar of the radix's date (gregorianFlag when the radix was stored).
extern bool radixGregorianFlag;
extern Array1<std::uint64_t, 102> bodyMasks;

// The sign 1..12 of the zodiac text formatted last (FormatZodiacDMS, CompactZodiacText).
extern std::int32_t signNumber;

// Per-command state.
extern bool whiteBackgroundFlag;
extern bool graphicFlag;
extern bool textBoxModeFlag;
extern std::string lastKey;
extern std::int32_t listKind;
extern std::int32_t mouseButton;
extern std::int32_t mouseX;
extern std::int32_t mouseY;

// Window and layout.
extern std::int32_t displayWidth;
extern std::int32_t displayHeight;
extern bool extendedScreenFlag;
extern bool normalScreenFlag;
extern std::int32_t screenWidth;
extern std::int32_t screenHeight;
extern std::int32_t originX;
extern std::int32_t originY;
extern std::int32_t centreX;
extern std::int32_t centreY;
extern std::int32_t backColour;

// Output writer and channels.
extern bool redirectFlag;
extern bool printerOutputFlag;
extern std::string outputFilePath;
extern std::int32_t lineWidth;
extern std::string lineBuffer;
extern std::string textBuffer;
extern std::int32_t textLineY;
extern std::int32_t lineHeight;
extern std::int32_t charWidth;
extern std::int32_t lineCount;
extern std::string listingTitle;
extern Array1<std::string, 10> headerFields;
extern std::string degreeSign;
extern std::string columnBar;
extern std::int32_t clipboardFormat;
extern std::string scratchText;
extern std::string workString;
extern std::string workString2;
extern std::int32_t currentColour;

}  // namespace tavix
