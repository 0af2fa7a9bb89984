// Shells and mesh triangles cut by the prism. A shell is cut face by face and leaves as one
// shell: vertices the cut keeps stay the source's (with their data), new ones get data
// interpolated over their face, edges that lie on a source edge keep its data and edges made
// along the prism's walls or caps are invisible.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include "gi/OdGiFinite.h"
#include "gi/clipping/OdGiInterpolateVertData.h"
#include "gi/clipping/OdGiOrthoPrismIntersector.h"
#include "platform/kernel/OdError.h"

namespace {

using Loop = std::vector<OdGePoint3d>;

// Matching cut vertices to a face's vertices and edges costs the product of their counts; a
// face beyond this is drawn without the shell's edge, face and vertex data.
constexpr long long kMatchBudget = 1LL << 22;

// Value that addCut stores for an edge made by the cut. The edge is invisible, but the colour
// array still needs an entry in its place.
OdCmEntityColor blackTrueColour() {
  OdCmEntityColor colour;
  colour.setRgbBytes(0, 0, 0);
  return colour;
}

// Appends one entry when the source has this array. Without it the output vector stays empty, and
// arrayOr later turns that into a null pointer.
template <class V>
void copyAt(std::vector<V>& out, const V* source, OdInt32 index) {
  if (source) out.push_back(source[index]);
}
// Tests the source pointer and not whether the vector is empty, so the output offers the same
// kinds of data as the source did. The pointer leads into the vector's own storage: the vector
// must outlive the draw call and must not grow after this.
template <class V>
const V* arrayOr(const std::vector<V>& values, const void* source) {
  return source ? values.data() : nullptr;
}

// Edge data of the output shell, as parallel arrays with one entry per output edge in face list
// order. copy or addCut must therefore be called once for each edge that goes into the face list.
struct EdgeArrays {
  std::vector<OdUInt16> colors;
  std::vector<OdCmEntityColor> trueColors;
  std::vector<OdDbStub*> layers, linetypes;
  std::vector<OdInt32> markers;
  std::vector<OdUInt8> visibility;
  bool hidden = false;

  // Takes over the data of source edge `edge`, which is counted through the whole source face
  // list, hole loops included.
  void copy(const OdGiEdgeData* source, OdInt32 edge) {
    if (source) {
      copyAt(colors, source->colors(), edge);
      copyAt(trueColors, source->trueColors(), edge);
      copyAt(layers, source->layerIds(), edge);
      copyAt(linetypes, source->linetypeIds(), edge);
      copyAt(markers, source->selectionMarkers(), edge);
    }
    // Visibility is recorded even when the source has none (an edge is then visible), because a
    // later cut edge may make the array necessary and the earlier entries must already be there.
    const OdUInt8 visible = source && source->visibility() ? source->visibility()[edge] : 1;
    visibility.push_back(visible);
    hidden = hidden || visible == 0;
  }
  // Neutral entries keep the other arrays in step with the edge count. For instance, copy, addCut,
  // copy leaves three colours, the middle one 0, so the third edge still finds its own.
  void addCut(const OdGiEdgeData* source) {
    if (source) {
      if (source->colors()) colors.push_back(0);
      if (source->trueColors()) trueColors.push_back(blackTrueColour());
      if (source->layerIds()) layers.push_back(nullptr);
      if (source->linetypeIds()) linetypes.push_back(nullptr);
      if (source->selectionMarkers()) markers.push_back(0);
    }
    visibility.push_back(0);
    hidden = true;
  }
  // False when the output needs no edge data.
  bool fill(OdGiEdgeData& out, const OdGiEdgeData* source) const {
    // Without source data and without a hidden edge the recorded visibilities are all 1, which
    // says nothing, so the caller passes a null pointer instead.
    if (!source && !hidden) return false;
    if (source) {
      out.setColors(arrayOr(colors, source->colors()));
      out.setTrueColors(arrayOr(trueColors, source->trueColors()));
      out.setLayers(arrayOr(layers, source->layerIds()));
      out.setLinetypes(arrayOr(linetypes, source->linetypeIds()));
      out.setSelectionMarkers(arrayOr(markers, source->selectionMarkers()));
    }
    // The array goes out when a cut made it necessary or when the source had one, even if all its
    // entries are visible.
    if (hidden || (source && source->visibility())) out.setVisibility(visibility.data());
    return true;
  }
};

// Face data of the output shell, one entry per output face. A source face cut into several pieces
// is copied once per piece; its hole loops get no entry of their own.
struct FaceArrays {
  std::vector<OdUInt16> colors;
  std::vector<OdCmEntityColor> trueColors;
  std::vector<OdDbStub*> layers, materials;
  std::vector<OdInt32> markers;
  std::vector<OdUInt8> visibility;
  std::vector<OdGeVector3d> normals;
  std::vector<OdGiMapper> mappers;
  std::vector<OdUInt32> transparency;
  std::vector<OdGePoint2d> fillOrigins;
  std::vector<OdGeVector2d> fillDirections;

