// The explode sink: an entity draws itself into it (regeneration kind "explode") and every
// primitive becomes an entity of its own: polylines lines (a dot a point), circles and arcs
// themselves, elliptical arcs ellipses, NURBS curves splines, polygons, meshes and shell faces of
// three or four corners 3D faces, infinite lines rays and construction lines. Model transforms
// are applied to what is made, and each piece takes the traits current when it was drawn.
// Texts, images, 2D edges and view-dependent graphics make nothing.
//
// Drawings come from strangers: nested drawing is cut at a fixed depth (a block that inserts
// itself) and the number of pieces is bounded.
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/metafile/OdGiTraitsRecordSink.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGiDrawObjectForExplode : public OdGiWorldDraw, public OdGiWorldGeometry {
 public:
  OdGiDrawObjectForExplode();
  ~OdGiDrawObjectForExplode() override;
  OdGiDrawObjectForExplode(const OdGiDrawObjectForExplode&) = delete;
  OdGiDrawObjectForExplode& operator=(const OdGiDrawObjectForExplode&) = delete;
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
  OdRxClass* isA() const override;
  OdRxObject* queryX(const OdRxClass* cls) const override;

  // Draws the entity into the sink and appends the pieces; 153 "Can not explode entity" when
  // drawing fails or makes nothing.
  OdResult explodeEntity(const OdDbEntity* entity, OdRxObjectPtrArray& pieces);

  static constexpr int kNestingLimit = 64;
  static constexpr std::size_t kPieceLimit = 1000000;

  // ---- draw object ----
  OdGiRegenType regenerationKind() const override { return kOdGiForExplode; }
  bool regenAborted() const override { return false; }
  OdGiSubEntityTraits& entityTraits() const override;
  OdGiGeometry& plainGeometry() const override;
  bool draggingNow() const override { return false; }
  double deviationFor(OdGiDeviationType, const OdGePoint3d&) const override { return 0.0; }
  OdUInt32 isolineCount() const override { return 4; }
  OdGiContext* drawContext() const override { return nullptr; }
  OdGiWorldGeometry& worldGeometry() const override;

  // ---- geometry ----
  OdGeMatrix3d modelToWorldMatrix() const override;
  OdGeMatrix3d worldToModelMatrix() const override;
  void beginModelTransform(const OdGeMatrix3d& xform) override;
  void beginModelTransformByNormal(const OdGeVector3d& normal) override;
  void endModelTransform() override;
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) override;
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType) override;
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle,
                       OdGiArcType arcType) override;
  void drawPolyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* normal,
                    OdInt32 baseSubEntMarker) override;
  void drawPolygon(OdInt32 numVertices, const OdGePoint3d* vertexList) override;
  void drawPline(const OdGiPolyline&, OdUInt32, OdUInt32) override {}
  void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                const OdGiVertexData* vertexData) override;
  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData,
                 const OdGiFaceData* faceData, const OdGiVertexData* vertexData) override;
  void drawText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, const OdChar*,
                OdInt32, bool, const OdGiTextStyle*) override {}
  void drawSimpleText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double,
                      double, const OdString&) override {}
  void drawXline(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint) override;
  void drawRay(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) override;
  void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) override;
  void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides,
                    OdGiArcType arcType) override;
  void drawNested(const OdGiDrawable* drawable) override;
  void beginClipBoundary(OdGiClipBoundary*) override {}
  void endClipBoundary() override {}
  void drawWorldLine(const OdGePoint3d points[2]) override;
  void drawImage(const OdGiBgraImageData&, const OdGePoint3d&, const OdGeVector3d&,
                 const OdGeVector3d&, int) override {}
  void drawEdge(const OdArray<OdGeCurve2d*>&) override {}
  void declareExtents(const OdGePoint3d*) override {}

 protected:
  // Gives the piece the current traits and the current model transform, then keeps it.
  void keep(const OdDbEntityPtr& piece, bool alreadyInWorld = false);
  // A polygon of three or four corners, a 3D face here.
  virtual void addFace(const OdGePoint3d* corners, int count);

 private:
  mutable OdStaticRxObject<OdGiTraitsRecordSink> m_traits;
  std::vector<OdGeMatrix3d> m_transforms;
  std::vector<OdDbEntityPtr> m_pieces;
  int m_depth = 0;
};

// The entity's graphics as entities (not database-resident), through the sink above.
OdResult odExplodeGeometry(const OdDbEntity* entity, OdRxObjectPtrArray& pieces);
