/*
 * Walks the group dictionary and erases the unnamed groups whose member list is empty; a null
 * database or an absent dictionary ends it quietly.
 */
#include "db/objects/OdDbGroupAfterLoad.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/OdDbGroup.h"
#include "db/symboltables/OdDbDictionary.h"

void odDbGroupsAfterLoad(OdDbDatabase* db) {
  if (!db) return;
  OdDbObjectPtr dictionary = db->idOfGroupDictionary(false).openObject(OdDb::kForWrite);
  const OdDbDictionary* groups = OdDbDictionary::cast(dictionary.get()).get();
  if (!groups) return;
  for (const auto& [name, id] : groups->entries()) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    OdDbGroup* group = OdDbGroup::cast(object.get()).get();
    // Null and erased ids count as members here, so a group holding only those stays.
    if (group && group->isAnonymous() && group->memberIds().empty()) group->setErasedState(true);
  }
}