  void copy(const OdGiFaceData* source, OdInt32 face) {
    if (!source) return;
    copyAt(colors, source->colors(), face);
    copyAt(trueColors, source->trueColors(), face);
    copyAt(layers, source->layerIds(), face);
    copyAt(markers, source->selectionMarkers(), face);
    copyAt(visibility, source->visibility(), face);
    copyAt(normals, source->normals(), face);
    copyAt(materials, source->materials(), face);
    copyAt(mappers, source->mappers(), face);
    copyAt(transparency, source->transparency(), face);
    copyAt(fillOrigins, source->fillOrigins(), face);
    copyAt(fillDirections, source->fillDirections(), face);
  }
  // Takes the source by reference, so callers test faceData for null first.
  void fill(OdGiFaceData& out, const OdGiFaceData& source) const {
    out.setColors(arrayOr(colors, source.colors()));
    out.setTrueColors(arrayOr(trueColors, source.trueColors()));
    out.setLayers(arrayOr(layers, source.layerIds()));
    out.setSelectionMarkers(arrayOr(markers, source.selectionMarkers()));
    out.setVisibility(arrayOr(visibility, source.visibility()));
    out.setNormals(arrayOr(normals, source.normals()));
    out.setMaterials(arrayOr(materials, source.materials()));
    out.setMappers(arrayOr(mappers, source.mappers()));
    out.setTransparency(arrayOr(transparency, source.transparency()));
    out.setFillOrigins(arrayOr(fillOrigins, source.fillOrigins()));
    out.setFillDirections(arrayOr(fillDirections, source.fillDirections()));
  }
};

// Vertices of the output shell with their data; the source's come first so that source
// indices stay valid.
struct VertexArrays {
  std::vector<OdGePoint3d> points;
  std::vector<OdGeVector3d> normals;
  std::vector<OdCmEntityColor> colours;
  std::vector<OdGePoint3d> texCoords;

