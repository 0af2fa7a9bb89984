/*
 * Moves a regeneration's context up and down the tree of update states and keeps the vectorizer's
 * transforms and clips in step. What nodes add to the context is merged into a state when that
 * state stops being current. A switch unwinds logs up to the nearest common state, then replays
 * the logs of the states below it. The context holds a reference to its current state, so leaving
 * a state may also finish it.
 */
#include "gs/cache/OdGsUpdateContext.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsMtServices.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsRegenSharedData.h"
#include "gs/cache/OdGsUpdateState.h"
#include "gs/cache/mt/OdGsMtContext.h"

// Clears the failure count as well, which mergeInto leaves alone, so failedNodes() has to be read
// before the next list starts.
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

// ---- update states --------------------------------------------------------------------------

OdGsUpdateContext::OdGsUpdateContext(OdGsBaseVectorizer& vectorizer, OdGsViewImpl& view)
    : m_vectorizer(vectorizer), m_view(view) {}

OdGsUpdateContext::OdGsUpdateContext(OdGsBaseVectorizer& vectorizer, OdGsViewImpl& view,
                                     OdGsRegenSharedData& shared)
    : m_vectorizer(vectorizer), m_view(view), m_shared(&shared) {
  if (const OdGsBaseVectorizeDevice* device = view.baseDevice()) {
    constexpr OdUInt32 kBoth = 0x8 | 0x10;
    if ((device->deviceFlags() & kBoth) == kBoth) m_options |= kCtxDeviceOpt;
    const OdGsBaseModel* model = shared.rootNode().baseModel();
    if ((device->deviceFlags() & 0x100) || (model && model->views().size() > 1))
      m_options |= kCtxSharedModel;
  }
  if (OdGsMtContext* mt = shared.parallelContext()) {
    mt->setContextOfThread(odgsCurrentThreadId(), this);
  } else {
    shared.setSingleContext(this);
    captureTraits(shared.rootState());
  }
  setCurrentState(&shared.rootState(), false);
}

OdGsUpdateContext::~OdGsUpdateContext() {
  if (!m_shared) return;
  // Merges what is left and lets the state go while the context is still registered, because
  // finishing a nested state looks the context up in the shared data.
  setCurrentState(nullptr, false);
  if (m_shared->singleContext() == this) m_shared->setSingleContext(nullptr);
}

OdGsStateLog& OdGsUpdateContext::log() {
  if (!m_log) m_log = std::make_unique<OdGsStateLog>();
  return *m_log;
}

void OdGsUpdateContext::captureTraits(OdGsUpdateState& state) {
  OdGeVector3d normal;
  const bool hasFillPlane = m_vectorizer.currentFillPlane(normal);
  if (state.isRoot()) {
    static_cast<OdGsRootState&>(state).setRootStateTraits(m_vectorizer.setTraits(),
                                                          hasFillPlane ? &normal : nullptr,
                                                          m_vectorizer.currentModelToWorld());
  } else {
    state.setStateTraits(m_traitsChanged ? &m_vectorizer.setTraits() : nullptr, nullptr,
                         !m_byBlockChanged, hasFillPlane ? &normal : nullptr);
  }
  // Both marks start out true, so a context's first capture copies the traits; later nested ones
  // share the parent's until a change is noted.
  m_traitsChanged = m_byBlockChanged = false;
}

void OdGsUpdateContext::mergeInto(OdGsUpdateState& state) {
  state.accumulate(m_awareFlags, m_extents, m_maxLineweight);
  m_awareFlags = 0;
  m_extents = OdGeExtents3d();
  m_maxLineweight = 0;
}

void OdGsUpdateContext::setCurrentState(OdGsUpdateState* state, bool moveLog) {
  OdGsUpdateState* current = m_currentState.get();
  if (state == current) return;
  // Merged before the reference is replaced below, since that may be the last one and end the
  // state.
  if (current) mergeInto(*current);
  if (moveLog && current && state) {
    if (state->parent() == current) {
      // These transforms lead from the parent into the child, so the child takes them and the
      // context starts without a log.
      state->setTransformLog(std::move(m_log));
    } else if (current->parent() == state) {
      m_log.reset();
      if (OdGsStateLog* childLog = current->transformLog()) {
        // The context's reference is the child's only one: nothing else will replay the log.
        if (current->numRefs() == 1)
          m_log = current->takeTransformLog();
        else
          m_log = std::make_unique<OdGsStateLog>(*childLog);
      }
      // The child's traits stay in force on the vectorizer, so they count as changes against the
      // parent and the next capture copies them.
      m_traitsChanged = (current->stateFlags() & OdGsUpdateState::kStateOwnsTraits) != 0;
      m_byBlockChanged = (current->stateFlags() & OdGsUpdateState::kStateOwnsByBlockTraits) != 0;
    }
  }
  m_currentState = OdGsRef<OdGsUpdateState>(state);
}

