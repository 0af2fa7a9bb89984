// The general heap of the program's main thread backed by huge pages where it can be.
//
// On the virtual machines the program is measured on, the first touch of every 4 KB page costs
// some 25 us, and reading an ordinary drawing touched some three hundred fresh heap pages, a
// third of the whole run. malloc grows the heap 128 KB at a time, too little for the kernel to
// back any of it with a 2 MB page; asked to keep 8 MB ahead, it grows in steps the kernel can
// back with huge pages, at the cost of a few hundred microseconds for each 2 MB touched.
// (glibc's own tunable for this, glibc.malloc.hugetlb, can only be set from the environment
// before the program starts.)
//
// The drawings' records have a pool of their own (OdRecordPool.h); the heaps of other threads
// are left as they are. Sanitizer builds keep the heap untouched.
#pragma once

// Called once, first thing in main(), before the heap has grown far: the heap grows 8 MB ahead
// now, and the part of it that holds whole huge pages is marked for them (its first huge page
// faulted in at once and timed: where it costs more than small pages would, the rest is left
// to them, OdHugePageCost.h). Later growth keeps the same steps (and keeps up to 64 MB free at
// the top instead of returning it, for the next drawing to use again) but is not marked. Only
// advice: where it is refused, the heap is as before.
void odGrowHeapInHugePages();
