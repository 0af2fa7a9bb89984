#include "gs/cache/filer/OdGsLoadLinks.h"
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
  Loaded& loaded = m_loaded.emplace_back(Loaded{kind, object});
  if (OdGsFiler::Substitutor* substitutor = filer.substitutor())
    substitutor->setReference(&key, &loaded, 4, true, false);
}

void OdGsLoadLinks::announceNode(OdGsFiler& filer, OdUInt32 key, OdGsNode* node) {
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
  if (loaded->kind != Kind::kNode) return nullptr;
  auto* node = static_cast<OdGsNode*>(loaded->object);
  if (m_nodes.find(node) == m_nodes.end() || node->baseModel() != model) return nullptr;
  return node;
}
