// Values of the fixture blocks that stand in for the generated blocks of the stream in the
// loader tests. Whole numbers, so that every conversion can be checked exactly; the first rows
// of several tables are real rows instead (written out in fixture_blocks.cpp and the tests).
#pragma once

namespace fixture {

inline long LunarMain(int r, int j) { return r * 10 + j; }
inline long LunarExtra(int r, int j) { return r * 100 + j; }
inline long AsteroidNumber(int position) { return position == 17501 ? 337002 : position + 1; }
// Field f (1..6 as stored: e, i, argument of perihelion, node, a, M) of record k (1..1461) of
// block b (0..3, Ceres..Vesta), in millionths.
inline long MinorPlanetMillionths(int b, int k, int f) { return (b * 10 + f) * 1000000L + k; }
inline long DeltaT(int i) { return i == 1 ? 12400 : i == 400 ? 7000 : 10000 + i; }
inline long Nutation(int r, int j) { return r * 100 + j; }
inline long MeanElement(int p, int e, int c) { return p * 100 + e * 10 + c; }
// Table t: 0 multipliers, 1 cosine and 2 sine amplitudes of a; 3, 4, 5 the same of L.
inline long PeriodicTerm(int t, int r, int k) { return t * 1000 + r * 100 + k; }
inline long LunarRate(int k, int j) { return k * 10 + j; }

}  // namespace fixture
