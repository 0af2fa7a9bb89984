// Meshes and shells: the face and edge generators, per-face and per-edge attributes, face
// output (triangles, convex quads split on a diagonal, everything else through the polygon
// tessellator) and smooth mesh normals.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "gi/OdGiContext.h"
#include "gi/OdGiFill.h"
#include "gi/OdGiFinite.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/simplifier/OdGiShellSilhouettes.h"
#include "gi/simplifier/OdGiSimplifierTraitsScope.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGeTess2.h"
#include "platform/kernel/OdError.h"

namespace {

// Applies per-element attributes of faces or edges through the traits sink, remembering what it
// replaced so that the generator can put the traits back when it ends.
class AttributeApplier {
 public:
  // Neither pointer is owned. With null traits both apply methods answer true and assign nothing,
  // so callers draw every element with the traits as they are.
  AttributeApplier(OdGiSubEntityTraits* traits, OdGiConveyorContext* context)
      : m_traits(traits), m_context(context) {}
  // Restoring here also covers an early return on abort and an exception from a drawing call.
  ~AttributeApplier() { restore(); }

  // withMaterials is false when the faces are applied for the sake of their edges; materials and
  // mappers are then ignored. Normals do not make the applier active, since the callers pass those
  // on themselves.
  void setFaces(const OdGiFaceData* data, bool withMaterials) {
    m_face = data;
    m_faceMaterials = withMaterials;
    m_active = data && (data->colors() || data->trueColors() || data->layerIds() ||
                        data->selectionMarkers() || data->visibility() || data->transparency() ||
                        (withMaterials && (data->materials() || data->mappers())));
    saveOnce();
  }
  void setEdges(const OdGiEdgeData* data) {
    m_edge = data;
    m_active = data && (data->colors() || data->trueColors() || data->layerIds() ||
                        data->linetypeIds() || data->selectionMarkers() || data->visibility());
    saveOnce();
  }
  bool active() const { return m_active; }

  // False when face i is not to be drawn.
  bool applyFace(OdInt32 i) {
    const OdGiFaceData* d = m_face;
    if (!d || !m_traits) return true;
    // Assigned ahead of the visibility test, so a hidden face still sets its marker but changes no
    // other trait.
    if (d->selectionMarkers()) m_traits->assignSelectionMarker(d->selectionMarkers()[i]);
    if (d->visibility() && d->visibility()[i] == 0) return false;
    // A new marker counts as a change of traits when the context asks for it with bit 0x80.
    bool assigned = d->selectionMarkers() && notifyMarkers();
    // `|=` evaluates its right side every time, so the later attributes are assigned even when an
    // earlier one has already changed; `||` would skip them.
    if (d->colors()) assigned |= assignColorIndex(d->colors()[i]);
    if (d->trueColors()) assigned |= assignTrueColor(d->trueColors()[i]);
    if (d->layerIds()) assigned |= assignLayer(d->layerIds()[i]);
    if (m_faceMaterials && d->materials() && (!m_hasMaterial || m_material != d->materials()[i])) {
      m_material = d->materials()[i];
      m_hasMaterial = true;
      m_traits->assignMaterial(m_material);
      m_changed = assigned = true;
    }
    // Mappers are not compared with the last one, so each face that has them counts as a change.
    if (m_faceMaterials && d->mappers()) {
      m_traits->assignMapper(&d->mappers()[i]);
      m_changed = assigned = true;
    }
    if (d->transparency() && (!m_hasTransparency || m_transparency != d->transparency()[i])) {
      m_transparency = d->transparency()[i];
      m_hasTransparency = true;
      m_traits->assignTransparency(m_transparency);
      m_changed = assigned = true;
    }
    return finish(assigned);
  }
  bool applyEdge(OdInt32 i) {
    const OdGiEdgeData* d = m_edge;
    if (!d || !m_traits) return true;
    if (d->selectionMarkers()) m_traits->assignSelectionMarker(d->selectionMarkers()[i]);
    // kOdGiInvisible alone hides an edge here: a silhouette edge that gets this far is drawn like
    // a visible one.
    if (d->visibility() && d->visibility()[i] == kOdGiInvisible) return false;
    bool assigned = d->selectionMarkers() && notifyMarkers();
    if (d->colors()) assigned |= assignColorIndex(d->colors()[i]);
    if (d->trueColors()) assigned |= assignTrueColor(d->trueColors()[i]);
    if (d->layerIds()) assigned |= assignLayer(d->layerIds()[i]);
    if (d->linetypeIds() && (!m_hasLinetype || m_linetype != d->linetypeIds()[i])) {
      m_linetype = d->linetypeIds()[i];
      m_hasLinetype = true;
      m_traits->assignLineType(m_linetype);
      m_changed = assigned = true;
    }
    return finish(assigned);
  }

