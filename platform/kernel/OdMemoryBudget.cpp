/*
 * Counts memory against a limit without allocating any. A scope puts a shared budget in its
 * thread's slot, a claim picks it up when it is constructed, and the claim's grow and release move
 * the budget's counter through take and giveBack. The counter is atomic because several threads
 * may share one budget, and relaxed because it guards no other data.
 */
#include "platform/kernel/OdMemoryBudget.h"
#include <unistd.h>
#include <algorithm>
#include "platform/kernel/OdThreadLocal.h"

namespace {
// Held through OdThreadLocal: a plain thread_local shared_ptr registered its destructor at each
// thread's first conversion under the dynamic loader's lock, and a batch's workers starting
// their first drawings waited there while the main thread opened the libraries they share.
thread_local OdThreadLocal<std::shared_ptr<OdMemoryBudget>> threadMemoryBudget;
// What OdMemoryBudget::setForAll set, 0 for half the machine's memory.
std::atomic<std::uint64_t> memoryForAll{0};
}  // namespace

std::uint64_t OdMemoryBudget::forAll() {
  const std::uint64_t set = memoryForAll.load(std::memory_order_relaxed);
  return set != 0 ? set : odMachineMemory() / 2;
}

void OdMemoryBudget::setForAll(std::uint64_t bytes) {
  memoryForAll.store(bytes, std::memory_order_relaxed);
}

// With 8 GB for all, 4 conversions get 2 GB each, 2 still get 2 GB (kMost), and 64 get 256 MB
// (kLeast) rather than 128. The outer min matters when all is below kLeast: 100 MB stays 100 MB.
std::uint64_t OdMemoryBudget::forOneOf(std::size_t conversions) {
  const std::uint64_t all = forAll();
  const std::uint64_t share = all / std::max<std::size_t>(conversions, 1);
  return std::min(std::clamp(share, kLeast, kMost), all);
}

std::size_t OdMemoryBudget::conversionsThatFit(std::size_t wanted) {
  const std::uint64_t all = forAll();
  // At least 1, so that the division below holds when the machine's memory is unknown and forAll()
  // gives 0.
  const std::uint64_t least = std::max<std::uint64_t>(std::min(kLeast, all), 1);
  return std::size_t(std::clamp<std::uint64_t>(all / least, 1, std::max<std::size_t>(wanted, 1)));
}

bool OdMemoryBudget::take(std::uint64_t bytes) {
  std::uint64_t now = taken_.load(std::memory_order_relaxed);
  do {
    // Testing bytes first keeps the subtraction from wrapping. With a limit of 100 and 70 taken,
    // 40 more is refused, as 70 > 60. A failed exchange reloads now, and the test runs again.
    if (bytes > limit_ || now > limit_ - bytes) return false;
  } while (!taken_.compare_exchange_weak(now, now + bytes, std::memory_order_relaxed));
  return true;
}

void OdMemoryBudget::giveBack(std::uint64_t bytes) {
  taken_.fetch_sub(bytes, std::memory_order_relaxed);
}

std::uint64_t odMachineMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return std::uint64_t(pages) * std::uint64_t(pageSize);
}

std::shared_ptr<OdMemoryBudget> odMemoryBudget() {
  const std::shared_ptr<OdMemoryBudget>* budget = threadMemoryBudget.ifMade();
  return budget != nullptr ? *budget : nullptr;
}

OdMemoryBudgetScope::OdMemoryBudgetScope(std::shared_ptr<OdMemoryBudget> budget)
    : previous_(std::move(threadMemoryBudget.get())) {
  threadMemoryBudget.get() = std::move(budget);
}

// Puts back what the constructor moved out, so nested scopes must end in reverse order, on the
// thread that made them.
OdMemoryBudgetScope::~OdMemoryBudgetScope() { threadMemoryBudget.get() = std::move(previous_); }

OdMemoryClaim& OdMemoryClaim::operator=(OdMemoryClaim&& other) noexcept {
  if (this != &other) {
    // Must come before budget_ is replaced: the bytes held so far belong to the old budget.
    release();
    budget_ = std::move(other.budget_);
    held_ = other.held_;
    other.held_ = 0;
  }
  return *this;
}

bool OdMemoryClaim::grow(std::uint64_t bytes) {
  if (budget_ && !budget_->take(bytes)) return false;
  held_ += bytes;
  return true;
}

void OdMemoryClaim::release() {
  if (budget_ && held_ != 0) budget_->giveBack(held_);
  held_ = 0;
}

std::string odMemoryBudgetMessage(std::uint64_t limit) {
  return "Drawing stopped: the drawing needs more than " + std::to_string(limit >> 20) +
         " MB of memory";
}

OdError odOutOfMemoryError(const std::string& what) {
  return OdError(eOutOfMemory, OdString::fromUtf8("not enough memory for " + what));
}
