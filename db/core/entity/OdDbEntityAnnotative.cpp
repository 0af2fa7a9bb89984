// What the entity base does with the per-scale data of annotative entities: whether an entity is
// annotative, which record applies at the current annotation scale, one default record per
// scale, the database's count of annotative objects, the annotative extended data, and the
// per-scale layers that stand for annotation scaling in files that have none.
#include <string_view>
#include "db/core/entity/OdDbAnnotativeMark.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/kernel/OdError.h"

namespace {
const OdChar kDecompositionApp[] = u"AcadAnnotativeDecomposition";
const OdChar kScaleInfoKey[] = u"ASDK_XREC_ANNO_SCALE_INFO";
// Counted layer names are tried up to this number; more per-scale layers of one layer are damage.
constexpr int kMaxCountedLayers = 10000;
// The collection's name with its length counted once: every draw of a text and every insert or
// text read asks for it, and counting the name each time was most of asking an entity that has
// no per-scale records.
constexpr std::u16string_view kAnnotationScalesView(kOdDbAnnotationScalesCollection);
}  // namespace

// ---- the context data container -------------------------------------------------------------------

const OdDbContextDataSet::Contexts* OdDbContextDataSet::collection(std::u16string_view name) const {
  for (const auto& entry : m_collections)
    if (entry.first.view() == name) return &entry.second;
  return nullptr;
}

OdDbContextDataSet::Contexts* OdDbContextDataSet::collection(std::u16string_view name) {
  for (auto& entry : m_collections)
    if (entry.first.view() == name) return &entry.second;
  return nullptr;
}

void OdDbContextDataSet::addContext(const OdString& collectionName, OdDbObjectContextData* context) {
  if (!context) return;
  Contexts* contexts = collection(collectionName.view());
  if (!contexts) {
    m_collections.emplace_back(collectionName, Contexts());
    contexts = &m_collections.back().second;
  }
  contexts->push_back(OdDbObjectContextDataPtr(context));
}

OdDbObjectContextData* OdDbContextDataSet::defaultContext(std::u16string_view collectionName) const {
  const Contexts* contexts = collection(collectionName);
  if (!contexts || contexts->empty()) return nullptr;
  for (const OdDbObjectContextDataPtr& context : *contexts)
    if (context->fetchIsDefault()) return context.get();
  return contexts->front().get();
}

OdDbObjectContextData* OdDbContextDataSet::contextForScale(std::u16string_view collectionName,
                                                          const OdRxObject* scale) const {
  const Contexts* contexts = collection(collectionName);
  if (!contexts || !scale) return nullptr;
  for (const OdDbObjectContextDataPtr& context : *contexts)
    if (context->scale() == scale) return context.get();
  return nullptr;
}

// ---- the entity's annotative state ------------------------------------------------------------

bool OdDbEntityImpl::isAnnotative(const OdDbObject* entity) const {
  const OdDbContextDataSet* contexts = contextDataSetToRead();
  if (!contexts) return false;
  const OdDbContextDataSet::Contexts* scales = contexts->collection(kAnnotationScalesView);
  return scales && !scales->empty() && odDbHasAnnotativeMark(entity);
}

OdDbObjectContextData* OdDbEntityImpl::currentScaleContextData() const {
  const OdDbContextDataSet* contexts = contextDataSetToRead();
  OdDbDatabase* db = database();
  if (!db || !contexts) return nullptr;
  OdDbObjectContextData* fallback = contexts->defaultContext(kAnnotationScalesView);
  if (!fallback) return nullptr;
  if (db->isBeingLoaded()) return fallback;
  OdRxObjectPtr scale = OdDbDatabaseImpl::getImpl(db)->m_currentAnnotationScale;
  OdDbObjectContextData* found = contexts->contextForScale(kAnnotationScalesView, scale.get());
  return found ? found : fallback;
}

