// The record that solids and traces share: file forms and drawing. Whether the quadrilateral is
// filled depends on the view (filled in plan view, outlined when tilted), so it draws per view.
#include <cmath>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/entities/curves/OdDbTrace.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/simplifier/OdGiShellData.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/filers/OdDbStub.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePlanarity.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/kernel/OdError.h"

namespace {
// One name serves both classes, since the record writes and looks for it whichever class owns it.
const OdChar* const kTraceSubclass = u"AcDbTrace";
constexpr int kTraceFirst3dVersion = 12;  // R12 DXF above version code 11 holds 3D corners

// Brings a normal along Z to exactly unit length: (0,0,-0.5) becomes (0,0,-1), and a zero vector
// becomes (0,0,1). A normal with any x or y part passes unchanged.
OdGeVector3d snapAxisNormal(OdGeVector3d v) {
  if (v.x == 0.0 && v.y == 0.0) v.z = v.z < 0.0 ? -1.0 : 1.0;
  return v;
}

// Where segments a0-a1 and b0-b1 cross, as the parameter on the first; false when they do not.
bool segmentsCross(const OdGePoint2d& a0, const OdGePoint2d& a1, const OdGePoint2d& b0,
                   const OdGePoint2d& b1, double& t) {
  // Solves a0 + s·da = b0 + u·db with 2D cross products. For (0,0)-(2,0) and (1,-1)-(1,1) the
  // denominator is 4 and both s and u come out as 0.5.
  const double dax = a1.x - a0.x, day = a1.y - a0.y, dbx = b1.x - b0.x, dby = b1.y - b0.y;
  const double denominator = dax * dby - day * dbx;
  // Parallel or zero-length segments count as not crossing, which also keeps the divisions below
  // away from zero.
  if (std::fabs(denominator) <= 1e-20) return false;
  const double ex = b0.x - a0.x, ey = b0.y - a0.y;
  const double s = (ex * dby - ey * dbx) / denominator;
  const double u = (ex * day - ey * dax) / denominator;
  const double eps = 1e-10;
  // Touching ends count as a crossing, so the parameter returned can lie up to 1e-10 outside 0 to
  // 1.
  if (s < -eps || s > 1.0 + eps || u < -eps || u > 1.0 + eps) return false;
  t = s;
  return true;
}

// kA: the sides o1-o2 and o3-o0 cross. kB: the sides o0-o1 and o2-o3 cross. kNone: the four points
// can be drawn as one face.
enum class Crossing { kNone, kA, kB };

// The outline o0..o3 seen in its own plane: which pair of sides crosses, and where.
Crossing findCrossing(const OdGePoint3d o[4], OdGePoint3d& x) {
  // The plane is fitted to the points themselves rather than taken from the stored normal; when
  // none fits, the test is made looking along Z.
  OdGePlane plane;
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  if (odgeFitPlane(o, 4, plane) == OdGe::kOk) normal = plane.normal();
  const OdGeVector3d xAxis = normal.perpVector();
  const OdGeVector3d yAxis = normal.crossProduct(xAxis).normal();
  OdGePoint2d p[4];
  // Only positions relative to each other matter, so any pair of axes in the plane will do, and
  // the parameter found in 2D holds for the 3D segment too.
  for (int i = 0; i < 4; ++i) {
    const OdGeVector3d v = o[i] - OdGePoint3d::kOrigin;
    p[i].set(v.dotProduct(xAxis), v.dotProduct(yAxis));
  }
  double t = 0.0;
  // Diagonals that cross mean a convex outline, whose sides cannot cross, so this common case ends
  // the search. Corners that coincide also end here, as the diagonals then meet at that point.
  if (segmentsCross(p[0], p[2], p[1], p[3], t)) return Crossing::kNone;
  // For (0,0), (2,0), (0,2), (2,2) the sides o3-o0 and o1-o2 cross with t = 0.5, so x is (1,1) and
  // the shape is a bow tie of two triangles.
  if (segmentsCross(p[0], p[3], p[1], p[2], t)) {
    x = o[0] + (o[3] - o[0]) * t;
    return Crossing::kA;
  }
  if (segmentsCross(p[0], p[1], p[3], p[2], t)) {
    x = o[0] + (o[1] - o[0]) * t;
    return Crossing::kB;
  }
  // What is left is a concave outline or one flattened to a line; it is drawn as a single face.
  return Crossing::kNone;
}

// The face list holds a corner count followed by that many vertex indexes, for each face.
// faceCount is the number of integers to use from that list, not the number of faces: one
// quadrilateral takes 5. Markers and visibility have one entry per edge, in the order the faces
// name them; an empty visibility list sets none.
void drawShell(OdGiGeometry& geometry, const OdGePoint3d* vertices, int vertexCount,
               const std::vector<OdInt32>& faces, int faceCount,
               const std::vector<OdInt32>& markers, const std::vector<OdUInt8>& visibility) {
  OdGiEdgeData edges;
  edges.setSelectionMarkers(markers.data());
  if (!visibility.empty()) edges.setVisibility(visibility.data());
  geometry.drawShell(vertexCount, vertices, faceCount, faces.data(), &edges, nullptr, nullptr);
}

// Markers of a prism shell: -1 everywhere but at the listed edges.
std::vector<OdInt32> prismMarkers(int edgeCount,
                                  std::initializer_list<std::pair<int, OdInt32>> given) {
  // Each index given must be below edgeCount. For 14 edges and the pairs {0,1}, {1,2}, {2,3},
  // {3,4} the list starts 1, 2, 3, 4 and goes on with ten -1.
  std::vector<OdInt32> markers(std::size_t(edgeCount), -1);
  for (const auto& [edge, marker] : given) markers[std::size_t(edge)] = marker;
  return markers;
}

// True when the owner is a named record whose name starts with *D or *d. An entity without a
// database id, or with an owner of another kind, gives false; the length test comes first so that
// both characters exist.
bool inDimensionBlock(const OdDbEntity* entity) {
  const OdDbStub* stub = entity->selfId().stub();
  if (!stub) return false;
  OdDbObjectPtr owner = stub->owner().openObject(OdDb::kForRead);
  const auto* named = dynamic_cast<const OdDbNamedRecord*>(owner.get());
  if (!named) return false;
  const OdString name = named->recordName();
  return name.getLength() >= 2 && (name[0] == u'*') && (name[1] == u'D' || name[1] == u'd');
}
}  // namespace

