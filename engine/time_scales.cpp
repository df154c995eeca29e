#include "engine/time_scales.h"

#include <cmath>

#include "common/basic.h"
#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/constants.h"
#include "engine/frames.h"
#include "engine/interpolation.h"
#include "engine/lunar_theory.h"
#include "engine/mean_arguments.h"
#include "engine/orbit_series.h"
#include "engine/planetary_series.h"
#include "engine/state.h"
#include "tables/tables.h"

namespace tavix {

namespace {

constexpr int kFirstTableYear = 1620;
constexpr int kLastTableYear = 2019;

// The yearly table: the six-point interpolation is centred while the points exist; over the
// last three years the same six points of 2014..2019 serve.
double TableDeltaT(double y) {
  int i = static_cast<int>(TruncWithin(y, -1000000000, 1000000000)) - 1619;
  double p = y - std::trunc(y);
  const int lastCentre = deltaTTable.upper - 3;
  if (i > lastCentre) {
    p += i - lastCentre;
    i = lastCentre;
  }
  double value, rate;
  EverettInterpolate(i, p, deltaTTable, value, rate);
  return value * 0.01;
}

// Espenak and Meeus, "Polynomial expressions for delta T".
double EspenakMeeus2005(double y) {
  double t = y - 2000.0;
  return 62.92 + 0.32217 * t + 0.005589 * t * t;
}
double EspenakMeeus2050(double y) {
  double u = (y - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - y);
}
double LongTermParabola(double y) {
  double u = (y - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u;
}

}  // namespace

double DeltaTSeconds(double y) {
  if (y < -500) {
    double u = (std::trunc(y) - 1820.0) / 100.0;
    return 32.0 * u * u - 20.0;
  }
  if (y < 500) {
    double u = y / 100.0;
    return 10583.6 + u * (-1014.41 + u * (33.78311 + u * (-5.952053 +
           u * (-0.1798452 + u * (0.022174192 + u * 0.0090316521)))));
  }
  if (y < 1600) {
    double u = (y - 1000.0) / 100.0;
    return 1574.2 + u * (-556.01 + u * (71.23472 + u * (0.319781 +
           u * (-0.8503463 + u * (-0.005050998 + u * 0.0083572073)))));
  }
  if (y < 1622) {
    double t = y - 1600.0;
    return 120.0 - 0.9808 * t - 0.01532 * t * t + t * t * t / 7129.0;
  }
  const double end = kLastTableYear;
  if (y <= end) return TableDeltaT(y);
  // Beyond the table each polynomial is shifted to start where the previous piece ends.
  const double shift1 = TableDeltaT(end) - EspenakMeeus2005(end);
  if (y < 2050) return EspenakMeeus2005(y) + shift1;
  const double shift2 = EspenakMeeus2005(2050) + shift1 - EspenakMeeus2050(2050);
  if (y < 2150) return EspenakMeeus2050(y) + shift2;
  const double shift3 = EspenakMeeus2050(2150) + shift2 - LongTermParabola(2150);
  return LongTermParabola(y) + shift3;
}

namespace {
// The calendar's decimal year at J2000.0 (noon of 1 January 2000) and the mean Gregorian year.
constexpr double kYearAtJ2000 = 2000.0 + 1.5 / 366.0;
constexpr double kGregorianYear = 365.2425;

// The ayanamsa of the instant into chartConstants 13.
void SetUpAyanamsa() {
  double t0 = 712193.42345905, C = 335.957955555;
  switch (ayanamsaNumber) {
    case 2:
      t0 = 693931;
      C = 337.53953;
      break;
    case 3:
      t0 = 693931;
      C = 338.98556;
      break;
    case 4:
      t0 = -47148;
      C = 5.079167;
      break;
    case 5:
      t0 = 206046.8747793;
      C = 0;
      break;
    case 6:
      t0 = 25354.513;
      C = 0;
      break;
    case 7:
      t0 = 693931;
      C = 338.493055555556;
      break;
    case 8:
      t0 = 693931;
      C = 337.636111;
      break;
    case 9:
      t0 = Val(userAyanamsaEpochText) - kJulianDayOffset;
      C = 360.0 - Val(userAyanamsaText);
      break;
    default: break;
  }
  const double dpsi = chartConstants(kNutationInLongitude);
  chartConstants(kSiderealOffset) = Norm360(C - (PrecessionBetweenEpochs(t0, dayNumber) + dpsi));
}

}  // namespace

void SetUpInstant(const InstantProfile& profile) {
  const bool fastLongitudes = profile.instant != InstantSetUp::kFull;
  const bool fastGrid = profile.instant == InstantSetUp::kFastLongitudes;
  // The grid's instants take the year of delta-T from the day count alone, without the calendar
  // date and hour: within the fast mode's years that moves delta-T by 0.11 s at most (a day or two
  // of the calendar's year, the Julian calendar's drift of up to four days), and within days of
  // where two of its pieces meet by their step (22 s at 1622: 6e-4 degree of Mercury's longitude,
  // within the steps that the search's bounds allow).
  decimalYear = fastGrid ? kYearAtJ2000 + (dayNumber - kJ2000) / kGregorianYear : DayNumberToDecimalYear(dayNumber);
  double dt = deltaTFlag ? DeltaTSeconds(decimalYear) : 0.0;
  chartConstants(kDeltaT) = dt / 3600.0 / 24.0;
  const double T = (dayNumber - kJ2000 + chartConstants(kDeltaT)) / 36525.0;
  julianCenturies = T;
  const double tau = T / 10.0, years = 100.0 * T;
  double pm = 1.0, py = 1.0;
  for (int k = 0; k <= 12; ++k) {
    millenniumPowers(k + 2) = pm;
    yearPowers(k + 2) = py;
    pm *= tau;
    py *= years;
  }

  ComputeMeanElements(2);
  if (fastLongitudes) {
    // The arguments of the nutation alone: the rest serve the Moon and the Sun's mean place.
    double W1, E;
    SetNutationArguments(T, W1, E);
  } else {
    ComputeFundamentalArguments(T);
  }
  ComputeNutation(profile, profile.jets != nullptr ? profile.jets->id() : 0);
  if (fastGrid) {
    BuildObliquities();
    for (Array2<double, 3, 3>* m :
         {&eclipticPrecessionMatrix, &nutationMatrix, &equatorialPrecessionMatrix})
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) LeaveUnfilled((*m)(i, j));
  } else {
    BuildEpochMatrices();
  }

