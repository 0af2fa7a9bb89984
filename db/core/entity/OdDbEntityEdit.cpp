// The entity's editing queries: each public operation lets an applicable overrule take the call
// and otherwise runs its default; the base defaults answer fixed results or forward to the
// grip-points and intersection protocol extensions of the entity's class.
#include "db/core/entity/OdDbEntityExtension.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/entity/OdDbEntityOverrules.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxOverruleCount.h"

// Control runs through three layers: a public operation of the entity, the matching operation of
// an overrule, and the entity's default. An overrule operation that a derived class leaves alone
// calls the same default that runs when no overrule applies, so both routes end alike. The
// defaults for grips, stretch points, object snaps and intersections look up an extension for the
// entity and report eNotImplementedYet without one, apart from the moves by index, which also
// judge their index list. Nothing is cached between calls; the only shared state is the class
// registration, made and undone by the two functions near the top.
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbGeometryOverrule, OdRxOverrule)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbHighlightOverrule, OdRxOverrule)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSubentityOverrule, OdRxOverrule)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbGripOverrule, OdRxOverrule)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbTransformOverrule, OdRxOverrule)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbOsnapOverrule, OdRxOverrule)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbGripPointsPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbEntityIntersectionPE, OdRxObject)

namespace {
// Finds the overrule of one kind that applies to this entity, or null when the caller must run its
// default. The template argument and the kind have to name the same sort of overrule, since the
// kind selects what is searched and the type decides what is accepted.
template <class Overrule>
Overrule* overruleFor(const OdDbEntity* entity, OdRxOverrule::Kind kind) {
  // Asked for every entity measured or edited: no overrule attached is the common answer.
  if (!odRxAnyOverruleAttached()) return nullptr;
  // The search answers the general overrule type. The checked cast turns both an empty result and
  // an overrule of another class into null, so a mismatch falls back to the default instead of
  // calling through a wrong type.
  return dynamic_cast<Overrule*>(OdRxOverrule::findApplicable(entity, kind));
}

// A null descriptor means the class is not registered yet, and only then does the initializer run.
// A second call therefore leaves the existing registration as it is.
template <class Init>
void registerOnce(OdRxClass* desc, Init init) {
  // The descriptor was read when the arguments were evaluated, before this call, so it shows the
  // state as it was just ahead of this class's own initialization.
  if (!desc) init();
}
}  // namespace

// May be called repeatedly, and also when some of the classes are registered already, because each
// one is tested on its own. A class added here needs its counterpart at the front of the list in
// the removal function to keep the two orders mirrored.
void odDbRegisterEntityEditClasses() {
  registerOnce(OdDbGeometryOverrule::desc(), &OdDbGeometryOverrule::rxInitClass);
  registerOnce(OdDbHighlightOverrule::desc(), &OdDbHighlightOverrule::rxInitClass);
  registerOnce(OdDbSubentityOverrule::desc(), &OdDbSubentityOverrule::rxInitClass);
  registerOnce(OdDbGripOverrule::desc(), &OdDbGripOverrule::rxInitClass);
  registerOnce(OdDbTransformOverrule::desc(), &OdDbTransformOverrule::rxInitClass);
  registerOnce(OdDbOsnapOverrule::desc(), &OdDbOsnapOverrule::rxInitClass);
  registerOnce(OdDbGripPointsPE::desc(), &OdDbGripPointsPE::rxInitClass);
  registerOnce(OdDbEntityIntersectionPE::desc(), &OdDbEntityIntersectionPE::rxInitClass);
}

// Takes the classes down in exactly the reverse order of registration: the intersection extension
// goes first and the geometry overrule last.
void odDbUnregisterEntityEditClasses() {
  for (auto uninit : {&OdDbEntityIntersectionPE::rxUninitClass, &OdDbGripPointsPE::rxUninitClass,
                      &OdDbOsnapOverrule::rxUninitClass, &OdDbTransformOverrule::rxUninitClass,
                      &OdDbGripOverrule::rxUninitClass, &OdDbSubentityOverrule::rxUninitClass,
                      &OdDbHighlightOverrule::rxUninitClass, &OdDbGeometryOverrule::rxUninitClass}) {
    // The try block sits inside the loop so that one class that is not registered does not stop
    // the removal of those after it. Only OdError is absorbed; an exception of another type leaves
    // the function with the remaining classes still registered.
    try {
      uninit();
    } catch (const OdError&) {
      // Not registered: nothing to remove.
    }
  }
}

// ---- wrappers -----------------------------------------------------------------------------------

OdResult OdDbEntity::geometricExtents(OdGeExtents3d& extents) const {
  // An applicable overrule replaces the computation entirely: its result is returned as it stands
  // and computeGeometricExtents runs only if the overrule calls it, as the base getGeomExtents
  // does.
  if (auto* o = overruleFor<OdDbGeometryOverrule>(this, OdRxOverrule::kGeometry)) return o->getGeomExtents(this, extents);
  return computeGeometricExtents(extents);
}

