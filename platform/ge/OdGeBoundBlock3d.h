#pragma once
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdGeMatrix3d;

// A bounding block: either an axis-aligned box (minimum and maximum point) or a
// parallelepiped (a base point and three edge vectors whose lengths are the edge lengths).
// Transforming a box by anything but a translation turns it into a parallelepiped, so that
// the block stays tight under rotation.
class OdGeBoundBlock3d {
 public:
  // A degenerate box at the origin.
  OdGeBoundBlock3d();
  OdGeBoundBlock3d(const OdGePoint3d& min, const OdGePoint3d& max);
  OdGeBoundBlock3d(const OdGePoint3d& base, const OdGeVector3d& dir1, const OdGeVector3d& dir2,
                   const OdGeVector3d& dir3);

  // Box form; the corners are reordered per axis.
  OdGeBoundBlock3d& set(const OdGePoint3d& min, const OdGePoint3d& max);
  // Parallelepiped form.
  OdGeBoundBlock3d& set(const OdGePoint3d& base, const OdGeVector3d& dir1, const OdGeVector3d& dir2,
                        const OdGeVector3d& dir3);

  // The axis-aligned extremes of the block's eight corners.
  void getMinMaxPoints(OdGePoint3d& min, OdGePoint3d& max) const;
  OdGeExtents3d extents() const;
  // Base point and edge vectors (for a box: the minimum and the three axis-parallel edges).
  void get(OdGePoint3d& base, OdGeVector3d& dir1, OdGeVector3d& dir2, OdGeVector3d& dir3) const;
  OdGePoint3d basePoint() const { return m_base; }
  OdGeVector3d direction1() const { return m_dir[0]; }
  OdGeVector3d direction2() const { return m_dir[1]; }
  OdGeVector3d direction3() const { return m_dir[2]; }
  OdGePoint3d center() const { return m_base + (m_dir[0] + m_dir[1] + m_dir[2]) * 0.5; }

  bool isBox() const { return m_isBox; }
  // true: replaces the block by its axis-aligned box; false: keeps the shape in
  // parallelepiped form.
  OdGeBoundBlock3d& setToBox(bool toBox);

  // Grows the block to include the point (as a box; a parallelepiped becomes its box first).
  OdGeBoundBlock3d& extend(const OdGePoint3d& p);
  // Moves every face outward by `distance` (inward for a negative one, never past the middle).
  OdGeBoundBlock3d& swell(double distance);
  OdGeBoundBlock3d& translateBy(const OdGeVector3d& v);
  OdGeBoundBlock3d& transformBy(const OdGeMatrix3d& m);

  bool contains(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;
  // Separating-axis test over both blocks' face normals and edge cross products.
  bool isDisjoint(const OdGeBoundBlock3d& other, const OdGeTol& tol = OdGeContext::gTol) const;

 private:
  OdGePoint3d m_base;
  OdGeVector3d m_dir[3];
  bool m_isBox = true;
};
