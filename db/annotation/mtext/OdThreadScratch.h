// Working storage a thread keeps from one use to the next, so that work done over and over (a
// layout for every text of a drawing) reuses the storage instead of allocating it anew.
#pragma once

#include <memory>
#include "platform/kernel/OdThreadLocal.h"

// Lends the calling thread's `Scratch` for the lease's life; a lease taken while the thread's
// is lent out (work that nests) gets a `Scratch` of its own. `Scratch::endUse()` runs when the
// lease ends: it must leave nothing that outlives the work (fragments, fonts, pointers into the
// caller's data) and give back storage beyond what ordinary work needs.
template <class Scratch>
class OdThreadScratchLease {
 public:
  OdThreadScratchLease() {
    thread_local OdThreadLocal<Kept> threadKept;
    Kept& kept = threadKept.get();
    if (kept.lent) {
      m_own = std::make_unique<Scratch>();
      m_scratch = m_own.get();
      return;
    }
    kept.lent = true;
    m_kept = &kept;
    m_scratch = &kept.scratch;
  }
  ~OdThreadScratchLease() {
    m_scratch->endUse();
    if (m_kept) m_kept->lent = false;
  }
  OdThreadScratchLease(const OdThreadScratchLease&) = delete;
  OdThreadScratchLease& operator=(const OdThreadScratchLease&) = delete;

  Scratch& operator*() const { return *m_scratch; }

 private:
  struct Kept {
    Scratch scratch;
    bool lent = false;
  };
  Kept* m_kept = nullptr;
  Scratch* m_scratch = nullptr;
  std::unique_ptr<Scratch> m_own;
};