void OdGsUpdateContext::enterState(OdGsUpdateState& state) {
  ++m_statesEntered;
  m_vectorizerMark = (state.stateFlags() & OdGsUpdateState::kStateVectorizerMark) != 0;
}

bool OdGsUpdateContext::popState() {
  OdGsUpdateState* current = m_currentState.get();
  if (!current || !current->parent()) return false;
  if (const OdGsStateLog* stateLog = current->transformLog()) {
    // The transforms are ended here, so the log is dropped and, further down, not moved to the
    // parent.
    m_log.reset();
    stateLog->unwindLog(static_cast<OdGiWorldGeometry&>(m_vectorizer));
  }
  OdGsUpdateState* parent = current->parent();
  enterState(*parent);
  setCurrentState(parent, false);
  setContextOption(kCtxRegenAlwaysOnly,
                   (parent->stateFlags() & OdGsUpdateState::kStateRegenAlwaysOnly) != 0);
  return true;
}

// Levels the depths first, then climbs in step: from depths 3 and 1 the deeper side goes up two,
// and both go on together until they meet. States of different trees end in null.
OdGsUpdateState* OdGsUpdateContext::commonAncestor(OdGsUpdateState* a, OdGsUpdateState* b) {
  if (!a || !b) return nullptr;
  while (a->depth() > b->depth()) a = a->parent();
  while (b->depth() > a->depth()) b = b->parent();
  while (a && b && a != b) {
    a = a->parent();
    b = b->parent();
  }
  return a == b ? a : nullptr;
}

OdGsStateLog* OdGsUpdateContext::parallelLog() {
  return m_shared && m_shared->parallelContext() ? &log() : nullptr;
}

OdGsRef<OdGsUpdateState> OdGsUpdateContext::enterDrawingState() {
  // Built while the parent is still current, because the constructor takes parent, depth and flags
  // from the context.
  auto state = OdGsRef<OdGsUpdateState>::adopt(new OdGsUpdateState(*this));
  state->captureDrawing(m_vectorizer);
  setCurrentState(state.get(), true);
  return state;
}

void OdGsUpdateContext::leaveDrawingState(OdGsUpdateState& state) {
  if (m_currentState.get() != &state || !state.parent()) return;
  setCurrentState(state.parent(), true);
}

namespace {
bool updateStateCarriesDrawing(const OdGsUpdateState* state) {
  return state && (state->stateFlags() & OdGsUpdateState::kStateCarriesDrawing);
}
}  // namespace

void OdGsUpdateContext::switchToState(OdGsUpdateState* target) {
  OdGsUpdateState* const previous = m_currentState.get();
  if (target == previous) return;
  // Only compared once the switch is made: the previous state may be gone by then.
  const bool restores = updateStateCarriesDrawing(previous) || updateStateCarriesDrawing(target);
  switchStates(target);
  if (restores) m_vectorizer.restoreUpdateState(target, previous);
}

void OdGsUpdateContext::switchStates(OdGsUpdateState* target) {
  OdGsUpdateState* ancestor = commonAncestor(m_currentState.get(), target);
  if (ancestor && ancestor == m_currentState.get()) {
    enterState(*ancestor);
  } else {
    // Without a common state this stops when popState refuses to leave the root.
    while (m_currentState.get() != ancestor && popState()) {
    }
  }
  if (!target || target == m_currentState.get()) return;
  m_log.reset();
  std::vector<OdGsUpdateState*> chain;
  for (OdGsUpdateState* each = target; each && each != ancestor; each = each->parent())
    chain.push_back(each);
  OdGiWorldGeometry& geometry = m_vectorizer;
  // The chain was gathered from the target upward, so it is replayed backwards: for C under B
  // under the ancestor it holds C, B and enters B first, which nests the transforms as they were
  // begun.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    enterState(**it);
    if (const OdGsStateLog* stateLog = (*it)->transformLog()) stateLog->replayLog(geometry);
  }
  setContextOption(kCtxRegenAlwaysOnly,
                   (target->stateFlags() & OdGsUpdateState::kStateRegenAlwaysOnly) != 0);
  // States in between were never current, so anything still gathered goes to the state the walk
  // went down from.
  setCurrentState(target, false);
}
