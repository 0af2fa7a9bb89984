// Helper threads for work split into pieces, taken from a small set the process keeps parked.
//
// A thread made beside a busy one is queued on its maker's core and runs only once the maker
// blocks, milliseconds later: a split that starts fresh threads mostly finds its pieces done by
// the caller before they run. A parked thread that is woken is placed by the system on an idle
// core at once. The set is made as splits ask for helpers, at most odUsableCores() - 1 threads,
// and kept until the process ends.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>

// One split's offer of its work to parked helpers. The caller takes pieces too (the work shares
// its pieces out itself, e.g. by an atomic counter) and never waits for a helper that has not
// started: once the caller is done, join() lets no further helper start and waits only for
// those that did.
class OdHelperThreads {
 public:
  // Offers `work` to up to `helpers` threads; each that starts calls work(k) with its own k
  // in [0, helpers). No helper may be had (one usable core, no thread to be made): none starts.
  OdHelperThreads(unsigned helpers, std::function<void(unsigned)> work);
  // Closes the offer and waits for the helpers that started (without raising).
  ~OdHelperThreads();
  OdHelperThreads(const OdHelperThreads&) = delete;
  OdHelperThreads& operator=(const OdHelperThreads&) = delete;

  // Closes the offer, waits for the helpers that started, and raises the first failure that
  // left a helper's work.
  void join();

  // What the parked set shares with an offer (OdHelperThreads.cpp).
  struct Offer {
    std::function<void(unsigned)> work;
    unsigned left = 0;     // helpers that may still start
    unsigned started = 0;  // helpers that started: the next one's k
    unsigned running = 0;  // helpers in `work` now
    bool closed = false;
    std::exception_ptr failure;
    std::condition_variable ended;  // running fell to 0 after the offer closed
  };

 private:
  void close();

  Offer offer_;
  bool posted_ = false;
  bool joined_ = false;
};
