#pragma once
#include <cmath>
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdGeMatrix3d;

// An axis-aligned box. The empty box has minimum (1e20, 1e20, 1e20) and maximum (-1e20, ...):
// adding any point to it gives the box of that point alone.
class OdGeExtents3d {
 public:
  enum IntersectionStatus {
    kIntersectUnknown,  // one of the boxes is not valid
    kIntersectNot,      // apart
    kIntersectOpIn,     // the other box lies within this one
    kIntersectOpOut,    // this box lies within the other one
    kIntersectOk        // they overlap otherwise
  };

  constexpr OdGeExtents3d()
      : m_min(OdGeExtentsHuge, OdGeExtentsHuge, OdGeExtentsHuge),
        m_max(-OdGeExtentsHuge, -OdGeExtentsHuge, -OdGeExtentsHuge) {}
  constexpr OdGeExtents3d(const OdGePoint3d& min, const OdGePoint3d& max) : m_min(min), m_max(max) {}

  static const OdGeExtents3d kInvalid;

  const OdGePoint3d& minPoint() const { return m_min; }
  const OdGePoint3d& maxPoint() const { return m_max; }
  OdGePoint3d center() const { return m_min + (m_max - m_min) * 0.5; }
  OdGeVector3d diagonal() const { return m_max - m_min; }

  // Takes the corners as given (no reordering).
  OdGeExtents3d& set(const OdGePoint3d& min, const OdGePoint3d& max);
  // The box of the two points, whatever their order.
  OdGeExtents3d& comparingSet(const OdGePoint3d& p1, const OdGePoint3d& p2);
  OdGeExtents3d& setInvalid() { return *this = kInvalid; }

  // NaN coordinates are ignored so that a bad vertex cannot poison a whole box. In line: every
  // entity a block holds is measured through these.
  OdGeExtents3d& addPoint(const OdGePoint3d& p) {
    if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) return *this;
    widen(m_min.x, m_max.x, p.x);
    widen(m_min.y, m_max.y, p.y);
    widen(m_min.z, m_max.z, p.z);
    return *this;
  }
  OdGeExtents3d& addPoints(const OdGePoint3dArray& points);
  OdGeExtents3d& addPoints(const OdGePoint3d* points, unsigned count);
  // Unites with another box; an invalid box adds nothing. The two corners are added as points,
  // axis by axis in the same order; a valid box holds no NaN, so the points' NaN test is left out.
  OdGeExtents3d& addExt(const OdGeExtents3d& other) {
    if (!other.isValidExtents()) return *this;
    widen(m_min.x, m_max.x, other.m_min.x);
    widen(m_min.x, m_max.x, other.m_max.x);
    widen(m_min.y, m_max.y, other.m_min.y);
    widen(m_min.y, m_max.y, other.m_max.y);
    widen(m_min.z, m_max.z, other.m_min.z);
    widen(m_min.z, m_max.z, other.m_max.z);
    return *this;
  }

  // Minimum at or below maximum on every axis (false when any coordinate is NaN).
  bool isValidExtents() const {
    return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z;
  }

  // The box of the eight transformed corners.
  OdGeExtents3d& transformBy(const OdGeMatrix3d& m);
  OdGeExtents3d& translate(const OdGeVector3d& v);
  // Extends the box by its corners shifted by the vector (the box a sweep along it covers).
  OdGeExtents3d& sweepByVector(const OdGeVector3d& v);
  OdGeExtents3d& expandBy(const OdGeVector3d& v) { return sweepByVector(v); }
  // Grows every side outward by `margin` (shrinks for a negative one).
  OdGeExtents3d& inflate(double margin);

  bool contains(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;
  bool contains(const OdGeExtents3d& other, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isDisjoint(const OdGeExtents3d& other, const OdGeTol& tol = OdGeContext::gTol) const;
  IntersectionStatus intersectWith(const OdGeExtents3d& other, OdGeExtents3d* result = nullptr) const;

  bool isEqualTo(const OdGeExtents3d& other, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeExtents3d& other) const { return isEqualTo(other); }
  bool operator!=(const OdGeExtents3d& other) const { return !isEqualTo(other); }

 private:
  // Widens [low, high] to take `value`.
  static void widen(double& low, double& high, double value) {
    if (value < low) low = value;
    if (value > high) high = value;
  }

  OdGePoint3d m_min;
  OdGePoint3d m_max;
};
