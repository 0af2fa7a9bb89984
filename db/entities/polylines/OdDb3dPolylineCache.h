// The vertex cache of a 3D polyline: every vertex's position in list order and, once a vertex
// with flags other than 0 or 0x20 is met, every vertex's flags byte.
#pragma once

#include <vector>
#include "db/entities/polylines/OdDbPolylineVertexCache.h"
#include "platform/ge/OdGePoint3d.h"

class OdDb3dPolylineCache : public OdDbPolylineVertexCache {
 public:
  static OdDbPolylineVertexCachePtr create();

  void append(unsigned index, const OdDbObject* vertex) override;
  void update(unsigned index, const OdDbObject* vertex) override;
  OdDbObjectPtr makeVertex(const OdDbObject* polyline, unsigned index) const override;
  unsigned size() const override { return unsigned(m_positions.size()); }

  const std::vector<OdGePoint3d>& positions() const { return m_positions; }
  // Empty while every vertex has flags 0 or 0x20.
  const std::vector<OdUInt8>& flags() const { return m_flags; }

 private:
  std::vector<OdGePoint3d> m_positions;
  std::vector<OdUInt8> m_flags;
};
