/*
 * Compares two axis-aligned boxes axis by axis, with the absolute tolerance as slack; the index
 * uses this for its own root box as well as for box queries.
 */
#include "gs/OdSiShape.h"

namespace OdSi {

bool Extent3d::contains(const OdGeExtents3d& box, bool, const OdGeTol& tol) const {
  const double t = tol.equalVector();
  for (int axis = 0; axis < 3; ++axis) {
    if (box.minPoint()[axis] + t < m_box.minPoint()[axis]) return false;
    if (box.maxPoint()[axis] - t > m_box.maxPoint()[axis]) return false;
  }
  return true;
}

// Boxes that touch, or lie apart by no more than t, still count as meeting.
bool Extent3d::intersects(const OdGeExtents3d& box, bool planar, const OdGeTol& tol) const {
  const double t = tol.equalVector();
  const int axes = planar ? 2 : 3;
  for (int axis = 0; axis < axes; ++axis) {
    if (box.minPoint()[axis] - t > m_box.maxPoint()[axis]) return false;
    if (box.maxPoint()[axis] + t < m_box.minPoint()[axis]) return false;
  }
  return true;
}

}  // namespace OdSi
