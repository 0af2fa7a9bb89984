// Edits of a multileader's leaders in the current context: break records of lines and dog-legs,
// and moving parts of it by an offset. Edits leave the layout to the close.
#include <algorithm>
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdError.h"

// Lines are looked up by their own index across all roots, so the index is not a position within
// one root, and the first match ends the search. The list replaces the stored breaks whole, so an
// empty one removes them. eInvalidIndex means that no root holds such a line.
OdResult OdDbMLeader::storeLeaderLineBreaks(int lineIndex,
                                            const std::vector<OdMLeaderBreak>& breaks) {
  assertWriteEnabled();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(this);
  for (OdMLeaderRoot& root : impl->currentContext(this).roots)
    for (OdMLeaderLine& line : root.lines) {
      if (line.index != lineIndex) continue;
      // The stored vertices and the root's connection point, which ends every line.
      const auto vertexCount = OdInt32(line.vertices.size() + 1);
      // The whole list is checked before it is stored, so a rejected one leaves the line's earlier
      // breaks as they were.
      for (const OdMLeaderBreak& gap : breaks)
        if (gap.segment < 0 || gap.segment >= vertexCount) return eInvalidInput;
      line.breaks = breaks;
      return eOk;
    }
  return eInvalidIndex;
}

// starts[i] and ends[i] bound one gap in the dog-leg. Both refusals come before the old breaks are
// cleared, so a failed call changes none of them, and two empty lists leave the dog-leg unbroken.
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

// Connections and content move whatever the part; it decides only which line vertices follow.
// kMoveContent leaves them all in place, kMoveAllButArrowheads holds back vertex 0, where the
// arrowhead sits, and any other value moves whole lines. With kMoveAll, turnCrossed has no effect.
void OdDbMLeader::moveParts(const OdGeVector3d& offset, MoveParts part, bool turnCrossed) {
  assertWriteEnabled();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(this);
  const bool turnNow = turnCrossed && part != kMoveAll;
  if (!turnNow) impl->m_pendingUpdate = OdDbMLeaderImpl::kPendingLayout;
  OdMLeaderContext& context = impl->currentContext(this);
  const OdGeVector3d normal = context.planeNormal();
  // Takes out the share of the offset along the normal, so the multileader keeps to its plane:
  // with normal (0,0,1), an offset of (3,4,5) moves the parts by (3,4,0).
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
  // Turning has to see the moved connections and vertices, so it follows all the moves, and the
  // layout is marked pending only after it.
  if (turnNow) {
    impl->turnCrossedLeaders(this, context, false);
    impl->m_pendingUpdate = OdDbMLeaderImpl::kPendingLayout;
  }
}

OdGePoint3d OdDbMLeader::contentConnectionPoint(const OdGeVector3d& direction) const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  OdMLeaderContext& context = m.currentContext(this);
  OdGeExtents3d extents;
  if (context.hasBlock && context.block) {
    const OdDbEntityPtr reference = m.makeContentBlockReference(this, context, nullptr);
    // Without usable extents the block's position serves as a box of no size. Its diagonal is
    // zero, so the dot product below is zero as well and that position is returned.
    if (reference.isNull() || reference->geometricExtents(extents) != eOk ||
        !extents.isValidExtents())
      extents = OdGeExtents3d(context.block->location, context.block->location);
  } else if (context.hasText && context.text) {
    OdGePoint3d corners[4];
    odMLeaderTextBoxCorners(m.makeContentMText(this, context).get(), corners);
    for (const OdGePoint3d& corner : corners) extents.addPoint(corner);
  } else {
    return OdGePoint3d::kOrigin;
  }
  const OdGePoint3d low = extents.minPoint(), high = extents.maxPoint();
  const OdGeVector3d diagonal = high - low;
  if (diagonal.dotProduct(direction) <= 0.0) return low;
  if (direction.isParallelTo(diagonal)) return low + direction.normal() * diagonal.length();
  return high;
}
