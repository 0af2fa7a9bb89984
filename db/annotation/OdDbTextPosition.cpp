// Position and alignment point of text and attributes in world coordinates.
#include "db/annotation/OdDbAttribute.h"
#include "db/annotation/OdDbMText.h"
#include "db/annotation/OdDbText.h"

namespace {
// From the text's own coordinate system to world coordinates (nothing for a world normal).
OdGePoint3d toWorld(const OdGeVector3d& normal, OdGePoint3d point) {
  if (!odDbIsWorldNormal(normal)) point.transformBy(OdGeMatrix3d::planeToWorld(normal));
  return point;
}
}  // namespace

void OdDbTextImpl::setTextPositionWcs(const OdGePoint3d& point) {
  OdGePoint3d own = point;
  if (!odDbIsWorldNormal(m_normal)) own.transformBy(OdGeMatrix3d::worldToPlane(m_normal));
  m_position.x = own.x;
  m_position.y = own.y;
  // One elevation for both points.
  m_position.z = own.z;
  m_alignmentPoint.z = own.z;
}

OdGePoint3d OdDbTextImpl::positionWcs() const {
  return toWorld(m_normal, OdGePoint3d(m_position.x, m_position.y, elevation()));
}

OdGePoint3d OdDbTextImpl::alignmentPointWcs() const {
  return toWorld(m_normal, OdGePoint3d(m_alignmentPoint.x, m_alignmentPoint.y, elevation()));
}

void OdDbAttributeImpl::setTextPositionWcs(const OdGePoint3d& point, bool keepMTextLocation) {
  OdDbTextImpl::setTextPositionWcs(point);
  if (keepMTextLocation || !isMultiline()) return;
  OdDbMTextPtr mtext = OdDbMText::cast(m_mtext.get());
  if (mtext.isNull()) return;
  static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(mtext.get()))->m_location = alignmentPointWcs();
}
