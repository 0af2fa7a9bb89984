// Overrules of the entity's editing queries and the protocol extensions the entity base's
// defaults forward to. An overrule registered on a class (OdRxOverrule::addOverrule with its
// kind) and applicable to an entity takes the call before the entity's own operation; each
// operation of these classes runs the entity's default unless a derived overrule replaces it.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdRxOverrule.h"

class OdDbGeometryOverrule : public OdRxOverrule {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGeometryOverrule);
  bool isApplicable(const OdRxObject*) const override { return true; }
  virtual OdResult intersectWith(const OdDbEntity* entity, const OdDbEntity* other, OdDb::Intersect type,
                                 const OdGePlane& projectionPlane, OdGePoint3dArray& points,
                                 OdGsMarker thisMarker, OdGsMarker otherMarker);
  virtual OdResult intersectWith(const OdDbEntity* entity, const OdDbEntity* other, OdDb::Intersect type,
                                 OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker);
  virtual OdResult getGeomExtents(const OdDbEntity* entity, OdGeExtents3d& extents);
};

class OdDbHighlightOverrule : public OdRxOverrule {
 public:
  ODRX_DECLARE_MEMBERS(OdDbHighlightOverrule);
  bool isApplicable(const OdRxObject*) const override { return true; }
  virtual void highlight(const OdDbEntity* entity, bool on, const OdDbFullSubentPath* path, bool all);
};

class OdDbSubentityOverrule : public OdRxOverrule {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSubentityOverrule);
  bool isApplicable(const OdRxObject*) const override { return true; }
  virtual OdResult addSubentPaths(OdDbEntity* entity, const OdDbFullSubentPathArray& paths);
  virtual OdResult deleteSubentPaths(OdDbEntity* entity, const OdDbFullSubentPathArray& paths);
  virtual OdResult transformSubentPathsBy(OdDbEntity* entity, const OdDbFullSubentPathArray& paths,
                                          const OdGeMatrix3d& xform);
  virtual OdResult getGripPointsAtSubentPath(const OdDbEntity* entity, const OdDbFullSubentPath& path,
                                             OdDbGripDataPtrArray& grips, double viewUnitSize, int gripSize,
                                             const OdGeVector3d& viewDirection, OdUInt32 flags);
  virtual OdResult moveGripPointsAtSubentPaths(OdDbEntity* entity, const OdDbFullSubentPathArray& paths,
                                               const OdDbVoidPtrArray& appData, const OdGeVector3d& offset,
                                               OdUInt32 flags);
  virtual OdResult getSubentPathsAtGsMarker(const OdDbEntity* entity, OdDb::SubentType type, OdGsMarker marker,
                                            const OdGePoint3d& pickPoint, const OdGeMatrix3d& viewXform,
                                            OdDbFullSubentPathArray& paths, const OdDbObjectIdArray* insertStack);
  virtual OdResult getGsMarkersAtSubentPath(const OdDbEntity* entity, const OdDbFullSubentPath& path,
                                            OdGsMarkerArray& markers);
  virtual OdDbEntityPtr subentPtr(const OdDbEntity* entity, const OdDbFullSubentPath& path);
  virtual OdResult getCompoundObjectTransform(const OdDbEntity* entity, OdGeMatrix3d& xform);
  virtual OdResult subentityOperationA(OdDbEntity* entity, const OdDbFullSubentPath& path, OdRxObject* data);
  virtual void subentityOperationB(OdDbEntity* entity, const OdDbFullSubentPath& path, OdRxObject* data);
  virtual OdResult subentityOperationC(OdDbEntity* entity, const OdDbFullSubentPath& path, OdRxObject* data);
};

class OdDbGripOverrule : public OdRxOverrule {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGripOverrule);
  bool isApplicable(const OdRxObject*) const override { return true; }
  virtual OdResult getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double viewUnitSize,
                                 int gripSize, const OdGeVector3d& viewDirection, int flags);
  virtual OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& points);
  virtual OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& grips, const OdGeVector3d& offset,
                                    int flags);
  virtual OdResult moveGripPointsAt(OdDbEntity* entity, const OdIntArray& indices, const OdGeVector3d& offset);
  virtual OdResult getStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& points);
  virtual OdResult moveStretchPointsAt(OdDbEntity* entity, const OdIntArray& indices, const OdGeVector3d& offset);
  virtual void gripStatus(OdDbEntity* entity, int status);
};

