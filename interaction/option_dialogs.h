// The global defaults dialog and the body selection grid.
#pragma once

#include <string>

namespace tavix {

void EditGlobalDefaults();
void opt4_Click();
void opt8_Click();

bool IsBodyListed(int body, int highestBody);
void ChooseBodies(const std::string& title, int& first, int& last, int highestBody, int selectionLimit);
void cajita_Click(int index);
void SelectPlanets();

void BindOptionDialogEvents();

}  // namespace tavix
