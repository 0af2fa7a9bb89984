/*
 * Regenerates the entities of one container node on several threads. createMtContext builds the
 * context, and prepare() divides the entity list or leaves it for thread 0 to draw; run() then
 * starts the workers and serves their main-thread calls until the last one leaves. Workers loop
 * through takeWork, workOn and waitForWork, while new work is published through the enqueue
 * methods. Once they run, m_stateLock guards the pending slots, the waiting counts and the end of
 * the pass; where m_sharedQueuesLock is needed as well, it is taken second. The destructor undoes
 * whatever part of the setup was reached.
 */
#include "gs/cache/mt/OdGsMtContext.h"
#include <algorithm>
#include <cstdio>
#include <exception>
#include "gi/OdGiDrawable.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsBaseVectorizeView.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsMtServices.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsRegenSharedData.h"
#include "gs/cache/OdGsSharedRefLink.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "gs/cache/mt/WorldDrawContListMT.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdThreadsCounter.h"

namespace {
// Regeneration threads carry this attribute when they register with the kernel's counter.
constexpr unsigned kMtContextRegenThreads = 2;

// The kernel's main-thread hook while a parallel regeneration runs.
void mtContextRunOnMainThread(OdMainThreadFunc func, void* argument) {
  runOnMainThread(func, argument);
}
}  // namespace

// ---- the thread map ---------------------------------------------------------------------------

OdGsUpdateContext* OdGsMtContext::contextOfThread(unsigned threadId) const {
  // Null means either an unregistered id or a thread without a context at the moment: run() enters
  // its worker ids with null, and runThread puts null back when it leaves.
  OdMutexAutoLock lock(m_threadMapLock);
  const auto found = m_threadMap.find(threadId);
  return found == m_threadMap.end() ? nullptr : found->second;
}

void OdGsMtContext::setContextOfThread(unsigned threadId, OdGsUpdateContext* ctx) {
  OdMutexAutoLock lock(m_threadMapLock);
  m_threadMap[threadId] = ctx;
}

void OdGsMtContext::clearThreadMap() {
  OdMutexAutoLock lock(m_threadMapLock);
  m_threadMap.clear();
}

// ---- thread states ----------------------------------------------------------------------------

struct OdGsMtContextImpl::ThreadState {
  explicit ThreadState(OdGsBaseVectorizer* v) : vectorizer(v) {}
  OdGsBaseVectorizer* vectorizer;
  OdGsMtQueuePtr queue = odgsMakeRef<OdGsMtQueue>();
  // One piece of work reserved for this thread under m_stateLock. An item can stand in several
  // queues at once, so a queued item is no promise of work, while a node in this slot is handed to
  // nobody else. pendingState decides whether the slot is full; pendingNode may be null beside it.
  OdGsUpdateStatePtr pendingState;
  OdGsEntityNode* pendingNode = nullptr;
  bool pendingStateOnly = false;
  // Set by prepare() for a thread without a first share: it must pass waitForWork, which clears
  // the flag, before it runs.
  bool startsIdle = false;
  // Changes together with m_waitingThreads. It stays set after a wake until the woken thread
  // clears it, or workerMain does at the end.
  bool waiting = false;
  bool alive = true;
  bool announced = false;
  // The budget a lent vectorizer had before the run.
  OdUInt64 savedBudget = 0;
  // Raised by takeWork outside m_stateLock, hence atomic; the steal() of another thread may lower
  // it after serving this one.
  std::atomic<int> wantsWork{0};
  OdRxThreadPoolEventPtr wakeEvent;
  OdGsUpdateContext* ctx = nullptr;
  bool hasPending() const { return static_cast<bool>(pendingState); }
};

// A view that is not an OdGsBaseVectorizeView leaves m_view null, and prepare() then refuses the
// parallel pass.
OdGsMtContextImpl::OdGsMtContextImpl(OdGsUpdateContext& ctx, OdGsContainerNode& container,
                                     bool dropOldRecordings)
    : m_container(container),
      m_callerContext(ctx),
      m_view(dynamic_cast<OdGsBaseVectorizeView*>(&ctx.view())),
      m_regenAlwaysOnly((ctx.contextOptions() & OdGsUpdateContext::kCtxRegenAlwaysOnly) != 0),
      m_dropOldRecordings(dropOldRecordings) {}

OdGsMtContextImpl::~OdGsMtContextImpl() {
  // The flags tell how far run() came, so a context whose prepare() refused or whose run() threw
  // undoes just what it had done. The counter is lowered before m_threadIds is cleared because it
  // takes the same ids it was raised with. buildThreadStates(0) gives the lent vectorizers back to
  // the view.
  OdGsRegenSharedData* shared = m_callerContext.sharedData();
  if (m_attached && shared) shared->setParallelContext(nullptr);
  if (m_hookInstalled) odThreadsCounter().setExecuteMainThreadHook(nullptr);
  if (m_counterRaised)
    odThreadsCounter().decrease(static_cast<unsigned>(m_threadIds.size()), m_threadIds.data(),
                                kMtContextRegenThreads);
  if (m_passBegun && shared) shared->notifyParallelPass(false, 0);
  m_threadIds.clear();
  m_poolQueues.clear();
  buildThreadStates(0);
  m_sharedQueues.clear();
  clearThreadMap();
}

OdGsBaseModel* OdGsMtContextImpl::model() const { return m_container.baseModel(); }

OdGsUpdateState& OdGsMtContextImpl::rootState() const {
  return m_callerContext.sharedData()->rootState();
}

