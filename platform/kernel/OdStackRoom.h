// Room for a number of values known only at run time, on the stack up to `OnStack` of them and
// on the heap past that: for working rows that a hot path (a surface evaluation, a polygon
// painted) would otherwise allocate at every call, when the count is small almost always.
// Not cleared: the caller writes every value before it reads it.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

template <class T, std::size_t OnStack>
class OdStackRoom {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "the stack room holds plain values");

 public:
  explicit OdStackRoom(std::size_t size) {
    if (size > OnStack) {
      m_far = std::make_unique<T[]>(size);
      m_values = m_far.get();
    }
  }
  OdStackRoom(const OdStackRoom&) = delete;
  OdStackRoom& operator=(const OdStackRoom&) = delete;
  T* data() { return m_values; }

 private:
  alignas(T) unsigned char m_room[OnStack * sizeof(T)];
  // One pointer, not a vector: made at every call, a vector's three cleared words were a call
  // of their own under the address sanitizer.
  std::unique_ptr<T[]> m_far;
  T* m_values = reinterpret_cast<T*>(m_room);
};
