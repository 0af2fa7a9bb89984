// Single-line text at annotation scales: the filed per-scale records taken into memory, and the
// height shown at the current scale.
#include <mutex>
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/OdDbScale.h"
#include "db/annotation/text/OdDbText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/annotation/text/OdDbTextContextRecords.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"

namespace {
const OdChar kManagerEntry[] = u"AcDbContextDataManager";

OdDbDictionaryPtr openDictionary(const OdDbObjectId& id) {
  if (id.isNullOrErased()) return OdDbDictionaryPtr();
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  return OdDbDictionary::cast(object.get());
}

// The database's annotation scale of the scale list entry's name; a scale the collection lacks
// still answers its ratio through a scale of its own.
OdRxObjectPtr annotationScaleOf(OdDbDatabase* db, const OdDbObjectId& scaleId) {
  OdDbObjectPtr object = scaleId.isNullOrErased() ? OdDbObjectPtr() : scaleId.openObject();
  const OdDbScale* entry = OdDbScale::cast(object.get()).get();
  if (!entry) return OdRxObjectPtr();
  if (OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db))
    if (OdDbAnnotationScalePtr scale = scales->getScale(entry->scaleName())) return scale;
  OdDbAnnotationScalePtr loose = OdRxObjectImpl<OdDbAnnotationScale>::createObject();
  loose->set(entry->scaleName(), entry->paperUnits(), entry->drawingUnits(), entry->isUnitScale());
  return loose;
}
}  // namespace

OdDbTextObjectContextDataPtr OdDbTextImpl::newScaleRecord() const {
  return OdRxObjectImpl<OdDbTextObjectContextData>::createObject();
}

OdDbTextObjectContextDataPtr OdDbAttributeImpl::newScaleRecord() const {
  OdSmartPtr<OdDbMTextAttributeObjectContextData> record =
      OdRxObjectImpl<OdDbMTextAttributeObjectContextData>::createObject();
  return OdDbTextObjectContextDataPtr(record.get());
}

void OdDbTextImpl::ensureScaleRecords(const OdDbObject* self) const {
  if (m_scaleRecordsTaken.done.load(std::memory_order_acquire)) return;
  // While the drawing is read the records may still be on their way.
  if (const OdDbDatabase* db = self->hostDatabase(); db && db->isBeingLoaded()) return;
  // Records are filed under the text's extension dictionary: most texts have none, and they
  // need not take the lock.
  if (self->xdictionaryId().isNullOrErased()) {
    m_scaleRecordsTaken.done.store(true, std::memory_order_release);
    return;
  }
  // Texts are drawn by several threads at once; one of them takes the records.
  static std::mutex taking;
  std::lock_guard<std::mutex> lock(taking);
  if (m_scaleRecordsTaken.done.load(std::memory_order_relaxed)) return;
  try {
    takeFiledScaleRecords(self);
  } catch (const OdError&) {
    // Damaged records leave the text at its own values.
  }
  m_scaleRecordsTaken.done.store(true, std::memory_order_release);
}

void OdDbTextImpl::takeFiledScaleRecords(const OdDbObject* self) const {
  // Records are filed under the extension dictionary: a text without one has none, and its set
  // of records is not asked for (asking makes one).
  if (self->xdictionaryId().isNullOrErased()) return;
  OdDbContextDataSet* contexts = contextDataSet();
  OdDbDatabase* db = self->hostDatabase();
  if (!contexts || !db || contexts->collection(kOdDbAnnotationScalesCollection)) return;
  OdDbDictionaryPtr xdict = openDictionary(self->xdictionaryId());
  if (xdict.isNull()) return;
  OdDbDictionaryPtr manager = openDictionary(xdict->getAt(kManagerEntry));
  if (manager.isNull()) return;
  OdDbDictionaryPtr filed = openDictionary(manager->getAt(kOdDbAnnotationScalesCollection));
  if (filed.isNull()) return;
  for (const auto& entry : filed->entries()) {
    if (entry.second.isNullOrErased()) continue;
    OdDbObjectPtr object = entry.second.openObject();
    const OdDbTextContextRecord* filedRecord = OdDbTextContextRecord::cast(object.get()).get();
    if (!filedRecord) continue;
    OdRxObjectPtr scale = annotationScaleOf(db, filedRecord->scaleId());
    if (scale.isNull()) continue;
    OdDbTextObjectContextDataPtr record = newScaleRecord();
    filedRecord->copyTo(*record);
    record->setScale(scale.get());
    contexts->addContext(kOdDbAnnotationScalesCollection, record.get());
  }
}

