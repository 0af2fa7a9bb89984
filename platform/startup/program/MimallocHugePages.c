/* Linked into a program whose general heap is mimalloc, where the build asks for huge pages
 * (KESTRIX_HUGE_PAGES, cmake/Allocator.cmake): mimalloc's own option for them, as the
 * environment's MIMALLOC_LARGE_OS_PAGES=1 would set it, set before main, so that the spans it
 * maps from then on are advised for 2 MB pages.
 *
 * Set ahead of every other static initialiser of the program (the lowest priority an
 * application may give): mimalloc maps its first span at the first allocation, which the
 * program's own initialisers make, and a span mapped before the option is set stays in small
 * pages. That first span is all the heap a small drawing's conversion ever has. */
#include <mimalloc.h>
#include "platform/startup/OdHugePagesChoice.h"

__attribute__((constructor(101))) static void kxAskMimallocForHugePages(void) {
  /* A run after a pause keeps the heap in small pages, as the rest of its memory. */
  if (!odHugePagesWorthAsking()) return;
  mi_option_enable(mi_option_large_os_pages);
  /* A thread's first span is by default committed page by page as it is touched, in small
   * pages, to spare threads that allocate little: the threads that lay texts out or read ahead
   * fill theirs, and paid a fault for each 4 KB (10,000 notes: 4,800 faults a conversion, 640
   * with every span in huge pages from the first). */
  mi_option_set(mi_option_eager_commit_delay, 0);
}

/* The heap reads the option as each thread maps its first span: this thread's is mapped, so
 * only the threads made from now on take theirs as touched. */
void odLaterThreadsCommitFirstSpansAsTouched(void) {
  if (!odHugePagesWorthAsking()) return;
  mi_option_set(mi_option_eager_commit_delay, 1);
}
