/* The functions ordinary conversions run lie together at the start of the program's code
 * (platform/startup/program-code-order.txt, placed by the Release link's script, which marks where
 * they start and end). Mapped at once before main, they cost one system call instead of a page
 * fault at each 64 KB stretch of them a conversion first runs, each fault a trap into the system
 * and out of it again on a virtual machine. */
#include <stdint.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif

extern const char kx_ordered_code_start[] __attribute__((visibility("hidden")));
extern const char kx_ordered_code_end[] __attribute__((visibility("hidden")));

__attribute__((constructor(102))) static void kxMapOrderedCode(void) {
  const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
  const uintptr_t from = (uintptr_t)kx_ordered_code_start & ~(page - 1);
  const uintptr_t to = ((uintptr_t)kx_ordered_code_end + page - 1) & ~(page - 1);
  /* A system without the advice (before Linux 5.14) refuses it: the faults then map the code. */
  if (to > from) (void)madvise((void*)from, to - from, MADV_POPULATE_READ);
}
