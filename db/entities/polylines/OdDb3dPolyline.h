// OdDb3dPolyline: the 3D polyline with vertex entities.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/polylines/OdDbPolylineVertexCache.h"
#include "db/entities/polylines/OdEntitySeqEndContainer.h"

class OdDb3dPolylineImpl : public OdDbEntityImpl, public OdDbVertexCacheHolder {
 public:
  static OdDb3dPolylineImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDb3dPolylineImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // The vertices (and face records) in order, with the SEQEND that closes them.
  OdEntitySeqEndContainer m_owned;
  OdEntityContainer* entityContainer() override { return &m_owned; }
  OdInt32 m_extraWord = 0;
  // 0x01 closed, 0x04 spline-fit; a DXF read keeps whatever its group 70 held (normally 0x08).
  OdUInt16 m_flags = 0;
  OdInt16 m_curveType = 0;  // 5 quadratic, 6 cubic B-spline fit, else 0
  // A changed vertex rewrites its entry of the vertex cache.
  void subObjectModified(OdDbObject* object, const OdDbObject* subObject) override;
};

class OdDb3dPolyline : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDb3dPolyline);

  OdUInt16 polylineFlags() const;
  OdInt16 curveType() const;
  bool isClosed() const;
  void markClosed();
  void makeOpen();
  // Appends an OdDb3dPolylineVertex (any other object: 5 "Invalid input").
  OdDbObjectId appendVertex(OdDbObject* vertex);

  // 0 simple, 1 quadratic, 2 cubic (only with the spline-fit flag).
  int splineKind() const;
  // ---- fitting (the vertex list changes; drawing follows the vertices) ----
  // 0 removes the fit, 1 and 2 fit a quadratic or cubic B-spline with the drawing's SPLINESEGS
  // (8 without a drawing); another kind throws 5 "Invalid input".
  void changeFitKind(int kind);
  // Kind 1 or 2, else 5: the vertices become control vertices and `segments` points per span
  // sampled from the B-spline are inserted after the first one. With fewer than 3 control
  // vertices the fit is removed and the answer is 4 "Not applicable".
  OdResult fitSpline(int kind, int segments);
  // Fit vertices go, the others become simple vertices; clears the spline-fit flag and type.
  void removeFit();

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

  // ---- drawing and explode ----
  // The curve through the simple or fit vertices, and the control frame with SPLFRAME on (or
  // when there is no curve). The drawing's "Continuous" linetype applies to both.
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // One line per segment of the curve vertices; 147 "Degenerate geometry" without any.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
  // Selection markers number the segments from 1 as the drawing gives them: the curve first,
  // then the control frame when SPLFRAME shows it. Edges (2) and vertices (3) are served, other
  // kinds and missing segments answer 5; a spline-fit polyline outside a drawing answers 4.
  OdResult getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                           const OdGePoint3d& pickPoint,
                                           const OdGeMatrix3d& viewXform,
                                           OdDbFullSubentPathArray& paths,
                                           const OdDbObjectIdArray* insertStack) const override;
  OdResult getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                           OdGsMarkerArray& markers) const override;
  // An edge as a new line with default properties; null for other kinds and missing segments.
  OdDbEntityPtr subentityObjectDefault(const OdDbFullSubentPath& path) const override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDb3dPolyline(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDb3dPolylinePtr = OdSmartPtr<OdDb3dPolyline>;
