/*
 * Merges a nested list while a parallel regeneration runs and hands its nodes to the threads in
 * batches. addDrawable counts what the base class links and calls publish once enough multithread
 * nodes have gathered; the first batch opens a run, later ones are appended to it, and the
 * destructor publishes the rest as final, which closes an open run. Without a parallel context the
 * batch limit is 0 and nothing is published.
 */
#include "gs/cache/mt/WorldDrawRegenMT.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsRegenSharedData.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "gs/cache/mt/OdGsMtContext.h"

namespace {
OdGsMtContext* regenMtContextOf(const OdGsUpdateContext& ctx) {
  return ctx.sharedData() ? ctx.sharedData()->parallelContext() : nullptr;
}
}  // namespace

WorldDrawRegenMT::WorldDrawRegenMT(OdGsUpdateContext& ctx, OdGsBaseModel& model,
                                   OdGsEntityNode** listHead)
    : WorldDrawRegen(ctx.vectorizer(), model, listHead),
      m_ctx(ctx),
      m_batchLimit(regenMtContextOf(ctx) ? regenMtContextOf(ctx)->threadCount() : 0) {}

WorldDrawRegenMT::~WorldDrawRegenMT() {
  // Waiting threads must not wait for a run that nothing will close.
  try {
    publish(true);
  } catch (...) {
    if (m_openList) m_openList->appendNodes(nullptr, 0, 0, true);
  }
}

void WorldDrawRegenMT::resetBatch() {
  m_batchHead = nullptr;
  m_sinceFlush = m_batchCount = m_batchStart = 0;
}

bool WorldDrawRegenMT::addDrawable(const OdGiDrawable* drawable) {
  const int before = count();
  const bool added = WorldDrawRegen::addDrawable(drawable);
  if (count() == before) return added;
  if (m_batchLimit == 0) return true;
  ++m_sinceFlush;
  OdGsEntityNode* node = tail();
  if (node->flags() & OdGsEntityNode::kEntitySingleThread) return true;
  ++m_batchCount;
  if (!m_batchHead) {
    m_batchHead = node;
    // Single-thread nodes before the head stay outside the batch. With the nodes single, multi,
    // single, multi and a limit of 2, m_batchStart is 1 and m_sinceFlush ends at 4, so 3 nodes
    // from the head are published, the single-thread one between them included.
    m_batchStart = m_sinceFlush - 1;
  }
  if (m_batchCount >= m_batchLimit) publish(false);
  return true;
}

void WorldDrawRegenMT::publish(bool final) {
  OdGsMtContext* mt = regenMtContextOf(m_ctx);
  if (!mt) return;
  // An open run is given even an empty batch, since the final call has to reach it to close it.
  if (m_openList) {
    m_openList->appendNodes(m_batchHead, static_cast<unsigned>(m_sinceFlush - m_batchStart),
                            static_cast<unsigned>(m_sinceFlush), final);
    resetBatch();
    return;
  }
  if (!m_batchHead) return;
  const int published = m_sinceFlush - m_batchStart;
  if (final) {
    mt->enqueueNodeList(m_ctx, m_batchHead, published);
    resetBatch();
    return;
  }
  m_openList = odgsMakeRef<OdGsMtQueueNodesDyn>(OdGsUpdateStatePtr(m_ctx.currentState()),
                                                m_batchHead, published, true);
  resetBatch();
  mt->enqueueItem(m_ctx, OdGsMtQueueItemPtr(m_openList.get()));
}
