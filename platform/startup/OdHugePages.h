// Memory the program asks the system to back with 2 MB pages: the record pool's blocks and the
// pixels of large pictures. On the virtual machines the program is measured on, the first touch
// of every 4 KB page of fresh memory costs tens of microseconds; a 2 MB page is one fault.
//
// Two switches: the build option KESTRIX_HUGE_PAGES (on by default), and at run time the piece
// "huge-pages" of the start-up switch (OdStartupSwitch.h). Off, where the system refuses the
// advice, or for a run whose fresh memory is likely the host's again (OdHugePagesChoice.h), the
// memory is ordinary pages. The general heap is the allocator's
// (cmake/Allocator.cmake), whose own option for huge pages the same switch sets.
#pragma once

#include <cstddef>
#include <cstdint>

// The size of one huge page, and the boundary a range advised for them starts on.
inline constexpr std::size_t kOdHugePageBytes = std::size_t(2) << 20;

// The first huge page boundary at or after `address`.
constexpr std::uintptr_t odHugePageBoundaryFrom(std::uintptr_t address) {
  return (address + kOdHugePageBytes - 1) & ~std::uintptr_t(kOdHugePageBytes - 1);
}

// Asks the system to back [start, start + bytes) with huge pages (`start` on a 2 MB boundary):
// one madvise(MADV_HUGEPAGE). Returns whether the advice was given and taken.
bool odAdviseHugePages(void* start, std::size_t bytes);

// The same, only while this run asks for huge pages at all (odHugePagesWorthAsking): what the
// program's own memory is advised through.
bool odAdviseHugePagesForThisRun(void* start, std::size_t bytes);
