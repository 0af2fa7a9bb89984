// Selecting single pattern strokes of a hatch: a stroke's marker is its number, from 1, in the
// order the drawing gives the strokes.
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/curves/OdDbLine.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {
// The public methods below call this before they use a marker. The order of the tests decides
// which error a caller sees: a solid fill is refused before the subentity type or the marker is
// looked at.
OdResult checkPath(const OdDbHatch* hatch, OdDb::SubentType type, OdGsMarker marker,
                   std::size_t strokes) {
  if (hatch->hatchImpl()->m_solidFill) return eInvalidInput;
  if (type != OdDb::kEdgeSubentType) return eWrongSubentityType;
  // With 5 strokes the markers 1 to 5 pass. The first test is what keeps 0 out: 0 is not above the
  // stroke count, and subentityObjectDefault would go on to index element -1.
  if (marker <= 0 || std::size_t(marker) > strokes) return eInvalidIndex;
  return eOk;
}
}  // namespace

OdResult OdDbHatch::getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                                    const OdGePoint3d&, const OdGeMatrix3d&,
                                                    OdDbFullSubentPathArray& paths,
                                                    const OdDbObjectIdArray*) const {
  assertReadEnabled();
  const OdResult result = checkPath(this, type, marker, patternStrokes().size());
  if (result != eOk) return result;
  OdDbFullSubentPath path;
  path.objectIds.push_back(selfId());
  path.subentId.type = OdDb::kEdgeSubentType;
  // The marker is stored unchanged as the subentity index, so getGsMarkersAtSubentPathDefault can
  // give the same number back without a lookup.
  path.subentId.index = marker;
  paths.push_back(path);
  return eOk;
}

OdResult OdDbHatch::getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                                    OdGsMarkerArray& markers) const {
  assertReadEnabled();
  const OdDbSubentId& id = path.subentId;
  const OdResult result = checkPath(this, id.type, id.index, patternStrokes().size());
  if (result != eOk) return result;
  markers.push_back(id.index);
  return eOk;
}

OdDbEntityPtr OdDbHatch::subentityObjectDefault(const OdDbFullSubentPath& path) const {
  assertReadEnabled();
  // The vector is held for the whole call because `stroke` below refers into it.
  const std::vector<OdGeHatchSegment> strokes = patternStrokes();
  const OdDbSubentId& id = path.subentId;
  if (checkPath(this, id.type, id.index, strokes.size()) != eOk) return OdDbEntityPtr();
  // Markers start at 1 and the vector at 0, so marker 1 is element 0.
  const OdGeHatchSegment& stroke = strokes[std::size_t(id.index - 1)];
  const OdDbHatchImpl* impl = hatchImpl();
  // Strokes are 2D points in the hatch's plane. The elevation becomes their z before the turn into
  // world axes, so it runs along the normal.
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(impl->m_normal);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPointValue(toWorld *
                           OdGePoint3d(stroke.start.x, stroke.start.y, impl->m_elevation));
  line->setEndPointValue(toWorld * OdGePoint3d(stroke.end.x, stroke.end.y, impl->m_elevation));
  return line;
}
