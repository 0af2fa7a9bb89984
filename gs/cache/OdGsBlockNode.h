// The cache node of a block definition. Inserts are cached as plain entities whose recordings
// hold the block's contents, so a change inside the block must reach every recording that drew
// it: the node stands for the block among the things an entity's recording depends on, and
// invalidating it drops exactly those recordings (nested blocks included, as an insert's
// recording meets every block it draws).
#pragma once

#include "gs/cache/OdGsNode.h"

class OdGsBlockNode : public OdGsNode {
 public:
  OdGsBlockNode(OdGsBaseModel* model, OdDbStub* blockId);

  int nodeKind() const override { return kBlockNode; }
  // Without a view: the block changed, and what was drawn of it is dropped. A view changes
  // nothing the block holds.
  void invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;

  OdDbStub* blockId() const { return m_blockId; }

 private:
  OdDbStub* m_blockId;
};
