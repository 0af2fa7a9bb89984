// An owned copy of the per-edge, per-face and per-vertex data of one mesh or shell: each array
// the source gave is copied for the number of elements stated, and the records point into the
// copies. Not copyable (the records point into its own arrays).
#pragma once

#include <vector>
#include "gi/simplifier/OdGiShellData.h"

// Detaches mesh or shell data from the caller's arrays, so it can outlive the draw call that
// supplied it. Each copy method fills vectors, points a record at them and sets a flag; the
// matching accessor returns that record, or null while the flag is off. The three groups are
// independent and can be filled in any order. Ids are copied as plain pointers, so the objects
// behind them must live on elsewhere.
class OdGiShellDataCopy {
 public:
  OdGiShellDataCopy() = default;
  // A memberwise copy would duplicate the vectors but leave the new records pointing into the old
  // object's. Declaring these also suppresses moving.
  OdGiShellDataCopy(const OdGiShellDataCopy&) = delete;
  OdGiShellDataCopy& operator=(const OdGiShellDataCopy&) = delete;

  // The count must not exceed the length of any array the source gives. A mesh of 3 rows and 4
  // columns has 3 * 3 + 4 * 2 = 17 edges and 2 * 3 = 6 faces.
  void copyEdges(OdInt32 count, const OdGiEdgeData* source);
  void copyFaces(OdInt32 count, const OdGiFaceData* source);
  void copyVertices(OdInt32 count, const OdGiVertexData* source);

  // The record belongs to this object, and a later copyEdges rewrites it in place.
  const OdGiEdgeData* edges() const { return m_hasEdges ? &m_edges : nullptr; }
  const OdGiFaceData* faces() const { return m_hasFaces ? &m_faces : nullptr; }
  const OdGiVertexData* vertices() const { return m_hasVertices ? &m_vertices : nullptr; }

 private:
  template <class T>
  static const T* copy(std::vector<T>& into, const T* from, OdInt32 count) {
    // Null stays null, so the record still says that the caller had no such data; the vector keeps
    // its earlier contents, unreferenced.
    if (!from) return nullptr;
    // A negative count is taken as 0. Assigning may reallocate, which invalidates pointers from an
    // earlier copy, so the setter must always receive the new result.
    into.assign(from, from + (count > 0 ? count : 0));
    return into.data();
  }

  std::vector<OdUInt16> m_edgeColors, m_faceColors;
  std::vector<OdCmEntityColor> m_edgeTrueColors, m_faceTrueColors, m_vertexTrueColors;
  std::vector<OdDbStub*> m_edgeLayers, m_edgeLinetypes, m_faceLayers, m_faceMaterials;
  std::vector<OdInt32> m_edgeMarkers, m_faceMarkers;
  std::vector<OdUInt8> m_edgeVisibility, m_faceVisibility;
  std::vector<OdGeVector3d> m_faceNormals, m_vertexNormals;
  std::vector<OdGiMapper> m_faceMappers;
  std::vector<OdUInt32> m_faceTransparency;
  std::vector<OdGePoint2d> m_fillOrigins;
  std::vector<OdGeVector2d> m_fillDirections;
  std::vector<OdGePoint3d> m_mappingCoords;
  OdGiEdgeData m_edges;
  OdGiFaceData m_faces;
  OdGiVertexData m_vertices;
  bool m_hasEdges = false, m_hasFaces = false, m_hasVertices = false;
};

inline void OdGiShellDataCopy::copyEdges(OdInt32 n, const OdGiEdgeData* s) {
  // A null source only switches the accessor to null; the old arrays stay allocated.
  m_hasEdges = s != nullptr;
  if (!s) return;
  m_edges.setColors(copy(m_edgeColors, s->colors(), n));
  m_edges.setTrueColors(copy(m_edgeTrueColors, s->trueColors(), n));
  m_edges.setLayers(copy(m_edgeLayers, s->layerIds(), n));
  m_edges.setLinetypes(copy(m_edgeLinetypes, s->linetypeIds(), n));
  m_edges.setSelectionMarkers(copy(m_edgeMarkers, s->selectionMarkers(), n));
  m_edges.setVisibility(copy(m_edgeVisibility, s->visibility(), n));
}

inline void OdGiShellDataCopy::copyFaces(OdInt32 n, const OdGiFaceData* s) {
  m_hasFaces = s != nullptr;
  if (!s) return;
  m_faces.setColors(copy(m_faceColors, s->colors(), n));
  m_faces.setTrueColors(copy(m_faceTrueColors, s->trueColors(), n));
  m_faces.setLayers(copy(m_faceLayers, s->layerIds(), n));
  m_faces.setSelectionMarkers(copy(m_faceMarkers, s->selectionMarkers(), n));
  m_faces.setVisibility(copy(m_faceVisibility, s->visibility(), n));
  m_faces.setNormals(copy(m_faceNormals, s->normals(), n));
  m_faces.setMaterials(copy(m_faceMaterials, s->materials(), n));
  m_faces.setMappers(copy(m_faceMappers, s->mappers(), n));
  m_faces.setTransparency(copy(m_faceTransparency, s->transparency(), n));
  m_faces.setFillOrigins(copy(m_fillOrigins, s->fillOrigins(), n));
  m_faces.setFillDirections(copy(m_fillDirections, s->fillDirections(), n));
}

inline void OdGiShellDataCopy::copyVertices(OdInt32 n, const OdGiVertexData* s) {
  m_hasVertices = s != nullptr;
  if (!s) return;
  m_vertices.setNormals(copy(m_vertexNormals, s->normals(), n));
  // One value for the whole record, not an array, so it needs no storage here.
  m_vertices.setOrientationFlag(s->orientationFlag());
  m_vertices.setTrueColors(copy(m_vertexTrueColors, s->trueColors(), n));
  m_vertices.setMappingCoords(copy(m_mappingCoords, s->mappingCoords(), n));
}
