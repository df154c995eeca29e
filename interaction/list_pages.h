// The list pages: nine list views laid over the main window, each with its own columns.
#pragma once

#include <string>

namespace tavix {

void OpenListPage(int k, int rows, bool visible);
void FinishListing();
// Adds a row to the open page: its fields are the parts of `row` between the ";" separators.
void AddListRow(const std::string& row);
void WriteListToFile();
void SV_ColumnClick(int index, int column);
void SV_KeyPress(int index, int key);
void SV_MouseDown(int index, int button);
void BindListPageEvents();

}  // namespace tavix
