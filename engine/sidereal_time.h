// Sidereal time, the right ascension of the Midheaven, and the observer's geocentric position.
// Source: Greenwich mean sidereal time of Capitaine, Wallace and Chapront (A&A 412, 567, 2003).
#pragma once

namespace tavix {

// The hour of the day, the Greenwich apparent sidereal time at 0h, the sidereal rate and ramc
// for the instant x (as a rule dayNumber), after SetUpInstant for the same instant.
void ComputeSiderealTime(double x);
// The observer's geocentric latitude, distance and position vector; after ComputeSiderealTime.
void ComputeObserverPosition();

}  // namespace tavix