// Adds the entity's extents to the box unless the entity is hidden. It asks neither a visibility
// nor a geometry overrule, so the caller must have made sure that none is attached; otherwise the
// answer could differ from what geometricExtents gives.
bool OdDbEntity::addVisibleExtentsWhileClosed(OdGeExtents3d& box) const {
  // Read closed, with no overrule attached: the entity's own bits tell its visibility.
  const OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  // Either bit alone is enough to leave the entity out: the invisible flag or the separate hidden
  // mark. The function then answers false and the box keeps the value it came with.
  if ((record->m_flags & OdDbEntityImpl::kInvisible) ||
      record->isMarked(OdDbEntityImpl::kHiddenMark))
    return false;
  return addExtentsWhileClosed(box);
}

// This is the entry point to use for moving an entity, also from within the defaults:
// getTransformedCopyDefault and moveGripPointsAtDefault both come through here so that a transform
// overrule still has its say.
OdResult OdDbEntity::transformBy(const OdGeMatrix3d& xform) {
  if (auto* o = overruleFor<OdDbTransformOverrule>(this, OdRxOverrule::kTransform)) return o->transformBy(this, xform);
  return transformByDefault(xform);
}

// The overrule is looked up for the source entity. When the default runs instead, the clone's own
// transformBy makes a second lookup, this time for the clone.
OdResult OdDbEntity::getTransformedCopy(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const {
  if (auto* o = overruleFor<OdDbTransformOverrule>(this, OdRxOverrule::kTransform))
    return o->getTransformedCopy(this, xform, copy);
  return getTransformedCopyDefault(xform, copy);
}

// Exploding shares the transform kind with moving, copying and dragging, so one overrule object of
// that kind answers for all of them and must forward to the base class what it does not want to
// change.
OdResult OdDbEntity::explode(OdRxObjectPtrArray& pieces) const {
  if (auto* o = overruleFor<OdDbTransformOverrule>(this, OdRxOverrule::kTransform)) return o->explode(this, pieces);
  return explodeDefault(pieces);
}

void OdDbEntity::list() const {
  // Returning the call's void result ends the function here, so the entity's own listing is not
  // added after that of the overrule. The other void operations below use the same form.
  if (auto* o = overruleFor<OdDbPropertiesOverrule>(this, OdRxOverrule::kProperties)) return o->list(this);
  listProperties();
}

void OdDbEntity::highlight(bool on, const OdDbFullSubentPath* path, bool all) const {
  if (auto* o = overruleFor<OdDbHighlightOverrule>(this, OdRxOverrule::kHighlight)) return o->highlight(this, on, path, all);
  highlightInGs(on, path, all);
}

// The A form also passes an array for geometry ids, while the B form has none. Both reach
// overloads of one name, getOsnapPoints, in the overrule and in the extension, and the argument
// list alone picks between them.
OdResult OdDbEntity::getOsnapPointsA(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                                     const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform,
                                     OdGePoint3dArray& snapPoints, OdIntArray& geometryIds) const {
  if (auto* o = overruleFor<OdDbOsnapOverrule>(this, OdRxOverrule::kOsnap))
    return o->getOsnapPoints(this, mode, marker, pickPoint, lastPoint, viewXform, snapPoints, geometryIds);
  return getOsnapPointsADefault(mode, marker, pickPoint, lastPoint, viewXform, snapPoints, geometryIds);
}

OdResult OdDbEntity::getOsnapPointsB(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                                     const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform,
                                     OdGePoint3dArray& snapPoints) const {
  if (auto* o = overruleFor<OdDbOsnapOverrule>(this, OdRxOverrule::kOsnap))
    return o->getOsnapPoints(this, mode, marker, pickPoint, lastPoint, viewXform, snapPoints);
  return getOsnapPointsBDefault(mode, marker, pickPoint, lastPoint, viewXform, snapPoints);
}

// Answered by the same overrule kind as the snap points, so an overrule that changes the points
// can also decide whether the content may be snapped to.
bool OdDbEntity::isContentSnappable() const {
  if (auto* o = overruleFor<OdDbOsnapOverrule>(this, OdRxOverrule::kOsnap)) return o->isContentSnappable(this);
  return isContentSnappableDefault();
}

// Grip data and plain grip points are separate operations of the entity but overloads of
// getGripPoints in the overrule, told apart by the type of the array. An overrule that replaces
// one of them leaves the other with its default.
OdResult OdDbEntity::getGripData(OdDbGripDataPtrArray& grips, double viewUnitSize, int gripSize,
                                 const OdGeVector3d& viewDirection, int flags) const {
  if (auto* o = overruleFor<OdDbGripOverrule>(this, OdRxOverrule::kGrip))
    return o->getGripPoints(this, grips, viewUnitSize, gripSize, viewDirection, flags);
  return getGripDataDefault(grips, viewUnitSize, gripSize, viewDirection, flags);
}

OdResult OdDbEntity::getGripPoints(OdGePoint3dArray& points) const {
  if (auto* o = overruleFor<OdDbGripOverrule>(this, OdRxOverrule::kGrip)) return o->getGripPoints(this, points);
  return getGripPointsDefault(points);
}

// Here the grips are given as opaque pointers, whereas moveGripPointsAt takes integer indices. In
// the overrule both are called moveGripPointsAt, so changing the array type at a call would
// silently select the other overload.
OdResult OdDbEntity::moveGripData(const OdDbVoidPtrArray& grips, const OdGeVector3d& offset, int flags) {
  if (auto* o = overruleFor<OdDbGripOverrule>(this, OdRxOverrule::kGrip)) return o->moveGripPointsAt(this, grips, offset, flags);
  return moveGripDataDefault(grips, offset, flags);
}

OdResult OdDbEntity::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (auto* o = overruleFor<OdDbGripOverrule>(this, OdRxOverrule::kGrip)) return o->moveGripPointsAt(this, indices, offset);
  return moveGripPointsAtDefault(indices, offset);
}

