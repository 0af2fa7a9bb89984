// Drawing a subdivision mesh: the control mesh or the mesh smoothed at its level, as wires (the
// control edges and their smoothed images) or, in hidden-line and shaded views, as one shell
// with per-face properties and, where the mesh has them for every display vertex, per-vertex
// normals, colours and texture coordinates.
#include <algorithm>
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/simplifier/OdGiShellData.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "modeler/entities/meshes/OdDbSubDMesh.h"
#include "platform/kernel/OdError.h"

namespace {

using Outcome = OdDbSubDMeshImpl::DrawOutcome;

// The face list as the shell needs it: positive counts that stay within the list, indices of
// existing vertices. Answers the number of faces, or -1.
OdInt64 checkedFaceCount(const std::vector<OdInt32>& faces, std::size_t vertexCount) {
  // The count grows by one per face, while `at` jumps over the whole record of that face. An empty
  // list answers 0, which is not an error.
  OdInt64 count = 0;
  for (std::size_t at = 0; at < faces.size(); ++count) {
    const OdInt32 n = faces[at];
    // `at` is below the size here, so the subtraction cannot wrap. For {4, 0, 1, 2} at 0, 4 is
    // more than the 3 entries left, so the answer is -1 before anything past the end is read.
    if (n <= 0 || std::size_t(n) > faces.size() - at - 1) return -1;
    for (std::size_t k = 1; k <= std::size_t(n); ++k)
      if (faces[at + k] < 0 || std::size_t(faces[at + k]) >= vertexCount) return -1;
    at += 1 + std::size_t(n);
  }
  return count;
}

// An index without a partner at the end is left unchecked, because the code that walks the edges
// takes whole pairs only: of 5 entries, 4 are tested.
bool edgesExist(const std::vector<OdInt32>& edges, std::size_t vertexCount) {
  return std::all_of(edges.begin(), edges.end() - OdInt64(edges.size() % 2),
                     [&](OdInt32 v) { return v >= 0 && std::size_t(v) < vertexCount; });
}

// The mesh as one draw shows it.
struct DisplayMesh {
  // Both pointers refer either to the mesh's own arrays or into `smoothed` of this same object. A
  // copy of a smoothed DisplayMesh would therefore still point into the one it was copied from.
  const std::vector<OdGePoint3d>* vertices = nullptr;
  const std::vector<OdInt32>* faces = nullptr;
  OdMeshData smoothed;  // when smoothed
  OdMeshFaceProperties properties;
  bool isControlMesh = true;
  // Can be kSmoothedLess although there is something to draw, so callers return this value after
  // drawing instead of a plain kDrawn.
  Outcome outcome = Outcome::kDrawn;
};

class MeshDrawing {
 public:
  MeshDrawing(const OdDbSubDMeshImpl& mesh, OdGiWorldDraw& draw)
      : m_mesh(mesh), m_draw(draw), m_traits(draw.entityTraits()) {}

  Outcome draw() {
    if (m_mesh.m_vertices.empty()) return Outcome::kNothing;
    const OdGiRegenType kind = m_draw.regenerationKind();
    switch (kind) {
      case kOdGiHideOrShadeCommand:
      case kOdGiRenderCommand:
      case kOdGiForExplode:
        return drawShaded();
      case kOdGiStandardDisplay:
      case kOdGiSaveWorldDrawForProxy:
      case kOdGiForExtents:
        return drawWires(kind);
      default:
        return Outcome::kNothing;
    }
  }

 private:
  // Vertex colours belong to the control vertices and smoothing makes none for the vertices it
  // adds, so a mesh that has them is shown unsmoothed at every level.
  bool usesControlMesh() const {
    return m_mesh.m_smoothLevel == 0 || !m_mesh.m_vertexColors.empty();
  }