OdResult OdDbEntityImpl::syncDefaultContextData(OdDbObject* entity, bool force) {
  // Asked of every text and insert read: a record without per-scale records makes no set.
  const OdDbContextDataSet* toRead = contextDataSetToRead();
  if (!toRead || !toRead->defaultContext(kAnnotationScalesView)) return eNotApplicable;
  OdDbContextDataSet* contexts = contextDataSet();
  OdDbObjectContextData* reference = contexts->defaultContext(kAnnotationScalesView);
  const OdRxObject* scale = reference->scale();
  OdDbObjectContextData* first = nullptr;
  int sameScale = 0;
  for (const OdDbObjectContextDataPtr& context : *contexts->collection(kAnnotationScalesView)) {
    if (context->scale() != scale) continue;
    ++sameScale;
    context->storeIsDefault(first == nullptr);
    if (!first) first = context.get();
  }
  if (force || sameScale > 1) return applyContextData(entity, first);
  return OdResult(1);
}

OdResult OdDbEntity::eraseHook(bool erasing) {
  const OdResult result = OdDbObject::eraseHook(erasing);
  if (result != eOk) return result;
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  if (record->database() && record->m_pStub && record->isAnnotative(this)) {
    OdDbDatabaseImpl* db = OdDbDatabaseImpl::getImpl(record->database());
    if (erasing) db->annotativeObjectRemoved();
    else db->annotativeObjectAdded();
  }
  return eOk;
}

// ---- annotative extended data ---------------------------------------------------------------------

void odSetAnnotativeXData(OdDbObject* object, const OdString& appName) {
  if (!object) throw OdError(eNullObjectPointer);
  if (OdDbDatabase* db = object->impl()->database()) db->addRegisteredApplication(appName);
  OdResBufPtr head = OdResBuf::newRb(1001, appName);
  OdResBuf* tail = head.get();
  tail = tail->setNext(OdResBuf::newRb(1000, OdString(u"AnnotativeData")).get());
  tail = tail->setNext(OdResBuf::newRb(1002, OdString(u"{")).get());
  tail = tail->setNext(OdResBuf::newRb(1070, OdInt64(1)).get());
  tail = tail->setNext(OdResBuf::newRb(1070, OdInt64(1)).get());
  tail->setNext(OdResBuf::newRb(1002, OdString(u"}")).get());
  object->setXData(head.get());
}

// ---- decomposition into per-scale layers -----------------------------------------------------------

namespace {
OdString scaleText(double drawingPerPaper) { return OdString().format(u"%.4g", drawingPerPaper); }

// The scale a decomposition layer stands for (its scale-information xrecord), or null.
bool readScaleInfo(const OdDbObjectId& layerId, OdDbObjectId& scaleId, OdDbObjectId& originalLayer) {
  OdDbObjectPtr layer = layerId.openObject(OdDb::kForRead);
  if (!layer || layer->xdataForApplication(kDecompositionApp).isNull()) return false;
  OdDbObjectPtr dict = layer->xdictionaryId().openObject();
  const OdDbEntryDictionary* entries = odDbEntryDictionary(dict.get());
  if (!entries) return false;
  OdDbObjectPtr xrecord = entries->findIdByName(kScaleInfoKey).openObject();
  auto* data = dynamic_cast<OdDbXrecord*>(xrecord.get());
  if (!data) return false;
  // 70 1, 340 scale, 340 original layer, 70 -1.
  int ids = 0;
  for (OdResBufPtr item = data->rbChain(); item; item = OdResBufPtr(item->next())) {
    if (item->restype() != 340) continue;
    if (ids == 0) scaleId = item->getObjectId();
    else if (ids == 1) originalLayer = item->getObjectId();
    ++ids;
  }
  return ids >= 2;
}

bool layerIsForScale(const OdDbObjectId& layerId, const OdDbObjectId& scaleId) {
  OdDbObjectId scale, original;
  return readScaleInfo(layerId, scale, original) && scale == scaleId;
}

OdDbObjectId createScaleLayer(OdDbEntity* entity, OdDbRecordTable* table, const OdString& name,
                              const OdDbObjectId& scaleId) {
  const OdDbObjectId sourceId = entity->layerId();
  OdDbObjectPtr source = sourceId.openObject(OdDb::kForRead);
  if (!source) throw OdError(eNullObjectPointer);
  // The per-scale layer looks like the layer it stands for; a layer that cannot be copied gives
  // a plain new layer rather than no decomposition.
  OdDbObjectPtr copy;
  try {
    copy = OdDbObjectPtr(source->clone());
  } catch (const OdError&) {
    copy = OdDbObjectPtr();
  }
  if (copy.isNull()) copy = OdDbCore::newObjectOfClass(u"AcDbLayerTableRecord");
  OdDbCore::asNamedRecord(copy.get())->setRecordName(name);
  const OdDbObjectId layerId = table->addRecord(copy.get());
  entity->setLayerId(layerId, false, false);

  OdDbXrecordPtr info;
  copy->xdictEntryForWrite(info, kScaleInfoKey);
  OdResBufPtr head = OdResBuf::newRb(70, OdInt64(1));
  OdResBuf* tail = head.get();
  tail = tail->setNext(OdResBuf::newRb(340, scaleId).get());
  tail = tail->setNext(OdResBuf::newRb(340, sourceId).get());
  tail->setNext(OdResBuf::newRb(70, OdInt64(-1)).get());
  info->setFromRbChain(head.get());
  odSetAnnotativeXData(copy.get(), kDecompositionApp);
  return layerId;
}
}  // namespace