OdResult OdDbEntity::getStretchPoints(OdGePoint3dArray& points) const {
  if (auto* o = overruleFor<OdDbGripOverrule>(this, OdRxOverrule::kGrip)) return o->getStretchPoints(this, points);
  return getStretchPointsDefault(points);
}

OdResult OdDbEntity::moveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (auto* o = overruleFor<OdDbGripOverrule>(this, OdRxOverrule::kGrip)) return o->moveStretchPointsAt(this, indices, offset);
  return moveStretchPointsAtDefault(indices, offset);
}

void OdDbEntity::gripStatus(int status) {
  if (auto* o = overruleFor<OdDbGripOverrule>(this, OdRxOverrule::kGrip)) return o->gripStatus(this, status);
  gripStatusDefault(status);
}

// Dragging belongs to the transform kind, not to the grip kind: a grip overrule alone does not
// affect whether the entity is cloned or hidden during a drag.
bool OdDbEntity::cloneForDragging() {
  if (auto* o = overruleFor<OdDbTransformOverrule>(this, OdRxOverrule::kTransform)) return o->cloneMeForDragging(this);
  return cloneForDraggingDefault();
}

bool OdDbEntity::hideForDragging() const {
  if (auto* o = overruleFor<OdDbTransformOverrule>(this, OdRxOverrule::kTransform)) return o->hideMeForDragging(this);
  return hideForDraggingDefault();
}

OdResult OdDbEntity::getCompoundObjectTransform(OdGeMatrix3d& xform) const {
  if (auto* o = overruleFor<OdDbSubentityOverrule>(this, OdRxOverrule::kSubentity))
    return o->getCompoundObjectTransform(this, xform);
  return getCompoundObjectTransformDefault(xform);
}

// Only the overrule of this entity is looked up; the other entity is passed along as an argument.
// Swapping the two entities can therefore bring a different overrule, or none, into play.
OdResult OdDbEntity::intersectWithA(const OdDbEntity* other, OdDb::Intersect type, const OdGePlane& projectionPlane,
                                    OdGePoint3dArray& points, OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  if (auto* o = overruleFor<OdDbGeometryOverrule>(this, OdRxOverrule::kGeometry))
    return o->intersectWith(this, other, type, projectionPlane, points, thisMarker, otherMarker);
  return intersectWithADefault(other, type, projectionPlane, points, thisMarker, otherMarker);
}

OdResult OdDbEntity::intersectWithB(const OdDbEntity* other, OdDb::Intersect type, OdGePoint3dArray& points,
                                    OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  if (auto* o = overruleFor<OdDbGeometryOverrule>(this, OdRxOverrule::kGeometry))
    return o->intersectWith(this, other, type, points, thisMarker, otherMarker);
  return intersectWithBDefault(other, type, points, thisMarker, otherMarker);
}

// The subentity operations from here on share one overrule kind. This includes the grips of a
// subentity path, which do not go to the grip overrule that serves the grips of the whole entity.
OdResult OdDbEntity::getSubentPathsAtGsMarker(OdDb::SubentType type, OdGsMarker marker, const OdGePoint3d& pickPoint,
                                              const OdGeMatrix3d& viewXform, OdDbFullSubentPathArray& paths,
                                              const OdDbObjectIdArray* insertStack) const {
  if (auto* o = overruleFor<OdDbSubentityOverrule>(this, OdRxOverrule::kSubentity))
    return o->getSubentPathsAtGsMarker(this, type, marker, pickPoint, viewXform, paths, insertStack);
  return getSubentPathsAtGsMarkerDefault(type, marker, pickPoint, viewXform, paths, insertStack);
}

