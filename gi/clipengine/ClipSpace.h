// The clipping engine's entry object: an ordered chain of clip shapes (half-space planes and
// extruded clip polygons) whose intersection is the visible region. The clipping node fills
// the chain per clip stage and asks the space to classify points and boxes, cut lines,
// polylines and curves into visible intervals, cut polygons into visible loops, and collect
// the section outlines that sectioning planes cut through closed geometry.
//
// Shapes are made by the space (createPlane, createPoly), held by their callers through
// shared pointers and applied in the order they are appended. A shape must not be used for
// clipping after its space is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "gi/clipengine/ClipLogger.h"
#include "gi/clipengine/ClipLoopTools.h"
#include "gi/clipengine/ClipPlane.h"
#include "gi/clipengine/ClipPlaneCut.h"
#include "gi/clipengine/ClipPoly.h"
#include "gi/clipengine/ClipRecords.h"
#include "gi/clipengine/ClipSectionCollector.h"
#include "gi/clipengine/ClipShape.h"
#include "gi/clipengine/PolyClip.h"

class OdStreamBuf;

namespace ExClip {

class ClipSpace {
 public:
  ClipSpace();
  virtual ~ClipSpace();
  ClipSpace(const ClipSpace&) = delete;
  ClipSpace& operator=(const ClipSpace&) = delete;

  // Records every later call into `stream` until detached; ignored while one is attached.
  void attachLogger(OdStreamBuf* stream);
  void detachLogger();
  // The logger while a stream is attached, else null.
  ClipLogger* logger() { return m_logger.attached() ? &m_logger : nullptr; }

  std::shared_ptr<ClipPlane> createPlane(const ClipPlaneDef& plane, bool sections,
                                         const ClipTolerance* tolerance = nullptr,
                                         const ClipTolerance* sectionTolerance = nullptr);
  std::shared_ptr<ClipPoly> createPoly();
  void appendShape(const std::shared_ptr<ClipShape>& shape);
  void removeShape(const ClipShape& shape);
  std::size_t shapeCount() const { return m_shapes.size(); }
  const std::vector<std::shared_ptr<ClipShape>>& shapes() const { return m_shapes; }
  // Empties the chain (the shapes stay with their holders) and the boolean clipper.
  void reset();

  void setSectionCollection(bool on);
  bool sectionCollection() const { return m_sectionCollection; }

  // True when every shape contains the point.
  bool containsPoint(const OdGePoint3d& point);
  // Sets each flag to whether its point is visible: 1 all inside, 0 none, -1 some.
  int markPointsInside(std::size_t count, const OdGePoint3d* points, std::uint8_t* flags);
  // 1 inside, 0 outside, -1 crossing. With `sectionedOnly` only sectioning shapes are asked.
  int classifyExtents(const ClipExtents& extents, bool precise = true, bool sectionedOnly = false);
  int classifyBox(const ClipOrientedBox& box, bool precise = true);
  int classifySphere(const ClipSphere& sphere, bool precise = true);
  // Whether a clip polygon's bounding prism can meet the visible region.
  bool overlapsShape(const ClipPoly& shape);

  // Cut the primitive's visible intervals. An empty list starts as the whole primitive (a
  // ray from 0, a polyline from (0, 0) to (n - 1, 1)); the answer is true when some shape
  // cut it and something is left. An emptied list means the primitive is clipped away.
  bool clipLine(const OdGePoint3d& base, const OdGeVector3d& direction, ClipIntervalList& list);
  bool clipRay(const OdGePoint3d& base, const OdGeVector3d& direction, ClipIntervalList& list);
  bool clipPolyline(std::int32_t segmentCount, const OdGePoint3d* points, ClipIntervalList& list);
  // Lines, rays, segments and circular and elliptical arcs; other curves are left as they are
  // (false, list unchanged). With `joinSeam`, a kept part running over the seam of a closed
  // curve becomes one interval.
  bool clipCurve(const OdGeCurve3d& curve, ClipIntervalList& list, bool joinSeam = true);
  static OdGePoint3d pointAtLineParam(const OdGePoint3d& base, const OdGeVector3d& direction,
                                      const ClipParam& param);
  static OdGePoint3d pointAtPolylineParam(const OdGePoint3d* points, const ClipParam& param);
  static bool isClippableCurve(const OdGeCurve3d* curve);

  // Cuts the loops (outer loops each followed by their holes) to the visible region; true
  // when the loops changed.
  bool clipLoops(ClipLoopList& loops);
  ClipLoopStats lastLoopStats() const { return m_lastStats; }
  // Turns the collected section edges into section loops and open chains, clipped by the
  // later shapes, and resets the collectors (fully, or only their chains).
  void finishSections(bool collected, ClipLoopList* loops, ClipChainList* chains,
                      bool fullReset = true);

  bool splitTouchingLoops(ClipLoopList& loops, const ClipTolerancePair& tol);
  bool bridgeHoles(ClipLoopList& loops, const ClipTolerancePair& tol);
  bool normalizeLoops(ClipLoopList& loops, int mode, bool keepFirstHeader,
                      const OdGeVector3d* normal, const double* tolerance);

  virtual PolyClip& polyClipper() { return *m_polyClip; }

 private:
  // 0 at the first shape that answers 0, else -1 when any answered -1 (with `sectionedOnly`,
  // only sectioning shapes are asked and the first -1 decides), else 1.
  template <class Classify>
  int combineClassifications(Classify classify, bool sectionedOnly = false) const;
  template <class Cut>
  bool clipIntervals(ClipIntervalList& list, const std::optional<ClipParam>& lower,
                     const std::optional<ClipParam>& upper, std::size_t firstShape, Cut cut);
  // Runs the loop cascade from shape `first`; the survivors are appended to `dest`.
  void clipLoopsFrom(ClipLoopList& dest, ClipLoopList source, std::size_t first);
  void clipChainsFrom(ClipChainList& dest, ClipChainList source, std::size_t first);

  std::vector<std::shared_ptr<ClipShape>> m_shapes;
  std::vector<std::weak_ptr<ClipShape>> m_created;
  std::unique_ptr<PolyClip> m_polyClip;
  ClipLogger m_logger;
  bool m_sectionCollection = false;
  ClipLoopStats m_lastStats;
};

}  // namespace ExClip
