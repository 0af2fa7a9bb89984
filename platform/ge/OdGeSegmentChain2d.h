#pragma once
// A 2D chain of straight and circular segments: vertices, an optional bulge per vertex (for the
// segment that starts there; missing or |bulge| <= 1e-10 means straight) and a closed flag
// (closed adds the segment from the last vertex back to the first). Vertex i sits at parameter
// i; within an arc segment the parameter runs linearly with the angle. This is the geometry of
// polyline hatch loops.
#include "platform/ge/OdGeCircArc2d.h"
#include "platform/ge/OdGeCurve2d.h"

class OdGeSegmentChain2d : public OdGeCurve2d {
 public:
  OdGeSegmentChain2d() = default;
  OdGeSegmentChain2d(const OdGePoint2dArray& vertices, const OdGeDoubleArray& bulges, bool closed)
      : m_vertices(vertices), m_bulges(bulges), m_closed(closed) {}

  // Its own kind, so that nothing mistakes it for an OdGePolyline2d.
  OdGe::EntityId type() const override { return OdGe::kAugPolyline2d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kAugPolyline2d || OdGeCurve2d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity2d> clone() const override { return std::make_unique<OdGeSegmentChain2d>(*this); }

  OdGeSegmentChain2d& set(const OdGePoint2dArray& vertices, const OdGeDoubleArray& bulges, bool closed);
  const OdGePoint2dArray& vertices() const { return m_vertices; }
  const OdGeDoubleArray& bulges() const { return m_bulges; }
  OdGePoint2dArray& vertices() { return m_vertices; }
  OdGeDoubleArray& bulges() { return m_bulges; }
  int numVertices() const { return static_cast<int>(m_vertices.size()); }
  int numSegments() const;
  bool hasBulges() const;
  // The bulge of the segment starting at vertex i (0 when missing).
  double bulgeAt(int i) const;
  void setClosed(bool closed) { m_closed = closed; }
  // The closed flag alone, whatever the tolerance and the end points.
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const override;
  // Segment i as an arc; false (arc untouched) for a straight or degenerate segment.
  bool arcSegmentAt(int i, OdGeCircArc2d& arc) const;

  // [0, number of segments].
  void getInterval(OdGeInterval& interval) const override;
  using OdGeCurve2d::evalPoint;
  // Throws OdError(eDegenerateGeometry) for a chain without vertices.
  OdGePoint2d evalPoint(double param) const override;
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  using OdGeCurve2d::length;
  double length(double fromParam, double toParam,
                double tol = OdGeContext::gTol.equalPoint()) const override;
  OdGeCurve2d& reverseParam() override;
  // Transforms the vertices; a mirroring matrix flips the bulges' signs. Arcs stay arcs, so
  // only similarities keep the exact shape.
  OdGeEntity2d& transformBy(const OdGeMatrix2d& xfm) override;
  // Straight segments give their ends, arcs follow the arc step rule; joints appear once.
  void appendSamplePoints(double fromParam, double toParam, double approxEps,
                          OdGePoint2dArray& pointArray,
                          OdGeDoubleArray* paramArray = nullptr) const override;

 protected:
  void breakParams(double fromParam, double toParam, std::vector<double>& breaks) const override;

 private:
  OdGePoint2d vertexAfter(int segment) const;
  // Segment index and local fraction in [0, 1] of a chain parameter.
  int segmentOf(double param, double& fraction) const;

  OdGePoint2dArray m_vertices;
  OdGeDoubleArray m_bulges;
  bool m_closed = false;
};
