/*
 * Holds where and how an underlay is shown, and turns the placement into a transform. The
 * accessors work on one implementation object after a read or write check, and the content itself
 * is known only by its definition's id. Frame settings are not stored here: each kind of reference
 * names its own variable in the database header, and the shared methods interpret it.
 */
#include "db/entities/images/OdDbUnderlayReference.h"

#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbUnderlayReference, OdDbEntity, u"AcDbUnderlayReference")
ODDB_DEFINE_DRAWING_CLASS(OdDbDwfReference, OdDbUnderlayReference, OdDbUnderlayReferenceImpl,
                          u"AcDbDwfReference")
ODDB_DEFINE_DRAWING_CLASS(OdDbDgnReference, OdDbUnderlayReference, OdDbUnderlayReferenceImpl,
                          u"AcDbDgnReference")
ODDB_DEFINE_DRAWING_CLASS(OdDbPdfReference, OdDbUnderlayReference, OdDbPdfReferenceImpl,
                          u"AcDbPdfReference")

OdGeMatrix3d OdDbUnderlayReference::referenceTransform() const {
  assertReadEnabled();
  const OdDbUnderlayReferenceImpl* impl = referenceImpl();
  OdGeMatrix3d translation, rotation, scaling;
  translation.setToTranslation(impl->m_position.asVector());
  rotation.setToRotation(impl->m_rotation, OdGeVector3d::kZAxis);
  scaling.setToScaling(OdGeScale3d(impl->m_scaleX, impl->m_scaleY, impl->m_scaleZ));
  // Applied from right to left, so the position is in the coordinates of the normal's plane. With
  // normal Z, scale 2, a quarter turn and position (10, 0, 0), the point (1, 0, 0) goes to (2, 0,
  // 0), (0, 2, 0) and then (10, 2, 0).
  return OdGeMatrix3d::planeToWorld(impl->m_normal) * translation * rotation * scaling;
}

OdDbObjectId OdDbUnderlayReference::definitionId() const {
  assertReadEnabled();
  return referenceImpl()->m_definitionId;
}

void OdDbUnderlayReference::setDefinitionId(const OdDbObjectId& id) {
  assertWriteEnabled();
  referenceImpl()->m_definitionId = id;
}

bool OdDbUnderlayReference::isClippingOn() const {
  assertReadEnabled();
  // New references start with flags 11 = 1 + 2 + 8, so this can be true while there are no clip
  // points.
  return (referenceImpl()->m_displayFlags & OdDbUnderlayReferenceImpl::kClippingOn) != 0;
}

const std::vector<OdGePoint2d>& OdDbUnderlayReference::clipPoints() const {
  assertReadEnabled();
  return referenceImpl()->m_clipPoints;
}

void OdDbUnderlayReference::setClipPoints(const std::vector<OdGePoint2d>& points) {
  assertWriteEnabled();
  referenceImpl()->m_clipPoints = points;
  // The stored outline was built from the old clip and must not outlive it.
  referenceImpl()->m_invertedClipOutline.clear();
}

OdUInt8 OdDbUnderlayReference::displayFlags() const {
  assertReadEnabled();
  return referenceImpl()->m_displayFlags;
}

void OdDbUnderlayReference::setDisplayFlags(OdUInt8 flags) {
  assertWriteEnabled();
  referenceImpl()->m_displayFlags = flags;
}

void OdDbUnderlayReference::setPlacement(const OdGePoint3d& position, double rotation,
                                         double scaleX, double scaleY) {
  assertWriteEnabled();
  // The normal and the Z scale keep their values.
  OdDbUnderlayReferenceImpl* impl = referenceImpl();
  impl->m_position = position;
  impl->m_rotation = rotation;
  impl->m_scaleX = scaleX;
  impl->m_scaleY = scaleY;
}

bool OdDbUnderlayReference::frameShown() const {
  // The frameVariable overrides use the database without testing it, so the test belongs here.
  if (!hostDatabase()) throw OdError(eNoDatabase);
  return frameVariable() != 0;
}

bool OdDbUnderlayReference::framePlotted() const {
  if (!hostDatabase()) throw OdError(eNoDatabase);
  // A value of 2 therefore shows the frame but does not plot it.
  return frameVariable() == 1;
}

int OdDbDwfReference::frameVariable() const {
  return OdDbDatabaseImpl::getImpl(hostDatabase())->m_header.dwfframe;
}

int OdDbDgnReference::frameVariable() const {
  return OdDbDatabaseImpl::getImpl(hostDatabase())->m_header.dgnframe;
}

int OdDbPdfReference::frameVariable() const {
  return OdDbDatabaseImpl::getImpl(hostDatabase())->m_header.pdfframe;
}
