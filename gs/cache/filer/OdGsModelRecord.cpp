// The model record: the heads of its node lists, its material cache, its settings and then its
// nodes.
#include <cmath>
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsMaterialNode.h"
#include "gs/cache/filer/OdGsFiler.h"
#include "gs/cache/filer/OdGsLoadLinks.h"

namespace {
// The option word a new model has.
constexpr OdInt32 kModelRecordOptions = 7;
}  // namespace

bool OdGsBaseModel::saveModelState(OdGsFiler& filer, OdGsBaseVectorizer* context) const {
  for (std::size_t kind = 0; kind < m_nodes.size(); ++kind) {
    const auto& list = m_nodes[kind];
    filer.writePointer(list.empty() ? nullptr : list.front().get());
  }
  filer.writeUInt32(static_cast<OdUInt32>(m_materialCache->nodeCount()));
  filer.writePointer(m_materialCache->firstNode());
  filer.writeUInt32(0);  // model flags
  filer.writeUInt32(m_keptCacheTotal);
  filer.writeUInt32(m_keptCacheCount);
  filer.writeUInt32(static_cast<OdUInt32>(m_layerNodes.size()));
  filer.writeInt32(kModelRecordOptions);
  filer.writeMatrix3d(m_transform);
  filer.writeHandle(nullptr);  // background
  filer.writeHandle(nullptr);  // visual style
  filer.writeInt32(m_renderType);
  filer.writeBool(false);  // no sectioning state is kept by the model
  if (filer.isWriteSectionEnabled(OdGsFiler::kModelClientSection)) {
    filer.beginWriteSection(OdGsFiler::kModelClientSection);
    if (!saveModelClientData(filer)) return false;
    filer.endWriteSection(OdGsFiler::kModelClientSection);
  } else {
    filer.writeEndMarker();
  }
  if (filer.isWriteSectionEnabled(OdGsFiler::kNodeSection)) {
    for (int kind = 0; kind < static_cast<int>(m_nodes.size()); ++kind)
      if (!writeNodeList(kind, filer, context)) return false;
  }
  filer.writeEndMarker();
  return true;
}

bool OdGsBaseModel::loadModelState(OdGsFiler& filer, OdGsBaseVectorizer* context) {
  for (std::size_t kind = 0; kind < m_nodes.size(); ++kind) filer.readPointer();
  filer.readUInt32();  // the material cache lists the nodes read, in their order
  filer.readPointer();
  filer.readUInt32();
  // What a layout switch kept aside is not in the file: nothing is kept aside after a load.
  filer.readUInt32();
  filer.readUInt32();
  filer.readUInt32();
  filer.readInt32();
  OdGeMatrix3d transform;
  for (auto& row : transform.entry)
    for (double& value : row) value = filer.readFiniteDouble();
  filer.readHandle();
  filer.readHandle();
  const OdInt32 renderType = filer.readInt32();
  if (renderType < -3 || renderType > 9) odgsRefuseCacheFile("a model of an unknown render type");
  if (filer.readBool()) {
    filer.readBool();
    filer.readBool();
    const bool hasStyle = filer.readBool();
    std::vector<OdGePoint3d> points;
    filer.readPoint3dArray(points);
    filer.readVector3d();
    filer.readDouble();
    filer.readDouble();
    if (hasStyle) filer.readHandle();
  }
  setTransform(transform);
  setRenderTypeCode(renderType);
  const OdInt32 code = filer.readSection();
  if (code == OdGsFiler::kModelClientSection) {
    if (!loadModelClientData(filer) || !filer.readEndOfSection()) return false;
  } else if (code != -1) {
    filer.skipSection();
  }
  return readNodeList(filer, context);
}