void OdGsMtContextImpl::appendToQueue(int index, OdGsMtQueueItemPtr item) {
  ThreadState& thread = *m_threads.at(static_cast<std::size_t>(index));
  thread.queue->insertItem(std::move(item), false);
  // A thread asleep would be woken only when all work is done, and would find none.
  OdMutexAutoLock lock(m_stateLock);
  if (thread.waiting && thread.alive) {
    // The slot is filled before the wake, so the thread finds its work reserved unless others have
    // used the item up.
    takePendingLocked(thread);
    thread.wakeEvent->set();
  }
}

void OdGsMtContextImpl::offer(const OdGsMtQueueItemPtr& item) {
  // For callers that do not hold m_stateLock; enqueueItem holds it already and calls offerLocked
  // directly.
  OdMutexAutoLock lock(m_stateLock);
  offerLocked(item);
}

void OdGsMtContextImpl::buildList(ThreadState& thread) {
  OdGiDrawablePtr drawable = m_container.underlyingDrawable();
  if (drawable.isNull()) return;
  OdGsBaseVectorizer& vectorizer = *thread.vectorizer;
  const int viewportId = m_callerContext.viewportId();
  {
    WorldDrawContListMT drawer(vectorizer, m_container, *this, viewportId, m_dropOldRecordings);
    if (!drawable->drawInWorld(&drawer)) {
      // A list that nests more per viewport hands it over through the vectorizer.
      vectorizer.setNestedCollector([&drawer](const OdGiDrawable* nested) { drawer.take(nested); });
      // The collector refers to the local drawer, so it must be removed before the drawer is
      // destroyed, also when drawNested throws. collectorEnd is declared later and is therefore
      // destroyed first.
      struct CollectorEnd {
        OdGsBaseVectorizer& vectorizer;
        ~CollectorEnd() { vectorizer.setNestedCollector(nullptr); }
      } collectorEnd{vectorizer};
      vectorizer.drawNested(drawable.get());
    }
  }
  m_container.setListValid(true);
}

OdGsMtQueue& OdGsMtContextImpl::queueOf(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_threads.size())
    throw OdError(eInvalidIndex);
  return *m_threads[static_cast<std::size_t>(index)]->queue;
}

// Brings the thread states to the wanted number and returns how many can run. Thread 0 uses the
// caller's own vectorizer, so index 0 is left out of the release even for a count of 0. A result
// below the count means the view had no further vectorizer to lend; 1 also stands for a missing
// wake event, and prepare() takes it as no parallel pass.
int OdGsMtContextImpl::buildThreadStates(int count) {
  for (ThreadState* thread : m_threads) {
    thread->queue->clear();
    if (thread->wakeEvent) thread->wakeEvent->reset();
  }
  // Going from 4 states to 2 releases vectorizers 2 and 3 here, before the loop further down
  // deletes the states that hold them.
  for (std::size_t i = static_cast<std::size_t>(std::max(count, 1)); i < m_threads.size(); ++i)
    if (m_view && m_threads[i]->vectorizer) m_view->releaseVectorizer(m_threads[i]->vectorizer);
  if (count == 0) {
    for (ThreadState* thread : m_threads) delete thread;
    m_threads.clear();
    return 0;
  }
  if (m_threads.empty()) m_threads.push_back(new ThreadState(&m_callerContext.vectorizer()));
  while (m_threads.size() > static_cast<std::size_t>(count)) {
    delete m_threads.back();
    m_threads.pop_back();
  }
  while (m_threads.size() < static_cast<std::size_t>(count)) {
    OdGsBaseVectorizer* vectorizer = m_view ? m_view->acquireVectorizer(false) : nullptr;
    // The view's own vectorizer is thread 0's already.
    if (!vectorizer || vectorizer == &m_callerContext.vectorizer()) {
      if (vectorizer) m_view->releaseVectorizer(vectorizer);
      break;
    }
    m_threads.push_back(new ThreadState(vectorizer));
  }
  OdRxThreadPoolService* pool = odgsThreadPool();
  for (ThreadState* thread : m_threads) {
    if (!thread->wakeEvent && pool) thread->wakeEvent = pool->newEvent();
    if (thread->wakeEvent) thread->wakeEvent->reset();
  }
  // A thread that could never be woken would wait for ever.
  for (const ThreadState* thread : m_threads)
    if (!thread->wakeEvent) return 1;
  return static_cast<int>(m_threads.size());
}

// ---- preparation --------------------------------------------------------------------------------

bool OdGsMtContextImpl::prepare() {
  // A false result means that no worker was started; vectorizers acquired by then are given back
  // by the destructor.
  OdGsRegenSharedData* shared = m_callerContext.sharedData();
  if (!shared || !m_view) return false;
  // A list still to be drawn is drawn by the first thread while the others begin; one that
  // holds nodes but is not valid is merged on the calling thread first.
  m_listBuilt = m_container.listValid();
  if (m_listBuilt ? m_container.entityCount() == 0 : m_container.firstEntity() != nullptr)
    return false;
  OdGsBaseVectorizeDevice* device = m_view->baseDevice();
  if (!device || device->mtServices().isNull() || !odgsThreadPool()) return false;
  int count = m_view->maxRegenThreads();
  if (count <= 1) return false;
  m_processedTopLevel = 0;
  // The count is tested again after the clamp, and once more after buildThreadStates, which may
  // get fewer vectorizers than were asked for.
  clampThreadCount(*device, count);
  if (count < 2) return false;
  count = buildThreadStates(count);
  if (count <= 1) return false;
  // steal() publishes into m_sharedQueues.front(), so this queue must exist before a worker runs
  // and must stay first.
  m_sharedQueues.push_back(odgsMakeRef<OdGsMtQueue>());
  int started = m_listBuilt ? distributeList() : 1;
  // distributeList returns the number of chunks, not of busy threads. With 4 threads and thread 0
  // kept for the single-thread list it returns 3, but the chunks went to threads 1 to 3; the queue
  // of thread 3 is not empty, so started becomes 4.
  if (started < count && !m_threads[static_cast<std::size_t>(started)]->queue->isEmpty()) ++started;
  for (int i = started; i < count; ++i) {
    m_threads[static_cast<std::size_t>(i)]->startsIdle = true;
    // Counted as waiting from the start, so work published before these threads have run at all
    // can already be offered to them.
    m_threads[static_cast<std::size_t>(i)]->waiting = true;
  }
  m_waitingThreads = count - started;
  return true;
}

