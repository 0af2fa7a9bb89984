#include "app/BatchThreadsAhead.h"
#include <pthread.h>
#include <sched.h>
#include <system_error>
#include <utility>

namespace {

// The cores the process may run on, as it starts.
cpu_set_t processCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) CPU_ZERO(&cores);
  return cores;
}

// Moves a thread just made off the core of its maker, which stays busy: left there, it would
// wait for that core. Any other core of the process will do, and it takes them all back once it
// runs (everyCoreAgain).
void moveOffMakersCore(std::thread& thread, const cpu_set_t& cores) {
  const int makers = sched_getcpu();
  if (makers < 0 || makers >= CPU_SETSIZE || !CPU_ISSET(makers, &cores) || CPU_COUNT(&cores) < 2)
    return;
  cpu_set_t others = cores;
  CPU_CLR(makers, &others);
  (void)pthread_setaffinity_np(thread.native_handle(), sizeof others, &others);
}

void everyCoreAgain(const cpu_set_t& cores) {
  if (CPU_COUNT(&cores) > 0) (void)sched_setaffinity(0, sizeof cores, &cores);
}

}  // namespace

BatchThreadsAhead::BatchThreadsAhead(std::size_t count) {
  if (count == 0) return;
  parked_.reserve(count);
  const cpu_set_t cores = processCores();
  try {
    maker_ = std::thread([this, count, cores] {
      everyCoreAgain(cores);
      makeThreads(count, cores);
    });
    moveOffMakersCore(maker_, cores);
  } catch (const std::system_error&) {
    // No thread to be had: the batch makes its own when it starts, as without this.
  }
}

BatchThreadsAhead::~BatchThreadsAhead() {
  if (maker_.joinable()) maker_.join();
  std::vector<std::thread> left;
  {
    const std::lock_guard lock(mutex_);
    for (std::size_t k = taken_; k < parked_.size(); ++k) {
      parked_[k]->given = true;  // with no work: the thread ends
      parked_[k]->wake.notify_one();
      left.push_back(std::move(parked_[k]->thread));
    }
    taken_ = parked_.size();
  }
  for (std::thread& thread : left) thread.join();
}

void BatchThreadsAhead::makeThreads(std::size_t count, const cpu_set_t& cores) {
  for (std::size_t k = 0; k < count; ++k) {
    auto parked = std::make_unique<Parked>();
    Parked& own = *parked;
    try {
      // The thread touches only what it shares under the lock; its handle is set here before
      // the batch can take it.
      own.thread = std::thread([this, &own, cores] {
        everyCoreAgain(cores);
        waitForWork(own);
      });
    } catch (const std::system_error&) {
      return;  // those made take the batch's first drawings, the batch makes the rest
    }
    moveOffMakersCore(own.thread, cores);
    const std::lock_guard lock(mutex_);
    parked_.push_back(std::move(parked));
  }
}

void BatchThreadsAhead::waitForWork(Parked& parked) {
  std::function<void()> work;
  {
    std::unique_lock lock(mutex_);
    parked.wake.wait(lock, [&] { return parked.given; });
    work = std::move(parked.work);
  }
  if (work) work();
}

std::thread BatchThreadsAhead::start(std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  if (taken_ == parked_.size()) return {};
  Parked& parked = *parked_[taken_++];
  parked.work = std::move(work);
  parked.given = true;
  parked.wake.notify_one();
  return std::move(parked.thread);
}
