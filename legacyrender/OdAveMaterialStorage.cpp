/*
 * Finds the legacy materials of a drawing by reading the extended data of their holder block
 * references. A lookup takes an object id, gets the item chain of one application, and walks it
 * with a cursor that starts on the leading 1001 item. The collector and the name search both go
 * through the holders gathered by odAveCollectMaterialHolders and keep that order. Errors of code
 * eInvalidResBuf mean a short or differently shaped record and are absorbed here, while most other
 * errors pass to the caller.
 */
#include "legacyrender/OdAveMaterialStorage.h"
#include <memory>
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "legacyrender/OdAveMaterialRecord.h"
#include "legacyrender/OdAveObjectAccess.h"
#include "legacyrender/OdAveProceduralMaterials.h"
#include "legacyrender/OdAveXData.h"
#include "platform/kernel/OdError.h"

namespace {

// Gives null alike for an id that does not open, an object that is no block reference, and a
// reference without material data, so callers need one null test. The chain is returned as a smart
// pointer, which the caller must keep while a raw cursor walks it.
OdResBufPtr materialChain(const OdDbObjectId& holderId) {
  OdDbObjectPtr object;
  if (holderId.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) return OdResBufPtr();
  if (!dynamic_cast<OdDbBlockReference*>(object.get())) return OdResBufPtr();
  return odAveXData(object.get(), odave::kMaterialApp);
}

}  // namespace

OdAveMaterialPtr odAveReadMaterial(const OdDbObjectId& holderId) {
  const OdResBufPtr chain = materialChain(holderId);
  if (chain.isNull()) return OdAveMaterialPtr();
  OdAveMaterialPtr material = OdAveMaterial::createObject();
  // Set before the record is parsed, so a material from a record that breaks off still knows its
  // holder.
  material->impl().holderId = holderId;
  OdAveProceduralData procedural;
  try {
    odAveReadMaterialRecord(chain.get(), material->impl(), procedural);
  } catch (const OdError& error) {
    if (error.code() != eInvalidResBuf) throw;
  }
  // A standard material is read first because the type name is known only after the record has
  // been parsed. A name that matches none of the kinds gives null, and the standard material is
  // the result.
  OdAveMaterialPtr kind = odAveCreateProceduralMaterial(procedural.typeName);
  if (kind.isNull()) return material;
  // The common values must be carried over before the parameter block is read, since the new
  // object starts with its defaults.
  kind->impl().copyFrom(material->impl());
  try {
    kind->impl().readProceduralData(procedural);
  } catch (const OdError&) {
    return material;  // parameters that cannot be read leave the standard material
  }
  return kind;
}

OdString odAveReadMaterialHolderName(const OdDbObjectId& holderId) {
  const OdResBufPtr chain = materialChain(holderId);
  if (chain.isNull()) return OdString();
  const OdResBuf* cursor = chain.get();
  try {
    // After the 1001 item the record goes 1002, then 1000 with the name, so two steps reach it.
    odAveExpectNext(1002, cursor);
    return odAveExpectNext(1000, cursor)->getString();
  } catch (const OdError& error) {
    if (error.code() != eInvalidResBuf) throw;
    return OdString();
  }
}

OdDbObjectId odAveFindMaterialHolder(OdDbDatabase* database, const OdString& name) {
  OdDbObjectIdArray holders;
  odAveCollectMaterialHolders(database, holders);
  // Each step opens one holder and reads only the start of its record. With two holders named
  // "Oak" and "OAK", a search for "oak" returns whichever the block reports first.
  for (const OdDbObjectId& id : holders)
    if (odAveReadMaterialHolderName(id).iCompare(name) == 0) return id;
  return OdDbObjectId();
}

void odAveCollectMaterials(OdDbDatabase* database, std::vector<OdRxObjectPtr>& materials) {
  materials.clear();
  OdDbObjectIdArray holders;
  odAveCollectMaterialHolders(database, holders);
  for (const OdDbObjectId& id : holders) {
    OdAveMaterialPtr material = odAveReadMaterial(id);
    if (!material.isNull()) materials.push_back(OdRxObjectPtr(material.get()));
  }
}

OdRxArrayIteratorPtr odAveMaterialIterator(OdDbDatabase* database) {
  // The list is shared with the iterator, so it stays alive after this function returns.
  auto materials = std::make_shared<std::vector<OdRxObjectPtr>>();
  odAveCollectMaterials(database, *materials);
  return odAveNewObjectIterator(std::move(materials));
}

bool odAveFinishMaterialId(const OdDbObjectId& objectId, OdDbObjectId& holderId) {
  // Cleared first, so a false result leaves a null id and not the caller's earlier value.
  holderId = OdDbObjectId();
  OdDbObjectPtr object = objectId.openObject();
  const OdResBufPtr chain = odAveXData(object.get(), odave::kFinishApp);
  if (chain.isNull()) return false;
  const OdResBuf* cursor = chain.get();
  try {
    // The link is 1002, 1070, then 1005 with the holder's handle. The 1070 value is stepped over
    // but must be present.
    odAveExpectNext(1002, cursor);
    odAveExpectNext(1070, cursor);
    const OdDbHandle handle = odAveExpectNext(1005, cursor)->getHandle();
    if (OdDbDatabase* database = object->hostDatabase())
      holderId = database->getOdDbObjectId(handle);
  } catch (const OdError& error) {
    if (error.code() != eInvalidResBuf) throw;
  }
  return !holderId.isNull();
}

void odAveRemoveFinishLink(const OdDbObjectId& objectId) {
  OdDbObjectPtr object = objectId.openObject();
  if (odAveXData(object.get(), odave::kFinishApp).isNull()) return;
  object = objectId.safeOpenObject(OdDb::kForWrite);
  // Setting a chain that holds just the 1001 application item removes that application's data and
  // leaves the data of other applications in place.
  const OdResBufPtr app = OdResBuf::newRb(1001, OdString(odave::kFinishApp));
  object->setXData(app.get());
}
