// Conversion between insertion units (the values of INSUNITS, 1 inch ... 20 parsec).
#pragma once

// The size of `fromUnits` in `toUnits` (metres of one over metres of the other); 1.0 when
// either index lies outside 1..20 (unitless or unknown).
double odUnitsConversionFactor(int fromUnits, int toUnits);
