// Whether an id is among those a read keeps, for reads that keep each id once (the persistent
// reactors of an object, the members of a group). The list was searched from its start for every
// id added: an object naming 100,000 reactors took seconds to read, and the time grew with the
// square of the count. A long list is looked up by stub instead.
#pragma once

#include <cstddef>
#include <unordered_set>
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdArray.h"

class OdDbIdsKept {
 public:
  // `kept`: the ids kept so far; the caller appends to it each id it keeps, and changes it no
  // other way while this lives.
  explicit OdDbIdsKept(const OdArray<OdDbObjectId>& kept) : kept_(kept) {}

  // Answers as kept.contains(id) (OdDbObjectId's sameTarget).
  bool contains(const OdDbObjectId& id);

 private:
  // Up to this many, the list is searched as it stands.
  static constexpr std::size_t kSearchedUpTo = 16;

  void noteNew();

  const OdArray<OdDbObjectId>& kept_;
  // Ids of one database are the same target exactly when their stubs are: while every id kept
  // is of one database, an id of that database is looked up by stub. Ids of another database are
  // the same target through a redirection, and are compared one by one.
  std::unordered_set<const OdDbStub*> stubs_;
  std::size_t noted_ = 0;
  const OdDbDatabase* database_ = nullptr;
  bool mixed_ = false;
  bool keepsNull_ = false;
};
