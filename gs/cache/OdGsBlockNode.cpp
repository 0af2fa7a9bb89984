#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsBaseModel.h"

OdGsBlockNode::OdGsBlockNode(OdGsBaseModel* model, OdDbStub* blockId)
    : OdGsNode(model, nullptr), m_blockId(blockId) {}

void OdGsBlockNode::invalidate(OdGsContainerNode*, OdGsViewImpl* view, OdUInt32) {
  if (view) return;
  baseModel()->invalidateDependentsOf(*this);
}