OdResult OdDbEntity::getGsMarkersAtSubentPath(const OdDbFullSubentPath& path, OdGsMarkerArray& markers) const {
  if (auto* o = overruleFor<OdDbSubentityOverrule>(this, OdRxOverrule::kSubentity))
    return o->getGsMarkersAtSubentPath(this, path, markers);
  return getGsMarkersAtSubentPathDefault(path, markers);
}

OdResult OdDbEntity::getGripPointsAtSubentPath(const OdDbFullSubentPath& path, OdDbGripDataPtrArray& grips,
                                               double viewUnitSize, int gripSize, const OdGeVector3d& viewDirection,
                                               OdUInt32 flags) const {
  if (auto* o = overruleFor<OdDbSubentityOverrule>(this, OdRxOverrule::kSubentity))
    return o->getGripPointsAtSubentPath(this, path, grips, viewUnitSize, gripSize, viewDirection, flags);
  return getGripPointsAtSubentPathDefault(path, grips, viewUnitSize, gripSize, viewDirection, flags);
}

OdResult OdDbEntity::moveGripPointsAtSubentPaths(const OdDbFullSubentPathArray& paths, const OdDbVoidPtrArray& appData,
                                                 const OdGeVector3d& offset, OdUInt32 flags) {
  if (auto* o = overruleFor<OdDbSubentityOverrule>(this, OdRxOverrule::kSubentity))
    return o->moveGripPointsAtSubentPaths(this, paths, appData, offset, flags);
  return moveGripPointsAtSubentPathsDefault(paths, appData, offset, flags);
}

OdResult OdDbEntity::addSubentPaths(const OdDbFullSubentPathArray& paths) {
  if (auto* o = overruleFor<OdDbSubentityOverrule>(this, OdRxOverrule::kSubentity)) return o->addSubentPaths(this, paths);
  return addSubentPathsDefault(paths);
}

OdResult OdDbEntity::deleteSubentPaths(const OdDbFullSubentPathArray& paths) {
  if (auto* o = overruleFor<OdDbSubentityOverrule>(this, OdRxOverrule::kSubentity)) return o->deleteSubentPaths(this, paths);
  return deleteSubentPathsDefault(paths);
}

// The result is a smart pointer rather than a status, so a null pointer is how the default says
// that there is no such object. Callers have to test it before use.
OdDbEntityPtr OdDbEntity::subentityObject(const OdDbFullSubentPath& path) const {
  if (auto* o = overruleFor<OdDbSubentityOverrule>(this, OdRxOverrule::kSubentity)) return o->subentPtr(this, path);
  return subentityObjectDefault(path);
}

OdResult OdDbEntity::transformSubentPathsBy(const OdDbFullSubentPathArray& paths, const OdGeMatrix3d& xform) {
  if (auto* o = overruleFor<OdDbSubentityOverrule>(this, OdRxOverrule::kSubentity))
    return o->transformSubentPathsBy(this, paths, xform);
  return transformSubentPathsByDefault(paths, xform);
}

// Operations C and A return a result while B returns nothing, so a caller of B cannot learn
// whether anything was done. Each letter must keep to the same letter in the overrule and in the
// default.
OdResult OdDbEntity::subentityOperationC(const OdDbFullSubentPath& path, OdRxObject* data) {
  if (auto* o = overruleFor<OdDbSubentityOverrule>(this, OdRxOverrule::kSubentity)) return o->subentityOperationC(this, path, data);
  return subentityOperationCDefault(path, data);
}

OdResult OdDbEntity::subentityOperationA(const OdDbFullSubentPath& path, OdRxObject* data) {
  if (auto* o = overruleFor<OdDbSubentityOverrule>(this, OdRxOverrule::kSubentity)) return o->subentityOperationA(this, path, data);
  return subentityOperationADefault(path, data);
}

void OdDbEntity::subentityOperationB(const OdDbFullSubentPath& path, OdRxObject* data) {
  if (auto* o = overruleFor<OdDbSubentityOverrule>(this, OdRxOverrule::kSubentity)) return o->subentityOperationB(this, path, data);
  subentityOperationBDefault(path, data);
}

// Has no overrule lookup and no separate default. The plane is left untouched, so the caller may
// read it only after a successful result.
OdResult OdDbEntity::planeOf(OdGePlane&) const { return eNotApplicable; }

// ---- defaults -----------------------------------------------------------------------------------

OdResult OdDbEntity::transformByDefault(const OdGeMatrix3d& xform) {
  // The base has no geometry to move: a matrix it could apply is still not applicable.
  return xform.isUniScaledOrtho() ? eNotApplicable : eCannotScaleNonUniformly;
}

