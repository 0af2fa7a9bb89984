/*
 * Links drawables into the container as they are drawn and publishes them in batches to one open
 * run. Each newly listed entity is flagged as single-thread or not before it is published, because
 * takers pass over nodes by that flag. Publishing hands over a head node and counts, since the run
 * follows the container's own links. The destructor makes the final call, which shares out the
 * work and leaves the run closed.
 */
#include "gs/cache/mt/WorldDrawContListMT.h"
#include "gi/OdGiDrawable.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsRegenSharedData.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "gs/cache/mt/OdGsMtContext.h"

WorldDrawContListMT::WorldDrawContListMT(OdGsBaseVectorizer& vectorizer,
                                         OdGsContainerNode& container, OdGsMtContextImpl& context,
                                         int viewportId, bool dropOldRecordings)
    : WorldDrawDummy(vectorizer),
      m_container(container),
      m_context(context),
      m_viewportId(viewportId),
      m_dropOldRecordings(dropOldRecordings),
      m_batchLimit(context.threadCount()),
      m_lastSeen(container.lastEntity()) {}

WorldDrawContListMT::~WorldDrawContListMT() {
  // A failure here would leave waiting threads without the rest of the list; the list is still
  // whole, and the first thread regenerates what it keeps.
  try {
    publish(true);
  } catch (...) {
    // Closes the run so that its waiting takers can leave; the exception itself must not get out
    // of a destructor.
    if (m_openList) m_openList->appendNodes(nullptr, 0, 0, true);
  }
}

void WorldDrawContListMT::resetBatch() {
  m_batchHead = nullptr;
  m_sinceFlush = m_batchCount = m_batchStart = 0;
}

void WorldDrawContListMT::take(const OdGiDrawable* drawable) {
  if (!drawable) return;
  OdGiDrawablePtr held(drawable);
  const OdUInt32 flags = drawable->applyTraits(nullptr);
  if (flags & OdGiDrawable::kDrawableIsInvisible) return;
  m_container.addChild(drawable, false);
  OdGsEntityNode* last = m_container.lastEntity();
  if (!last || last == m_lastSeen) return;  // nothing listed, or listed already
  m_lastSeen = last;
  last->setFlags(OdGsEntityNode::kEntitySingleThread, odgsDrawnOnFirstThreadOnly(*last, *drawable));
  if (m_dropOldRecordings) last->forgetViewport(m_viewportId);
  ++m_sinceFlush;
  if (last->flags() & OdGsEntityNode::kEntitySingleThread) {
    ++m_singleThreadCount;
    return;
  }
  ++m_batchCount;
  if (!m_batchHead) {
    m_batchHead = last;
    // The number of single-thread entities ahead of the head since the last flush. With 3 threads
    // and only the first and third of 5 entities single-thread, it is 1 when the batch fills up at
    // the fifth.
    m_batchStart = m_sinceFlush - 1;
  }
  if (m_batchCount >= m_batchLimit) publish(false);
}

void WorldDrawContListMT::queueSingleThreadList() {
  if (m_singleThreadCount == 0) return;
  // The whole list is passed, as the single-thread entities lie scattered through it.
  m_context.enqueueSingleThreadList(&m_context.rootState(), m_container.firstEntity(),
                                    m_container.entityCount());
}

void WorldDrawContListMT::publish(bool final) {
  const int threads = m_context.threadCount();
  if (m_openList) {
    if (m_batchHead) {
      // A run that still holds nodes has to count the single-thread entities before the head,
      // which lie on its path; an empty one starts at the head. The 5 entities above give 5 and 4.
      m_openList->appendNodes(m_batchHead, static_cast<unsigned>(m_sinceFlush - m_batchStart),
                              static_cast<unsigned>(m_sinceFlush), false);
      resetBatch();
    }
    if (!final) return;
    int parts = threads;
    if (m_singleThreadCount > 0) {
      queueSingleThreadList();
      // Queue 0 gets no part once the single-thread entities reach half an even share: for 100
      // entities on 4 threads, from 12 on (25 / 2, rounded down).
      if (m_singleThreadCount >= (m_container.entityCount() / threads) / 2) parts = threads - 1;
    }
    std::vector<OdGsMtQueueItemPtr> split;
    if (parts > 0 &&
        m_openList->splitForThreads(static_cast<unsigned>(parts),
                                    static_cast<unsigned>(2 * threads - 2), 10, split)) {
      // Queue 0 comes last: with 4 threads, 4 parts go to queues 1, 2, 3 and 0, and 3 parts leave
      // it out.
      for (std::size_t i = 0; i < split.size(); ++i)
        m_context.appendToQueue(static_cast<int>((i + 1) % static_cast<std::size_t>(threads)),
                                split[i]);
    } else {
      m_context.appendToQueue(0, OdGsMtQueueItemPtr(m_openList.get()));
    }
    // Without this close, threads that find the run empty would go on waiting.
    m_openList->appendNodes(nullptr, 0, 0, true);
    return;
  }
  if (m_batchHead) {
    // A run first made by the final call is closed from the start, so its takers never wait.
    m_openList = odgsMakeRef<OdGsMtQueueNodesDyn>(OdGsUpdateStatePtr(&m_context.rootState()),
                                                  m_batchHead, m_sinceFlush - m_batchStart, !final);
    resetBatch();
    if (final) {
      queueSingleThreadList();
      m_context.appendToQueue(0, OdGsMtQueueItemPtr(m_openList.get()));
    }
    m_context.offer(OdGsMtQueueItemPtr(m_openList.get()));
    return;
  }
  if (m_sinceFlush > 0 || (final && m_singleThreadCount > 0)) {
    resetBatch();
    if (final) queueSingleThreadList();
  }
}
