#include "platform/kernel/OdHelperThreads.h"
#include <algorithm>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>
#include "platform/kernel/OdUsableCores.h"

namespace {

using Offer = OdHelperThreads::Offer;

// The process's parked helpers. Each parked thread waits on a condition of its own, so that an
// offer wakes as many as it can use and no more.
class ParkedHelperSet {
 public:
  // Never destroyed: its threads stay parked on it until the process ends, and a process that
  // ends with exit() does not wait for them. (A child forked from the process has none of its
  // threads: its splits' callers take every piece, none waiting for a helper that never starts.)
  static ParkedHelperSet& instance() {
    alignas(ParkedHelperSet) static unsigned char room[sizeof(ParkedHelperSet)];
    static ParkedHelperSet& set = *::new (room) ParkedHelperSet;
    return set;
  }

  void post(Offer& offer) {
    unsigned toMake = 0;
    {
      const std::lock_guard guard(lock_);
      open_.push_back(&offer);
      const unsigned most = odUsableCores() - 1;
      const unsigned made = made_ + making_;
      if (made < most && parked_.size() < offer.left)
        toMake = std::min<unsigned>(offer.left - unsigned(parked_.size()), most - made);
      making_ += toMake;
    }
    if (toMake > 0) {
      // A thread made beside this busy one would wait for this core until this thread blocks,
      // milliseconds later, while a woken one is placed on an idle core: the threads made park
      // first (on this core while this thread waits for them, or on another: some hundreds of
      // microseconds, once a process) and are woken with the others.
      // Only this offer's threads are waited for: in a child forked while another thread made
      // some, those never come.
      unsigned toPark = toMake;
      for (unsigned k = 0; k < toMake; ++k) make(toPark);
      std::unique_lock guard(lock_);
      madeParked_.wait(guard, [&] { return toPark == 0; });
    }
    std::vector<Sleeper*> toWake;
    {
      const std::lock_guard guard(lock_);
      const std::size_t woken = std::min<std::size_t>(offer.left, parked_.size());
      for (std::size_t k = 0; k < woken; ++k) {
        Sleeper* sleeper = parked_.back();
        parked_.pop_back();
        sleeper->woken = true;
        toWake.push_back(sleeper);
      }
    }
    // Notified outside the lock, so that a woken thread does not block on it at once. A sleeper
    // lives as long as its thread, which outlives every offer.
    for (Sleeper* sleeper : toWake) sleeper->wake.notify_one();
  }

  // Lets no further helper start `offer`, and waits for those in it.
  void close(Offer& offer) {
    std::unique_lock guard(lock_);
    offer.closed = true;
    if (offer.left > 0) {
      offer.left = 0;
      std::erase(open_, &offer);
    }
    offer.ended.wait(guard, [&] { return offer.running == 0; });
  }

 private:
  struct Sleeper {
    std::condition_variable wake;
    bool woken = false;
  };

  ParkedHelperSet() = default;

  // A thread that parks and lowers `toPark` (the making offer's count, under the lock).
  void make(unsigned& toPark) {
    try {
      std::thread([this, &toPark] { serve(toPark); }).detach();
    } catch (const std::system_error&) {
      // No thread to be had: the offer's caller and the helpers there are take its pieces.
      const std::lock_guard guard(lock_);
      --making_;
      --toPark;
    }
  }

  // A helper's life: parked until woken, then the open offers' work, oldest first.
  void serve(unsigned& toPark) {
    Sleeper me;
    std::unique_lock guard(lock_);
    ++made_;
    --making_;
    --toPark;  // not touched again: the offer's caller may go on once it reaches 0
    for (;;) {
      me.woken = false;
      parked_.push_back(&me);
      madeParked_.notify_all();
      me.wake.wait(guard, [&] { return me.woken; });
      while (!open_.empty()) {
        Offer& offer = *open_.front();
        const unsigned k = offer.started++;
        if (--offer.left == 0) open_.pop_front();
        ++offer.running;
        guard.unlock();
        std::exception_ptr failure;
        try {
          offer.work(k);
        } catch (...) {
          failure = std::current_exception();
        }
        guard.lock();
        if (failure && !offer.failure) offer.failure = failure;
        // The caller may destroy the offer once it sees none running: it is not touched after.
        if (--offer.running == 0 && offer.closed) offer.ended.notify_one();
      }
    }
  }

  std::mutex lock_;
  std::deque<Offer*> open_;       // offers with helpers still to start, oldest first
  std::vector<Sleeper*> parked_;  // each on its thread's stack
  unsigned made_ = 0;
  unsigned making_ = 0;                 // threads made that have not parked yet
  std::condition_variable madeParked_;  // a thread made has parked
};

}  // namespace

OdHelperThreads::OdHelperThreads(unsigned helpers, std::function<void(unsigned)> work) {
  offer_.work = std::move(work);
  offer_.left = helpers;
  posted_ = helpers > 0;
  if (posted_) ParkedHelperSet::instance().post(offer_);
}

OdHelperThreads::~OdHelperThreads() { close(); }

void OdHelperThreads::close() {
  if (joined_) return;
  joined_ = true;
  if (posted_) ParkedHelperSet::instance().close(offer_);
}

void OdHelperThreads::join() {
  close();
  if (offer_.failure) std::rethrow_exception(offer_.failure);
}
