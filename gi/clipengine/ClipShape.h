// A clip shape: one member of a clip space's chain; the visible region is the intersection
// of all members. Half-spaces and extruded clip polygons derive from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include "gi/clipengine/ClipRecords.h"
#include "gi/clipengine/ClipTolerance.h"

class OdGeCurve3d;

namespace ExClip {

class ClipSpace;
class ClipSectionCollector;

// The curve being clipped and its kind (see curveKind); the curve stays the caller's.
struct ClipCurveRef {
  const OdGeCurve3d* curve = nullptr;
  int kind = -1;
};

class ClipShape {
 public:
  explicit ClipShape(ClipSpace* owner);
  virtual ~ClipShape();
  ClipShape(const ClipShape&) = delete;
  ClipShape& operator=(const ClipShape&) = delete;

  // Stores the first setting (logged); shapes with a second setting use it for their planar
  // tests. Takes effect when the shape's geometry is next set.
  virtual void setTolerance(const ClipTolerance& tolerance, const ClipTolerance* second);

  // Narrows the prism's kept axial range; true when something of the prism stays.
  virtual bool clipPrism(ClipPrism& prism) const = 0;
  virtual void prepareForClipping() = 0;
  virtual bool containsPoint(const OdGePoint3d& point) const = 0;
  // Clears the flags of the flagged points that lie outside; `anyOutside` tells whether some
  // point is now unflagged. True when some flagged point is inside.
  virtual bool markPointsInside(std::size_t count, const OdGePoint3d* points, std::uint8_t* flags,
                                bool& anyOutside) const = 0;
  // 1 inside, 0 outside, -1 crossing or undecided (without `precise`, expensive tests are
  // skipped and answer -1).
  virtual int classifyExtents(const ClipExtents& extents, bool precise) const = 0;
  virtual int classifyBox(const ClipOrientedBox& box, bool precise) const = 0;
  virtual int classifySphere(const ClipSphere& sphere, bool precise) const = 0;
  // Insert the crossings within the range into `out` (entering set where the visible part
  // begins); answer whether the start of the range (or of the primitive) is visible.
  virtual bool clipLine(const OdGePoint3d& base, const OdGeVector3d& direction, ClipParamChain& out,
                        const ClipInterval* range) = 0;
  virtual bool clipRay(const OdGePoint3d& base, const OdGeVector3d& direction, ClipParamChain& out,
                       const ClipInterval* range) = 0;
  virtual bool clipPolyline(std::int32_t segmentCount, const OdGePoint3d* points,
                            ClipParamChain& out, const ClipInterval* range) = 0;
  virtual bool clipCurve(const ClipCurveRef& curve, ClipParamChain& out,
                         const ClipInterval* range) = 0;
  // Moves or cuts every loop of `in` (outer loops each followed by their holes) into `out`;
  // loops left in `in` are outside.
  virtual void clipLoops(ClipLoopList& in, ClipLoopList& out, ClipLoopStats& stats) = 0;

  ClipSpace* owner() const { return m_owner; }
  double tolerance() const { return m_tolerance; }
  const ClipTolerance& toleranceSetting() const { return m_toleranceSetting; }
  const ClipTolerance& sectionToleranceSetting() const { return m_sectionToleranceSetting; }
  bool sections() const { return m_sections; }
  ClipSectionCollector& collector() { return *m_collector; }

 protected:
  friend class ClipSpace;
  ClipSpace* m_owner;  // not owned; cleared when the space goes first
  double m_tolerance = 1e-20;
  ClipTolerance m_toleranceSetting;
  ClipTolerance m_sectionToleranceSetting;
  bool m_sections = false;
  std::unique_ptr<ClipSectionCollector> m_collector;
  bool m_inChain = false;
};

}  // namespace ExClip
