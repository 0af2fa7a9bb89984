// Whether an id is among those a read keeps, for reads that keep each id once (the persistent
// reactors of an object, the members of a group, the fields of a field list). The list was
// searched from its start for every id added: an object naming 100,000 reactors took seconds to
// read, and the time grew with the square of the count. A long list is looked up by stub instead.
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

// `Ids`: a sequence of OdDbObjectId (OdArray or std::vector).
template <class Ids>
class OdDbIdsKept {
 public:
  // `kept`: the ids kept so far; the caller appends to it each id it keeps, and changes it no
  // other way while this lives.
  explicit OdDbIdsKept(const Ids& kept) : kept_(kept) {}

  // Whether an id of `kept` is the same target as `id` (operator==).
  bool contains(const OdDbObjectId& id) {
    if (kept_.size() <= kSearchedUpTo) return searched(id);
    for (; noted_ < kept_.size(); ++noted_) stubs_.note(kept_[noted_]);
    bool told = true;
    const bool noted = stubs_.noted(id, told);
    return told ? noted : searched(id);
  }

 private:
  // Up to this many, the list is searched as it stands.
  static constexpr std::size_t kSearchedUpTo = 16;

  bool searched(const OdDbObjectId& id) const {
    return std::find(kept_.begin(), kept_.end(), id) != kept_.end();
  }

  const Ids& kept_;
  OdDbIdStubs stubs_;
  std::size_t noted_ = 0;
};