  // The per-face colours, materials and transparencies the face overrides set (each array made
  // only when its first override is met) and the face markers.
  void facePropertiesOf(OdInt64 faceCount, OdMeshFaceProperties& properties) const {
    properties.markers.resize(std::size_t(faceCount));
    // Markers number the subentities in steps of 8 with the kind in the remainder: 1 for faces, 2
    // for edges, 3 for vertices. Face 5 gets 41.
    for (OdInt64 i = 0; i < faceCount; ++i) properties.markers[std::size_t(i)] = OdInt32(8 * i + 1);
    // The inverse of the numbering above: 41 gives face 5, while 10 (edge 1) leaves remainder 1
    // after the subtraction and gives -1, as does a marker beyond the last face.
    const auto face = [&](OdInt32 marker) -> OdInt64 {
      if (marker < 1 || (marker - 1) % 8 != 0 || (marker - 1) / 8 >= faceCount) return -1;
      return (marker - 1) / 8;
    };
    for (const OdDbSubDMeshImpl::Override& entry : m_mesh.m_overrides) {
      const OdInt64 i = face(entry.marker);
      if (i < 0) continue;
      for (const OdDbSubDMeshImpl::Property& property : entry.properties) {
        switch (property.kind) {
          case 0:
            // The array needs an entry for each face once it exists, so faces without an override
            // are filled with the current trait. The two cases below do the same.
            if (properties.colors.empty())
              properties.colors.assign(std::size_t(faceCount), m_traits.currentTrueColor());
            properties.colors[std::size_t(i)] = property.color.entityColor();
            break;
          case 1:
            if (properties.materials.empty())
              properties.materials.assign(std::size_t(faceCount), m_traits.currentMaterial());
            properties.materials[std::size_t(i)] = property.material.stub();
            break;
          case 2:
            if (properties.transparencies.empty())
              properties.transparencies.assign(std::size_t(faceCount),
                                               m_traits.currentTransparency());
            properties.transparencies[std::size_t(i)] = property.transparency;
            break;
          default:
            break;
        }
      }
    }
  }

  // The control edges as the smoothing takes them: ids 1 to E, a crease for each (those a file
  // left out are smooth).
  OdMeshEdgeSet controlEdges() const {
    OdMeshEdgeSet edges;
    const std::size_t count = m_mesh.m_edges.size() / 2;
    edges.pairs.assign(m_mesh.m_edges.begin(), m_mesh.m_edges.begin() + OdInt64(2 * count));
    // Starting from zeros covers a crease list that is too short; the smaller of the two counts
    // keeps a longer one from running past the end.
    edges.creases.assign(count, 0.0);
    std::copy_n(m_mesh.m_creases.begin(), std::min(count, m_mesh.m_creases.size()),
                edges.creases.begin());
    edges.ids.resize(count);
    for (std::size_t i = 0; i < count; ++i) edges.ids[i] = OdInt32(i + 1);
    return edges;
  }

  // False means there is nothing to draw and `outcome` tells why. The lists are checked first
  // because later steps index the vertices with them unchecked.
  bool prepare(DisplayMesh& display) const {
    const OdInt64 faceCount = checkedFaceCount(m_mesh.m_faceList, m_mesh.m_vertices.size());
    if (faceCount < 0 || !edgesExist(m_mesh.m_edges, m_mesh.m_vertices.size())) {
      display.outcome = Outcome::kBroken;
      return false;
    }
    // Must come before the smoothing, which hands each new face its parent's entries. The quads
    // made from face 5 thus all keep marker 41 and still select the control face.
    facePropertiesOf(faceCount, display.properties);
    display.vertices = &m_mesh.m_vertices;
    display.faces = &m_mesh.m_faceList;
    if (usesControlMesh()) return true;
    // Needed before odSmoothMesh, which makes no pass above level 4 yet answers true, and would
    // leave an empty mesh to be drawn.
    if (m_mesh.m_smoothLevel > 4) {
      display.outcome = Outcome::kAboveLevel4;
      return false;
    }
    int level = m_mesh.m_smoothLevel;
    // Lowers the level until the face count fits. A cube of six quads makes 24 faces at level 1
    // and 1536 at level 4. Level 0 ends the loop and leaves the control mesh on display.
    while (level > 0 &&
           odSmoothedFaceCount(m_mesh.m_faceList, level) > OdDbSubDMeshImpl::kMaxSmoothedFaces)
      --level;
    if (level < m_mesh.m_smoothLevel) display.outcome = Outcome::kSmoothedLess;
    if (level == 0) return true;
    const OdMeshData control{m_mesh.m_vertices, m_mesh.m_faceList, controlEdges()};
    // After a failure the properties may already be partly changed, so the display must not be
    // used.
    if (!odSmoothMesh(control, display.smoothed, display.properties, level)) {
      display.outcome = Outcome::kBroken;
      return false;
    }
    display.vertices = &display.smoothed.vertices;
    display.faces = &display.smoothed.faces;
    display.isControlMesh = false;
    return true;
  }