// Builds the copy in a local pointer and hands it over only once the transformation has succeeded.
// The source entity is not changed, and on any failure the caller's pointer keeps what it held
// before.
OdResult OdDbEntity::getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const {
  // The pointer returned by clone lives until the end of this statement, which keeps the new
  // object alive while the cast takes it over.
  OdDbEntityPtr clone = OdDbEntity::cast(this->clone().get());
  // Reached with null when the cast yields no entity; testing here keeps the next line from
  // calling through a null pointer.
  if (clone.isNull()) return eNotApplicable;
  // Uses the public operation, not transformByDefault, so that an overrule applying to the clone
  // takes part. Its refusal is passed on: where the clone ends in the base default, a non-uniform
  // scaling gives eCannotScaleNonUniformly and a plain translation gives eNotApplicable.
  const OdResult result = clone->transformBy(xform);
  if (result != eOk) return result;
  copy = clone;
  return eOk;
}

// The array of pieces is neither cleared nor filled, so whatever the caller had in it is still
// there beside the failure result.
OdResult OdDbEntity::explodeDefault(OdRxObjectPtrArray&) const { return eNotApplicable; }

OdResult OdDbEntity::getCompoundObjectTransformDefault(OdGeMatrix3d& xform) const {
  // The output is overwritten even though the operation then reports eNotApplicable. A caller must
  // not count on its earlier matrix surviving a failed call.
  xform = OdGeMatrix3d();
  return eNotApplicable;
}

// The two dragging defaults together mean that the entity is to be cloned for the drag and the
// original is not to be hidden.
bool OdDbEntity::cloneForDraggingDefault() { return true; }
bool OdDbEntity::hideForDraggingDefault() const { return false; }
void OdDbEntity::gripStatusDefault(int) {}

OdResult OdDbEntity::getOsnapPointsADefault(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                                            const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform,
                                            OdGePoint3dArray& snapPoints, OdIntArray& geometryIds) const {
  // The extension is asked only on the default path, so an overrule comes before it. An overrule
  // that forwards to its base class still reaches the extension through this default.
  if (auto pe = odDbEntityExtension<OdDbGripPointsPE>(this))
    return pe->getOsnapPoints(this, mode, marker, pickPoint, lastPoint, viewXform, snapPoints, geometryIds);
  return eNotImplementedYet;
}

OdResult OdDbEntity::getOsnapPointsBDefault(OdDb::OsnapMode mode, OdGsMarker marker, const OdGePoint3d& pickPoint,
                                            const OdGePoint3d& lastPoint, const OdGeMatrix3d& viewXform,
                                            OdGePoint3dArray& snapPoints) const {
  if (auto pe = odDbEntityExtension<OdDbGripPointsPE>(this))
    return pe->getOsnapPoints(this, mode, marker, pickPoint, lastPoint, viewXform, snapPoints);
  return eNotImplementedYet;
}

// Content counts as snappable unless something overrides it; no extension is consulted for this
// answer.
bool OdDbEntity::isContentSnappableDefault() const { return true; }

OdResult OdDbEntity::getGripDataDefault(OdDbGripDataPtrArray& grips, double viewUnitSize, int gripSize,
                                        const OdGeVector3d& viewDirection, int flags) const {
  // An extension's answer is final: if it returns an error, that error goes to the caller and no
  // other source of grips is tried.
  if (auto pe = odDbEntityExtension<OdDbGripPointsPE>(this))
    return pe->getGripPoints(this, grips, viewUnitSize, gripSize, viewDirection, flags);
  return eNotImplementedYet;
}

OdResult OdDbEntity::getGripPointsDefault(OdGePoint3dArray& points) const {
  if (auto pe = odDbEntityExtension<OdDbGripPointsPE>(this)) return pe->getGripPoints(this, points);
  return eNotImplementedYet;
}

OdResult OdDbEntity::moveGripDataDefault(const OdDbVoidPtrArray& grips, const OdGeVector3d& offset, int flags) {
  if (auto pe = odDbEntityExtension<OdDbGripPointsPE>(this)) return pe->moveGripPointsAt(this, grips, offset, flags);
  return eNotImplementedYet;
}

// Moves by index through the extension if there is one, and the extension then judges the indices
// itself, an empty list included. Without one, the number and values of the indices no longer
// matter as long as there is at least one.
OdResult OdDbEntity::moveGripPointsAtDefault(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (auto pe = odDbEntityExtension<OdDbGripPointsPE>(this)) return pe->moveGripPointsAt(this, indices, offset);
  // An empty list names no point to move. Without this test the fallback below would shift the
  // whole entity although nothing was selected.
  if (indices.isEmpty()) return eInvalidInput;
  // Without grips of its own the entity moves as a whole.
  OdGeMatrix3d move;
  // The translation is applied once, not once per index: with indices 0 and 2 and an offset of (5,
  // 0, 0), the entity is asked to move by 5 along x, not by 10.
  move.setToTranslation(offset);
  // Goes through the public transformBy so that a transform overrule sees this move as well. The
  // result is that of the transformation, so an entity which cannot be transformed reports it
  // here.
  return transformBy(move);
}

