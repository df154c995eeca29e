/*
 * Gives the research tools' shared globals their storage; every flag starts false and the texts
 * start empty.
 */
#include "research/state.h"

namespace tavix {

Array1<std::string, 7> accuracyBodyTexts;
Array1<std::string, 7> accuracyKindTexts;
Array1<std::string, 7> accuracyNoteTexts;

bool integrateRequestFlag = false;
bool namedFileFlag = false;
bool namedListActiveFlag = false;
bool namedListWaitFlag = false;
bool nearEarthFlag = false;
Array1<std::string, 9> namedRecordFields;

}  // namespace tavix
