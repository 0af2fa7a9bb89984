// The memory one conversion may spend on what grows with a drawing's contents (the pieces of a
// fill, decoded pictures): those consumers ask before they allocate, so that a hostile or merely
// huge drawing fails alone, or has the part drawn plainly, instead of taking the machine's memory
// from every conversion beside it.
//
// A conversion makes an OdMemoryBudget and holds an OdMemoryBudgetScope on its thread while it
// runs; a consumer takes an OdMemoryClaim, which asks the budget of its thread (none: every
// claim is granted) and gives back what it holds when it goes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include "platform/kernel/OdError.h"

class OdMemoryBudget {
 public:
  explicit OdMemoryBudget(std::uint64_t limit) : limit_(limit) {}

  // The memory the conversions of this process may take together: half the machine's, unless a
  // host (or a test) set another figure; 0 sets it back to half the machine's.
  static std::uint64_t forAll();
  static void setForAll(std::uint64_t bytes);
  // The budget of one conversion among `conversions` running at once: forAll() shared evenly
  // among them, at least kLeast and at most kMost, and never more than forAll() itself.
  static std::uint64_t forOneOf(std::size_t conversions);
  // How many of `wanted` conversions may run at once (at least 1) so that their budgets add up
  // to no more than forAll(): where kLeast for each would pass it, fewer run.
  static std::size_t conversionsThatFit(std::size_t wanted);
  static constexpr std::uint64_t kLeast = 256ull << 20;
  static constexpr std::uint64_t kMost = 2ull << 30;

  // Takes `bytes` when they fit beside what is taken; false, taking nothing, when not.
  bool take(std::uint64_t bytes);
  void giveBack(std::uint64_t bytes);

  std::uint64_t limit() const { return limit_; }
  std::uint64_t taken() const { return taken_.load(std::memory_order_relaxed); }

  // Marks the conversion stopped at its budget, by a consumer that cannot do with less: the
  // consumers of its kind that come after it give up at once instead of spending the work to be
  // refused again.
  void stop() { stopped_.store(true, std::memory_order_relaxed); }
  bool stopped() const { return stopped_.load(std::memory_order_relaxed); }

 private:
  std::uint64_t limit_;
  std::atomic<std::uint64_t> taken_{0};
  std::atomic<bool> stopped_{false};
};

// The machine's memory in bytes (0 when it cannot be told).
std::uint64_t odMachineMemory();

// The budget of the conversion running on this thread (its innermost scope), or null.
std::shared_ptr<OdMemoryBudget> odMemoryBudget();

// While one lives, the thread that made it converts within `budget`. Threads a conversion
// starts for its own work make their own scope on the same budget.
class OdMemoryBudgetScope {
 public:
  explicit OdMemoryBudgetScope(std::shared_ptr<OdMemoryBudget> budget);
  ~OdMemoryBudgetScope();
  OdMemoryBudgetScope(const OdMemoryBudgetScope&) = delete;
  OdMemoryBudgetScope& operator=(const OdMemoryBudgetScope&) = delete;

 private:
  std::shared_ptr<OdMemoryBudget> previous_;
};

// Bytes held from the budget of the thread that made the claim, given back when it goes.
class OdMemoryClaim {
 public:
  OdMemoryClaim() : budget_(odMemoryBudget()) {}
  ~OdMemoryClaim() { release(); }
  OdMemoryClaim(OdMemoryClaim&& other) noexcept
      : budget_(std::move(other.budget_)), held_(other.held_) {
    other.held_ = 0;
  }
  OdMemoryClaim& operator=(OdMemoryClaim&& other) noexcept;
  OdMemoryClaim(const OdMemoryClaim&) = delete;
  OdMemoryClaim& operator=(const OdMemoryClaim&) = delete;

  // Holds `bytes` more; false, holding what it held, when the budget has no room for them.
  bool grow(std::uint64_t bytes);
  void release();
  std::uint64_t held() const { return held_; }
  // The limit of the budget asked, 0 for none.
  std::uint64_t limit() const { return budget_ ? budget_->limit() : 0; }

 private:
  std::shared_ptr<OdMemoryBudget> budget_;
  std::uint64_t held_ = 0;
};

// Why a conversion stopped at a budget of `limit` bytes.
std::string odMemoryBudgetMessage(std::uint64_t limit);

// The error of an allocation the system refused (eOutOfMemory), while making `what`: its text
// "not enough memory for <what>".
OdError odOutOfMemoryError(const std::string& what);
