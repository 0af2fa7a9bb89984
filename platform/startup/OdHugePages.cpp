/*
 * Gives madvise advice where the build includes it, else reports false.
 */
#include "platform/startup/OdHugePages.h"
#include <sys/mman.h>
#include "platform/startup/OdHugePagesChoice.h"

bool odAdviseHugePages(void* start, std::size_t bytes) {
#if KX_HUGE_PAGES
  return madvise(start, bytes, MADV_HUGEPAGE) == 0;
#else
  (void)start;
  (void)bytes;
  return false;
#endif
}

bool odAdviseHugePagesForThisRun(void* start, std::size_t bytes) {
  // A run that declines huge pages stops here without a system call.
  return odHugePagesWorthAsking() && odAdviseHugePages(start, bytes);
}