  // Does nothing unless an apply call has changed a trait. Selection markers do not set m_changed
  // and are not put back. Clearing the flag keeps a second call from assigning everything again.
  void restore() {
    if (!m_traits || !m_changed) return;
    m_traits->assignTrueColor(m_savedColor);
    m_traits->assignLayer(m_savedLayer);
    m_traits->assignLineType(m_savedLinetype);
    m_traits->assignMaterial(m_savedMaterial);
    m_traits->assignMapper(m_hasSavedMapper ? &m_savedMapper : nullptr);
    m_traits->assignTransparency(m_savedTransparency);
    m_changed = false;
    if (m_context) m_context->onTraitsModified();
  }

 private:
  // The first set call takes the snapshot, before any element is applied, and later calls leave it
  // alone. Otherwise restore() could bring back the traits of some element instead of the
  // caller's.
  void saveOnce() {
    if (m_saved || !m_traits) return;
    m_saved = true;
    m_savedColor = m_traits->currentTrueColor();
    m_savedLayer = m_traits->currentLayer();
    m_savedLinetype = m_traits->currentLineType();
    m_savedMaterial = m_traits->currentMaterial();
    if (const OdGiMapper* mapper = m_traits->currentMapper()) {
      // Kept as a copy, because other mappers are assigned before restore() needs this one.
      m_savedMapper = *mapper;
      m_hasSavedMapper = true;
    }
    m_savedTransparency = m_traits->currentTransparency();
  }
  bool notifyMarkers() const { return m_context && (m_context->drawContextFlags() & 0x80); }
  // Index colours and true colours share m_color, so each is compared with whatever colour was
  // assigned last. A face list with both gets the index first and the true colour after it, and
  // the true colour stands.
  bool assignColorIndex(OdUInt16 index) {
    OdCmEntityColor color;
    color.setColorIndex(index);
    if (m_hasColor && m_color == color) return false;
    m_color = color;
    m_hasColor = true;
    m_traits->assignColorIndex(index);
    // An assignment and not a comparison: it records that there is something to restore and
    // answers true.
    return m_changed = true;
  }
  bool assignTrueColor(const OdCmEntityColor& color) {
    if (m_hasColor && m_color == color) return false;
    m_color = color;
    m_hasColor = true;
    m_traits->assignTrueColor(color);
    return m_changed = true;
  }
  bool assignLayer(OdDbStub* layer) {
    if (m_hasLayer && m_layer == layer) return false;
    m_layer = layer;
    m_hasLayer = true;
    m_traits->assignLayer(layer);
    return m_changed = true;
  }
  bool finish(bool assigned) {
    // Asked after the element's own attributes are in place, so the answer takes them into
    // account. When it is no, the element is skipped without telling the context of a change.
    const bool visible = !m_context || m_context->effectivelyVisible();
    if (!visible) return false;
    if (assigned && m_context) m_context->onTraitsModified();
    return true;
  }

  OdGiSubEntityTraits* m_traits;
  OdGiConveyorContext* m_context;
  const OdGiFaceData* m_face = nullptr;
  const OdGiEdgeData* m_edge = nullptr;
  bool m_faceMaterials = true;
  bool m_active = false;
  bool m_saved = false;
  // Set by the first trait assigned for an element; restore() depends on it.
  bool m_changed = false;
  // The plain member is the value this applier assigned last and means something once its m_has
  // flag is set; the m_saved one is what the sink had before.
  OdCmEntityColor m_color, m_savedColor;
  bool m_hasColor = false;
  OdDbStub* m_layer = nullptr;
  OdDbStub* m_savedLayer = nullptr;
  bool m_hasLayer = false;
  OdDbStub* m_linetype = nullptr;
  OdDbStub* m_savedLinetype = nullptr;
  bool m_hasLinetype = false;
  OdDbStub* m_material = nullptr;
  OdDbStub* m_savedMaterial = nullptr;
  bool m_hasMaterial = false;
  OdGiMapper m_savedMapper;
  bool m_hasSavedMapper = false;
  OdUInt32 m_transparency = 0, m_savedTransparency = 0;
  bool m_hasTransparency = false;
};

// The records of one face: its outer loop and the holes after it. Answers the size in ints.
OdInt32 faceExtent(const OdInt32* list, OdInt32 at, OdInt32 size) {
  // A negative count marks a hole that belongs to the face before it. In {4, a, b, c, d, -3, e, f,
  // g, 3, ...} the face at 0 ends at 5, the hole carries it on to 9, and the positive 3 starts the
  // next face, so the extent is 9. The sums are done in long long so that a huge count cannot
  // overflow them.
  long long end = at + 1 + std::llabs(static_cast<long long>(list[at]));
  while (end < size && list[end] < 0) end += 1 + std::llabs(static_cast<long long>(list[end]));
  // A last hole that runs past the list is cut off at its end.
  return static_cast<OdInt32>(std::min<long long>(end, size) - at);
}

// A face list walked by whole faces, with bounds checks: a record that runs past the end stops
// the walk instead of reading beyond the list.
template <class Visit>
void forEachFace(const OdInt32* list, OdInt32 size, Visit visit) {
  // `face` numbers the outer loops that are visited. Per-face arrays are indexed by it, so holes
  // and empty records must not advance it.
  OdInt32 at = 0, face = 0;
  while (at < size) {
    const long long count = list[at];
    if (count <= 0 || at + 1 + count > size) {
      // A zero count takes up one number in the list and is not a face.
      if (count == 0) {
        ++at;
        continue;
      }
      // A record longer than the rest of the list, face or hole, ends the walk.
      if (count > 0 || at + 1 - count > size) return;
      at += static_cast<OdInt32>(1 - count);  // a hole without a face
      continue;
    }
    const OdInt32 extent = faceExtent(list, at, size);
    // A visitor that answers false ends the walk, which the callers use for an aborted
    // regeneration.
    if (!visit(face, at, extent)) return;
    at += extent;
    ++face;
  }
}

}  // namespace

