/*
 * Holds the process-wide thread-pool state and builds two things on it: a hand-over of calls from
 * worker threads to one serving thread, and a screen update that displays views in groups.
 * `startThreading` stores the pool, the first `createMtServices` after it makes the two events the
 * hand-over needs, and `stopThreading` releases all three. A posted call goes from
 * `runOnMainThread` through a single pending slot to `odgsServeMainThreadCall`; one event wakes
 * the server, the other releases the poster. `updateViewsParallel` collects the invalid views,
 * settles a thread count, forms groups and finishes each group before starting the next.
 */
#include "gs/OdGsMtServices.h"
#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdThreadsCounter.h"

namespace {

// Display threads carry this attribute when they register with the kernel's counter.
constexpr unsigned kDisplayThreads = 8;

// The pool and the events are filled in at different times and each may be null, so the functions
// below test what they use.
struct ProcessThreading {
  OdSmartPtr<OdRxThreadPoolService> pool;
  OdRxThreadPoolEventPtr mainWake;
  OdRxThreadPoolEventPtr callDone;
  // The call a worker posted for the main thread: written under `callLock`, the argument before
  // the function, which the serving thread reads without the lock.
  std::atomic<OdRxThreadQueue::Work> pendingCall{nullptr};
  void* pendingArgument = nullptr;
  std::mutex callLock;
  // The thread that serves posted calls while a parallel pass runs; none otherwise.
  std::atomic<bool> serving{false};
  std::thread::id servingThread;
};

ProcessThreading& threading() {
  static ProcessThreading state;
  return state;
}

unsigned currentThreadId() { return odgsCurrentThreadId(); }

}  // namespace

