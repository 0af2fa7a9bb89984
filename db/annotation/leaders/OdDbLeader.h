// OdDbLeader: a straight or spline path from an arrowhead to a note (multiline text, tolerance
// frame or block reference). Sizes, colours and the arrowhead come from its dimension style and
// its own overrides of the dimension variables.
#pragma once

#include <vector>

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/OdDimensionInfo.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdGeNurbCurve3d;
class OdGePlane;
class OdGiCommonDraw;
class OdGiGeometry;

// The geometry of a leader at one scale: the path and how it meets its note.
struct OdDbLeaderGeometry {
  // From the arrowhead tip (first) to the note end (last), in world coordinates.
  std::vector<OdGePoint3d> vertices;
  OdGeVector3d annotationShift;
  OdGeVector3d blockShift;
  OdGeVector3d annotationAxis = OdGeVector3d::kXAxis;
  // The hookline runs from the last vertex along +axis when set, along -axis otherwise.
  bool hookAlongAxis = true;
};

class OdDbLeaderImpl : public OdDbEntityImpl {
 public:
  enum AnnotationKind : OdUInt8 { kMText = 0, kFcf = 1, kBlockRef = 2, kNoAnnotation = 3 };

  // Provided: a record made with `new T()` then runs its member initialisers alone, without
  // zeroing the whole record first.
  OdDbLeaderImpl() {}
  bool keepsContextData() const override { return true; }
  // The leader's part of a read's closing steps, once every object of the file is in the
  // database (OdDbLeaderAfterRead.h; the entity's own after-load step ran with its read).
  void restoreAfterRead(OdDbObject* object, int version, OdDbAuditInfo* audit);
  static OdDbLeaderImpl* getImpl(const OdDbObject* leader) {
    return static_cast<OdDbLeaderImpl*>(OdDbObjectImpl::getImpl(leader));
  }

  // Whether the path ends in a hookline: a straight path to text or a frame whose last segment
  // meets the note's axis at between 15 and 165 degrees.
  bool computeHookline(const OdDbLeaderGeometry& geometry) const;
  void refreshHookline() { m_hooklinePresent = computeHookline(m_geometry); }
  // The path of the drawing's current annotation scale: its record's when the leader is
  // annotative and has a record of that scale other than its default one, else its own
  // (OdDbLeaderEditing.cpp).
  OdDbLeaderGeometry& pathAtCurrentScale(const OdDbObject* leader);
  // The interpolating spline of a spline path through `points`; false with fewer than two
  // distinct points.
  bool buildPathSpline(const std::vector<OdGePoint3d>& points, const OdDbLeaderGeometry& geometry,
                       OdGeNurbCurve3d& spline) const;

  OdDbObjectId m_dimStyleId;
  double m_boxHeight = 0.0;
  double m_boxWidth = 0.0;
  OdInt16 m_legacyByBlockColor = -1;
  OdDbObjectId m_annotationId;
  OdGePoint3d m_planePoint;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdUInt8 m_annotationKind = kNoAnnotation;
  bool m_splinePath = false;
  bool m_arrowheadOn = true;
  bool m_hooklinePresent = false;
  OdDbLeaderGeometry m_geometry;
  // Whether the filed per-scale records were taken into memory.
  mutable OdDbScaleRecordsTaken m_scaleRecordsTaken;
};

// The dimension variables a leader has its own getter and setter of: suffix, variable, kind,
// DXF code of the override.
#define ODDB_LEADER_DIMVARS(X)       \
  X(Dimasz, dimasz, Real, 41)        \
  X(Dimclrd, dimclrd, Color, 176)    \
  X(Dimgap, dimgap, Real, 147)       \
  X(Dimlwd, dimlwd, LineWeight, 371) \
  X(Dimldrblk, dimldrblk, Id, 341)   \
  X(Dimsah, dimsah, Bool, 173)       \
  X(Dimscale, dimscale, Real, 40)    \
  X(Dimtad, dimtad, Int16, 77)       \
  X(Dimtxsty, dimtxsty, Id, 340)     \
  X(Dimtxt, dimtxt, Real, 140)

