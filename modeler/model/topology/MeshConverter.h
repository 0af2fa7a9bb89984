#pragma once
// The body of a polygon mesh: one lump per connected group of faces, one planar face per
// planar piece of a mesh face, straight edges shared between neighbouring faces, and the
// colours and materials single mesh faces carry.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include "platform/ge/OdGePoint3d.h"

namespace ACIS {

class Body;
class Edge;
class File;
class Face;
class Lump;
class Vertex;

// What one mesh face carries: the colour given to the face and the edges of its loop (true
// colour word, colour index, and the mask of colour kinds set), and its material handle.
struct FaceAttributeRecord {
  std::uint32_t trueColor = 0;
  std::uint16_t colorIndex = 0;
  std::uint32_t colorKinds = 3;
  std::uint64_t material = ~std::uint64_t(0);
};

class CSubDMeshConverter {
 public:
  // The face list holds each face as its count n and n vertex indices; the colour and
  // material face lists the (0-based, ascending) numbers of the faces whose record gives a
  // colour or a material; `records` one record per face number. Mesh edges missing from
  // `edges` (vertex-index pairs) are appended to it during the run.
  CSubDMeshConverter(File& file, const std::vector<OdGePoint3d>& vertices,
                     std::vector<std::int32_t>& edges, const std::vector<std::int32_t>& faces,
                     const std::vector<std::int32_t>& colorFaces,
                     const std::vector<std::int32_t>& materialFaces,
                     const std::vector<FaceAttributeRecord>& records, bool notSolid);

  // 0 when the body is made; 225 for a solid target whose mesh has an edge without a
  // neighbouring face; 5 when the data is broken or a face cannot be split into planar
  // pieces. May throw ABException or std::bad_alloc: the file's entry then empties the file.
  int convert();

 private:
  struct FaceRecord {
    std::vector<std::int32_t> vertices;
    std::vector<std::int32_t> neighbours;
    // The corner of the neighbour's edge that each entry of `neighbours` is across.
    std::vector<std::int32_t> across;
    std::int32_t number = 0;
    int colorSlot = -1;
    int materialSlot = -1;
  };
  // A corner of a polygon being split: its vertex and the id of the edge to the next corner
  // (a mesh edge index, or a negative diagonal id).
  struct Corner {
    std::int32_t vertex;
    std::int32_t edgeId;
  };
  struct DiagonalEdge {
    std::int32_t id;
    Edge* edge;
  };

  bool prepareFaceRecords();
  int linkNeighbours();
  void reverseFace(FaceRecord& face);
  bool runsAlongside(const FaceRecord& face, std::size_t k, const FaceRecord& other) const;
  std::vector<std::vector<std::size_t>> groupFaces();
  void orientGroup(const std::vector<std::size_t>& group);
  bool buildFace(const FaceRecord& face, int group);
  bool splitIntoPlanarPolygons(const std::vector<Corner>& polygon, std::int32_t& nextDiagonal,
                               std::vector<std::vector<Corner>>& pieces) const;
  bool makePiece(const std::vector<Corner>& piece, const FaceRecord& face, int group,
                 std::vector<DiagonalEdge>& diagonals);
  Lump* lumpOfGroup(int group);
  std::int32_t meshEdgeIndex(std::int32_t a, std::int32_t b);

  File& m_file;
  const std::vector<OdGePoint3d>& m_points;
  std::vector<std::int32_t>& m_edges;
  const std::vector<std::int32_t>& m_faceList;
  const std::vector<std::int32_t>& m_colorFaces;
  const std::vector<std::int32_t>& m_materialFaces;
  const std::vector<FaceAttributeRecord>& m_records;
  bool m_notSolid;

  Body* m_body = nullptr;
  std::vector<FaceRecord> m_faces;
  std::vector<Vertex*> m_vertices;
  std::vector<Edge*> m_meshEdges;
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> m_edgeIndex;
  std::vector<Lump*> m_lumps;
  std::vector<Face*> m_lastFaces;
};

}  // namespace ACIS
