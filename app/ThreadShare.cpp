/*
 * Divides the cores among conversions that run at the same time. A Conversion object takes a
 * ticket and marks its thread for as long as it lives, and threadsForOneConversion combines the
 * counts with that mark. Nothing is reserved: each answer holds for the moment, and changes as
 * conversions start and end.
 */
#include "app/ThreadShare.h"
#include <algorithm>
#include "platform/kernel/OdUsableCores.h"

namespace {

constexpr std::size_t kMostCoresUsed = 8;

// The conversion this thread runs, by its share and its ticket.
thread_local const ThreadShare* shareOfThisThread = nullptr;
// 0 means no conversion on this thread, as tickets count from 1.
thread_local std::uint64_t ticketOfThisThread = 0;

}  // namespace

std::size_t ThreadShare::machineCores() {
  return std::clamp<std::size_t>(odUsableCores(), 1, kMostCoresUsed);
}

std::size_t ThreadShare::usableCores() { return std::max<std::size_t>(odUsableCores(), 1); }

// The thread's former mark is saved, so a conversion nested in another gives it back at its end.
ThreadShare::Conversion::Conversion(ThreadShare& share)
    : share_(share), previousShare_(shareOfThisThread), previousTicket_(ticketOfThisThread) {
  {
    std::lock_guard lock(share_.ticketsMutex_);
    // Numbering and appending under one lock keep the list ascending, so its front is the earliest
    // start.
    ticket_ = share_.nextTicket_++;
    share_.ticketsUnderWay_.push_back(ticket_);
    share_.leadingTicket_.store(share_.ticketsUnderWay_.front(), std::memory_order_relaxed);
  }
  share_.conversionStarted();
  shareOfThisThread = &share_;
  ticketOfThisThread = ticket_;
}

// Must run on the constructing thread, since the marks it restores are thread-local.
ThreadShare::Conversion::~Conversion() {
  shareOfThisThread = previousShare_;
  ticketOfThisThread = previousTicket_;
  share_.conversionEnded();
  std::lock_guard lock(share_.ticketsMutex_);
  std::vector<std::uint64_t>& tickets = share_.ticketsUnderWay_;
  // Conversions end in any order, so the ticket is searched for; if the front goes, the next
  // oldest leads.
  tickets.erase(std::find(tickets.begin(), tickets.end(), ticket_));
  share_.leadingTicket_.store(tickets.empty() ? 0 : tickets.front(), std::memory_order_relaxed);
}

std::size_t ThreadShare::conversionsSharing() const {
  // The larger count, not the sum, because a running conversion may also be an expected worker.
  return std::max<std::size_t>({running_.load(std::memory_order_relaxed),
                                busyWorkers_.load(std::memory_order_relaxed), 1});
}

bool ThreadShare::leadsOnThisThread() const {
  return shareOfThisThread == this && ticketOfThisThread != 0 &&
         ticketOfThisThread == leadingTicket_.load(std::memory_order_relaxed);
}

std::size_t ThreadShare::threadsForOneConversion() const {
  const std::size_t sharing = conversionsSharing();
  const std::size_t even = std::max<std::size_t>(cores_ / sharing, 1);
  std::size_t threads = even;
  // With 15 cores and 4 sharing, each has 3 and the leader 3 + 3 = 6. With 8 cores and 12 sharing,
  // the even share is raised to 1, and the comparison keeps the unsigned subtraction from
  // wrapping.
  if (leadsOnThisThread() && cores_ > even * sharing) threads += cores_ - even * sharing;
  return std::min(threads, kMostCoresUsed);
}