void OdGiGeometrySimplifier::drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                       OdInt32 faceListSize, const OdInt32* faceList,
                                       const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                                       const OdGiVertexData* vertexData) {
  // An empty or null list draws nothing and raises no error.
  if (numVertices <= 0 || !vertexList || faceListSize <= 0 || !faceList) return;
  if (!odGiAllFinite(numVertices, vertexList)) return nonFiniteRefused();
  // Devices read vertices by these indices without checking them: refuse a bad list here.
  for (long long at = 0; at < faceListSize;) {
    // Hole counts are negative, so the size is taken. The inner loop also stops at the end of the
    // list, so the last record is checked as far as it goes.
    const long long n = std::llabs(static_cast<long long>(faceList[at]));
    for (long long k = 1; k <= n && at + k < faceListSize; ++k)
      if (faceList[at + k] < 0 || faceList[at + k] >= numVertices) throw OdError_InvalidIndex();
    at += 1 + n;
  }
  // The face and edge passes read m_vertices, so the list has to be bound before either of them.
  bindVertexList(numVertices, vertexList, vertexData);
  bool edges = false, secondary = false;
  const bool fill = fillDecisionByDrawFlags(edges, &secondary);
  // Here the faces go out in the secondary colour. The inner block ends the colour's scope before
  // the edges, which are then drawn whatever `edges` says, and the pattern fill is left out.
  if (secondary && m_traits) {
    {
      OdGiTraitsScope colour(m_traits, m_context);
      colour.setTrueColor(m_traits->currentSecondaryTrueColor());
      shellFacesOut(faceListSize, faceList, edgeData, faceData);
    }
    shellEdgesOut(faceListSize, faceList, edgeData, faceData);
    return;
  }
  if (fill) shellFacesOut(faceListSize, faceList, edgeData, faceData);
  if (m_traits && m_traits->currentFill()) {
    generateShellFill(m_traits->currentFill(), vertexList, faceListSize, faceList, faceData);
    // Bound again so that the edge pass does not depend on which vertex list the fill has left in
    // place.
    bindVertexList(numVertices, vertexList, vertexData);
  }
  if (edges) shellEdgesOut(faceListSize, faceList, edgeData, faceData);
}

void OdGiGeometrySimplifier::generateShellFill(const OdGiFill*, const OdGePoint3d*, OdInt32,
                                               const OdInt32*, const OdGiFaceData*) {}

// Walks the faces and hands each to shellFaceOut() with its own normal, if one is given. A hidden
// face is passed over but still counts, which keeps the normals and attributes in step.
void OdGiGeometrySimplifier::shellFacesOut(OdInt32 faceListSize, const OdInt32* faceList,
                                           const OdGiEdgeData*, const OdGiFaceData* faceData) {
  if (!m_traits && m_context) m_traits = &m_context->subEntityTraits();
  AttributeApplier applier(m_traits, m_context);
  applier.setFaces(faceData, true);
  const OdGeVector3d* normals = faceData ? faceData->normals() : nullptr;
  forEachFace(faceList, faceListSize, [&](OdInt32 face, OdInt32 at, OdInt32 extent) {
    if (regenAborted()) return false;
    if (applier.active() && !applier.applyFace(face)) return true;
    shellFaceOut(extent, faceList + at, normals ? &normals[face] : nullptr);
    return true;
  });
}

// Sums the cross products of the triangles fanned out from the first vertex and answers a unit
// vector, or zero when the sum has no usable length. The factors are ordered so that an
// anticlockwise loop in the XY plane gives -Z: for the unit square both triangles add (0,0,-1).
// There must be at least one index.
OdGeVector3d OdGiGeometrySimplifier::fanNormal(OdInt32 count, const OdInt32* indices) const {
  OdGeVector3d first, second;
  for (OdInt32 i = 0; i < count; ++i) checkIndex(indices[i]);
  const OdGePoint3d& p0 = m_vertices[indices[0]];
  for (OdInt32 k = 1; k + 1 < count; ++k) {
    const OdGeVector3d c =
        (m_vertices[indices[k + 1]] - p0).crossProduct(m_vertices[indices[k]] - p0);
    // `first` starts at zero, so the first triangle always lands in it, and later ones are sorted
    // by whether they agree with it. When the two sums cancel exactly, as in a symmetric bow tie,
    // `second` alone supplies a direction instead of zero.
    if (c.dotProduct(first) >= 0.0)
      first += c;
    else
      second += c;
  }
  OdGeVector3d total = first + second;
  if (total.length() == 0.0) total = second;
  const double length = total.length();
  return length > 0.0 && std::isfinite(length) ? total / length : OdGeVector3d();
}