// ---- the record ----

OdResult OdDbTraceImpl::transformPoint(const OdGeMatrix3d& xform) {
  // The corners are world points, so the matrix applies to them directly. The inherited step
  // handles the rest, and its result is the one returned.
  for (OdGePoint3d& corner : m_corners) corner.transformBy(xform);
  return OdDb2dEntityImpl::transformPoint(xform);
}

void OdDbTraceImpl::pointsFromOcs() {
  // Without this test the corners would still come out right when the plane is the world plane,
  // but each would go through a needless matrix.
  if (hasWorldNormal()) return;
  const OdGeMatrix3d toWorld = planeToWorld();
  for (OdGePoint3d& corner : m_corners) corner.transformBy(toWorld);
}

OdGePoint3d OdDbTraceImpl::cornerPointInOcs(unsigned index) const {
  // The index is unsigned, so a negative argument turns into a large number and is refused here
  // too.
  if (index > 3) throw OdError_InvalidIndex();
  return hasWorldNormal() ? m_corners[index] : worldToPlane() * m_corners[index];
}

// ---- DWG ----

OdResult OdDbTraceImpl::readDwg(OdDbDwgFiler* filer, OdDbEntity* entity) {
  // The order of the reads is the file format and must match writeDwg: thickness, elevation, four
  // 2D corners, extrusion.
  m_thickness = odDwgReadThickness(filer);
  const double elevation = filer->rdDouble();
  for (OdGePoint3d& corner : m_corners) {
    const OdGePoint2d p = filer->rdPoint2d();
    // The file keeps one elevation for all four corners: with elevation 5, the pair (1,2) becomes
    // (1,2,5), still in the OCS.
    corner.set(p.x, p.y, elevation);
  }
  // The extrusion comes last in the record, so the corners can be turned into world points only
  // after it is stored.
  storeValidatedNormal(snapAxisNormal(odDwgReadExtrusion(filer)), filer, entity);
  pointsFromOcs();
  return eOk;
}

void OdDbTraceImpl::writeDwg(OdDbDwgFiler* filer) const {
  odDwgWriteThickness(filer, m_thickness);
  // Corner 0 gives the elevation for the whole record. The z of the other corners is not written,
  // so they come back at the height of corner 0.
  filer->wrDouble(cornerPointInOcs(0).z);
  for (unsigned i = 0; i < 4; ++i) {
    const OdGePoint3d p = cornerPointInOcs(i);
    filer->wrPoint2d(OdGePoint2d(p.x, p.y));
  }
  odDwgWriteExtrusion(filer, snapAxisNormal(m_normal));
}

