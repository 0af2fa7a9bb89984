#include "platform/kernel/OdUsableCores.h"
#include <sched.h>
#include <algorithm>
#include <thread>

unsigned odUsableCores() {
  const unsigned machine = std::max(std::thread::hardware_concurrency(), 1u);
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return machine;
  const int count = CPU_COUNT(&allowed);
  return count > 0 ? std::min(unsigned(count), machine) : machine;
}