void OdGiGeometrySimplifier::shellFaceOut(OdInt32 faceListSize, const OdInt32* faceList,
                                          const OdGeVector3d* normal) {
  const OdInt32 count = faceList[0];
  if (count < 3) {
    // Two vertices make a line; fewer nothing.
    if (count == 2) indexedPolylineOut(2, faceList + 1);
    return;
  }
  // faceListSize covers this face alone, so anything beyond its outer loop must be holes.
  const bool holes = faceListSize > count + 1;
  if (count == 3 && !holes) {
    triangleFaceOut(faceList + 1, normal);
    return;
  }
  const OdGeVector3d fan = fanNormal(count, faceList + 1);
  OdGeVector3d projection = fan;
  const OdGeVector3d* output = &fan;
  // A given normal is passed to the output as it is. The projection uses it too unless it points
  // against the loop's own normal; then the fan normal is used, so the loop is never projected
  // from its reverse side.
  if (normal) {
    projection = normal->dotProduct(fan) < 0.0 ? fan : *normal;
    output = normal;
  }
  // A face without a direction cannot be projected and is left out.
  if (output->length() == 0.0 || projection.length() == 0.0) return;

  const double tol = OdGeContext::gTol.equalPoint();
  // A quadrilateral is split along the diagonal from p0 to p2 when p1 and p3 lie clearly on
  // opposite sides of it and the line between them crosses it within its length. s is the distance
  // from the diagonal and t the position along it. For the square (0,0), (2,0), (2,2), (0,2) the
  // diagonal is 2.83 long and the crossing is at 1.41, so it is split.
  if (count == 4 && !holes) {
    const OdGePoint3d& p0 = m_vertices[faceList[1]];
    const OdGePoint3d& p1 = m_vertices[faceList[2]];
    const OdGePoint3d& p2 = m_vertices[faceList[3]];
    const OdGePoint3d& p3 = m_vertices[faceList[4]];
    OdGeVector3d d = p2 - p0;
    const double diagonal = d.length();
    if (diagonal > 0.0) {
      d /= diagonal;
      OdGeVector3d e = projection.crossProduct(d);
      const double eLength = e.length();
      if (eLength > 0.0) {
        e /= eLength;
        const double s1 = (p1 - p0).dotProduct(e), s3 = (p3 - p0).dotProduct(e);
        const double t1 = (p1 - p0).dotProduct(d), t3 = (p3 - p0).dotProduct(d);
        const bool opposite = (s1 > tol && s3 < -tol) || (s1 < -tol && s3 > tol);
        // s1 - s3 may be zero here and the result infinite or not a number. It is looked at only
        // after `opposite` holds, when the two differ by more than twice the tolerance.
        const double cross = t1 + (t3 - t1) * (s1 / (s1 - s3));
        if (opposite && std::min(t1, t3) <= diagonal + tol && std::max(t1, t3) >= -tol &&
            cross >= -tol && cross <= diagonal + tol) {
          const OdInt32 first[3] = {faceList[1], faceList[2], faceList[3]};
          const OdInt32 second[3] = {faceList[1], faceList[3], faceList[4]};
          triangleFaceOut(first, output);
          triangleFaceOut(second, output);
          return;
        }
      }
    }
  }

  // Everything else: project onto the face plane and let the tessellator find the triangles.
  const OdGeMatrix3d toPlane = OdGeMatrix3d::planeToWorld(projection).inverse();
  // Sized for the whole vertex list so that the shell's own indices also address the projected
  // points. Entries of other faces hold old values, but no contour refers to them.
  m_planePoints.resize(static_cast<unsigned>(m_vertexCount));
  OdGePoint2d* plane = m_planePoints.asArrayPtr();
  double depth = 0.0;
  bool haveDepth = false;
  OdGeTess2 tess(static_cast<unsigned>(3 * faceListSize - 3),
                 static_cast<unsigned>(2 * faceListSize - 2));
  for (OdInt32 at = 0; at < faceListSize;) {
    const OdInt32 n = std::abs(faceList[at]);
    // A hole record that has been cut off is left out, together with anything after it.
    if (at + 1 + n > faceListSize) break;
    for (OdInt32 k = 1; k <= n; ++k) {
      checkIndex(faceList[at + k]);
      const OdGePoint3d p = toPlane * m_vertices[faceList[at + k]];
      plane[faceList[at + k]] = p.convert2d();
      // The distance of the plane from the origin is taken from the face's first vertex; it is
      // needed to lift points that the tessellator adds.
      if (!haveDepth) {
        depth = p.z;
        haveDepth = true;
      }
    }
    tess.addContour(faceList + at + 1, static_cast<unsigned>(n));
    at += 1 + n;
  }
  tess.setPoints(plane, static_cast<unsigned>(m_vertexCount));
  std::vector<OdGeTess2::Triangle> triangles;
  // A face the engine refuses (a hostile one) is left empty.
  if (!tess.triangulate(triangles)) return;
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(projection);
  for (const OdGeTess2::Triangle& t : triangles) {
    const OdInt32 indices[3] = {t.v[0].index, t.v[1].index, t.v[2].index};
    if (indices[0] < m_vertexCount && indices[1] < m_vertexCount && indices[2] < m_vertexCount) {
      triangleFaceOut(indices, output);
      continue;
    }
    // A crossing point the tessellator made: not in the vertex list, so output by points.
    OdGePoint3d points[3];
    for (int k = 0; k < 3; ++k) {
      const OdGePoint2d q = tess.point(indices[k]);
      // Corners from the shell keep their exact positions, even when the face is not quite flat;
      // new points alone are lifted from the plane.
      points[k] = indices[k] < m_vertexCount ? m_vertices[indices[k]]
                                             : toWorld * OdGePoint3d(q.x, q.y, depth);
    }
    polygonFaceOut(3, points, output);
  }
}

