// Free functions of the geometry pipeline that other libraries share: the test a clip polygon
// must pass, and the order of the graphics cache's keys.
#pragma once

#include <vector>
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/kernel/OdArray.h"

// True when the polygon has more than two distinct corners (a last point repeating the first
// does not count) and does not cross itself. 28 "Invalid index" for an empty polygon.
bool odGiIsValidPolygon2d(const OdGePoint2dArray& polygon);

// A key of the graphics cache: an array of words and a trailing integer.
struct OdGiKeyArray {
  std::vector<OdUInt32> words;
  int trailing = 0;
};
// "Less than": element by element over the common length, then the shorter key, then the
// trailing integers.
bool odGiCompareKeyArrays(const OdGiKeyArray& a, const OdGiKeyArray& b);