// ---- DXF ----

OdResult OdDbTraceImpl::readDxf(OdDbDxfFiler* filer, OdDbEntity* entity) {
  // A record without this subclass section leaves the corners, normal and thickness as they were
  // and still counts as read.
  if (!filer->atSubclassData(kTraceSubclass)) return eOk;
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 10:
        m_corners[0] = filer->rdPoint3d();
        break;
      case 11:
      case 12:
      case 13:
        m_corners[code - 10] = filer->rdPoint3d();
        // The outline is flat in its OCS, so the z of corner 0 replaces the one read. This relies
        // on group 10 coming before 11 to 13, the order writeDxf uses.
        m_corners[code - 10].z = m_corners[0].z;
        break;
      case 39:
        m_thickness = filer->rdDouble();
        break;
      case 210:
        storeValidatedNormal(filer->rdVector3d(), filer, entity);
        break;
      default:
        readDxfGroup(entity, filer, code, graphics);
        break;
    }
  }
  // Group 210 may follow the corners, so the move to world points waits until every group has been
  // read.
  pointsFromOcs();
  return eOk;
}

void OdDbTraceImpl::writeDxf(OdDbDxfFiler* filer) const {
  filer->wrSubclassMarker(kTraceSubclass);
  for (unsigned i = 0; i < 4; ++i) filer->wrPoint3d(10 + int(i), cornerPointInOcs(i));
  writeDxfThickness(filer);
  writeDxfNormal(filer, 16);
}

OdResult OdDbTraceImpl::readDxfR12(OdDbDxfFiler* filer, OdDbEntity* entity) {
  // A bag filer hands over a whole point under one code, while other filers give each coordinate
  // its own: 11, 21 and 31 are then x, y and z of corner 1.
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  // Zero stands for "no normal read": the normal may arrive in three separate groups, so it is
  // gathered here and stored once after the loop.
  OdGeVector3d normal(0.0, 0.0, 0.0);
  double elevation = 0.0;
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (code >= 10 && code <= 13) {
      if (bag)
        m_corners[code - 10] = filer->rdPoint3d();
      else
        m_corners[code - 10].x = filer->rdDouble();
    } else if (code >= 20 && code <= 23) {
      m_corners[code - 20].y = filer->rdDouble();
    } else if (code >= 30 && code <= 33) {
      m_corners[code - 30].z = filer->rdDouble();
    } else if (code == 38) {
      elevation = filer->rdDouble();
    } else if (code == 39) {
      m_thickness = filer->rdDouble();
    } else if (code == 210) {
      if (bag)
        normal = filer->rdVector3d();
      else
        normal.x = filer->rdDouble();
    } else if (code == 220) {
      normal.y = filer->rdDouble();
    } else if (code == 230) {
      normal.z = filer->rdDouble();
    } else {
      readDxfGroup(entity, filer, code, graphics);
    }
  }
  // With no normal in the file the record keeps the one it had.
  if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 0.0)
    storeValidatedNormal(normal, filer, entity);
  // Applied after the loop so that it wins over the corners' own z wherever group 38 stood. An
  // elevation of about zero leaves the z values read from groups 30 to 33.
  if (std::fabs(elevation) > OdGeDefaultTol)
    for (OdGePoint3d& corner : m_corners) corner.z = elevation;
  pointsFromOcs();
  return eOk;
}

void OdDbTraceImpl::writeDxfR12(OdDbDxfFiler* filer) const {
  if (m_thickness != 0.0) filer->wrDouble(39, m_thickness);
  if (filer->dwgVersion() >= kTraceFirst3dVersion) {
    for (unsigned i = 0; i < 4; ++i) filer->wrPoint3d(10 + int(i), cornerPointInOcs(i));
    // The default normal is left out; readDxfR12 then keeps the record's own.
    if (m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, m_normal);
  } else {
    const double elevation = cornerPointInOcs(0).z;
    if (elevation != 0.0) filer->wrDouble(38, elevation);
    for (unsigned i = 0; i < 4; ++i)
      filer->wrPoint2d(10 + int(i), OdGePoint2d(m_corners[i].x, m_corners[i].y));
  }
}

// ---- drawing ----

