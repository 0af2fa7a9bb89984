/* Linked into a program whose general heap is mimalloc, where the build asks for huge pages
 * (KESTRIX_HUGE_PAGES, cmake/Allocator.cmake): mimalloc's own option for them, as the
 * environment's MIMALLOC_LARGE_OS_PAGES=1 would set it, set before main, so that the spans it
 * maps from then on are advised for 2 MB pages. */
#include <mimalloc.h>

__attribute__((constructor)) static void kxAskMimallocForHugePages(void) {
  mi_option_enable(mi_option_large_os_pages);
}
