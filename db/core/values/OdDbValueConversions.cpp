/*
 * Converts a buffer in place between the name and the id of an object, and checks the scale and
 * angle of block references. Each conversion takes its input out of the buffer, looks it up in a
 * table or dictionary, and stores the result together with the type code that fits it. They differ
 * in what a missing name does: it can raise an error, give the null id or stand for a default. On
 * an error the buffer keeps its input, because storing comes last.
 */
#include "db/core/values/OdDbValueConversions.h"
#include "platform/ge/OdGe.h"

#include <cmath>

#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdError.h"

namespace {
void storeId(OdResBuf* buffer, const OdDbObjectId& id) {
  buffer->setRestype(OdDbConversion::kIdType);
  buffer->setObjectId(id);
}
void storeName(OdResBuf* buffer, const OdString& name) {
  buffer->setRestype(OdDbConversion::kNameType);
  buffer->setString(name);
}
}  // namespace

void odNameIdConversion(const OdDbObjectId& tableId, OdResBuf* buffer, int direction,
                        const OdString& specialName) {
  if (!buffer) throw OdError(eNullObjectPointer);
  if (direction == OdDbConversion::kNameToId) {
    const OdString name = buffer->getString();
    // The special name is compared exactly, case included, and before the table is opened, so it
    // needs no valid table id.
    if (!specialName.isEmpty() && name == specialName) {
      storeId(buffer, OdDbObjectId());
      return;
    }
    OdDbObjectPtr table = tableId.openReferencedOrThrow(OdDb::kForRead);
    const OdDbObjectId id = OdDbCore::asTable(table.get())->recordId(name);
    if (id.isNullOrErased()) throw OdError(eInvalidInput);
    storeId(buffer, id);
    return;
  }
  const OdDbObjectId id = buffer->getObjectId();
  if (id.isNull()) {
    storeName(buffer, specialName);
    return;
  }
  // The second argument lets an erased record open too, so its name can still be shown.
  OdDbObjectPtr record = id.openObject(OdDb::kForRead, true);
  OdDbNamedRecord* named = odDbNamedRecord(record.get());
  storeName(buffer, named ? named->recordName() : OdString());
}

void odBlockNameIdConversion(const OdDbObjectId& blockTableId, OdResBuf* buffer, int direction) {
  odNameIdConversion(blockTableId, buffer, direction, u".");
  // The underscore is dropped just for display; in the other direction the buffer now holds an id
  // and must not be read as a name.
  if (direction != OdDbConversion::kIdToName) return;
  const OdString name = buffer->getString();
  // The length test leaves a lone "_" as it is, since dropping it would give an empty name.
  if (name.getLength() > 1 && name.c_str()[0] == u'_' && name.c_str()[1] != u'_')
    buffer->setString(OdString(name.c_str() + 1));
}

void odMlineStyleNameIdConversion(OdDbDatabase* db, OdResBuf* buffer, int direction) {
  if (!buffer || !db) throw OdError(eNullObjectPointer);
  if (direction == OdDbConversion::kNameToId) {
    OdDbObjectPtr dict = db->idOfMlineStyleDictionary(true).openReferencedOrThrow(OdDb::kForRead);
    storeId(buffer, OdDbCore::asDictionary(dict.get())->findIdByName(buffer->getString()));
    return;
  }
  OdDbObjectPtr style = buffer->getObjectId().openReferencedOrThrow(OdDb::kForRead);
  storeName(buffer, OdDbCore::asNamedRecord(style.get())->recordName());
}

void odStyleDictionaryNameIdConversion(const OdDbObjectId& dictionaryId, OdResBuf* buffer,
                                       int direction, const OdString& defaultName) {
  if (!buffer) throw OdError(eNullObjectPointer);
  // This open doesn't insist on success. Without usable entries the code goes on as with an empty
  // dictionary: the default name gives the null id, and an id gives the default name.
  OdDbObjectPtr dict = dictionaryId.openObject(OdDb::kForRead);
  OdDbEntryDictionary* entries = OdDbCore::asDictionary(dict.get());
  if (direction == OdDbConversion::kNameToId) {
    const OdString name = buffer->getString();
    if (name.isEmpty()) {
      storeId(buffer, OdDbObjectId());
      return;
    }
    const OdDbObjectId id = entries ? entries->findIdByName(name) : OdDbObjectId();
    // The default name is matched without case and may be missing from the dictionary; it then
    // stores the null id.
    if (id.isNull() && name.iCompare(defaultName) != 0) throw OdError(eInvalidInput);
    storeId(buffer, id);
    return;
  }
  const OdString name = entries ? entries->nameOfId(buffer->getObjectId()) : OdString();
  storeName(buffer, name.isEmpty() ? defaultName : name);
}

bool odIsValidScale3d(const OdGeScale3d& scale) {
  for (double factor : {scale.sx, scale.sy, scale.sz}) {
    const double magnitude = std::fabs(factor);
    // The sign is ignored, so mirrored blocks with negative factors pass. The negated form also
    // refuses NaN, for which both comparisons are false.
    if (!(magnitude > 1e-15 && magnitude < 1e99)) return false;
  }
  return true;
}

bool odNormalizeAngle(double& angle) {
  // NaN never passes: the insertion matrix must not receive it.
  if (!(std::fabs(angle) <= 1e15)) {
    angle = 0.0;
    return false;
  }
  // fmod keeps the sign of the angle, so a negative one needs a full turn added: 7.0 becomes about
  // 0.717 and -1.0 about 5.283. A negative whole turn ends at 2*pi, not 0.
  if (angle > Oda2PI)
    angle = std::fmod(angle, Oda2PI);
  else if (angle < 0.0)
    angle = std::fmod(angle, Oda2PI) + Oda2PI;
  return true;
}
