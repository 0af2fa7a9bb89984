// The pool the records of a drawing are allocated from.
//
// A drawing holds its objects by the million, each a few hundred bytes allocated one by one.
// Taken from the general heap, every fresh 4 KB page costs a page fault on first touch, and
// those faults were most of the time of reading an entity-dense drawing. The pool carves
// records from 2 MB blocks the kernel is asked to back with huge pages (a few hundred faults
// for a million records instead of a hundred thousand, OdHugePages.h), in size classes of 8
// bytes with no header per record.
//
// Each thread allocates from and frees to lists of its own, so the parallel batch takes no
// lock per record; a record freed on another thread than the one that made it simply joins
// that thread's lists. When a thread ends, what it holds free goes to a shared reserve the
// next thread draws on first, so a thread per conversion does not strand memory. Blocks are
// kept until the process ends: a batch reuses them drawing after drawing.
//
// The address sanitizer's builds run the same pool, with what holds no live record poisoned
// (a use after free, a double free is reported) and its blocks roots of the leak check.
#pragma once

#include <cstddef>

// `size` bytes for one record, aligned to 8 (no record type asks for more); throws std::bad_alloc
// when no memory is left.
void* odRecordAllocate(std::size_t size);
// Gives back a record of `size` bytes (the size it was allocated with).
void odRecordFree(void* record, std::size_t size) noexcept;

// Class-wide allocation of a record type from the pool. The sized delete receives the size of
// the most derived type through the virtual destructor, so one declaration in the root of a
// hierarchy serves every class below it.
#define ODRX_POOLED_RECORD_ALLOCATION                                            \
  static void* operator new(std::size_t size) { return odRecordAllocate(size); } \
  static void operator delete(void* record, std::size_t size) noexcept {         \
    odRecordFree(record, size);                                                  \
  }
