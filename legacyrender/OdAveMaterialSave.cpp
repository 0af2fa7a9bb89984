// Saving a legacy material into its holder: the record in the holder's "AVE_MATERIAL" data and
// the three attributes a reader of the drawing sees the material by.
#include <vector>
#include "db/annotation/text/OdDbAttribute.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "legacyrender/OdAveMaterial.h"
#include "legacyrender/OdAveMaterialHolder.h"
#include "legacyrender/OdAveMaterialRecord.h"
#include "legacyrender/OdAveMaterialStorage.h"
#include "legacyrender/OdAveObjectAccess.h"
#include "legacyrender/OdAveXData.h"

namespace {

std::size_t lengthOf(const OdResBuf* chain) {
  std::size_t length = 0;
  for (; chain; chain = chain->next()) ++length;
  return length;
}

OdResBufPtr recordOf(const OdAveMaterial& material) {
  if (material.materialKind() == OdAveMaterial::kStandard)
    return odAveWriteMaterialRecord(material.impl(), nullptr);
  OdAveProceduralData procedural;
  material.impl().writeProceduralData(procedural);
  return odAveWriteMaterialRecord(material.impl(), &procedural);
}

// Extended data drops a group too large to keep whole, and with it every field of the
// material: such a record is refused before anything of the drawing changes.
bool recordFits(const OdResBuf* record) {
  const OdDbBlockReferencePtr scratch = OdDbBlockReference::createObject();
  scratch->setXData(record);
  return lengthOf(odAveXData(scratch.get(), odave::kMaterialApp).get()) == lengthOf(record);
}

// The record in place of the holder's own; false, with the old one back, when the holder's
// data could not keep it (its encoding may take more room than the measure above).
bool replaceRecord(OdDbObject* holder, const OdResBuf* record) {
  const OdResBufPtr old = odAveXData(holder, odave::kMaterialApp);
  holder->setXData(record);
  if (lengthOf(odAveXData(holder, odave::kMaterialApp).get()) == lengthOf(record)) return true;
  holder->setXData(old.isNull() ? OdResBuf::newRb(1001, OdString(odave::kMaterialApp)).get()
                                : old.get());
  return false;
}

OdString colorText(const OdAveColor& color) {
  OdString text;
  text.format(u"%.4f,%.4f,%.4f", color[0], color[1], color[2]);
  return text;
}

OdString surfaceText(const OdAveMaterialImpl& m) {
  OdString text;
  text.format(
      u"(11 \"Ka\" \"%.2f\")(11 \"Kd\" \"%.2f\")(11 \"Ks\" \"%.2f\")(11 \"roughness\" \"%.2f\")",
      m.ambientFactor, m.diffuseFactor, m.specularFactor, m.roughness);
  return text;
}

}  // namespace

OdResult OdAveMaterial::saveToDrawing(OdDbDatabase* database, OdDbHandle holderHandle) {
  OdAveMaterialImpl& m = *m_impl;
  if (!database) {
    if (m.holderId.isNull()) return eNoDatabase;
    database = m.holderId.databaseOfStub();
    if (!database) return eNoDatabase;
  }
  if (!m.holderId.isNull() && m.holderId.databaseOfStub() != database) m.holderId = OdDbObjectId();
  if (m.name.isEmpty()) return eInvalidKey;
  const OdDbObjectId named = odAveFindMaterialHolder(database, m.name);
  if (!named.isNull() && named != m.holderId) return eInvalidKey;
  const OdResBufPtr record = recordOf(*this);
  if (!recordFits(record.get())) return eInvalidInput;
  // A taken handle would fail the holder's insertion after the block was made.
  if (m.holderId.isNull() && !holderHandle.isNull() &&
      !database->getOdDbObjectId(holderHandle).isNull())
    return eHandleExists;
  if (m.holderId.isNull()) m.holderId = odAveCreateMaterialHolder(database, holderHandle);

  OdDbObjectPtr object;
  if (m.holderId.tryOpenReferenced(object, OdDb::kForWrite, false) != eOk) return eInvalidInput;
  auto* holder = dynamic_cast<OdDbBlockReference*>(object.get());
  if (!holder) return eInvalidInput;
  // Every attribute is opened before anything is written: one of another kind (a damaged
  // drawing) raises eNotThatKindOfClass with the holder as it was.
  std::vector<OdSmartPtr<OdDbAttribute>> attributes;
  for (const OdDbObjectId& id : holder->attributeIds())
    attributes.push_back(odAveOpenAs<OdDbAttribute>(id, OdDb::kForWrite));
  if (!replaceRecord(holder, record.get())) return eInvalidInput;
  for (const OdSmartPtr<OdDbAttribute>& attribute : attributes) {
    const OdString tag = attribute->fetchTag();
    if (tag.iCompare(u"NAME") == 0)
      attribute->storeTextString(m.name);
    else if (tag.iCompare(u"COLOR") == 0)
      attribute->storeTextString(colorText(m.diffuseColor));
    else if (tag.iCompare(u"SURF1") == 0)
      attribute->storeTextString(surfaceText(m));
  }
  return eOk;
}
