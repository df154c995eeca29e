// The two orbital-elements dialogs: "Input Orbital elements" (a typed or picked orbit's apparent
// place at a target instant, by two-body motion or by integration) and the integration set-up of
// the ephemeris by integration and of the integration test; the list of named objects of
// "named.dat" that both offer; and the near-earth classes.
#pragma once

#include <string>

namespace tavix {

// The class word of a near-earth orbit (perihelion q = a(1 - e) below 1.3 AU): " ATEN " for
// a <= 1 AU, " APOLLO " for q <= 1.017 AU, otherwise " AMOR "; empty when q is 1.3 AU or more.
std::string NearEarthClass(double semiMajorAxis, double eccentricity);
// Classifies the orbit of the osculating work cells: sets nearEarthFlag and, for a near-earth
// orbit under any command but 51, shows the class alert.
void CheckNearEarthObject();

// Fills the list of named objects from "named.dat" of the program directory (one row per record,
// the fields in the order name;a;M;e;w;i;node;epoch;number); sets namedFileFlag to whether the
// file was found. Lines that hold no elliptic orbit are left out.
void FillNamedObjectsList();

// The checks of a request on the work cells (mean anomaly and argument of perihelion in their
// cells): a > 0, 0 <= M <= 2 pi, 0 <= i <= pi, 0 <= node <= 2 pi, an epoch (DayNumber) inside the
// window of the planetary theory, and an elliptic orbit.
bool ElementsValid(double epoch);
// The target date of a fixed-column field "dd mm yyyy", the year 600..3400; the day number of its
// 0h is left in dayNumber.
bool ReadTargetDate(const std::string& text);

// Command 86.
void InputOrbitalElements();
// The orbit and range of an integration: epoch (DayNumber of the elements' epoch), ending
// (DayNumber of 0h of the ending date) and the tabular step (days, positive); the osculating work
// cells hold a, L, e, perihelion, i, node (radians, J2000 ecliptic). cancelFlag is set when the
// dialog was left with "EXIT".
void IntegrationSetupDialog(double& epoch, double& ending, double& step);

void cmdCowell_Click();
void cmdNom_Click();
void elements_KeyPress(int key);
void elements_MouseDown(int button);
void elements_DblClick();
void BindOrbitDialogEvents();

}  // namespace tavix
