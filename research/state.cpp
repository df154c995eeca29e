#include "research/state.h"

namespace tavix {

std::string userObjectName;
std::string userPositionText;
double inputSemiMajorAxis;
double inputMeanAnomaly;
double inputEccentricity;
double inputPerihelionArgument;
double inputNode;
double inputInclination;
double inputEpochJd;
Array1<std::string, 7> accuracyBodyTexts;
Array1<std::string, 7> accuracyKindTexts;
Array1<std::string, 7> accuracyNoteTexts;

}  // namespace tavix
