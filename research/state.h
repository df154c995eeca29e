// Globals of the research tools: the texts of the accuracy tests.
#pragma once

#include <string>

#include "common/arrays.h"

namespace tavix {

extern Array1<std::string, 7> accuracyBodyTexts;
extern Array1<std::string, 7> accuracyKindTexts;
extern Array1<std::string, 7> accuracyNoteTexts;

}  // namespace tavix
