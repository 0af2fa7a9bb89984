// One regeneration of a list's entities for one view on several threads of the process's
// thread pool, each thread with a vectorizer and an update context of its own. The list is cut
// into equal runs, one per thread; a thread that runs dry takes work left in the shared queues
// or steals runs other threads have not begun; work published by nested regenerations reaches
// waiting threads at once. Made only when a pool is there, the device asks for parallel
// regeneration and the view allows more than one thread; otherwise the list is regenerated on
// the calling thread.
#pragma once

#include <map>
#include <string>
#include <vector>
#include "gs/cache/OdGsRefCountImp.h"
#include "gs/cache/OdGsUpdateState.h"
#include "gs/cache/mt/OdGsMtQueue.h"
#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdRxThreadPoolService.h"

class OdGsBaseModel;
class OdGsBaseVectorizeView;
class OdGsBaseVectorizer;
class OdGsContainerNode;
class OdGsEntityNode;
class OdGsUpdateContext;

class OdGsMtContext : public RefCountImp {
 public:
  virtual int threadCount() const = 0;
  // States that waited on a state just finished, published for the threads.
  virtual void enqueueStates(std::vector<OdGsUpdateStatePtr>& states) = 0;
  // An item at the front of the calling thread's queue, offered to the waiting threads.
  virtual void enqueueItem(OdGsUpdateContext& ctx, OdGsMtQueueItemPtr item) = 0;
  // A list of the context's current state; true when it was split among waiting threads.
  virtual bool enqueueNodeList(OdGsUpdateContext& ctx, OdGsEntityNode* first, int count) = 0;
  // Runs on the calling thread what is queued for the context's current state.
  virtual void processStateWork(OdGsUpdateContext& ctx) = 0;
  virtual void runThread(int index) = 0;
  virtual OdGsBaseModel* model() const = 0;
  virtual bool run() = 0;
  virtual void addSharedQueue(OdGsMtQueuePtr queue) = 0;
  virtual void removeSharedQueue(OdGsMtQueue* queue) = 0;
  // Moves the unfinished items of `queue` to the front of the calling thread's queue.
  virtual void adoptQueue(OdGsUpdateContext& ctx, OdGsMtQueue& queue) = 0;
  // Hands the single-thread nodes of a list to the first thread; false when it has none.
  virtual bool enqueueSingleThreadList(OdGsUpdateState* state, OdGsEntityNode* first,
                                       int count) = 0;

  // The update context each pool thread works with, by the id the pool gives the thread.
  OdGsUpdateContext* contextOfThread(unsigned threadId) const;
  void setContextOfThread(unsigned threadId, OdGsUpdateContext* ctx);

 protected:
  void clearThreadMap();

 private:
  mutable OdMutex m_threadMapLock;
  std::map<unsigned, OdGsUpdateContext*> m_threadMap;
};
using OdGsMtContextPtr = OdGsRef<OdGsMtContext>;

class OdGsMtContextImpl : public OdGsMtContext {
 public:
  // `dropOldRecordings`: for a list still to be drawn, the nodes it lists again leave their
  // recordings of another projection behind.
  OdGsMtContextImpl(OdGsUpdateContext& ctx, OdGsContainerNode& container,
                    bool dropOldRecordings = false);
  ~OdGsMtContextImpl() override;

  // Decides whether the regeneration runs on several threads and, when it does, hands the
  // threads their first work.
  bool prepare();

  int threadCount() const override { return static_cast<int>(m_threads.size()); }
  void enqueueStates(std::vector<OdGsUpdateStatePtr>& states) override;
  void enqueueItem(OdGsUpdateContext& ctx, OdGsMtQueueItemPtr item) override;
  bool enqueueNodeList(OdGsUpdateContext& ctx, OdGsEntityNode* first, int count) override;
  void processStateWork(OdGsUpdateContext& ctx) override;
  void runThread(int index) override;
  OdGsBaseModel* model() const override;
  bool run() override;
  void addSharedQueue(OdGsMtQueuePtr queue) override;
  void removeSharedQueue(OdGsMtQueue* queue) override;
  void adoptQueue(OdGsUpdateContext& ctx, OdGsMtQueue& queue) override;
  bool enqueueSingleThreadList(OdGsUpdateState* state, OdGsEntityNode* first, int count) override;

