/*
 * Converts between a full knot vector and stored pairs of value and multiplicity. The two
 * directions mirror each other: writing takes one off the first and last value and splits large
 * multiplicities, and reading adds the one back and lets repeated values merge again. For degree
 * 3, the knots 0,0,0,0,1,1,1,1 become (0,3),(1,3) and return as four of each.
 */
#include "modeler/model/nurbs/BsKnotBlock.h"
#include <cmath>

namespace ACIS {

namespace {

void bsAppendSplitEntry(std::vector<BsKnotEntry>& out, double value, int multiplicity, int degree,
                        bool isLast) {
  if (degree < 1 || multiplicity <= degree) {
    out.push_back({value, multiplicity});
    return;
  }
  // With degree 3 and multiplicity 7 the pieces are 3,3,1, or 1,3,3 for the last value, so the
  // outermost piece at either end is a full one.
  const int fullPieces = multiplicity / degree;
  const int rest = multiplicity % degree;
  if (isLast && rest > 0) out.push_back({value, rest});
  for (int i = 0; i < fullPieces; ++i) out.push_back({value, degree});
  if (!isLast && rest > 0) out.push_back({value, rest});
}

}  // namespace

std::vector<BsKnotEntry> bsKnotEntriesFromVector(const OdGeKnotVector& knots, int degree) {
  std::vector<BsKnotEntry> entries;
  OdGeDoubleArray values;
  OdGeIntArray multiplicities;
  // Regrouped with the same 1e-9 tolerance that the reading side uses.
  OdGeKnotVector exact(knots.getArray(), 1e-9);
  exact.getDistinctKnots(values, &multiplicities);
  const int count = static_cast<int>(values.size());
  for (int i = 0; i < count; ++i) {
    int m = multiplicities[i];
    // A lone distinct value is both first and last and loses two.
    if (i == 0) --m;
    if (i == count - 1) --m;
    bsAppendSplitEntry(entries, values[i], m, degree, i == count - 1);
  }
  return entries;
}

bool bsKnotVectorFromEntries(const std::vector<BsKnotEntry>& entries, std::int64_t maxKnots,
                             OdGeKnotVector& knots) {
  knots = OdGeKnotVector(1e-9);
  std::int64_t total = 0;
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries[i].multiplicity < 0) return false;
    // Values closer than the knot tolerance would be written back as one.
    if (i > 0) {
      const double step = entries[i].value - entries[i - 1].value;
      // A step of exactly zero is allowed, since split entries repeat their value.
      if (step != 0.0 && std::fabs(step) <= 1e-9) return false;
    }
    total += std::int64_t(entries[i].multiplicity) + (i == 0 ? 1 : 0) + (i + 1 == count ? 1 : 0);
    // Checked in 64 bits before anything is reserved, so a huge count is refused without
    // allocating.
    if (total > maxKnots) return false;
  }
  OdGeDoubleArray values;
  values.reserve(static_cast<unsigned>(total));
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t times =
        std::int64_t(entries[i].multiplicity) + (i == 0 ? 1 : 0) + (i + 1 == count ? 1 : 0);
    for (std::int64_t t = 0; t < times; ++t) values.push_back(entries[i].value);
  }
  knots.set(values, 1e-9);
  return true;
}

}  // namespace ACIS
