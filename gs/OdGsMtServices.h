// What the graphics system runs in parallel rests on an optional thread-pool service (the
// module "ThreadPool"): the process-wide access to it, a device's handle on it, the bound on a
// thread count, the hook through which worker threads have code run on the main thread, and
// the screen update that displays several views of one device at once. Without a pool every
// path runs on the calling thread.
#pragma once

#include <vector>
#include "gs/OdGsDCGeometry.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdRxThreadPoolService.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGsBaseVectorizeDevice;
class OdGsViewImpl;

// A device's handle on the pool, made on its first parallel composite update.
class OdGsMtServices : public OdRxObject {
 public:
  OdGsMtServices(OdSmartPtr<OdRxThreadPoolService> pool, unsigned capacity)
      : m_capacity(capacity), m_pool(std::move(pool)) {}
  unsigned capacity() const { return m_capacity; }
  OdRxThreadPoolService& pool() const { return *m_pool; }

 private:
  unsigned m_capacity;
  OdSmartPtr<OdRxThreadPoolService> m_pool;
};
using OdGsMtServicesPtr = OdSmartPtr<OdGsMtServices>;

// Looks for the module "ThreadPool" (silently: none is fine) at the graphics module's start;
// one that is no pool raises "Not that kind of class". `stopThreading` lets go of it all.
void startThreading();
void stopThreading();
// The pool the process found; null without one.
OdRxThreadPoolService* odgsThreadPool();
// Null without a pool.
OdGsMtServicesPtr createMtServices();
// 1 without a pool; else lowered to the pool's capacity (its extended one when the device asks).
void clampThreadCount(const OdGsBaseVectorizeDevice& device, int& count);
// Runs the function on the main thread when a parallel pass serves such calls there (and the
// caller is another thread), else at once on the calling thread.
void runOnMainThread(OdRxThreadQueue::Work function, void* argument);
// The main thread's side while a parallel pass runs: it marks itself serving, then serves one
// pending call at a time after each wake.
void odgsSetMainThreadServing(bool serving);
// True when a posted call was served.
bool odgsServeMainThreadCall();
// The event a worker sets to wake the serving thread (a posted call, or the last worker done);
// null until the first `createMtServices` with a pool.
OdRxThreadPoolEvent* odgsMainWakeEvent();
// The id the pool's thread queues report for the calling thread.
unsigned odgsCurrentThreadId();

// The screen update of a composite device: views displayed one after another, or in groups
// at once when a pool is there and the views allow it.
struct ViewUpdateBatch {
  explicit ViewUpdateBatch(OdGsBaseVectorizeDevice& device) : device(device) {}
  ~ViewUpdateBatch();
  std::vector<OdGsViewImpl*> views;
  int threadCount = 1;
  OdGsBaseVectorizeDevice& device;
  std::vector<int> groupSizes;
};
bool updateViewsParallel(ViewUpdateBatch& batch);

// ---- the grouping, on screen rectangles ----
// The empty rectangle a view off the device gets: it overlaps nothing.
OdGsDCRect odgsEmptyViewRect();
// Whether two views' rectangles share more than 2 pixels on both axes.
bool odgsViewRectsOverlap(const OdGsDCRect& a, const OdGsDCRect& b);
// Groups of at most `threadCount` in order, the rest last.
std::vector<int> odgsFixedGroups(int viewCount, int threadCount);
// The display order and its group sizes for rectangles of views in display order: the first
// view alone, then groups of views none of which overlap another of the group (two views that
// overlap keep their order), then the last view alone when `lastApart`.
void odgsGroupByOverlap(const std::vector<OdGsDCRect>& rects, int threadCount, bool lastApart,
                        std::vector<int>& order, std::vector<int>& groupSizes);