  Outcome drawShaded() const {
    DisplayMesh display;
    if (!prepare(display)) return display.outcome;
    const std::size_t count = display.vertices->size();
    OdGiFaceData faceData;
    const OdMeshFaceProperties& properties = display.properties;
    faceData.setSelectionMarkers(properties.markers.data());
    if (!properties.colors.empty()) faceData.setTrueColors(properties.colors.data());
    if (!properties.materials.empty()) faceData.setMaterials(properties.materials.data());
    if (!properties.transparencies.empty())
      faceData.setTransparency(properties.transparencies.data());
    OdGiVertexData vertexData;
    bool anyVertexData = false;
    // An array serves only if it covers every displayed vertex. A cube smoothed once has 8 + 6 +
    // 12 = 26 vertices, so its 8 control normals are left out.
    if (m_mesh.m_vertexNormals.size() >= count && count > 0) {
      vertexData.setNormals(m_mesh.m_vertexNormals.data());
      anyVertexData = true;
    }
    if (m_mesh.m_vertexColors.size() >= count && count > 0) {
      vertexData.setTrueColors(m_mesh.m_vertexColors.data());
      anyVertexData = true;
    }
    if (m_mesh.m_vertexTexCoords.size() >= count && count > 0) {
      vertexData.setMappingCoords(m_mesh.m_vertexTexCoords.data());
      anyVertexData = true;
    }
    // The face list length is the number of entries, counts included, not the number of faces: 30
    // for a cube.
    m_draw.worldGeometry().drawShell(OdInt32(count), display.vertices->data(),
                                     OdInt32(display.faces->size()), display.faces->data(), nullptr,
                                     &faceData, anyVertexData ? &vertexData : nullptr);
    return display.outcome;
  }

  OdCmEntityColor edgeColor(std::size_t edge, const OdCmEntityColor& current) const {
    OdCmColor color;
    if (m_mesh.subentOverrideColor(OdDb::kEdgeSubentType, OdInt32(edge), color) == eOk)
      return color.entityColor();
    return current;
  }

  void drawEdge(std::size_t controlEdge, const OdGePoint3d& from, const OdGePoint3d& to,
                const OdCmEntityColor& current) const {
    // All pieces of one smoothed control edge pass the same index here, so they share its marker
    // and colour: edge 3 gives 26 for each piece.
    m_traits.assignSelectionMarker(OdInt32(8 * controlEdge + 2));
    m_traits.assignTrueColor(edgeColor(controlEdge, current));
    const OdGePoint3d points[2] = {from, to};
    m_draw.worldGeometry().drawPolyline(2, points);
  }

