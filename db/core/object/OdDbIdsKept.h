// Whether an id is among those a list keeps, for lists that keep each id once (the persistent
// reactors of an object, the members of a group, the fields of a field list, the dimension style
// table's records). Searched from its start for every id added, an object naming 100,000
// reactors took seconds to read, and the time grew with the square of the count: a long list is
// looked up by stub instead.
#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include "platform/filers/OdDbObjectId.h"

// Notes ids and tells whether one was noted, by stub.
class OdDbIdStubs {
 public:
  void note(const OdDbObjectId& id);
  // Whether `id` was noted; false in `told` when the stub alone cannot tell (see below).
  bool noted(const OdDbObjectId& id, bool& told) const;

 private:
  // Ids of one database are the same target exactly when their stubs are: while every id noted
  // is of one database, an id of that database is looked up by stub. Ids of another database are
  // the same target through a redirection (OdDbObjectId::sameTarget), and the stub cannot tell.
  std::unordered_set<const OdDbStub*> stubs_;
  const OdDbDatabase* database_ = nullptr;
  bool mixed_ = false;
  bool hasNull_ = false;
};

// What a list of ids keeps, for a list that only grows while this serves it (or is told to
// forget). `Ids`: a sequence of OdDbObjectId (OdArray or std::vector).
class OdDbIdsKept {
 public:
  // Whether an id of `kept` is the same target as `id` (operator==).
  template <class Ids>
  bool contains(const Ids& kept, const OdDbObjectId& id) {
    if (kept.size() <= kSearchedUpTo) return searched(kept, id);
    if (kept.size() < noted_) forget();  // not the list this noted: start afresh
    for (; noted_ < kept.size(); ++noted_) stubs_.note(kept[noted_]);
    bool told = true;
    const bool noted = stubs_.noted(id, told);
    return told ? noted : searched(kept, id);
  }

  // The list changed otherwise than by growing.
  void forget() { *this = OdDbIdsKept(); }

 private:
  // Up to this many, the list is searched as it stands.
  static constexpr std::size_t kSearchedUpTo = 16;

  template <class Ids>
  static bool searched(const Ids& kept, const OdDbObjectId& id) {
    return std::find(kept.begin(), kept.end(), id) != kept.end();
  }

  OdDbIdStubs stubs_;
  std::size_t noted_ = 0;
};
