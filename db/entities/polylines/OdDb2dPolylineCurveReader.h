// The curve vertices of a 2D polyline read where they are, never copied: from the vertex cache,
// or from the vertex records through the owned list. A polyline of a million vertices is drawn
// without a second copy of them.
#pragma once

#include <array>
#include <vector>
#include "db/entities/polylines/OdDb2dPolyline.h"

class OdDb2dPolylineCache;

class OdDb2dPolylineCurveReader {
 public:
  // Walks the owned list once: counts the curve vertices and gathers their summary.
  explicit OdDb2dPolylineCurveReader(const OdDb2dPolyline* polyline);

  const OdDb2dPolylineCurveSummary& summary() const { return m_summary; }
  unsigned size() const { return m_summary.count; }
  // Curve vertex `index`, valid until the next call; 28 "Invalid index" from size() on. The last
  // few vertices read are kept, so that a walk along the chain reads each vertex once.
  const OdDb2dPolylineCurveVertex& at(unsigned index) const;

 private:
  // Owned-list entry `entry` as a curve vertex; false for an entry that is none.
  bool readEntry(unsigned entry, OdDb2dPolylineCurveVertex& vertex) const;

  const OdDb2dPolylineCache* m_cache = nullptr;
  const std::vector<OdDbObjectId>* m_ids = nullptr;
  const std::vector<OdDbObjectPtr>* m_held = nullptr;
  double m_defaultStartWidth = 0.0;
  double m_defaultEndWidth = 0.0;
  OdDb2dPolylineCurveSummary m_summary;
  // The list entry of each curve vertex, made only when some entry is not one (an erased
  // vertex, a spline frame point, a damaged file's stray entry): otherwise the curve vertex
  // index is the entry.
  std::vector<unsigned> m_entries;
  struct RecentVertex {
    unsigned index = ~0u;
    OdDb2dPolylineCurveVertex vertex;
  };
  mutable std::array<RecentVertex, 4> m_recent;
};