  // A count of 0 gives an empty set to be filled vertex by vertex, as clipShellToZRange does;
  // drawShell starts with all source vertices instead.
  VertexArrays(OdInt32 count, const OdGePoint3d* vertices, const OdGiVertexData* data)
      : points(vertices, vertices + count) {
    if (!data) return;
    if (data->normals()) normals.assign(data->normals(), data->normals() + count);
    if (data->trueColors()) colours.assign(data->trueColors(), data->trueColors() + count);
    if (data->mappingCoords())
      texCoords.assign(data->mappingCoords(), data->mappingCoords() + count);
  }
  // A new vertex inside the face `indices` of the source; its data interpolated over the face,
  // or the defaults when the face is too small to span a plane.
  OdInt32 add(const OdGePoint3d& point, const OdGePoint3d* source, OdInt32 sourceCount,
              const OdGiVertexData* data, const std::vector<OdInt32>& face) {
    // Appends without looking for an equal point. Sharing a vertex between faces is up to the
    // caller, which has to reuse the returned index.
    points.push_back(point);
    if (data) {
      // The outline given here may have fewer than three vertices. The defaults are then a zero
      // normal, yellow and a zero texture coordinate.
      const bool spans = face.size() >= 3;
      const OdInt32 n = OdInt32(face.size());
      if (data->normals())
        normals.push_back(spans ? InterpolateNormals::interpolate(
                                      data->normals(), source, sourceCount, n, face.data(), point)
                                : OdGeVector3d());
      if (data->trueColors()) {
        OdCmEntityColor yellow;
        yellow.setRgbBytes(255, 255, 0);
        colours.push_back(spans
                              ? InterpolateColours::interpolate(data->trueColors(), source,
                                                                sourceCount, n, face.data(), point)
                              : yellow);
      }
      if (data->mappingCoords())
        texCoords.push_back(spans ? InterpolateTexCoords::interpolate(data->mappingCoords(), source,
                                                                      sourceCount, n, face.data(),
                                                                      point)
                                  : OdGePoint3d());
    }
    return OdInt32(points.size() - 1);
  }
  // Drops the vertices no face uses (a box or extents taken downstream must not see the pieces
  // cut away) and renumbers the face list.
  void compact(std::vector<OdInt32>& faces) {
    // Maps old index to new, with -1 for a vertex no face has used yet. New numbers follow first
    // use: the face list 3, 5, 2, 7 becomes 3, 0, 1, 2, and old vertex 5 is now vertex 0.
    std::vector<OdInt32> remap(points.size(), -1);
    OdInt32 used = 0;
    // Steps from count to count. The count's sign marks a hole loop and is left as it is; the
    // indices behind it are rewritten in place.
    for (std::size_t at = 0; at < faces.size(); at += 1 + std::size_t(std::abs(faces[at])))
      for (OdInt32 k = 1; k <= std::abs(faces[at]); ++k) {
        OdInt32& index = faces[at + std::size_t(k)];
        if (remap[std::size_t(index)] < 0) remap[std::size_t(index)] = used++;
        index = remap[std::size_t(index)];
      }
    auto keep = [&](auto& values) {
      // An array the source did not supply stays empty. The test also guards the call to front()
      // below.
      if (values.empty()) return;
      std::remove_reference_t<decltype(values)> kept(std::size_t(used), values.front());
      for (std::size_t i = 0; i < remap.size(); ++i)
        if (remap[i] >= 0) kept[std::size_t(remap[i])] = values[i];
      values = std::move(kept);
    };
    keep(points);
    keep(normals);
    keep(colours);
    keep(texCoords);
  }
  void fill(OdGiVertexData& out, const OdGiVertexData& source) const {
    out.setNormals(arrayOr(normals, source.normals()));
    out.setTrueColors(arrayOr(colours, source.trueColors()));
    out.setMappingCoords(arrayOr(texCoords, source.mappingCoords()));
    out.setOrientationFlag(source.orientationFlag());
  }
};

// Distance to the segment and not to its infinite line: the parameter is clamped to its ends. With
// a = (0,0,0), b = (4,0,0) and p = (6,0,0), t = 24/16 = 1.5 becomes 1 and the distance is 2. A
// segment of zero length counts as the point a.
double distanceToSegment(const OdGePoint3d& p, const OdGePoint3d& a, const OdGePoint3d& b) {
  const OdGeVector3d ab = b - a;
  const double len2 = ab.dotProduct(ab);
  const double t = len2 > 0.0 ? std::clamp((p - a).dotProduct(ab) / len2, 0.0, 1.0) : 0.0;
  return p.distanceTo(a + ab * t);
}

}  // namespace

