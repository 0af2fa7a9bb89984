// The light node's extra state: its transform, its traits as a record of its light type, the
// node and the drawables it was reached through, and its traits per viewport.
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsLightNode.h"
#include "gs/cache/filer/OdGsFiler.h"
#include "gs/cache/filer/OdGsLoadLinks.h"
#include "gs/cache/filer/OdGsTraitsRecords.h"

namespace {
OdUInt32 lightRecordType(const OdGsLightRecord& record) {
  return static_cast<OdUInt32>(lightRecordCommon(record).kind);
}

void lightRecordWrite(OdGsFiler& filer, const OdGsLightRecord& record) {
  std::visit([&](const auto& data) { odgsWriteLightTraits(filer, data); }, record);
}

// A record of the type with its initial values, read from the file; none for another type.
std::optional<OdGsLightRecord> lightRecordRead(OdGsFiler& filer, OdUInt32 type) {
  OdGsLightRecord record;
  switch (type) {
    case OdGiLightTraitsData::kDistant:
      record = OdGiDistantLightTraitsData();
      break;
    case OdGiLightTraitsData::kPoint:
      record = OdGiPointLightTraitsData();
      break;
    case OdGiLightTraitsData::kSpot:
      record = OdGiSpotLightTraitsData();
      break;
    case OdGiLightTraitsData::kWeb:
      record = OdGiWebLightTraitsData();
      break;
    default:
      return std::nullopt;
  }
  std::visit([&](auto& data) { odgsReadLightTraits(filer, data); }, record);
  return record;
}
}  // namespace

bool OdGsLightNode::saveExtraState(OdGsFiler& filer, OdGsBaseVectorizer*) const {
  filer.writeMatrix3d(m_lightTransform);
  const OdUInt32 type = m_lightTraits ? lightRecordType(*m_lightTraits) : 0u;
  filer.writeUInt32(type);
  if (m_lightTraits) lightRecordWrite(filer, *m_lightTraits);
  filer.writePointer(m_enclosingNode);
  filer.writeUInt32(static_cast<OdUInt32>(m_reachPath.size()));
  // Drawables outside the database are not written: only ids come back.
  for (const ReachStep& step : m_reachPath)
    filer.writeHandle(step.isId ? static_cast<OdDbStub*>(const_cast<void*>(step.drawable))
                                : nullptr);
  filer.writeBool(m_viewportDependent);
  if (!m_viewportDependent) return true;
  filer.writeUInt32(static_cast<OdUInt32>(m_viewportTraits.size()));
  for (const auto& [viewportId, record] : m_viewportTraits) {
    // Every entry written as the record kind of the light's own traits.
    const OdGsLightRecord& written =
        m_lightTraits && record.index() != m_lightTraits->index() ? *m_lightTraits : record;
    filer.writeUInt32(lightRecordType(written));
    lightRecordWrite(filer, written);
    filer.writeUInt32(static_cast<OdUInt32>(viewportId));
  }
  return true;
}

bool OdGsLightNode::loadExtraState(OdGsFiler& filer, OdGsBaseVectorizer*) {
  OdGeMatrix3d transform;
  for (auto& row : transform.entry)
    for (double& value : row) value = filer.readFiniteDouble();
  m_lightTransform = transform;
  if (std::optional<OdGsLightRecord> traits = lightRecordRead(filer, filer.readUInt32()))
    m_lightTraits = std::move(traits);
  OdGsLoadLinks& links = OdGsLoadLinks::of(filer);
  links.lightEnclosing[this] = links.request(filer, filer.readPointer());
  const OdUInt32 steps = filer.readCount(8);
  m_reachPath.clear();
  m_reachPath.reserve(steps);
  for (OdUInt32 i = 0; i < steps; ++i) {
    OdDbStub* id = filer.readHandle();
    m_reachPath.push_back(ReachStep{id != nullptr, id});
  }
  m_viewportDependent = filer.readBool();
  if (!m_viewportDependent) return true;
  // A type and a viewport id at least per entry.
  const OdUInt32 count = filer.readCount(8);
  m_viewportTraits.clear();
  for (OdUInt32 i = 0; i < count; ++i) {
    std::optional<OdGsLightRecord> record = lightRecordRead(filer, filer.readUInt32());
    const auto viewportId = static_cast<int>(filer.readUInt32());
    if (record) m_viewportTraits.insert_or_assign(viewportId, std::move(*record));
  }
  return true;
}

bool OdGsLightNode::afterLoad(OdGsFiler& filer) {
  OdGsLoadLinks& links = OdGsLoadLinks::of(filer);
  auto found = links.lightEnclosing.find(this);
  m_enclosingNode =
      found == links.lightEnclosing.end() ? nullptr : links.nodeOf(found->second, baseModel());
  return true;
}