int OdGsMtContextImpl::distributeList() {
  const int total = m_container.entityCount();
  const int threads = threadCount();
  int singleThread = 0;
  for (const OdGsEntityNode* node = m_container.firstEntity(); node; node = node->nextEntity())
    if (node->flags() & OdGsEntityNode::kEntitySingleThread) ++singleThread;
  int chunks = threads;
  OdGsUpdateState* root = &m_callerContext.sharedData()->rootState();
  if (singleThread > 0) {
    enqueueSingleThreadList(root, m_container.firstEntity(), total);
    // Once single-thread nodes reach half of an even share, thread 0 gets no chunk beside them.
    // For 100 entities on 4 threads the bound is 25 / 2 = 12: with 12 such nodes the list is cut
    // into 3 chunks for threads 1 to 3, with 11 into 4 chunks, one of them for thread 0.
    if (singleThread >= (total / threads) / 2) chunks = threads - 1;
  }
  const int shift = chunks < threads ? 1 : 0;
  OdGsEntityNode* start = m_container.firstEntity();
  int walked = 0;
  for (int k = 0; k < chunks; ++k) {
    // The remainder is spread over the first chunks: 100 entities in 3 chunks give 34, 33 and 33.
    const int size = total / chunks + (k < total % chunks ? 1 : 0);
    auto item = OdGsMtQueueItemPtr::adopt(new OdGsMtQueueNodes(
        OdGsUpdateStatePtr(m_callerContext.currentState()), start, size, false));
    m_threads[static_cast<std::size_t>(k + shift)]->queue->insertItem(std::move(item), false);
    // Moves start to the first node of the next chunk, without stepping past the last node of the
    // list.
    for (int i = 0; i < size; ++i)
      if (++walked < total && start) start = odgsMtNextNode(start);
  }
  return chunks;
}

// ---- the run ------------------------------------------------------------------------------------

bool OdGsMtContextImpl::run() {
  OdGsRegenSharedData& shared = *m_callerContext.sharedData();
  OdRxThreadPoolService* pool = odgsThreadPool();
  if (!pool) throw OdError(eNotInitializedYet);
  shared.notifyParallelPass(true, threadCount());
  m_passBegun = true;
  for (std::size_t i = 0; i < m_threads.size(); ++i) {
    OdRxThreadQueuePtr queue = pool->newThreadQueue();
    if (queue.isNull()) throw OdError(eNotInitializedYet);
    m_threadIds.push_back(queue->threadId());
    m_poolQueues.push_back(std::move(queue));
  }
  OdRxThreadPoolEvent* mainWake = odgsMainWakeEvent();
  if (!mainWake) throw OdError(eNotInitializedYet);
  mainWake->reset();
  m_runningThreads = threadCount();
  OdThreadsCounter& counter = odThreadsCounter();
  // Installed just when the counter shows at most one thread; m_hookInstalled keeps the destructor
  // from removing a hook this run did not set.
  if (counter.count() <= 1) {
    counter.setExecuteMainThreadHook(&mtContextRunOnMainThread);
    m_hookInstalled = true;
  }
  counter.increase(static_cast<unsigned>(m_threadIds.size()), m_threadIds.data(),
                   kMtContextRegenThreads);
  m_counterRaised = true;
  clearThreadMap();
  for (unsigned id : m_threadIds) setContextOfThread(id, nullptr);
  shared.setParallelContext(this);
  m_attached = true;

  // The lent vectorizers begin their passes here: beginning one sets up what the view keeps for
  // its vectorizers, which is no place for several threads at once.
  OdGsBaseVectorizeDevice* device = m_view->baseDevice();
  // Ends the passes of the lent vectorizers however run() is left. begun starts at 1 because
  // thread 0 draws with the caller's vectorizer, and it grows after beginViewVectorization has
  // returned, so a pass that failed to begin is not ended. What each one spent is charged to the
  // device before its pass ends.
  struct LentPasses {
    std::vector<ThreadState*>& threads;
    OdGsBaseVectorizeDevice* device;
    std::size_t begun = 1;
    ~LentPasses() {
      for (std::size_t i = 1; i < begun; ++i) {
        OdGsBaseVectorizer& vectorizer = *threads[i]->vectorizer;
        if (device)
          device->chargeDrawingSteps(vectorizer.primitivesSent(),
                                     vectorizer.limitReports().budgetExhausted,
                                     vectorizer.limitReports().timeSpent);
        vectorizer.setPrimitiveBudget(threads[i]->savedBudget);
        vectorizer.endViewVectorization();
      }
    }
  } lentPasses{m_threads, device};
  for (std::size_t i = 1; i < m_threads.size(); ++i) {
    OdGsBaseVectorizer& vectorizer = *m_threads[i]->vectorizer;
    m_threads[i]->savedBudget = vectorizer.primitiveBudget();
    vectorizer.beginViewVectorization();
    lentPasses.begun = i + 1;
    // A lent vectorizer may spend what the device's update has left, as the caller's may.
    if (device) vectorizer.setPrimitiveBudget(device->remainingDrawingSteps());
    vectorizer.setCurrentModel(model());
  }
  // Workers receive pointers to the elements of this vector, so it is filled completely before the
  // first runAsync: a later push_back could move them.
  m_arguments.clear();
  for (int i = 0; i < threadCount(); ++i) m_arguments.push_back({this, i});
  odgsSetMainThreadServing(true);
  struct ServingEnd {
    ~ServingEnd() { odgsSetMainThreadServing(false); }
  } servingEnd;
  for (std::size_t i = 0; i < m_poolQueues.size(); ++i)
    m_poolQueues[i]->runAsync(&OdGsMtContextImpl::workerEntry, &m_arguments[i]);
  // The calling thread runs what the workers must run on the main thread, until the last
  // worker is done.
  // A served call that fails must not end the wait while workers still run: the failure is
  // passed on once they are all done.
  std::exception_ptr served;
  for (;;) {
    mainWake->wait();
    try {
      // A wake with no call to serve means the end, as workerMain sets the same event when the
      // last worker leaves.
      if (!odgsServeMainThreadCall()) break;
    } catch (...) {
      if (!served) served = std::current_exception();
    }
  }
  // The last worker sets the wake event from inside workerMain, before it has returned. Waiting
  // for the queues ensures that no worker still touches this context when the vectorizer passes
  // are ended.
  for (const OdRxThreadQueuePtr& queue : m_poolQueues) queue->waitIdle();
  mainWake->reset();
  if (served) std::rethrow_exception(served);
  checkCompleteness();
  return true;
}

