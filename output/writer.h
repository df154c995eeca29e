// The one text writer of the listings: texts placed at columns of the current line, line ends,
// the page length (the page header is in page_header.h); the window, the text-box listings, the output file and
// the printer all receive their lines from here.
#pragma once

#include <cstdint>
#include <string>

#include "common/text_file.h"
#include "platform/platform.h"

namespace tavix {

void PutText(const std::string& text, int position);
void PrintAt(const std::string& text, int column);
int CentreColumn(const std::string& text);
void NewLines(int n);
// Sends what the current line of the file or the printer holds so far, so that the output holds
// everything written (the line's end and later texts follow it).
void HandRedirectedText();
int LinesPerPage();
void SetColour(std::int32_t colour);
void SetTextFont(int size);
// "    OUT OF RANGE" straight into the window at the current text line, in light grey: a search or
// return whose own body lies outside its data computes nothing and says so.
void ShowOutOfRange();

// Appends text to a listing's box (the text box tb, or the rich-text box rtb in the given colour;
// -1 for the box's own): past 27 lines (25 on the normal screen) the box scrolls, so that every
// row can be reached.
void AppendListingText(platform::Control& box, const std::string& text, std::int32_t colour = -1);

// Channel 1: the output file of the file output, opened for appending around each command.
extern TextChannel outputChannel;
// Something was sent to the printer since the last printer rule.
extern bool printerPrintedFlag;

}  // namespace tavix
