// OdArray<T>: a dynamic array over a shared, copy-on-write buffer.
//
// Copying an array copies one pointer and raises an atomic reference count; the first change
// made through either copy gives that copy a buffer of its own. Code that notifies listeners
// relies on this: it copies the listener array and walks the copy, so listeners may add or
// remove themselves while they are being called.
//
// The buffer keeps a logical length (elements in use), a physical length (elements room) and a
// growth step: a positive step grows the room by that many elements, a negative one by that
// percentage of the current room (-100 doubles it).
//
// Every non-const access (operator[], at, begin, end, asArrayPtr, ...) first makes the buffer
// unique, so pointers and references taken from a shared array are never changed through
// another copy. Every index is checked: a bad index throws OdError_InvalidIndex.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/kernel/OdError.h"
#include "platform/kernel/OdString.h"

// Allocator tags of the traditional interface; the array picks its element handling from T itself,
// so these only let `OdArray<T, OdMemoryAllocator<T>>` and the like be written.
template <class T>
struct OdMemoryAllocator {};
template <class T>
struct OdObjectsAllocator {};
template <class T>
struct OdPlainObjectsAllocator {};

template <class T, class A = OdObjectsAllocator<T>>
class OdArray {
 public:
  using value_type = T;
  using size_type = unsigned int;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;

  static constexpr int kDefaultGrowLength = -100;