void OdGsMtContextImpl::workerEntry(void* argument) {
  const auto* work = static_cast<const WorkerArgument*>(argument);
  work->context->workerMain(work->index);
}

void OdGsMtContextImpl::workerMain(int index) {
  ThreadState& thread = *m_threads[static_cast<std::size_t>(index)];
  try {
    if (index == 0) {
      runThread(0);
    } else if (!thread.startsIdle || waitForWork(index)) {
      runThread(index);
    }
  } catch (const std::exception& error) {
    // A failure ends the work of this thread, not the pass. The code below must still take the
    // thread out of the counts, or the others would go on waiting for it and run() would not
    // return.
    m_failedThreads.fetch_add(1, std::memory_order_acq_rel);
    noteFailure(error.what());
  } catch (...) {
    m_failedThreads.fetch_add(1, std::memory_order_acq_rel);
    noteFailure("a regeneration thread failed");
  }
  // The thread finishes once, whatever became of its work.
  thread.announced = false;
  OdMutexAutoLock lock(m_stateLock);
  --m_runningThreads;
  // A thread that started idle and left waitForWork because all was done is still counted as
  // waiting here.
  if (thread.waiting) {
    thread.waiting = false;
    --m_waitingThreads;
  }
  thread.alive = false;
  // Another thread waiting for work must learn that none will come from this one.
  if (m_runningThreads > 0 && m_waitingThreads == m_runningThreads) {
    bool anyPending = false;
    // startsIdle counts as work to come: such a thread has not yet entered waitForWork, where it
    // clears the flag and makes this same check itself.
    for (const ThreadState* each : m_threads)
      if (each->alive && each->waiting && (each->hasPending() || each->startsIdle))
        anyPending = true;
    if (!anyPending) {
      m_allDone = 1;
      for (ThreadState* each : m_threads)
        if (each->alive && each->waiting) each->wakeEvent->set();
    }
  }
  if (m_runningThreads == 0)
    if (OdRxThreadPoolEvent* mainWake = odgsMainWakeEvent()) mainWake->set();
}

void OdGsMtContextImpl::runThread(int index) {
  ThreadState& thread = *m_threads[static_cast<std::size_t>(index)];
  if (index == 0 && !m_listBuilt) buildList(thread);
  thread.announced = true;
  // Each thread regenerates through a context of its own, set up with the caller's viewport,
  // projection stamp and set-aside source; the shared data is the same object for all of them.
  OdGsUpdateContext ctx(*thread.vectorizer, m_callerContext.view(), *m_callerContext.sharedData());
  ctx.setViewport(m_callerContext.viewportId(), m_callerContext.projectionStamp());
  ctx.setSetAsideSource(m_callerContext.setAsideSource());
  ctx.setThreadIndex(index);
  ctx.setContextOption(OdGsUpdateContext::kCtxRegenAlwaysOnly, m_regenAlwaysOnly);
  thread.ctx = &ctx;
  struct Leave {
    ThreadState& thread;
    OdGsMtContext& context;
    // leave is declared after ctx and so is destroyed before it: neither thread.ctx nor the thread
    // map keeps pointing at a context that is gone, even when the loop throws.
    ~Leave() {
      thread.ctx = nullptr;
      context.setContextOfThread(odgsCurrentThreadId(), nullptr);
    }
  } leave{thread, *this};
  // processingLoop returns when this thread finds nothing more; waitForWork then sleeps if need be
  // and tells whether to search again or to finish.
  do {
    processingLoop(index, ctx);
  } while (waitForWork(index));
  m_failedNodes.fetch_add(ctx.failedNodes(), std::memory_order_acq_rel);
}

// ---- processing ---------------------------------------------------------------------------------

