// Selecting parts of a multiline by the markers its drawing gives them: -48 the fill, -1 .. -d/2
// and -32 .. -31 - d/2 the start and end cap arcs, 1 .. d the element lines, 33 + v the line
// across the elements at vertex v. Paths keep a marker as its index plus 48, so that every
// index is positive.
#include <algorithm>
#include "db/entities/curves/OdDbMline.h"

namespace {
constexpr OdGsMarker kFillSelectionMarker = -48;
constexpr OdGsMarker kIndexShift = 48;

bool isEdgeMarker(const OdDbMlineImpl& impl, OdGsMarker marker) {
  const OdGsMarker vertices = OdGsMarker(impl.m_vertices.size());
  const OdGsMarker elements = impl.m_vertices.empty()
                                  ? 0
                                  : OdGsMarker(std::max(impl.m_vertices.front().elements.size(),
                                                        impl.m_vertices.back().elements.size()));
  if (elements > 1) {
    if (marker <= -1 && marker >= -elements / 2) return true;
    if (marker <= -32 && marker >= -31 - elements / 2) return true;
  }
  if (elements > 0 && marker >= 1 && marker <= elements) return true;
  return marker >= 33 && marker <= vertices + 33;
}
}  // namespace

OdResult OdDbMline::getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                                    const OdGePoint3d&, const OdGeMatrix3d&,
                                                    OdDbFullSubentPathArray& paths,
                                                    const OdDbObjectIdArray*) const {
  assertReadEnabled();
  OdGsMarker index = 0;
  if (type == OdDb::kFaceSubentType) {
    if (marker != kFillSelectionMarker) return eInvalidInput;
    index = 1;
  } else if (type == OdDb::kEdgeSubentType) {
    if (!isEdgeMarker(*mlineImpl(), marker)) return eInvalidIndex;
    index = marker + kIndexShift;
  } else {
    return eWrongSubentityType;
  }
  OdDbFullSubentPath path;
  path.objectIds.push_back(selfId());
  path.subentId.type = type;
  path.subentId.index = index;
  paths.push_back(path);
  return eOk;
}

OdResult OdDbMline::getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                                    OdGsMarkerArray& markers) const {
  assertReadEnabled();
  const OdDbSubentId& id = path.subentId;
  if (id.type == OdDb::kFaceSubentType) {
    if (id.index != 1) return eInvalidInput;
    markers.push_back(kFillSelectionMarker);
    return eOk;
  }
  if (id.type != OdDb::kEdgeSubentType) return eWrongSubentityType;
  const OdGsMarker marker = id.index - kIndexShift;
  if (!isEdgeMarker(*mlineImpl(), marker)) return eInvalidInput;
  markers.push_back(marker);
  return eOk;
}
