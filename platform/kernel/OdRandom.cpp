/*
 * Keeps one generator per thread, so seeding one thread leaves others' sequences unchanged.
 */
#include "platform/kernel/OdRandom.h"

namespace {
OdRandom& threadGenerator() {
  thread_local OdRandom generator(1);
  return generator;
}
}  // namespace

void odSrand(OdUInt32 seed) { threadGenerator().seed(seed); }

int odRand() { return threadGenerator().next(); }
