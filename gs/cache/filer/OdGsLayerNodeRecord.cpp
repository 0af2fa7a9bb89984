// The layer node's record: the layer's traits as every viewport shows it, and the records of the
// viewports that show it otherwise.
#include "gs/cache/OdGsLayerNode.h"
#include "gs/cache/filer/OdGsFiler.h"
#include "gs/cache/filer/OdGsTraitsRecords.h"

bool OdGsLayerNode::saveState(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  if (!saveNodeBase(filer, context)) return false;
  odgsWriteLayerTraits(filer, m_commonTraits);
  filer.writeUInt32(static_cast<OdUInt32>(m_viewportTraits.size()));
  for (const LayerTraitsRecord& record : m_viewportTraits) odgsWriteLayerTraits(filer, record);
  return true;
}

bool OdGsLayerNode::loadState(OdGsFiler& filer, OdGsBaseVectorizer* context) {
  if (!loadNodeBase(filer, context)) return false;
  // The common record named the layer; the node holds it as its layer, not as a drawable.
  m_layerId = persistentId();
  releaseDrawable();
  setFlags(kDrawableIsId, false);
  setFlags(kLayerChanged, false);
  if (!m_layerId) odgsRefuseCacheFile("a layer node without its layer");
  odgsReadLayerTraits(filer, m_commonTraits);
  const OdUInt32 count = filer.readCount(kOdGsLayerTraitsRecordBytes);
  m_viewportTraits.assign(count, unsetRecord());
  for (LayerTraitsRecord& record : m_viewportTraits) odgsReadLayerTraits(filer, record);
  return true;
}
