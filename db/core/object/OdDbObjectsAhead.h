// A walk over many objects of a drawing waits at each pointer it follows: the stub, the object,
// the object's data, its rare fields; and the objects lie far from one another. This fetches the
// objects some steps ahead of the walk, one stage at a time, so that the walk finds them in cache.
// It only fetches: it reads nothing the walk does not read itself, loads no object, and a stale
// address costs nothing.
#pragma once

#include <cstddef>
#include "db/core/object/OdDbObjectImpl.h"
#include "db/core/object/OdDbResidentObject.h"

class OdDbObjectsAhead {
 public:
  // How many steps ahead each stage is fetched.
  static constexpr std::size_t kStubs = 24;
  static constexpr std::size_t kObjects = 16;
  static constexpr std::size_t kData = 8;
  static constexpr std::size_t kRareFields = 4;

  // The fetches for step `at` of a walk of `count` steps, whose step i looks at the object of
  // `stubAt(i)`; with `rareFields`, their rare fields too. Its own record of the last class, so
  // that the look ahead leaves the walk's alone.
  template <class StubAt>
  void fetch(std::size_t at, std::size_t count, StubAt stubAt, bool rareFields = false) {
    if (at + kStubs < count) __builtin_prefetch(stubAt(at + kStubs));
    if (at + kObjects < count) __builtin_prefetch(odStubResidentObject(stubAt(at + kObjects)));
    if (at + kData < count) {
      if (const OdDbObject* next = m_objects.residentObject(stubAt(at + kData)))
        __builtin_prefetch(OdDbObjectImpl::getImpl(next));
    }
    if (rareFields && at + kRareFields < count) {
      if (const OdDbObject* next = m_objects.residentObject(stubAt(at + kRareFields)))
        __builtin_prefetch(OdDbObjectImpl::getImpl(next)->rareIfAny());
    }
  }
  // The first two stages alone, for a walk that looks at each object's class and no further.
  // Its steps are a few instructions each: fetched as far ahead again as the stages above, for
  // the memory to answer in time.
  // Forced inline: a function that only fetches has no effect the compiler counts, and a call
  // of it left out of line is dropped as one that does nothing.
  static constexpr std::size_t kClassLookStubs = 2 * kStubs;
  static constexpr std::size_t kClassLookObjects = 2 * kObjects;
  template <class StubAt>
  [[gnu::always_inline]] static void fetchObjects(std::size_t at, std::size_t count, StubAt stubAt) {
    if (at + kClassLookStubs < count) __builtin_prefetch(stubAt(at + kClassLookStubs));
    if (at + kClassLookObjects < count)
      __builtin_prefetch(odStubResidentObject(stubAt(at + kClassLookObjects)));
  }

 private:
  OdDbObjectsByClass m_objects;
};
