// OdDbEntity: the base of every drawable database object; OdDbCurve: the base of the curves.
// Every getter runs the read check, every setter the write check (with undo recording); a setter
// that fails leaves the entity unchanged.
#pragma once

#include <memory>
#include "db/core/values/OdCmColor.h"
#include "db/core/entity/OdDbEntityEditTypes.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/object/OdDbObject.h"
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdResult.h"

class OdGePlane;
class OdDbEntity;
using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;

class OdDbEntity : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbEntity);

  // A null layer reads as the database's layer "0" (stored back when it is the entity's own
  // database); null without database.
  OdDbObjectId layerId() const;
  OdString layerName() const;
  // Write check, then moves the entity to the layer. Layers whose name starts with "*" are kept
  // out of reach: moving to or from one raises 448 "Hidden Layer not allowed".
  void setLayer(const OdDbObjectId& layerId);
  // As setLayer, but answers 448 instead of throwing, and lets hidden layers through when asked.
  // An entity without database adopts the layer's database.
  OdResult setLayerId(const OdDbObjectId& layerId, bool propagate = true, bool allowHidden = false);
  // A null linetype reads as the database's ByLayer linetype.
  OdDbObjectId linetypeId() const;
  void setLinetypeId(const OdDbObjectId& linetypeId, bool propagate = true);
  double linetypeScale() const;
  // No range check: the audit repairs a negative scale.
  void setLinetypeScale(double scale, bool propagate = true);

  // The colour word (method byte and index; by layer: 0xC0000100).
  OdUInt32 colorWord() const;
  // The colour index: 256 by layer, 0 by block, else 1..255.
  OdUInt16 colorIndex() const;
  OdCmEntityColor entityColor() const;
  // The full colour (names included when a colour object is referenced).
  OdCmColor color() const;
  // The colour's word, validated (a bad word throws 5 and changes nothing); drops any colour
  // object reference.
  void setColor(const OdCmColor& color, bool propagate = true);
  // 0 by block, 256 by layer, 257 none, else 1..255; above 257 throws 5 "Invalid input".
  void setColorIndex(OdUInt16 index, bool propagate = true);
  // A colour object (OdDbColor); the colour word becomes its colour. The id is checked before
  // anything is stored: a null id only clears the reference.
  void setColorId(const OdDbObjectId& colorId, bool propagate = true);
  OdDbObjectId colorId() const;

  // The transparency word, stored unchanged (top byte the method; 0 by layer).
  OdUInt32 transparency() const;
  void setTransparency(OdUInt32 transparency, bool propagate = true);

  // -1 by layer, -2 by block, -3 default, else hundredths of a millimetre.
  int lineWeight() const;
  int lineweight() const { return lineWeight(); }
  // A value that is not a lineweight throws 5 "Invalid input" and changes nothing.
  void setLineweight(int lineweight, bool propagate = true);

  // 0 by layer, 1 by block, 2 dictionary default, 3 by id (the id comes back through `id`).
  OdInt8 plotStyleNameType(OdDbObjectId* id = nullptr) const;
  // Stores the type, and the id only for type 3; any type outside 0..3 answers 5.
  OdResult setPlotStyleNameType(OdInt8 type, const OdDbObjectId& id = OdDbObjectId(),
                                bool propagate = true);

  // A null material reads, by the material kind, as nothing (no database) or stays null.
  OdDbObjectId materialId() const;
  // A non-null id sets the kind "by id", a null one "ByLayer".
  void setMaterialId(const OdDbObjectId& materialId, bool propagate = true);
  OdUInt8 materialKind() const;

  // Index 0 is drawn; 1 and 2 travel only in DWG. An index above 2 answers 28 "Invalid index".
  OdDbObjectId visualStyleId(unsigned index = 0) const;
  OdResult setVisualStyleId(const OdDbObjectId& id, unsigned index = 0, bool propagate = true);

  // 0 visible, 1 invisible.
  int visibility() const;
  // Through the first applicable visibility overrule, else setVisibilityValue.
  OdResult setVisibility(int visibility, bool propagate = true);
  bool castsShadows() const;
  void setCastsShadows(bool casts);
  bool receivesShadows() const;
  void setReceivesShadows(bool receives);

  // Copies the common properties of another entity (read check on it); the plot style is marked
  // set.
  void setPropertiesFrom(const OdDbEntity* other, bool propagate = true);

  // ---- properties by name, database current values ----
  // 122 without database, 26 when the layer table has no such name; else setLayerId.
  OdResult setLayerByName(const OdString& layerName, bool propagate = true,
                          bool allowHidden = false);
  // Throw 122 without database, 37 "Invalid Symbol Table name" for a name that is not there.
  void setLinetypeByName(const OdString& linetypeName, bool propagate = true);
  void setMaterialByName(const OdString& materialName, bool propagate = true);
  // "ByLayer" / "ByBlock" (any case) give types 0 / 1; another name refers to (and, when missing,
  // adds) an entry of the plot style name dictionary. Throws 122 without database; answers 287
  // while the database uses colour-dependent plot styles.
  OdResult setPlotStyleNameByName(const OdString& plotStyleName, bool propagate = true);
  OdString linetypeName() const;
  // The resolved material: a null id reads, by the material kind, as the database's "ByLayer",
  // "ByBlock" or "Global" material.
  OdDbObjectId resolvedMaterialId() const;
  // Fills what was not given explicitly from the database's current values (CLAYER, CECOLOR,
  // CELTYPE, ...). Throws 122 when neither the entity nor the argument names a database, 40 when
  // they name different ones.
  void applyDatabaseCurrentProperties(OdDbDatabase* database = nullptr, bool propagate = true);
  // Called last by applyDatabaseCurrentProperties; classes add their own current values.
  virtual void applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate);
  // The object part, then the common properties: plot style, colour, linetype scale, linetype,
  // layer and material; each error is reported and, when the audit fixes, repaired.
  void auditObject(OdDbAuditInfo* auditInfo) override;

  // ---- file fields of the entity part ----
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

  // ---- annotative data ----
  // Erasing an annotative entity of a database takes it out of the database's count of
  // annotative objects; un-erasing puts it back.
  OdResult eraseHook(bool erasing) override;

  // ---- editing queries ----
  // Each public operation lets an applicable overrule of its kind take the call and otherwise
  // runs the matching *Default operation, which classes replace. Results: 3 "Not implemented
  // yet", 4 "Not applicable", 5 "Invalid input", 137 "Cannot transform by non-uniform scaling
  // matrix".
  OdResult geometricExtents(OdGeExtents3d& extents) const override;
  bool addVisibleExtentsWhileClosed(OdGeExtents3d& box) const override;
  OdResult transformBy(const OdGeMatrix3d& xform);
  OdResult getTransformedCopy(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const;
  OdResult explode(OdRxObjectPtrArray& pieces) const;
  void list() const;
  void highlight(bool on = true, const OdDbFullSubentPath* path = nullptr, bool all = false) const;
  OdResult getOsnapPointsA(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                           const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform,
                           OdGePoint3dArray& snapPoints, OdIntArray& geometryIds) const;
  OdResult getOsnapPointsB(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                           const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform,
                           OdGePoint3dArray& snapPoints) const;
  bool isContentSnappable() const;
  OdResult getGripData(OdDbGripDataPtrArray& grips, double viewUnitSize, int gripSize,
                       const OdGeVector3d& viewDirection, int flags) const;
  OdResult getGripPoints(OdGePoint3dArray& points) const;
  OdResult moveGripData(const OdDbVoidPtrArray& grips, const OdGeVector3d& offset, int flags);
  OdResult moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset);
  OdResult getStretchPoints(OdGePoint3dArray& points) const;
  OdResult moveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset);
  void gripStatus(int status);
  bool cloneForDragging();
  bool hideForDragging() const;
  OdResult getCompoundObjectTransform(OdGeMatrix3d& xform) const;
  OdResult intersectWithA(const OdDbEntity* other, OdDb::Intersect type,
                          const OdGePlane& projectionPlane, OdGePoint3dArray& points,
                          OdGsMarker thisMarker = 0, OdGsMarker otherMarker = 0) const;
  OdResult intersectWithB(const OdDbEntity* other, OdDb::Intersect type, OdGePoint3dArray& points,
                          OdGsMarker thisMarker = 0, OdGsMarker otherMarker = 0) const;
  OdResult getSubentPathsAtGsMarker(OdDb::SubentType type, OdGsMarker marker,
                                    const OdGePoint3d& pickPoint, const OdGeMatrix3d& viewXform,
                                    OdDbFullSubentPathArray& paths,
                                    const OdDbObjectIdArray* insertStack = nullptr) const;
  OdResult getGsMarkersAtSubentPath(const OdDbFullSubentPath& path, OdGsMarkerArray& markers) const;
  OdResult getGripPointsAtSubentPath(const OdDbFullSubentPath& path, OdDbGripDataPtrArray& grips,
                                     double viewUnitSize, int gripSize,
                                     const OdGeVector3d& viewDirection, OdUInt32 flags) const;
  OdResult moveGripPointsAtSubentPaths(const OdDbFullSubentPathArray& paths,
                                       const OdDbVoidPtrArray& appData, const OdGeVector3d& offset,
                                       OdUInt32 flags);
  OdResult addSubentPaths(const OdDbFullSubentPathArray& paths);
  OdResult deleteSubentPaths(const OdDbFullSubentPathArray& paths);
  OdDbEntityPtr subentityObject(const OdDbFullSubentPath& path) const;
  OdResult transformSubentPathsBy(const OdDbFullSubentPathArray& paths, const OdGeMatrix3d& xform);
  OdResult subentityOperationC(const OdDbFullSubentPath& path, OdRxObject* data);
  OdResult subentityOperationA(const OdDbFullSubentPath& path, OdRxObject* data);
  void subentityOperationB(const OdDbFullSubentPath& path, OdRxObject* data);
  // Explodes the entity and appends the pieces (each given the entity's extended data) to the
  // owner block; their ids go to `outIds`. On an error nothing is appended.
  virtual OdResult explodeIntoOwner(OdDbObject* ownerBlock,
                                    OdDbObjectIdArray* outIds = nullptr) const;
  // What the entity draws into its proxy graphics for a file version; the base draws its world
  // graphics.
  virtual void drawForProxy(OdGiWorldDraw* worldDraw, int version) const;
  // Nothing in the base; kept for the order of operations.
  virtual void reservedOperation() {}
  virtual void listProperties() const {}
  // The entity's coordinate system; the identity in the base.
  virtual void objectCoordinateSystem(OdGeMatrix3d& xform) const { xform = OdGeMatrix3d(); }
  virtual bool isPlanar() const { return false; }
  // 4 "Not applicable" in the base.
  virtual OdResult planeOf(OdGePlane& plane) const;

  // The defaults behind the public operations.
  virtual OdResult transformByDefault(const OdGeMatrix3d& xform);
  virtual OdResult getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const;
  virtual OdResult explodeDefault(OdRxObjectPtrArray& pieces) const;
  virtual OdResult getCompoundObjectTransformDefault(OdGeMatrix3d& xform) const;
  virtual bool cloneForDraggingDefault();
  virtual bool hideForDraggingDefault() const;
  virtual void gripStatusDefault(int status);
  virtual OdResult getOsnapPointsADefault(OdDb::OsnapMode mode, OdGsMarker marker,
                                          const OdGePoint3d& pickPoint,
                                          const OdGePoint3d& lastPoint,
                                          const OdGeMatrix3d& viewXform,
                                          OdGePoint3dArray& snapPoints,
                                          OdIntArray& geometryIds) const;
  virtual OdResult getOsnapPointsBDefault(OdDb::OsnapMode mode, OdGsMarker marker,
                                          const OdGePoint3d& pickPoint,
                                          const OdGePoint3d& lastPoint,
                                          const OdGeMatrix3d& viewXform,
                                          OdGePoint3dArray& snapPoints) const;
  virtual bool isContentSnappableDefault() const;
  virtual OdResult getGripDataDefault(OdDbGripDataPtrArray& grips, double viewUnitSize,
                                      int gripSize, const OdGeVector3d& viewDirection,
                                      int flags) const;
  virtual OdResult getGripPointsDefault(OdGePoint3dArray& points) const;
  virtual OdResult moveGripDataDefault(const OdDbVoidPtrArray& grips, const OdGeVector3d& offset,
                                       int flags);
  virtual OdResult moveGripPointsAtDefault(const OdIntArray& indices, const OdGeVector3d& offset);
  virtual OdResult getStretchPointsDefault(OdGePoint3dArray& points) const;
  virtual OdResult moveStretchPointsAtDefault(const OdIntArray& indices,
                                              const OdGeVector3d& offset);
  virtual OdResult intersectWithADefault(const OdDbEntity* other, OdDb::Intersect type,
                                         const OdGePlane& projectionPlane, OdGePoint3dArray& points,
                                         OdGsMarker thisMarker, OdGsMarker otherMarker) const;
  virtual OdResult intersectWithBDefault(const OdDbEntity* other, OdDb::Intersect type,
                                         OdGePoint3dArray& points, OdGsMarker thisMarker,
                                         OdGsMarker otherMarker) const;
  virtual void highlightInGs(bool on, const OdDbFullSubentPath* path, bool all) const;
  // 0 with valid extents of the entity's graphics, 212 "Null extents" otherwise.
  virtual OdResult computeGeometricExtents(OdGeExtents3d& extents) const;
  virtual OdResult addSubentPathsDefault(const OdDbFullSubentPathArray& paths);
  virtual OdResult deleteSubentPathsDefault(const OdDbFullSubentPathArray& paths);
  virtual OdResult moveGripPointsAtSubentPathsDefault(const OdDbFullSubentPathArray& paths,
                                                      const OdDbVoidPtrArray& appData,
                                                      const OdGeVector3d& offset, OdUInt32 flags);
  virtual OdResult getGripPointsAtSubentPathDefault(const OdDbFullSubentPath& path,
                                                    OdDbGripDataPtrArray& grips,
                                                    double viewUnitSize, int gripSize,
                                                    const OdGeVector3d& viewDirection,
                                                    OdUInt32 flags) const;
  virtual OdResult getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                                   const OdGePoint3d& pickPoint,
                                                   const OdGeMatrix3d& viewXform,
                                                   OdDbFullSubentPathArray& paths,
                                                   const OdDbObjectIdArray* insertStack) const;
  virtual OdResult getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                                   OdGsMarkerArray& markers) const;
  virtual OdDbEntityPtr subentityObjectDefault(const OdDbFullSubentPath& path) const;
  virtual OdResult transformSubentPathsByDefault(const OdDbFullSubentPathArray& paths,
                                                 const OdGeMatrix3d& xform);
  virtual OdResult subentityOperationCDefault(const OdDbFullSubentPath& path, OdRxObject* data);
  virtual OdResult subentityOperationADefault(const OdDbFullSubentPath& path, OdRxObject* data);
  virtual void subentityOperationBDefault(const OdDbFullSubentPath& path, OdRxObject* data);

  // ---- drawing ----
  // The traits step every entity runs before it draws: layer, true colour, linetype, linetype
  // scale, [material, mapper, shadow flags], lineweight, thickness, transparency, [plot style],
  // [visual style]; the bracketed groups only when the sink asks for them. Answers 0x1, plus 0x10
  // when the entity is invisible. Classes that override applyTraitsImpl call it first.
  OdUInt32 setAttributesForDraw(OdGiDrawableTraits* traits) const;
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  // Stored graphics through OdDbEntityWithGrDataPE when the class has one; otherwise nothing and
  // true (no viewport pass needed).
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  // The thickness handed to the traits; 0 for the base.
  virtual double thicknessForDraw() const { return 0.0; }
  // 1 when the invisible bit or the transient hidden mark is set, else 0 (no overrule).
  int visibilityValue() const;
  // 1 sets the invisible bit, any other value clears it (write check, partial undo record).
  OdResult setVisibilityValue(int visibility, bool propagate = true);
  // The transient hidden mark: never saved.
  void setTransientHidden(bool hidden);
  bool isTransientHidden() const;
  // Replays the entity's own partial-undo records (visibility, hidden mark); others go to the
  // object part.
  OdResult applyPartialUndo(OdDbDwgFiler* undoFiler, OdRxClass* cls) override;

 protected:
  explicit OdDbEntity(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;

// The name of a plot style as entities and layers show it: in colour-dependent mode "ByBlock",
// "ByLayer" or "Color_%d" by the colour index; in named mode the entry name of the id (null: the
// dictionary's default entry), "Normal" without the dictionary. Empty without database.
OdString odPlotStyleNameText(OdDbDatabase* database, const OdDbObjectId& id, int colorIndex);
// The id of a named plot style, adding a placeholder entry when the name is new: 122 without
// database, 287 in colour-dependent mode, 2 when the dictionary cannot be opened.
OdResult odPlotStyleNameIdFor(OdDbDatabase* database, const OdString& name, OdDbObjectId& id);
// Writes the annotative extended data (1000 "AnnotativeData", 1002 "{", 1070 1, 1070 1, 1002 "}")
// under the application, which is registered first.
void odSetAnnotativeXData(OdDbObject* object, const OdString& appName);
// Puts an annotative entity on the per-scale layer "<layer> @ <scale>" that represents it in
// files without annotation scaling; the layer is made when missing. `drawingPerPaper` is the
// scale's drawing units per paper unit (100 for 1:100), which names the layer.
void odDecomposeToScaleLayer(OdDbEntity* entity, const OdDbObjectId& scaleId,
                             double drawingPerPaper);

class OdDbSpline;
class OdGeCurve3d;
class OdDbCurvePE;
class OdDbCurve;
using OdDbCurvePtr = OdSmartPtr<OdDbCurve>;

// The base of every curve entity. Operations marked "own" are the classes' to answer (the base
// answers 3 "Not implemented yet"); the composed ones run two of the class's own operations and
// return the first failure unchanged; the forwarded ones go to an attached OdDbCurvePE and answer
// 3 without one (this system attaches none by itself).
class OdDbCurve : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbCurve);

  virtual bool isClosedCurve() const { return false; }
  virtual bool isPeriodicCurve() const { return false; }
  virtual OdResult startParameter(double& param) const;
  virtual OdResult endParameter(double& param) const;                                // own
  virtual OdResult startPointOf(OdGePoint3d& point) const;                           // own
  virtual OdResult endPointOf(OdGePoint3d& point) const;                             // own
  virtual OdResult pointAtParameter(double param, OdGePoint3d& point) const;         // own
  virtual OdResult parameterAtPoint(const OdGePoint3d& point, double& param) const;  // own
  virtual OdResult distanceAtParameter(double param, double& dist) const;            // own
  virtual OdResult parameterAtDistance(double dist, double& param) const;            // own
  virtual OdResult distanceAtPoint(const OdGePoint3d& point, double& dist) const;
  virtual OdResult pointAtDistance(double dist, OdGePoint3d& point) const;
  virtual OdResult firstDerivativeAtPoint(const OdGePoint3d& point, OdGeVector3d& deriv) const;
  virtual OdResult firstDerivativeAtParameter(double param, OdGeVector3d& deriv) const;  // own
  virtual OdResult secondDerivativeAtPoint(const OdGePoint3d& point, OdGeVector3d& deriv) const;
  virtual OdResult secondDerivativeAtParameter(double param, OdGeVector3d& deriv) const;  // own
  virtual OdResult closestPointAlongDirection(const OdGePoint3d& given,
                                              const OdGeVector3d& direction, OdGePoint3d& closest,
                                              bool extend = false) const;
  virtual OdResult closestPointTo(const OdGePoint3d& given, OdGePoint3d& closest,
                                  bool extend = false) const;
  virtual OdResult toSplineEntity(OdSmartPtr<OdDbSpline>& spline) const;
  virtual OdResult extendToPoint(bool extendStart, const OdGePoint3d& point);
  virtual OdResult extendToParameter(double param);
  // Read check; an area of 0.
  virtual OdResult enclosedArea(double& area) const;
  virtual OdResult orthoProjectedCurve(const OdGePlane& plane, OdDbCurvePtr& projected) const;
  virtual OdResult projectedCurveAlong(const OdGePlane& plane, const OdGeVector3d& direction,
                                       OdDbCurvePtr& projected) const;
  virtual OdResult offsetCurvesBy(double distance, OdRxObjectPtrArray& curves) const;
  virtual OdResult offsetCurvesInPlane(const OdGeVector3d& planeNormal, double distance,
                                       OdRxObjectPtrArray& curves) const;
  virtual OdResult splitAtPoints(const OdGePoint3dArray& points, OdRxObjectPtrArray& curves) const;
  virtual OdResult splitAtParameters(const OdGeDoubleArray& params,
                                     OdRxObjectPtrArray& curves) const;
  virtual OdResult reverseDirection();
  // A new geometry-library curve of the same shape (own).
  virtual OdResult toGeCurve(std::unique_ptr<OdGeCurve3d>& curve, double tolerance = 1e-10) const;
  // 39 "Wrong object type" for a kind the class does not take (own). `normal` may be null.
  virtual OdResult setFromGeCurve(const OdGeCurve3d& curve, const OdGeVector3d* normal = nullptr,
                                  double tolerance = 1e-10);
  // The position of a vertex entity in the curve's own vertex list; 0 for curves without.
  virtual int finalCurveHook(const OdDbEntity* vertex) const;

  // The protocol extension attached to the curve's class, or null.
  OdSmartPtr<OdDbCurvePE> curveExtension() const;

 protected:
  explicit OdDbCurve(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};

