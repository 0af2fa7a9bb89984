#pragma once
// The knot block of stored B-spline data: distinct knot values with their multiplicities,
// the first and the last entry stored one lower than they count.
#include <cstdint>
#include <vector>
#include "platform/ge/OdGeKnotVector.h"

namespace ACIS {

struct BsKnotEntry {
  double value = 0.0;
  int multiplicity = 0;
};

// The entries that write the full knot vector of a curve or surface direction of the given
// degree: distinct values, the ends lowered by one, an entry above the degree split so that
// every piece is at most the degree (the last value's excess first, the others' last).
std::vector<BsKnotEntry> bsKnotEntriesFromVector(const OdGeKnotVector& knots, int degree);

// The full knot vector of the entries (tolerance 1e-9). False, leaving knots empty, for a
// negative multiplicity, neighbouring values that differ by no more than the tolerance (they
// would be written back as one), or when the vector would hold more than maxKnots values.
bool bsKnotVectorFromEntries(const std::vector<BsKnotEntry>& entries, std::int64_t maxKnots,
                             OdGeKnotVector& knots);

}  // namespace ACIS
