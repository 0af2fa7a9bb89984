/*
 * Builds, fills and finishes the states of a regeneration's tree. A new state takes flags, path
 * and trait pointers from its parent and gets copies of its own only where a capture brings them.
 * Threads merge their totals into it under a lock. When the last reference goes, the finishing
 * thread's context returns to the parent, the continuations run and the waiting states are queued,
 * and only then is the state deleted. Children hold their parents, so a parent finishes after
 * them.
 */
#include "gs/cache/OdGsUpdateState.h"
#include <algorithm>
#include <exception>
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsMtServices.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsRegenSharedData.h"
#include "gs/cache/OdGsSharedRefLink.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "gs/cache/mt/OdGsMtContext.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdThreadsCounter.h"

namespace {
// Yields null below two counted threads, so the count has to be raised before a second thread can
// reach a state.
OdMutex* updateStateLockIfShared(OdMutex& lock) {
  return odThreadsCounter().count() >= 2 ? &lock : nullptr;
}
}  // namespace

OdGsUpdateState::OdGsUpdateState(OdGsRegenSharedData& shared) : m_shared(&shared) {}

OdGsUpdateState::OdGsUpdateState(OdGsUpdateContext& ctx, OdGsSharedDefinition* definition)
    : m_shared(ctx.sharedData()) {
  OdGsUpdateState* parent = ctx.currentState();
  m_parent = OdGsRef<OdGsUpdateState>(parent);
  m_depth = parent ? parent->depth() + 1 : 0;
  OdUInt32 flags = 0;
  if (ctx.contextOptions() & OdGsUpdateContext::kCtxRegenAlwaysOnly) flags |= kStateRegenAlwaysOnly;
  // Only these two flags pass down from the parent: one with 0x22 hands on 0x20, because owning
  // traits is a matter of the single state.
  if (parent) flags |= parent->stateFlags() & (kStateInheritedMark | kStateViewDependent);
  if (ctx.vectorizerMark()) flags |= kStateVectorizerMark;
  m_flags.store(flags, std::memory_order_release);
  if (const OdGiDrawableDesc* desc = ctx.vectorizer().currentDrawableDesc()) {
    m_pathNode.persistentId = desc->persistId;
    m_pathNode.drawableFlags = desc->nDrawableFlags;
    m_pathNode.selectionMarker = desc->nSelectionMarker;
  }
  // The path leads to the nearest enclosing element of another drawable; the root's is none.
  if (parent && !parent->isRoot()) {
    const PathElement& up = parent->pathNode();
    // A parent describing the same drawable is passed over for the element above it. The pointer
    // leads into a state that m_parent keeps alive, directly or through its own parents.
    m_pathNode.parent = up.persistentId == m_pathNode.persistentId ? up.parent : &up;
  }
  OdGsSharedRefLink* parentLink = parent ? parent->sharedRefLink() : nullptr;
  if (definition) {
    m_ownLink = std::make_unique<OdGsSharedRefLink>(parentLink, definition);
    m_sharedRefLink = m_ownLink.get();
  } else {
    m_sharedRefLink = parentLink;
  }
  if (parent) {
    // Borrowed, not copied: the objects belong to the parent or a state above it. Capturing traits
    // into their owner again replaces the object these pointers lead to.
    m_entityTraits = parent->entityTraits();
    m_byBlockTraits = parent->byBlockTraits();
  }
}

// The children hold their parents: what this state owns goes before the parent is let go.
OdGsUpdateState::~OdGsUpdateState() = default;

void OdGsUpdateState::destroy() {
  // The last reference often goes in a destructor: a continuation that fails must not end the
  // program, and is said through the shared data.
  try {
    finishState();
  } catch (const std::exception& error) {
    if (m_shared) m_shared->noteFailure(error.what());
  } catch (...) {
    if (m_shared) m_shared->noteFailure(nullptr);
  }
  // Reached after a failure too, so the state is not leaked; continuations still queued at that
  // point are dropped.
  delete this;
}

// Changes the bit atomically, so threads setting different bits do not undo each other's.
void OdGsUpdateState::setStateFlag(OdUInt32 bit, bool on) {
  if (on)
    m_flags.fetch_or(bit, std::memory_order_acq_rel);
  else
    m_flags.fetch_and(~bit, std::memory_order_acq_rel);
}

OdGsSharedDefinition* OdGsUpdateState::innermostDefinition() const {
  for (const OdGsSharedRefLink* link = m_sharedRefLink; link; link = link->parent())
    if (link->definition()) return link->definition();
  return nullptr;
}

void OdGsUpdateState::accumulate(OdUInt32 awareFlags, const OdGeExtents3d& extents,
                                 int maxLineweight) {
  OdMutexAutoLock lock(updateStateLockIfShared(m_extentsLock));
  m_accumAwareFlags |= awareFlags;
  // A thread that measured nothing brings an invalid box; its flags and lineweight still count.
  if (extents.isValidExtents()) m_accumExtents.addExt(extents);
  m_accumMaxLineweight = std::max(m_accumMaxLineweight, maxLineweight);
}

void OdGsUpdateState::ownTraits(const OdGiSubEntityTraitsData& traits) {
  m_ownTraits = std::make_unique<OdGiSubEntityTraitsData>(traits);
  m_entityTraits = m_ownTraits.get();
  setStateFlag(kStateOwnsTraits, true);
}

