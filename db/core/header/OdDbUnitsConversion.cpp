/*
 * Converts between insertion units by way of metres, dividing two entries of a constant table:
 * from 1 (0.0254) to 5 (0.001) the factor is about 25.4.
 */
#include "db/core/header/OdDbUnitsConversion.h"

namespace {
// Metres per unit, by INSUNITS index (0 unused).
constexpr double kMetres[21] = {
    1.0,     0.0254,  0.3048,  1609.344, 0.001,  0.01,   1.0,    1000.0,        2.54e-8,
    2.54e-5, 0.9144,  1e-10,   1e-9,     1e-6,   0.1,    10.0,   100.0,         1e9,
    149598000000.0,   9460528400000000.0, 3.08568025e16};
}  // namespace

double odUnitsConversionFactor(int fromUnits, int toUnits) {
  if (fromUnits < 1 || fromUnits > 20 || toUnits < 1 || toUnits > 20) return 1.0;
  return kMetres[fromUnits] / kMetres[toUnits];
}
