// Room on the stack for a batch of values that are each built in place before they are read:
// the batches of measured texts handed down the conveyor. An array of the values themselves
// would zero every slot of the batch first, some kilobytes for each text a pass draws, whatever
// the batch's size.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <class T, std::size_t N>
class OdGiUnsetSlots {
  static_assert(std::is_trivially_destructible_v<T>, "slots are never destroyed");

 public:
  OdGiUnsetSlots() {}
  OdGiUnsetSlots(const OdGiUnsetSlots&) = delete;
  OdGiUnsetSlots& operator=(const OdGiUnsetSlots&) = delete;

  // Builds slot `i` anew from `args` (braces, so that an aggregate takes its fields in order).
  template <class... Args>
  T& make(std::size_t i, Args&&... args) {
    return *::new (static_cast<void*>(&m_items[i])) T{std::forward<Args>(args)...};
  }
  // The slots, of which those built are read.
  T* data() { return m_items; }
  const T* data() const { return m_items; }

 private:
  union {
    T m_items[N];
  };
};
