// Per-edge, per-face and per-vertex data of meshes and shells: plain records of array pointers,
// each null when the caller has no such data. The arrays belong to the caller; a record only
// points at them for the duration of one draw call.
//
// Numbering: faces run in face-list order (hole records not counted); shell edges run over
// every loop in list order, a loop of n vertices giving n edges (the last back to the first).
// Mesh face (r, c) is r * (columns - 1) + c; the mesh edge (r, c)-(r, c + 1) is
// r * (columns - 1) + c, the edge (r, c)-(r + 1, c) is rows * (columns - 1) + c * (rows - 1) + r.
#pragma once

#include <algorithm>
#include "gi/traits/OdCmEntityColor.h"
#include "gi/materials/OdGiMapper.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdTypes.h"

class OdDbStub;

// Edge visibility values.
enum OdGiVisibility : OdUInt8 { kOdGiInvisible = 0, kOdGiVisible = 1, kOdGiSilhouette = 2 };

class OdGiEdgeData {
 public:
  const OdUInt16* colors() const { return m_colors; }
  const OdCmEntityColor* trueColors() const { return m_trueColors; }
  OdDbStub* const* layerIds() const { return m_layerIds; }
  OdDbStub* const* linetypeIds() const { return m_linetypeIds; }
  const OdInt32* selectionMarkers() const { return m_markers; }
  const OdUInt8* visibility() const { return m_visibility; }

  void setColors(const OdUInt16* colors) { m_colors = colors; }
  void setTrueColors(const OdCmEntityColor* colors) { m_trueColors = colors; }
  void setLayers(OdDbStub* const* ids) { m_layerIds = ids; }
  void setLinetypes(OdDbStub* const* ids) { m_linetypeIds = ids; }
  void setSelectionMarkers(const OdInt32* markers) { m_markers = markers; }
  void setVisibility(const OdUInt8* visibility) { m_visibility = visibility; }

 private:
  const OdUInt16* m_colors = nullptr;
  const OdCmEntityColor* m_trueColors = nullptr;
  OdDbStub* const* m_layerIds = nullptr;
  OdDbStub* const* m_linetypeIds = nullptr;
  const OdInt32* m_markers = nullptr;
  const OdUInt8* m_visibility = nullptr;
};
using OdGiEdgeAttributes = OdGiEdgeData;

class OdGiFaceData {
 public:
  const OdUInt16* colors() const { return m_colors; }
  const OdCmEntityColor* trueColors() const { return m_trueColors; }
  OdDbStub* const* layerIds() const { return m_layerIds; }
  const OdInt32* selectionMarkers() const { return m_markers; }
  // 0 hidden, anything else visible.
  const OdUInt8* visibility() const { return m_visibility; }
  const OdGeVector3d* normals() const { return m_normals; }
  OdDbStub* const* materials() const { return m_materials; }
  const OdGiMapper* mappers() const { return m_mappers; }
  const OdUInt32* transparency() const { return m_transparency; }
  // Where and in which direction the hatch pattern of each face is anchored.
  const OdGePoint2d* fillOrigins() const { return m_fillOrigins; }
  const OdGeVector2d* fillDirections() const { return m_fillDirections; }

  void setColors(const OdUInt16* colors) { m_colors = colors; }
  void setTrueColors(const OdCmEntityColor* colors) { m_trueColors = colors; }
  void setLayers(OdDbStub* const* ids) { m_layerIds = ids; }
  void setSelectionMarkers(const OdInt32* markers) { m_markers = markers; }
  void setVisibility(const OdUInt8* visibility) { m_visibility = visibility; }
  void setNormals(const OdGeVector3d* normals) { m_normals = normals; }
  void setMaterials(OdDbStub* const* ids) { m_materials = ids; }
  void setMappers(const OdGiMapper* mappers) { m_mappers = mappers; }
  void setTransparency(const OdUInt32* transparency) { m_transparency = transparency; }
  void setFillOrigins(const OdGePoint2d* origins) { m_fillOrigins = origins; }
  void setFillDirections(const OdGeVector2d* directions) { m_fillDirections = directions; }

 private:
  const OdUInt16* m_colors = nullptr;
  const OdCmEntityColor* m_trueColors = nullptr;
  OdDbStub* const* m_layerIds = nullptr;
  const OdInt32* m_markers = nullptr;
  const OdUInt8* m_visibility = nullptr;
  const OdGeVector3d* m_normals = nullptr;
  OdDbStub* const* m_materials = nullptr;
  const OdGiMapper* m_mappers = nullptr;
  const OdUInt32* m_transparency = nullptr;
  const OdGePoint2d* m_fillOrigins = nullptr;
  const OdGeVector2d* m_fillDirections = nullptr;
};

class OdGiVertexData {
 public:
  // -1 marks normals that the simplifier computed.
  enum { kComputedOrientation = -1 };
  const OdGeVector3d* normals() const { return m_normals; }
  OdInt32 orientationFlag() const { return m_orientation; }
  const OdCmEntityColor* trueColors() const { return m_trueColors; }
  const OdGePoint3d* mappingCoords() const { return m_mappingCoords; }

  void setNormals(const OdGeVector3d* normals) { m_normals = normals; }
  void setOrientationFlag(OdInt32 orientation) { m_orientation = orientation; }
  void setTrueColors(const OdCmEntityColor* colors) { m_trueColors = colors; }
  void setMappingCoords(const OdGePoint3d* coords) { m_mappingCoords = coords; }

 private:
  const OdGeVector3d* m_normals = nullptr;
  OdInt32 m_orientation = 0;
  const OdCmEntityColor* m_trueColors = nullptr;
  const OdGePoint3d* m_mappingCoords = nullptr;
};
using OdGiVertexAttributes = OdGiVertexData;

// The edges (sides of every loop) and faces (loops of positive size) of a face list. A record
// that runs past the end counts only the entries that are there.
inline void odGiFaceListCounts(OdInt32 size, const OdInt32* list, OdInt32& edges, OdInt32& faces) {
  edges = faces = 0;
  for (long long at = 0; at < size;) {
    const long long s = list[at];
    const long long n = s < 0 ? -s : s;
    if (s > 0) ++faces;
    edges += static_cast<OdInt32>(std::min<long long>(n, size - at - 1));
    at += 1 + n;
  }
}
