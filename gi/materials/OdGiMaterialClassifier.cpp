#include "gi/materials/OdGiMaterialClassifier.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiDrawable.h"

OdUInt32 OdGiMaterialClassifier::flagsByIdentity(OdDbStub* material) const {
  if (material == m_byBlock) return kByBlock;
  if (material == m_byLayer) return kByLayer;
  return 0;
}

OdUInt32 OdGiMaterialClassifier::classify(OdDbStub* material, OdGiContext& context) {
  if (material == m_last) return m_flags;
  m_last = material;
  if (!material) return m_flags = 0;
  if (m_byLayer && m_byBlock) {
    OdRxObject* database = context.databaseOf(material);
    if (database && context.databaseOf(m_byLayer) == database &&
        context.databaseOf(m_byBlock) == database)
      return m_flags = flagsByIdentity(material);
  }
  if (const OdUInt32 known = flagsByIdentity(material)) return m_flags = known;
  // A material of another drawing, or one not met yet: ask the material itself. One that does
  // not open is an ordinary material.
  const OdGiDrawablePtr drawable = context.openDrawable(material);
  m_flags = drawable.isNull() ? 0 : drawable->applyTraits(nullptr) & (kByBlock | kByLayer);
  if (m_flags == kByLayer && !m_byLayer) m_byLayer = material;
  if (m_flags == kByBlock && !m_byBlock) m_byBlock = material;
  return m_flags;
}
