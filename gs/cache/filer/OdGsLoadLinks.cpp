/*
 * Carries links from the keys in a file to checked node pointers. While records are read, announce
 * registers objects and request hands out empty slots; the substitution run then fills the slots,
 * and only after it do nodeOf and takeEntityList give useful answers. The filer holds the one
 * instance as named data, so the slots live no longer than that entry and whoever else holds it.
 */
#include "gs/cache/filer/OdGsLoadLinks.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsNode.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
const OdChar* const kGsLoadLinksName = u"OdGsLoadLinks";
}

OdGsLoadLinks& OdGsLoadLinks::of(OdGsFiler& filer) {
  OdRxObjectPtr held = filer.arbitraryData(kGsLoadLinksName);
  if (auto* links = dynamic_cast<OdGsLoadLinks*>(held.get())) return *links;
  OdSmartPtr<OdGsLoadLinks> made = OdRxObjectImpl<OdGsLoadLinks>::createObject();
  filer.setArbitraryData(kGsLoadLinksName, made.get());
  return *made;  // the filer holds it
}

void OdGsLoadLinks::announce(OdGsFiler& filer, OdUInt32 key, Kind kind, void* object) {
  if (!key) return;
  // A deque does not move its elements when it grows at the end, so the address given to the
  // registry stays valid. The record is registered rather than the object, so that the kind
  // travels with the pointer.
  Loaded& loaded = m_loaded.emplace_back(Loaded{kind, object});
  if (OdGsFiler::Substitutor* substitutor = filer.substitutor())
    substitutor->setReference(&key, &loaded, 4, true, false);
}

void OdGsLoadLinks::announceNode(OdGsFiler& filer, OdUInt32 key, OdGsNode* node) {
  // Entered even when the key is 0, where announce returns early.
  m_nodes.insert(node);
  announce(filer, key, Kind::kNode, node);
}

OdGsLoadLinks::Slot* OdGsLoadLinks::request(OdGsFiler& filer, OdUInt32 key) {
  if (!key) return nullptr;
  Slot& slot = m_slots.emplace_back(nullptr);
  if (OdGsFiler::Substitutor* substitutor = filer.substitutor())
    substitutor->requestPlainSubstitution(&slot, &key, 4, true, true);
  return &slot;
}

OdGsNode* OdGsLoadLinks::nodeOf(const Slot* slot, const OdGsBaseModel* model) const {
  if (!slot || !*slot) return nullptr;
  const auto* loaded = static_cast<const Loaded*>(*slot);
  // The kind is tested before the cast, and membership in m_nodes before the node is dereferenced.
  if (loaded->kind != Kind::kNode) return nullptr;
  auto* node = static_cast<OdGsNode*>(loaded->object);
  if (m_nodes.find(node) == m_nodes.end() || node->baseModel() != model) return nullptr;
  return node;
}

std::vector<OdGsEntityNode*> OdGsLoadLinks::takeEntityList(const Slot* first,
                                                           const OdGsBaseModel* model, bool& sound,
                                                           std::optional<const Slot*> last) {
  std::vector<OdGsEntityNode*> nodes;
  sound = true;
  OdGsNode* at = nodeOf(first, model);
  // No first link means an empty, sound list; a first link that gives no node makes the list
  // unsound.
  if (first && !at) sound = false;
  while (sound && at) {
    auto* entity = dynamic_cast<OdGsEntityNode*>(at);
    // A node of a drawable outside the database came back without its drawable: kept in a
    // list it could never draw it again.
    if (!entity || !entity->persistentId() || (entity->flags() & OdGsEntityNode::kEntityInList)) {
      sound = false;
      break;
    }
    // Marking during the walk also stops circles: in A, B, A the second visit to A finds the flag
    // set, and the list is refused.
    entity->setFlags(OdGsEntityNode::kEntityInList, true);
    nodes.push_back(entity);
    const auto next = entityNext.find(entity);
    const Slot* slot = next == entityNext.end() ? nullptr : next->second;
    if (!slot || !*slot) break;
    at = nodeOf(slot, model);
    if (!at) sound = false;
  }
  // When `last` is given but holds a null slot, it matches only an empty list.
  if (sound && last && nodeOf(*last, model) != (nodes.empty() ? nullptr : nodes.back()))
    sound = false;
  if (!sound) {
    // Clears just the marks set by this walk; an entity refused because it was already listed is
    // not in `nodes` and keeps its flag.
    for (OdGsEntityNode* entity : nodes) entity->setFlags(OdGsEntityNode::kEntityInList, false);
    nodes.clear();
  }
  // Nodes are linked only once the whole list holds, so a refused list changes no next pointer.
  for (std::size_t i = 0; i < nodes.size(); ++i)
    nodes[i]->setNextEntity(i + 1 < nodes.size() ? nodes[i + 1] : nullptr);
  return nodes;
}