// Draws edges one by one when they have attributes of their own, and otherwise whole loops at a
// time. Silhouette edges are held back in `outline` until all faces have been seen, since whether
// such an edge is drawn depends on the faces on both sides of it.
void OdGiGeometrySimplifier::shellEdgesOut(OdInt32 faceListSize, const OdInt32* faceList,
                                           const OdGiEdgeData* edgeData,
                                           const OdGiFaceData* faceData) {
  OdGiTraitsScope lineweight(m_traits, m_context);
  if (m_renderMode == 0 && m_traits &&
      (m_traits->currentDrawFlags() & OdGiSimplifierDrawFlags::kFillByFillType) &&
      m_traits->currentLineWeight() != 0)
    lineweight.setLineWeight(0);
  // Both appliers take their snapshot before anything is applied, so on return each of them puts
  // back the caller's traits.
  AttributeApplier faces(m_traits, m_context);
  faces.setFaces(faceData, false);
  AttributeApplier edges(m_traits, m_context);
  edges.setEdges(edgeData);
  const OdUInt8* visibility = edgeData ? edgeData->visibility() : nullptr;
  const bool silhouettes = edges.active() && visibility && silhouetteMode();
  OdGiShellSilhouettes outline;
  const OdGeVector3d* givenNormals = faceData ? faceData->normals() : nullptr;
  // Projected points are judged by their own facets: the normals a face carries are in the
  // drawable's coordinates, which no transform has turned.
  if (m_options & kFixedViewDirection) givenNormals = nullptr;
  // Counts the edges of all loops, holes and hidden faces included, because the edge data is
  // indexed that way.
  OdInt32 edgeNumber = 0;
  bool aborted = false;
  forEachFace(faceList, faceListSize, [&](OdInt32 face, OdInt32 at, OdInt32 extent) {
    if (regenAborted()) {
      aborted = true;
      return false;
    }
    const bool drawn = !faces.active() || faces.applyFace(face);
    std::size_t normal = 0;
    bool normalNoted = false;
    for (OdInt32 r = at; r < at + extent;) {
      const OdInt32 n = std::abs(faceList[r]);
      const OdInt32* loop = faceList + r + 1;
      if (!drawn) {
        edgeNumber += n;
      } else if (edges.active()) {
        for (OdInt32 k = 0; k < n; ++k, ++edgeNumber) {
          // Edge k runs from vertex k to the next, and the last one closes the loop: with n = 4, k
          // = 3 joins vertex 3 to vertex 0.
          const OdInt32 pair[2] = {loop[k], loop[(k + 1) % n]};
          if (silhouettes && visibility[edgeNumber] != kOdGiVisible) {
            // Silhouette edges wait until the whole shell is known; hidden ones are noted as
            // well, as they too tell which faces meet along an edge.
            if (!normalNoted) {
              // The loop normal reads the vertices directly, so the indices are checked first. It
              // is worked out once per face, at the first edge that needs it, and the edges of the
              // holes share it.
              for (OdInt32 i = 0; i < faceList[at]; ++i) checkIndex(faceList[at + 1 + i]);
              normal = outline.noteFace(
                  givenNormals ? givenNormals[face]
                               : odGiLoopNormal(m_vertices, faceList + at + 1, faceList[at]));
              normalNoted = true;
            }
            outline.note({edgeNumber, face, pair[0], pair[1], visibility[edgeNumber], normal});
            // A silhouette edge is put off until later. An invisible one goes on to applyEdge(),
            // which turns it down after assigning its marker.
            if (visibility[edgeNumber] == kOdGiSilhouette) continue;
          }
          if (!edges.applyEdge(edgeNumber)) continue;
          indexedPolylineOut(2, pair);
        }
      } else {
        edgeNumber += n;
        if (n == 3 || n == 4) {
          // For a triangle the array is 0, 1, 2, 0 and a spare entry, of which n + 1 = 4 are used;
          // for a quadrilateral it is 0, 1, 2, 3, 0 with all 5.
          OdInt32 closed[5] = {loop[0], loop[1], loop[2], loop[n == 3 ? 0 : 3], loop[0]};
          indexedPolylineOut(n + 1, closed);
        } else if (n >= 2) {
          // A longer loop goes out as an open run and its closing edge as a second polyline, which
          // avoids building a closed copy. A single vertex draws nothing.
          indexedPolylineOut(n, loop);
          const OdInt32 closing[2] = {loop[n - 1], loop[0]};
          indexedPolylineOut(2, closing);
        }
      }
      r += 1 + n;
    }
    return true;
  });
  // Without a single silhouette edge the noted hidden edges have nothing to outline.
  if (aborted || !outline.anySilhouette()) return;
  // With a fixed view direction, or without a context to ask, the viewer looks down the negative Z
  // axis.
  const OdGeVector3d direction = (m_options & kFixedViewDirection) || !m_context
                                     ? OdGeVector3d(0, 0, -1)
                                     : m_context->giViewport().viewDirection();
  for (const OdGiShellSilhouettes::Edge& e :
       outline.outline(m_vertices, m_vertexCount, OdGeContext::gTol.equalPoint(), direction)) {
    if (regenAborted()) return;
    // The walk has moved on to other faces since this edge was noted, so the attributes of its
    // face are applied again, followed by the edge's own.
    if (faces.active() && !faces.applyFace(e.face)) continue;
    if (!edges.applyEdge(e.number)) continue;
    const OdInt32 pair[2] = {e.from, e.to};
    indexedPolylineOut(2, pair);
  }
}

