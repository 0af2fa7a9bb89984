// Selection markers and subentity paths: a marker is 4 × index + kind (1 face, 2 edge,
// 3 vertex), the index 1-based in the model's face, edge or vertex list. A face stands for its
// edges too, and an edge marker picks the faces on both sides when faces are wanted.
#include <climits>
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/model/topology/AcisTopology.h"

namespace {

// The edges of every loop of the face, loop by loop, each in its ring's order. Rings are
// checked closed when a model is read; the limit only guards a model edited since.
bool appendFaceEdgeMarkers(ACIS::Face& face, int limit, OdGsMarkerArray& markers) {
  ACIS::Loop* firstLoop = face.loop();
  int loops = 0;
  for (ACIS::Loop* loop = firstLoop; loop && loops <= limit; ++loops) {
    ACIS::Coedge* first = loop->coedge();
    int steps = 0;
    for (ACIS::Coedge* coedge = first; coedge && steps <= limit; ++steps) {
      ACIS::Edge* edge = coedge->edge();
      int type = 0, index = 0;
      if (!edge || edge->getSubentityId(type, index) != 0) return false;
      markers.push_back(OdGsMarker(4) * index + 2);
      coedge = coedge->next();
      if (coedge == first) break;
    }
    loop = loop->nextLoop();
    if (loop == firstLoop) break;
  }
  return true;
}

}  // namespace

OdResult OdModelerGeometryNRImpl::markersFromSubentityPath(const OdDbFullSubentPath& path,
                                                           OdGsMarkerArray& markers) {
  const OdDb::SubentType kind = path.subentId.type;
  if (kind != OdDb::kFaceSubentType && kind != OdDb::kEdgeSubentType) return eWrongSubentityType;
  const OdGsMarker index = path.subentId.index;
  if (!file() || index < 1 || index > INT_MAX) return eInvalidIndex;
  try {
    ACIS::ENTITY* record = file()->subentity(int(kind), int(index));
    if (!record) return eInvalidIndex;
    OdGsMarkerArray found;
    found.push_back(int(kind) + 4 * index);
    if (kind == OdDb::kFaceSubentType) {
      auto* face = dynamic_cast<ACIS::Face*>(record);
      if (!face) return eInvalidIndex;
      if (!appendFaceEdgeMarkers(*face, file()->recordCount(), found)) return eInvalidObjectId;
    }
    markers = found;
    return eOk;
  } catch (...) {
    return eInvalidIndex;
  }
}

OdResult OdModelerGeometryNRImpl::subentityPathsFromMarker(OdDb::SubentType type, OdGsMarker marker,
                                                           const OdGePoint3d& /*pickPoint*/,
                                                           const OdGeMatrix3d& /*viewXform*/,
                                                           const OdArray<OdDbObjectId>& ids,
                                                           OdDbFullSubentPathArray& paths) {
  if (type != OdDb::kFaceSubentType && type != OdDb::kEdgeSubentType &&
      type != OdDb::kVertexSubentType)
    return eWrongSubentityType;
  const int markerKind = int(marker & 3);
  if (marker <= 4 || markerKind == 0 || ids.empty()) return eInvalidInput;
  OdDbFullSubentPath path;
  for (unsigned i = ids.size(); i-- > 0;) path.objectIds.push_back(ids[i]);
  if (markerKind == int(type)) {
    path.subentId = {type, (marker - markerKind) / 4};
    paths.push_back(path);
    return eOk;
  }
  if (type != OdDb::kFaceSubentType || markerKind != 2) return eWrongSubentityType;
  const OdGsMarker index = (marker - 2) / 4;
  try {
    auto* edge = file() && index <= INT_MAX
                     ? dynamic_cast<ACIS::Edge*>(file()->subentity(2, int(index)))
                     : nullptr;
    if (!edge) return eInvalidIndex;
    // Every coedge of the edge's partner ring lies in a loop of one of the faces beside it.
    const int limit = file()->recordCount();
    ACIS::Coedge* first = edge->coedge();
    int steps = 0;
    for (ACIS::Coedge* coedge = first; coedge && steps <= limit; ++steps) {
      ACIS::Loop* loop = coedge->loop();
      ACIS::Face* face = loop ? loop->face() : nullptr;
      int faceType = 0, faceIndex = 0;
      if (!face || face->getSubentityId(faceType, faceIndex) != 0) return eWrongSubentityType;
      path.subentId = {OdDb::kFaceSubentType, faceIndex};
      paths.push_back(path);
      coedge = coedge->partner();
      if (coedge == first) break;
    }
    return eOk;
  } catch (...) {
    return eInvalidIndex;
  }
}
