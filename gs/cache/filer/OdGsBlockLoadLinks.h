// What a cache file load keeps aside for inserts and the contents they share until every object
// is read: the block reference implementations made for the file's identities, and the links
// of inserts, block nodes and implementations. As with the other links of a load, none is
// taken before it is checked: an implementation of the kind the holder needs, made by this load
// for this model, and no insert whose contents or attributes lead back to itself (a circle
// would draw for ever).
#pragma once

#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>
#include "gs/cache/OdGsReferenceImpl.h"
#include "gs/cache/OdGsSharedReferenceImpl.h"
#include "gs/cache/filer/OdGsLoadLinks.h"

class OdGsEntityNode;

class OdGsBlockLoadLinks : public OdRxObject {
 public:
  using Slot = OdGsLoadLinks::Slot;
  // The kinds an implementation section names.
  enum ImplKind : OdUInt32 { kOwnList = 1, kDefinition = 2, kSharedReference = 3 };

  static OdGsBlockLoadLinks& of(OdGsFiler& filer);

  // The implementation now stands for the identity; the load holds it until it ends, so that
  // an implementation no holder takes goes with the load.
  void announceImpl(OdGsFiler& filer, OdUInt32 key, OdGsBlockReferenceNodeImpl* impl, ImplKind kind,
                    OdGsBaseModel* model);
  // The implementation a slot was filled with, when this load made it for `model` and it is of
  // the kind asked (`kOwnList` or `kSharedReference` both for an insert's own `impl`: 0).
  OdGsBlockReferenceNodeImpl* implOf(const Slot* slot, OdUInt32 kind,
                                     const OdGsBaseModel* model) const;

  const OdGsBaseModel* modelOf(const OdGsBlockReferenceNodeImpl* impl) const;

  // Each implementation's one link: the first node of an own list, the list of a shared
  // definition, the definition of a shared reference.
  std::unordered_map<const OdGsBlockReferenceNodeImpl*, Slot*> implLinks;
  // The implementations and inserts whose links were taken: each takes them once.
  std::unordered_set<const void*> taken;
  struct ReferenceLinks {
    Slot* blockNode = nullptr;
    Slot* firstAttribute = nullptr;
    Slot* impl = nullptr;
    std::vector<Slot*> cellImpls;
  };
  std::unordered_map<const OdGsNode*, ReferenceLinks> references;
  std::unordered_map<const OdGsNode*, std::vector<std::pair<BlockSharingKey, Slot*>>> definitions;

  // Whether the insert's links (its contents, attributes or cells) lead back to it, or into a
  // circle: such an insert takes none of them and draws them again.
  bool leadsInCircle(OdGsLoadLinks& links, const OdGsNode* reference);
  // The load lets go of what it made for the model once its nodes took their links: an
  // implementation must not outlive the model whose nodes it lists.
  void releaseHeld(const OdGsBaseModel* model);

 private:
  struct ImplRecord {
    ImplKind kind;
    const OdGsBaseModel* model;
  };
  void findCircles(OdGsLoadLinks& links);
  void successorsOf(OdGsLoadLinks& links, const void* object, std::vector<const void*>& out) const;

  std::deque<std::pair<const OdGsBaseModel*, OdGsBlockReferenceNodeImplPtr>> m_held;
  std::unordered_map<const OdGsBlockReferenceNodeImpl*, ImplRecord> m_impls;
  std::unordered_set<const void*> m_circular;
  bool m_circlesFound = false;
};