  // Top-level entities regenerated so far (-1 before the preparation).
  int processedTopLevel() const { return m_processedTopLevel.load(std::memory_order_acquire); }
  // "Incomplete MT update: ..." when some top-level entities were not regenerated; else empty.
  const std::string& incompleteReport() const { return m_incompleteReport; }
  // Entities whose drawing failed, threads that failed (their work may be lost), and the first
  // failure's text.
  int failedNodes() const { return m_failedNodes.load(std::memory_order_acquire); }
  int failedThreads() const { return m_failedThreads.load(std::memory_order_acquire); }
  std::string firstFailure() const;
  // The queue of a thread (for those who check the distribution).
  OdGsMtQueue& queueOf(int index) const;
  OdGsUpdateState& rootState() const;
  // Puts an item at the end of a thread's queue; a thread waiting for work takes it up.
  void appendToQueue(int index, OdGsMtQueueItemPtr item);
  // Offers an item to the threads waiting for work.
  void offer(const OdGsMtQueueItemPtr& item);
  // Whether the list was drawn in this pass, by the first thread while the others began.
  bool listBuiltInPass() const { return !m_listBuilt; }

 private:
  struct ThreadState;
  struct WorkerArgument {
    OdGsMtContextImpl* context;
    int index;
  };
  static void workerEntry(void* argument);
  void workerMain(int index);
  int buildThreadStates(int count);
  int distributeList();
  void processingLoop(int index, OdGsUpdateContext& ctx);
  bool takeWork(int index, OdGsUpdateStatePtr& state, OdGsEntityNode*& node, bool& stateOnly);
  bool takeOwnWork(ThreadState& thread, OdGsUpdateStatePtr& state, OdGsEntityNode*& node,
                   bool& stateOnly);
  bool takeSharedWork(ThreadState& thread, OdGsUpdateStatePtr& state, OdGsEntityNode*& node,
                      bool& stateOnly);
  void steal(int index);
  bool waitForWork(int index);
  // Under the state lock: the thread takes the next unit of its queue as its pending work.
  void takePendingLocked(ThreadState& thread);
  void regenerateNode(OdGsUpdateContext& ctx, OdGsEntityNode& node, OdGsUpdateState& state);
  // One step of a thread's work in `state`: the rest of the state's list dropped when the
  // regeneration was aborted, else the node regenerated; false when there was neither.
  bool workOn(ThreadState& thread, OdGsUpdateContext& ctx, OdGsUpdateState& state,
              OdGsEntityNode* node);
  void noteFailure(const char* text);
  // Offers an item to the waiting threads (under the state lock).
  void offerLocked(const OdGsMtQueueItemPtr& item);
  // The queue of the innermost shared definition of the state, and the definitions around it.
  OdGsMtQueue* definitionQueue(const OdGsUpdateState* state) const;
  void appendToEnclosingDefinitions(const OdGsUpdateState* state, const OdGsMtQueueItemPtr& item);
  void checkCompleteness();
  // The first thread draws the list, publishing it as it grows.
  void buildList(ThreadState& thread);

  OdGsContainerNode& m_container;
  OdGsUpdateContext& m_callerContext;
  OdGsBaseVectorizeView* m_view = nullptr;
  int m_runningThreads = 0;
  std::vector<OdGsMtQueuePtr> m_sharedQueues;
  OdMutex m_sharedQueuesLock;
  std::atomic<int> m_processedTopLevel{-1};
  std::vector<ThreadState*> m_threads;
  OdMutex m_stateLock;
  int m_waitingThreads = 0;
  std::atomic<int> m_allDone{0};
  bool m_regenAlwaysOnly = false;
  bool m_listBuilt = true;
  bool m_dropOldRecordings = false;
  std::vector<unsigned> m_threadIds;
  std::vector<OdRxThreadQueuePtr> m_poolQueues;
  std::vector<WorkerArgument> m_arguments;
  bool m_hookInstalled = false;
  bool m_counterRaised = false;
  bool m_passBegun = false;
  bool m_attached = false;
  std::atomic<int> m_failedNodes{0};
  std::atomic<int> m_failedThreads{0};
  mutable OdMutex m_failureLock;
  std::string m_firstFailure;
  std::string m_incompleteReport;
};
using OdGsMtContextImplPtr = OdGsRef<OdGsMtContextImpl>;

// The context for the list's regeneration on several threads, or null when it runs on one.
OdGsMtContextImplPtr createMtContext(OdGsUpdateContext& ctx, OdGsContainerNode& container,
                                     bool dropOldRecordings = false);
