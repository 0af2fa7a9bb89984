#include "platform/kernel/OdUsableCores.h"
#include <sched.h>
#include <algorithm>
#include <thread>

namespace {

// 0: no limit set on this thread.
thread_local unsigned workThreadLimit = 0;

}  // namespace

unsigned odUsableCores() {
  // The machine's count is read from the system's files each time it is asked (tens of
  // microseconds, twice per drawing): it is asked once. The affinity, which a process may
  // change while it runs, is asked each time.
  static const unsigned machine = std::max(std::thread::hardware_concurrency(), 1u);
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return machine;
  const int count = CPU_COUNT(&allowed);
  return count > 0 ? std::min(unsigned(count), machine) : machine;
}

unsigned odWorkThreads() {
  const unsigned cores = odUsableCores();
  return workThreadLimit > 0 ? std::min(workThreadLimit, cores) : cores;
}

OdWorkThreadLimit::OdWorkThreadLimit(unsigned threads) : previous_(workThreadLimit) {
  workThreadLimit = std::max(threads, 1u);
}

OdWorkThreadLimit::~OdWorkThreadLimit() { workThreadLimit = previous_; }
