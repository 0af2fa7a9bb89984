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

bool OdGsContainerNode::regenerateParallel(OdGsUpdateContext& ctx, int viewportId) {
  // No pool, the usual case: one load and the list is regenerated here.
  if (!odgsThreadPool()) return false;
  OdGsRegenSharedData* shared = ctx.sharedData();
  if (!shared || shared->rootContainer() != this || shared->parallelContext() ||
      ctx.currentState() != &shared->rootState())
    return false;
  OdGsBaseVectorizeDevice* device = ctx.view().baseDevice();
  if (!device || !(device->updateModeFlags() & OdGsBaseVectorizeDevice::kParallelRegen))
    return false;
  OdGsMtContextImplPtr mt = createMtContext(ctx, *this);
  if (!mt) return false;
  ctx.resetAccumulation();
  const auto vp = static_cast<std::size_t>(viewportId);
  if (vp < m_lights.size()) m_lights[vp].clear();
  OdGsRootState& root = shared->rootState();
  mt->run();
  const int failed = mt->failedNodes();
  const bool aborted = ctx.vectorizer().regenAborted();
  // What stayed undone goes to the first thread's vectorizer; what a thread could not draw is
  // said to the device as on one thread, and so is work lost without a cancel (a thread that
  // failed). The viewport is drawn again next time.
  if (!mt->incompleteReport().empty())
    ctx.vectorizer().reportError(nullptr, mt->incompleteReport());
  if (failed > 0 || (!aborted && !mt->incompleteReport().empty()))
    device->reportDrawableFailure(failed > 0 ? mt->firstFailure() : mt->incompleteReport());
  // Lights are noted as they were reached from the list, on this thread.
  for (OdGsEntityNode* node = m_first; node; node = node->nextEntity())
    if (node->nodeKind() == kLightNode && !(node->flags() & OdGsEntityNode::kEntityPendingRemoval))
      noteLight(ctx, viewportId, *static_cast<OdGsLightNode*>(node));
  if (aborted || !mt->incompleteReport().empty()) {
    setViewportValid(viewportId, false);
    return true;
  }
  m_extents = root.accumExtents();
  m_maxLineweight = root.accumMaxLineweight();
  m_spatialIndexStale = true;
  ViewportState& state = m_viewports[vp];
  state.projectionStamp = ctx.projectionStamp();
  state.aware = root.accumAwareFlags() | (failed ? kAwareInvalid : 0);
  return true;
}