class OdDbLeader : public OdDbCurve {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLeader);

  int numVertices() const;
  OdGePoint3d vertexAt(int index) const;
  bool appendVertex(const OdGePoint3d& point);
  OdGeVector3d normal() const;
  bool isSplined() const;
  void setToSplineLeader();
  void setToStraightLeader();
  bool hasArrowHead() const;
  void enableArrowHead();
  void disableArrowHead();
  bool hasHookLine() const;
  OdDbObjectId dimensionStyle() const;
  void setDimensionStyle(const OdDbObjectId& styleId);
  OdDbObjectId annotationObjId() const;
  // Moves the last vertex to where the bound note now stands (block reference, tolerance
  // frame or multiline text; the text may change its attachment to the leader's side). 4 "Not
  // applicable" without a note or with one outside the leader's plane, 147 with fewer than two
  // vertices.
  OdResult followAnnotation();
  // Carries the path from the leader's own plane (its plane point and normal, the X axis any
  // perpendicular of the normal) onto `plane`'s frame; the plane becomes the leader's.
  void moveToPlane(const OdGePlane& plane);
  // The dimension variables the leader draws with: its style's with its own overrides.
  OdDimensionInfo effectiveDimensionVariables() const;

  // ---- editing (OdDbLeaderEditing.cpp) ----
  // The path edited is the one of the drawing's current annotation scale when the leader is
  // annotative and has a record of that scale other than its default one; else its own.
  // Removes the last vertex (nothing without vertices).
  void dropLastVertex();
  // Puts the point, taken into the leader's plane, at `index` (28 "Invalid index" outside the
  // path); false, and nothing changes, when it equals the vertex before or after.
  bool replaceVertex(int index, const OdGePoint3d& point);
  // Added to the note's attachment point when the last vertex follows the note.
  OdGeVector3d annotationShift() const;
  void setAnnotationShift(const OdGeVector3d& shift);
  OdGeVector3d annotationAxis() const;
  // 0 multiline text, 1 tolerance frame, 2 block reference, 3 none.
  int annotationKind() const;
  // Binds the note (unbinding the one before): a multiline text, a tolerance frame or a block
  // reference, which then tells the leader of its changes; a null id leaves the leader without
  // one. 5 "Invalid input" for an id that does not open or an object of another class; 28
  // "Invalid index" for a block reference bound to a leader without vertices.
  void bindAnnotation(const OdDbObjectId& annotationId);
  // The same, then the note's axis, its box and the hookline's side.
  void bindAnnotationWithBox(const OdDbObjectId& annotationId, const OdGeVector3d& axis,
                             double width, double height, bool hookAlongAxis);
  // The note stops telling the leader of its changes; the leader has none.
  void unbindAnnotation();
  // The bound note erased leaves the leader without one; unerased (it still holds the leader
  // among its reactors), bound again.
  void erased(const OdDbObject* object, bool erasing) override;

  // The dimension variables the leader uses, as it sees them (its override, else its style's),
  // and setters that store its own override after the style's range checks.
#define ODDB_LEADER_DIMVAR_DECLARE(Suffix, member, kind, code) \
  OdDimVarType::kind member() const;                           \
  void set##Suffix(const OdDimVarType::kind& value);
  ODDB_LEADER_DIMVARS(ODDB_LEADER_DIMVAR_DECLARE)
#undef ODDB_LEADER_DIMVAR_DECLARE
  // The arrowhead of that standard name (found, else made).
  void setDimldrblkByName(const OdString& arrowName);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // Blocks drawn inside (arrowheads, block content) take its traits where they are ByBlock.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // An annotative leader's path and sizes at the viewport's annotation scale.
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  // The path of the record of the drawing's annotation scale (the viewport's, or the drawing's
  // current one for extents), through either pass.
  void drawAtAnnotationScale(const OdGiCommonDraw* draw, OdGiGeometry& geometry) const;
  // The path `geometry` with the gaps times `sizeFactor`. The arrowhead and hookline are
  // DIMASZ x DIMSCALE, or at an annotation scale (`annotationRatio` above 0, paper units per
  // drawing unit) DIMASZ / `annotationRatio`: DIMASZ is a size on paper there.
  void drawLeaderPath(const OdGiCommonDraw* draw, OdGiGeometry& out,
                      const OdDbLeaderGeometry& geometry, double sizeFactor,
                      double annotationRatio = 0.0) const;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override;
  // 135 "Explode before transform" for a matrix that does not scale uniformly.
  OdResult getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const override;
  // A change of its annotation reaches the leader's watcher (OdDbEvalWatchers.h).
  void modified(const OdDbObject* object) override;
  // Lines (or a spline), the hookline and the arrowhead's pieces.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
  // The note binding (a kind without a note, a note without a kind, a note that does not open)
  // and an arrowhead that is no block; fixes unbind or clear the arrowhead overrides.
  void auditObject(OdDbAuditInfo* auditInfo) override;

  // The path as a curve: parameter i at vertex i of a straight path (the spline's own
  // parameters for a spline path).
  OdResult startParameter(double& param) const override;
  OdResult endParameter(double& param) const override;
  OdResult startPointOf(OdGePoint3d& point) const override;
  OdResult endPointOf(OdGePoint3d& point) const override;
  OdResult pointAtParameter(double param, OdGePoint3d& point) const override;
  OdResult parameterAtPoint(const OdGePoint3d& point, double& param) const override;
  OdResult distanceAtParameter(double param, double& dist) const override;
  OdResult parameterAtDistance(double dist, double& param) const override;
  OdResult firstDerivativeAtParameter(double param, OdGeVector3d& deriv) const override;
  OdResult secondDerivativeAtParameter(double param, OdGeVector3d& deriv) const override;

 protected:
  explicit OdDbLeader(OdDbObjectImpl* impl) : OdDbCurve(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbLeaderPtr = OdSmartPtr<OdDbLeader>;
