// OdDbCompactIdList: a list of object ids of four bytes each, the stubs held by their record
// numbers (platform/kernel/OdRecordRegion.h) as the handle table holds them. A drawing of
// dimensions has a block for each, and a block's list of ids was some 100 bytes of it in eight
// bytes an id. A list given a stub without a number (one outside the record region) holds every
// id by its address from then on. Null ids are kept as they are.
//
// Copies share one buffer until one of them is changed, as OdArray's do: a walk over a block
// holds its list without copying a space of a million ids, and a change to the block while the
// walk goes on leaves the walk's ids as they were.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <iterator>
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdRecordRegion.h"

using OdDbObjectIdArray = OdArray<OdDbObjectId>;

class OdDbCompactIdList {
 public:
  using size_type = OdUInt32;

  OdDbCompactIdList() = default;
  // The ids of `ids`, in their order.
  explicit OdDbCompactIdList(const OdDbObjectIdArray& ids);
  OdDbCompactIdList(const OdDbCompactIdList& other) noexcept : m_buffer(other.m_buffer) {
    if (m_buffer) m_buffer->refs.fetch_add(1, std::memory_order_relaxed);
  }
  OdDbCompactIdList& operator=(const OdDbCompactIdList& other) noexcept {
    OdDbCompactIdList(other).swap(*this);
    return *this;
  }
  OdDbCompactIdList(OdDbCompactIdList&& other) noexcept : m_buffer(other.m_buffer) {
    other.m_buffer = nullptr;
  }
  OdDbCompactIdList& operator=(OdDbCompactIdList&& other) noexcept {
    OdDbCompactIdList(std::move(other)).swap(*this);
    return *this;
  }
  ~OdDbCompactIdList() { release(m_buffer); }
  void swap(OdDbCompactIdList& other) noexcept { std::swap(m_buffer, other.m_buffer); }

  size_type length() const { return m_buffer ? m_buffer->count : 0; }
  size_type size() const { return length(); }
  bool isEmpty() const { return length() == 0; }
  bool empty() const { return isEmpty(); }
  // Room for ids without growing.
  size_type physicalLength() const { return m_buffer ? (m_buffer->room & ~kWide) : 0; }
  // Whether the ids are held by their addresses (a stub without a number was given).
  bool holdsAddresses() const { return m_buffer && (m_buffer->room & kWide); }

  // The stubs as a walk reads them, one after another: the buffer and its form looked up once.
  class Stubs {
   public:
    Stubs() = default;
    OdDbStub* operator[](std::size_t at) const {
      if (m_wide) {
        std::uintptr_t address;
        std::memcpy(&address, m_words + 2 * at, sizeof(address));
        return reinterpret_cast<OdDbStub*>(address);
      }
      const OdUInt32 number = m_words[at];
      return number ? static_cast<OdDbStub*>(odRecordAt(number)) : nullptr;
    }
    OdDbStub* operator()(std::size_t at) const { return (*this)[at]; }

   private:
    friend class OdDbCompactIdList;
    // Its walk over a block's ids reads them by number.
    friend class OdDbStubSet;
    Stubs(const OdUInt32* words, bool wide) : m_words(words), m_wide(wide) {}
    const OdUInt32* m_words = nullptr;
    bool m_wide = false;
  };
  Stubs stubs() const {
    return m_buffer ? Stubs(m_buffer->words(), (m_buffer->room & kWide) != 0) : Stubs();
  }

  OdDbObjectId operator[](size_type at) const { return OdDbObjectId(stubs()[at]); }
  OdDbObjectId last() const { return (*this)[length() - 1]; }

  // Inline for the common case: a numbered stub (or a null id) into an unshared list by number
  // with room.
  void append(const OdDbObjectId& id) {
    if (Buffer* const b = m_buffer; b && b->count < b->room && !(b->room & kWide) && isUnique(b)) {
      OdDbStub* const stub = id.stub();
      const OdUInt32 number = odRecordNumber(stub);
      if (number || !stub) {
        b->words()[b->count++] = number;
        return;
      }
    }
    appendAny(id);
  }
  // Room for `count` ids in all (never less than held).
  void reserve(size_type count);
  void clear();
  // Removes the first id of the same target as `id`; false when there is none.
  bool remove(const OdDbObjectId& id);
  OdDbObjectIdArray toArray() const;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = OdDbObjectId;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = OdDbObjectId;
    const_iterator() = default;
    const_iterator(Stubs stubs, size_type at) : m_stubs(stubs), m_at(at) {}
    OdDbObjectId operator*() const { return OdDbObjectId(m_stubs[m_at]); }
    const_iterator& operator++() {
      ++m_at;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++m_at;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.m_at == b.m_at;
    }

   private:
    Stubs m_stubs;
    size_type m_at = 0;
  };
  const_iterator begin() const { return const_iterator(stubs(), 0); }
  const_iterator end() const { return const_iterator(stubs(), length()); }

 private:
  static constexpr OdUInt32 kWide = 0x80000000u;

  // The ids follow the three words: by number one word each, by address two.
  struct Buffer {
    std::atomic<OdUInt32> refs;
    OdUInt32 count;
    OdUInt32 room;  // its top bit: ids held by address
    OdUInt32* words() { return reinterpret_cast<OdUInt32*>(this + 1); }
    const OdUInt32* words() const { return reinterpret_cast<const OdUInt32*>(this + 1); }
  };
  static_assert(sizeof(Buffer) == 12 && alignof(Buffer) == 4);

  static bool isUnique(const Buffer* b) { return b->refs.load(std::memory_order_acquire) == 1; }
  static Buffer* allocate(size_type room, bool wide);
  static void release(Buffer* b) noexcept;

  void appendAny(const OdDbObjectId& id);
  // The ids into an unshared buffer of room for `count` ids (never less than held), by address
  // when `wide`.
  void regrow(size_type count, bool wide);
  // An unshared buffer of the same room: the list is about to be changed in place.
  void unshare();

  Buffer* m_buffer = nullptr;
};
