// What a cache file load keeps on the side until every object is read: the objects made for the
// identities the file gave them, and the links that wait for those identities. A link is never
// written straight into a node: once the substitutions ran, each is checked (an object of the
// right kind, made by this load, in this model) before it is taken, so that a damaged or
// hostile file cannot make a node point at the wrong kind of object, into another model or
// around in a circle.
#pragma once

#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "gs/cache/filer/OdGsFiler.h"

class OdGsEntityNode;
class OdGsNode;
class OdGsBaseModel;

class OdGsLoadLinks : public OdRxObject {
 public:
  enum class Kind { kNode, kModel, kImpl };
  struct Loaded {
    Kind kind;
    void* object;
  };
  // A waiting link: filled with the `Loaded` record of its identity by the substitution run.
  using Slot = void*;

  // The links of the filer's load, made on first need.
  static OdGsLoadLinks& of(OdGsFiler& filer);

  // The object now stands for the identity read from the file.
  void announce(OdGsFiler& filer, OdUInt32 key, Kind kind, void* object);
  void announceNode(OdGsFiler& filer, OdUInt32 key, OdGsNode* node);
  // A slot that the substitution run fills for the identity; null for identity 0 (no link).
  Slot* request(OdGsFiler& filer, OdUInt32 key);
  // The node a slot was filled with, when it is a node made by this load in `model`.
  OdGsNode* nodeOf(const Slot* slot, const OdGsBaseModel* model) const;
  // The nodes of a list from its first link through the entity links: each an entity node made
  // by this load in `model`, of a database drawable, in no list yet, the last the one `last`
  // names when it is given. Empty, with `sound` false, when a link does not hold; the nodes
  // taken are marked as listed and linked in order.
  std::vector<OdGsEntityNode*> takeEntityList(const Slot* first, const OdGsBaseModel* model,
                                              bool& sound,
                                              std::optional<const Slot*> last = std::nullopt);

  // Links read per node, taken after the substitutions.
  std::unordered_map<const OdGsNode*, Slot*> entityNext;
  struct ListEnds {
    Slot* first = nullptr;
    Slot* last = nullptr;
    int count = 0;
  };
  std::unordered_map<const OdGsNode*, ListEnds> containerLists;
  std::unordered_map<const OdGsNode*, Slot*> lightEnclosing;

 private:
  std::deque<Loaded> m_loaded;
  std::deque<Slot> m_slots;
  std::unordered_set<const OdGsNode*> m_nodes;
};
