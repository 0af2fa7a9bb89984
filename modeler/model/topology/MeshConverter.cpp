/*
 * Turns an indexed polygon mesh into a body of lumps, shells, planar faces and shared straight
 * edges. convert() drives it in a fixed order: the flat face list becomes face records, the
 * records are linked across common edges, connected groups are made to agree in direction and
 * turned outward, and then each face is cut into planar pieces that become topology records. Face
 * numbers double as indices into m_faces, and mesh edge ids index both the pairs in m_edges and
 * the made edges in m_meshEdges, so those two must grow together. The face records and lumps are
 * only appended to, so a converter serves a single convert() call.
 */
#include "modeler/model/topology/MeshConverter.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/records/AttribColour.h"
#include "modeler/model/geometry/CurveStraight.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "platform/ge/OdGePlanarity.h"
#include "platform/ge/OdGePlane.h"

namespace ACIS {

namespace {

// The orientation tolerance is a single-precision value in both of its uses; so is the
// reference point's start.
constexpr double kMeshOrientTolerance = double(0.001f);
// orientGroup lowers each coordinate from this value to the smallest one it meets, so the
// reference point never lies above 0.01 on any axis.
constexpr double kMeshReferenceStart = double(0.01f);
// A non-planar face is cut one corner at a time, each cut fitting a plane to what is left:
// past this many corners that is more work than any mesh a drawing holds asks for.
constexpr std::size_t kMaxSplitCorners = 4096;

// Puts the smaller index first, so an edge has one key whichever way a face runs along it: (7, 3)
// and (3, 7) both give (3, 7).
std::pair<std::int32_t, std::int32_t> meshEdgeKey(std::int32_t a, std::int32_t b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// Positive when the normal of a, b, c points away from r, negative when it points towards it. With
// r at the origin and the three unit points on x, y and z in that order, the result is 1/6.
double tetraVolume(const OdGePoint3d& r, const OdGePoint3d& a, const OdGePoint3d& b,
                   const OdGePoint3d& c) {
  return (a - r).dotProduct((b - r).crossProduct(c - r)) / 6.0;
}

// The volume a triangle set encloses, seen from the point.
double signedVolume(const std::vector<std::array<OdGePoint3d, 3>>& triangles,
                    const OdGePoint3d& from) {
  double volume = 0.0;
  for (const auto& t : triangles) volume += tetraVolume(from, t[0], t[1], t[2]);
  return volume;
}

// The second opinion on a negative volume: a closed set encloses the same volume from
// wherever it is measured, so the volume from the set's centroid must agree; an open set
// (whose volume depends on the point) is not turned over on the first figure alone.
bool confirmsInward(const std::vector<std::array<OdGePoint3d, 3>>& triangles, double volume) {
  // The average counts a vertex once for each triangle that uses it. The triangle set must not be
  // empty, as the sums are divided by the corner count.
  OdGePoint3d centroid;
  double count = 0.0;
  for (const auto& t : triangles)
    for (const OdGePoint3d& p : t) {
      centroid.x += p.x;
      centroid.y += p.y;
      centroid.z += p.z;
      count += 1.0;
    }
  centroid.x /= count;
  centroid.y /= count;
  centroid.z /= count;
  // The agreement allowed grows with the volume: for -8 it is 0.008, so a second figure of -8.005
  // confirms and -8.01 does not. A second figure of -0.001 or nearer zero never confirms, so a
  // tiny set keeps its direction.
  const double again = signedVolume(triangles, centroid);
  return again < -kMeshOrientTolerance &&
         std::fabs(again - volume) <= kMeshOrientTolerance * std::max(1.0, std::fabs(volume));
}

// Finds a face number by moving a cursor the caller keeps, so all lookups together pass over the
// list once. Both the list and the numbers asked for must ascend: with {2, 5}, face 2 gives slot
// 0, face 3 gives -1 and moves the cursor on, and face 5 gives slot 1.
int slotIn(const std::vector<std::int32_t>& list, std::size_t& from, std::int32_t number) {
  while (from < list.size() && list[from] < number) ++from;
  if (from < list.size() && list[from] == number) return int(from);
  return -1;
}

}  // namespace

CSubDMeshConverter::CSubDMeshConverter(File& file, const std::vector<OdGePoint3d>& vertices,
                                       std::vector<std::int32_t>& edges,
                                       const std::vector<std::int32_t>& faces,
                                       const std::vector<std::int32_t>& colorFaces,
                                       const std::vector<std::int32_t>& materialFaces,
                                       const std::vector<FaceAttributeRecord>& records,
                                       bool notSolid)
    : m_file(file),
      m_points(vertices),
      m_edges(edges),
      m_faceList(faces),
      m_colorFaces(colorFaces),
      m_materialFaces(materialFaces),
      m_records(records),
      m_notSolid(notSolid) {}

// Checks the input that later steps index without checking again: vertex indices, corner counts
// and the attribute records. Coordinates must be finite, since a NaN would make the later
// comparisons of volumes and lengths meaningless. An empty face list also fails.
bool CSubDMeshConverter::prepareFaceRecords() {
  for (const OdGePoint3d& p : m_points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  const auto vertexCount = std::int64_t(m_points.size());
  std::size_t colorFrom = 0, materialFrom = 0;
  for (std::size_t at = 0; at < m_faceList.size();) {
    const std::int64_t n = m_faceList[at++];
    // `at` is already past the count, so the difference is the number of entries left. {3, 0, 1,
    // 2} leaves three and passes; {4, 0, 1, 2} asks for more than there are and fails before
    // anything is read past the end.
    if (n < 3 || n > std::int64_t(m_faceList.size() - at)) return false;
    FaceRecord face;
    face.number = std::int32_t(m_faces.size());
    for (std::int64_t k = 0; k < n; ++k) {
      const std::int32_t v = m_faceList[at++];
      if (v < 0 || v >= vertexCount) return false;
      face.vertices.push_back(v);
    }
    face.neighbours.assign(face.vertices.size(), -1);
    face.across.assign(face.vertices.size(), -1);
    face.colorSlot = slotIn(m_colorFaces, colorFrom, face.number);
    face.materialSlot = slotIn(m_materialFaces, materialFrom, face.number);
    const bool attributed = face.colorSlot >= 0 || face.materialSlot >= 0;
    // Only faces with a colour or a material need a record, so `records` may be shorter than the
    // face list when its last faces have neither.
    if (attributed && std::size_t(face.number) >= m_records.size()) return false;
    m_faces.push_back(std::move(face));
  }
  return !m_faces.empty();
}

// Entry k of the neighbour lists belongs to the edge from corner k to the next. After the
// reversal, edge k is the old edge n-2-k, and adding n before the modulo avoids a negative index:
// for four corners the old edges come in the order 2, 1, 0, 3.
void CSubDMeshConverter::reverseFace(FaceRecord& face) {
  const std::size_t n = face.vertices.size();
  std::vector<std::int32_t> neighbours(n), across(n);
  for (std::size_t k = 0; k < n; ++k) {
    neighbours[k] = face.neighbours[(2 * n - 2 - k) % n];
    across[k] = face.across[(2 * n - 2 - k) % n];
  }
  std::reverse(face.vertices.begin(), face.vertices.end());
  face.neighbours = std::move(neighbours);
  face.across = std::move(across);
  // The neighbours' entries that point back here follow the edges to their new corners.
  for (std::size_t k = 0; k < n; ++k)
    if (face.neighbours[k] >= 0) {
      FaceRecord& other = m_faces[std::size_t(face.neighbours[k])];
      if (other.neighbours[std::size_t(face.across[k])] == face.number)
        other.across[std::size_t(face.across[k])] = std::int32_t(k);
    }
}

// Pairs the faces on an edge in list order. If faces 2, 5 and 9 share one, 2 and 5 are linked to
// each other and 9 finds no later face: that is 225 for a solid, and an open edge with -1 left in
// place otherwise.
int CSubDMeshConverter::linkNeighbours() {
  // Where each edge lies, in face order (face number, corner): the first face after this one
  // comes from a binary search, not a scan of every later face.
  using Place = std::pair<std::int32_t, std::int32_t>;
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<Place>> placesOfEdge;
  for (const FaceRecord& face : m_faces) {
    const std::size_t n = face.vertices.size();
    for (std::size_t k = 0; k < n; ++k) {
      auto& list = placesOfEdge[meshEdgeKey(face.vertices[k], face.vertices[(k + 1) % n])];
      // A face enters an edge's list once, at the first corner where the edge occurs. Faces are
      // visited in ascending number, which keeps the list sorted for the binary search below.
      if (list.empty() || list.back().first != face.number)
        list.emplace_back(face.number, std::int32_t(k));
    }
  }
  for (FaceRecord& face : m_faces) {
    const std::size_t n = face.vertices.size();
    for (std::size_t k = 0; k < n; ++k) {
      // An earlier face has already linked this edge from its side.
      if (face.neighbours[k] != -1) continue;
      const auto& list = placesOfEdge[meshEdgeKey(face.vertices[k], face.vertices[(k + 1) % n])];
      const auto next = std::upper_bound(
          list.begin(), list.end(), face.number,
          [](std::int32_t number, const Place& place) { return number < place.first; });
      if (next == list.end()) {
        if (!m_notSolid) return 225;
        continue;
      }
      FaceRecord& other = m_faces[std::size_t(next->first)];
      face.neighbours[k] = other.number;
      face.across[k] = next->second;
      other.neighbours[std::size_t(next->second)] = face.number;
      other.across[std::size_t(next->second)] = std::int32_t(k);
    }
  }
  return 0;
}

// Neighbours that agree in direction run along their shared edge in opposite ways. If this face
// goes 3 to 7, the other should start the edge at 7; starting at 3 means both run the same way.
// Corner k must have a neighbour, as across[k] is -1 otherwise.
bool CSubDMeshConverter::runsAlongside(const FaceRecord& face, std::size_t k,
                                       const FaceRecord& other) const {
  const auto j = std::size_t(face.across[k]);
  return other.vertices[j] == face.vertices[k];
}

// Each group is turned to agree with its first face: a face reached from one already turned
// is reversed when it runs along their shared edge the same way. Turning faces only as they
// are linked in list order would let a later link turn back a face an earlier one had set
// right (a cube whose first face is listed inward).
std::vector<std::vector<std::size_t>> CSubDMeshConverter::groupFaces() {
  std::vector<std::vector<std::size_t>> groups;
  std::vector<bool> grouped(m_faces.size(), false);
  for (std::size_t first = 0; first < m_faces.size(); ++first) {
    if (grouped[first]) continue;
    std::vector<std::size_t> group;
    std::deque<std::size_t> queue{first};
    grouped[first] = true;
    while (!queue.empty()) {
      const std::size_t at = queue.front();
      queue.pop_front();
      group.push_back(at);
      const FaceRecord& face = m_faces[at];
      for (std::size_t k = 0; k < face.neighbours.size(); ++k) {
        const std::int32_t next = face.neighbours[k];
        if (next < 0 || grouped[std::size_t(next)]) continue;
        // Marked when queued rather than when taken out, so a face reached over several edges is
        // queued once and turned at most once. It is turned before its own neighbours are compared
        // with it, so the first face's direction spreads through the whole group.
        grouped[std::size_t(next)] = true;
        if (runsAlongside(face, k, m_faces[std::size_t(next)]))
          reverseFace(m_faces[std::size_t(next)]);
        queue.push_back(std::size_t(next));
      }
    }
    // The queue's order follows the links; sorting makes the faces of a lump come out in mesh
    // order.
    std::sort(group.begin(), group.end());
    groups.push_back(std::move(group));
  }
  return groups;
}

// Only triangles are measured, so a group without one keeps the direction of its first face.
// Turning the whole group at once preserves the agreement groupFaces set up.
void CSubDMeshConverter::orientGroup(const std::vector<std::size_t>& group) {
  std::vector<std::array<OdGePoint3d, 3>> triangles;
  OdGePoint3d reference(kMeshReferenceStart, kMeshReferenceStart, kMeshReferenceStart);
  for (std::size_t at : group) {
    const FaceRecord& face = m_faces[at];
    if (face.vertices.size() != 3) continue;
    std::array<OdGePoint3d, 3> t;
    for (std::size_t k = 0; k < 3; ++k) {
      t[k] = m_points[std::size_t(face.vertices[k])];
      reference.x = std::min(reference.x, t[k].x);
      reference.y = std::min(reference.y, t[k].y);
      reference.z = std::min(reference.z, t[k].z);
    }
    triangles.push_back(t);
  }
  if (triangles.empty()) return;
  const double volume = signedVolume(triangles, reference);
  if (volume < 0.0 && confirmsInward(triangles, volume))
    for (std::size_t at : group) reverseFace(m_faces[at]);
}

// Gives the id of a mesh edge, appending the pair to the caller's edge list when it is new.
// m_meshEdges gets an empty place at the same index, to be filled when a face first needs the
// edge.
std::int32_t CSubDMeshConverter::meshEdgeIndex(std::int32_t a, std::int32_t b) {
  const auto key = meshEdgeKey(a, b);
  const auto found = m_edgeIndex.find(key);
  if (found != m_edgeIndex.end()) return found->second;
  const auto index = std::int32_t(m_edges.size() / 2);
  // A leftover single number would shift every appended pair by one. With seven entries the index
  // is 3; dropping the seventh puts the new pair at positions 6 and 7, which is pair 3.
  if (m_edges.size() % 2) m_edges.pop_back();
  m_edges.push_back(a);
  m_edges.push_back(b);
  m_meshEdges.push_back(nullptr);
  m_edgeIndex.emplace(key, index);
  return index;
}

bool CSubDMeshConverter::splitIntoPlanarPolygons(const std::vector<Corner>& polygon,
                                                 std::int32_t& nextDiagonal,
                                                 std::vector<std::vector<Corner>>& pieces) const {
  const std::size_t n = polygon.size();
  std::vector<OdGePoint3d> points;
  for (const Corner& c : polygon) points.push_back(m_points[std::size_t(c.vertex)]);
  OdGePlane plane;
  const OdGe::ErrorCondition fit = odgeFitPlane(points.data(), unsigned(n), plane);
  if (fit == OdGe::kOk) {
    pieces.push_back(polygon);
    return true;
  }
  // Only a polygon that is not flat is worth cutting; any other fitting error, or a triangle that
  // does not fit, ends the conversion of the face.
  if (fit != OdGe::kNonCoplanarGeometry || n < 4 || n > kMaxSplitCorners) return false;
  // The shortest short diagonal (v_i, v_i+2), the first of equals.
  std::size_t cut = 0;
  double shortest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double length = points[i].distanceTo(points[(i + 2) % n]);
    if (length < shortest) {
      shortest = length;
      cut = i;
    }
  }
  const std::size_t middle = (cut + 1) % n, far = (cut + 2) % n;
  // Both sides of the cut carry the same negative id, by which makePiece later joins them on one
  // edge. Cutting 0, 1, 2, 3 at corner 0 gives the triangle 0, 1, 2, closed by -1 from 2 to 0, and
  // the rest 0, 2, 3, which starts with -1 from 0 to 2.
  const std::int32_t diagonal = nextDiagonal--;
  const std::vector<Corner> triangle = {
      polygon[cut], polygon[middle], {polygon[far].vertex, diagonal}};
  std::vector<Corner> rest;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == middle) continue;
    rest.push_back(i == cut ? Corner{polygon[i].vertex, diagonal} : polygon[i]);
  }
  return splitIntoPlanarPolygons(triangle, nextDiagonal, pieces) &&
         splitIntoPlanarPolygons(rest, nextDiagonal, pieces);
}

