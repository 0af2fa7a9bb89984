// OdDb2dPolyline: the old 2D polyline with vertex entities, in the plane of its normal at its
// elevation.
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/polylines/OdDbPolylineVertexCache.h"
#include "db/entities/polylines/OdEntitySeqEndContainer.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDb2dPolylineImpl : public OdDbEntityImpl, public OdDbVertexCacheHolder {
 public:
  static OdDb2dPolylineImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDb2dPolylineImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // The vertices (and face records) in order, with the SEQEND that closes them.
  OdEntitySeqEndContainer m_owned;
  OdEntityContainer* entityContainer() override { return &m_owned; }
  // 0x01 closed, 0x02 curve-fit, 0x04 spline-fit, 0x80 continuous linetype; other bits are kept.
  OdUInt16 m_flags = 0;
  OdInt16 m_curveType = 0;  // 5 quadratic, 6 cubic B-spline fit, else 0
  double m_elevation = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_thickness = 0.0;
  // Widths of the vertices that give none of their own.
  double m_defaultStartWidth = 0.0;
  double m_defaultEndWidth = 0.0;

  void setThickness(double thickness) override { m_thickness = thickness; }
  // A changed vertex rewrites its entry of the vertex cache.
  void subObjectModified(OdDbObject* object, const OdDbObject* subObject) override;
};