// Silhouette edges outline the shape only in hidden-line views whose drawing asks for
// silhouettes, and while selection geometry is drawn; elsewhere they are drawn as visible.
bool OdGiGeometrySimplifier::silhouetteMode() const {
  if (m_traits && m_traits->currentSelectionGeom()) return true;
  return m_renderMode == 2 && m_context && (m_context->giContext().hiddenLineOptions() & 0x1);
}

// Sends faces of up to largestFace vertices and without holes out whole, each side with its edge
// number, and has shellFaceOut() break up the rest. Attributes are assigned straight to the traits
// for each face and are not put back here.
void OdGiGeometrySimplifier::splitShellFacesOut(OdInt32 faceListSize, const OdInt32* faceList,
                                                const OdGiFaceData* faceData, OdInt32 largestFace) {
  OdInt32 edgeBase = 0;
  std::vector<OdInt32> edgeNumbers;
  forEachFace(faceList, faceListSize, [&](OdInt32 face, OdInt32 at, OdInt32 extent) {
    if (faceData && m_traits) {
      if (faceData->colors()) m_traits->assignColorIndex(faceData->colors()[face]);
      if (faceData->trueColors()) m_traits->assignTrueColor(faceData->trueColors()[face]);
      if (faceData->layerIds()) m_traits->assignLayer(faceData->layerIds()[face]);
      if (faceData->selectionMarkers())
        m_traits->assignSelectionMarker(faceData->selectionMarkers()[face]);
      // A hidden face is not skipped: it still goes out, with its fill turned off.
      if (faceData->visibility())
        m_traits->assignFillType(faceData->visibility()[face] ? kOdGiFillAlways : kOdGiFillNever);
      if (faceData->materials()) m_traits->assignMaterial(faceData->materials()[face]);
      if (faceData->mappers()) m_traits->assignMapper(&faceData->mappers()[face]);
      if (faceData->transparency()) m_traits->assignTransparency(faceData->transparency()[face]);
      notifyTraits();
    }
    const OdInt32 n = faceList[at];
    // An extent above n + 1 means that holes follow the outer loop.
    if (n > largestFace || extent > n + 1) {
      // Triangulated through shellFaceOut's path; the triangles keep the outer loop's edges.
      const OdGeVector3d normal = fanNormal(n, faceList + at + 1);
      if (normal.length() > 0.0) shellFaceOut(extent, faceList + at, &normal);
    } else {
      edgeNumbers.resize(static_cast<size_t>(n));
      // If a triangle comes first, its sides are 0 to 2 and the next face starts at 3.
      for (OdInt32 k = 0; k < n; ++k) edgeNumbers[static_cast<size_t>(k)] = edgeBase + k;
      indexedPolygonOut(faceList + at, edgeNumbers.data(), nullptr);
    }
    // Holes count towards the edge numbers as well, as they do in shellEdgesOut().
    for (OdInt32 r = at; r < at + extent; r += 1 + std::abs(faceList[r]))
      edgeBase += std::abs(faceList[r]);
    return true;
  });
}

// ---- meshes ----

