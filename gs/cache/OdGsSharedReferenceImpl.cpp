/*
 * Splits an insert's transform into placement and scales, finds the copy for its key, and fills
 * and plays that copy. odGsTryMakeShared ties an insert to a definition; the insert's update then
 * fills the definition for a viewport only if it is not valid there, and display plays it under
 * the insert's own placement. Validity is kept per viewport in the definition, so one insert's
 * fill serves the others. In a parallel regeneration the fill must be claimed first and the claim
 * ended afterwards.
 */
#include "gs/cache/OdGsSharedReferenceImpl.h"
#include <cmath>
#include <cstdint>
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsScopeExit.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsRegenSharedData.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "platform/ge/OdGeGbl.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdThreadsCounter.h"

namespace {
constexpr double kSharedKeyTolerance = 1e-10;

int sharedKeyCompare(std::uintptr_t a, std::uintptr_t b) { return a < b ? -1 : (b < a ? 1 : 0); }
int sharedKeyCompare(const OdDbStub* a, const OdDbStub* b) {
  // Ids are ordered by address, which is enough to tell keys apart but gives an order that means
  // nothing beyond this run.
  return sharedKeyCompare(reinterpret_cast<std::uintptr_t>(a), reinterpret_cast<std::uintptr_t>(b));
}
// Scales come from computed axis lengths, so rounding must not split a copy in two: 2.0 and
// 2.00000000003 compare equal, while 2.0 and 2.001 do not.
int sharedKeyCompareDouble(double a, double b) {
  if (std::fabs(a - b) <= kSharedKeyTolerance) return 0;
  return a < b ? -1 : 1;
}
}  // namespace

// ---- the key ----------------------------------------------------------------------------------

bool BlockSharingKey::operator<(const BlockSharingKey& other) const {
  // The cheap words first: most keys part there, and the id arrays are compared only on a tie.
  const int words[] = {
      sharedKeyCompare(contextId, other.contextId),
      sharedKeyCompare(layer, other.layer),
      sharedKeyCompare(linetype, other.linetype),
      sharedKeyCompare(color, other.color),
      sharedKeyCompare(lineweight, other.lineweight),
      sharedKeyCompare(material, other.material),
      sharedKeyCompare(transparency, other.transparency),
      sharedKeyCompareDouble(linetypeScale, other.linetypeScale),
      sharedKeyCompareDouble(scale[0], other.scale[0]),
      sharedKeyCompareDouble(scale[1], other.scale[1]),
      sharedKeyCompareDouble(scale[2], other.scale[2]),
      sharedKeyCompare(plotStyleType, other.plotStyleType),
      sharedKeyCompare(plotStyleId, other.plotStyleId),
  };
  for (int word : words)
    if (word != 0) return word < 0;
  // Ids are compared pairwise up to the shorter length; if those all tie, the shorter list sorts
  // first, so {A} comes before {A, B}.
  const std::size_t common = std::min(nestingIds.size(), other.nestingIds.size());
  for (std::size_t i = 0; i < common; ++i)
    if (const int c = sharedKeyCompare(nestingIds[i], other.nestingIds[i]); c != 0) return c < 0;
  return nestingIds.size() < other.nestingIds.size();
}

// ---- the placement ----------------------------------------------------------------------------

bool OdGsPlacement::decompose(const OdGeMatrix3d& transform, OdGsPlacement& out) {
  // The last row must be exactly 0, 0, 0, 1, since an origin, axes and scales cannot express a
  // projection.
  if (transform(3, 0) != 0.0 || transform(3, 1) != 0.0 || transform(3, 2) != 0.0 ||
      transform(3, 3) != 1.0)
    return false;
  OdGePoint3d origin;
  OdGeVector3d axes[3];
  transform.getCoordSystem(origin, axes[0], axes[1], axes[2]);
  const OdGeTol& tol = OdGeContext::gTol;
  for (int i = 0; i < 3; ++i) {
    const double length = axes[i].length();
    // Written as a negated comparison so that a NaN length is refused too. The scales are stored
    // as the loop runs, so after a false return the caller must not use what is in out.
    if (!(length > 1e-300) || length <= tol.equalVector()) return false;
    // A mirror stays in the unit axis and not in the scale: the axis (-2, 0, 0) gives scale 2 and
    // axis (-1, 0, 0).
    axes[i] /= length;
    out.scale[i] = length;
  }
  // The axes have unit length here, so each product is the cosine of the angle between two of
  // them. A shear with axes (1, 0, 0) and (1, 1, 0) gives about 0.707 and is refused.
  if (std::fabs(axes[0].dotProduct(axes[1])) > tol.equalPoint() ||
      std::fabs(axes[0].dotProduct(axes[2])) > tol.equalPoint() ||
      std::fabs(axes[1].dotProduct(axes[2])) > tol.equalPoint())
    return false;
  out.origin = origin;
  out.xAxis = axes[0];
  out.yAxis = axes[1];
  out.zAxis = axes[2];
  return true;
}

