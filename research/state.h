// Globals of the research tools: the texts of the accuracy tests, and the state of the two
// orbital-elements dialogs and their list of named objects.
#pragma once

#include <string>

#include "common/arrays.h"

namespace tavix {

extern Array1<std::string, 7> accuracyBodyTexts;
extern Array1<std::string, 7> accuracyKindTexts;
extern Array1<std::string, 7> accuracyNoteTexts;

// The orbital-elements dialogs: the "integrate" button was pressed; "named.dat" was found and
// listed; the list of named objects is shown; the dialog waits for the user to act in that list.
extern bool integrateRequestFlag;
extern bool namedFileFlag;
extern bool namedListActiveFlag;
extern bool namedListWaitFlag;
// The orbit last checked by CheckNearEarthObject is a near-earth orbit (perihelion below 1.3 AU).
extern bool nearEarthFlag;
// The nine fields of the last "named.dat" record read, in the file's order.
extern Array1<std::string, 9> namedRecordFields;

}  // namespace tavix