void OdGsMtContextImpl::regenerateNode(OdGsUpdateContext& ctx, OdGsEntityNode& node,
                                       OdGsUpdateState& state) {
  // workOn counts the node as processed all the same, so an entity about to be removed is not
  // reported as missing by checkCompleteness.
  if (node.flags() & OdGsEntityNode::kEntityPendingRemoval) return;
  // Just OdError is handled per node; another exception passes on to workerMain and ends the work
  // of this thread.
  try {
    node.regenerate(ctx, state.depth() == 0 ? &m_container : nullptr);
  } catch (const OdError& error) {
    // As on one thread: the entity keeps no recording and is tried again next time.
    ctx.noteFailedNode();
    node.invalidate(nullptr, &ctx.view(), OdGsNode::kAwareAll);
    noteFailure(error.what());
  }
  ctx.mergeNode(node);
}

// Returns false just when there is no node and the regeneration is not aborted, which
// processingLoop takes as leave to finish a state-only entry. An abort returns true, so a state
// that was cut short is not marked complete.
bool OdGsMtContextImpl::workOn(ThreadState& thread, OdGsUpdateContext& ctx, OdGsUpdateState& state,
                               OdGsEntityNode* node) {
  ctx.switchToState(&state);
  if (thread.vectorizer->regenAborted()) {
    thread.queue->dropFrontListOf(&state);
    return true;
  }
  if (!node) return false;
  regenerateNode(ctx, *node, state);
  // Nodes of nested states are left out, because checkCompleteness compares this number with the
  // entities of the container itself.
  if (state.depth() == 0) m_processedTopLevel.fetch_add(1, std::memory_order_acq_rel);
  return true;
}

void OdGsMtContextImpl::processingLoop(int index, OdGsUpdateContext& ctx) {
  ThreadState& thread = *m_threads[static_cast<std::size_t>(index)];
  OdGsUpdateState& root = m_callerContext.sharedData()->rootState();
  for (;;) {
    OdGsUpdateStatePtr state;
    OdGsEntityNode* node = nullptr;
    bool stateOnly = false;
    while (takeWork(index, state, node, stateOnly)) {
      if (!workOn(thread, ctx, *state, node) && stateOnly) {
        state->setStateComplete(true);
        state->resume(ctx);
      }
      // The local reference must go before the count is read. If a single reference is left,
      // moving on to the parent lets go of the state now instead of holding it until the next
      // piece of work.
      state.reset();
      OdGsUpdateState* current = ctx.currentState();
      if (current && current->numRefs() == 1 && current->parent())
        ctx.switchToState(current->parent());
    }
    ctx.switchToState(&root);
    // A last look under m_stateLock, since other threads may have queued work while this one was
    // searching. What is found is reserved in the slot, and the outer loop carries on with it.
    OdMutexAutoLock lock(m_stateLock);
    if (!thread.hasPending()) takePendingLocked(thread);
    if (!thread.hasPending()) return;
  }
}

// Needs m_stateLock. A full slot is left alone: overwriting it would lose a node that has already
// been taken from its queue.
void OdGsMtContextImpl::takePendingLocked(ThreadState& thread) {
  if (thread.hasPending()) return;
  thread.queue->takeNext(thread.pendingState, thread.pendingNode, thread.pendingStateOnly);
  if (!thread.pendingState) thread.pendingNode = nullptr;
}

bool OdGsMtContextImpl::takeOwnWork(ThreadState& thread, OdGsUpdateStatePtr& state,
                                    OdGsEntityNode*& node, bool& stateOnly) {
  {
    OdMutexAutoLock lock(m_stateLock);
    // The slot comes before the queue, because its node has already left the queue and nobody else
    // will draw it.
    if (thread.hasPending()) {
      state = std::move(thread.pendingState);
      node = std::exchange(thread.pendingNode, nullptr);
      stateOnly = std::exchange(thread.pendingStateOnly, false);
      return true;
    }
  }
  return thread.queue->takeNext(state, node, stateOnly) && state;
}

bool OdGsMtContextImpl::takeSharedWork(ThreadState& thread, OdGsUpdateStatePtr& state,
                                       OdGsEntityNode*& node, bool& stateOnly) {
  // The list is copied so that merging runs without m_sharedQueuesLock; the references keep a
  // queue alive even if removeSharedQueue drops it meanwhile. The search runs from the queue added
  // last back to the one prepare() made.
  std::vector<OdGsMtQueuePtr> queues;
  {
    OdMutexAutoLock lock(m_sharedQueuesLock);
    queues = m_sharedQueues;
  }
  for (auto it = queues.rbegin(); it != queues.rend(); ++it) {
    if (!(*it)->changed()) continue;
    if (thread.queue->mergeFrom(**it, true) && takeOwnWork(thread, state, node, stateOnly))
      return true;
  }
  return false;
}

bool OdGsMtContextImpl::takeWork(int index, OdGsUpdateStatePtr& state, OdGsEntityNode*& node,
                                 bool& stateOnly) {
  ThreadState& thread = *m_threads[static_cast<std::size_t>(index)];
  if (takeOwnWork(thread, state, node, stateOnly)) return true;
  if (takeSharedWork(thread, state, node, stateOnly)) return true;
  // Raised before the lock is requested, so that a thread already inside steal() serves this one
  // too; the call below then returns at once.
  thread.wantsWork = 1;
  try {
    OdMutexAutoLock lock(m_stateLock);
    steal(index);
  } catch (...) {
    thread.wantsWork = 0;
    throw;
  }
  thread.wantsWork = 0;
  return takeOwnWork(thread, state, node, stateOnly) ||
         takeSharedWork(thread, state, node, stateOnly);
}