unsigned odgsCurrentThreadId() {
  // The hash is narrowed and cannot be turned back into a thread; `runOnMainThread` compares full
  // `std::thread::id` values instead.
  return static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

OdRxThreadPoolEvent* odgsMainWakeEvent() { return threading().mainWake.get(); }

void startThreading() {
  OdRxModulePtr module = OdRxDynamicLinker::loadModule(u"ThreadPool", true);
  OdSmartPtr<OdRxThreadPoolService> pool;
  if (!module.isNull()) {
    // The module object itself has to be the service. The pool is stored only at the end, so a
    // throw here leaves the former state as it was.
    auto* service = dynamic_cast<OdRxThreadPoolService*>(module.get());
    if (!service) throw OdError(eNotThatKindOfClass);
    pool = OdSmartPtr<OdRxThreadPoolService>(service);
  }
  threading().pool = pool;
}

void stopThreading() {
  ProcessThreading& state = threading();
  // The events came from the pool and are let go before it.
  state.callDone.release();
  state.mainWake.release();
  state.pool.release();
}

OdRxThreadPoolService* odgsThreadPool() { return threading().pool.get(); }

OdGsMtServicesPtr createMtServices() {
  ProcessThreading& state = threading();
  if (state.pool.isNull()) return OdGsMtServicesPtr();
  OdGsMtServicesPtr services =
      OdRxObjectImpl<OdGsMtServices>::createObject(state.pool, state.pool->capacity());
  // The handle is new on each call, but the events are made once and shared by the process. If the
  // pool gives no event, the next call tries again, and until then `runOnMainThread` runs its
  // calls on the calling thread.
  if (state.mainWake.isNull()) {
    state.mainWake = state.pool->newEvent();
    // Cleared at once so that the first wait blocks until somebody sets the event.
    if (state.mainWake) state.mainWake->reset();
  }
  if (state.callDone.isNull()) {
    state.callDone = state.pool->newEvent();
    if (state.callDone) state.callDone->reset();
  }
  return services;
}

void clampThreadCount(const OdGsBaseVectorizeDevice& device, int& count) {
  const OdRxThreadPoolService* pool = odgsThreadPool();
  if (!pool) {
    count = 1;
    return;
  }
  const bool extended =
      (device.updateModeFlags() & OdGsBaseVectorizeDevice::kExtendedThreadCapacity) != 0;
  const unsigned limit = extended ? pool->extendedCapacity() : pool->capacity();
  // With a limit of 8, a count of 12 becomes 8 and 5 stays 5. Zero and negative counts pass
  // through unchanged, and `updateViewsParallel` treats them like 1.
  if (count > 0 && static_cast<unsigned>(count) > limit) count = static_cast<int>(limit);
}

void odgsSetMainThreadServing(bool serving) {
  ProcessThreading& state = threading();
  // Written before the atomic flag: `runOnMainThread` tests the flag first and looks at the id
  // only when the flag is set.
  state.servingThread = std::this_thread::get_id();
  state.serving = serving;
}

void runOnMainThread(OdRxThreadQueue::Work function, void* argument) {
  ProcessThreading& state = threading();
  // Posting waits for the serving thread: with none serving, or on that thread itself, it would
  // wait for ever, so the call runs at once.
  if (state.mainWake.isNull() || state.callDone.isNull() || !state.serving ||
      std::this_thread::get_id() == state.servingThread) {
    function(argument);
    return;
  }
  // Callers from several threads are served one at a time.
  std::lock_guard<std::mutex> lock(state.callLock);
  // The slot is emptied before the argument changes; otherwise the serving thread could take the
  // old function together with the new argument.
  const OdRxThreadQueue::Work formerCall = state.pendingCall.exchange(nullptr);
  void* const formerArgument = state.pendingArgument;
  state.pendingArgument = argument;
  state.pendingCall = function;
  state.mainWake->set();
  // Blocks until the call has ended, so the argument may point to data on the poster's stack.
  state.callDone->wait();
  // Cleared while the lock is still held, or the next poster would find the event set and return
  // before its own call had run.
  state.callDone->reset();
  state.pendingArgument = formerArgument;
  state.pendingCall = formerCall;
}

bool odgsServeMainThreadCall() {
  ProcessThreading& state = threading();
  if (state.mainWake.isNull() || state.callDone.isNull()) return false;
  // Taken, so that it runs once; the poster puts back what was pending before it.
  const OdRxThreadQueue::Work call = state.pendingCall.exchange(nullptr);
  // A wake without a call, as when the last worker is done, is left set for the caller to deal
  // with.
  if (!call) return false;
  // Reset before the poster is released. Done afterwards, it could wipe out the wake of the next
  // poster, whose call would then wait unnoticed.
  state.mainWake->reset();
  // The poster waits for the call to be done, whatever became of it.
  struct Done {
    OdRxThreadPoolEvent& event;
    ~Done() { event.set(); }
  } done{*state.callDone};
  // An exception from the function leaves through the serving thread; the poster is released all
  // the same and is not told.
  call(state.pendingArgument);
  return true;
}

// ---- grouping ----

OdGsDCRect odgsEmptyViewRect() {
  OdGsDCRect r;
  // The sides are swapped at the 32-bit extremes, so an intersection with another 32-bit rectangle
  // keeps them swapped and the result stays empty.
  r.left = r.bottom = 0x7FFFFFFF;
  r.right = r.top = static_cast<long>(static_cast<OdInt32>(0x80000000u));
  return r;
}

namespace {

bool isEmptyRect(const OdGsDCRect& r) { return r.left >= r.right || r.bottom >= r.top; }

// Rectangles that do not meet give swapped sides: 0 to 10 and 20 to 30 yield left 20 and right 10,
// which `isEmptyRect` recognises.
OdGsDCRect intersection(const OdGsDCRect& a, const OdGsDCRect& b) {
  OdGsDCRect r;
  r.left = std::max(a.left, b.left);
  r.right = std::min(a.right, b.right);
  r.bottom = std::max(a.bottom, b.bottom);
  r.top = std::min(a.top, b.top);
  return r;
}

// The view's rectangle on the device, its clip region's box applied.
OdGsDCRect viewRectOnDevice(const OdGsViewImpl& view, const OdGsDCRect& device) {
  OdGsDCPoint a;
  OdGsDCPoint b;
  view.screenRectRounded(a, b);
  OdGsDCRect r;
  r.left = std::min(a.x, b.x);
  r.right = std::max(a.x, b.x);
  r.bottom = std::min(a.y, b.y);
  r.top = std::max(a.y, b.y);
  r = intersection(r, device);
  std::vector<int> counts;
  std::vector<OdGsDCPoint> points;
  // Only the box around the clip points counts. Two views with irregular clips may thus be taken
  // to overlap without sharing a pixel, which costs some parallelism but keeps their order.
  if (view.clipRegionInt(counts, points) && !points.empty()) {
    OdGsDCRect box;
    box.left = box.right = points.front().x;
    box.bottom = box.top = points.front().y;
    for (const OdGsDCPoint& p : points) {
      box.left = std::min(box.left, p.x);
      box.right = std::max(box.right, p.x);
      box.bottom = std::min(box.bottom, p.y);
      box.top = std::max(box.top, p.y);
    }
    r = intersection(r, box);
  }
  return isEmptyRect(r) ? odgsEmptyViewRect() : r;
}

}  // namespace

bool odgsViewRectsOverlap(const OdGsDCRect& a, const OdGsDCRect& b) {
  const OdGsDCRect r = intersection(a, b);
  // Spans 0 to 100 and 98 to 200 share 2 pixels and do not overlap; starting the second at 97
  // makes it 3, and they do.
  return r.right - r.left > 2 && r.top - r.bottom > 2;
}

std::vector<int> odgsFixedGroups(int viewCount, int threadCount) {
  std::vector<int> sizes;
  if (threadCount < 1) threadCount = 1;
  // Seven views on three threads give 3, 3, 1; no views give an empty list.
  for (int left = viewCount; left > 0; left -= threadCount)
    sizes.push_back(std::min(left, threadCount));
  return sizes;
}

void odgsGroupByOverlap(const std::vector<OdGsDCRect>& rects, int threadCount, bool lastApart,
                        std::vector<int>& order, std::vector<int>& groupSizes) {
  order.clear();
  groupSizes.clear();
  const int count = static_cast<int>(rects.size());
  if (count == 0) return;
  if (threadCount < 1) threadCount = 1;
  order.push_back(0);
  groupSizes.push_back(1);
  const bool apart = lastApart && count > 1;
  const int start = 1;
  // The views between the first and the last. Five views with the last apart leave 3; a single
  // view leaves 0 and is not listed twice.
  const int middle = count - start - (apart ? 1 : 0);
  auto overlap = [&](int i, int j) {
    return odgsViewRectsOverlap(rects[start + i], rects[start + j]);
  };
  bool any = false;
  for (int i = 0; i < middle && !any; ++i)
    for (int j = i + 1; j < middle && !any; ++j) any = overlap(i, j);
  if (!any) {
    for (int i = 0; i < middle; ++i) order.push_back(start + i);
    for (int size : odgsFixedGroups(middle, threadCount)) groupSizes.push_back(size);
  } else {
    std::vector<bool> assigned(static_cast<std::size_t>(middle), false);
    // Take middle views A, B, C and two threads, where only A and B overlap: A skips B and takes
    // C, giving the groups A C and B. If C also overlaps B, each gets a group of its own.
    for (int head = 0; head < middle; ++head) {
      if (assigned[head]) continue;
      std::vector<int> group{head};
      assigned[head] = true;
      for (int i = head + 1; i < middle && static_cast<int>(group.size()) < threadCount; ++i) {
        if (assigned[i] || overlap(head, i)) continue;
        // Members stay unassigned until the group closes, so they count here too.
        bool blocked = false;
        // A view may not overtake an earlier one that it overlaps and that is still waiting, since
        // the later view has to be drawn over it.
        for (int j = head + 1; j < i && !blocked; ++j) blocked = !assigned[j] && overlap(j, i);
        if (!blocked) group.push_back(i);
      }
      for (int member : group) {
        assigned[member] = true;
        order.push_back(start + member);
      }
      groupSizes.push_back(static_cast<int>(group.size()));
    }
  }
  if (apart) {
    order.push_back(count - 1);
    groupSizes.push_back(1);
  }
}

// ---- the screen update ----

ViewUpdateBatch::~ViewUpdateBatch() {
  // Runs when the batch goes out of scope, after an exception too, so the device does not stay
  // marked as displaying in parallel.
  device.setDeviceFlag(OdGsBaseVectorizeDevice::kParallelDisplayRunning, false);
  device.resetRunningVectorizers();
}

namespace {

void displayInOrder(ViewUpdateBatch& batch, std::size_t start, std::size_t count) {
  batch.device.resetRunningVectorizers();
  for (std::size_t i = start; i < start + count; ++i) {
    if (batch.device.regenAborted()) break;
    batch.device.finishViewScreenPass(*batch.views[i], true);
  }
  batch.device.resetRunningVectorizers();
}

struct ParallelDisplayJob {
  OdGsBaseVectorizeDevice* device;
  OdGsViewImpl* view;
};

void displayOnPoolThread(void* argument) {
  auto* job = static_cast<ParallelDisplayJob*>(argument);
  try {
    job->device->finishViewScreenPass(*job->view, true);
  } catch (...) {
    // The view stays as far as it got; the others go on.
  }
}

void displayAtOnce(ViewUpdateBatch& batch, std::size_t start, std::size_t count) {
  OdRxThreadPoolService* pool = odgsThreadPool();
  std::vector<OdRxThreadQueuePtr> queues;
  // One queue fewer than there are views, because the calling thread displays one itself.
  for (std::size_t j = 0; pool && j + 1 < count; ++j) {
    OdRxThreadQueuePtr queue = pool->newThreadQueue();
    if (queue.isNull()) break;
    queues.push_back(queue);
  }
  if (queues.size() + 1 != count) {
    displayInOrder(batch, start, count);  // a pool that gives no queues runs nothing at once
    return;
  }
  batch.device.resetRunningVectorizers();
  std::vector<unsigned> ids;
  OdThreadsCounter& counter = odThreadsCounter();
  // The calling thread is added only while the counter holds fewer than two threads. The same list
  // is handed to `decrease`, so exactly what was added is taken off.
  if (counter.count() < 2) ids.push_back(currentThreadId());
  for (const auto& queue : queues) ids.push_back(queue->threadId());
  counter.increase(static_cast<unsigned>(ids.size()), ids.data(), kDisplayThreads);
  // Sized before the first `runAsync`, since the queues hold pointers into it, and declared before
  // `join`, so that it outlives the wait for them.
  std::vector<ParallelDisplayJob> jobs(queues.size());
  for (std::size_t j = 0; j < queues.size(); ++j) {
    jobs[j] = {&batch.device, batch.views[start + 1 + j]};
    queues[j]->runAsync(&displayOnPoolThread, &jobs[j]);
  }
  struct Join {
    std::vector<OdRxThreadQueuePtr>& queues;
    std::vector<unsigned>& ids;
    OdThreadsCounter& counter;
    ~Join() {
      for (const auto& queue : queues) queue->waitIdle();
      counter.decrease(static_cast<unsigned>(ids.size()), ids.data(), kDisplayThreads);
    }
  } join{queues, ids, counter};
  // If this throws, `join` still waits for the other views before the exception goes on.
  batch.device.finishViewScreenPass(*batch.views[start], true);
}

}  // namespace

bool updateViewsParallel(ViewUpdateBatch& batch) {
  OdGsBaseVectorizeDevice& device = batch.device;
  batch.views.clear();
  for (int i = 0; i < device.numViews(); ++i) {
    auto* view = dynamic_cast<OdGsViewImpl*>(device.viewAt(i));
    if (!view) throw OdError(eNotThatKindOfClass);
    if (view->isValid()) continue;
    // A view with nothing to show is finished right here and takes no place in a group.
    if (!view->isVisible() || !view->hasVisibleArea())
      device.finishViewScreenPass(*view, false);
    else
      batch.views.push_back(view);
  }
  const std::size_t count = batch.views.size();
  batch.threadCount = 1;
  if (odgsThreadPool() && count >= 2) {
    int threads = batch.views.front()->maxRegenThreads();
    clampThreadCount(device, threads);
    // Eight threads asked for, a capacity of 4 and 3 views give 3.
    batch.threadCount = std::min(threads, static_cast<int>(count));
  }
  if (batch.threadCount <= 1) {
    displayInOrder(batch, 0, count);
    return true;
  }
  device.setParallelDisplayThreads(batch.threadCount);
  device.setDeviceFlag(OdGsBaseVectorizeDevice::kParallelDisplayRunning, true);
  // The first view's option settles the grouping for the whole batch; the last view's option only
  // decides whether that view is displayed alone.
  if (batch.views.front()->viewOptions() & OdGsViewImpl::kParallelByOverlap) {
    const OdGsDCRect deviceRect = odgsNormalised(device.deviceRect());
    std::vector<OdGsDCRect> rects;
    for (const OdGsViewImpl* view : batch.views)
      rects.push_back(viewRectOnDevice(*view, deviceRect));
    const bool lastApart =
        (batch.views.back()->viewOptions() & OdGsViewImpl::kParallelByOverlap) != 0;
    std::vector<int> order;
    odgsGroupByOverlap(rects, batch.threadCount, lastApart, order, batch.groupSizes);
    std::vector<OdGsViewImpl*> reordered;
    for (int index : order) reordered.push_back(batch.views[static_cast<std::size_t>(index)]);
    batch.views = std::move(reordered);
  } else {
    batch.groupSizes = odgsFixedGroups(static_cast<int>(count), batch.threadCount);
  }
  std::size_t start = 0;
  // Groups are consecutive runs of `batch.views` whose sizes add up to its length. An abort leaves
  // the remaining groups undisplayed, and the answer is still true.
  for (int size : batch.groupSizes) {
    if (device.regenAborted()) break;
    const auto n = static_cast<std::size_t>(size);
    if (n == 1)
      displayInOrder(batch, start, 1);
    else
      displayAtOnce(batch, start, n);
    start += n;
  }
  return true;
}