// Checks the whole input, tries the shortcuts, then cuts face by face and sends one shell to the
// destination. Empty, null or non-finite input draws nothing; a malformed face list throws before
// anything is drawn.
void OdGiOrthoPrismIntersector::drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                          OdInt32 faceListSize, const OdInt32* faceList,
                                          const OdGiEdgeData* edgeData,
                                          const OdGiFaceData* faceData,
                                          const OdGiVertexData* vertexData) {
  if (numVertices <= 0 || !vertexList || faceListSize <= 0 || !faceList) return;
  if (!odGiAllFinite(numVertices, vertexList)) return;
  // The loops further down read the face list without checks of their own and rely on this pass.
  // It counts in long long so that neither the absolute value of the smallest 32-bit integer nor
  // the sum with `at` can overflow.
  for (long long at = 0; at < faceListSize;) {
    const long long n = std::llabs(static_cast<long long>(faceList[at]));
    if (at + 1 + n > faceListSize) throw OdError_InvalidIndex();
    for (long long k = 1; k <= n; ++k)
      if (faceList[at + k] < 0 || faceList[at + k] >= numVertices) throw OdError_InvalidIndex();
    at += 1 + n;
  }
  m_clipped = false;
  if (std::all_of(vertexList, vertexList + numVertices,
                  [&](const OdGePoint3d& p) { return m_prism.contains(p); })) {
    m_destination->drawShell(numVertices, vertexList, faceListSize, faceList, edgeData, faceData,
                             vertexData);
    return;
  }
  // With z bounds alone, each edge can be cut directly and its cut points shared by neighbouring
  // faces. The call returns false for a shell with hole loops, before it has drawn anything, and
  // the general way below takes over.
  if (!m_prism.hasBoundary() && clipShellToZRange(numVertices, vertexList, faceListSize, faceList,
                                                  edgeData, faceData, vertexData))
    return;

  VertexArrays vertices(numVertices, vertexList, vertexData);
  std::vector<OdInt32> faces;
  EdgeArrays edges;
  FaceArrays outFaces;
  bool withData = true;
  std::vector<Loop> loops;
  std::vector<std::vector<OdInt32>> loopIndices;
  std::vector<Piece> pieces;
  // Number of source edges passed so far. Edges are numbered through all loops: a face with an
  // outer loop of 4 and a hole of 3 owns edges 0 to 6, and the next face starts at 7.
  OdInt32 edgeBase = 0;
  bool anyClipped = false;
  for (OdInt32 at = 0, face = 0; at < faceListSize; ++face) {
    // The face: its outer loop and the hole loops after it.
    loops.clear();
    loopIndices.clear();
    const OdInt32 firstEdge = edgeBase;
    // A negative count marks a hole of the face before it, so the loop goes on until the next
    // count that is not negative.
    do {
      const OdInt32 n = OdInt32(std::llabs(static_cast<long long>(faceList[at])));
      loopIndices.emplace_back(faceList + at + 1, faceList + at + 1 + n);
      Loop& loop = loops.emplace_back();
      for (OdInt32 index : loopIndices.back()) loop.push_back(vertexList[index]);
      edgeBase += n;
      at += 1 + n;
    } while (at < faceListSize && faceList[at] < 0);
    // The face is left out, but edgeBase and `face` still move on, so the faces after it find
    // their own data.
    if (loops.front().size() < 3) continue;

    const bool inside = std::all_of(loops.begin(), loops.end(), [&](const Loop& loop) {
      return std::all_of(loop.begin(), loop.end(),
                         [&](const OdGePoint3d& p) { return m_prism.contains(p); });
    });
    if (!inside) clipPolygonToPrism(loops, pieces);
    // A face that was not cut goes out with its source indices and data, without any matching of
    // points. m_clipped is read only if clipPolygonToPrism has just set it for this face.
    if (inside || !m_clipped) {
      OdInt32 edge = firstEdge;
      for (std::size_t l = 0; l < loopIndices.size(); ++l) {
        const OdInt32 n = OdInt32(loopIndices[l].size());
        faces.push_back(l == 0 ? n : -n);
        faces.insert(faces.end(), loopIndices[l].begin(), loopIndices[l].end());
        for (OdInt32 k = 0; k < n; ++k) edges.copy(edgeData, edge++);
      }
      outFaces.copy(faceData, face);
      continue;
    }
    anyClipped = true;

    long long sourceCount = 0, resultCount = 0;
    for (const Loop& loop : loops) sourceCount += OdInt32(loop.size());
    for (const Piece& piece : pieces) {
      resultCount += OdInt32(piece.outer.size());
      for (const Loop& hole : piece.holes) resultCount += OdInt32(hole.size());
    }
    // The budget is 4194304 comparisons: 2000 source points against 2000 result points stay within
    // it, 3000 against 2000 do not. One face beyond it switches the data off for the whole shell,
    // since withData is not set back.
    if (sourceCount * resultCount > kMatchBudget) withData = false;
    double scale = 1.0;
    for (const Loop& loop : loops)
      for (const OdGePoint3d& p : loop)
        scale = std::max({scale, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    // Grows with the coordinates, as round-off does: 1e-8 for a face near the origin, 0.01 for one
    // at a distance of 1e6.
    const double tol = 1e-8 * scale;
    const OdGeTol pointTol(tol, tol);

    for (const Piece& piece : pieces) {
      // Index 0 is the outer loop and the holes follow with negative counts, the same layout as
      // the source face list.
      for (std::size_t l = 0; l <= piece.holes.size(); ++l) {
        const Loop& loop = l == 0 ? piece.outer : piece.holes[l - 1];
        const OdInt32 n = OdInt32(loop.size());
        faces.push_back(l == 0 ? n : -n);
        for (const OdGePoint3d& p : loop) {
          OdInt32 index = -1;
          // A point that coincides with a source vertex takes that vertex's index, so faces that
          // shared it still do. If several match, the last one counts.
          for (std::size_t s = 0; withData && s < loops.size(); ++s)
            for (std::size_t k = 0; k < loops[s].size(); ++k)
              if (p.isEqualTo(loops[s][k], pointTol)) index = loopIndices[s][k];
          // The data of a new vertex is interpolated over the outer loop alone, even when the
          // point lies on the edge of a hole.
          if (index < 0)
            index = vertices.add(p, vertexList, numVertices, withData ? vertexData : nullptr,
                                 loopIndices.front());
          faces.push_back(index);
        }
        for (OdInt32 k = 0; k < n; ++k) {
          const OdGePoint3d& a = loop[std::size_t(k)];
          const OdGePoint3d& b = loop[std::size_t((k + 1) % n)];
          OdInt32 source = -1;
          // Counts through the outer loop and the holes in the order in which edgeBase counted
          // them, so `edge` is the index into the source's edge data.
          OdInt32 edge = firstEdge;
          for (std::size_t s = 0; withData && s < loops.size(); ++s) {
            const Loop& sourceLoop = loops[s];
            for (std::size_t j = 0; j < sourceLoop.size(); ++j, ++edge) {
              const OdGePoint3d& e0 = sourceLoop[j];
              const OdGePoint3d& e1 = sourceLoop[(j + 1) % sourceLoop.size()];
              // Both ends must lie on the same source edge. If the edge from (0,0) to (10,0) is
              // cut at x = 6, the part from 0 to 6 keeps its data, while the new edge from (6,0)
              // to (6,10) touches it with one end and becomes an invisible cut edge.
              if (distanceToSegment(a, e0, e1) <= tol && distanceToSegment(b, e0, e1) <= tol)
                source = edge;
            }
          }
          if (source >= 0)
            edges.copy(edgeData, source);
          else
            edges.addCut(edgeData);
        }
      }
      outFaces.copy(faceData, face);
    }
  }
  // clipPolygonToPrism sets the flag anew for every face it is given, so the result for the shell
  // is put together in anyClipped and stored here.
  m_clipped = anyClipped;
  // Nothing of the shell is left inside, so the destination gets no call at all.
  if (faces.empty()) return;
  vertices.compact(faces);

  // These three get pointers into `edges`, `outFaces` and `vertices`, which must stay alive and
  // unchanged until the draw call has returned.
  OdGiEdgeData outEdges;
  OdGiFaceData outFaceData;
  OdGiVertexData outVertexData;
  const bool passEdges = withData && edges.fill(outEdges, edgeData);
  if (withData && faceData) outFaces.fill(outFaceData, *faceData);
  if (withData && vertexData) vertices.fill(outVertexData, *vertexData);
  m_destination->drawShell(OdInt32(vertices.points.size()), vertices.points.data(),
                           OdInt32(faces.size()), faces.data(), passEdges ? &outEdges : nullptr,
                           withData && faceData ? &outFaceData : nullptr,
                           withData && vertexData ? &outVertexData : nullptr);
}

// Cuts one mesh triangle and sends each resulting piece as a shell of its own, with its own
// points. A triangle that lies wholly outside leaves no pieces and draws nothing.
void OdGiOrthoPrismIntersector::triangleFaceOut(const OdInt32* indices,
                                                const OdGeVector3d* normal) {
  // Must come before the corners are read from m_vertices.
  for (int i = 0; i < 3; ++i) checkIndex(indices[i]);
  const std::vector<Loop> triangle = {
      {m_vertices[indices[0]], m_vertices[indices[1]], m_vertices[indices[2]]}};
  std::vector<Piece> pieces;
  clipPolygonToPrism(triangle, pieces);
  double scale = 1.0;
  for (const OdGePoint3d& p : triangle.front())
    scale = std::max({scale, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  const OdGeTol pointTol(1e-10 * scale, 1e-10 * scale);
  const OdGiVertexData* data = m_vertexData;
  for (const Piece& piece : pieces) {
    std::vector<OdGePoint3d> points;
    std::vector<OdInt32> faces;
    for (std::size_t l = 0; l <= piece.holes.size(); ++l) {
      const Loop& loop = l == 0 ? piece.outer : piece.holes[l - 1];
      faces.push_back(l == 0 ? OdInt32(loop.size()) : -OdInt32(loop.size()));
      for (const OdGePoint3d& p : loop) {
        // Points are not shared between loops, so the indices simply run 0, 1, 2 and so on. The
        // number of points thus equals the number of edges, which is why `hidden` can be sized by
        // it.
        faces.push_back(OdInt32(points.size()));
        points.push_back(p);
      }
    }
    // The mesh's own edges come as polylines; these are the triangle's, never drawn.
    const std::vector<OdUInt8> hidden(points.size(), 0);
    OdGiEdgeData edges;
    edges.setVisibility(hidden.data());
    OdGiFaceData faceData;
    // One normal is enough, because the shell holds a single face: further loops in it are holes.
    if (normal) faceData.setNormals(normal);
    std::vector<OdGeVector3d> normals;
    std::vector<OdCmEntityColor> colours;
    std::vector<OdGePoint3d> texCoords;
    OdGiVertexData vertexData;
    if (data) {
      for (const OdGePoint3d& p : points) {
        // A point that is still a corner of the triangle takes that corner's data unchanged;
        // others are interpolated between the three corners.
        int corner = -1;
        for (int i = 0; i < 3; ++i)
          if (p.isEqualTo(triangle.front()[std::size_t(i)], pointTol)) corner = i;
        if (data->normals())
          normals.push_back(corner >= 0 ? data->normals()[indices[corner]]
                                        : InterpolateNormals::interpolateInTriangle(
                                              data->normals(), m_vertices, indices, p));
        if (data->trueColors())
          colours.push_back(corner >= 0 ? data->trueColors()[indices[corner]]
                                        : InterpolateColours::interpolateInTriangle(
                                              data->trueColors(), m_vertices, indices, p));
        if (data->mappingCoords())
          texCoords.push_back(corner >= 0 ? data->mappingCoords()[indices[corner]]
                                          : InterpolateTexCoords::interpolateInTriangle(
                                                data->mappingCoords(), m_vertices, indices, p));
      }
      vertexData.setNormals(data->normals() ? normals.data() : nullptr);
      vertexData.setTrueColors(data->trueColors() ? colours.data() : nullptr);
      vertexData.setMappingCoords(data->mappingCoords() ? texCoords.data() : nullptr);
      vertexData.setOrientationFlag(data->orientationFlag());
    }
    m_destination->drawShell(OdInt32(points.size()), points.data(), OdInt32(faces.size()),
                             faces.data(), &edges, normal ? &faceData : nullptr,
                             data ? &vertexData : nullptr);
  }
}

// Cuts a shell without hole loops by the z bounds alone, walking round each face and replacing
// what lies beyond a bound by the cut points. True means the shell is dealt with, also when
// nothing was left to draw; false means nothing was done and the caller must cut it another way.
bool OdGiOrthoPrismIntersector::clipShellToZRange(OdInt32 numVertices,
                                                  const OdGePoint3d* vertexList,
                                                  OdInt32 faceListSize, const OdInt32* faceList,
                                                  const OdGiEdgeData* edgeData,
                                                  const OdGiFaceData* faceData,
                                                  const OdGiVertexData* vertexData) {
  const bool lowerOn = m_prism.clipsLower(), upperOn = m_prism.clipsUpper();
  const double lower = m_prism.lowerZ(), upper = m_prism.upperZ();
  // Strict comparisons: a vertex exactly on a bound counts as inside and is kept. A bound that is
  // switched off has nothing beyond it.
  auto below = [&](const OdGePoint3d& p) { return lowerOn && p.z < lower; };
  auto above = [&](const OdGePoint3d& p) { return upperOn && p.z > upper; };
  // All vertices must lie beyond the same bound. With some below and some above, a face may still
  // pass through the range between them.
  if (std::all_of(vertexList, vertexList + numVertices, below) ||
      std::all_of(vertexList, vertexList + numVertices, above)) {
    m_clipped = true;
    return true;
  }
  // A hole loop ends the attempt before m_clipped or any output is touched.
  for (OdInt32 at = 0; at < faceListSize; at += 1 + std::abs(faceList[at]))
    if (faceList[at] < 0) return false;
  m_clipped = true;

  // Starts empty and receives just the vertices that are kept or made, so no compact is needed at
  // the end. `remap` holds the output index of a source vertex, or -1 until it is first used.
  VertexArrays vertices(0, vertexList, nullptr);
  std::vector<OdInt32> remap(std::size_t(numVertices), -1);
  std::vector<OdInt32> faces;
  EdgeArrays edges;
  FaceArrays outFaces;
  // The output indices of an edge's cut points at the lower and at the upper bound.
  std::map<std::pair<OdInt32, OdInt32>, std::pair<OdInt32, OdInt32>> cuts;
  std::vector<OdInt32> loop, face;
  OdInt32 sourceEdge = 0;
  for (OdInt32 at = 0, faceIndex = 0; at < faceListSize; ++faceIndex) {
    const OdInt32 n = faceList[at];
    face.assign(faceList + at + 1, faceList + at + 1 + n);
    at += 1 + n;
    loop.clear();
    // What the edge that ends at each loop vertex takes: a source edge, or -1 for a cut.
    std::vector<OdInt32> edgeSource;
    // The first vertex taken has no predecessor yet; the edge that ends there closes the loop and
    // belongs last. It is remembered here and appended after the walk, which gives edgeSource as
    // many entries as the loop has vertices.
    OdInt32 firstEdge = -2;
    auto take = [&](OdInt32 vertex, OdInt32 source) {
      if (loop.empty())
        firstEdge = source;
      else
        edgeSource.push_back(source);
      loop.push_back(vertex);
    };
    // The walk takes the end vertex of each edge, so an uncut face starts at its second vertex: 7,
    // 8, 9 with edges 0, 1, 2 goes out as 8, 9, 7 with edges 1, 2, 0. sourceEdge also counts the
    // edges of faces that vanish.
    for (OdInt32 k = 1; k <= n; ++k, ++sourceEdge) {
      const OdInt32 prev = face[std::size_t(k - 1)], cur = face[std::size_t(k % n)];
      const OdGePoint3d &p = vertexList[prev], &c = vertexList[cur];
      const bool crosses = below(p) != below(c) || above(p) != above(c);
      if (crosses) {
        // Ordered by index, so that the two faces beside an edge, which usually run along it in
        // opposite directions, find the same entry and share the cut vertex without a gap.
        const std::pair<OdInt32, OdInt32> key(std::min(prev, cur), std::max(prev, cur));
        auto found = cuts.find(key);
        if (found == cuts.end()) {
          const OdGePoint3d &a = vertexList[key.first], &b = vertexList[key.second];
          auto cutAt = [&](double z) {
            // The division is sound because cutAt is called just for a bound that has a and b on
            // different sides, so their z differ. With a at z = 2, b at z = 10 and the bound at 4,
            // the factor is 2/8 = 0.25.
            const OdGePoint3d point = a + (b - a) * ((z - a.z) / (b.z - a.z));
            return vertices.add(point, vertexList, numVertices, vertexData, face);
          };
          // An edge may cross both bounds, so both points are worked out at once; -1 stands for a
          // bound it does not cross.
          const OdInt32 low = below(a) != below(b) ? cutAt(lower) : -1;
          const OdInt32 high = above(a) != above(b) ? cutAt(upper) : -1;
          found = cuts.emplace(key, std::make_pair(low, high)).first;
        }
        // Coming back into the range, the step to the entry point runs along the bound and is a
        // cut edge. With the upper bound at 5 and a triangle A, B, C at z = 0, 10, 0, the loop is
        // the point on AB, the point on BC, C, A, and the edge between the first two is the
        // invisible one.
        if (below(p) || above(p)) take(below(p) ? found->second.first : found->second.second, -1);
        // Going out of the range, the part up to the exit point lies on the source edge and keeps
        // its data. An edge that crosses both bounds takes its entry point above and its exit
        // point here.
        if (below(c) || above(c))
          take(below(c) ? found->second.first : found->second.second, sourceEdge);
      }
      if (!below(c) && !above(c)) {
        // A reference into remap, so the new index is stored for the later faces that use this
        // vertex. Its data is appended together with the point to keep the arrays in step.
        OdInt32& index = remap[std::size_t(cur)];
        if (index < 0) {
          index = OdInt32(vertices.points.size());
          vertices.points.push_back(c);
          if (vertexData) {
            if (vertexData->normals()) vertices.normals.push_back(vertexData->normals()[cur]);
            if (vertexData->trueColors()) vertices.colours.push_back(vertexData->trueColors()[cur]);
            if (vertexData->mappingCoords())
              vertices.texCoords.push_back(vertexData->mappingCoords()[cur]);
          }
        }
        take(index, sourceEdge);
      }
    }
    // Nothing of this face lies in the range. Its edges are already counted and faceIndex moves
    // on, so later faces keep their own data.
    if (loop.empty()) continue;
    edgeSource.push_back(firstEdge);
    faces.push_back(OdInt32(loop.size()));
    faces.insert(faces.end(), loop.begin(), loop.end());
    for (OdInt32 source : edgeSource) {
      if (source >= 0)
        edges.copy(edgeData, source);
      else
        edges.addCut(edgeData);
    }
    outFaces.copy(faceData, faceIndex);
  }
  // All faces were cut away: the shell is dealt with, and the caller must not try again.
  if (faces.empty()) return true;
  OdGiEdgeData outEdges;
  OdGiFaceData outFaceData;
  OdGiVertexData outVertexData;
  const bool passEdges = edges.fill(outEdges, edgeData);
  if (faceData) outFaces.fill(outFaceData, *faceData);
  if (vertexData) vertices.fill(outVertexData, *vertexData);
  m_destination->drawShell(OdInt32(vertices.points.size()), vertices.points.data(),
                           OdInt32(faces.size()), faces.data(), passEdges ? &outEdges : nullptr,
                           faceData ? &outFaceData : nullptr,
                           vertexData ? &outVertexData : nullptr);
  return true;
}