  OdArray() noexcept = default;
  // An empty array with room for physicalLength elements.
  explicit OdArray(size_type physicalLength, int growLength = kDefaultGrowLength) {
    m_hdr = allocate(physicalLength, normalGrow(growLength));
  }
  OdArray(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
  template <std::input_iterator It>
  OdArray(It first, It last) {
    assign(first, last);
  }
  OdArray(const OdArray& other) noexcept : m_hdr(other.m_hdr) {
    if (m_hdr) m_hdr->refs.fetch_add(1, std::memory_order_relaxed);
  }
  OdArray(OdArray&& other) noexcept : m_hdr(std::exchange(other.m_hdr, nullptr)) {}
  OdArray& operator=(const OdArray& other) noexcept {
    if (m_hdr != other.m_hdr) {
      if (other.m_hdr) other.m_hdr->refs.fetch_add(1, std::memory_order_relaxed);
      release(std::exchange(m_hdr, other.m_hdr));
    }
    return *this;
  }
  OdArray& operator=(OdArray&& other) noexcept {
    if (this != &other) release(std::exchange(m_hdr, std::exchange(other.m_hdr, nullptr)));
    return *this;
  }
  OdArray& operator=(std::initializer_list<T> values) {
    OdArray tmp(values);
    swap(tmp);
    return *this;
  }
  ~OdArray() { release(m_hdr); }

  void swap(OdArray& other) noexcept { std::swap(m_hdr, other.m_hdr); }

  // ---- lengths ----
  size_type length() const noexcept { return m_hdr ? m_hdr->logical : 0; }
  size_type size() const noexcept { return length(); }
  size_type logicalLength() const noexcept { return length(); }
  size_type physicalLength() const noexcept { return m_hdr ? m_hdr->physical : 0; }
  bool isEmpty() const noexcept { return length() == 0; }
  bool empty() const noexcept { return isEmpty(); }
  int growLength() const noexcept { return m_hdr ? m_hdr->grow : kDefaultGrowLength; }
  // True when another array shares this buffer (for tests and diagnostics).
  bool isShared() const noexcept { return m_hdr && m_hdr->refs.load(std::memory_order_acquire) > 1; }

  OdArray& setGrowLength(int growLength) {
    makeUnique(0);
    m_hdr->grow = normalGrow(growLength);
    return *this;
  }
  // Sets the room; a room below the logical length drops the elements past it.
  OdArray& setPhysicalLength(size_type physicalLength) {
    if (physicalLength == physicalLength_()) return *this;
    if (physicalLength < length()) resize(physicalLength);
    reallocate(physicalLength, length());
    return *this;
  }
  OdArray& reserve(size_type physicalLength) {
    if (physicalLength > physicalLength_() || isShared()) makeUnique(std::max(physicalLength, physicalLength_()));
    return *this;
  }
  OdArray& resize(size_type logicalLength) {
    const size_type n = length();
    if (logicalLength > n) {
      makeUnique(grownLength(n, logicalLength - n));
      T* d = data(m_hdr);
      for (size_type i = n; i < logicalLength; ++i) {
        ::new (static_cast<void*>(d + i)) T();
        m_hdr->logical = i + 1;
      }
    } else if (logicalLength < n) {
      makeUnique(0);
      std::destroy(data(m_hdr) + logicalLength, data(m_hdr) + n);
      m_hdr->logical = logicalLength;
    }
    return *this;
  }
  OdArray& resize(size_type logicalLength, const T& value) {
    const size_type n = length();
    if (logicalLength > n) {
      T copy(value);  // value may live in this array
      makeUnique(grownLength(n, logicalLength - n));
      T* d = data(m_hdr);
      for (size_type i = n; i < logicalLength; ++i) {
        ::new (static_cast<void*>(d + i)) T(copy);
        m_hdr->logical = i + 1;
      }
    } else {
      resize(logicalLength);
    }
    return *this;
  }
  OdArray& setLogicalLength(size_type logicalLength) { return resize(logicalLength); }

  // ---- access ----
  const T& operator[](size_type index) const { return data(m_hdr)[checked(index)]; }
  T& operator[](size_type index) {
    checked(index);
    makeUnique(0);
    return data(m_hdr)[index];
  }
  const T& at(size_type index) const { return (*this)[index]; }
  T& at(size_type index) { return (*this)[index]; }
  const T& getAt(size_type index) const { return (*this)[index]; }
  OdArray& setAt(size_type index, const T& value) {
    (*this)[index] = value;
    return *this;
  }
  const T& first() const { return (*this)[0]; }
  T& first() { return (*this)[0]; }
  const T& last() const { return (*this)[length() - 1]; }
  T& last() { return (*this)[length() - 1]; }
  const T& front() const { return first(); }
  T& front() { return first(); }
  const T& back() const { return last(); }
  T& back() { return last(); }

  // Contiguous elements, or null when the array has no buffer.
  const T* getPtr() const noexcept { return m_hdr ? data(m_hdr) : nullptr; }
  const T* asArrayPtr() const noexcept { return getPtr(); }
  T* asArrayPtr() {
    if (!m_hdr) return nullptr;
    makeUnique(0);
    return data(m_hdr);
  }
  const T* data() const noexcept { return getPtr(); }
  T* data() { return asArrayPtr(); }

  const_iterator begin() const noexcept { return getPtr(); }
  const_iterator end() const noexcept { return getPtr() + length(); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }
  iterator begin() { return asArrayPtr(); }
  iterator end() { return asArrayPtr() + length(); }

  // ---- adding ----
  // Appends a value and answers its index.
  size_type append(const T& value) {
    emplace_back(value);
    return length() - 1;
  }
  size_type append(T&& value) {
    emplace_back(std::move(value));
    return length() - 1;
  }
  OdArray& append(const OdArray& other) {
    if (other.isEmpty()) return *this;
    if (!m_hdr) return *this = other;
    OdArray keep(other);  // other may be this array
    const size_type n = length(), m = keep.length();
    makeUnique(grownLength(n, m));
    T* d = data(m_hdr);
    const T* s = data(keep.m_hdr);
    for (size_type i = 0; i < m; ++i) {
      ::new (static_cast<void*>(d + n + i)) T(s[i]);
      m_hdr->logical = n + i + 1;
    }
    return *this;
  }
  void push_back(const T& value) { emplace_back(value); }
  void push_back(T&& value) { emplace_back(std::move(value)); }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    const size_type n = length();
    if (m_hdr && !isShared() && n < m_hdr->physical) {
      // Room in a buffer of our own: arguments referring into it stay valid.
      T* slot = data(m_hdr) + n;
      ::new (static_cast<void*>(slot)) T(std::forward<Args>(args)...);
      ++m_hdr->logical;
      return *slot;
    }
    // Build the new element in the new buffer before the old one goes, since the arguments may
    // refer to elements of the old buffer. A shared buffer with room is copied at its size: growing
    // it here would compound with every copy-then-append.
    Header* fresh = allocate(grownLength(n, 1), m_hdr ? m_hdr->grow : kDefaultGrowLength);
    T* d = data(fresh);
    try {
      ::new (static_cast<void*>(d + n)) T(std::forward<Args>(args)...);
    } catch (...) {
      deallocate(fresh);
      throw;
    }
    try {
      transferInto(fresh, n);
    } catch (...) {
      std::destroy_at(d + n);
      deallocate(fresh);
      throw;
    }
    fresh->logical = n + 1;
    release(std::exchange(m_hdr, fresh));
    return d[n];
  }