OdGeMatrix3d OdGsPlacement::matrix() const {
  OdGeMatrix3d placed;
  placed.setCoordSystem(origin, xAxis, yAxis, zAxis);
  return placed;
}

// Scales go first and the placement second, so matrix() * scaleMatrix() gives back the decomposed
// transform.
OdGeMatrix3d OdGsPlacement::scaleMatrix() const {
  OdGeMatrix3d scaled;
  for (unsigned i = 0; i < 3; ++i) scaled[i][i] = scale[i];
  return scaled;
}

// ---- the shared copy --------------------------------------------------------------------------

OdGsSharedRefDefinition::OdGsSharedRefDefinition(OdGsBaseModel* model)
    : m_list(OdRxObjectImpl<OdGsReferenceImpl>::createObject(model, true)) {}

void OdGsSharedRefDefinition::update(OdGsUpdateContext& ctx, OdGsBlockNode* blockNode,
                                     const OdGiDrawable* block) {
  const int viewportId = ctx.viewportId();
  m_list->update(ctx, blockNode, block);
  // An aborted or incomplete fill leaves the viewport without its valid mark, so a later update
  // fills the copy again instead of playing part of it.
  if (ctx.vectorizer().regenAborted() || !(m_list->implFlags() & OdGsReferenceImpl::kListComplete))
    return;
  OdGeExtents3d extents;
  OdGeExtents3d box;
  for (OdGsEntityNode* node = m_list->firstNode(); node; node = node->nextEntity())
    if (node->extents(box)) extents.addExt(box);
  // The boxes are gathered before the lock is taken, which keeps it held only while the results
  // are stored.
  OdMutexAutoLock lock(lockIfShared());
  m_extents = extents;
  m_awareFlags.setAwareFlagsAt(viewportId, 0);
  m_awareFlags.setValidAt(true, viewportId);
}

OdMutex* OdGsSharedRefDefinition::lockIfShared() {
  return odThreadsCounter().count() >= 2 ? &m_lock : nullptr;
}

OdGsSharedRefDefinition::Claim OdGsSharedRefDefinition::claimRegeneration(int viewportId) {
  OdMutexAutoLock lock(lockIfShared());
  // The queued bit is tested ahead of validity: update() marks the viewport valid before the claim
  // ends, and until then other callers still get kTaken.
  if (m_definitionFlags.load(std::memory_order_acquire) & kRegenerationQueued) return Claim::kTaken;
  if (m_awareFlags.isValidAt(viewportId)) return Claim::kValid;
  // Taken by one thread only, also before the kernel counts the others.
  const OdUInt32 before =
      m_definitionFlags.fetch_or(kRegenerationQueued, std::memory_order_acq_rel);
  return (before & kRegenerationQueued) ? Claim::kTaken : Claim::kClaimed;
}

void OdGsSharedRefDefinition::endRegeneration() {
  OdMutexAutoLock lock(lockIfShared());
  // Clears the queued bit alone, so kRemovedFromBlock survives. It also has to run after a fill
  // that failed, or every later claim would return kTaken.
  m_definitionFlags.fetch_and(~OdUInt32(kRegenerationQueued), std::memory_order_acq_rel);
}

void OdGsSharedRefDefinition::display(OdGsDisplayContext& ctx, bool highlightWhole) {
  m_list->display(ctx, highlightWhole);
}

bool OdGsSharedRefDefinition::invalidate(OdGsContainerNode* parent, OdGsViewImpl* view,
                                         OdUInt32 mask) {
  m_list->invalidate(parent, view, mask);
  if (!view) {
    m_awareFlags.invalidateAll();
    return true;
  }
  OdGsEntityNode* first = m_list->firstNode();
  const int viewportId = first ? view->localViewIdIn(first->baseModel()) : -1;
  if (!m_awareFlags.isUnsetAt(viewportId)) m_awareFlags.setValidAt(false, viewportId);
  return true;
}

// The valid marks have to go together with the nodes: an insert's update returns early for a
// viewport still marked valid, and the emptied list would then never be refilled.
bool OdGsSharedRefDefinition::releaseForBlockChange() {
  m_list->releaseNodes();
  m_awareFlags.clear();
  m_extents = OdGeExtents3d();
  return false;
}

void OdGsSharedRefDefinition::forgetViewport(int viewportId) {
  m_list->forgetViewport(viewportId);
  if (!m_awareFlags.isUnsetAt(viewportId)) m_awareFlags.setValidAt(false, viewportId);
}

// ---- an insert's hold on the copy -------------------------------------------------------------

