// "test position accuracy" (51): the program's own positions, and an orbit it integrates, against
// the Swiss Ephemeris over a range of dates, one row a date on list page 8 with the root mean
// square, the largest difference and a quadratic fit of the differences in time.
#pragma once

namespace tavix {

void TestPositionAccuracy();
// One body's geocentric coordinate (and, for all but the Moon, the node and the apogee, its
// heliocentric one) against the library's.
void CompareWithSwissEphemeris();
// A numbered asteroid's orbit integrated from typed or picked elements against the library's
// geocentric longitude of it.
void IntegrationErrorTest();

}  // namespace tavix
