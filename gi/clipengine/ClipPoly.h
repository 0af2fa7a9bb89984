// The clip polygon shape: a region bounded by contours lying in one plane and extended
// without limit along the plane's normal. Contours may be an outer boundary with holes,
// several disjoint boundaries, or an inverted boundary that keeps what lies outside it. Every
// test projects onto the polygon's plane.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include "gi/clipengine/ClipPlaneCut.h"
#include "gi/clipengine/ClipShape.h"

namespace ExClip {

// One kept contour vertex with the plane through its edge, facing the kept side.
struct ClipPolyVertex {
  ClipPlaneDef sidePlane;
  OdGeVector3d edgeDirection;  // unit, towards the next vertex
  OdGePoint3d point;           // world
  OdGePoint3d framePoint;      // in the polygon's frame
  double edgeLength = 0.0;
  int index = 0;  // of the input point
  int count = 0;  // input points of the contour
};

enum ClipPolyFlag : std::uint32_t {
  kClipPolyKeepsOutside = 0x1,
  kClipPolyAxisAligned = 0x2,
  kClipPolySizeClassMask = 0xC,
  kClipPolyConvexityKnown = 0x10,
  kClipPolyConvex = 0x20,
  kClipPolySimplicityKnown = 0x40,
  kClipPolySimple = 0x80,
  kClipPolyOuterContour = 0x100,
};

struct ClipPolyContour {
  std::vector<ClipPolyVertex> vertices;
  std::uint32_t flags = 0;
  ClipExtents extents{{1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20}};
  std::array<double, 4> rect{1e20, 1e20, -1e20, -1e20};  // minX, minY, maxX, maxY in the frame

  bool keepsOutside() const { return (flags & kClipPolyKeepsOutside) != 0; }
  int sizeClass() const { return static_cast<int>((flags & kClipPolySizeClassMask) >> 2); }
};

// A contour as the caller gives it: its points and the unit normal of its plane.
struct ClipPolyContourInput {
  const OdGePoint3d* points = nullptr;
  std::size_t count = 0;
  OdGeVector3d normal;
};

class ClipPoly : public ClipShape {
 public:
  explicit ClipPoly(ClipSpace* owner);

  void setTolerance(const ClipTolerance& tolerance, const ClipTolerance* second) override;
  // Adds a contour; sense 1 keeps what lies outside it, 0 what lies inside. False (nothing
  // added) for a contour with fewer than three distinct vertices.
  bool addContour(const ClipPolyContourInput& contour, int sense);

  std::size_t contourCount() const { return m_contours.size(); }
  const ClipPolyContour& contour(std::size_t i) const { return m_contours[i]; }
  // 1 inside, 0 outside, -1 on the boundary of contour i, for frame coordinates.
  int pointInContour(std::size_t i, double x, double y) const;
  OdGePoint3d toFrame(const OdGePoint3d& world) const;
  OdGePoint3d toWorld(const OdGePoint3d& frame) const;
  const OdGeVector3d& normal() const { return m_axes[2]; }
  bool keepsOutside() const { return !m_contours.empty() && m_contours.front().keepsOutside(); }
  const ClipPolyTolerances& worldTolerances() const { return m_worldTol; }
  const ClipPolyTolerances& planeTolerances() const { return m_planeTol; }
  // The bounding rectangle extruded along the normal, with no axial limits.
  ClipPrism boundingPrism() const;
  // Every contour turns the same way at each vertex (contours are stored counter-clockwise
  // about their normal).
  bool isConvex();
  // No two contour edges touch, within a contour or between contours, other than neighbours at
  // their shared vertex. Cached until a contour is added.
  bool computeSimplicity();
  // How many polygons each way of clipping loops has settled (the boolean count includes the
  // ones the tracing handed over).
  struct MethodCounts {
    std::size_t convex = 0, traced = 0, boolean = 0;
  };
  const MethodCounts& methodCounts() const { return m_methodCounts; }

  bool clipPrism(ClipPrism& prism) const override;
  void prepareForClipping() override {}
  bool containsPoint(const OdGePoint3d& point) const override;
  bool markPointsInside(std::size_t count, const OdGePoint3d* points, std::uint8_t* flags,
                        bool& anyOutside) const override;
  int classifyExtents(const ClipExtents& extents, bool precise) const override;
  int classifyBox(const ClipOrientedBox& box, bool precise) const override;
  int classifySphere(const ClipSphere& sphere, bool precise) const override;
  bool clipLine(const OdGePoint3d& base, const OdGeVector3d& direction, ClipParamChain& out,
                const ClipInterval* range) override;
  bool clipRay(const OdGePoint3d& base, const OdGeVector3d& direction, ClipParamChain& out,
               const ClipInterval* range) override;
  bool clipPolyline(std::int32_t segmentCount, const OdGePoint3d* points, ClipParamChain& out,
                    const ClipInterval* range) override;
  bool clipCurve(const ClipCurveRef& curve, ClipParamChain& out,
                 const ClipInterval* range) override;
  void clipLoops(ClipLoopList& in, ClipLoopList& out, ClipLoopStats& stats) override;

