/*
 * Tests, grows and intersects axis-aligned boxes held as a min and a max corner, reading
 * coordinates by index so that one body serves any dimension N. The functions keep no state; only
 * addPoint and intersect write to what the caller passes. intersect builds on the others: validity
 * first, then separation, then containment both ways.
 */
#pragma once
// The box arithmetic shared by the 2D and 3D extents, written once over the dimension.
#include <cmath>

#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeTol.h"

namespace OdGeExtentsImpl {

template <unsigned N, class P>
bool isValid(const P& min, const P& max) {
  // The negated <= makes a NaN corner fail as well; min equal to max passes.
  for (unsigned i = 0; i < N; ++i)
    if (!(min[i] <= max[i])) return false;
  return true;
}

template <unsigned N, class P>
void addPoint(P& min, P& max, const P& p) {
  // Checked in full before anything is stored, so a point with one NaN leaves the box untouched.
  for (unsigned i = 0; i < N; ++i)
    if (std::isnan(p[i])) return;
  for (unsigned i = 0; i < N; ++i) {
    // Two separate tests, because the first point added to an inverted box (min above max) has to
    // set both corners.
    if (p[i] < min[i]) min[i] = p[i];
    if (p[i] > max[i]) max[i] = p[i];
  }
}

template <unsigned N, class P>
bool containsPoint(const P& min, const P& max, const P& p, double t) {
  for (unsigned i = 0; i < N; ++i)
    if (!(p[i] >= min[i] - t && p[i] <= max[i] + t)) return false;
  return true;
}

template <unsigned N, class P>
bool containsBox(const P& min, const P& max, const P& omin, const P& omax, double t) {
  for (unsigned i = 0; i < N; ++i)
    if (!(omin[i] >= min[i] - t && omax[i] <= max[i] + t)) return false;
  return true;
}

template <unsigned N, class P>
bool disjoint(const P& min, const P& max, const P& omin, const P& omax, double t) {
  for (unsigned i = 0; i < N; ++i)
    if (omin[i] > max[i] + t || omax[i] < min[i] - t) return true;
  return false;
}

// Status values are the same in both extents classes: 0 unknown, 1 apart, 2 other inside this,
// 3 this inside other, 4 overlapping.
template <unsigned N, class P>
int intersect(const P& min, const P& max, const P& omin, const P& omax, P* rmin, P* rmax) {
  if (!isValid<N>(min, max) || !isValid<N>(omin, omax)) return 0;
  if (disjoint<N>(min, max, omin, omax, 0.0)) return 1;
  if (rmin && rmax) {
    // The inputs are read again below, so the result corners must not share storage with them.
    for (unsigned i = 0; i < N; ++i) {
      (*rmin)[i] = min[i] > omin[i] ? min[i] : omin[i];
      (*rmax)[i] = max[i] < omax[i] ? max[i] : omax[i];
    }
  }
  // Equal boxes contain each other and report 2, because this test runs first.
  if (containsBox<N>(min, max, omin, omax, 0.0)) return 2;
  if (containsBox<N>(omin, omax, min, max, 0.0)) return 3;
  return 4;
}

}  // namespace OdGeExtentsImpl
