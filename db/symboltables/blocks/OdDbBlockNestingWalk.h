// Bounds on every walk down block nesting (extents, drawing). A drawing from a stranger may nest
// blocks ten thousand deep, or insert each block twice into the one above it thirty times over:
// neither may cost the stack or hours. A walk that reaches a bound leaves the rest out and says
// so once through the host services' warning.
#pragma once

#include <cstdint>

class OdDbDatabase;

class OdDbBlockNestingWalk {
 public:
  // Deeper than any drawing needs, shallow enough for the stack of any build.
  static constexpr int kMaxDepth = 256;
  // Entities visited by one walk from its outermost block: thousands of times a large drawing.
  static constexpr std::uint64_t kWorkBudget = 50'000'000;

  // Enters one level of nesting for the block being walked.
  explicit OdDbBlockNestingWalk(const OdDbDatabase* db);
  ~OdDbBlockNestingWalk();
  OdDbBlockNestingWalk(const OdDbBlockNestingWalk&) = delete;
  OdDbBlockNestingWalk& operator=(const OdDbBlockNestingWalk&) = delete;

  // False when this level is beyond the depth bound: the block is not to be followed.
  bool mayEnter() const { return m_mayEnter; }
  // Counts one entity visited; false once the walk has spent its budget.
  bool spend();
  // Counts up to `count` entities visited at once, as that many calls of spend() would: the
  // number spent before the budget ran out (all of them while it lasts).
  std::uint64_t spendUpTo(std::uint64_t count);
  // Whether this is the outermost level of the walk (per-walk caches live as long as it).
  bool outermost() const { return m_outermost; }
  // Tells the walks apart: a cache made by one walk is not trusted by the next.
  static std::uint64_t currentWalk();
  // Counts, on this thread, every place a walk left something out: a level beyond the depth
  // bound, a spent budget, a block met again while it is measured or drawn. What was measured
  // with nothing left out answers the same in any walk; a measure that saw the count move
  // depends on where its walk began.
  static void noteCut();
  static std::uint64_t cutsSoFar();

 private:
  const OdDbDatabase* m_db;
  bool m_mayEnter = true;
  bool m_outermost = false;
};