void OdGsUpdateState::setStateTraits(const OdGiSubEntityTraitsData* traits,
                                     const OdGiSubEntityTraitsData* byBlock, bool keepParentByBlock,
                                     const OdGeVector3d* fillPlane) {
  if (traits) {
    ownTraits(*traits);
  } else if (m_parent) {
    m_ownTraits.reset();
    m_entityTraits = m_parent->entityTraits();
    setStateFlag(kStateOwnsTraits, false);
  }
  if (byBlock && !keepParentByBlock) {
    m_ownByBlockTraits = std::make_unique<OdGiSubEntityTraitsData>(*byBlock);
    m_byBlockTraits = m_ownByBlockTraits.get();
    setStateFlag(kStateOwnsByBlockTraits, true);
  }
  if (fillPlane) {
    m_fillPlane = *fillPlane;
    setStateFlag(kStateHasFillPlane, true);
  }
}

bool OdGsUpdateState::fillPlane(OdGeVector3d& normal) const {
  if (!(stateFlags() & kStateHasFillPlane)) return false;
  normal = m_fillPlane;
  return true;
}

void OdGsUpdateState::captureDrawing(const OdGsBaseVectorizer& vectorizer) {
  OdGeVector3d normal;
  const bool hasFillPlane = vectorizer.currentFillPlane(normal);
  setStateTraits(&vectorizer.setTraits(), nullptr, true, hasFillPlane ? &normal : nullptr);
  // Handled here and not by setStateTraits, where null would leave the parent's ByBlock traits in
  // place; a drawing without any must carry none.
  if (const OdGiSubEntityTraitsData* byBlock = vectorizer.byBlockRecord()) {
    m_ownByBlockTraits = std::make_unique<OdGiSubEntityTraitsData>(*byBlock);
    m_byBlockTraits = m_ownByBlockTraits.get();
    setStateFlag(kStateOwnsByBlockTraits, true);
  } else {
    m_ownByBlockTraits.reset();
    m_byBlockTraits = nullptr;
  }
  m_drawingPath.clear();
  for (const OdGiDrawableDesc* desc = vectorizer.currentDrawableDesc(); desc; desc = desc->parent())
    m_drawingPath.push_back({desc->persistId, desc->nDrawableFlags, desc->nSelectionMarker});
  // The descriptions were followed from the innermost outward: an entity drawn in an insert was
  // stored as entity, insert and becomes insert, entity.
  std::reverse(m_drawingPath.begin(), m_drawingPath.end());
  m_drawingModes = vectorizer.modeFlags() & OdGsBaseVectorizer::kNestedDrawingModes;
  setStateFlag(kStateVectorizerMark, (m_drawingModes & OdGiBaseVectorizer::kLayerOverrides) != 0);
  setStateFlag(kStateCarriesDrawing, true);
}

// Takes no lock, unlike addPendingState, so two threads must not add continuations to one state at
// the same time.
void OdGsUpdateState::addContinuation(void* userData, Continuation callback) {
  m_continuations.emplace_back(userData, callback);
}

void OdGsUpdateState::addPendingState(OdGsRef<OdGsUpdateState> state) {
  OdMutexAutoLock lock(updateStateLockIfShared(m_pendingLock));
  m_pendingStates.push_back(std::move(state));
}

void OdGsUpdateState::finishState() {
  if (m_parent && m_shared) {
    OdGsUpdateContext* ctx = nullptr;
    if (OdGsMtContext* mt = m_shared->parallelContext())
      ctx = mt->contextOfThread(odgsCurrentThreadId());
    else
      ctx = m_shared->singleContext();
    // The continuations expect the parent's transforms and clips on the vectorizer, and the
    // finishing thread may be working elsewhere in the tree.
    if (ctx && ctx->currentState() != m_parent.get()) ctx->switchToState(m_parent.get());
  }
  // A continuation may add more: the newest runs first, whatever it adds runs after it.
  while (!m_continuations.empty()) {
    // Copied and removed before the call, since the callback may grow the vector. With A and B
    // queued, B runs first; if it adds C, C runs before A.
    const std::pair<void*, Continuation> next = m_continuations.back();
    m_continuations.pop_back();
    next.second(next.first, *this);
  }
  std::vector<OdGsRef<OdGsUpdateState>> pending;
  {
    OdMutexAutoLock lock(updateStateLockIfShared(m_pendingLock));
    // Swapped out so that the lock is no longer held while the states are queued.
    pending.swap(m_pendingStates);
  }
  if (!pending.empty() && m_shared)
    if (OdGsMtContext* mt = m_shared->parallelContext()) mt->enqueueStates(pending);
}

// ---- the root state -----------------------------------------------------------------------------

OdGsRootState::OdGsRootState(OdGsRegenSharedData& shared) : OdGsUpdateState(shared) {
  OdGsContainerNode* container = shared.rootContainer();
  // Set for the root alone; the constructor of a nested state leaves its index null.
  if (container) m_spatialIndex = container->spatialIndexForRegen();
}

void OdGsRootState::setRootStateTraits(const OdGiSubEntityTraitsData& traits,
                                       const OdGeVector3d* fillPlane,
                                       const OdGeMatrix3d& modelMatrix) {
  m_modelMatrix = modelMatrix;
  ownTraits(traits);
  if (fillPlane) {
    m_fillPlane = *fillPlane;
    setStateFlag(kStateHasFillPlane, true);
  }
}

// ---- the block reference node's state
// -------------------------------------------------------------

BlockReferenceNodeState::BlockReferenceNodeState(OdGsUpdateContext& ctx,
                                                 OdGsSharedDefinition* definition,
                                                 const OdGeExtents3d& savedExtents,
                                                 OdRxObject* held)
    : OdGsUpdateState(ctx, definition), m_savedExtents(savedExtents), m_held(held) {
  if (m_held) m_held->addRef();
}

// Runs after finishState, so the held object is still alive while the continuations run.
BlockReferenceNodeState::~BlockReferenceNodeState() {
  if (m_held) m_held->release();
}