OdResult OdDbEntity::getStretchPointsDefault(OdGePoint3dArray& points) const {
  if (auto pe = odDbEntityExtension<OdDbGripPointsPE>(this)) return pe->getStretchPoints(this, points);
  return eNotImplementedYet;
}

OdResult OdDbEntity::moveStretchPointsAtDefault(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (auto pe = odDbEntityExtension<OdDbGripPointsPE>(this)) return pe->moveStretchPointsAt(this, indices, offset);
  // Unlike the move of grip points, this has no fallback to moving the whole entity. Without an
  // extension both cases fail: an empty list gives eInvalidInput and a list such as {1} gives
  // eNotImplementedYet.
  return indices.isEmpty() ? eInvalidInput : eNotImplementedYet;
}

OdResult OdDbEntity::intersectWithADefault(const OdDbEntity* other, OdDb::Intersect type,
                                           const OdGePlane& projectionPlane, OdGePoint3dArray& points,
                                           OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  // The extension is chosen by this entity alone. What the other entity is has no influence on the
  // lookup, so handling the combination of the two is up to the extension.
  if (auto pe = odDbEntityExtension<OdDbEntityIntersectionPE>(this))
    return pe->intersectWith(this, other, type, projectionPlane, points, thisMarker, otherMarker);
  return eNotImplementedYet;
}

OdResult OdDbEntity::intersectWithBDefault(const OdDbEntity* other, OdDb::Intersect type, OdGePoint3dArray& points,
                                           OdGsMarker thisMarker, OdGsMarker otherMarker) const {
  if (auto pe = odDbEntityExtension<OdDbEntityIntersectionPE>(this))
    return pe->intersectWith(this, other, type, points, thisMarker, otherMarker);
  return eNotImplementedYet;
}

// The subentity edits of the base consult no extension and report eNotApplicable, which a caller
// can tell apart from the eNotImplementedYet given where an extension was looked for and not
// found.
OdResult OdDbEntity::addSubentPathsDefault(const OdDbFullSubentPathArray&) { return eNotApplicable; }
OdResult OdDbEntity::deleteSubentPathsDefault(const OdDbFullSubentPathArray&) { return eNotApplicable; }

OdResult OdDbEntity::moveGripPointsAtSubentPathsDefault(const OdDbFullSubentPathArray& paths,
                                                        const OdDbVoidPtrArray& appData, const OdGeVector3d& offset,
                                                        OdUInt32 flags) {
  // The grips of subentity paths come from the same extension class as those of the whole entity,
  // although their overrules are of different kinds.
  if (auto pe = odDbEntityExtension<OdDbGripPointsPE>(this)) return pe->moveGripPointsAtSubentPaths(this, paths, appData, offset, flags);
  return eNotImplementedYet;
}

OdResult OdDbEntity::getGripPointsAtSubentPathDefault(const OdDbFullSubentPath& path, OdDbGripDataPtrArray& grips,
                                                      double viewUnitSize, int gripSize,
                                                      const OdGeVector3d& viewDirection, OdUInt32 flags) const {
  if (auto pe = odDbEntityExtension<OdDbGripPointsPE>(this))
    return pe->getGripPointsAtSubentPath(this, path, grips, viewUnitSize, gripSize, viewDirection, flags);
  return eNotImplementedYet;
}

// The parameters are unnamed because none is read; the array of paths stays as the caller passed
// it.
OdResult OdDbEntity::getSubentPathsAtGsMarkerDefault(OdDb::SubentType, OdGsMarker, const OdGePoint3d&,
                                                     const OdGeMatrix3d&, OdDbFullSubentPathArray&,
                                                     const OdDbObjectIdArray*) const {
  return eNotApplicable;
}

OdResult OdDbEntity::getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath&, OdGsMarkerArray&) const {
  return eNotApplicable;
}

OdDbEntityPtr OdDbEntity::subentityObjectDefault(const OdDbFullSubentPath&) const { return OdDbEntityPtr(); }
OdResult OdDbEntity::transformSubentPathsByDefault(const OdDbFullSubentPathArray&, const OdGeMatrix3d&) {
  return eNotApplicable;
}
OdResult OdDbEntity::subentityOperationCDefault(const OdDbFullSubentPath&, OdRxObject*) { return eNotApplicable; }
OdResult OdDbEntity::subentityOperationADefault(const OdDbFullSubentPath&, OdRxObject*) { return eNotApplicable; }
void OdDbEntity::subentityOperationBDefault(const OdDbFullSubentPath&, OdRxObject*) {}

// ---- overrule operations: the entity's defaults unless a derived overrule replaces them ----------

void OdDbPropertiesOverrule::list(const OdDbEntity* entity) { entity->listProperties(); }

