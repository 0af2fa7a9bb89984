// Drawing and exploding a polyface mesh: its vertices and face records as one shell, the signs
// of the indices hiding edges.
#include <cstdlib>
#include <vector>
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/curves/OdDbFaceRecord.h"
#include "db/entities/polylines/OdDbOldPolylineDraw.h"
#include "db/entities/polylines/OdDbPolyFaceMesh.h"
#include "db/entities/polylines/OdDbPolyFaceMeshVertex.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/simplifier/OdGiShellData.h"

namespace {
// The corner indices a face record uses, in order, up to the first 0 (which ends the face); a
// fourth index that repeats the third makes a triangle. Empty for a record whose first index is
// 0.
std::vector<OdInt16> cornersOf(const OdDbFaceRecordImpl* face) {
  // The signs are kept for the caller. Indices {1, -2, 3, 0} give 1, -2, 3 and {1, 2, 3, 3} give
  // 1, 2, 3. The repeat test compares signs as well, so {1, 2, 3, -3} keeps four corners.
  const OdInt16* v = face->m_vertices;
  std::vector<OdInt16> corners;
  for (int i = 0; i < 4 && v[i] != 0; ++i) {
    if (i == 3 && v[3] == v[2]) break;
    corners.push_back(v[i]);
  }
  return corners;
}

// A face naming a vertex the mesh does not have (a damaged file) is left out.
bool cornersExist(const std::vector<OdInt16>& corners, size_t vertexCount) {
  // Indices count from 1 and the sign does not matter: with four vertices, 4 and -4 pass while 5
  // and -5 fail. Zero does not occur, because cornersOf stops at it.
  for (OdInt16 index : corners)
    if (size_t(std::abs(int(index))) > vertexCount) return false;
  return true;
}

// The face pointers are borrowed from the objects in keep, so they may be used only while this
// struct lives.
struct MeshParts {
  std::vector<OdGePoint3d> positions;
  std::vector<const OdDbFaceRecord*> faces;
  std::vector<OdDbObjectPtr> keep;  // holds the opened entities
};

// Sorts the owned entities in one pass, in list order. That order matters: a position's place in
// the vector, plus 1, is the index by which faces name it.
MeshParts partsOf(const OdDbPolyFaceMesh* mesh) {
  MeshParts parts;
  parts.keep = odDbPolylineLiveEntities(mesh);
  for (const OdDbObjectPtr& object : parts.keep) {
    if (const auto* face = dynamic_cast<const OdDbFaceRecord*>(object.get())) {
      parts.faces.push_back(face);
    } else if (dynamic_cast<const OdDbPolyFaceMeshVertex*>(object.get())) {
      // Vertices after the first face are not counted by the face indices.
      if (parts.faces.empty())
        parts.positions.push_back(odDb3dVertexRecord(object.get())->m_position);
    }
  }
  return parts;
}
}  // namespace

