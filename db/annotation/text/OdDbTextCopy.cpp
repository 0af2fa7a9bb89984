// Copies of single-line text: the text fields of one text taken into another, with the records of
// its annotation scales. The object copy goes through a copy filer, which carries the text's
// fields but not the in-memory per-scale records; without them a copied annotative text would
// lose every scale but the default one, or fall back to the records its drawing filed before
// the source was moved.
#include <vector>
#include "db/annotation/text/OdDbText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// A record of the same values that shares nothing with the original: an attribute's multiline
// text record is copied as well.
void copyRecordValues(const OdDbTextObjectContextData& from, OdDbTextObjectContextData& to) {
  to.setScale(from.scale());
  to.storeIsDefault(from.fetchIsDefault());
  to.setHorizontalMode(from.horizontalMode());
  to.setRotation(from.rotation());
  to.setPosition(from.position());
  to.setAlignmentPoint(from.alignmentPoint());
  const auto* fromAttribute = dynamic_cast<const OdDbMTextAttributeObjectContextData*>(&from);
  auto* toAttribute = dynamic_cast<OdDbMTextAttributeObjectContextData*>(&to);
  if (!fromAttribute || !toAttribute || fromAttribute->mtextContext().isNull()) return;
  OdDbMTextObjectContextDataPtr mtext = OdRxObjectImpl<OdDbMTextObjectContextData>::createObject();
  const OdDbMTextObjectContextData& source = *fromAttribute->mtextContext();
  mtext->setScale(source.scale());
  mtext->storeIsDefault(source.fetchIsDefault());
  mtext->m_attachment = source.m_attachment;
  mtext->m_xDirection = source.m_xDirection;
  mtext->m_location = source.m_location;
  mtext->m_definedWidth = source.m_definedWidth;
  mtext->m_definedHeight = source.m_definedHeight;
  mtext->m_actualWidth = source.m_actualWidth;
  mtext->m_actualHeight = source.m_actualHeight;
  toAttribute->setMTextContext(mtext.get());
}
}  // namespace

void OdDbTextImpl::copyTextFrom(const OdDbObject* source) {
  const auto* from =
      source ? dynamic_cast<const OdDbTextImpl*>(OdDbObjectImpl::getImpl(source)) : nullptr;
  if (!from) throw OdError_NotThatKindOfClass();
  if (from == this) return;
  m_horizontalMode = from->m_horizontalMode;
  m_verticalMode = from->m_verticalMode;
  m_height = from->m_height;
  m_rotation = from->m_rotation;
  m_widthFactor = from->m_widthFactor;
  m_oblique = from->m_oblique;
  m_thickness = from->m_thickness;
  m_position = from->m_position;
  m_alignmentPoint = from->m_alignmentPoint;
  m_normal = from->m_normal;
  m_text = from->m_text;
  m_generationFlags = from->m_generationFlags;
  m_styleId = from->m_styleId;

  // The source's filed records are in memory before they are copied.
  from->ensureScaleRecords(source);
  const OdDbContextDataSet::Contexts* records = from->annotationScaleRecords();
  if (!records) return;
  // Made before anything is replaced: a record of the wrong kind leaves this text as it was.
  std::vector<OdDbTextObjectContextDataPtr> copies;
  copies.reserve(records->size());
  for (const OdDbObjectContextDataPtr& record : *records) {
    const auto* text = dynamic_cast<const OdDbTextObjectContextData*>(record.get());
    if (!text) throw OdError_NotThatKindOfClass();
    OdDbTextObjectContextDataPtr copy = newScaleRecord();
    copyRecordValues(*text, *copy);
    copies.push_back(copy);
  }
  if (!contextDataSet()) setContextDataSet();
  OdDbContextDataSet* own = contextDataSet();
  // A copy replaces the records this text had: appending would leave two records per scale.
  if (OdDbContextDataSet::Contexts* existing = own->collection(kOdDbAnnotationScalesCollection))
    existing->clear();
  for (const OdDbTextObjectContextDataPtr& copy : copies)
    own->addContext(kOdDbAnnotationScalesCollection, copy.get());
}

void OdDbText::duplicateContentsFrom(const OdRxObject* source) {
  OdDbEntity::duplicateContentsFrom(source);
  // The base has checked that the source is of this very class.
  textImpl()->copyTextFrom(dynamic_cast<const OdDbObject*>(source));
}