// Lumps are made on demand and chained behind the previous one, the first hanging from the body.
// m_lastFaces grows in step, its null entry telling makePiece that the lump has no shell yet.
Lump* CSubDMeshConverter::lumpOfGroup(int group) {
  while (m_lumps.size() <= std::size_t(group)) {
    auto* lump = m_file.create<Lump>();
    lump->bodyCell().set(m_body);
    if (m_lumps.empty())
      m_body->setLump(lump);
    else
      m_lumps.back()->insertLumpAfter(lump);
    m_lumps.push_back(lump);
    m_lastFaces.push_back(nullptr);
  }
  return m_lumps[std::size_t(group)];
}

bool CSubDMeshConverter::makePiece(const std::vector<Corner>& piece, const FaceRecord& face,
                                   int group, std::vector<DiagonalEdge>& diagonals) {
  const std::size_t n = piece.size();
  auto at = [&](std::size_t k) { return m_points[std::size_t(piece[k % n].vertex)]; };
  // The normal the loop turns about, summed over the whole polygon: the first corner alone
  // would point the wrong way at a reflex corner, and nowhere at three corners in a line.
  OdGeVector3d normal;
  // Each component sums to twice the area projected along its axis. For the unit square (0,0),
  // (1,0), (1,1), (0,1) at z = 0 only the third side adds to z, giving 2, so the normal is +z. A
  // sum of zero length means there is no usable direction, and the piece is refused.
  for (std::size_t k = 0; k < n; ++k) {
    const OdGePoint3d p = at(k), q = at(k + 1);
    normal.x += (p.y - q.y) * (p.z + q.z);
    normal.y += (p.z - q.z) * (p.x + q.x);
    normal.z += (p.x - q.x) * (p.y + q.y);
  }
  if (normal.isZeroLength()) return false;
  normal.normalize();

  std::vector<Coedge*> coedges;
  for (std::size_t k = 0; k < n; ++k) {
    const std::int32_t from = piece[k].vertex, to = piece[(k + 1) % n].vertex;
    const std::int32_t id = piece[k].edgeId;
    if (id < 0) {
      auto known = std::find_if(diagonals.begin(), diagonals.end(),
                                [&](const DiagonalEdge& d) { return d.id == id; });
      if (known != diagonals.end()) {
        // The piece that made the diagonal runs along it forwards; the piece on the other side
        // runs it backwards, hence the reversed coedge.
        coedges.push_back(m_file.create<Coedge>(known->edge, true));
        continue;
      }
      const OdGePoint3d p = m_points[std::size_t(from)], q = m_points[std::size_t(to)];
      if (p.isEqualTo(q)) return false;
      auto* line = m_file.create<Straight>(p, (q - p).normal());
      auto* edge = m_file.create<Edge>(line, m_vertices[std::size_t(from)],
                                       m_vertices[std::size_t(to)], false);
      diagonals.push_back({id, edge});
      coedges.push_back(m_file.create<Coedge>(edge, false));
      continue;
    }
    const std::int32_t first = m_edges[2 * std::size_t(id)];
    const std::int32_t second = m_edges[2 * std::size_t(id) + 1];
    // The first face to reach a mesh edge makes it and later faces reuse it, which is what joins
    // neighbours in the body. The reference stays valid because buildFace has registered all the
    // face's edges before any piece is made, so the vector does not grow here.
    Edge*& edge = m_meshEdges[std::size_t(id)];
    if (!edge) {
      if (!m_vertices[std::size_t(first)] || !m_vertices[std::size_t(second)]) return false;
      const OdGePoint3d p = m_points[std::size_t(first)], q = m_points[std::size_t(second)];
      if (p.isEqualTo(q)) return false;
      auto* line = m_file.create<Straight>(p, (q - p).normal());
      edge = m_file.create<Edge>(line, m_vertices[std::size_t(first)],
                                 m_vertices[std::size_t(second)], false);
    }
    // The edge keeps the order of its stored pair, whichever face made it. For the pair (3, 7), a
    // face going 7 to 3 gets a reversed coedge.
    coedges.push_back(m_file.create<Coedge>(edge, !(from == first && to == second)));
  }
  for (std::size_t i = 1; i < coedges.size(); ++i) coedges[i - 1]->linkAfter(coedges[i]);
  auto* loop = m_file.create<Loop>();
  loop->setCoedgeRing(coedges[0]);

  // The face's normal follows its loop: the loop runs counter-clockwise about it.
  auto* surface = m_file.create<Plane>();
  surface->def().set(at(0), normal, normal.perpVector(), false);
  auto* acisFace = m_file.create<Face>();
  acisFace->loopCell().set(loop);
  acisFace->surfaceCell().set(surface);
  acisFace->setSided(m_notSolid);
  loop->setFace(acisFace);

  Lump* lump = lumpOfGroup(group);
  // Taken after lumpOfGroup, which may grow m_lastFaces and would leave an earlier reference
  // dangling.
  Face*& last = m_lastFaces[std::size_t(group)];
  if (!last) {
    auto* shell = m_file.create<Shell>();
    shell->faceCell().set(acisFace);
    shell->lumpCell().set(lump);
    lump->setShell(shell);
    acisFace->setShell(shell);
  } else {
    last->insertFaceAfter(acisFace);
  }
  last = acisFace;

  if (face.colorSlot >= 0) {
    // The slot only tells that the face has a colour; the record itself is found by face number.
    // An edge between two coloured faces is set by both, the one built later coming last.
    const FaceAttributeRecord& record = m_records[std::size_t(face.number)];
    const auto kinds = std::uint8_t(record.colorKinds);
    acisFace->setColor(record.trueColor, record.colorIndex, false, false, kinds);
    for (Coedge* coedge : coedges)
      coedge->edge()->setColor(record.trueColor, record.colorIndex, false, false, kinds);
  }
  // A mesh face cut into several pieces gives each resulting face its own material attribute.
  if (face.materialSlot >= 0)
    acisFace->attachAttribute(
        m_file.create<Adesk_material>(m_records[std::size_t(face.number)].material));
  return true;
}

