#include "tools/m0.h"

#include <cmath>

double BrightnessParameterM0(double m, double r, double delta) {
  return m - 5 * 0.434 * std::log(delta) - 10 * 0.434 * std::log(r);
}
