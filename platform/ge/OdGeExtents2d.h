/*
 * Declares a 2D box whose default state is inverted, so that growing it needs no special case for
 * the first point. Mutators return the box itself, which allows chained calls.
 */
#pragma once
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGeVector2d.h"

class OdGeMatrix2d;

// An axis-aligned rectangle. The empty one has minimum (1e20, 1e20) and maximum (-1e20, -1e20).
class OdGeExtents2d {
 public:
  // The order matters: intersectWith casts an integer code straight to this type and treats values
  // from kIntersectOpIn up as overlap.
  enum IntersectionStatus { kIntersectUnknown, kIntersectNot, kIntersectOpIn, kIntersectOpOut, kIntersectOk };

  constexpr OdGeExtents2d() : m_min(OdGeExtentsHuge, OdGeExtentsHuge), m_max(-OdGeExtentsHuge, -OdGeExtentsHuge) {}
  // Takes the corners unsorted; comparingSet is the one that orders them.
  constexpr OdGeExtents2d(const OdGePoint2d& min, const OdGePoint2d& max) : m_min(min), m_max(max) {}

  static const OdGeExtents2d kInvalid;

  const OdGePoint2d& minPoint() const { return m_min; }
  const OdGePoint2d& maxPoint() const { return m_max; }
  // Check validity first: for the empty box this yields (0, 0), which looks like a real centre.
  OdGePoint2d center() const { return m_min + (m_max - m_min) * 0.5; }
  // Both components are negative for the empty box.
  OdGeVector2d diagonal() const { return m_max - m_min; }

  OdGeExtents2d& set(const OdGePoint2d& min, const OdGePoint2d& max);
  OdGeExtents2d& comparingSet(const OdGePoint2d& p1, const OdGePoint2d& p2);
  OdGeExtents2d& setInvalid() { return *this = kInvalid; }

  OdGeExtents2d& addPoint(const OdGePoint2d& p);
  OdGeExtents2d& addPoints(const OdGePoint2dArray& points);
  OdGeExtents2d& addPoints(const OdGePoint2d* points, unsigned count);
  OdGeExtents2d& addExt(const OdGeExtents2d& other);

  bool isValidExtents() const;

  OdGeExtents2d& transformBy(const OdGeMatrix2d& m);
  OdGeExtents2d& translate(const OdGeVector2d& v);
  OdGeExtents2d& sweepByVector(const OdGeVector2d& v);
  OdGeExtents2d& expandBy(const OdGeVector2d& v) { return sweepByVector(v); }
  OdGeExtents2d& inflate(double margin);

  bool contains(const OdGePoint2d& p, const OdGeTol& tol = OdGeContext::gTol) const;
  bool contains(const OdGeExtents2d& other, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isDisjoint(const OdGeExtents2d& other, const OdGeTol& tol = OdGeContext::gTol) const;
  IntersectionStatus intersectWith(const OdGeExtents2d& other, OdGeExtents2d* result = nullptr) const;

  bool isEqualTo(const OdGeExtents2d& other, const OdGeTol& tol = OdGeContext::gTol) const;
  // Equality is within the default tolerance, so it is not transitive and does not suit hashing or
  // sorting.
  bool operator==(const OdGeExtents2d& other) const { return isEqualTo(other); }
  bool operator!=(const OdGeExtents2d& other) const { return !isEqualTo(other); }

 private:
  OdGePoint2d m_min;
  OdGePoint2d m_max;
};
