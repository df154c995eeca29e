/*
 * Turns the formatters that write into a string argument into functions that return the text, so
 * that callers can join it directly into rows and alerts.
 */
#include "research/listing_texts.h"

#include "engine/stars.h"
#include "engine/state.h"
#include "output/formatting.h"

namespace tavix {

std::string DateText(double day) {
  std::string t;
  FormatDate(day, 0, 0, 0, 0, t);
  return t;
}

std::string LatitudeText(double x) {
  std::string t;
  FormatLatitude(x, 0, t);
  return t;
}

std::string SexagesimalText(int mode, int style, double x) {
  std::string t;
  FormatSexagesimal(mode, style, x, 0, t);
  return t;
}

// Reads the row as it stands, so the body must have been computed for the wanted instant first.
std::string ConstellationText(int body) {
  std::string iau;
  ConstellationOf(positionTable(body, kRightAscension), positionTable(body, kDeclination), iau);
  return iau;
}

}  // namespace tavix
