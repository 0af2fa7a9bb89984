// OdDbPolyline: the lightweight polyline, a planar chain of 2D vertices joined by straight or
// circular-arc segments (a bulge per segment), with optional widths, an elevation, a thickness
// and the normal that places its plane in space.
//
// The bulge, identifier and width arrays are sparse: each may be shorter than the vertex array.
// A missing bulge reads 0, a missing identifier 0, a missing width pair the constant width twice.
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/curves/OdDb2dEntityImpl.h"
#include "platform/ge/OdGeCircArc2d.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDb2dPolyline;
class OdDbAuditInfo;
class OdGeCurve3d;
class OdGeMatrix3d;

struct OdDbPolylineWidths {
  double start = 0.0;
  double end = 0.0;
};

// The normal and thickness live in the planar part shared with lines, circles and arcs.
class OdDbPolylineImpl : public OdDbEntityImpl, public OdDb2dEntityImpl {
 public:
  static OdDbPolylineImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbPolylineImpl*>(OdDbObjectImpl::getImpl(object));
  }
  std::vector<OdGePoint2d> m_points;
  std::vector<double> m_bulges;
  std::vector<OdInt32> m_identifiers;
  std::vector<OdDbPolylineWidths> m_widths;
  double m_elevation = 0.0;
  double m_constantWidth = 0.0;
  bool m_closed = false;
  bool m_plinegen = false;

  void setThickness(double thickness) override { m_thickness = thickness; }

  // The DWG data block (also the payload the proxy writer carries). `compressed` lets a bit
  // stream of R2000 and later store each vertex relative to the previous one.
  void writeDwgData(OdDbDwgFiler* filer, bool compressed) const;
  // Counts are checked against the bytes left before anything is allocated: a hostile count
  // raises eDwgObjectImproperlyRead instead of reserving memory.
  void readDwgData(OdDbDwgFiler* filer, bool compressed, OdDbObject* owner);
  // The groups after the subclass marker (also the whole R12 form).
  void readDxfData(OdDbDxfFiler* filer, OdDbEntity* owner);

  bool hasBulges() const;
  bool hasWidths() const;
  double bulgeAt(unsigned index) const { return index < m_bulges.size() ? m_bulges[index] : 0.0; }
  OdDbPolylineWidths widthsAt(unsigned index) const {
    return index < m_widths.size() ? m_widths[index]
                                   : OdDbPolylineWidths{m_constantWidth, m_constantWidth};
  }
  // Storing at an index first fills the sparse array up to it.
  void storeBulge(unsigned index, double bulge);
  void storeWidths(unsigned index, double start, double end);
  void storeIdentifier(unsigned index, OdInt32 identifier);
  void insertVertexData(unsigned index, const OdGePoint2d& point, double bulge, double startWidth,
                        double endWidth, OdInt32 identifier);
  // A polyline read from a file has at least two vertices.
  void ensureTwoVertices();
  // Plane point (x, y, elevation) in world coordinates.
  OdGePoint3d toWorld(const OdGePoint2d& point) const;
};