// What a module may attach to a curve class to answer the forwarded curve operations. Each takes
// the curve first, then the operation's own arguments.
class OdDbCurvePE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbCurvePE);
  virtual OdResult orthoProjectedCurve(const OdDbCurve* curve, const OdGePlane& plane,
                                       OdDbCurvePtr& projected) const = 0;
  virtual OdResult projectedCurveAlong(const OdDbCurve* curve, const OdGePlane& plane,
                                       const OdGeVector3d& direction,
                                       OdDbCurvePtr& projected) const = 0;
  virtual OdResult offsetCurvesBy(const OdDbCurve* curve, double distance,
                                  OdRxObjectPtrArray& curves) const = 0;
  virtual OdResult offsetCurvesInPlane(const OdDbCurve* curve, const OdGeVector3d& planeNormal,
                                       double distance, OdRxObjectPtrArray& curves) const = 0;
  virtual OdResult splitAtPoints(const OdDbCurve* curve, const OdGePoint3dArray& points,
                                 OdRxObjectPtrArray& curves) const = 0;
  virtual OdResult splitAtParameters(const OdDbCurve* curve, const OdGeDoubleArray& params,
                                     OdRxObjectPtrArray& curves) const = 0;
  virtual OdResult extendToPoint(OdDbCurve* curve, bool extendStart,
                                 const OdGePoint3d& point) const = 0;
  virtual OdResult extendToParameter(OdDbCurve* curve, double param) const = 0;
  virtual OdResult toSplineEntity(const OdDbCurve* curve, OdSmartPtr<OdDbSpline>& spline) const = 0;
  virtual OdResult closestPointAlongDirection(const OdDbCurve* curve, const OdGePoint3d& given,
                                              const OdGeVector3d& direction, OdGePoint3d& closest,
                                              bool extend) const = 0;
  virtual OdResult closestPointTo(const OdDbCurve* curve, const OdGePoint3d& given,
                                  OdGePoint3d& closest, bool extend) const = 0;
};
using OdDbCurvePEPtr = OdSmartPtr<OdDbCurvePE>;
