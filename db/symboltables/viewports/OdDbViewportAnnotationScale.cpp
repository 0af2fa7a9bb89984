// The viewport's annotation scale, kept as a pointer to a scale-list record in the xrecord
// "ASDK_XREC_ANNOTATION_SCALE_INFO" of its extension dictionary, and its tone operator.
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/viewports/OdDbViewport.h"

namespace {
constexpr const OdChar* kScaleInfoName = u"ASDK_XREC_ANNOTATION_SCALE_INFO";

// The name of the scale-list record, or empty when the id opens as none.
OdString scaleRecordName(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.tryOpenReferenced(object) != eOk) return OdString();
  const auto* entry = dynamic_cast<const OdDbScaleEntry*>(object.get());
  return entry ? entry->scaleEntryName() : OdString();
}

constexpr const OdChar* kLayerScaleInfoName = u"ASDK_XREC_ANNO_SCALE_INFO";

// The data of the xrecord `name` of the object's extension dictionary, or null.
OdResBufPtr extensionXrecordData(const OdDbObject* owner, const OdString& name) {
  OdDbObjectPtr object;
  const OdDbObjectId dictionaryId = owner->xdictionaryId();
  if (dictionaryId.isNullOrErased() || dictionaryId.tryOpenReferenced(object) != eOk)
    return OdResBufPtr();
  const auto* dictionary = dynamic_cast<const OdDbDictionary*>(object.get());
  const OdDbObjectId xrecordId = dictionary ? dictionary->getAt(name) : OdDbObjectId();
  if (xrecordId.isNull() || xrecordId.tryOpenReferenced(object) != eOk) return OdResBufPtr();
  const auto* xrecord = dynamic_cast<const OdDbXrecord*>(object.get());
  return xrecord ? xrecord->rbChain() : OdResBufPtr();
}

// The id of the `nth` 340 item (from 0), or null.
OdDbObjectId nthHardPointer(const OdResBuf* chain, int nth) {
  for (const OdResBuf* item = chain; item; item = item->next())
    if (item->restype() == 340 && nth-- == 0) return item->getObjectId();
  return OdDbObjectId();
}

// The scale-list record the viewport shows the model at, or null.
OdDbObjectId viewportScaleRecordId(const OdDbObject* viewport) {
  const OdResBufPtr data = extensionXrecordData(viewport, kScaleInfoName);
  return nthHardPointer(data.get(), 0);
}

// The scale-list record a per-scale layer is bound to (the first id of its scale information;
// the second is the layer it was made from), or null when it names no scale record.
OdDbObjectId layerScaleRecordId(const OdDbObject* layer) {
  const OdResBufPtr data = extensionXrecordData(layer, kLayerScaleInfoName);
  const OdDbObjectId id = nthHardPointer(data.get(), 0);
  return scaleRecordName(id).isEmpty() ? OdDbObjectId() : id;
}
}  // namespace

OdDbAnnotationScalePtr OdDbViewport::annotationScale() const {
  assertReadEnabled();
  OdDbDatabase* db = isInDatabase() ? hostDatabase() : nullptr;
  if (!db) return OdDbAnnotationScalePtr();
  const OdString name = scaleRecordName(viewportScaleRecordId(this));
  const OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db);
  if (name.isEmpty() || scales.isNull()) return OdDbAnnotationScalePtr();
  return scales->getScale(name);
}

void OdDbViewportImpl::freezeLayersOfOtherScales(OdDbViewport* viewport, int format, int version) {
  const bool convertsScales =
      (version >= 22 && version <= 28) || (version >= 17 && version <= 21 && format == 0);
  OdDbDatabase* db = viewport->hostDatabase();
  if (!convertsScales || !db || viewport->isOverallViewport()) return;
  if (const OdDbHostAppServices* host = db->appServices(); host && host->getSAVEFIDELITY() == 0)
    return;
  if (viewport->annotationScale().isNull()) return;
  // Two scales are the same scale when they name the same scale-list record.
  const OdDbObjectId shownScale = viewportScaleRecordId(viewport);
  OdDbObjectPtr object;
  if (db->idOfLayerTable().tryOpenReferenced(object) != eOk) return;
  const auto* layers = dynamic_cast<const OdDbSymbolTable*>(object.get());
  if (!layers) return;
  OdDbObjectIdArray otherScales;
  for (const OdDbObjectId& layerId : layers->recordIds(true)) {
    OdDbObjectPtr layer;
    if (layerId.tryOpenReferenced(layer) != eOk) continue;
    const OdDbObjectId bound = layerScaleRecordId(layer.get());
    if (!bound.isNull() && bound != shownScale) otherScales.push_back(layerId);
  }
  freezeLayers(otherScales);
}

OdResult OdDbViewport::setAnnotationScale(const OdDbAnnotationScale* scale) {
  assertWriteEnabled();
  OdDbDatabase* db = hostDatabase();
  if (!scale || !db) return eInvalidInput;
  OdDbObjectPtr object;
  if (db->idOfScaleListDictionary(true).tryOpenReferenced(object) != eOk) return eInvalidInput;
  const auto* scaleList = dynamic_cast<const OdDbDictionary*>(object.get());
  if (!scaleList) return eInvalidInput;
  OdDbObjectId chosen;
  for (const auto& [key, id] : scaleList->entries()) {
    if (scaleRecordName(id) == scale->name()) {
      chosen = id;
      break;
    }
  }
  if (chosen.isNull()) return eInvalidInput;
  OdDbXrecordPtr xrecord;
  xdictEntryForWrite(xrecord, kScaleInfoName);
  if (xrecord.isNull()) return eInvalidInput;
  OdResBufPtr data = OdResBuf::newRb(90, OdInt64(1));
  data->setNext(OdResBuf::newRb(340, chosen).get());
  xrecord->setFromRbChain(data.get());
  return eOk;
}

void OdDbViewport::setToneOperatorParameters(const OdGiToneOperatorParameters& parameters) {
  assertWriteEnabled();
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  if (impl->m_toneOperatorParameters.isNull())
    impl->m_toneOperatorParameters = OdRxObjectImpl<OdGiToneOperatorParameters>::createObject();
  impl->m_toneOperatorParameters->assignValues(parameters);
}

void OdDbViewport::toneOperatorParameters(OdGiToneOperatorParameters& parameters) const {
  assertReadEnabled();
  const OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  if (impl->m_toneOperatorParameters.isNull()) {
    OdStaticRxObject<OdGiToneOperatorParameters> defaults;
    parameters.assignValues(defaults);
  } else {
    parameters.assignValues(*impl->m_toneOperatorParameters);
  }
}