  // Inserts before index (index == length appends).
  OdArray& insertAt(size_type index, const T& value) {
    if (index > length()) odThrowInvalidIndex();
    T copy(value);  // value may live in this array
    const size_type n = length();
    makeUnique(grownLength(n, 1));
    T* d = data(m_hdr);
    if (index == n) {
      ::new (static_cast<void*>(d + n)) T(std::move(copy));
    } else {
      ::new (static_cast<void*>(d + n)) T(std::move(d[n - 1]));
      std::move_backward(d + index, d + n - 1, d + n);
      d[index] = std::move(copy);
    }
    ++m_hdr->logical;
    return *this;
  }
  iterator insert(const_iterator before, const T& value) {
    const size_type index = static_cast<size_type>(before - getPtr());
    insertAt(index, value);
    return data(m_hdr) + index;
  }

  // ---- removing ----
  OdArray& removeAt(size_type index) {
    checked(index);
    makeUnique(0);
    T* d = data(m_hdr);
    const size_type n = length();
    std::move(d + index + 1, d + n, d + index);
    std::destroy_at(d + n - 1);
    --m_hdr->logical;
    return *this;
  }
  // Removes the elements start..end, both included.
  OdArray& removeSubArray(size_type start, size_type end) {
    if (start > end) odThrowInvalidIndex();
    checked(end);
    makeUnique(0);
    T* d = data(m_hdr);
    const size_type n = length();
    const size_type count = end - start + 1;
    std::move(d + end + 1, d + n, d + start);
    std::destroy(d + n - count, d + n);
    m_hdr->logical -= count;
    return *this;
  }
  iterator erase(const_iterator where) {
    const size_type index = static_cast<size_type>(where - getPtr());
    removeAt(index);
    return data(m_hdr) + index;
  }
  iterator erase(const_iterator first, const_iterator last) {
    const size_type start = static_cast<size_type>(first - getPtr());
    const size_type stop = static_cast<size_type>(last - getPtr());
    if (stop > start) removeSubArray(start, stop - 1);
    return asArrayPtr() + start;
  }
  // Removes the first element equal to value at or after start; false when there is none.
  bool remove(const T& value, size_type start = 0) {
    size_type at = 0;
    if (!find(value, at, start)) return false;
    removeAt(at);
    return true;
  }
  OdArray& removeFirst() { return removeAt(0); }
  OdArray& removeLast() { return removeAt(length() - 1); }
  void pop_back() { removeLast(); }
  OdArray& removeAll() { return resize(0); }
  void clear() { resize(0); }

  // ---- searching ----
  bool contains(const T& value, size_type start = 0) const {
    size_type at = 0;
    return find(value, at, start);
  }
  bool find(const T& value, size_type& foundAt, size_type start = 0) const {
    const T* d = getPtr();
    for (size_type i = start; i < length(); ++i) {
      if (d[i] == value) {
        foundAt = i;
        return true;
      }
    }
    return false;
  }

  // ---- reordering ----
  OdArray& reverse() {
    if (length() > 1) std::reverse(begin(), end());
    return *this;
  }
  OdArray& swap(size_type first, size_type second) {
    checked(first);
    checked(second);
    if (first != second) {
      T* d = asArrayPtr();
      std::swap(d[first], d[second]);
    }
    return *this;
  }

  template <std::input_iterator It>
  OdArray& assign(It first, It last) {
    OdArray tmp;
    if constexpr (std::forward_iterator<It>) {
      const auto count = std::distance(first, last);
      if (count > 0) tmp.reserve(checkedCount(static_cast<std::size_t>(count)));
    }
    for (; first != last; ++first) tmp.emplace_back(*first);
    swap(tmp);
    return *this;
  }