void odDecomposeToScaleLayer(OdDbEntity* entity, const OdDbObjectId& scaleId, double drawingPerPaper) {
  OdDbDatabase* db = entity ? entity->impl()->database() : nullptr;
  if (!db) throw OdError(eNoDatabase);
  OdDbObjectPtr tableObject = db->idOfLayerTable().openObject(OdDb::kForWrite);
  OdDbRecordTable* table = OdDbCore::asTable(tableObject.get());
  if (!table) throw OdError(eNullObjectPointer);
  if (layerIsForScale(entity->layerId(), scaleId)) return;

  OdString layerName = entity->layerName();
  // An entity already decomposed for another scale names its layers after the original one.
  OdDbObjectId otherScale, original;
  if (readScaleInfo(entity->layerId(), otherScale, original)) {
    OdDbObjectPtr originalLayer = original.openObject(OdDb::kForRead, true);
    if (const OdDbNamedRecord* named = odDbNamedRecord(originalLayer.get())) layerName = named->recordName();
  }
  const OdString text = scaleText(drawingPerPaper);
  const OdString shortName = OdString().format(u"%ls @ %ls", layerName.c_str(), text.c_str());
  auto countedName = [&](int n) { return OdString().format(u"%ls @ %ls (%d)", layerName.c_str(), text.c_str(), n); };

  const OdDbObjectId firstCounted = table->recordId(countedName(1));
  if (!firstCounted.isNull()) {
    for (int n = 1; n <= kMaxCountedLayers; ++n) {
      const OdDbObjectId candidate = table->recordId(countedName(n));
      if (candidate.isNull()) {
        createScaleLayer(entity, table, countedName(n), scaleId);
        return;
      }
      if (layerIsForScale(candidate, scaleId)) {
        entity->setLayerId(candidate, false, false);
        return;
      }
    }
    throw OdError(eInvalidInput);
  }
  const OdDbObjectId plain = table->recordId(shortName);
  if (plain.isNull()) {
    createScaleLayer(entity, table, shortName, scaleId);
  } else if (layerIsForScale(plain, scaleId)) {
    entity->setLayerId(plain, false, false);
  } else {
    // The plain name belongs to another scale: both scales take counted names.
    OdDbObjectPtr other = plain.openObject(OdDb::kForWrite);
    OdDbCore::asNamedRecord(other.get())->setRecordName(countedName(1));
    createScaleLayer(entity, table, countedName(2), scaleId);
  }
}

void OdDbEntityImpl::recomposeAnnotative(OdDbEntity* entity) {
  const OdDbObjectId layerId = m_layerId;
  OdDbObjectId scaleId, original;
  if (!layerId.isNull() && readScaleInfo(layerId, scaleId, original)) {
    // The per-scale records themselves come back with the annotation-scale data of the entity;
    // here the entity leaves the stand-in layer for the layer it came from.
    if (!original.isNullOrErased()) entity->setLayerId(original, false, true);
  } else if (!layerId.isNull()) {
    OdDbObjectPtr layer = layerId.openObject(OdDb::kForWrite, true);
    if (layer && layer->isMarkedErased()) layer->setErasedState(false);
    if (!layer || !odDbNamedRecord(layer.get()))
      m_layerId = database() ? database()->idOfLayerZero() : OdDbObjectId();
  }
  if (const OdDbContextDataSet* contexts = contextDataSetToRead())
    if (OdDbObjectContextData* context = contexts->defaultContext(kAnnotationScalesView))
      applyContextData(entity, context);
}
