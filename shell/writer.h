// The one text writer of the listings: texts placed at columns of the current line, line ends,
// the page header and the page length; the window, the text-box listings, the output file and
// the printer all receive their lines from here.
#pragma once

#include <cstdint>
#include <string>

#include "common/text_file.h"

namespace tavix {

void PutText(const std::string& text, int position);
void PrintAt(const std::string& text, int column);
int CentreColumn(const std::string& text);
void NewLines(int n);
void PrintPageHeader(const std::string& title);
void BuildChartHeaderFields();
int LinesPerPage();
void SetColour(std::int32_t colour);
void SetTextFont(int size);

// Channel 1: the output file of the file output, opened for appending around each command.
extern TextChannel outputChannel;
// Something was sent to the printer since the last printer rule.
extern bool printerPrintedFlag;

}  // namespace tavix
