// OdEntitySeqEndContainer: the list of entities an entity owns (the attributes of an insert),
// closed by a SEQEND entity. It holds ids only; the owned entities live in the database with the
// owner as their owner. This is the least the block reference needs of the owned-entity list:
// adding, forward iteration without erased entries, the SEQEND entity and the DWG id lists.
#pragma once

#include <functional>
#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectIterator.h"
#include "db/core/entity/OdEntityContainer.h"
#include "platform/filers/OdDbObjectId.h"

class OdDbAuditInfo;
class OdDbDwgFiler;
class OdRxClass;

class OdEntitySeqEndContainer : public OdEntityContainer {
 public:
  // The owned entities, database-resident or held by a free-standing owner.
  void forEachOwnedEntity(const std::function<void(OdDbEntity*)>& apply) const override;
  bool ownsNothing() const override { return m_ids.empty() && m_held.empty(); }
  // The owned ids in order (erased ones included).
  const std::vector<OdDbObjectId>& ownedIds() const { return m_ids; }
  OdDbObjectId seqEndId() const { return m_seqEndId; }
  void setSeqEndId(const OdDbObjectId& id) { m_seqEndId = id; }
  // Gives back the room the list grew beyond its entries: a read list is complete at its SEQEND,
  // and a polyline of a million vertices would otherwise keep up to as many ids unused.
  void releaseUnusedRoom() { m_ids.shrink_to_fit(); }
  // True when there is an owned entry or a SEQEND id.
  bool hasContents() const { return !m_ids.empty() || !m_seqEndId.isNull(); }
  // The ids that are not erased, in order.
  std::vector<OdDbObjectId> liveIds() const;
  // The owned entities as an object iterator: over their ids, or over the held entities of a
  // free-standing owner.
  OdDbObjectIteratorPtr newIterator(bool fromStart = true, bool skipErased = true) const;

  // Appends an entity: a database-resident owner makes it resident with the owner as owner (an
  // entity of another database gives 40); a free-standing owner keeps the entity alive itself.
  // Answers the entity's id (null for a free-standing owner).
  OdDbObjectId addOwnedEntity(OdDbObject* owner, OdDbObject* entity);
  // The free-standing entities kept for a free-standing owner.
  const std::vector<OdDbObjectPtr>& heldEntities() const { return m_held; }

  // The ids through a DWG filer: a file of version 23 or older keeps only the first and the last
  // owned id; later versions and in-memory filers a 32-bit count and the ids. Then the SEQEND id.
  // Owned ids are hard owners.
  void writeDwgIds(OdDbDwgFiler* filer) const;
  void readDwgIds(OdDbDwgFiler* filer);
  // The first and last ids of an old file, kept until the loader fills the list from the entity
  // chain between them.
  OdDbObjectId firstId() const { return m_firstId; }
  OdDbObjectId lastId() const { return m_lastId; }

  void clear();

  // ---- walking and editing the list ----
  // The first live entry (null id when none); then each next live entry, the SEQEND after the
  // last one, and the null id after the SEQEND. Null and erased entries are passed over.
  OdDbObjectId firstOwnedId() const;
  OdDbObjectId nextOwnedId(const OdDbObjectId& id) const;
  // The number of live entries before the entry of `id`; -1 when it is not listed.
  int liveIndexOf(const OdDbObjectId& id) const;
  // Inserts right after the entry of `existing` (at the front for a null id, at the end when
  // `existing` is not listed), with the rules of addOwnedEntity. Answers the entity's id.
  OdDbObjectId insertOwnedEntityAfter(OdDbObject* owner, const OdDbObjectId& existing,
                                      OdDbObject* entity);
  // Takes the entry of that object out of the list.
  void removeId(const OdDbObjectId& id);

  // ---- SEQEND and audit ----
  // Makes the SEQEND of a database-resident, live owner when it has none: the SEQEND takes the
  // owner's properties and the owner as its owner.
  void ensureSeqEnd(OdDbObject* owner);
  // Entries listed twice and entries of a class `allowed` refuses are reported (and, when the
  // audit fixes, replaced by the null id, so the list keeps its length); then a missing or
  // unreadable SEQEND, unless `seqEndRequired` is false and there is none, is reported and made
  // anew. Answers the number of errors found.
  int audit(OdDbObject* owner, OdDbAuditInfo* auditInfo,
            const std::function<bool(const OdRxClass*)>& allowed, bool seqEndRequired = true);

  // The owner's audit and after-load step, by the owner's kind: the polylines and meshes own
  // their vertex classes (and face records) and always end in a SEQEND; a block reference owns
  // attributes and needs a SEQEND only while it has some.
  void auditOwned(OdDbObject* owner, OdDbAuditInfo* auditInfo) override;
  void finishLoad(OdDbObject* owner, int fileVersion) override;
  bool nothingToFinish(const OdDbObject* owner) const override;

 private:
  std::vector<OdDbObjectId> m_ids;
  std::vector<OdDbObjectPtr> m_held;
  OdDbObjectId m_seqEndId;
  OdDbObjectId m_firstId;
  OdDbObjectId m_lastId;
};
