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

__attribute__((constructor(101))) static void kxAskMimallocForHugePages(void) {
  mi_option_enable(mi_option_large_os_pages);
}