class OdDbTransformOverrule : public OdRxOverrule {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTransformOverrule);
  bool isApplicable(const OdRxObject*) const override { return true; }
  virtual OdResult transformBy(OdDbEntity* entity, const OdGeMatrix3d& xform);
  virtual OdResult getTransformedCopy(const OdDbEntity* entity, const OdGeMatrix3d& xform, OdDbEntityPtr& copy);
  virtual OdResult explode(const OdDbEntity* entity, OdRxObjectPtrArray& pieces);
  virtual bool cloneMeForDragging(OdDbEntity* entity);
  virtual bool hideMeForDragging(const OdDbEntity* entity);
};

class OdDbOsnapOverrule : public OdRxOverrule {
 public:
  ODRX_DECLARE_MEMBERS(OdDbOsnapOverrule);
  bool isApplicable(const OdRxObject*) const override { return true; }
  virtual OdResult getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode mode, OdGsMarker marker,
                                  const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                  const OdGeMatrix3d& viewXform, OdGePoint3dArray& snapPoints,
                                  OdIntArray& geometryIds);
  virtual OdResult getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode mode, OdGsMarker marker,
                                  const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                  const OdGeMatrix3d& viewXform, OdGePoint3dArray& snapPoints);
  virtual bool isContentSnappable(const OdDbEntity* entity);
};

// Grip, stretch and snap points of a class, attached to its class descriptor.
class OdDbGripPointsPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGripPointsPE);
  virtual OdResult getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double viewUnitSize,
                                 int gripSize, const OdGeVector3d& viewDirection, int flags) const;
  virtual OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const = 0;
  virtual OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& grips, const OdGeVector3d& offset,
                                    int flags) const;
  virtual OdResult moveGripPointsAt(OdDbEntity* entity, const OdIntArray& indices,
                                    const OdGeVector3d& offset) const = 0;
  virtual OdResult getStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const = 0;
  virtual OdResult moveStretchPointsAt(OdDbEntity* entity, const OdIntArray& indices,
                                       const OdGeVector3d& offset) const = 0;
  virtual OdResult getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode mode, OdGsMarker marker,
                                  const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                  const OdGeMatrix3d& viewXform, OdGePoint3dArray& snapPoints,
                                  OdIntArray& geometryIds) const;
  virtual OdResult getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode mode, OdGsMarker marker,
                                  const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                  const OdGeMatrix3d& viewXform, OdGePoint3dArray& snapPoints) const = 0;
  virtual OdResult getGripPointsAtSubentPath(const OdDbEntity* entity, const OdDbFullSubentPath& path,
                                             OdDbGripDataPtrArray& grips, double viewUnitSize, int gripSize,
                                             const OdGeVector3d& viewDirection, OdUInt32 flags) const;
  virtual OdResult moveGripPointsAtSubentPaths(OdDbEntity* entity, const OdDbFullSubentPathArray& paths,
                                               const OdDbVoidPtrArray& appData, const OdGeVector3d& offset,
                                               OdUInt32 flags) const;
};
using OdDbGripPointsPEPtr = OdSmartPtr<OdDbGripPointsPE>;

// Intersections of a class's entities with other entities, attached to its class descriptor.
class OdDbEntityIntersectionPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbEntityIntersectionPE);
  virtual OdResult intersectWith(const OdDbEntity* entity, const OdDbEntity* other, OdDb::Intersect type,
                                 const OdGePlane& projectionPlane, OdGePoint3dArray& points,
                                 OdGsMarker thisMarker, OdGsMarker otherMarker) const = 0;
  virtual OdResult intersectWith(const OdDbEntity* entity, const OdDbEntity* other, OdDb::Intersect type,
                                 OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker) const = 0;
};
using OdDbEntityIntersectionPEPtr = OdSmartPtr<OdDbEntityIntersectionPE>;

// Registers the overrule and protocol-extension classes above (what is missing of them).
void odDbRegisterEntityEditClasses();
void odDbUnregisterEntityEditClasses();
