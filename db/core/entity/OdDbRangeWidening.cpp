#include "db/core/entity/OdDbRangeWidening.h"

void odWidenRangeTenfold(double& upper, double& lower) {
  double width = upper - lower;
  if (!(width > 1e-10) && !(width < -1e-10)) width = 1.0;
  const double middle = (lower + upper) * 0.5;
  const double half = (width * 10.0) * 0.5;
  lower = middle - half;
  upper = middle + half;
}