// The overrule operations from here down call the entity's default and not its public operation.
// The public one would look up the overrule again, find this same object and recurse without end.
// A derived overrule can therefore call its base class to get the ordinary behaviour and then
// adjust the result.
OdResult OdDbGeometryOverrule::intersectWith(const OdDbEntity* entity, const OdDbEntity* other, OdDb::Intersect type,
                                             const OdGePlane& plane, OdGePoint3dArray& points, OdGsMarker a,
                                             OdGsMarker b) {
  return entity->intersectWithADefault(other, type, plane, points, a, b);
}
OdResult OdDbGeometryOverrule::intersectWith(const OdDbEntity* entity, const OdDbEntity* other, OdDb::Intersect type,
                                             OdGePoint3dArray& points, OdGsMarker a, OdGsMarker b) {
  return entity->intersectWithBDefault(other, type, points, a, b);
}
// Extents have no function with Default in its name; computeGeometricExtents takes that part, just
// as highlightInGs does for highlighting and listProperties for listing.
OdResult OdDbGeometryOverrule::getGeomExtents(const OdDbEntity* entity, OdGeExtents3d& extents) {
  return entity->computeGeometricExtents(extents);
}

void OdDbHighlightOverrule::highlight(const OdDbEntity* entity, bool on, const OdDbFullSubentPath* path, bool all) {
  entity->highlightInGs(on, path, all);
}

OdResult OdDbSubentityOverrule::addSubentPaths(OdDbEntity* entity, const OdDbFullSubentPathArray& paths) {
  return entity->addSubentPathsDefault(paths);
}
OdResult OdDbSubentityOverrule::deleteSubentPaths(OdDbEntity* entity, const OdDbFullSubentPathArray& paths) {
  return entity->deleteSubentPathsDefault(paths);
}
OdResult OdDbSubentityOverrule::transformSubentPathsBy(OdDbEntity* entity, const OdDbFullSubentPathArray& paths,
                                                       const OdGeMatrix3d& xform) {
  return entity->transformSubentPathsByDefault(paths, xform);
}
OdResult OdDbSubentityOverrule::getGripPointsAtSubentPath(const OdDbEntity* entity, const OdDbFullSubentPath& path,
                                                          OdDbGripDataPtrArray& grips, double size, int gripSize,
                                                          const OdGeVector3d& direction, OdUInt32 flags) {
  return entity->getGripPointsAtSubentPathDefault(path, grips, size, gripSize, direction, flags);
}
OdResult OdDbSubentityOverrule::moveGripPointsAtSubentPaths(OdDbEntity* entity, const OdDbFullSubentPathArray& paths,
                                                            const OdDbVoidPtrArray& appData, const OdGeVector3d& offset,
                                                            OdUInt32 flags) {
  return entity->moveGripPointsAtSubentPathsDefault(paths, appData, offset, flags);
}
OdResult OdDbSubentityOverrule::getSubentPathsAtGsMarker(const OdDbEntity* entity, OdDb::SubentType type,
                                                         OdGsMarker marker, const OdGePoint3d& pick,
                                                         const OdGeMatrix3d& xform, OdDbFullSubentPathArray& paths,
                                                         const OdDbObjectIdArray* stack) {
  return entity->getSubentPathsAtGsMarkerDefault(type, marker, pick, xform, paths, stack);
}
// With the default behind it, this leaves the markers array unchanged and answers eNotApplicable.
OdResult OdDbSubentityOverrule::getGsMarkersAtSubentPath(const OdDbEntity* entity, const OdDbFullSubentPath& path,
                                                         OdGsMarkerArray& markers) {
  return entity->getGsMarkersAtSubentPathDefault(path, markers);
}
OdDbEntityPtr OdDbSubentityOverrule::subentPtr(const OdDbEntity* entity, const OdDbFullSubentPath& path) {
  return entity->subentityObjectDefault(path);
}
OdResult OdDbSubentityOverrule::getCompoundObjectTransform(const OdDbEntity* entity, OdGeMatrix3d& xform) {
  return entity->getCompoundObjectTransformDefault(xform);
}
OdResult OdDbSubentityOverrule::subentityOperationA(OdDbEntity* entity, const OdDbFullSubentPath& path, OdRxObject* data) {
  return entity->subentityOperationADefault(path, data);
}
void OdDbSubentityOverrule::subentityOperationB(OdDbEntity* entity, const OdDbFullSubentPath& path, OdRxObject* data) {
  entity->subentityOperationBDefault(path, data);
}
OdResult OdDbSubentityOverrule::subentityOperationC(OdDbEntity* entity, const OdDbFullSubentPath& path, OdRxObject* data) {
  return entity->subentityOperationCDefault(path, data);
}