double OdDbTextImpl::heightAtCurrentScale(const OdDbObject* self, double stored) const {
  ensureScaleRecords(self);
  if (!isAnnotative(self)) return stored;
  OdDbObjectContextData* current = currentScaleContextData();
  double ratio = 0.0;
  if (!current || current->fetchIsDefault() || !odAnnoScaleRatio(current, ratio)) return stored;
  double defaultRatio = 1.0;
  if (!odAnnoScaleRatio(contextDataSet()->defaultContext(kOdDbAnnotationScalesCollection),
                        defaultRatio))
    defaultRatio = 1.0;
  return stored * defaultRatio / ratio;
}

double OdDbTextImpl::storedHeightFor(const OdDbObject* self, double shown) const {
  const double factor = heightAtCurrentScale(self, 1.0);
  return factor != 0.0 ? shown / factor : shown;
}

void OdDbTextImpl::applyTextContext(const OdDbTextObjectContextData& record,
                                    const OdDbObjectContextData* other) {
  double ratio = 0.0, otherRatio = 0.0;
  if (odAnnoScaleRatio(&record, ratio) && odAnnoScaleRatio(other, otherRatio))
    m_height = m_height * otherRatio / ratio;
  m_rotation = record.rotation();
  m_position.x = record.position().x;
  m_position.y = record.position().y;
  m_alignmentPoint.x = record.alignmentPoint().x;
  m_alignmentPoint.y = record.alignmentPoint().y;
  m_horizontalMode = record.horizontalMode();
}

OdResult OdDbTextImpl::applyContextData(OdDbObject* /*entity*/, OdDbObjectContextData* context) {
  const auto* record = dynamic_cast<const OdDbTextObjectContextData*>(context);
  if (!context) return eOk;
  if (!record) throw OdError_NotThatKindOfClass();
  applyTextContext(*record, contextDataSet()->defaultContext(kOdDbAnnotationScalesCollection));
  return eOk;
}

void OdDbTextImpl::storeIntoContext(OdDbTextObjectContextData& record) const {
  record.setRotation(m_rotation);
  record.setPosition(OdGePoint2d(m_position.x, m_position.y));
  record.setAlignmentPoint(OdGePoint2d(m_alignmentPoint.x, m_alignmentPoint.y));
  record.setHorizontalMode(m_horizontalMode);
}

OdResult OdDbTextImpl::transformContextData(OdDbObject* self, const OdGeMatrix3d& xform,
                                            bool mirrorText, bool upsideDown) {
  ensureScaleRecords(self);
  OdDbContextDataSet* contexts = contextDataSet();
  OdDbContextDataSet::Contexts* records = annotationScaleRecords();
  if (!records || records->empty()) return eOk;
  OdDbObjectContextData* defaultRecord = contexts->defaultContext(kOdDbAnnotationScalesCollection);
  // What the text is before: each record is transformed from it, and the text gets it back for
  // the caller's own transform. The plane goes back too, or it would turn once per record.
  struct Saved {
    OdGeVector3d normal;
    double thickness, height, rotation, widthFactor, oblique;
    OdGePoint3d position, alignmentPoint;
    OdInt16 horizontalMode, verticalMode;
    OdUInt8 generationFlags;
  } const before{m_normal,         m_thickness,    m_height,         m_rotation,
                 m_widthFactor,    m_oblique,      m_position,       m_alignmentPoint,
                 m_horizontalMode, m_verticalMode, m_generationFlags};
  OdDbTextObjectContextDataPtr snapshot = newScaleRecord();
  snapshot->setScale(defaultRecord->scale());
  snapshot->storeIsDefault(defaultRecord->fetchIsDefault());
  storeIntoContext(*snapshot);
  auto restore = [&] {
    m_normal = before.normal;
    m_thickness = before.thickness;
    m_position = before.position;
    m_alignmentPoint = before.alignmentPoint;
    m_height = before.height;
    m_rotation = before.rotation;
    m_widthFactor = before.widthFactor;
    m_oblique = before.oblique;
    m_horizontalMode = before.horizontalMode;
    m_verticalMode = before.verticalMode;
    m_generationFlags = before.generationFlags;
  };
  for (const OdDbObjectContextDataPtr& each : *records) {
    auto* record = dynamic_cast<OdDbTextObjectContextData*>(each.get());
    if (!record) continue;
    applyTextContext(*record, snapshot.get());
    // The text part alone: an attribute's multiline text is moved once, by the caller.
    const OdResult result = OdDbTextImpl::transformText(self, xform, mirrorText, upsideDown);
    if (result == eOk) storeIntoContext(*record);
    restore();
    if (result != eOk) return result;
  }
  return eOk;
}
