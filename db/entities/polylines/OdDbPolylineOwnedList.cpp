/*
 * Finds the vertex list inside a 2D or 3D polyline, polygon mesh or polyface mesh and reads,
 * walks, counts, fills or writes it. The readers and the DWG writer first run
 * odDbPolylineLoadChain, which turns a first/last pair of ids into list entries by following each
 * entity's next link. Entries then come from two sources: ids resolved through the database, and
 * entities the list holds itself. Loading from a file instead adds entities one by one and ends
 * with the SEQEND.
 */
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include <set>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/object/OdDbStubAccess.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDbPolyFaceMesh.h"
#include "db/entities/polylines/OdDbPolygonMesh.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"
#include "platform/filers/OdDbDwgFiler.h"

// The result points into the polyline's own implementation object, so it must not outlive the
// polyline. It is also mutable although the argument is const, which lets the read functions below
// load a pending chain.
OdEntitySeqEndContainer* odDbPolylineOwnedList(const OdDbObject* polyline) {
  if (!polyline) return nullptr;
  OdDbObjectImpl* impl = polyline->impl();
  if (polyline->isKindOf(OdDb2dPolyline::desc()))
    return &static_cast<OdDb2dPolylineImpl*>(impl)->m_owned;
  if (polyline->isKindOf(OdDb3dPolyline::desc()))
    return &static_cast<OdDb3dPolylineImpl*>(impl)->m_owned;
  if (polyline->isKindOf(OdDbPolygonMesh::desc()))
    return &static_cast<OdDbPolygonMeshImpl*>(impl)->m_owned;
  if (polyline->isKindOf(OdDbPolyFaceMesh::desc()))
    return &static_cast<OdDbPolyFaceMeshImpl*>(impl)->m_owned;
  return nullptr;
}

std::vector<OdDbObjectId> odDbPolylineOwnedIds(const OdDbObject* polyline) {
  OdEntitySeqEndContainer* list = odDbPolylineOwnedList(polyline);
  if (!list) return {};
  odDbPolylineLoadChain(polyline, *list);
  return list->ownedIds();
}

std::vector<OdDbObjectPtr> odDbPolylineLiveEntities(const OdDbObject* polyline) {
  OdEntitySeqEndContainer* list = odDbPolylineOwnedList(polyline);
  if (!list) return {};
  odDbPolylineLoadChain(polyline, *list);
  std::vector<OdDbObjectPtr> entities;
  for (const OdDbObjectId& id : list->liveIds()) {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (!object.isNull()) entities.push_back(object);
  }
  for (const OdDbObjectPtr& held : list->heldEntities())
    if (!held.isNull() && !held->isMarkedErased()) entities.push_back(held);
  return entities;
}

// On the resident path `opened` stays untouched and the erased test is made on the id, since an
// erased object can still lie in memory. On the other path the result is valid only as long as
// `opened` keeps its object.
const OdDbObject* odDbObjectForRead(const OdDbObjectId& id, OdDbObjectPtr& opened) {
  if (const OdRxObject* resident = odStubResidentObject(id.stub()))
    return id.isNullOrErased() ? nullptr : static_cast<const OdDbObject*>(resident);
  opened = id.openObject(OdDb::kForRead);  // null when erased
  return opened.get();
}

void odDbForEachLiveEntity(const OdDbObject* polyline,
                           const std::function<void(const OdDbObject*)>& visit) {
  OdEntitySeqEndContainer* list = odDbPolylineOwnedList(polyline);
  if (!list) return;
  odDbPolylineLoadChain(polyline, *list);
  for (const OdDbObjectId& id : list->ownedIds()) {
    // Declared inside the loop so that each opened entity is let go before the next one is
    // fetched.
    OdDbObjectPtr opened;
    if (const OdDbObject* entity = odDbObjectForRead(id, opened)) visit(entity);
  }
  for (const OdDbObjectPtr& held : list->heldEntities())
    if (!held.isNull() && !held->isMarkedErased()) visit(held.get());
}

std::size_t odDbPolylineOwnedCount(const OdDbObject* polyline) {
  OdEntitySeqEndContainer* list = odDbPolylineOwnedList(polyline);
  if (!list) return 0;
  odDbPolylineLoadChain(polyline, *list);
  return list->ownedIds().size() + list->heldEntities().size();
}

void odDbPolylineLoadChain(const OdDbObject* polyline, OdEntitySeqEndContainer& list) {
  const OdDbObjectId first = list.firstId();
  const OdDbObjectId last = list.lastId();
  // Without a first id there is nothing to walk, and the list must keep the entries it has.
  if (first.isNull()) return;
  // Both ends and the SEQEND id are copied out before clear(), because the walk below still needs
  // them.
  const OdDbObjectId seqEnd = list.seqEndId();
  list.clear();
  list.setSeqEndId(seqEnd);
  // The list takes its entries through the owner; a polyline outside a database has no chain.
  if (!polyline->isInDatabase()) return;
  auto* owner = const_cast<OdDbObject*>(polyline);
  std::set<OdDbObjectId> taken;
  OdDbObjectId id = first;
  // The set stops loops: with links A to B to A, A and B are taken and the second A ends the walk.
  while (!id.isNull() && id != seqEnd && taken.insert(id).second) {
    // Erased entities are opened too, so an erased vertex keeps its place and the links behind it
    // stay reachable.
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true);
    auto* entity = dynamic_cast<OdDbEntity*>(object.get());
    // Every vertex names its polyline as owner: a link to anything else is damage, and taking
    // it would move an entity of another container into this list.
    if (!entity || entity->owningObjectId() != polyline->selfId()) break;
    list.addOwnedEntity(owner, entity);
    // Tested after the entity is added, so the last one is part of the list.
    if (id == last) break;
    const auto* impl = static_cast<const OdDbEntityImpl*>(entity->impl());
    id = impl->entityRare().m_links ? impl->entityRare().m_links->next : OdDbObjectId();
  }
}

void odDbPolylineWriteOwnedIds(const OdDbObject* polyline, OdEntitySeqEndContainer& list,
                               OdDbDwgFiler* filer) {
  odDbPolylineLoadChain(polyline, list);
  list.writeDwgIds(filer);
}

bool odDbPolylineAppendLoaded(OdDbObject* complexEntity, OdDbEntity* subEntity) {
  OdEntitySeqEndContainer* list = odDbPolylineOwnedList(complexEntity);
  if (!list) return false;
  // The SEQEND is kept apart from the entries. It closes the sequence, so spare room is given back
  // at this point.
  if (subEntity->isKindOf(OdDbSequenceEnd::desc())) {
    list->setSeqEndId(subEntity->selfId());
    list->releaseUnusedRoom();
  } else {
    list->addOwnedEntity(complexEntity, subEntity);
  }
  return true;
}