// The two overloads of getGripPoints lead to two different defaults, getGripDataDefault and
// getGripPointsDefault. A derived class that declares only one of them hides the other from calls
// made through the derived type, though calls through this base class still find both.
OdResult OdDbGripOverrule::getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double size,
                                         int gripSize, const OdGeVector3d& direction, int flags) {
  return entity->getGripDataDefault(grips, size, gripSize, direction, flags);
}
OdResult OdDbGripOverrule::getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& points) {
  return entity->getGripPointsDefault(points);
}
OdResult OdDbGripOverrule::moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& grips,
                                            const OdGeVector3d& offset, int flags) {
  return entity->moveGripDataDefault(grips, offset, flags);
}
// Forwarding from an overrule to this base can still end in the entity's public transformBy, when
// there is no grip extension. That lookup is for the transform kind, so it does not come back to
// this grip overrule.
OdResult OdDbGripOverrule::moveGripPointsAt(OdDbEntity* entity, const OdIntArray& indices, const OdGeVector3d& offset) {
  return entity->moveGripPointsAtDefault(indices, offset);
}
OdResult OdDbGripOverrule::getStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& points) {
  return entity->getStretchPointsDefault(points);
}
OdResult OdDbGripOverrule::moveStretchPointsAt(OdDbEntity* entity, const OdIntArray& indices,
                                               const OdGeVector3d& offset) {
  return entity->moveStretchPointsAtDefault(indices, offset);
}
void OdDbGripOverrule::gripStatus(OdDbEntity* entity, int status) { entity->gripStatusDefault(status); }

OdResult OdDbTransformOverrule::transformBy(OdDbEntity* entity, const OdGeMatrix3d& xform) {
  return entity->transformByDefault(xform);
}
// The default behind this calls transformBy on the clone, so a transform overrule that also
// applies to the clone has its transformBy called within its getTransformedCopy. An adjustment
// made in both operations would take effect twice.
OdResult OdDbTransformOverrule::getTransformedCopy(const OdDbEntity* entity, const OdGeMatrix3d& xform,
                                                   OdDbEntityPtr& copy) {
  return entity->getTransformedCopyDefault(xform, copy);
}
OdResult OdDbTransformOverrule::explode(const OdDbEntity* entity, OdRxObjectPtrArray& pieces) {
  return entity->explodeDefault(pieces);
}
bool OdDbTransformOverrule::cloneMeForDragging(OdDbEntity* entity) { return entity->cloneForDraggingDefault(); }
bool OdDbTransformOverrule::hideMeForDragging(const OdDbEntity* entity) { return entity->hideForDraggingDefault(); }

OdResult OdDbOsnapOverrule::getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode mode, OdGsMarker marker,
                                           const OdGePoint3d& pick, const OdGePoint3d& last,
                                           const OdGeMatrix3d& xform, OdGePoint3dArray& points, OdIntArray& ids) {
  return entity->getOsnapPointsADefault(mode, marker, pick, last, xform, points, ids);
}
OdResult OdDbOsnapOverrule::getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode mode, OdGsMarker marker,
                                           const OdGePoint3d& pick, const OdGePoint3d& last,
                                           const OdGeMatrix3d& xform, OdGePoint3dArray& points) {
  return entity->getOsnapPointsBDefault(mode, marker, pick, last, xform, points);
}
bool OdDbOsnapOverrule::isContentSnappable(const OdDbEntity* entity) { return entity->isContentSnappableDefault(); }

// ---- protocol extension defaults ----------------------------------------------------------------

OdResult OdDbGripPointsPE::getGripPoints(const OdDbEntity*, OdDbGripDataPtrArray&, double, int, const OdGeVector3d&,
                                         int) const {
  return eNotImplementedYet;
}
// Where an extension leaves this as it is, moving by grip data fails with the same result as
// having no extension, and callers cannot tell the two cases apart.
OdResult OdDbGripPointsPE::moveGripPointsAt(OdDbEntity*, const OdDbVoidPtrArray&, const OdGeVector3d&, int) const {
  return eNotImplementedYet;
}
// Forwards to the overload without ids and drops the ids argument. The snap points arrive as usual
// but the ids array stays as it was, so its length need not match that of the points.
OdResult OdDbGripPointsPE::getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode mode, OdGsMarker marker,
                                          const OdGePoint3d& pick, const OdGePoint3d& last, const OdGeMatrix3d& xform,
                                          OdGePoint3dArray& points, OdIntArray&) const {
  return getOsnapPoints(entity, mode, marker, pick, last, xform, points);
}
OdResult OdDbGripPointsPE::getGripPointsAtSubentPath(const OdDbEntity*, const OdDbFullSubentPath&,
                                                     OdDbGripDataPtrArray&, double, int, const OdGeVector3d&,
                                                     OdUInt32) const {
  return eNotImplementedYet;
}
// Nothing is moved before the failure is reported, so an extension without support for subentity
// grips leaves the entity unchanged here.
OdResult OdDbGripPointsPE::moveGripPointsAtSubentPaths(OdDbEntity*, const OdDbFullSubentPathArray&,
                                                       const OdDbVoidPtrArray&, const OdGeVector3d&, OdUInt32) const {
  return eNotImplementedYet;
}
