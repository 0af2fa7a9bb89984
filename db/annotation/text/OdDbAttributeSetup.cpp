// An attribute made from its definition when a block is inserted: the definition's text and
// record, its annotative state weighed against the block's, the annotation scale the drawing
// shows, and the block reference's transform applied at that scale only. Also the attribute's
// own changes that follow from the multiline text and from the block reference that owns it.
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/entity/OdDbAnnotativeMark.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "platform/kernel/OdError.h"

namespace {
const OdChar kAnnotativeApp[] = u"AcadAnnotative";

// A value a setter refuses (a height of 0 from an old file, a damaged oblique angle or normal)
// is taken as the definition has it: an attribute is made from every definition a drawing holds.
template <class Store, class Raw>
void storeOrTakeAsIs(Store&& store, Raw&& raw) {
  try {
    store();
  } catch (const OdError& error) {
    if (error.code() != eInvalidInput) throw;
    raw();
  }
}

bool mirrorTextOf(const OdDbObject* object) {
  OdDbDatabase* db = object->hostDatabase();
  return db ? OdDbDatabaseImpl::getImpl(db)->m_header.mirrtext : false;
}
}  // namespace

// ---- what the attribute adds to the text ----

bool OdDbAttributeImpl::isAnnotativeForDraw(const OdDbObject* self) const {
  if (self) {
    OdDbObjectPtr owner = self->owningObjectId().openObject(OdDb::kForRead);
    if (const OdDbBlockReference* reference = OdDbBlockReference::cast(owner.get()).get())
      if (OdDbBlockReferenceImpl::getImpl(reference)->isAnnotative()) return true;
  }
  return isAnnotative(self);
}

void OdDbAttributeImpl::assignTextString(OdDbObject* self, const OdString& text) {
  OdDbTextImpl::assignTextString(self, text);
  if (OdDbMText* multiline = mtext()) multiline->setContents(text);
}

OdResult OdDbAttributeImpl::transformText(OdDbObject* self, const OdGeMatrix3d& xform,
                                          bool mirrorText, bool upsideDown) {
  const OdResult result = OdDbTextImpl::transformText(self, xform, mirrorText, upsideDown);
  if (result != eOk) return result;
  OdDbMText* multiline = mtext();
  return multiline ? multiline->transformBy(xform) : eOk;
}

void OdDbAttributeImpl::addCurrentScaleRecord(const OdDbObject* self) {
  OdDbDatabase* db = self ? self->hostDatabase() : nullptr;
  if (!db) return;
  // The scale the per-scale lookups take as current (made current on first use).
  OdRxObjectPtr scale = db->modelAnnotationScale();
  if (scale.isNull()) return;
  if (!contextDataSet()) setContextDataSet();
  OdDbContextDataSet* contexts = contextDataSet();
  if (contexts->contextForScale(kOdDbAnnotationScalesCollection, scale.get())) return;
  OdDbTextObjectContextDataPtr record = newScaleRecord();
  record->setScale(scale.get());
  const OdDbContextDataSet::Contexts* records =
      contexts->collection(kOdDbAnnotationScalesCollection);
  record->storeIsDefault(!records || records->empty());
  storeIntoContext(*record);
  contexts->addContext(kOdDbAnnotationScalesCollection, record.get());
}

void OdDbAttributeImpl::makeAnnotative(OdDbObject* self) {
  odSetAnnotativeXData(self, kAnnotativeApp);
  addCurrentScaleRecord(self);
}

void OdDbAttributeImpl::makeNonAnnotative(OdDbObject* self) {
  // The bare application name takes the application's extended data away.
  if (!self->xdataForApplication(kAnnotativeApp).isNull())
    self->setXData(OdResBuf::newRb(1001, OdString(kAnnotativeApp)).get());
  resetContextData();
}

// ---- made from a definition ----