bool OdDbTraceImpl::drawInWorld(OdGiWorldDraw* worldDraw) const {
  // Only a request for extents is answered here. In every other case false leaves the drawing to
  // drawInViewport, because the fill depends on the view direction.
  if (worldDraw->regenerationKind() != kOdGiForExtents) return false;
  OdGeExtents3d box;
  box.addPoints(m_corners, 4);
  if (std::fabs(m_thickness) > OdGeDefaultTol) {
    // The box takes in the extruded corners as well: a square at z = 0 with normal Z and thickness
    // 3 reaches from z = 0 to 3. A negative thickness extends it the other way.
    const OdGeVector3d extrusion = m_normal * m_thickness;
    for (const OdGePoint3d& corner : m_corners) box.addPoint(corner + extrusion);
  }
  const OdGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
  worldDraw->worldGeometry().declareExtents(corners);
  return true;
}

void OdDbTraceImpl::drawInViewport(OdGiViewportDraw* viewportDraw, const OdDbEntity* entity) const {
  // Corner 3 on corner 0 folds the outline into the two lines from corner 0 to corners 1 and 2. It
  // is drawn as one three-cornered face whose edge between 1 and 2 stays hidden.
  const bool triangle = m_corners[3].isEqualTo(m_corners[0]);
  // Corners 2 and 3 swap places here, so that o[0] to o[3] run round the outline.
  OdGePoint3d o[4] = {m_corners[0], m_corners[1], triangle ? m_corners[2] : m_corners[3],
                      m_corners[2]};

  // An entity outside a database borrows the one being drawn. A context object of another class is
  // an error, whereas no database at all is allowed: the line type is then left alone and filling
  // counts as on.
  OdDbDatabase* db = entity->hostDatabase();
  if (!db) {
    OdGiContext* context = viewportDraw->drawContext();
    OdRxObject* other = context ? context->database() : nullptr;
    if (other) {
      db = dynamic_cast<OdDbDatabase*>(other);
      if (!db) throw OdError_NotThatKindOfClass();
    }
  }
  OdGiSubEntityTraits& traits = viewportDraw->entityTraits();
  if (db) traits.assignLineType(db->idOfContinuousLinetype().stub());
  bool filled = false;
  bool dimensionBlock = false;
  // FILLMODE off rules out filling in every case. With it on, an entity in a dimension block is
  // filled from any direction, and others only when the view runs along the normal.
  if (!db || db->getFILLMODE()) {
    dimensionBlock = inDimensionBlock(entity);
    const OdGeVector3d view = viewportDraw->viewportInfo().viewDirection();
    filled = dimensionBlock || m_normal.isParallelTo(view, OdGeTol(1e-8, 1e-8));
  }
  traits.assignFillType(filled ? kOdGiFillAlways : kOdGiFillNever);
  // The flags are shared drawing state, so they are kept here and put back on both ways out,
  // normal and by exception.
  const OdUInt32 savedFlags = traits.currentDrawFlags();
  if (filled) traits.assignDrawFlags(savedFlags | (dimensionBlock ? 0x100010u : 0x10u));

  OdGiViewportGeometry& geometry = viewportDraw->viewportGeometry();
  const bool thick = std::fabs(m_thickness) > OdGeDefaultTol;
  Crossing crossing = Crossing::kNone;
  OdGePoint3d x;
  if (!triangle) {
    // Two neighbouring outline points that coincide leave no pair of sides to cross, so a flat
    // shape skips the search.
    const bool collapsed = o[0].isEqualTo(o[3]) || o[1].isEqualTo(o[2]) || o[0].isEqualTo(o[1]) ||
                           o[3].isEqualTo(o[2]);
    if (thick || !collapsed) crossing = findCrossing(o, x);
  }
  try {
    if (!thick) {
      // The fifth point is meaningful only after a crossing; the other cases pass 3 or 4 as the
      // vertex count and never refer to it.
      const OdGePoint3d vertices[5] = {o[0], o[1], o[2], o[3], x};
      if (triangle) {
        drawShell(geometry, vertices, 3, {3, 1, 0, 2}, 4, {1, 2, 3}, {1, 1, 0});
      } else if (crossing == Crossing::kNone) {
        drawShell(geometry, vertices, 4, {4, 0, 1, 2, 3}, 5, {1, 2, 3, 4}, {});
      } else if (crossing == Crossing::kA) {
        // The triangles o0-o1-x and x-o2-o3. Both halves of a split side carry the same marker: 2
        // for o1-x and x-o2, 3 for o3-x and x-o0.
        drawShell(geometry, vertices, 5, {3, 0, 1, 4, 3, 4, 2, 3}, 8, {1, 2, 3, 2, 4, 3}, {});
      } else {
        // The triangles o0-x-o3 and x-o1-o2, again with one marker for both halves of a split
        // side: 1 for o0-o1 and 2 for o2-o3.
        drawShell(geometry, vertices, 5, {3, 0, 4, 3, 3, 4, 1, 2}, 8, {1, 2, 3, 1, 4, 2}, {});
      }
    } else {
      const OdGeVector3d up = m_normal * m_thickness;
      // Vertex i + 4 is base vertex i extruded, and 9 is 8 extruded. Slots 3 and 7 are mere
      // fillers for a triangle, whose faces do not name them; they keep the numbering the same for
      // all cases.
      OdGePoint3d vertices[10] = {
          o[0],      o[1],      o[2],      triangle ? OdGePoint3d() : o[3],
          o[0] + up, o[1] + up, o[2] + up, (triangle ? OdGePoint3d() : o[3]) + up,
          x,         x + up};
      std::vector<OdInt32> faces;
      std::vector<OdUInt8> visibility;
      std::vector<OdInt32> markers;
      // firstPart counts the integers of the base at the head of the face list: 4 for a triangle,
      // 5 for a quadrilateral, 8 for two triangles. A change to the base faces must change it too.
      int count = 8, firstPart = 0;
      if (triangle) {
        faces = {3, 0, 1, 2, 4, 0, 1, 5, 4, 4, 0, 2, 6, 4, 3, 4, 5, 6};
        firstPart = 4;
        // Neighbouring faces share edges, so each edge to be seen is switched on in one face only.
        // The side over the edge between corners 1 and 2 is left out, as that edge is not part of
        // the outline.
        visibility = {1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0};
        markers = prismMarkers(14, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
      } else if (crossing == Crossing::kNone) {
        faces = {4, 0, 1, 2, 3, 4, 0, 1, 5, 4, 4, 4, 5, 6, 7,
                 4, 2, 3, 7, 6, 4, 0, 3, 7, 4, 4, 1, 2, 6, 5};
        firstPart = 5;
        // Six faces of four edges make 24 entries, of which 12 are on: one for each edge of the
        // box.
        visibility = {1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        markers = prismMarkers(24, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
      } else if (crossing == Crossing::kA) {
        count = 10;
        faces = {3, 0, 1, 8, 3, 8, 2, 3, 4, 0, 8, 9, 4, 4, 0, 1, 5, 4, 4, 1, 8, 9, 5,
                 4, 8, 2, 6, 9, 4, 2, 3, 7, 6, 4, 3, 8, 9, 7, 3, 4, 5, 9, 3, 6, 7, 9};
        firstPart = 8;
        // The edge from 8 to 9, where the two crossing walls meet, is off in every face that has
        // it. Entries, markers and faces must stay in step, 36 edges in all.
        visibility = {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0,
                      1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 0};
        markers = prismMarkers(36, {{0, 1}, {1, 2}, {2, 3}, {18, 2}, {22, 4}, {26, 3}});
      } else {
        count = 10;
        faces = {3, 0, 8, 3, 3, 8, 1, 2, 4, 0, 8, 9, 4, 4, 8, 3, 7, 9, 4, 3, 0, 4, 7,
                 3, 4, 9, 7, 3, 9, 5, 6, 4, 8, 1, 5, 9, 4, 1, 2, 6, 5, 4, 2, 8, 9, 6};
        firstPart = 8;
        visibility = {1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0,
                      1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        markers = prismMarkers(36, {{0, 2}, {1, 3}, {2, 1}, {3, 2}, {4, 4}, {5, 3}});
      }
      if (filled) {
        // Only the base is filled. It comes first in the list, so the same marker and visibility
        // lists fit the shortened shell; the whole prism is then drawn as lines over it with
        // filling off.
        drawShell(geometry, vertices, count, faces, firstPart, markers, visibility);
        traits.assignFillType(kOdGiFillNever);
      }
      drawShell(geometry, vertices, count, faces, int(faces.size()), markers, visibility);
    }
  } catch (...) {
    // The drawing calls may throw, and the changed flags must not stay behind for whatever is
    // drawn next.
    if (filled) traits.assignDrawFlags(savedFlags);
    throw;
  }
  if (filled) traits.assignDrawFlags(savedFlags);
}
