// The frame that the listings of "Generate Ephemerides" share: the next date of a line with its
// page back, the precession correction to the radix's equinox, the page breaks and the messages.
#pragma once

#include <cstdint>
#include <string>

#include "engine/instant_profile.h"

namespace tavix {

// A listing starts: the window's next pass falls 50 ms from now.
void StartListingPasses();

// The date of the next line: by the step (kind 1, 3..6; kind 2 by one day), or back by about a
// screen of lines, or to the first of the previous month for kind 2, when lastKey is "P"; done
// when the date passed `end` in the step's direction or lastKey is Esc. lastKey is emptied. The
// window is kept drawn and its keys handled; the progress bar shows the date.
void NextListingDate(float step, double end, int kind, double& date, bool& done);
// The correction (degrees) that refers a longitude of the date dayNumber to the true equinox of
// the radix, when the user asks for it; 0 without a radix or for "plain-tropical".
void AskPrecessionCorrection(double& correction);

// The first of the month of a day number, and the first of the previous month (1 December of the
// year before in January), as day numbers of 0h.
double FirstOfMonth(double day);
double FirstOfPreviousMonth(double day);

// A page break of a listing drawn on the window: the end-of-output wait, then an empty window for
// the next page. False when the wait was cancelled (the listing ends).
bool ListingPageBreak();
// Whether a listing that has written `lines` lines of its page is due a page break: never when the
// output goes to a file or the printer.
bool PageFull(int lines, int pageLines);
// "    OUT OF RANGE" and the other notes drawn straight into the window on the current line.
void PrintWindowNote(const std::string& text);
// A listing that stops because the data of one of its bodies end there says so: "    OUT OF
// RANGE" as its last line, written where its other lines go (window, file or printer).
void PrintDataEnded();

// The small font of the wide listings (96 columns) and their text colour.
void UseSmallListingFont(std::int32_t colour);
// The progress bar over a listing's dates, and hidden again at its end.
void ShowListingRange(double start, double end);
void HideListingRange();
// What the instants of a listing's lines compute: everything, with the series reused from one
// date to the next.
inline constexpr InstantProfile kListingDates = ReusingProfile(SeriesReuse::kSteps);
// The instant of a listing line set up with the Sun; a body computed at it: the Moon by the lunar
// theory with the angles, the Sun as the set-up left it, the others by their theories.
void SetUpLine(const InstantProfile& profile);
void ComputeListedBody(int body, const InstantProfile& profile);
// One body chosen in the body grid of bodies 1..highest (0 when none).
int ChooseOneBody(const std::string& title, int highest);
// The date range of a listing for a body; false (nothing to list) when cancelled or when the
// body's file is missing for the range, and with `forwardOnly` for a step below 0 (cancelFlag
// set).
bool ListingRange(int body, bool forwardOnly, double& start, double& end, float& step);
// After a line of a listing with a header on each page: a page break when more than `pageLines`
// lines fill the page (false when the wait was cancelled; pageStart set for the header), else a
// line end; then the next date of the paging kind.
bool EndOfLine(float step, double end, int kind, int pageLines, bool& pageStart, bool& done);

}  // namespace tavix
