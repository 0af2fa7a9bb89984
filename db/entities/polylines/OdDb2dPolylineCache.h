// The compact vertex store of a 2D polyline: parallel arrays indexed by the vertex's place in the
// list (spline frame points included). Every array but the points is made only when a vertex
// needs a value other than its default, and then filled with the default for the vertices
// before it, so that sparse data cost nothing.
#pragma once

#include <utility>
#include <vector>
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDbPolylineVertexCache.h"
#include "platform/ge/OdGePoint2d.h"

class OdDb2dPolylineCache : public OdDbPolylineVertexCache {
 public:
  // A store whose widths default to the start width of the polyline's first vertex.
  static OdDbPolylineVertexCachePtr create(const OdDbObject* polyline);

  void append(unsigned index, const OdDbObject* vertex) override;
  void update(unsigned index, const OdDbObject* vertex) override;
  OdDbObjectPtr makeVertex(const OdDbObject* polyline, unsigned index) const override;
  unsigned size() const override { return unsigned(m_points.size()); }

  // The stored vertices but the spline frame points, as the polyline's geometry and drawing use
  // them: a negative width is the polyline's default.
  std::vector<OdDb2dPolylineCurveVertex> curveVertices(double defaultStartWidth,
                                                       double defaultEndWidth) const;
  // Entry `index` as a curve vertex, read in place; false for a spline frame point. 28 "Invalid
  // index" for an entry the cache does not hold.
  bool curveVertexAt(unsigned index, double defaultStartWidth, double defaultEndWidth,
                     OdDb2dPolylineCurveVertex& vertex) const;

 private:
  struct Entry {
    OdUInt8 flags = 0;
    OdGePoint2d point;
    double z = 0.0;
    std::pair<double, double> widths;
    double bulge = 0.0;
    double tangent = 0.0;
    OdInt32 identifier = 0;
  };
  Entry entryOf(const OdDbObject* vertex) const;
  Entry entryAt(unsigned index) const;
  void store(unsigned index, const Entry& entry);

  double m_constantWidth = 0.0;
  std::vector<OdUInt8> m_flags;
  std::vector<OdGePoint2d> m_points;
  std::vector<double> m_z;
  std::vector<std::pair<double, double>> m_widths;
  std::vector<double> m_bulges;
  std::vector<double> m_tangents;
  std::vector<OdInt32> m_identifiers;
};
