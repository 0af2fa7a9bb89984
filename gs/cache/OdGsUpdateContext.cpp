#include "gs/cache/OdGsUpdateContext.h"
#include "gs/cache/OdGsEntityNode.h"

void OdGsUpdateContext::resetAccumulation() {
  m_awareFlags = 0;
  m_extents = OdGeExtents3d();
  m_maxLineweight = 0;
  m_failedNodes = 0;
}

void OdGsUpdateContext::mergeNode(const OdGsEntityNode& node) {
  OdGeExtents3d box;
  if (node.extents(box)) m_extents.addExt(box);
  if (node.maxLineweight() > m_maxLineweight) m_maxLineweight = node.maxLineweight();
}
