/*
 * Reads legacy scenes from the extended data of their holder block references. The reader creates
 * a scene, fills it item by item and returns it, or returns null when the holder turns out to be
 * something else. Since fields are stored as the walk proceeds, a record that breaks off leaves
 * the later ones at their defaults. The collector narrows the holders by name first and then reads
 * each in full.
 */
#include "legacyrender/OdAveScene.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/viewports/OdDbViewTable.h"
#include "legacyrender/OdAveObjectAccess.h"
#include "legacyrender/OdAveXData.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdAveScene, OdRxObject, OdAveScene)

namespace {

// Items 1 to 6 and the handle list; false when the scene is a render option record.
bool readSceneItems(const OdResBuf* cursor, OdAveSceneImpl& scene, OdDbDatabase* database) {
  // The fixed order is 1002, 1070, 1000 name, 1000 view name, 1002, 1070 and then the handles. The
  // cursor is a copy, so the caller's chain pointer does not move.
  odAveExpectNext(1002, cursor);
  odAveExpectNext(1070, cursor);
  scene.name = odAveExpectNext(1000, cursor)->getString();
  if (odAveIsRenderOptionName(scene.name)) return false;
  const OdString viewName = odAveExpectNext(1000, cursor)->getString();
  // The view table is opened only when a view is named, so a scene without one keeps a null view
  // id.
  if (!viewName.isEmpty()) {
    const OdDbObjectPtr object = database->idOfViewTable().safeOpenObject();
    auto* views = dynamic_cast<OdDbViewTable*>(object.get());
    if (!views) throw OdError(eNotThatKindOfClass);
    scene.viewId = views->getAt(viewName);
  }
  odAveExpectNext(1002, cursor);
  // Only a value of 0 is followed by reading the handles. Any other value ends the reading with an
  // empty object list, and the scene is still valid.
  if (odAveExpectNext(1070, cursor)->getInt16() != 0) return true;
  // Looks ahead before stepping, so the end of the list is no error. With 1005, 1005, 1002
  // remaining, two objects are added and the walk stops before the 1002.
  while (cursor->next() && cursor->next()->restype() == 1005)
    scene.listedObjects.push_back(
        database->getOdDbObjectId(odAveExpectNext(1005, cursor)->getHandle()));
  return true;
}

}  // namespace

OdAveScenePtr odAveReadScene(const OdDbObjectId& holderId) {
  OdDbObjectPtr object;
  if (holderId.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) return OdAveScenePtr();
  auto* holder = dynamic_cast<OdDbBlockReference*>(object.get());
  // The cast gives null for an object that is no block reference, and odAveXData answers null for
  // a null holder, so the next test covers both cases.
  const OdResBufPtr chain = odAveXData(holder, odave::kRenderApp);
  if (chain.isNull()) return OdAveScenePtr();
  OdAveScenePtr scene = OdAveScene::createObject();
  scene->m_data.holderId = holderId;
  try {
    if (!readSceneItems(chain.get(), scene->m_data, holder->hostDatabase())) return OdAveScenePtr();
  } catch (const OdError& error) {
    // A short record is accepted with what it gave, but a failure such as a view table of the
    // wrong kind goes on to the caller.
    if (error.code() != eInvalidResBuf) throw;
  }
  return scene;
}

void odAveCollectScenes(OdDbDatabase* database, std::vector<OdRxObjectPtr>& scenes) {
  scenes.clear();
  OdDbObjectIdArray holders;
  odAveCollectSceneHolders(database, holders);
  for (const OdDbObjectId& id : holders) {
    OdAveScenePtr scene = odAveReadScene(id);
    if (!scene.isNull()) scenes.push_back(OdRxObjectPtr(scene.get()));
  }
}
