// Linked into a program whose general heap is mimalloc (cmake/Allocator.cmake): the global
// operator new and delete of the standard, on mimalloc's heap.
//
// mimalloc's own operator new is C code: when its heap is refused memory (an address-space
// limit, an overcommit refusal) it asks for the new-handler through a weak stand-in of its own
// that always answers "none", because the program's C++ runtime is linked in statically and
// hidden, and then aborts the whole process. A conversion running out of memory then ended
// every drawing of its batch without a word. These replacements ask the heap and, when it has
// no room, call the new-handler the program set (the helper processes set one) or raise
// std::bad_alloc, as the standard's own do: the drawing whose allocation failed fails alone.
#include <mimalloc.h>
#include <cstddef>
#include <new>

namespace {

void* allocateOrRaise(std::size_t size) {
  for (;;) {
    if (void* memory = mi_malloc(size)) return memory;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* allocateAlignedOrRaise(std::size_t size, std::align_val_t alignment) {
  for (;;) {
    if (void* memory = mi_malloc_aligned(size, static_cast<std::size_t>(alignment))) return memory;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

template <typename Allocate>
void* allocateOrNull(Allocate allocate) noexcept {
  try {
    return allocate();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t size) { return allocateOrRaise(size); }
void* operator new[](std::size_t size) { return allocateOrRaise(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateAlignedOrRaise(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateAlignedOrRaise(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocateOrNull([size] { return allocateOrRaise(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocateOrNull([size] { return allocateOrRaise(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocateOrNull([=] { return allocateAlignedOrRaise(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocateOrNull([=] { return allocateAlignedOrRaise(size, alignment); });
}

void operator delete(void* memory) noexcept { mi_free(memory); }
void operator delete[](void* memory) noexcept { mi_free(memory); }
void operator delete(void* memory, std::size_t) noexcept { mi_free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { mi_free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { mi_free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { mi_free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { mi_free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { mi_free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { mi_free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { mi_free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  mi_free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
  mi_free(memory);
}
