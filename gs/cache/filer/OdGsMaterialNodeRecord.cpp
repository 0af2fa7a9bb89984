// The material node's record: the material's traits, whether they are current, its neighbours
// in the material cache, and the section a renderer keeps its own data of the node in. No
// vectorizer of this system keeps such data: a client writes a file with material nodes with
// that section left out.
#include "gs/OdGsBaseVectorizer.h"
#include "gs/cache/OdGsMaterialNode.h"
#include "gs/cache/filer/OdGsFiler.h"
#include "gs/cache/filer/OdGsTraitsRecords.h"

bool OdGsMaterialNode::saveState(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  if (!saveNodeBase(filer, context)) return false;
  odgsWriteMaterialTraits(filer, m_data, m_maps);
  filer.writeBool(m_traitsCurrent);
  filer.writeBool(m_usedSinceRefresh);
  filer.writePointer(m_previous);
  filer.writePointer(m_next);
  if (!filer.isWriteSectionEnabled(OdGsFiler::kMaterialDataSection)) {
    filer.writeEndMarker();
    return true;
  }
  filer.beginWriteSection(OdGsFiler::kMaterialDataSection);
  if (!context || !context->saveMaterialData(*this, filer)) return false;
  filer.endWriteSection(OdGsFiler::kMaterialDataSection);
  return true;
}

bool OdGsMaterialNode::loadState(OdGsFiler& filer, OdGsBaseVectorizer* context) {
  if (!loadNodeBase(filer, context)) return false;
  odgsReadMaterialTraits(filer, m_data, m_maps);
  m_traitsCurrent = filer.readBool();
  m_usedSinceRefresh = filer.readBool();
  // The neighbours: the cache lists the loaded nodes in the order they come.
  filer.readPointer();
  filer.readPointer();
  const OdInt32 code = filer.readSection();
  if (code == OdGsFiler::kMaterialDataSection) {
    if (!context || !context->loadMaterialData(*this, filer)) return false;
    return filer.readEndOfSection();
  }
  if (code != -1) filer.skipSection();
  return true;
}

void OdGsMaterialCache::adoptLoadedNode(OdGsMaterialNode* node) {
  // At the head, as a material made in use joins: no walk per node read.
  node->linkMaterial(nullptr, m_first);
  if (m_first) m_first->linkMaterial(node, m_first->nextMaterial());
  m_first = node;
  ++m_count;
}
