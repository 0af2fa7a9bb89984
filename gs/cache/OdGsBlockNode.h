// The cache node of a block definition. Inserts are cached as plain entities whose recordings
// hold the block's contents, so a change inside the block must reach every recording that drew
// it: the node stands for the block among the things an entity's recording depends on, and
// invalidating it drops exactly those recordings (nested blocks included, as an insert's
// recording meets every block it draws).
#pragma once

#include "gs/cache/OdGsNode.h"

class OdRxObject;

class OdGsBlockNode : public OdGsNode {
 public:
  enum BlockFlags : OdUInt32 {
    // Whether the block shows an external drawing has been asked since the node was made, or
    // since that drawing was unloaded (a drawing loaded again is watched again).
    kBlockExternalChecked = 0x100,
  };

  OdGsBlockNode(OdGsBaseModel* model, OdDbStub* blockId);

  int nodeKind() const override { return kBlockNode; }
  // Without a view: the block changed, and what was drawn of it is dropped. A view changes
  // nothing the block holds.
  void invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;

  OdDbStub* blockId() const { return m_blockId; }
  // The loaded external drawing the block shows, or null. Compared, never opened.
  const OdRxObject* externalDatabase() const { return m_externalDatabase; }
  void setExternalDatabase(const OdRxObject* database) { m_externalDatabase = database; }

 private:
  OdDbStub* m_blockId;
  const OdRxObject* m_externalDatabase = nullptr;
};