bool OdDbPolyFaceMesh::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  // Every path returns true, including an abort and a mesh with nothing to show.
  if (worldDraw->regenAborted()) return true;
  const MeshParts parts = partsOf(this);
  const OdDbDatabase* db = odDbOldPolylineDrawDatabase(this, worldDraw);
  const bool showHidden = odDbSplineFrameShown(db);
  const bool dragging = worldDraw->draggingNow();

  // The arrays run in parallel: the edge arrays have one entry per corner and the face arrays one
  // per face kept. In faceList a corner count precedes zero-based indices, so corners 1, -2, 3, 4
  // become 4, 0, 1, 2, 3, with the second edge hidden unless frames are shown.
  std::vector<OdInt32> faceList;
  std::vector<OdUInt8> edgeVisibility;
  std::vector<OdInt32> edgeMarkers;
  std::vector<OdInt32> faceMarkers;
  std::vector<OdUInt16> faceColors;
  std::vector<OdDbStub*> faceLayers;
  std::vector<OdUInt8> faceVisibility;
  // Room for the corner count and up to four corners per face.
  faceList.reserve(parts.faces.size() * 5);
  OdInt32 faceNumber = 0;
  OdInt32 edgeNumber = 0;
  for (const OdDbFaceRecord* face : parts.faces) {
    const std::vector<OdInt16> corners =
        cornersOf(static_cast<const OdDbFaceRecordImpl*>(face->impl()));
    // A face is dropped before anything is pushed for it, which keeps the arrays in step.
    if (corners.empty() || !cornersExist(corners, parts.positions.size())) continue;
    faceList.push_back(OdInt32(corners.size()));
    for (OdInt16 index : corners) {
      edgeVisibility.push_back((showHidden || index > 0) ? kOdGiVisible : kOdGiInvisible);
      faceList.push_back(std::abs(int(index)) - 1);
      // Edge markers run 6, 10, 14 and face markers 5, 9, 13, so the remainder by 4 tells them
      // apart: 2 for an edge, 1 for a face. The numbering skips dropped faces, and while dragging
      // no markers are made.
      if (!dragging) edgeMarkers.push_back(4 * ++edgeNumber + 2);
    }
    if (!dragging) faceMarkers.push_back(4 * ++faceNumber + 1);
    faceColors.push_back(face->colorIndex());
    faceLayers.push_back(face->layerId().stub());
    faceVisibility.push_back(face->visibilityValue() == 0 ? 1 : 0);
  }
  // An empty faceColors means that no face was kept, so the arrays handed over below have at least
  // one entry.
  if (worldDraw->regenAborted() || parts.positions.size() <= 2 || faceColors.empty()) return true;

  odDbUseContinuousLinetype(db, worldDraw);
  const OdGiRegenType regen = worldDraw->regenerationKind();
  // Faces are filled for the hide or shade and render kinds of regeneration; for the others the
  // fill is switched off.
  const bool shaded = regen == kOdGiHideOrShadeCommand || regen == kOdGiRenderCommand;
  worldDraw->entityTraits().assignFillType(shaded ? kOdGiFillAlways : kOdGiFillNever);
  OdGiEdgeData edges;
  // The edge and face data receive pointers into the vectors above, which must stay alive and
  // unchanged until drawShell returns.
  edges.setVisibility(edgeVisibility.data());
  if (!edgeMarkers.empty()) edges.setSelectionMarkers(edgeMarkers.data());
  OdGiFaceData faces;
  faces.setColors(faceColors.data());
  faces.setLayers(faceLayers.data());
  faces.setVisibility(faceVisibility.data());
  if (!faceMarkers.empty()) faces.setSelectionMarkers(faceMarkers.data());
  worldDraw->worldGeometry().drawShell(OdInt32(parts.positions.size()), parts.positions.data(),
                                       OdInt32(faceList.size()), faceList.data(), &edges, &faces);
  return true;
}

OdResult OdDbPolyFaceMesh::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  const MeshParts parts = partsOf(this);
  for (const OdDbFaceRecord* face : parts.faces) {
    const OdInt16* indices = static_cast<const OdDbFaceRecordImpl*>(face->impl())->m_vertices;
    // Skipping an empty face also ensures that corner is at least 1 after the loop, as the uses of
    // corner - 1 below require.
    if (indices[0] == 0) continue;
    OdDbFacePtr piece = OdDbFace::createObject();
    auto* record = static_cast<OdDbFaceImpl*>(piece->impl());
    int corner = 0;
    for (; corner < 4 && indices[corner] != 0; ++corner) {
      const size_t vertex = size_t(std::abs(int(indices[corner])));
      // Stricter than drawing, which leaves such a face out: one bad index ends the explode with
      // an error. Pieces made from earlier faces are already in the array by then.
      if (vertex > parts.positions.size()) return eInvalidIndex;
      record->m_corners[corner] = parts.positions[vertex - 1];
      // Bit n hides the edge that starts at corner n, so a negative third index sets 0x4.
      if (indices[corner] < 0) record->m_invisibleEdges |= OdUInt16(1u << corner);
    }
    // Fewer corners repeat the last one, with the last edge's visibility.
    const bool lastHidden = (record->m_invisibleEdges & (1u << (corner - 1))) != 0;
    // For {1, 2, -3, 0} corner is 3: the fourth corner copies the third, and the mask grows from
    // 0x4 to 0xC.
    for (int rest = corner; rest < 4; ++rest) {
      record->m_corners[rest] = record->m_corners[corner - 1];
      if (lastHidden) record->m_invisibleEdges |= OdUInt16(1u << rest);
    }
    // The properties come from the mesh, not from the face record whose colour and layer the
    // drawing uses.
    piece->setPropertiesFrom(this, false);
    pieces.push_back(OdRxObjectPtr(piece.get()));
  }
  return eOk;
}
