// The heap of a thread that converts drawings, backed by huge pages where it can be.
//
// malloc gives each further thread that allocates an arena of its own: a 64 MB reservation made
// readable as it grows. Its pages are ordinary 4 KB ones, and on the virtual machines the
// program is measured on each first touch of one costs some 35 us: a batch's workers took three
// times the page faults of the same drawings converted on the main thread, whose heap is marked
// for huge pages (OdHugePageHeap.h). Marked too, a worker's arena comes in 2 MB pages, each
// touched at the cost of a few dozen small ones.
#pragma once

// Called first on a thread that will allocate much (a batch's worker), before it has allocated
// anything else: the arena malloc gives the thread, when it is not the main heap, is marked for
// huge pages, and the rest of its first 2 MB, part of which malloc has already touched in 4 KB
// pages, is set aside unused.
// Only advice: where it is refused, where huge pages cost more than small ones here
// (OdHugePageCost.h), or in sanitizer builds, the heap is as before. Returns whether the arena
// was marked.
bool odGrowThreadHeapInHugePages();