  // The Sun's apparent longitude and the equation of time: for the solar times and the techniques.
  if (!fastLongitudes) {
    const double E = EquationOfCentre(2, delaunayArguments(4), 1);
    apparentSunLongitude = Norm360(chartConstants(kSunMeanLongitude) + E - kLightTime +
                                   chartConstants(kNutationInLongitude));
    const double alpha = ReduceLongitude(2, apparentSunLongitude, -1);
    chartConstants(kEquationOfTime) = ((apparentSunLongitude - E) - alpha) / 15.0;
  } else {
    LeaveUnfilled(apparentSunLongitude);
    LeaveUnfilled(chartConstants(kEquationOfTime));
  }

  sunMeanMotion = 0.98561228188 - 4.6549e-09 * T + 3.308e-12 * T * T;
  tropicalYear = 365.2421896698 - 6.15359e-06 * T - 7.29e-10 * T * T + 2.64e-10 * T * T * T;
  siderealYear = 365.25636303 + 1.138629e-07 * T - 7.6091e-11 * T * T - 1.69e-12 * T * T * T;
  sunLongitudeRate = 0.985647358 + 1.66e-08 * T + 1.644e-12 * T * T - 7.16e-13 * T * T * T;
  tropicalMonth = 27.32158224 + 1.50645e-07 * T - 3.1609e-09 * T * T + 3.48e-12 * T * T * T;

  if (!fastLongitudes || siderealFlag)
    SetUpAyanamsa();
  else
    LeaveUnfilled(chartConstants(kSiderealOffset));

  chartConstants(kDisplayOffset) = 0;
  if ((chartKind == kSolarReturnChart || chartKind == kComparisonChart ||
       chartKind == kSunSearchChart || chartKind == kProgressedChart) &&
      precessedFlag && !chartClearedFlag)
    chartConstants(kDisplayOffset) = -PrecessionBetweenEpochs(radixDayNumber, dayNumber) -
                                     chartConstants(kNutationInLongitude) +
                                     radixChartConstants(kNutationInLongitude);
  if (siderealFlag) chartConstants(kDisplayOffset) = chartConstants(kSiderealOffset);
}

}  // namespace tavix
