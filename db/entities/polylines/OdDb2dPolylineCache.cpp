#include "db/entities/polylines/OdDb2dPolylineCache.h"
#include <cmath>
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// Appends `value` to a lazily made array: nothing while every value so far is the default, the
// defaults of the entries before it once one is not.
template <class T, class IsDefault>
void appendLazily(std::vector<T>& values, unsigned index, const T& value, const T& fallback,
                  IsDefault isDefault) {
  if (values.empty() && isDefault(value)) return;
  if (values.size() < index) values.resize(index, fallback);
  if (values.size() == index)
    values.push_back(value);
  else
    values[index] = value;
}
}  // namespace

OdDbPolylineVertexCachePtr OdDb2dPolylineCache::create(const OdDbObject* polyline) {
  OdSmartPtr<OdDb2dPolylineCache> cache = OdRxObjectImpl<OdDb2dPolylineCache>::createObject();
  const std::vector<OdDbObjectPtr> vertices = odDbPolylineLiveEntities(polyline);
  if (!vertices.empty())
    if (const auto* first = dynamic_cast<const OdDb2dVertexImpl*>(vertices.front()->impl()))
      cache->m_constantWidth = first->startWidth();
  return OdDbPolylineVertexCachePtr(cache.get());
}

OdDb2dPolylineCache::Entry OdDb2dPolylineCache::entryOf(const OdDbObject* vertex) const {
  const auto* record = dynamic_cast<const OdDb2dVertexImpl*>(vertex->impl());
  if (!record)
    throw OdError_NotThatKindOfClass(vertex->isA()->name(), OdDb2dVertex::desc()->name());
  Entry entry;
  entry.flags = record->m_vertexFlags;
  entry.point.set(record->m_position.x, record->m_position.y);
  entry.z = record->m_position.z;
  entry.widths = {record->startWidth(), record->endWidth()};
  entry.bulge = record->bulge();
  entry.tangent = record->tangent();
  entry.identifier = record->m_identifier;
  return entry;
}

void OdDb2dPolylineCache::store(unsigned index, const Entry& entry) {
  if (index == m_points.size())
    m_points.push_back(entry.point);
  else
    m_points.at(index) = entry.point;
  appendLazily(m_z, index, entry.z, 0.0, [](double z) { return z == 0.0; });
  appendLazily(m_flags, index, entry.flags, OdUInt8(0), [](OdUInt8 flags) { return flags == 0; });
  const std::pair<double, double> constant(m_constantWidth, m_constantWidth);
  appendLazily(m_widths, index, entry.widths, constant,
               [&](const std::pair<double, double>& widths) { return widths == constant; });
  appendLazily(m_bulges, index, entry.bulge, 0.0,
               [](double b) { return std::fabs(b) <= OdGeDefaultTol; });
  appendLazily(m_tangents, index, entry.tangent, 0.0,
               [](double t) { return std::fabs(t) <= OdGeDefaultTol; });
  appendLazily(m_identifiers, index, entry.identifier, OdInt32(0),
               [](OdInt32 identifier) { return identifier == 0; });
}

void OdDb2dPolylineCache::append(unsigned index, const OdDbObject* vertex) {
  if (index != m_points.size()) throw OdError(eInvalidIndex);
  store(index, entryOf(vertex));
}

void OdDb2dPolylineCache::update(unsigned index, const OdDbObject* vertex) {
  if (index >= m_points.size()) throw OdError(eInvalidIndex);
  store(index, entryOf(vertex));
}

OdDb2dPolylineCache::Entry OdDb2dPolylineCache::entryAt(unsigned index) const {
  if (index >= m_points.size()) throw OdError(eInvalidIndex);
  Entry entry;
  entry.point = m_points[index];
  entry.z = index < m_z.size() ? m_z[index] : 0.0;
  entry.flags = index < m_flags.size() ? m_flags[index] : OdUInt8(0);
  entry.widths =
      index < m_widths.size() ? m_widths[index] : std::make_pair(m_constantWidth, m_constantWidth);
  entry.bulge = index < m_bulges.size() ? m_bulges[index] : 0.0;
  entry.tangent = index < m_tangents.size() ? m_tangents[index] : 0.0;
  entry.identifier = index < m_identifiers.size() ? m_identifiers[index] : 0;
  return entry;
}

OdDbObjectPtr OdDb2dPolylineCache::makeVertex(const OdDbObject* polyline, unsigned index) const {
  const Entry entry = entryAt(index);
  OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
  if (const auto* owner = OdDbEntity::cast(polyline).get()) vertex->setPropertiesFrom(owner, false);
  auto* record = static_cast<OdDb2dVertexImpl*>(vertex->impl());
  record->m_position.set(entry.point.x, entry.point.y, entry.z);
  record->m_vertexFlags = entry.flags;
  record->setStartWidth(entry.widths.first);
  record->setEndWidth(entry.widths.second);
  record->setBulge(entry.bulge);
  record->setTangent(entry.tangent);
  record->m_identifier = entry.identifier;
  return OdDbObjectPtr(vertex.get());
}

std::vector<OdDb2dPolylineCurveVertex> OdDb2dPolylineCache::curveVertices(
    double defaultStartWidth, double defaultEndWidth) const {
  std::vector<OdDb2dPolylineCurveVertex> vertices;
  OdDb2dPolylineCurveVertex vertex;
  for (unsigned i = 0; i < m_points.size(); ++i)
    if (curveVertexAt(i, defaultStartWidth, defaultEndWidth, vertex)) vertices.push_back(vertex);
  return vertices;
}

bool OdDb2dPolylineCache::curveVertexAt(unsigned index, double defaultStartWidth,
                                        double defaultEndWidth,
                                        OdDb2dPolylineCurveVertex& vertex) const {
  const Entry entry = entryAt(index);
  if (entry.flags & kOdDb2dVertexSplineFrame) return false;
  vertex.point = entry.point;
  vertex.bulge = entry.bulge;
  // Widths a vertex leaves to the polyline (negative) take its defaults.
  vertex.startWidth = entry.widths.first < 0.0 ? defaultStartWidth : entry.widths.first;
  vertex.endWidth = entry.widths.second < 0.0 ? defaultEndWidth : entry.widths.second;
  vertex.identifier = entry.identifier;
  return true;
}
