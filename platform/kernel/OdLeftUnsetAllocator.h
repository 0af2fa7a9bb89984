// An allocator whose buffers' growth leaves new bytes as they are rather than zeroing them, for
// buffers that are written whole before they are read: zeroing them first writes every byte
// twice and touches fresh memory ahead of the code that fills it.
#pragma once

#include <memory>
#include <utility>

template <class T>
struct OdLeftUnsetAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = OdLeftUnsetAllocator<U>;
  };
  OdLeftUnsetAllocator() = default;
  template <class U>
  OdLeftUnsetAllocator(const OdLeftUnsetAllocator<U>&) noexcept {}
  // A value made without arguments is left unset; any other is made as usual.
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};
