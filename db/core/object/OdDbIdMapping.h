// OdDbIdMapping: the pairs of ids that a merge of one drawing into another builds: for each
// object of the source drawing taken over, the object of the destination drawing that stands for
// it from then on. An external reference's load fills one while it merges the referenced
// drawing's symbols into the host, and the referenced drawing keeps it afterwards.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>
#include "platform/filers/OdDbObjectId.h"

class OdDbDatabase;

struct OdDbIdPair {
  OdDbObjectId key;    // the source object
  OdDbObjectId value;  // the destination object; null while none is chosen
  bool cloned = false;
  bool ownerTranslated = true;
};

class OdDbIdMapping {
 public:
  // How a merge meets a destination record of the same name.
  enum DuplicateRecordCloning {
    kDrcNotApplicable = 0,
    kDrcIgnore = 1,   // the destination's record stays as it is and stands for the source's
    kDrcReplace = 2,  // the destination's record takes the source record's properties
  };
  // The kind of merge: an external reference's load is kind 4.
  enum DeepCloneContext { kDcCopy = 0, kDcXrefLoad = 4 };

  OdDbIdMapping(OdDbDatabase* source, OdDbDatabase* destination)
      : m_source(source), m_destination(destination) {}

  OdDbDatabase* origDb() const { return m_source; }
  // The source, when it is read after the mapping was made.
  void setOrigDb(OdDbDatabase* source) { m_source = source; }
  OdDbDatabase* destDb() const { return m_destination; }
  const OdDbObjectId& xrefBlockId() const { return m_xrefBlockId; }
  void setXrefBlockId(const OdDbObjectId& id) { m_xrefBlockId = id; }
  DeepCloneContext deepCloneContext() const { return m_context; }
  void setDeepCloneContext(DeepCloneContext context) { m_context = context; }
  DuplicateRecordCloning duplicateRecordCloning() const { return m_duplicates; }
  void setDuplicateRecordCloning(DuplicateRecordCloning rule) { m_duplicates = rule; }

  // Enters the pair, replacing an earlier one of the same key. A null key is refused.
  void assign(const OdDbIdPair& pair);
  // The pair of `key` in `pair` (its key set by the caller); false when none.
  bool compute(OdDbIdPair& pair) const;
  // The destination of `key`; null when it has none.
  OdDbObjectId destinationOf(const OdDbObjectId& key) const;
  // Forgets the pair of `key`; false when there was none.
  bool del(const OdDbObjectId& key);
  // The pairs in the order they were first assigned.
  std::vector<OdDbIdPair> pairs() const;
  std::size_t size() const { return m_index.size(); }

 private:
  OdDbDatabase* m_source = nullptr;
  OdDbDatabase* m_destination = nullptr;
  OdDbObjectId m_xrefBlockId;
  DeepCloneContext m_context = kDcCopy;
  DuplicateRecordCloning m_duplicates = kDrcIgnore;
  std::vector<OdDbIdPair> m_pairs;  // a removed pair leaves its place with a null key
  std::unordered_map<const OdDbStub*, std::size_t> m_index;
};