// Needs m_stateLock, which takeWork holds. Items collected from the other live threads go into the
// first shared queue and to every thread that has asked for work, not just to the one at index.
void OdGsMtContextImpl::steal(int index) {
  ThreadState& thread = *m_threads[static_cast<std::size_t>(index)];
  if (!thread.wantsWork || thread.hasPending()) return;
  std::vector<OdGsMtQueueItemPtr> collected;
  for (std::size_t j = 0; j < m_threads.size(); ++j)
    if (static_cast<int>(j) != index && m_threads[j]->alive)
      m_threads[j]->queue->collectUnshared(collected);
  for (const OdGsMtQueueItemPtr& item : collected) item->setShared();
  if (collected.empty()) {
    // Nothing was found, so threads still queuing for the lock with wantsWork raised are answered
    // too: their own steal() returns without repeating the search.
    for (ThreadState* each : m_threads)
      if (!each->hasPending()) each->wantsWork = 0;
    return;
  }
  {
    OdMutexAutoLock lock(m_sharedQueuesLock);
    for (const OdGsMtQueueItemPtr& item : collected)
      m_sharedQueues.front()->insertItem(item, false);
  }
  std::size_t offset = 0;
  for (ThreadState* each : m_threads) {
    if (!each->wantsWork) continue;
    each->wantsWork = 0;
    // Each asking thread gets all the items, but in rotated order: of A, B, C the first gets A, B,
    // C and the next B, C, A, which spreads the threads over different items.
    for (std::size_t k = 0; k < collected.size(); ++k)
      each->queue->insertItem(collected[(offset + k) % collected.size()], false);
    offset = (offset + 1) % collected.size();
    takePendingLocked(*each);
  }
}

// Returns true when the thread should look for work again, false when the pass is over for it. The
// last running thread to arrive while no work is pending ends the pass for all.
bool OdGsMtContextImpl::waitForWork(int index) {
  ThreadState& thread = *m_threads[static_cast<std::size_t>(index)];
  bool startedIdle = false;
  {
    OdMutexAutoLock lock(m_stateLock);
    if (thread.startsIdle) {
      thread.startsIdle = false;
      startedIdle = true;
    }
    if (m_allDone && !thread.waiting) return thread.hasPending();
    // Counts this thread as waiting before it is marked so: with 4 running threads and 3 asleep
    // the sum is 3 + 1 = 4, and nobody is left who could publish work.
    const int waiting = m_waitingThreads + (thread.waiting ? 0 : 1);
    if (waiting == m_runningThreads) {
      bool anyPending = thread.hasPending();
      for (const ThreadState* each : m_threads)
        if (each != &thread && each->waiting && (each->hasPending() || each->startsIdle))
          anyPending = true;
      if (!anyPending) {
        m_allDone = 1;
        for (ThreadState* each : m_threads)
          if (each != &thread && each->waiting) each->wakeEvent->set();
        return false;
      }
    }
    // A thread that started idle is already in m_waitingThreads, so it may not return here; the
    // block further down takes it out of the count first.
    if (thread.hasPending()) {
      if (!startedIdle) return true;
    } else if (m_allDone) {
      return false;
    }
    if (!thread.waiting) {
      thread.waiting = true;
      ++m_waitingThreads;
    }
    if (thread.hasPending()) {
      thread.waiting = false;
      --m_waitingThreads;
      return true;
    }
  }
  // The sleep has to be outside m_stateLock, because the threads that wake this one hold that lock
  // while they set the event.
  thread.wakeEvent->wait();
  thread.wakeEvent->reset();
  OdMutexAutoLock lock(m_stateLock);
  if (thread.waiting) {
    thread.waiting = false;
    --m_waitingThreads;
  }
  // A wake that brings neither work nor the end also gives true: processingLoop searches again and
  // the thread comes back here.
  return thread.hasPending() || !m_allDone;
}

// ---- publishing work ----------------------------------------------------------------------------

OdGsMtQueue* OdGsMtContextImpl::definitionQueue(const OdGsUpdateState* state) const {
  const OdGsSharedDefinition* definition = state ? state->innermostDefinition() : nullptr;
  return definition ? definition->workQueue() : nullptr;
}

void OdGsMtContextImpl::appendToEnclosingDefinitions(const OdGsUpdateState* state,
                                                     const OdGsMtQueueItemPtr& item) {
  const OdGsSharedRefLink* link = state ? state->sharedRefLink() : nullptr;
  bool innermost = true;
  for (; link; link = link->parent()) {
    if (!link->definition()) continue;
    // The innermost definition is passed over because the callers put the item into its queue
    // themselves. A link without a definition does not count as the innermost.
    if (innermost) {
      innermost = false;
      continue;
    }
    if (OdGsMtQueue* queue = link->definition()->workQueue()) queue->insertItem(item, false);
  }
}

void OdGsMtContextImpl::offerLocked(const OdGsMtQueueItemPtr& item) {
  const unsigned left = item->remaining();
  // Wakes no more threads than the item has entries left: with 3 threads waiting and 2 entries, 2
  // are woken. m_waitingThreads is not lowered here, as the woken threads take themselves out of
  // it.
  const unsigned receivers = std::min(static_cast<unsigned>(std::max(m_waitingThreads, 0)), left);
  unsigned given = 0;
  for (ThreadState* each : m_threads) {
    if (given >= receivers) break;
    if (!each->waiting || !each->alive) continue;
    each->queue->insertItem(item, false);
    takePendingLocked(*each);
    each->wakeEvent->set();
    ++given;
  }
}

