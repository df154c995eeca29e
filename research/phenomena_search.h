// "Phenomena (search)" (87): the instants over a date range at which one of twenty phenomena of a
// body or a pair happens, each the sign change of the event function with target 0, listed in the
// text box as they are found.
#pragma once

#include <functional>
#include <string>

namespace tavix {

// How a kind of phenomenon is searched: the component of the table read, heliocentric or
// geocentric, one body or two, whether the quantity is an angle (wrapped).
struct PhenomenonSetup {
  int component = 0;
  bool helio = false;
  bool twoBodies = false;
  bool wrap = false;
};
PhenomenonSetup PhenomenonSetupOf(int kind);
// Whether a kind refuses the pair of bodies (second 0 when none); kind 20's star is not a body.
bool PhenomenonRefuses(int kind, int first, int second);
// The default step (days) of a body when the range dialog kept its step of 1 day; a star counts
// as body 1000.
double DefaultPhenomenonStep(int body);
// The default step of a search: the smaller of the two bodies' defaults.
double DefaultPhenomenonStep(int first, int second);
// The aspect factor of button 1..6 of the aspect question (0 for CANCEL).
double AspectFactorOfButton(int button);

// The text of an event's place for the kind, from the tables as the last evaluation left them.
std::string PhenomenonPositionText(int kind, int first, int second);
// Kind 18 with the Sun and the Moon: whether the separation s (degrees) of the two at an extreme
// is within the limit of a solar eclipse (s < 90) or of a lunar eclipse, penumbral included
// (180 - s), from their semi-diameters and horizontal parallaxes (degrees).
bool EclipseAtSeparation(double s, double sunSemiDiameter, double moonSemiDiameter, double sunParallax,
                         double moonParallax);

// The search loop from `start` to `end` (day numbers) with the search state set (kind, flags):
// each event found is handed to `found` with its instant, the tables as its last evaluation left
// them. Returns true when the search stopped because a body's data end inside the range.
bool RunPhenomenaSearch(int first, int second, int component, double step, double start, double end,
                        const std::function<void(double t)>& found);

void PhenomenaSearch();
void srch11_Click();
void srch16_Click();
void BindPhenomenaEvents();

}  // namespace tavix
