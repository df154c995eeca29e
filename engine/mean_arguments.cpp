/*
 * Evaluates the mean-longitude polynomials and differences them into the five nutation arguments,
 * for a caller's array or the global tables, and gives their rates. The node's own argument has a
 * separate polynomial, while F is formed with kNodeMean.
 */
#include "engine/mean_arguments.h"

#include "engine/state.h"

namespace tavix {

namespace {

// The mean longitude of the node that the nutation series take (degrees, Julian centuries).
constexpr MeanPolynomial kNutationNode = {125.04453500273333, -1934.13633, 0.0020735, 2.139e-06,
                                          -1.65e-08};

double MeanNodeLongitude(double T) { return Norm360(MeanValue(kNutationNode, T)); }

}  // namespace

void NutationArgumentRates(double T, double rates[5]) {
  const double dW1 = MeanRate(kMoonMean, T), dE = MeanRate(kBarycentreMean, T);
  rates[0] = dW1 - MeanRate(kPerigeeMean, T);
  rates[1] = dE - MeanRate(kPerihelionMean, T);
  rates[2] = dW1 - MeanRate(kNodeMean, T);
  // The constant 180 of the elongation drops out of its rate.
  rates[3] = dW1 - dE;
  rates[4] = MeanRate(kNutationNode, T);
}

void NutationArguments(double T, double args[5]) {
  double W1, W2, W3, E, P;
  MeanLunarArguments(T, W1, W2, W3, E, P);
  args[0] = Norm360(W1 - W2);
  args[1] = Norm360(E - P);
  args[2] = Norm360(W1 - W3);
  args[3] = Norm360(W1 - E + 180.0);
  args[4] = MeanNodeLongitude(T);
}

void SetNutationArguments(double T, double& W1, double& E) {
  double W2, W3, P;
  MeanLunarArguments(T, W1, W2, W3, E, P);
  // The global table runs D, F, l, l', unlike the l, l', F, D of args. Adding 180 accounts for E
  // being heliocentric, opposite the Sun's geocentric longitude.
  delaunayArguments(1) = Norm360(W1 - E + 180.0);
  delaunayArguments(2) = Norm360(W1 - W3);
  delaunayArguments(3) = Norm360(W1 - W2);
  delaunayArguments(4) = Norm360(E - P);
  chartConstants(kMeanNodeLongitude) = MeanNodeLongitude(T);
}

}  // namespace tavix