void OdGsMtContextImpl::enqueueItem(OdGsUpdateContext& ctx, OdGsMtQueueItemPtr item) {
  ThreadState& thread = *m_threads.at(static_cast<std::size_t>(ctx.threadIndex()));
  const OdGsUpdateState* state = ctx.currentState();
  OdGsMtQueue* definitionQ = definitionQueue(state);
  thread.queue->insertItem(item, true);
  if (definitionQ) {
    definitionQ->insertItem(item, true);
    appendToEnclosingDefinitions(state, item);
  }
  // Other threads may have emptied the item through a definition's queue by now; offering it then
  // would wake them for nothing.
  if (item->remaining() > 0) {
    OdMutexAutoLock lock(m_stateLock);
    offerLocked(item);
  }
}

// Returns true when the list was split between the caller and the waiting threads, false when it
// was empty or went to the caller's queue in one piece. A negative count has the list counted to
// its end.
bool OdGsMtContextImpl::enqueueNodeList(OdGsUpdateContext& ctx, OdGsEntityNode* first, int count) {
  OdGsUpdateState* state = ctx.currentState();
  OdGsMtQueue* definitionQ = definitionQueue(state);
  const bool shared = definitionQ != nullptr;
  ThreadState& caller = *m_threads.at(static_cast<std::size_t>(ctx.threadIndex()));
  if (count < 0) {
    count = 0;
    for (const OdGsEntityNode* node = first; node; node = odgsMtNextNode(node)) ++count;
  }
  if (count == 0) return false;
  if (count > 1) {
    std::vector<OdGsMtQueueItemPtr> remembered;
    OdMutexAutoLock lock(m_stateLock);
    if (m_waitingThreads > 0) {
      // The caller takes a part as well: 10 nodes with 3 waiting threads make 4 parts of 3, 3, 2
      // and 2. A list of 2 nodes gives 1, 1, 0 and 0, and the empty parts are skipped.
      const int parts = m_waitingThreads + 1;
      int given = 0;
      int walked = 0;
      OdGsEntityNode* start = first;
      for (ThreadState* each : m_threads) {
        if (given >= parts || !start) break;
        if (each != &caller && !each->waiting) continue;
        const int size = count / parts + (given < count % parts ? 1 : 0);
        ++given;
        if (size == 0) continue;
        auto part = OdGsMtQueueItemPtr::adopt(
            new OdGsMtQueueNodes(OdGsUpdateStatePtr(state), start, size, shared));
        each->queue->insertItem(part, true);
        if (definitionQ) {
          definitionQ->insertItem(part, true);
          remembered.push_back(part);
        }
        takePendingLocked(*each);
        if (each != &caller) each->wakeEvent->set();
        for (int i = 0; i < size; ++i)
          if (++walked < count) start = odgsMtNextNode(start);
      }
      for (const OdGsMtQueueItemPtr& part : remembered) appendToEnclosingDefinitions(state, part);
      return true;
    }
  }
  auto item = OdGsMtQueueItemPtr::adopt(
      new OdGsMtQueueNodes(OdGsUpdateStatePtr(state), first, count, shared));
  caller.queue->insertItem(item, true);
  if (definitionQ) {
    definitionQ->insertItem(item, true);
    appendToEnclosingDefinitions(state, item);
  }
  return false;
}

void OdGsMtContextImpl::enqueueStates(std::vector<OdGsUpdateStatePtr>& states) {
  if (states.empty()) return;
  // Brings the states of one definition together, so that each run below becomes one item.
  // std::less orders unrelated pointers reliably, which a plain < does not promise, and a stable
  // sort keeps the given order within a definition.
  std::stable_sort(
      states.begin(), states.end(), [](const OdGsUpdateStatePtr& a, const OdGsUpdateStatePtr& b) {
        return std::less<const void*>()(a->innermostDefinition(), b->innermostDefinition());
      });
  std::vector<OdGsMtQueueItemPtr> result;
  std::vector<OdGsUpdateStatePtr> free;
  for (std::size_t begin = 0; begin < states.size();) {
    OdGsSharedDefinition* definition = states[begin]->innermostDefinition();
    std::size_t end = begin;
    while (end < states.size() && states[end]->innermostDefinition() == definition) ++end;
    std::vector<OdGsUpdateStatePtr> run(states.begin() + static_cast<std::ptrdiff_t>(begin),
                                        states.begin() + static_cast<std::ptrdiff_t>(end));
    if (definition) {
      // Read before run is moved from. The item holds the references afterwards, so the plain
      // pointer stays good for the call below.
      const OdGsUpdateState* any = run.front().get();
      auto item = OdGsMtQueueItemPtr::adopt(new OdGsMtQueueStates(std::move(run), true));
      if (OdGsMtQueue* queue = definition->workQueue()) queue->insertItem(item, false);
      appendToEnclosingDefinitions(any, item);
      result.push_back(item);
    } else {
      // States outside any definition share the null key, so they form a single run and this
      // assignment happens at most once.
      free = std::move(run);
    }
    begin = end;
  }
  states.clear();
  const unsigned callerId = odgsCurrentThreadId();
  OdGsUpdateContext* callerCtx = contextOfThread(callerId);
  ThreadState* caller =
      callerCtx ? m_threads.at(static_cast<std::size_t>(callerCtx->threadIndex())) : nullptr;
  OdMutexAutoLock lock(m_stateLock);
  if (m_waitingThreads > 0) {
    // A caller with work still in its queue takes no share and leaves everything to the waiting
    // threads.
    const bool callerTakes = caller && caller->queue->isEmpty();
    const std::size_t receivers =
        static_cast<std::size_t>(m_waitingThreads + (callerTakes ? 1 : 0));
    std::size_t nextFree = 0;
    std::size_t nextResult = 0;
    std::size_t visited = 0;
    for (ThreadState* each : m_threads) {
      const bool takes = each == caller ? callerTakes : each->waiting && each->alive;
      if (!takes) continue;
      ++visited;
      // With fewer items than receivers the index wraps round, and several threads work on the
      // same item.
      if (!result.empty()) each->queue->insertItem(result[nextResult++ % result.size()], true);
      // 7 free states for 3 receivers give 3, 2 and 2; the last receiver takes whatever is left.
      std::size_t share = free.size() / receivers + (visited <= free.size() % receivers ? 1 : 0);
      if (visited == receivers) share = free.size() - nextFree;
      if (share > 0 && nextFree < free.size()) {
        std::vector<OdGsUpdateStatePtr> part(
            free.begin() + static_cast<std::ptrdiff_t>(nextFree),
            free.begin() + static_cast<std::ptrdiff_t>(std::min(free.size(), nextFree + share)));
        nextFree += part.size();
        each->queue->insertItem(
            OdGsMtQueueItemPtr::adopt(new OdGsMtQueueStates(std::move(part), false)), true);
      }
      takePendingLocked(*each);
      if (each != caller) each->wakeEvent->set();
      if (visited == receivers) break;
    }
    return;
  }
  if (!free.empty())
    result.push_back(OdGsMtQueueItemPtr::adopt(new OdGsMtQueueStates(std::move(free), false)));
  if (caller)
    for (const OdGsMtQueueItemPtr& item : result) caller->queue->insertItem(item, false);
}