class OdDb2dPolyline : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDb2dPolyline);

  OdUInt16 polylineFlags() const;
  double elevation() const;
  double defaultStartWidth() const;
  double defaultEndWidth() const;
  OdGeVector3d normal() const;
  double thickness() const;
  bool isClosed() const;

  void markClosed();
  void makeOpen();
  void setElevation(double elevation);
  // Divided by its length; a length at or below 1e-10 throws 5 "Invalid input".
  void setNormal(const OdGeVector3d& normal);
  void setDefaultStartWidth(double width);
  void setDefaultEndWidth(double width);
  // Appends a vertex to the owned list; its negative widths take the polyline's defaults.
  OdDbObjectId appendVertex(OdDbObject* vertex);

  // 0 simple, 1 curve-fit, 2 quadratic spline-fit, 3 cubic spline-fit. Setting a kind changes
  // the flags and the curve type only; another value changes nothing.
  int polylineKind() const;
  void setPolylineKind(int kind);
  // ---- fitting (the vertex list changes; drawing follows the vertices) ----
  // 0 straightens keeping the bulges; 1 straightens and curve fits; 2 and 3 straighten and
  // spline fit with the drawing's SPLINESEGS (8 without a drawing). Another kind throws 5.
  OdResult convertToKind(int kind);
  // Vertices made by fitting go (the one they followed takes their end width); the others become
  // plain vertices, with bulge 0 when asked. Clears the curve-fit and spline-fit flags.
  void straighten(bool clearBulges);
  // Joins each pair of neighbouring vertices (or, when asked, of spline-fit vertices) by two
  // tangent arcs, inserting their junction as a curve-fit vertex; spans that cannot take them stay
  // straight. Straightens first unless only the spline-fit vertices are fitted. Always 0.
  OdResult curveFit(bool splineFitVerticesOnly);
  // Kind 2 (quadratic) or 3 (cubic), else 5: the vertices become the frame of a uniform B-spline
  // and points sampled from it (`segments` per span) are inserted after the first frame vertex;
  // a negative count also curve fits them. 4 "Not applicable" with fewer than 3 frame vertices.
  OdResult splineFit(int kind, int segments);

  // Uniform scales only (else 137): the vertices move in the polyline's plane, widths scale and
  // a mirror reverses the bulges.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;

  // Fewer than two vertices: one error, and with fixing the missing vertices added at the one
  // there is (or at the origin).
  void auditObject(OdDbAuditInfo* auditInfo) override;

  // ---- curve ----
  bool isClosedCurve() const override;
  OdResult endParameter(double& param) const override;
  OdResult startPointOf(OdGePoint3d& point) const override;
  OdResult endPointOf(OdGePoint3d& point) const override;
  OdResult pointAtParameter(double param, OdGePoint3d& point) const override;
  OdResult parameterAtPoint(const OdGePoint3d& point, double& param) const override;
  OdResult distanceAtParameter(double param, double& dist) const override;
  OdResult parameterAtDistance(double dist, double& param) const override;
  OdResult firstDerivativeAtParameter(double param, OdGeVector3d& deriv) const override;
  OdResult secondDerivativeAtParameter(double param, OdGeVector3d& deriv) const override;
  // The absolute area the polyline closes (an open one closed by a straight chord), arcs with
  // their segments.
  OdResult enclosedArea(double& area) const override;

  // ---- drawing and explode ----
  // The vertices (spline frame points left out) as one polyline of lines and arcs with their
  // widths, through the geometry's polyline primitive; nothing for a polyline without them.
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // One line or arc per segment; 147 "Degenerate geometry" without a vertex to draw.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
  // Selection counts the curve vertices from 1: a marker names the edge that starts at that
  // vertex, or the vertex. Other kinds and missing vertices answer 5 "Invalid input".
  OdResult getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                           const OdGePoint3d& pickPoint,
                                           const OdGeMatrix3d& viewXform,
                                           OdDbFullSubentPathArray& paths,
                                           const OdDbObjectIdArray* insertStack) const override;
  OdResult getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                           OdGsMarkerArray& markers) const override;
  // An edge as a new line or arc outside any drawing; null for other kinds, missing vertices
  // and the edge after the last vertex of an open polyline.
  OdDbEntityPtr subentityObjectDefault(const OdDbFullSubentPath& path) const override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDb2dPolyline(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDb2dPolylinePtr = OdSmartPtr<OdDb2dPolyline>;

// A vertex of a 2D polyline as its geometry uses it: the spline frame points are left out, a
// width still unresolved (negative) is the polyline's default.
struct OdDb2dPolylineCurveVertex {
  OdGePoint2d point;
  double bulge = 0.0;
  double startWidth = 0.0;
  double endWidth = 0.0;
  OdInt32 identifier = 0;
};
// The curve vertices in list order, from the vertex cache when the polyline has one. Entries
// that are not 2D vertices (a damaged file) are passed over.
std::vector<OdDb2dPolylineCurveVertex> odDb2dPolylineCurveVertices(const OdDb2dPolyline* polyline);
// One entry of the owned list as a curve vertex, widths left to the polyline resolved to the
// given defaults; false for a spline frame point and for an entry that is no 2D vertex.
bool odDb2dPolylineCurveVertexOf(const OdDbObject* entry, double defaultStartWidth,
                                 double defaultEndWidth, OdDb2dPolylineCurveVertex& vertex);
// A vertex read from a file joins its polyline's list: widths it was read without (negative)
// become the polyline's defaults. Anything but a 2D vertex of a 2D polyline is left alone.
void odDb2dPolylineTakeDefaultWidths(const OdDbObject* polyline, OdDbObject* vertex);

// What a lightweight polyline made of the curve vertices holds besides its points, gathered
// vertex by vertex: whether it keeps bulges, identifiers and per-vertex widths.
struct OdDb2dPolylineCurveSummary {
  unsigned count = 0;
  double firstStartWidth = 0.0, firstEndWidth = 0.0;
  bool anyBulge = false;  // a bulge beyond the tolerance: the bulges are kept as they are
  bool anyIdentifier = false;
  // Every vertex starts and ends with the first vertex's start width (within the tolerance):
  // that width is the polyline's constant width and no vertex keeps its own.
  bool constantWidths = true;
  bool anyWidth = false;  // a start or end width other than 0

  void add(double bulge, OdInt32 identifier, double startWidth, double endWidth);
  bool sameAsFirstWidths(double startWidth, double endWidth) const {
    return startWidth == firstStartWidth && endWidth == firstEndWidth;
  }
};