  Outcome drawWires(OdGiRegenType kind) const {
    // Read once before any edge assigns its own colour; otherwise one edge's override would become
    // the fallback of the next.
    const OdCmEntityColor current = m_traits.currentTrueColor();
    if (usesControlMesh()) {
      const std::vector<OdGePoint3d>& vertices = m_mesh.m_vertices;
      // Only the edges are checked, since these wires do not use the face list.
      if (!edgesExist(m_mesh.m_edges, vertices.size())) return Outcome::kBroken;
      for (std::size_t i = 0; 2 * i + 1 < m_mesh.m_edges.size(); ++i)
        drawEdge(i, vertices[std::size_t(m_mesh.m_edges[2 * i])],
                 vertices[std::size_t(m_mesh.m_edges[2 * i + 1])], current);
      if (kind == kOdGiStandardDisplay) {
        // Points to pick the vertices by, not drawn.
        m_traits.assignSelectionGeom(true);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
          const OdGePoint3d points[2] = {vertices[i], vertices[i]};
          // A segment of no length at the vertex, with the vertex marker: vertex 2 gives 19.
          m_draw.worldGeometry().drawPolyline(2, points, nullptr, OdInt32(8 * i + 3));
        }
        m_traits.assignSelectionGeom(false);
      }
      return Outcome::kDrawn;
    }
    DisplayMesh display;
    if (!prepare(display)) return display.outcome;
    if (display.isControlMesh) {
      // Smoothed no further than the control mesh: its edges are the wires.
      for (std::size_t i = 0; 2 * i + 1 < m_mesh.m_edges.size(); ++i)
        drawEdge(i, m_mesh.m_vertices[std::size_t(m_mesh.m_edges[2 * i])],
                 m_mesh.m_vertices[std::size_t(m_mesh.m_edges[2 * i + 1])], current);
      return display.outcome;
    }
    // Built from the faces during smoothing, so a control edge that bounds no face has no image
    // here.
    const OdMeshEdgeSet& edges = display.smoothed.edges;
    const std::vector<OdGePoint3d>& vertices = display.smoothed.vertices;
    for (std::size_t i = 0; i < edges.size(); ++i) {
      // Id 0 stands for no control edge, and taking 1 from it would wrap to a huge unsigned index.
      if (edges.ids[i] <= 0) continue;
      drawEdge(std::size_t(edges.ids[i] - 1), vertices[std::size_t(edges.pairs[2 * i])],
               vertices[std::size_t(edges.pairs[2 * i + 1])], current);
    }
    return display.outcome;
  }

  const OdDbSubDMeshImpl& m_mesh;
  OdGiWorldDraw& m_draw;
  OdGiSubEntityTraits& m_traits;
};

}  // namespace

OdDbSubDMeshImpl::DrawOutcome OdDbSubDMeshImpl::draw(const OdDbEntity& /*entity*/,
                                                     OdGiWorldDraw& draw) const {
  return MeshDrawing(*this, draw).draw();
}

OdUInt32 OdDbSubDMesh::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  // The flag is needed because draw() gives wires for some regeneration kinds and a shell for
  // others, so geometry made for one kind does not serve another.
  return OdDbEntity::applyTraitsImpl(traits) | OdGiDrawable::kDrawableRegenTypeDependantGeometry;
}

// Answers true whatever happens; trouble is reported through the drawing context instead. Standard
// exceptions and OdError count as a broken mesh, though whatever was drawn before the throw has
// already gone out.
bool OdDbSubDMesh::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  if (!worldDraw) return true;
  Outcome outcome;
  try {
    outcome = meshImpl()->draw(*this, *worldDraw);
  } catch (const OdError&) {
    outcome = Outcome::kBroken;
  } catch (const std::exception&) {
    outcome = Outcome::kBroken;
  }
  OdGiContext* context = worldDraw->drawContext();
  switch (outcome) {
    case Outcome::kBroken:
      odGiReportNotDrawn(context, *this);
      break;
    case Outcome::kAboveLevel4:
      odGiReportNotDrawnAs(context, *this, u"AcDbSubDMesh above level 4");
      break;
    // Here the mesh was drawn, only at a lower level than it asks for.
    case Outcome::kSmoothedLess:
      odGiReportNotDrawnAs(context, *this, u"AcDbSubDMesh smoothed less");
      break;
    default:
      break;
  }
  return true;
}