bool OdGsMtContextImpl::enqueueSingleThreadList(OdGsUpdateState* state, OdGsEntityNode* first,
                                                int count) {
  OdGsRef<OdGsStNodes> list = OdGsStNodes::create(OdGsUpdateStatePtr(state), first, count);
  if (!list) return false;
  ThreadState& thread0 = *m_threads.front();
  // Goes to thread 0 whichever thread calls, and wakes it below if it is asleep.
  thread0.queue->insertAfterSingleThreadLists(OdGsMtQueueItemPtr(list.get()));
  OdMutexAutoLock lock(m_stateLock);
  if (thread0.waiting) {
    takePendingLocked(thread0);
    thread0.wakeEvent->set();
  }
  return true;
}

void OdGsMtContextImpl::processStateWork(OdGsUpdateContext& ctx) {
  // The reference keeps the state alive while workOn switches the context about. The loop ends
  // with a call that has no node, which still returns the context to this state after nested work.
  OdGsUpdateStatePtr state(ctx.currentState());
  if (!state) return;
  ThreadState& thread = *m_threads.at(static_cast<std::size_t>(ctx.threadIndex()));
  for (;;) {
    OdGsEntityNode* node = thread.queue->takeNodeOf(state.get());
    workOn(thread, ctx, *state, node);
    if (!node) break;
  }
}

void OdGsMtContextImpl::addSharedQueue(OdGsMtQueuePtr queue) {
  OdMutexAutoLock lock(m_sharedQueuesLock);
  m_sharedQueues.push_back(std::move(queue));
}

void OdGsMtContextImpl::removeSharedQueue(OdGsMtQueue* queue) {
  OdMutexAutoLock lock(m_sharedQueuesLock);
  for (auto it = m_sharedQueues.rbegin(); it != m_sharedQueues.rend(); ++it) {
    if (it->get() != queue) continue;
    // A reverse iterator's base() points one element further on, so the step comes first: for the
    // last queue it.base() is end(), while std::next(it).base() is the queue itself.
    m_sharedQueues.erase(std::next(it).base());
    return;
  }
}

void OdGsMtContextImpl::adoptQueue(OdGsUpdateContext& ctx, OdGsMtQueue& queue) {
  m_threads.at(static_cast<std::size_t>(ctx.threadIndex()))->queue->mergeFrom(queue, true);
}

// ---- the outcome --------------------------------------------------------------------------------

void OdGsMtContextImpl::noteFailure(const char* text) {
  OdMutexAutoLock lock(m_failureLock);
  // The first failure wins. A missing text is replaced because an empty m_firstFailure means that
  // nothing has failed yet.
  if (m_firstFailure.empty()) m_firstFailure = (text && *text) ? text : "drawing failed";
}

std::string OdGsMtContextImpl::firstFailure() const {
  OdMutexAutoLock lock(m_failureLock);
  return m_firstFailure;
}

void OdGsMtContextImpl::checkCompleteness() {
  const int total = m_container.entityCount();
  // Read after the workers are idle, so both numbers are final. With 10 entities and 8 processed
  // the report names 2 as not processed; equal numbers leave no report.
  const int processed = processedTopLevel();
  if (total == processed) return;
  char text[200];
  std::snprintf(text, sizeof text,
                "Incomplete MT update: %d entities are not processed. Top level nodes: %d, "
                "processed: %d. \n",
                total - processed, total, processed);
  m_incompleteReport = std::string("priority={0} ") + text;
}

OdGsMtContextImplPtr createMtContext(OdGsUpdateContext& ctx, OdGsContainerNode& container,
                                     bool dropOldRecordings) {
  auto made = OdGsMtContextImplPtr::adopt(new OdGsMtContextImpl(ctx, container, dropOldRecordings));
  // A null result tells the caller that no parallel pass is possible; the half-prepared context is
  // destroyed on this return.
  if (!made->prepare()) return OdGsMtContextImplPtr();
  return made;
}
