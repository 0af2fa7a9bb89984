// Position and alignment point of text and attributes in world coordinates, with the records
// that annotative text keeps per annotation scale.
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/entity/OdDbPlanarPart.h"
#include "platform/kernel/OdError.h"

namespace {
// From the text's own coordinate system to world coordinates (nothing for a world normal).
bool isNonDefault(const OdDbObjectContextData* context) {
  return context && !context->fetchIsDefault();
}
}  // namespace

void OdDbTextImpl::setTextPositionWcs(const OdGePoint3d& point, OdDbObjectContextData* context) {
  OdGePoint3d own = point;
  if (!odDbIsWorldNormal(m_normal)) own.transformBy(OdGeMatrix3d::worldToPlane(m_normal));
  auto* textContext = dynamic_cast<OdDbTextObjectContextData*>(context);
  if (textContext) textContext->setPosition(OdGePoint2d(own.x, own.y));
  // A record of another scale keeps its position to itself.
  if (!isNonDefault(context)) {
    m_position.x = own.x;
    m_position.y = own.y;
  }
  // One elevation for both points.
  m_position.z = own.z;
  m_alignmentPoint.z = own.z;
}

OdGePoint3d OdDbTextImpl::positionWcs() const {
  return odDbPlaneToWorld(m_normal, OdGePoint3d(m_position.x, m_position.y, elevation()));
}

OdGePoint3d OdDbTextImpl::alignmentPointWcs(const OdDbObjectContextData* context) const {
  OdGePoint2d alignment(m_alignmentPoint.x, m_alignmentPoint.y);
  if (isNonDefault(context)) {
    if (const auto* textContext = dynamic_cast<const OdDbTextObjectContextData*>(context))
      alignment = textContext->alignmentPoint();
  }
  return odDbPlaneToWorld(m_normal, OdGePoint3d(alignment.x, alignment.y, elevation()));
}

void OdDbAttributeImpl::setTextPositionWcs(const OdGePoint3d& point, OdDbObjectContextData* context,
                                           bool keepMTextLocation) {
  OdDbObjectContextDataPtr keep(context);  // the record stays alive through both steps
  OdDbTextImpl::setTextPositionWcs(point, context);
  if (context) {
    auto* attributeContext = dynamic_cast<OdDbMTextAttributeObjectContextData*>(context);
    if (!attributeContext) throw OdError_NotThatKindOfClass();
    if (OdDbMTextObjectContextDataPtr mtextContext = attributeContext->mtextContext())
      mtextContext->storeLocation(alignmentPointWcs(context));
  }
  if (keepMTextLocation || !isMultiline() || isNonDefault(context)) return;
  OdDbMTextPtr mtext = OdDbMText::cast(m_mtext.get());
  if (mtext.isNull()) return;
  auto* mtextImpl = static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(mtext.get()));
  mtextImpl->m_cachedLayout.clear();
  mtextImpl->m_location = alignmentPointWcs();
}

void OdDbTextImpl::setAlignmentPointWcs(const OdGePoint3d& point) {
  OdGePoint3d own = point;
  if (!odDbIsWorldNormal(m_normal)) own.transformBy(OdGeMatrix3d::worldToPlane(m_normal));
  m_alignmentPoint.x = own.x;
  m_alignmentPoint.y = own.y;
  setElevation(own.z);
}
