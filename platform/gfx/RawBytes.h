// Bytes that a buffer's growth leaves as they are rather than zeroing them: deflate's output room
// is written by deflate, and zeroing it first cost as much as a tenth of a picture's save.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kx::gfx {

template <class T>
struct LeftUnsetAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = LeftUnsetAllocator<U>;
  };
  LeftUnsetAllocator() = default;
  template <class U>
  LeftUnsetAllocator(const LeftUnsetAllocator<U>&) noexcept {}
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

using RawBytes = std::vector<std::uint8_t, LeftUnsetAllocator<std::uint8_t>>;

}  // namespace kx::gfx