  friend bool operator==(const OdArray& a, const OdArray& b) {
    if (a.m_hdr == b.m_hdr) return true;
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  struct Header {
    std::atomic<int> refs;
    int grow;
    size_type physical;
    size_type logical;
  };
  static constexpr std::size_t kAlign = std::max(alignof(Header), alignof(T));
  static constexpr std::size_t kDataOffset = (sizeof(Header) + alignof(T) - 1) / alignof(T) * alignof(T);

  static T* data(Header* h) noexcept {
    return std::launder(reinterpret_cast<T*>(reinterpret_cast<char*>(h) + kDataOffset));
  }
  static const T* data(const Header* h) noexcept { return data(const_cast<Header*>(h)); }

  static int normalGrow(int grow) noexcept { return grow == 0 ? kDefaultGrowLength : grow; }

  static size_type checkedCount(std::size_t count) {
    if (count > maxCount()) throw std::bad_alloc();
    return static_cast<size_type>(count);
  }
  static constexpr size_type maxCount() noexcept {
    constexpr std::size_t byBytes = (std::numeric_limits<std::size_t>::max() - kDataOffset) / sizeof(T);
    constexpr std::size_t byIndex = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return static_cast<size_type>(std::min(byBytes, byIndex));
  }

  static Header* allocate(size_type physical, int grow) {
    if (physical > maxCount()) throw std::bad_alloc();
    void* raw = ::operator new(kDataOffset + std::size_t(physical) * sizeof(T), std::align_val_t(kAlign));
    Header* h = ::new (raw) Header;
    h->refs.store(1, std::memory_order_relaxed);
    h->grow = grow;
    h->physical = physical;
    h->logical = 0;
    return h;
  }
  static void deallocate(Header* h) noexcept {
    h->~Header();
    ::operator delete(static_cast<void*>(h), std::align_val_t(kAlign));
  }
  static void release(Header* h) noexcept {
    if (h && h->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::destroy(data(h), data(h) + h->logical);
      deallocate(h);
    }
  }

  size_type physicalLength_() const noexcept { return physicalLength(); }

  size_type checked(size_type index) const {
    if (index >= length()) odThrowInvalidIndex();
    return index;
  }

  // The room to ask for when `extra` elements join `n`: the current room when it suffices,
  // else the next step of the growth rule.
  size_type grownLength(size_type n, size_type extra) const {
    if (std::size_t(n) + extra <= physicalLength()) return physicalLength();
    return grownCapacity(n, extra);
  }
  size_type grownCapacity(size_type n, size_type extra) const {
    const std::size_t need = std::size_t(n) + extra;
    if (need > maxCount()) throw std::bad_alloc();
    const std::size_t room = physicalLength();
    const int grow = m_hdr ? m_hdr->grow : kDefaultGrowLength;
    std::size_t next;
    if (grow > 0) {
      const std::size_t steps = (need > room ? need - room + grow - 1 : 0) / std::size_t(grow);
      next = room + steps * std::size_t(grow);
    } else {
      next = room + room * std::size_t(-static_cast<long long>(grow)) / 100;
    }
    next = std::max(next, need);
    return static_cast<size_type>(std::min<std::size_t>(next, maxCount()));
  }

  // Copies (when the old buffer is shared) or moves the first n elements into `fresh`.
  void transferInto(Header* fresh, size_type n) {
    if (!m_hdr || n == 0) return;
    T* d = data(fresh);
    T* s = data(m_hdr);
    size_type done = 0;
    try {
      if (isShared()) {
        for (; done < n; ++done) ::new (static_cast<void*>(d + done)) T(s[done]);
      } else {
        for (; done < n; ++done) ::new (static_cast<void*>(d + done)) T(std::move_if_noexcept(s[done]));
      }
    } catch (...) {
      std::destroy(d, d + done);
      throw;
    }
  }

  // Gives the array a buffer of its own with room for at least `room` elements (0: keep the
  // current room).
  void makeUnique(size_type room) {
    if (m_hdr && !isShared() && room <= m_hdr->physical) return;
    reallocate(std::max(room, physicalLength()), length());
  }
  void reallocate(size_type room, size_type keep) {
    Header* fresh = allocate(room, m_hdr ? m_hdr->grow : kDefaultGrowLength);
    try {
      transferInto(fresh, keep);
    } catch (...) {
      deallocate(fresh);
      throw;
    }
    fresh->logical = keep;
    release(std::exchange(m_hdr, fresh));
  }

  Header* m_hdr = nullptr;  // null: empty, no room, default growth
};

using OdIntArray = OdArray<int>;
using OdInt8Array = OdArray<OdInt8>;
using OdUInt8Array = OdArray<OdUInt8>;
using OdInt16Array = OdArray<OdInt16>;
using OdUInt16Array = OdArray<OdUInt16>;
using OdInt32Array = OdArray<OdInt32>;
using OdUInt32Array = OdArray<OdUInt32>;
using OdInt64Array = OdArray<OdInt64>;
using OdUInt64Array = OdArray<OdUInt64>;
using OdDoubleArray = OdArray<double>;
using OdBoolArray = OdArray<bool>;
using OdStringArray = OdArray<OdString>;
using OdGsMarkerArray = OdArray<OdGsMarker>;
