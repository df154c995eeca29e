// The names of the slots of the chart tables and of the kinds of chart and time: the body rows,
// the columns of positionTable, the elements of chartConstants, chartSite, lunarPoints and
// cuspTable. The numbers are those the tables and the stored files were laid out with.
#pragma once

namespace tavix {

// Rows of the per-body tables (positionTable, the heliocentric tables, elementsTable, bodyNames).
enum BodyIndex : int {
  kMoon = 1,
  kSun = 2,
  kMercury = 3,
  kVenus = 4,
  kMars = 5,
  kJupiter = 6,
  kSaturn = 7,
  kUranus = 8,
  kNeptune = 9,
  kPluto = 10,
  kFirstMinorBody = 11,  // Chiron; 11..92 the centaurs and trans-Neptunian objects
  kLastMinorBody = 92,
  kCeres = 93,
  kPallas = 94,
  kJuno = 95,
  kVesta = 96,
  kWorkBody = 97,  // the user orbit, the barycentre, an integrated body
  kNodeBody = 98,
  kApogeeBody = 99,
  kAscendantBody = 100,
  kVertexBody = 101,
  kMidheavenBody = 102,
  kFirstFurtherBody = 103,  // 103..106 four further minor bodies
  kLastBody = 106
};

// Columns of positionTable and radixTable (angles in degrees, true equinox of date).
enum PositionComponent : int {
  kApparentLongitude = 1,
  kEclipticLatitude = 2,
  kGeocentricDistance = 3,  // AU
  kRightAscension = 4,
  kDeclination = 5,
  kLongitudeRate = 6,  // degrees a day, as every rate below
  kDistancePercent = 7,
  kSemiDiameter = 8,
  kRightAscensionRate = 9,
  kDeclinationRate = 10,
  kDistanceRate = 11,  // AU a day
  kLatitudeRate = 12
};

// Elements of chartConstants and radixChartConstants, recomputed for every instant.
enum ChartConstant : int {
  kSinObliquity = 1,  // of the true obliquity
  kCosObliquity = 2,
  kTrueObliquity = 3,        // degrees
  kNutationInLongitude = 4,  // degrees
  kNutationInObliquity = 5,  // degrees
  kDeltaT = 6,               // days
  kEquationOfTime = 7,       // hours
  kSiderealTimeAt0h = 8,     // Greenwich apparent sidereal time at 0h UT, degrees
  kEarthEccentricity = 9,
  kSunMeanLongitude = 10,  // equinox of date, degrees, as the next two
  kMoonMeanLongitude = 11,
  kMeanNodeLongitude = 12,
  kSiderealOffset = 13,        // 360 minus the ayanamsa of date
  kDisplayOffset = 14,         // added to every longitude before it is shown in signs
  kGeneralPrecessionRate = 15  // degrees a century
};

// Elements of chartSite: the observer and the place of the chart and of the radix.
enum SiteSlot : int {
  kObserverX = 1,  // the observer's geocentric vector, AU, equator of date
  kObserverY = 2,
  kObserverZ = 3,
  kSiteLatitude = 4,  // geographic, degrees, north positive
  kSiteRadixLatitude = 5,
  kSiteLongitude = 6,  // geographic, degrees, west positive
  kSiteRadixLongitude = 7,
  kSiteGeocentricLatitude = 8,
  kSiteSinLatitude = 9,  // the sine and cosine the house systems use
  kSiteCosLatitude = 10,
  kSiteRadius = 11,          // the observer's distance from the Earth's centre, Earth radii
  kSiteClockCorrection = 12  // clock to UT, hours
};

// Elements of lunarPoints (degrees unless said); the others are not written.
enum LunarPointIndex : int {
  kMoonIllumination = 1,  // percent
  kTopocentricMoon = 2,
  kTrueNode = 3,
  kTopocentricTrueNode = 4,
  kTopocentricDescendingNode = 5,
  kMeanNode = 6,
  kTrueApogee = 11,
  kTopocentricTrueApogee = 12,
  kTopocentricPerigee = 13,
  kTopocentricEmptyFocus = 14,
  kMeanApogee = 15,
  kNaturalPerigee = 22,
  kNaturalApogee = 23,
  kDarkMoonSF = 24,
  kDarkMoonSE = 25
};

// Slots of cuspTable and radixCuspTable: the houses from X, then the points.
enum CuspSlot : int {
  kCuspX = 1,
  kCuspXI = 2,
  kCuspXII = 3,
  kCuspI = 4,
  kCuspII = 5,
  kCuspIII = 6,
  kCuspIV = 7,
  kCuspV = 8,
  kCuspVI = 9,
  kCuspVII = 10,
  kCuspVIII = 11,
  kCuspIX = 12,
  kAscendantSlot = 13,
  kMidheavenSlot = 14,
  kVertexSlot = 15,
  kFortunaSlot = 16,
  kFirstMidHouse = 17,  // 17..28 the mid-house points from 10.5
  kLastCuspSlot = 28
};

// What the instant being computed is for (chartKind).
enum ChartKind : int {
  kOtherChart = 0,
  kRadixChart = 1,
  kSolarReturnChart = 2,
  kComparisonChart = 4,  // comparison, Davison, lunar return
  kSunSearchChart = 8,   // the Sun alone, while a return is searched
  kProgressedChart = 9   // keeps the radix's clock time
};

// How the entered time is counted (timeKind).
enum TimeKind : int {
  kUniversalTime = 1,
  kZoneTime = 2,  // the expected time zone
  kDaylightTime = 3,
  kLocalMeanTime = 4,
  kApparentSolarTime = 5,
  kSunriseTime = 6,
  kSunsetTime = 7
};

}  // namespace tavix
