// The Swiss Ephemeris library (Debian's libswe, linked): every call the program makes into it,
// the body names and alerts around those calls, what the library used for a position (its own
// files, the analytical theory it falls back to without them), and the Swiss Ephemeris table
// (menu command 50). The accuracy tests use the same bridge.
#pragma once

#include <cstdint>
#include <string>

#include "common/arrays.h"

namespace tavix {

// Result vector of the last SwissCalc, from the library's first value: 1 longitude, 2 latitude
// (degrees), 3 distance (AU), 4 daily speed in longitude, 5 in latitude (degrees per day), 6 in
// distance (AU per day).
extern Array1<double, 6> sweResult;
// The error text of the last SwissCalc, the unpadded name left by GetSwissPlanetName, the row of
// the table being built.
extern std::string sweText;
// The flag word of the last call: the value the table passes, the value the tests' calls return.
extern std::int32_t sweFlags;

// The library's flag bits the program passes or reads back.
inline constexpr std::int32_t kSwissJplFlag = 1;         // the JPL file
inline constexpr std::int32_t kSwissFilesFlag = 2;       // the library's own files
inline constexpr std::int32_t kSwissAnalyticalFlag = 4;  // its analytical theory (Moshier)
// Speeds wanted: the flag of the table.
inline constexpr std::int32_t kSwissTableFlags = 256;
// Speeds, true positions, no light deflection, no aberration: the apparent tests.
inline constexpr std::int32_t kSwissTestFlags = 1808;
// JPL file, heliocentric, true positions, J2000, no nutation, no light deflection, no aberration:
// the heliocentric test.
inline constexpr std::int32_t kSwissHelioTestFlags = 1657;
// The JPL file the tests ask for.
inline constexpr const char* kSwissJplFile = "de406.eph";

// The version text of the linked library ("2.10.03-deb1").
std::string SwissVersion();
// swe_set_ephe_path with sweEphePath; FALSE, with nothing set, when that folder does not exist.
bool SetSwissEphemerisPath();
// swe_set_jpl_file with "de406.eph".
void SetSwissJplFile();
// swe_calc at Julian Day jd (dynamical time) for library body ipl with the flag word; the
// library's result (greater than 0 on success) is returned, sweResult receives the position and
// sweText the library's message (empty when it gave none).
std::int32_t SwissCalc(double jd, std::int32_t ipl, std::int32_t flags);
// swe_houses at Julian Day jd (universal time), geographic latitude and east longitude (degrees),
// house system "P": cusps 1..12 in cusps(1..12), the library's angles 0..9 in angles(1..10)
// (1 Ascendant, 2 Midheaven, 4 Vertex).
void SwissHouses(double jd, double latitude, double eastLongitude, Array1<double, 13>& cusps,
                 Array1<double, 10>& angles);
// swe_close: no library state survives a command.
void CloseSwiss();

// What the library computed a position from, told by the flag word it returned for the flags
// asked: what was asked, its own files in place of the JPL file, or its analytical theory in
// place of any file.
enum class SwissSource { AsAsked, FilesForJpl, Analytical };
SwissSource SwissSourceOf(std::int32_t asked, std::int32_t returned);
// The line that says a fallback (empty for AsAsked): which source stood in for which, and where
// the library looked.
std::string SwissSourceNote(SwissSource source);

// Name of library body ipl, blank-padded or cut to 9 characters; the unpadded name also goes to
// sweText.
void GetSwissPlanetName(std::int32_t ipl, std::string& name);
// Alert of a failed library call: "SWISS EPHEM ERROR|", the code (above 10000 reduced by 10000),
// " = " and the text in upper case.
void ShowSwissError(std::int32_t code, const std::string& text);
// "|THE SE EPHEMERIS PATH IS WRONG!": the configured folder does not exist. (The library is
// linked into the program, so no alert for a missing library file exists.)
void ShowWrongEphemerisPath();
// One row of the open list page from a result vector: name (with the catalogue number of an
// asteroid, "UR " before a hypothetical body), longitude, zodiac text, speed, latitude, distance.
void PrintSwissRow(std::int32_t ipl, std::string& row, const Array1<double, 6>& result, std::string& name);
// Menu command 50.
void SwissEphemerisTable();

}  // namespace tavix