bool CSubDMeshConverter::buildFace(const FaceRecord& face, int group) {
  const std::size_t n = face.vertices.size();
  std::vector<Corner> polygon;
  for (std::size_t k = 0; k < n; ++k)
    polygon.push_back(
        {face.vertices[k], meshEdgeIndex(face.vertices[k], face.vertices[(k + 1) % n])});
  // Diagonal ids start again at -1 for each mesh face, so the list of diagonal edges must not
  // outlive the face either.
  std::int32_t nextDiagonal = -1;
  std::vector<std::vector<Corner>> pieces;
  if (!splitIntoPlanarPolygons(polygon, nextDiagonal, pieces)) return false;
  std::vector<DiagonalEdge> diagonals;
  for (const auto& piece : pieces)
    if (!makePiece(piece, face, group, diagonals)) return false;
  return true;
}

int CSubDMeshConverter::convert() {
  if (!prepareFaceRecords()) return 5;
  if (const int linked = linkNeighbours()) return linked;
  const auto groups = groupFaces();
  for (const auto& group : groups) orientGroup(group);

  // The edges given, first of each vertex pair; the rest come as the faces need them.
  for (std::size_t i = 0; i + 1 < m_edges.size(); i += 2) {
    const std::int32_t a = m_edges[i], b = m_edges[i + 1];
    if (a < 0 || b < 0 || std::size_t(a) >= m_points.size() || std::size_t(b) >= m_points.size())
      return 5;
    // emplace keeps the first entry for a key: if pair 0 is (3, 7) and pair 4 is (7, 3), faces use
    // pair 0. A listed edge that no face uses gets no edge record.
    m_edgeIndex.emplace(meshEdgeKey(a, b), std::int32_t(i / 2));
  }
  // Must come before the first buildFace, because meshEdgeIndex appends to this vector and relies
  // on its length matching the number of pairs.
  m_meshEdges.assign(m_edges.size() / 2, nullptr);

  // Records are first created here, after the mesh data has been checked. A face that cannot be
  // cut or built still returns 5 later, with part of the body already in the file.
  m_body = m_file.create<Body>();
  // Vertices no face uses would be records no walk of the body reaches.
  std::vector<bool> used(m_points.size(), false);
  for (const FaceRecord& face : m_faces)
    for (std::int32_t v : face.vertices) used[std::size_t(v)] = true;
  m_vertices.assign(m_points.size(), nullptr);
  for (std::size_t v = 0; v < m_points.size(); ++v)
    if (used[v]) m_vertices[v] = acisNewVertexAt(&m_file, m_points[v]);
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::size_t at : groups[g])
      if (!buildFace(m_faces[at], int(g))) return 5;
  return 0;
}

}  // namespace ACIS
