#pragma once
// Reading of stored B-spline data checks every count against the bytes the data has left, so
// that a hostile count fails the model before anything is allocated for it.
#include <cstdint>

namespace ACIS {

class AUXStreamIn;

// A count read from the data, refused (ABException 2) when negative or when that many items of
// valuesEach values (each at least one byte) cannot follow in the data left.
std::int64_t bsCheckedCount(AUXStreamIn& in, std::int64_t count, int valuesEach = 1);

}  // namespace ACIS