 private:
  bool setContour(ClipPolyContour& target, const ClipPolyContourInput& input, int sense);
  void updateBounds();
  // Exact tests of a projected outline (convex, frame coordinates) or a disc against all
  // contours.
  int classifyOutline(const std::vector<OdGePoint3d>& outline) const;
  int classifyDisc(const OdGePoint3d& centre, double radius) const;
  // The cheap test of a single convex contour; `reach` gives an object's centre distance to
  // a plane and its half extent along the plane's normal. -2 when undecided.
  int convexTest(const std::function<double(const ClipPlaneDef&, double&)>& reach) const;
  int boundingTest(const std::function<bool(const ClipPlaneDef&)>& beyond) const;
  // The parameters (in [0, 1] of the segment, or any for a line) where the projected segment
  // meets a contour edge, sorted and without near repeats.
  void segmentHits(const OdGePoint3d& start, const OdGePoint3d& end,
                   std::vector<double>& hits) const;
  bool containsFrame(double x, double y) const;
  // Lines and rays: every edge meeting is a candidate; a crossing where the state changes.
  bool clipStraight(const OdGePoint3d& base, const OdGeVector3d& direction, ClipParamChain& out,
                    bool ray) const;
  // Each returns 1 (kept whole), 0 (cut) or -1 (removed) for one outer loop and its holes.
  int clipGroupConvex(ClipLoopList& group, ClipLoopList& out);
  int clipGroupByBoolean(ClipLoopList& group, ClipLoopList& out);
  int clipGroupEdgeOn(ClipLoopList& group, ClipLoopList& out);
  // The loops of a polygon in frame coordinates (z dropped), with their hole flags.
  ClipLoopList projectLoopsToFrame(const ClipLoopList& group) const;
  // As the others, or kTraceRefused (nothing written) for contacts the walk cannot decide.
  int clipLoopGroupByTracing(ClipLoopList& group, ClipLoopList& out);
  static constexpr int kTraceRefused = -2;
  // The steps of clipLoopGroupByTracing, in order, over the walk they build.
  struct TraceWalk;
  std::optional<int> startTrace(TraceWalk& w);
  OdGePoint3d liftToPolygon(const TraceWalk& w, double x, double y) const;
  void buildTraceRings(TraceWalk& w);
  bool locateTraceVertices(TraceWalk& w);
  bool insertTraceCrossings(TraceWalk& w);
  static void placeTraceCrossings(TraceWalk& w);
  bool traceMarkingAlternates(TraceWalk& w);
  bool walkTracedLoops(TraceWalk& w, ClipLoopList& traced, bool& unchanged);
  void finishTracedLoops(const TraceWalk& w, ClipLoopList& traced, ClipLoopList& out);
  // The attributes of the polygon (`group`, with `frameLoops` its loops in frame coordinates)
  // at the frame point v, on a contour whose next vertex is w; none when it has none.
  std::optional<ClipVertexAttrs> snapToSubject(const ClipLoopList& frameLoops,
                                               const ClipLoopList& group, const OdGePoint3d& v,
                                               const OdGePoint3d& w) const;

  std::vector<ClipPolyContour> m_contours;  // the first is the head
  std::array<OdGeVector3d, 3> m_axes{OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0),
                                     OdGeVector3d(0, 0, 1)};
  OdGePoint3d m_origin;
  OdGeVector3d m_normal{0, 0,
                        1};  // of the first contour; every contour runs counter-clockwise about it
  bool m_axisAligned = false;
  std::array<double, 4> m_rect{1e20, 1e20, -1e20, -1e20};
  ClipExtents m_extents{{1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20}};
  std::array<ClipPlaneDef, 4> m_boundPlanes;  // left, bottom, right, top; facing inwards
  ClipPolyTolerances m_worldTol;
  ClipPolyTolerances m_planeTol;
  ClipTolerance m_planeToleranceSetting;
  bool m_convexKnown = false, m_convex = false;
  bool m_simpleKnown = false, m_simple = false;
  MethodCounts m_methodCounts;
};

}  // namespace ExClip