void OdGiGeometrySimplifier::drawMesh(OdInt32 numRows, OdInt32 numColumns,
                                      const OdGePoint3d* vertexList, const OdGiEdgeData* edgeData,
                                      const OdGiFaceData* faceData,
                                      const OdGiVertexData* vertexData) {
  if (numRows <= 0 || numColumns <= 0 || !vertexList) return;
  // Multiplied in long long, as two large int dimensions could overflow before the test below sees
  // the product.
  const long long total = static_cast<long long>(numRows) * numColumns;
  if (total > 0x7FFFFFFF) return;
  if (!odGiAllFinite(total, vertexList)) return nonFiniteRefused();
  const OdInt32 count = static_cast<OdInt32>(total);
  // Declared out here because vertexData may point to `computed`, which gets its normals from
  // `smooth`; both must last until the faces and edges are out.
  std::vector<OdGeVector3d> smooth;
  OdGiVertexData computed;
  // Render modes 4 and 6 get normals computed here when the caller gives none and the mesh has at
  // least one cell.
  if ((m_renderMode == 4 || m_renderMode == 6) && (!vertexData || !vertexData->normals()) &&
      numRows > 1 && numColumns > 1) {
    smooth.assign(static_cast<size_t>(count), OdGeVector3d());
    auto v = [&](OdInt32 r, OdInt32 c) { return vertexList[r * numColumns + c]; };
    // A degenerate triangle gives zero and not a division by zero, and so adds nothing to its
    // corners.
    auto unit = [](OdGeVector3d x) {
      const double l = x.length();
      return l > 0.0 ? x / l : OdGeVector3d();
    };
    const double tol = OdGeContext::gTol.equalPoint();
    // A direction counts as closed when its first and last lines agree within the tolerance at
    // every point; one differing pair leaves it open.
    bool closedColumns = numColumns >= 3, closedRows = numRows > 2;
    for (OdInt32 r = 0; r < numRows && closedColumns; ++r)
      closedColumns = v(r, 0).isEqualTo(v(r, numColumns - 1), OdGeTol(tol));
    for (OdInt32 c = 0; c < numColumns && closedRows; ++c)
      closedRows = v(0, c).isEqualTo(v(numRows - 1, c), OdGeTol(tol));
    auto add = [&](OdInt32 r, OdInt32 c, const OdGeVector3d& n) {
      smooth[static_cast<size_t>(r * numColumns + c)] += n;
    };
    for (OdInt32 r = 0; r + 1 < numRows; ++r) {
      for (OdInt32 c = 0; c + 1 < numColumns; ++c) {
        // The normal of a cell is the mean direction of its two triangles, taken at opposite
        // corners. Each is brought to unit length first, so a large triangle does not outweigh a
        // small one.
        const OdGeVector3d n =
            unit(unit((v(r, c + 1) - v(r, c)).crossProduct(v(r + 1, c) - v(r, c))) +
                 unit((v(r + 1, c) - v(r + 1, c + 1)).crossProduct(v(r, c + 1) - v(r + 1, c + 1))));
        add(r, c, n);
        add(r, c + 1, n);
        add(r + 1, c, n);
        add(r + 1, c + 1, n);
        if (closedColumns && c == 0) {
          add(r, numColumns - 1, n);
          add(r + 1, numColumns - 1, n);
        }
        if (closedRows && r == numRows - 2) {
          add(0, c, n);
          add(0, c + 1, n);
        }
      }
    }
    for (OdGeVector3d& n : smooth) n = unit(n);
    // Other vertex data of the caller is carried over, and only the normals and the orientation
    // flag are replaced.
    if (vertexData) computed = *vertexData;
    computed.setNormals(smooth.data());
    computed.setOrientationFlag(OdGiVertexData::kComputedOrientation);
    vertexData = &computed;
  }
  bindVertexList(count, vertexList, vertexData);
  bool edges = false;
  const bool fill = fillDecisionByDrawFlags(edges);
  if (fill) meshFacesOut(numRows, numColumns, faceData);
  if (edges) meshEdgesOut(numRows, numColumns, edgeData, faceData);
}

// Cells are numbered row by row, (columns - 1) to a row, and hidden ones count too. With 3
// columns, the cell at r = 1, c = 0 has the corners 3, 4, 6 and 7.
void OdGiGeometrySimplifier::meshFacesOut(OdInt32 rows, OdInt32 columns,
                                          const OdGiFaceData* faceData) {
  AttributeApplier applier(m_traits, m_context);
  applier.setFaces(faceData, true);
  const OdGeVector3d* normals = faceData ? faceData->normals() : nullptr;
  OdInt32 face = 0;
  for (OdInt32 r = 0; r + 1 < rows; ++r) {
    for (OdInt32 c = 0; c + 1 < columns; ++c, ++face) {
      if (regenAborted()) return;
      if (applier.active() && !applier.applyFace(face)) continue;
      const OdInt32 a = r * columns + c;
      meshQuadOut(a, a + 1, a + columns, a + columns + 1, normals ? &normals[face] : nullptr);
    }
  }
}

// a and b are neighbours in one row, c and d lie below them in the next. The triangles share the
// diagonal from b to c, and starting the second one at d gives both the same winding.
void OdGiGeometrySimplifier::meshQuadOut(OdInt32 a, OdInt32 b, OdInt32 c, OdInt32 d,
                                         const OdGeVector3d* normal) {
  const OdInt32 first[3] = {a, b, c};
  const OdInt32 second[3] = {d, c, b};
  triangleFaceOut(first, normal);
  triangleFaceOut(second, normal);
}

