// Two-body motion: osculating elements from a state and back, Kepler's equation, and the Moon's
// elements from its spherical state.
// Method: Kepler's equation E = M + e sin E by fixed-point iteration, elements and state by the
// two-body relations (Danby, Fundamentals of Celestial Mechanics, 2nd ed., 1988).
#pragma once

#include "common/constants.h"
#include "engine/vectors.h"

namespace tavix {

// Heliocentric state (J2000 ecliptic; the Moon's geocentric and of date) to the osculating work
// cells and elementsTable column `body`, referred to the ecliptic of date.
void StateToElements(int body, const Vector3& position, const Vector3& velocity);
// The same for a body whose angles may never be read: the semi-major axis and eccentricity go to
// elementsTable column `body` at once (with the precession side results StateToElements leaves);
// the other elements and the work cells follow from the state kept here when CompleteElements is
// called for the body. Body 1..96 or 103..106; the Moon's state in units of its mean distance,
// `axisUnit` in AU, which its semi-major axis is stored in AU with.
void DeferElements(int body, const Vector3& position, const Vector3& velocity,
                   double axisUnit = 1.0);
// Completes elementsTable column `body` from a deferred state, as StateToElements would have
// made it at the instant of the state; the work cells, the instant and the precession side
// results are left as they were. Nothing for a body without a deferred state, or whose column
// was written since (its semi-major axis or eccentricity changed).
void CompleteElements(int body);
// Drops the deferred states (the columns were cleared).
void ClearDeferredElements();
// Copies elementsTable column `body`, completed first, into the osculating work cells.
void ElementsToWorkCells(int body);
// elementsTable column `body` (completed first) to a state in the frame of the elements; FALSE,
// with the state untouched, when the orbit has no elliptic solution.
bool ElementsToState(int body, Vector3& position, Vector3& velocity);
// Eccentric anomaly of the orbit in the work cells; FALSE when e is not below 1 or the
// iteration does not settle.
bool SolveKepler(double& eccentricAnomaly);
// The Moon's spherical state (radians, km, and rates per Julian century) to its elements.
void MoonElementsFromPolar(double lon, double lat, double r, double dlon, double dlat, double dr);

}  // namespace tavix
