/*
 * Ties a shape to its space and collector; the owner may be null once the space is gone.
 */
#include "gi/clipengine/ClipShape.h"
#include "gi/clipengine/ClipSectionCollector.h"
#include "gi/clipengine/ClipSpace.h"

namespace ExClip {

ClipShape::ClipShape(ClipSpace* owner)
    : m_owner(owner), m_collector(std::make_unique<ClipSectionCollector>()) {}

// Defined here because destroying the collector needs its complete type.
ClipShape::~ClipShape() = default;

void ClipShape::setTolerance(const ClipTolerance& tolerance, const ClipTolerance* second) {
  if (m_owner && m_owner->logger()) m_owner->logger()->setTolerance(this, tolerance, second);
  m_toleranceSetting = tolerance;
}

}  // namespace ExClip