// Picks one of four ways: edge by edge when edges have attributes, cell outlines when faces have
// visibility, outlines that share no edge when faces have markers alone, and otherwise plain rows
// and columns.
void OdGiGeometrySimplifier::meshEdgesOut(OdInt32 rows, OdInt32 columns,
                                          const OdGiEdgeData* edgeData,
                                          const OdGiFaceData* faceData) {
  if (rows < 1 || columns < 1) return;
  OdGiTraitsScope lineweight(m_traits, m_context);
  if (m_renderMode == 0 && m_traits &&
      (m_traits->currentDrawFlags() & OdGiSimplifierDrawFlags::kFillByFillType) &&
      m_traits->currentLineWeight() != 0)
    lineweight.setLineWeight(0);
  auto at = [columns](OdInt32 r, OdInt32 c) { return r * columns + c; };
  auto segment = [&](OdInt32 from, OdInt32 to) {
    const OdInt32 pair[2] = {from, to};
    indexedPolylineOut(2, pair);
  };
  AttributeApplier edges(m_traits, m_context);
  edges.setEdges(edgeData);
  if (edges.active()) {
    // Edges along the rows are numbered first, row by row, then those down the columns, column by
    // column. With 3 rows and 4 columns there are 9 along the rows, so the edge down from r = 1, c
    // = 2 is 9 + 2 * 2 + 1 = 14.
    const OdInt32 across = rows * (columns - 1);
    auto down = [&](OdInt32 r, OdInt32 c) { return across + c * (rows - 1) + r; };
    // Each cell draws its top and left edges, so no edge is drawn twice. The last column is added
    // at the end of each row, and the last row in the loop after this one.
    for (OdInt32 r = 0; r + 1 < rows; ++r) {
      for (OdInt32 c = 0; c + 1 < columns; ++c) {
        if (regenAborted()) return;
        if (edges.applyEdge(r * (columns - 1) + c)) segment(at(r, c), at(r, c + 1));
        if (regenAborted()) return;
        if (edges.applyEdge(down(r, c))) segment(at(r, c), at(r + 1, c));
      }
      if (regenAborted()) return;
      if (edges.applyEdge(down(r, columns - 1)))
        segment(at(r, columns - 1), at(r + 1, columns - 1));
    }
    // With a single row the loop above does not run at all, and this one draws the whole mesh.
    for (OdInt32 c = 0; c + 1 < columns; ++c) {
      if (regenAborted()) return;
      if (edges.applyEdge((rows - 1) * (columns - 1) + c))
        segment(at(rows - 1, c), at(rows - 1, c + 1));
    }
    return;
  }
  // Each visible cell is outlined in full, so an edge between two visible cells is drawn twice,
  // while one next to a hidden cell is still there.
  if (faceData && faceData->visibility()) {
    AttributeApplier faces(m_traits, m_context);
    faces.setFaces(faceData, false);
    OdInt32 face = 0;
    for (OdInt32 r = 0; r + 1 < rows; ++r) {
      for (OdInt32 c = 0; c + 1 < columns; ++c, ++face) {
        if (regenAborted()) return;
        if (!faces.applyFace(face)) continue;
        const OdInt32 outline[5] = {at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c),
                                    at(r, c)};
        indexedPolylineOut(5, outline);
      }
    }
    return;
  }
  if (faceData && faceData->selectionMarkers() && m_traits) {
    OdInt32 face = 0;
    for (OdInt32 r = 0; r + 1 < rows; ++r) {
      for (OdInt32 c = 0; c + 1 < columns; ++c, ++face) {
        if (regenAborted()) return;
        m_traits->assignSelectionMarker(faceData->selectionMarkers()[face]);
        if (drawContextFlags() & 0x80) notifyTraits();
        OdInt32 sides[5];
        int n = 0;
        // Every edge goes to one cell only: each cell draws its right and bottom sides, the first
        // row adds the top and the first column the left. Cell (0,0) thus has 5 points, (0,1) has
        // 4, and (1,1) has 3.
        if (r == 0) sides[n++] = at(r, c);
        sides[n++] = at(r, c + 1);
        sides[n++] = at(r + 1, c + 1);
        sides[n++] = at(r + 1, c);
        if (c == 0) sides[n++] = at(r, c);
        indexedPolylineOut(n, sides);
      }
    }
    return;
  }
  // Rows go out as one polyline each, the edges between rows as single segments. With one column
  // there are no row lines and the segments make up the drawing.
  std::vector<OdInt32> row(static_cast<size_t>(columns));
  for (OdInt32 r = 0; r < rows; ++r) {
    if (r + 1 < rows) {
      for (OdInt32 c = 0; c < columns; ++c) {
        if (regenAborted()) return;
        segment(at(r, c), at(r + 1, c));
      }
    }
    if (regenAborted()) return;
    for (OdInt32 c = 0; c < columns; ++c) row[static_cast<size_t>(c)] = at(r, c);
    if (columns > 1) indexedPolylineOut(columns, row.data());
  }
}