class OdDbPolyline : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPolyline);

  // Segment kinds of segmentKindAt.
  enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };

  // ---- data (getters check read access, setters write access; a bad index raises 28) ----
  unsigned vertexCount() const;
  unsigned numVerts() const { return vertexCount(); }
  OdGePoint2d point2dAt(unsigned index) const;
  OdGePoint3d point3dAt(unsigned index) const;
  double bulgeAt(unsigned index) const;
  void widthsAt(unsigned index, double& startWidth, double& endWidth) const;
  OdInt32 vertexIdentifierAt(unsigned index) const;
  bool hasBulges() const;
  bool hasWidths() const;
  void setPointAt(unsigned index, const OdGePoint2d& point);
  void setBulgeAt(unsigned index, double bulge);
  void setWidthsAt(unsigned index, double startWidth, double endWidth);
  void setVertexIdentifierAt(unsigned index, OdInt32 identifier);
  // index == vertexCount appends; a negative width at the end of the widths array stores none.
  void insertVertex(unsigned index, const OdGePoint2d& point, double bulge = 0.0,
                    double startWidth = -1.0, double endWidth = -1.0, OdInt32 identifier = 0);
  void removeVertexAt(unsigned index);
  // Clears closed and plinegen; keeps the first n vertices (n = 0 without reuse) or extends the
  // vertex array with (0, 0) points.
  void reset(bool reuse, unsigned numVerts);
  bool isClosed() const;
  void setClosed(bool closed);
  bool hasPlinegen() const;
  void setPlinegen(bool plinegen);
  double elevation() const;
  void setElevation(double elevation);
  // A negative width raises 5; setting it empties the widths array.
  double constantWidth() const;
  void setConstantWidth(double width);
  OdGeVector3d normal() const;
  // A vector at or below the equal-point tolerance raises 5; others are stored normalised.
  void setNormal(const OdGeVector3d& normal);
  double thickness() const;
  void setThickness(double thickness);
  void ensureTwoVertices();

  // ---- from an old-style 2D polyline ----
  // Takes a simple or curve-fit 2D polyline's vertices (spline-fit ones are refused with 4);
  // with `handOver` the source gives this polyline its place in the database (31 when this one
  // already has an id; 25 for a source of another class).
  OdResult convertFromOldStyle(OdDbEntity* source, bool handOver);
  // The copy itself. A vertex with extended data refuses the conversion (4) unless `drawing`,
  // where the copy is only a temporary form of the 2D polyline.
  OdResult copyFromOldStyle(const OdDb2dPolyline* source, bool drawing);

  // ---- segments ----
  SegType segmentKindAt(unsigned index) const;
  void lineSegment2dAt(unsigned index, OdGeLineSeg2d& line) const;
  void lineSegment3dAt(unsigned index, OdGeLineSeg3d& line) const;
  void arcSegment2dAt(unsigned index, OdGeCircArc2d& arc) const;
  void arcSegment3dAt(unsigned index, OdGeCircArc3d& arc) const;
  virtual bool onSegmentAt(unsigned index, const OdGePoint2d& point, double& param) const;

  // ---- curve operations (results are codes) ----
  bool isClosedCurve() const override { return isClosed(); }
  bool isPeriodicCurve() const override { return isClosed(); }
  OdResult startParameter(double& param) const override;
  OdResult endParameter(double& param) const override;
  OdResult startPointOf(OdGePoint3d& point) const override;
  OdResult endPointOf(OdGePoint3d& point) const override;
  OdResult pointAtParameter(double param, OdGePoint3d& point) const override;
  OdResult parameterAtPoint(const OdGePoint3d& point, double& param) const override;
  OdResult distanceAtParameter(double param, double& distance) const override;
  OdResult parameterAtDistance(double distance, double& param) const override;
  OdResult firstDerivativeAtParameter(double param, OdGeVector3d& derivative) const override;
  OdResult secondDerivativeAtParameter(double param, OdGeVector3d& derivative) const override;
  // The area of the chain closed by a straight line, arcs' chord areas included.
  OdResult enclosedArea(double& area) const override;
  OdResult reverseDirection() override;
  // A composite curve of the non-degenerate segments; 147 when there is none.
  OdResult toGeCurve(std::unique_ptr<OdGeCurve3d>& curve, double tolerance = 1e-10) const override;

  // ---- entity operations ----
  OdResult planeOf(OdGePlane& plane) const override;
  bool isPlanar() const override { return true; }
  void objectCoordinateSystem(OdGeMatrix3d& xform) const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  OdResult getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const override;
  // Lines and arcs, one per segment (bulges below 1e-6 explode straight).
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
  // Selection markers are segment numbers from 1; edges (2) and vertices (3) are served, other
  // kinds and markers outside 1..vertex count answer 5 "Invalid input".
  OdResult getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                           const OdGePoint3d& pickPoint,
                                           const OdGeMatrix3d& viewXform,
                                           OdDbFullSubentPathArray& paths,
                                           const OdDbObjectIdArray* insertStack) const override;
  OdResult getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                           OdGsMarkerArray& markers) const override;
  // Edge k as a new line or arc with this polyline's properties; null for other kinds and
  // indexes past the vertex count. Index 0 and the missing closing edge of an open polyline
  // raise 28.
  OdDbEntityPtr subentityObjectDefault(const OdDbFullSubentPath& path) const override;
  double thicknessForDraw() const override { return thickness(); }

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  // Vertex count below two, sparse arrays longer than the vertex array.
  void auditObject(OdDbAuditInfo* auditInfo) override;

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;

 protected:
  explicit OdDbPolyline(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbPolylinePtr = OdSmartPtr<OdDbPolyline>;

// The after-load step of 2D polylines read from files up to R14: with the host's PLINETYPE at 2
// a simple or curve-fit one becomes a lightweight polyline that takes over its id, and its
// vertices and end marker are erased. True when the polyline was replaced.
bool odDbConvertOldPolylineAfterLoad(OdDbObject* owner, int fileVersion);