void OdDbAttribute::initFromDefinition(const OdDbEntity* definition,
                                       const OdGeMatrix3d& blockTransform) {
  assertWriteEnabled();
  OdDbAttributeDefinitionPtr source = OdDbAttributeDefinition::cast(definition);
  if (source.isNull()) throw OdError_NotThatKindOfClass();
  source->assertReadEnabled();
  const auto* from =
      static_cast<const OdDbAttributeDefinitionImpl*>(OdDbObjectImpl::getImpl(source.get()));
  OdDbAttributeImpl* impl = attributeImpl();
  from->ensureScaleRecords(source.get());
  impl->ensureScaleRecords(this);

  OdDbObjectPtr block = source->owningObjectId().openObject(OdDb::kForRead);
  const bool blockAnnotative = odDbHasAnnotativeMark(block.get());
  const bool definitionAnnotative = from->isAnnotative(source.get());
  if (!blockAnnotative && !definitionAnnotative && impl->isAnnotative(this))
    impl->makeNonAnnotative(this);

  setPropertiesFrom(source.get());
  setXData(source->xdataForApplication().get());

  storeOrTakeAsIs([&] { storeNormal(source->fetchNormal()); },
                  [&] { impl->m_normal = from->m_normal; });
  storePosition(source->fetchPosition());
  storeAlignmentPoint(source->fetchAlignmentPoint());
  storeThickness(source->fetchThickness());
  storeOrTakeAsIs([&] { storeObliqueAngle(source->fetchObliqueAngle()); },
                  [&] { impl->m_oblique = from->m_oblique; });
  storeRotation(source->fetchRotation());
  storeOrTakeAsIs([&] { storeHeight(source->fetchHeight()); },
                  [&] { impl->m_height = from->m_height; });
  storeWidthFactor(source->fetchWidthFactor());
  storeBackward(source->fetchBackward());
  storeUpsideDown(source->fetchUpsideDown());
  storeTextString(source->fetchTextString());
  storeTextStyle(source->fetchTextStyle());
  storeHorizontalMode(source->fetchHorizontalMode());
  storeVerticalMode(source->fetchVerticalMode());

  // The record itself: the prompt stays with the definition.
  impl->m_fieldLength = from->m_fieldLength;
  impl->m_tag = from->m_tag;
  impl->m_attributeFlags = from->m_attributeFlags;
  impl->m_lockPosition = from->m_lockPosition;

  if (const OdDbMText* multiline = from->mtext()) {
    OdDbMTextPtr copy = OdDbMText::cast(multiline->clone().get());
    if (copy.isNull()) throw OdError_NotThatKindOfClass();
    impl->m_mtext = copy;
  }

  if (!blockAnnotative && definitionAnnotative && !impl->isAnnotative(this))
    impl->makeAnnotative(this);

  // The definition's height is the one of the scale the attribute now shows.
  OdDbObjectContextData* current = impl->currentScaleContextData();
  if (current) {
    if (!dynamic_cast<OdDbMTextAttributeObjectContextData*>(current))
      throw OdError_NotThatKindOfClass();
    double ratio = 1.0;
    if (odAnnoScaleRatio(current, ratio)) impl->m_height = from->m_height / ratio;
  } else if (blockAnnotative) {
    impl->addCurrentScaleRecord(this);
  }

  transformKeepingScaleData(blockTransform);
}

void OdDbAttribute::transformKeepingScaleData(const OdGeMatrix3d& transform) {
  assertWriteEnabled();
  OdDbAttributeImpl* impl = attributeImpl();
  const bool mirrorText = mirrorTextOf(this);
  // Measured without its string, a mirrored text keeps its place.
  const OdString text = impl->m_text;
  impl->m_text.empty();
  struct PutBack {
    OdDbAttributeImpl* impl;
    const OdString& text;
    ~PutBack() { impl->m_text = text; }
  } putBack{impl, text};

  OdDbObjectContextData* current = impl->currentScaleContextData();
  auto* currentRecord = dynamic_cast<OdDbTextObjectContextData*>(current);
  if (current && !currentRecord) throw OdError_NotThatKindOfClass();
  if (!currentRecord || currentRecord->fetchIsDefault()) {
    const OdResult result = impl->transformText(this, transform, mirrorText, false);
    if (result != eOk) throw OdError(result);
    if (currentRecord) impl->storeIntoContext(*currentRecord);
    return;
  }

  // Another scale than the default one: the attribute shows that scale for the transform and
  // then takes its default values back.
  OdDbObjectContextData* defaultRecord =
      impl->contextDataSet()->defaultContext(kOdDbAnnotationScalesCollection);
  const double height = impl->m_height;
  OdDbTextObjectContextDataPtr own = impl->newScaleRecord();
  own->setScale(currentRecord->scale());
  impl->storeIntoContext(*own);
  impl->applyTextContext(*currentRecord, own.get());
  const OdResult result = impl->transformText(this, transform, mirrorText, false);
  if (result == eOk) impl->storeIntoContext(*currentRecord);
  impl->applyTextContext(*own, defaultRecord);
  impl->m_height = height;
  if (result != eOk) throw OdError(result);
}
