#include "gs/cache/OdGsMaterialNode.h"
#include "gi/OdGiDrawable.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsUpdateContext.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdGsMaterialNode::OdGsMaterialNode(OdGsBaseModel* model, const OdGiDrawable* drawable)
    : OdGsNode(model, drawable) {}

void OdGsMaterialNode::invalidate(OdGsContainerNode*, OdGsViewImpl* view, OdUInt32) {
  if (view) return;
  m_traitsCurrent = false;
  m_deviceData.clear();
}

void OdGsMaterialNode::display(OdGsDisplayContext& ctx) { pushTo(ctx.vectorizer()); }

void OdGsMaterialNode::pushTo(OdGsBaseVectorizer& vectorizer) const {
  OdDbStub* id = persistentId();
  vectorizer.setCurrentMaterialData(id, m_data, id == nullptr);
}

void OdGsMaterialNode::updateMaterial(OdGsBaseVectorizer& vectorizer) {
  m_usedSinceRefresh = false;
  if (m_traitsCurrent) return;
  OdGiDrawablePtr material = underlyingDrawable();
  if (material.isNull()) return;
  OdStaticRxObject<OdGiMaterialTraitsTaker> taker;
  material->applyTraits(&taker);
  m_data = taker.data();
  m_maps = taker.maps();
  m_traitsCurrent = true;
  deviceDataFor(vectorizer);
}

OdGsMaterialNode::DeviceEntry& OdGsMaterialNode::deviceDataFor(OdGsBaseVectorizer& vectorizer) {
  m_usedSinceRefresh = true;
  // What a renderer keeps depends on how the view draws: its render mode is the key.
  const OdGsViewImpl* view = vectorizer.boundView();
  const auto key = static_cast<OdUInt32>(view ? view->renderMode() : 0);
  return m_deviceData[key];
}

// ---- the cache ------------------------------------------------------------------------------

OdGsMaterialNode* OdGsMaterialCache::findNode(OdDbStub* materialId) const {
  for (OdGsMaterialNode* node = m_first; node; node = node->nextMaterial())
    if (node->persistentId() == materialId) return node;
  return nullptr;
}

OdGsMaterialNode* OdGsMaterialCache::setCurrentMaterial(OdGsBaseVectorizer& vectorizer,
                                                        OdDbStub* materialId, bool keepIfCached) {
  OdGsMaterialNode* node =
      m_current && m_current->persistentId() == materialId ? m_current : findNode(materialId);
  if (node) {
    if (!keepIfCached) node->updateMaterial(vectorizer);
    m_current = node;
    return node;
  }
  OdGiDrawablePtr material = m_model.openDrawable(materialId);
  if (material.isNull()) return nullptr;
  auto* made = static_cast<OdGsMaterialNode*>(
      m_model.createNode(OdGsNode::kMaterialNode, material.get(), true));
  made->updateMaterial(vectorizer);
  made->linkMaterial(nullptr, m_first);
  if (m_first) m_first->linkMaterial(made, m_first->nextMaterial());
  m_first = made;
  ++m_count;
  m_current = made;
  return made;
}

bool OdGsMaterialCache::removeNode(OdDbStub* materialId) {
  OdGsMaterialNode* node = findNode(materialId);
  return node && removeNode(node);
}

bool OdGsMaterialCache::removeNode(OdGsMaterialNode* node) {
  if (!node) return false;
  bool listed = false;
  for (OdGsMaterialNode* at = m_first; at && !listed; at = at->nextMaterial()) listed = at == node;
  if (!listed) return false;
  OdGsMaterialNode* previous = node->previousMaterial();
  OdGsMaterialNode* next = node->nextMaterial();
  if (previous)
    previous->linkMaterial(previous->previousMaterial(), next);
  else
    m_first = next;
  if (next) next->linkMaterial(previous, next->nextMaterial());
  node->linkMaterial(nullptr, nullptr);
  if (m_current == node) m_current = nullptr;
  --m_count;
  return true;
}

void OdGsMaterialCache::invalidateAll() {
  for (OdGsMaterialNode* node = m_first; node; node = node->nextMaterial())
    node->invalidate(nullptr, nullptr, 0);
}
