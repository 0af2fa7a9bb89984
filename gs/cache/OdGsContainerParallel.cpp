// A list's regeneration on several threads: the entities are shared out among the threads of
// the process's pool, and the list takes in what they gathered once all are done.
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsMtServices.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsLightNode.h"
#include "gs/cache/OdGsRegenSharedData.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "gs/cache/mt/OdGsMtContext.h"

namespace {
// Whether a pass of the list may run on several threads at all: a pool is loaded, the device
// asks for it, and the list is the pass's root, regenerated in the root state.
bool containerParallelMayRun(const OdGsUpdateContext& ctx, const OdGsContainerNode& container) {
  // No pool, the usual case: one load and the list is regenerated here.
  if (!odgsThreadPool()) return false;
  const OdGsRegenSharedData* shared = ctx.sharedData();
  if (!shared || shared->rootContainer() != &container || shared->parallelContext() ||
      ctx.currentState() != &shared->rootState())
    return false;
  const OdGsBaseVectorizeDevice* device = ctx.view().baseDevice();
  return device && (device->updateModeFlags() & OdGsBaseVectorizeDevice::kParallelRegen);
}
}  // namespace

bool OdGsContainerNode::buildAndRegenerateParallel(OdGsUpdateContext& ctx, int viewportId) {
  if (!containerParallelMayRun(ctx, *this)) return false;
  const std::size_t vp = static_cast<std::size_t>(viewportId);
  // As after a rebuild on one thread: a node listed anew must not keep a recording of another
  // projection, and the list's recordings kept aside may serve.
  const bool dropOld = m_viewports[vp].projectionStamp != ctx.projectionStamp();
  OdGsMtContextImplPtr mt = createMtContext(ctx, *this, dropOld);
  if (!mt) return false;
  setFlags(kChangedSinceUpdate, true);
  m_spatialIndexStale = true;
  dropRecordingsOfOtherProjections(viewportId, ctx.projectionStamp());
  ctx.setSetAsideSource(setAsideSourceFor(viewportId));
  runParallel(ctx, viewportId, *mt);
  ctx.setSetAsideSource(-1);
  // A list drawn only in part would hide the rest of the drawing for good.
  if (ctx.vectorizer().regenAborted()) invalidate(nullptr, nullptr, 0);
  return true;
}

bool OdGsContainerNode::regenerateParallel(OdGsUpdateContext& ctx, int viewportId) {
  if (!containerParallelMayRun(ctx, *this)) return false;
  OdGsMtContextImplPtr mt = createMtContext(ctx, *this);
  if (!mt) return false;
  runParallel(ctx, viewportId, *mt);
  return true;
}

void OdGsContainerNode::runParallel(OdGsUpdateContext& ctx, int viewportId, OdGsMtContextImpl& mt) {
  OdGsBaseVectorizeDevice* device = ctx.view().baseDevice();
  OdGsRegenSharedData* shared = ctx.sharedData();
  ctx.resetAccumulation();
  const auto vp = static_cast<std::size_t>(viewportId);
  if (vp < m_lights.size()) m_lights[vp].clear();
  OdGsRootState& root = shared->rootState();
  mt.run();
  const int failed = mt.failedNodes();
  const bool aborted = ctx.vectorizer().regenAborted();
  // What stayed undone goes to the first thread's vectorizer; what a thread could not draw is
  // said to the device as on one thread, and so is work lost without a cancel (a thread that
  // failed). The viewport is drawn again next time.
  if (!mt.incompleteReport().empty()) ctx.vectorizer().reportError(nullptr, mt.incompleteReport());
  // A thread that failed may have left an entity half done that another thread's count took
  // in: the viewport is drawn again, also when every top-level entity was counted.
  const bool lost = mt.failedThreads() > 0 || !mt.incompleteReport().empty();
  if (failed > 0 || mt.failedThreads() > 0)
    device->reportDrawableFailure(mt.firstFailure());
  else if (!aborted && lost)
    device->reportDrawableFailure(mt.incompleteReport());
  // Lights are noted as they were reached from the list, on this thread.
  for (OdGsEntityNode* node = m_first; node; node = node->nextEntity())
    if (node->nodeKind() == kLightNode && !(node->flags() & OdGsEntityNode::kEntityPendingRemoval))
      noteLight(ctx, viewportId, *static_cast<OdGsLightNode*>(node));
  if (aborted || lost) {
    setViewportValid(viewportId, false);
    return;
  }
  m_extents = root.accumExtents();
  m_maxLineweight = root.accumMaxLineweight();
  m_spatialIndexStale = true;
  ViewportState& state = m_viewports[vp];
  state.projectionStamp = ctx.projectionStamp();
  state.aware = root.accumAwareFlags() | (failed ? kAwareInvalid : 0);
}
