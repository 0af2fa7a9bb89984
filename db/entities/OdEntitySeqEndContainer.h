// OdEntitySeqEndContainer: the list of entities an entity owns (the attributes of an insert),
// closed by a SEQEND entity. It holds ids only; the owned entities live in the database with the
// owner as their owner. This is the least the block reference needs of the owned-entity list:
// adding, forward iteration without erased entries, the SEQEND entity and the DWG id lists.
#pragma once

#include <vector>
#include "db/core/OdDbObject.h"
#include "db/core/OdEntityContainer.h"
#include "platform/filers/OdDbObjectId.h"

class OdDbDwgFiler;

class OdEntitySeqEndContainer : public OdEntityContainer {
 public:
  // The owned entities, database-resident or held by a free-standing owner.
  void forEachOwnedEntity(const std::function<void(OdDbEntity*)>& apply) const override;
  // The owned ids in order (erased ones included).
  const std::vector<OdDbObjectId>& ownedIds() const { return m_ids; }
  OdDbObjectId seqEndId() const { return m_seqEndId; }
  void setSeqEndId(const OdDbObjectId& id) { m_seqEndId = id; }
  // True when there is an owned entry or a SEQEND id.
  bool hasContents() const { return !m_ids.empty() || !m_seqEndId.isNull(); }
  // The ids that are not erased, in order.
  std::vector<OdDbObjectId> liveIds() const;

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

 private:
  std::vector<OdDbObjectId> m_ids;
  std::vector<OdDbObjectPtr> m_held;
  OdDbObjectId m_seqEndId;
  OdDbObjectId m_firstId;
  OdDbObjectId m_lastId;
};
