#include "research/state.h"

namespace tavix {

Array1<std::string, 7> accuracyBodyTexts;
Array1<std::string, 7> accuracyKindTexts;
Array1<std::string, 7> accuracyNoteTexts;

}  // namespace tavix
