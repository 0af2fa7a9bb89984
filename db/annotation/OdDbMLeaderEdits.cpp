// Edits of a multileader's leaders in the current context: break records of lines and dog-legs,
// and moving parts of it by an offset. Edits leave the layout to the close.
#include <algorithm>
#include "db/annotation/OdDbMLeader.h"
#include "platform/kernel/OdError.h"

OdResult OdDbMLeader::storeLeaderLineBreaks(int lineIndex,
                                            const std::vector<OdMLeaderBreak>& breaks) {
  assertWriteEnabled();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(this);
  for (OdMLeaderRoot& root : impl->currentContext(this).roots)
    for (OdMLeaderLine& line : root.lines) {
      if (line.index != lineIndex) continue;
      // The stored vertices and the root's connection point, which ends every line.
      const auto vertexCount = OdInt32(line.vertices.size() + 1);
      for (const OdMLeaderBreak& gap : breaks)
        if (gap.segment < 0 || gap.segment >= vertexCount) return eInvalidInput;
      line.breaks = breaks;
      return eOk;
    }
  return eInvalidIndex;
}

OdResult OdDbMLeader::storeRootDoglegBreaks(int rootIndex, const std::vector<OdGePoint3d>& starts,
                                            const std::vector<OdGePoint3d>& ends) {
  assertWriteEnabled();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(this);
  std::vector<OdMLeaderRoot>& roots = impl->currentContext(this).roots;
  const auto root =
      std::find_if(roots.begin(), roots.end(),
                   [rootIndex](const OdMLeaderRoot& each) { return each.index == rootIndex; });
  if (root == roots.end()) return eInvalidIndex;
  if (starts.size() != ends.size()) return eInvalidInput;
  root->doglegBreaks.clear();
  for (std::size_t i = 0; i < starts.size(); ++i)
    root->doglegBreaks.emplace_back(starts[i], ends[i]);
  return eOk;
}

void OdDbMLeader::moveParts(const OdGeVector3d& offset, MoveParts part) {
  assertWriteEnabled();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(this);
  impl->m_pendingUpdate = OdDbMLeaderImpl::kPendingLayout;
  OdMLeaderContext& context = impl->currentContext(this);
  const OdGeVector3d normal = context.planeNormal();
  const OdGeVector3d inPlane = offset - normal * offset.dotProduct(normal);
  for (OdMLeaderRoot& root : context.roots) {
    root.connection += inPlane;
    if (part == kMoveContent) continue;
    for (OdMLeaderLine& line : root.lines)
      for (std::size_t i = part == kMoveAllButArrowheads ? 1 : 0; i < line.vertices.size(); ++i)
        line.vertices[i] += inPlane;
  }
  context.contentBasePoint += inPlane;
  if (context.text) context.text->location += inPlane;
  if (context.block) {
    context.block->location += inPlane;
    // The drawn placement goes with the position it was made from.
    context.block->transform = OdGeMatrix3d::translation(inPlane) * context.block->transform;
  }
}
