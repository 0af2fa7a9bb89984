/*
 * Finds the block references that serve as holders of lights, scenes and materials, and reads
 * their names. The collectors share one helper that looks a block up by name and lists its direct
 * references. Scene holders are also filtered by name, because render option records sit on
 * references of the same block. The name readers answer with an empty string where a holder has no
 * usable name, so collecting goes on past such holders.
 */
#include "legacyrender/OdAveObjectAccess.h"
#include <algorithm>
#include <array>
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "legacyrender/OdAveXData.h"
#include "platform/kernel/OdError.h"

namespace {

// The direct, not erased references of the named block; false when there is no such block.
bool referencesOf(OdDbDatabase* database, const OdChar* blockName, OdDbObjectIdArray& ids) {
  // Opening through odAveOpenAs throws if the table cannot be opened, so only a missing block is
  // reported as false.
  const OdSmartPtr<OdDbBlockTable> table = odAveOpenAs<OdDbBlockTable>(database->idOfBlockTable());
  const OdDbObjectId blockId = table->getAt(OdString(blockName));
  if (blockId.isNull()) return false;
  const OdSmartPtr<OdDbBlockTableRecord> block = odAveOpenAs<OdDbBlockTableRecord>(blockId);
  OdDbObjectIdArray references;
  block->getBlockReferenceIds(references, true);
  // Cleared only once the block is known to exist. When it does not, the caller's array keeps its
  // contents, so callers should pass an empty one.
  ids.clear();
  for (const OdDbObjectId& id : references)
    if (!id.isErased()) ids.push_back(id);
  return true;
}

}  // namespace

// Extended data can only be attached under an application name that the drawing has registered, so
// this belongs before any such data is written.
void odAveRegisterAppNames(OdDbDatabase* database) {
  for (const OdChar* name :
       {u"AVE_ENTITY_MATERIAL", u"AVE_FINISH", u"AVE_GLOBAL", u"AVE_MATERIAL", u"AVE_RENDER"})
    database->addRegisteredApplication(OdString(name));
}

void odAveCollectLightHolders(OdDbDatabase* database, OdDbObjectIdArray& overhead,
                              OdDbObjectIdArray& direct, OdDbObjectIdArray& spot) {
  // The three results are ignored because a drawing may lack any of these blocks; the array of a
  // missing block is left as it was.
  referencesOf(database, odave::kOverheadBlock, overhead);
  referencesOf(database, odave::kDirectBlock, direct);
  referencesOf(database, odave::kSpotBlock, spot);
}

void odAveCollectSceneHolders(OdDbDatabase* database, OdDbObjectIdArray& ids) {
  if (!referencesOf(database, odave::kSceneBlock, ids)) return;
  // Survivors go to a second array, since the first is being iterated. An empty name drops option
  // records, unnamed references and records too short to hold a name.
  OdDbObjectIdArray scenes;
  for (const OdDbObjectId& id : ids)
    if (!odAveReadSceneHolderName(id).isEmpty()) scenes.push_back(id);
  ids = scenes;
}

void odAveCollectMaterialHolders(OdDbDatabase* database, OdDbObjectIdArray& ids) {
  referencesOf(database, odave::kMaterialBlock, ids);
}

OdString odAveReadHolderName(const OdDbObjectId& holderId) {
  OdDbObjectPtr object;
  if (holderId.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) return OdString();
  if (!dynamic_cast<OdDbBlockReference*>(object.get())) return OdString();
  const OdResBufPtr chain = odAveXData(object.get(), odave::kRenderApp);
  if (chain.isNull()) return OdString();
  const OdResBuf* cursor = chain.get();
  try {
    // The record goes 1002, 1070, 1000, and the name is the third item after the application item.
    // A different order raises eInvalidResBuf, which is turned into an empty name below.
    odAveExpectNext(1002, cursor);
    odAveExpectNext(1070, cursor);
    return odAveExpectNext(1000, cursor)->getString();
  } catch (const OdError& error) {
    if (error.code() != eInvalidResBuf) throw;
    return OdString();
  }
}

bool odAveIsRenderOptionName(const OdString& name) {
  // The render option records share the scene block; their numbers (1, 3 to 9) play no part.
  static const std::array<const OdChar*, 8> kNames = {u"Pref",      u"Full Opt",  u"Quick Opt",
                                                      u"Scanl Opt", u"Raytr Opt", u"RFile Opt",
                                                      u"Fog Opt",   u"BG Opt"};
  // The comparison is exact: "Fog Opt" is an option record, while "FOG OPT" counts as a scene
  // name.
  return std::any_of(kNames.begin(), kNames.end(),
                     [&](const OdChar* option) { return name == OdString(option); });
}

OdString odAveReadSceneHolderName(const OdDbObjectId& holderId) {
  OdString name = odAveReadHolderName(holderId);
  return odAveIsRenderOptionName(name) ? OdString() : name;
}

OdRxArrayIteratorPtr odAveNewObjectIterator(
    std::shared_ptr<const std::vector<OdRxObjectPtr>> objects) {
  return OdRxArrayIterator::create(std::move(objects));
}
