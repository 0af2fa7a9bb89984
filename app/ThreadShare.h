// How many threads one conversion may use for work it can split (reading a drawing's pages,
// painting, compressing the pieces of a picture). A conversion alone may use the cores the
// process may run on (odUsableCores), at most 8. A batch of several workers shares all those
// cores among the conversions under way: each has an even share, and what the even shares leave
// over goes to the conversion that started first among them, the batch's largest drawing as a
// rule, which the whole batch waits for at its end (eight workers on fifteen cores left seven
// idle while the largest drawing read its pages on one). As its workers run out of drawings, the
// cores they leave go to the conversions still running. The threads asked for never outnumber
// the cores.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class ThreadShare {
 public:
  // The cores the process may run on, at most 8 (at least 1): what one conversion may use.
  static std::size_t machineCores();
  // The cores the process may run on (at least 1): what a batch's conversions share.
  static std::size_t usableCores();

  explicit ThreadShare(std::size_t cores = usableCores()) : cores_(cores < 1 ? 1 : cores) {}

  // A conversion starts or ends on one of the batch's workers.
  void conversionStarted() { running_.fetch_add(1, std::memory_order_relaxed); }
  void conversionEnded() { running_.fetch_sub(1, std::memory_order_relaxed); }

  // A conversion under way on this thread, from its start to its end, counted as running and
  // known by the order it started in: the first of those under way takes the cores the even
  // shares leave over, when it asks on this thread.
  class Conversion {
   public:
    explicit Conversion(ThreadShare& share);
    ~Conversion();
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

   private:
    ThreadShare& share_;
    std::uint64_t ticket_;
    const ThreadShare* previousShare_;
    std::uint64_t previousTicket_;
  };

  // The batch's workers that convert a drawing each as long as drawings are left to start (0 once
  // none are): the conversions under way count as at least that many. The workers start
  // milliseconds apart, and the first drawings, counting only those under way then, took the
  // cores of the workers about to start (a large DXF read ahead on a thread of its own while
  // eight drawings were converted on eight cores).
  void expectBusyWorkers(std::size_t workers) {
    busyWorkers_.store(workers, std::memory_order_relaxed);
  }

  // The conversions sharing the machine now: those running, at least the busy workers expected,
  // at least 1. A conversion's memory budget is its share of the machine's (OdMemoryBudget).
  std::size_t conversionsSharing() const;

  // The threads one conversion may use now, its own included: the cores shared evenly among
  // those running (at least the busy workers expected), at least 1, at most machineCores(); the
  // conversion on this thread that started first of those under way has the cores left over
  // too.
  std::size_t threadsForOneConversion() const;

 private:
  bool leadsOnThisThread() const;

  std::size_t cores_;
  std::atomic<std::size_t> running_{0};
  std::atomic<std::size_t> busyWorkers_{0};
  // The tickets of the conversions under way, in the order they started; the first of them (0
  // while none is under way) is the one that has the cores left over.
  std::mutex ticketsMutex_;
  std::vector<std::uint64_t> ticketsUnderWay_;
  std::uint64_t nextTicket_ = 1;
  std::atomic<std::uint64_t> leadingTicket_{0};
};