void OdGsSharedReferenceImpl::update(OdGsUpdateContext& ctx, OdGsBlockNode* blockNode,
                                     const OdGiDrawable* block) {
  m_retryAsOwn = false;
  if (m_definition.isNull()) return;
  const bool parallel = ctx.sharedData() && ctx.sharedData()->parallelContext();
  // Outside a parallel regeneration a plain look at the valid mark is enough; otherwise the test
  // is left to claimRegeneration, which makes it under the definition's lock.
  if (!parallel && m_definition->awareFlags().isValidAt(ctx.viewportId())) return;
  bool claimed = false;
  if (parallel) {
    switch (m_definition->claimRegeneration(ctx.viewportId())) {
      case OdGsSharedRefDefinition::Claim::kValid:
        return;
      case OdGsSharedRefDefinition::Claim::kTaken:
        m_retryAsOwn = true;
        return;
      case OdGsSharedRefDefinition::Claim::kClaimed:
        claimed = true;
        break;
    }
  }
  // Declared before the transform guard and so run after it: the claim ends only once the fill is
  // over and the vectorizer's transforms are restored.
  OnScopeExit release{[this, claimed] {
    if (claimed) m_definition->endRegeneration();
  }};
  // The copy is drawn at the block's origin with the insert's scales alone; the placement is
  // applied whenever it is played.
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  // The world-to-model matrix cancels the transform the insert is being drawn under, so only the
  // scales remain in what the copy records.
  vectorizer.beginModelTransform(vectorizer.worldToModelMatrix() * m_placement.scaleMatrix());
  vectorizer.pushCacheTransform(m_placement.matrix(), OdGsBaseVectorizer::kCacheRegeneration);
  ctx.beginSharedCopyFill();
  OnScopeExit end{[&vectorizer, &ctx] {
    ctx.endSharedCopyFill();
    vectorizer.popCacheTransform();
    vectorizer.endModelTransform();
  }};
  m_definition->update(ctx, blockNode, block);
}

void OdGsSharedReferenceImpl::display(OdGsDisplayContext& ctx, bool highlightWhole) {
  if (m_definition.isNull()) return;
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  vectorizer.pushCacheTransform(m_placement.matrix(), OdGsBaseVectorizer::kCacheDisplay);
  OnScopeExit pop{[&vectorizer] { vectorizer.popCacheTransform(); }};
  m_definition->display(ctx, highlightWhole);
}

bool OdGsSharedReferenceImpl::invalidate(OdGsContainerNode* parent, OdGsViewImpl* view,
                                         OdUInt32 mask) {
  if (m_definition.isNull()) return false;
  // A change seen by one view only makes the shared copy stale there, and the insert keeps its
  // hold on it.
  if (view) return m_definition->invalidate(parent, view, mask);
  // The insert changed: it chooses again, and finds the copy again when nothing that tells
  // copies apart changed.
  m_definition = nullptr;
  return false;
}

void OdGsSharedReferenceImpl::forgetViewport(int viewportId) {
  if (!m_definition.isNull()) m_definition->forgetViewport(viewportId);
}

// ---- choosing to share ------------------------------------------------------------------------

OdGsSharedReferenceImplPtr odGsTryMakeShared(OdGsUpdateContext& ctx, OdGsBlockNode& blockNode) {
  OdGsBaseVectorizer& vectorizer = ctx.vectorizer();
  if (vectorizer.isClipping()) return OdGsSharedReferenceImplPtr();
  OdGsPlacement placement;
  if (!OdGsPlacement::decompose(vectorizer.modelToWorldMatrix(), placement))
    return OdGsSharedReferenceImplPtr();
  const OdGiSubEntityTraitsData& traits = vectorizer.effectiveTraits();
  BlockSharingKey key;
  key.layer = traits.layer;
  key.linetype = traits.lineType;
  key.color = traits.color.color();
  key.lineweight = static_cast<OdUInt32>(traits.lineWeight);
  key.linetypeScale = traits.lineTypeScale;
  key.material = traits.material;
  key.transparency = traits.transparency;
  // Named and table plot styles alike: a copy never serves an insert drawn with another.
  key.plotStyleType = static_cast<OdUInt32>(traits.plotStyleNameType);
  key.plotStyleId = traits.plotStyleNameId;
  // Scales are part of the key because they are drawn into the copy; origin and axes are not.
  // Inserts at (0, 0, 0) and (10, 5, 0), both scaled by 2, can share a copy, but one scaled by 3
  // needs another.
  for (int i = 0; i < 3; ++i) key.scale[i] = placement.scale[i];
  OdGsSharedRefDefinitionPtr definition = blockNode.findOrCreateDefinition(key);
  return OdRxObjectImpl<OdGsSharedReferenceImpl>::createObject(std::move(definition), placement);
}
