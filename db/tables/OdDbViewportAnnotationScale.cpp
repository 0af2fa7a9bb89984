// The viewport's annotation scale, kept as a pointer to a scale-list record in the xrecord
// "ASDK_XREC_ANNOTATION_SCALE_INFO" of its extension dictionary, and its tone operator.
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbXrecord.h"
#include "db/tables/OdDbDictionary.h"
#include "db/tables/OdDbViewport.h"

namespace {
constexpr const OdChar* kScaleInfoName = u"ASDK_XREC_ANNOTATION_SCALE_INFO";

// The name of the scale-list record, or empty when the id opens as none.
OdString scaleRecordName(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  // The null test comes first, so a null id is never opened.
  if (id.isNull() || id.tryOpenReferenced(object) != eOk) return OdString();
  const auto* entry = dynamic_cast<const OdDbScaleEntry*>(object.get());
  return entry ? entry->scaleEntryName() : OdString();
}

// Only looks the entry up: a viewport without an extension dictionary, or with an erased one,
// gives the null id and nothing is created.
OdDbObjectId scaleInfoXrecordId(const OdDbObject* viewport) {
  OdDbObjectPtr object;
  const OdDbObjectId dictionaryId = viewport->xdictionaryId();
  if (dictionaryId.isNullOrErased() || dictionaryId.tryOpenReferenced(object) != eOk)
    return OdDbObjectId();
  const auto* dictionary = dynamic_cast<const OdDbDictionary*>(object.get());
  return dictionary ? dictionary->getAt(kScaleInfoName) : OdDbObjectId();
}
}  // namespace

// Follows the chain from extension dictionary to xrecord to scale-list record, then asks the
// database's scale collection for the scale of that name. A break at any step gives a null
// pointer, not an error.
OdDbAnnotationScalePtr OdDbViewport::annotationScale() const {
  assertReadEnabled();
  // A viewport that is not in a database has no scale list to resolve the name against.
  OdDbDatabase* db = isInDatabase() ? hostDatabase() : nullptr;
  if (!db) return OdDbAnnotationScalePtr();
  const OdDbObjectId xrecordId = scaleInfoXrecordId(this);
  OdDbObjectPtr object;
  if (xrecordId.isNull() || xrecordId.tryOpenReferenced(object) != eOk)
    return OdDbAnnotationScalePtr();
  const auto* xrecord = dynamic_cast<const OdDbXrecord*>(object.get());
  if (!xrecord) return OdDbAnnotationScalePtr();
  const OdResBufPtr data = xrecord->rbChain();
  for (const OdResBuf* item = data.get(); item; item = item->next()) {
    // Items before the pointer, such as the 90 item that setAnnotationScale writes, are passed
    // over; the first 340 item decides and later ones are not looked at.
    if (item->restype() != 340) continue;
    const OdString name = scaleRecordName(item->getObjectId());
    const OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db);
    if (name.isEmpty() || scales.isNull()) return OdDbAnnotationScalePtr();
    return scales->getScale(name);
  }
  return OdDbAnnotationScalePtr();
}

// Stores a pointer to the scale-list record whose name equals the given scale's name, so the scale
// has to be in the list already. The failures up to the check of the chosen id return before the
// xrecord is touched.
OdResult OdDbViewport::setAnnotationScale(const OdDbAnnotationScale* scale) {
  assertWriteEnabled();
  OdDbDatabase* db = hostDatabase();
  if (!scale || !db) return eInvalidInput;
  OdDbObjectPtr object;
  if (db->idOfScaleListDictionary(true).tryOpenReferenced(object) != eOk) return eInvalidInput;
  const auto* scaleList = dynamic_cast<const OdDbDictionary*>(object.get());
  if (!scaleList) return eInvalidInput;
  OdDbObjectId chosen;
  // Compares the names inside the records, not the dictionary keys; the first match wins.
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
  // The chain is two items, 90 with the value 1 and then 340 with the record's id; annotationScale
  // relies on the 340 item.
  OdResBufPtr data = OdResBuf::newRb(90, OdInt64(1));
  data->setNext(OdResBuf::newRb(340, chosen).get());
  xrecord->setFromRbChain(data.get());
  return eOk;
}

void OdDbViewport::setToneOperatorParameters(const OdGiToneOperatorParameters& parameters) {
  assertWriteEnabled();
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  // The parameter object is created on the first set, so a viewport that never had any carries
  // none; later calls reuse it.
  if (impl->m_toneOperatorParameters.isNull())
    impl->m_toneOperatorParameters = OdRxObjectImpl<OdGiToneOperatorParameters>::createObject();
  impl->m_toneOperatorParameters->assignValues(parameters);
}

void OdDbViewport::toneOperatorParameters(OdGiToneOperatorParameters& parameters) const {
  assertReadEnabled();
  const OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  if (impl->m_toneOperatorParameters.isNull()) {
    // Hands out default values without storing them, so a read leaves the viewport as it was.
    OdStaticRxObject<OdGiToneOperatorParameters> defaults;
    parameters.assignValues(defaults);
  } else {
    parameters.assignValues(*impl->m_toneOperatorParameters);
  }
}
