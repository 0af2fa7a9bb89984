// What the three polylines' selection of segments and vertices shares.
#pragma once

#include "db/core/entity/OdDbEntity.h"

// Polylines serve edges (2) and vertices (3) only.
inline bool odDbPolylineServesSubentity(OdDb::SubentType type) {
  return type == OdDb::kEdgeSubentType || type == OdDb::kVertexSubentType;
}

// The path from the polyline itself to one of its segments or vertices.
inline OdDbFullSubentPath odDbPolylineSubentPath(const OdDbObject* polyline, OdDb::SubentType type,
                                                 OdGsMarker marker) {
  OdDbFullSubentPath path;
  path.objectIds.push_back(polyline->selfId());
  path.subentId.type = type;
  path.subentId.index = marker;
  return path;
}
