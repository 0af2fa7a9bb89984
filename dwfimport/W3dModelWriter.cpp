// Segments, attributes and the geometry of a W3D model as blocks and entities.
#include "dwfimport/W3dModelWriter.h"
#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <utility>
#include "db/annotation/text/OdDbText.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbFaceRecord.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbPolyFaceMesh.h"
#include "db/entities/polylines/OdDbPolyFaceMeshVertex.h"
#include "db/entities/curves/OdDbSolid.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "dwfimport/W2dEntityWriter.h"
#include "dwfimport/W2dFontManager.h"
#include "gs/OdAbstractViewPE.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGeTess2.h"
#include "platform/kernel/OdError.h"

namespace TD_DWF_IMPORT {

namespace {

// (x, y, z) to (x, -z, y): the stream's Y-up axes to the drawing's Z-up axes.
OdGeMatrix3d w3dYUpToZUp() {
  OdGeMatrix3d m;
  m.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d(1, 0, 0), OdGeVector3d(0, 0, 1),
                   OdGeVector3d(0, -1, 0));
  return m;
}

OdCmColor w3dTrueColor(const std::array<double, 3>& rgb) {
  const auto channel = [](double c) {
    return static_cast<OdUInt8>(static_cast<std::int64_t>(std::trunc(c * 255.0)) & 0xFF);
  };
  OdCmColor color;
  color.assignRgb(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
  return color;
}

// The sum of the fan's cross products: the normal of a polygon, its length twice the area.
OdGeVector3d w3dPolygonNormal(const std::vector<OdGePoint3d>& points) {
  OdGeVector3d normal;
  for (std::size_t i = 1; i + 1 < points.size(); ++i)
    normal += (points[i] - points[0]).crossProduct(points[i + 1] - points[0]);
  return normal;
}

OdDbBlockTableRecordPtr w3dOpenBlock(const OdDbObjectId& id) {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForWrite).get());
  if (block.isNull()) throw OdError(eNotThatKindOfClass);
  return block;
}

}  // namespace

W3dModelWriter::W3dModelWriter(OdDbDatabase* database, DwfMemoryAccount& memory)
    : m_db(database), m_memory(memory), m_fonts(database, memory) {}

OdString W3dModelWriter::blockNameFor(const std::string& segmentName) {
  if (segmentName.empty()) return OdString(u"*U");
  std::string name = segmentName;
  std::replace(name.begin(), name.end(), '\\', '_');
  return W2dEntityWriter::sanitizeSymbolName(name);
}

OdResult W3dModelWriter::addToCurrentSegment(OdDbEntity* entity, std::uint32_t kind) {
  if (!m_current) return eOk;
  OdDbBlockTableRecordPtr block = w3dOpenBlock(m_current->blockId);
  m_current->entityIds.push_back(block->appendOdDbEntity(entity));
  if (kind & m_current->colorMask) entity->setColor(m_current->color, true);
  if (kind & m_current->visibilityMask)
    entity->setVisibility((kind & m_current->visibilityValues) ? 0 : 1, true);
  return entity->transformBy(m_current->matrix);
}

void W3dModelWriter::openSegment(const std::string& name) {
  // The block, its reference and the segment kept by name.
  m_memory.take(2 * kDwfRecordBytes + 4 * name.size());
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  record->setName(blockNameFor(name));
  OdDbSymbolTablePtr table =
      OdDbSymbolTable::cast(m_db->idOfBlockTable().openObject(OdDb::kForWrite).get());
  const OdDbObjectId blockId = table->add(record.get());
  table.release();

  W3dSegmentState state;
  if (m_current) {
    state = *m_current;
    state.entityIds.clear();
  }
  state.parent = m_current;
  state.name = name;
  state.blockId = blockId;
  std::string key = name.empty() ? record->getName().toUtf8() : name;
  record.release();
  // A key already taken (an anonymous block's name that a named segment has as its name) is
  // told apart, never replaced: the segment it names may still be open.
  const std::string base = key;
  for (int n = 2; m_segments.count(key); ++n) key = base + "#" + std::to_string(n);
  W3dSegmentState* parent = m_current;
  const auto entry = m_segments.emplace(key, std::move(state)).first;
  m_current = &entry->second;

  if (name.rfind("_Include Library_", 0) == 0 || name.rfind("_Style Library_", 0) == 0) return;
  OdSmartPtr<OdDbBlockReference> reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(blockId);
  if (!parent) reference->setBlockTransform(w3dYUpToZUp());
  w3dOpenBlock(parent ? parent->blockId : m_db->idOfModelSpaceBlock())
      ->appendOdDbEntity(reference.get());
}

void W3dModelWriter::closeSegment() {
  if (m_current) m_current = m_current->parent;
}

void W3dModelWriter::referencedSegment(const std::string& name) {
  if (!m_current) return;
  const auto found = m_segments.find(name);
  if (found == m_segments.end()) return;
  m_memory.take(kDwfEntityBytes);
  OdSmartPtr<OdDbBlockReference> reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(found->second.blockId);
  if (addToCurrentSegment(reference.get(), kW3dInsert) != eOk)
    explodeIntoCurrentBlock(reference.get(), m_current->matrix);
}

void W3dModelWriter::explodeIntoCurrentBlock(OdDbEntity* reference, const OdGeMatrix3d& matrix,
                                             int depth) {
  // Nested references are exploded in turn, as deep as segments may nest.
  constexpr int kMaxExplodeDepth = 16;
  OdRxObjectPtrArray pieces;
  if (reference->explode(pieces) != eOk) return;
  m_memory.take(kDwfEntityBytes * pieces.size());
  OdDbBlockTableRecordPtr block = w3dOpenBlock(m_current->blockId);
  for (const OdRxObjectPtr& object : pieces) {
    OdDbEntityPtr piece = OdDbEntity::cast(object.get());
    if (piece.isNull()) continue;
    block->appendOdDbEntity(piece.get());
    if (piece->transformBy(matrix) == eOk) continue;
    // A piece that cannot take the matrix (a circle or an arc under a scale that is not
    // uniform, a nested reference) becomes the entity that can: an ellipse, or the nested
    // reference's own pieces. Left as it was, it would stand unscaled at the block's origin.
    OdDbEntityPtr copy;
    if (piece->getTransformedCopy(matrix, copy) == eOk && !copy.isNull()) {
      block->appendOdDbEntity(copy.get());
      piece->setErasedState(true);
    } else if (depth < kMaxExplodeDepth && !OdDbBlockReference::cast(piece.get()).isNull()) {
      explodeIntoCurrentBlock(piece.get(), matrix, depth + 1);
    }
  }
  reference->setErasedState(true);
}

void W3dModelWriter::colorRgb(std::uint32_t mask, const std::array<double, 3>& rgb) {
  if (!m_current) return;
  m_current->color = w3dTrueColor(rgb);
  m_current->colorMask |= mask;
}

void W3dModelWriter::visibility(std::uint32_t mask, std::uint32_t values) {
  if (!m_current) return;
  m_current->visibilityMask = mask;
  m_current->visibilityValues = values;
}

void W3dModelWriter::modellingMatrix(const std::array<double, 16>& m) {
  if (!m_current) return;
  OdGeMatrix3d local;
  for (unsigned row = 0; row < 4; ++row)
    for (unsigned column = 0; column < 4; ++column) local(row, column) = m[4 * column + row];
  const OdGeMatrix3d product = m_current->matrix * local;
  for (unsigned row = 0; row < 4; ++row)
    for (unsigned column = 0; column < 4; ++column)
      if (!std::isfinite(product(row, column))) return;  // a product beyond the doubles: left out
  m_current->matrix = product;
  for (const OdDbObjectId& id : m_current->entityIds) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
    if (entity.isNull()) throw OdError(eNotThatKindOfClass);
    entity->transformBy(m_current->matrix);
  }
}

void W3dModelWriter::textFont(const W3dFont& font) {
  m_textStyle = m_fonts.applyW3dFont(font);
  if (m_current && (font.mask & kW3dFontSize)) m_current->textHeight = font.size;
}

void W3dModelWriter::line(const OdGePoint3d& a, const OdGePoint3d& b) {
  m_memory.take(kDwfEntityBytes);
  OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
  line->setStartPointValue(a);
  line->setEndPointValue(b);
  addToCurrentSegment(line.get(), kW3dLines);
}

void W3dModelWriter::polypoint(char opcode, std::span<const OdGePoint3d> points) {
  // Each vertex of a 3D polyline is an object of its own; a short polygon adds a solid.
  m_memory.take(kDwfEntityBytes * (points.size() + 2));
  OdSmartPtr<OdDb3dPolyline> polyline = OdDb3dPolyline::createObject();
  for (const OdGePoint3d& p : points) {
    OdSmartPtr<OdDb3dPolylineVertex> vertex = OdDb3dPolylineVertex::createObject();
    vertex->setPosition(p);
    polyline->appendVertex(vertex.get());
  }
  addToCurrentSegment(polyline.get(), kW3dLines);
  if (opcode != 'G' || points.size() >= 5) return;
  if (points.empty()) return;
  // A solid's corners run across it (the third corner stands below the first), and a solid of
  // fewer than four points repeats its last: a polygon's fourth point is the solid's third
  // corner, and a triangle has no corner left at the block's origin.
  OdSmartPtr<OdDbSolid> solid = OdDbSolid::createObject();
  const auto point = [&](std::size_t i) { return points[std::min(i, points.size() - 1)]; };
  solid->setCornerPoint(0, point(0));
  solid->setCornerPoint(1, point(1));
  solid->setCornerPoint(2, points.size() == 4 ? point(3) : point(2));
  solid->setCornerPoint(3, point(points.size() == 4 ? 2 : 3));
  addToCurrentSegment(solid.get(), kW3dFaces);
}

void W3dModelWriter::circle(char opcode, const OdGePoint3d& start, const OdGePoint3d& middle,
                            const OdGePoint3d& end) {
  OdGeCircArc3d arc;
  OdGe::ErrorCondition status = OdGe::kOk;
  arc.set(start, middle, end, status);
  if (status != OdGe::kOk) {
    line(start, end);
    return;
  }
  m_memory.take(kDwfEntityBytes);
  if (opcode == 'C') {
    OdSmartPtr<OdDbCircle> circle = OdDbCircle::createObject();
    circle->setCenterPoint(arc.center());
    circle->setRadiusValue(arc.radius());
    circle->setNormalValue(arc.normal());
    addToCurrentSegment(circle.get(), kW3dLines);
  } else if (opcode == 'c') {
    OdGeVector3d reference = arc.refVec();
    reference.transformBy(OdGeMatrix3d::planeToWorld(arc.normal()).inverse());
    const double startAngle = std::atan2(reference.y, reference.x);
    const auto normalised = [](double a) {
      a = std::fmod(a, Oda2PI);
      return a < 0.0 ? a + Oda2PI : a;
    };
    const double stored = normalised(startAngle);
    OdSmartPtr<OdDbArc> entity = OdDbArc::createObject();
    entity->setCenterPoint(arc.center());
    entity->setRadiusValue(arc.radius());
    entity->setNormalValue(arc.normal());
    entity->setStartAngleValue(stored);
    entity->setEndAngleValue(normalised(stored + arc.endAng()));
    addToCurrentSegment(entity.get(), kW3dLines);
  }
}

void W3dModelWriter::ellipse(char opcode, const OdGePoint3d& centre, const OdGeVector3d& major,
                             const OdGeVector3d& minor, double start, double end) {
  const OdGeVector3d cross = major.crossProduct(minor);
  if (major.length() <= 1e-10 || minor.length() <= 1e-10 || cross.length() <= 1e-10) return;
  const OdGeVector3d normal = cross.normal();
  const double ratio = std::min(1.0, minor.length() / major.length());
  if (ratio < 1e-6) return;
  m_memory.take(2 * kDwfEntityBytes + kDwfHatchBytes);
  // The elliptical arc alone (opcode 'e') is drawn too: an outline, without fill.
  OdSmartPtr<OdDbEllipse> ellipse = OdDbEllipse::createObject();
  const bool full = opcode == 'E';
  ellipse->setDefinition(centre, normal, major, ratio, full ? 0.0 : start * Oda2PI,
                         full ? Oda2PI : end * Oda2PI);
  addToCurrentSegment(ellipse.get(), kW3dLines);
  if (!full) return;
  // The fill: a solid hatch in the ellipse's own plane, placed by the ellipse's frame.
  OdSmartPtr<OdDbHatch> hatch = OdDbHatch::createObject();
  hatch->assignPattern(1, OdString(u"SOLID"));
  hatch->storeAssociative(false);
  OdDbHatchEdge edge;
  edge.kind = 3;
  edge.center = OdGePoint2d(0.0, 0.0);
  edge.majorAxis = OdGeVector2d(major.length(), 0.0);
  edge.ratio = ratio;
  edge.startAngle = 0.0;
  edge.endAngle = Oda2PI;
  hatch->addEdgeBoundaryLoop(0x10, {edge});
  OdGeMatrix3d frame;
  const OdGeVector3d x = major.normal();
  frame.setCoordSystem(centre, x, normal.crossProduct(x), normal);
  hatch->transformBy(frame);
  addToCurrentSegment(hatch.get(), kW3dFaces);
}

void W3dModelWriter::nurbsCurve(const W3dNurbsCurve& curve) {
  // The definition is kept twice: the points and weights as given, and the curve built on them.
  m_memory.take(kDwfEntityBytes + 2 * (32 * curve.controlPoints.size() + 8 * curve.knots.size()));
  OdGePoint3dArray points;
  for (const OdGePoint3d& p : curve.controlPoints) points.push_back(p);
  OdGeDoubleArray weights;
  for (double w : curve.weights) weights.push_back(w);
  OdGeKnotVector knots(1e-9);
  for (double k : curve.knots) knots.append(k);
  try {
    OdSmartPtr<OdDbSpline> spline = OdDbSpline::createObject();
    if (spline->setNurbsDefinition(curve.degree, curve.rational, false, false, points, knots,
                                   weights, 1e-10) != eOk)
      return;
    addToCurrentSegment(spline.get(), kW3dLines);
  } catch (const OdError&) {
    // A curve the database refuses is left out.
  }
}

void W3dModelWriter::text(const OdGePoint3d& position, const std::u16string& string) {
  m_memory.take(kDwfEntityBytes + kDwfTextBytes + 2 * string.size());
  OdSmartPtr<OdDbText> text = OdDbText::createObject();
  if (m_current && m_current->textHeight > 0.0) text->storeHeight(m_current->textHeight);
  // The style of the font in force: the text is drawn in the font the stream names, not in the
  // drawing's standard one.
  if (!m_textStyle.isNull()) text->storeTextStyle(m_textStyle);
  text->storePosition(position);
  text->storeTextString(OdString(string.c_str()));
  addToCurrentSegment(text.get(), kW3dText);
}

void W3dModelWriter::shell(const W3dShell& s) {
  // Vertex numbers of a mesh are 16-bit: a face naming a point beyond them is left out.
  constexpr std::size_t kMaxMeshVertices = 32767;
  // Each vertex and each face record of a mesh is an object of its own.
  m_memory.take(kDwfEntityBytes * (s.points.size() + 1));
  OdSmartPtr<OdDbPolyFaceMesh> mesh = OdDbPolyFaceMesh::createObject();
  for (const OdGePoint3d& p : s.points) {
    OdSmartPtr<OdDbPolyFaceMeshVertex> vertex = OdDbPolyFaceMeshVertex::createObject();
    vertex->setPosition(p);
    mesh->appendVertex(vertex.get());
  }
  // The points in the plane of the whole point list, for the tessellator.
  std::vector<OdGePoint2d> planar;
  {
    const OdGeVector3d normal = w3dPolygonNormal(s.points);
    OdGeMatrix3d toPlane;
    if (normal.length() > 1e-10) toPlane = OdGeMatrix3d::planeToWorld(normal.normal()).inverse();
    planar.reserve(s.points.size());
    for (OdGePoint3d p : s.points) {
      p.transformBy(toPlane);
      planar.emplace_back(p.x, p.y);
    }
  }
  const auto newRecord = [&](std::size_t face) {
    m_memory.take(kDwfEntityBytes);
    OdSmartPtr<OdDbFaceRecord> record = OdDbFaceRecord::createObject();
    if (s.hasFaceAttributes && face < s.faceFlags.size() && (s.faceFlags[face] & 0x1))
      record->setColor(w3dTrueColor(s.faceColors[face]), true);
    return record;
  };
  const auto fits = [&](std::int32_t index) {
    return static_cast<std::size_t>(index) < kMaxMeshVertices;
  };
  const std::vector<std::int32_t>& list = s.faces;
  std::size_t p = 0, f = 0;
  while (p < list.size()) {
    const std::int32_t n = list[p];
    if (n < 0) {  // a hole without a face before it
      p += static_cast<std::size_t>(-static_cast<std::int64_t>(n)) + 1;
      ++f;
      continue;
    }
    const std::size_t count = static_cast<std::size_t>(n);
    const bool followedByHole = p + count + 1 < list.size() && list[p + count + 1] <= 0;
    const std::span<const std::int32_t> indices(list.data() + p + 1, count);
    const bool usable = std::all_of(indices.begin(), indices.end(), fits);
    if (count <= 4 && !followedByHole) {
      if (count >= 1 && usable) {
        OdSmartPtr<OdDbFaceRecord> record = newRecord(f);
        for (std::size_t i = 0; i < count; ++i)
          record->setVertexAt(static_cast<int>(i), static_cast<OdInt16>(indices[i] + 1));
        mesh->appendFaceRecord(record.get());
      }
      p += count + 1;
      ++f;
      continue;
    }
    // Triangulated: the face and the holes that follow it. Only the contours' own sides are
    // drawn as edges; the sides the triangulation adds are hidden, as the inside of a face is.
    OdGeTess2 tess;
    tess.setPoints(planar.data(), static_cast<unsigned>(planar.size()));
    bool allUsable = usable;
    std::set<std::pair<std::int32_t, std::int32_t>> contourSides;
    const auto addContourSides = [&contourSides](std::span<const std::int32_t> contour) {
      for (std::size_t i = 0; i < contour.size(); ++i)
        contourSides.insert(std::minmax(contour[i], contour[(i + 1) % contour.size()]));
    };
    if (count > 0) tess.addContour(indices.data(), static_cast<unsigned>(count));
    addContourSides(indices);
    const std::size_t faceIndex = f;
    p += count + 1;
    while (p < list.size() && list[p] < 0) {
      ++f;
      const std::size_t m = static_cast<std::size_t>(-static_cast<std::int64_t>(list[p]));
      const std::span<const std::int32_t> hole(list.data() + p + 1, m);
      allUsable = allUsable && std::all_of(hole.begin(), hole.end(), fits);
      if (m > 0) tess.addContour(hole.data(), static_cast<unsigned>(m));
      addContourSides(hole);
      p += m + 1;
    }
    ++f;
    std::vector<OdGeTess2::Polygon> rings;
    if (!allUsable || !tess.tessellate(rings)) continue;
    for (const OdGeTess2::Polygon& ring : rings) {
      for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        const std::int32_t a = ring[0].index, b = ring[i].index, c = ring[i + 1].index;
        if (!fits(a) || !fits(b) || !fits(c)) continue;  // points the tessellator added
        OdSmartPtr<OdDbFaceRecord> record = newRecord(faceIndex);
        const std::int32_t corners[3] = {a, b, c};
        for (int corner = 0; corner < 3; ++corner) {
          // A negative vertex number hides the side from this corner to the next.
          const std::int32_t from = corners[corner], to = corners[(corner + 1) % 3];
          const auto number = static_cast<OdInt16>(from + 1);
          const bool side = contourSides.count(std::minmax(from, to)) != 0;
          record->setVertexAt(corner, side ? number : static_cast<OdInt16>(-number));
        }
        mesh->appendFaceRecord(record.get());
      }
    }
  }
  addToCurrentSegment(mesh.get(), kW3dFaces);
}

void W3dModelWriter::camera(char opcode, const W3dCamera& c) {
  if (opcode == '}') {
    OdDbObjectPtr tableObject = m_db->idOfViewportTable().openObject(OdDb::kForRead);
    OdDbViewportTable* table = OdDbViewportTable::cast(tableObject.get()).get();
    if (!table) throw OdError(eNotThatKindOfClass);
    OdDbObjectPtr record = table->activeRecordId().openObject(OdDb::kForWrite);
    if (OdDbViewportTableRecord::cast(record.get()).isNull()) throw OdError(eNotThatKindOfClass);
    const auto yUpToZUp = [](const OdGeVector3d& v) { return OdGeVector3d(v.x, -v.z, v.y); };
    const OdGeVector3d direction = yUpToZUp(c.position - c.target);
    const OdGeVector3d up = yUpToZUp(c.up);
    // The target turned like the direction, so the view looks at the model where it lies.
    const OdGePoint3d target(c.target.x, -c.target.z, c.target.y);
    if (direction.length() <= 1e-10 || up.length() <= 1e-10) return;
    odAbstractViewPEOf(record.get())
        ->setView(record.get(), target, direction, up, c.fieldWidth, c.fieldHeight, c.perspective,
                  OdGePoint2d(0.0, 0.0));
    return;
  }
  OdDbSymbolTablePtr table =
      OdDbSymbolTable::cast(m_db->idOfViewTable().openObject(OdDb::kForWrite).get());
  if (table.isNull()) throw OdError(eNotThatKindOfClass);
  const OdString name = W2dEntityWriter::sanitizeSymbolName(c.name);
  OdDbObjectPtr record;
  const OdDbObjectId existing = table->findIdByName(name);
  if (!existing.isNull()) {
    record = existing.openObject(OdDb::kForWrite);
    if (OdDbViewTableRecord::cast(record.get()).isNull()) throw OdError(eNotThatKindOfClass);
  } else {
    m_memory.take(kDwfRecordBytes + 2 * c.name.size());
    OdSmartPtr<OdDbViewTableRecord> view = OdDbViewTableRecord::createObject();
    view->setName(name);
    table->add(view.get());
    record = view;
  }
  const OdGeVector3d direction = c.position - c.target;
  if (direction.length() <= 1e-10 || c.up.length() <= 1e-10) return;
  odAbstractViewPEOf(record.get())
      ->setView(record.get(), c.target, direction, c.up, c.fieldWidth, c.fieldHeight, c.perspective,
                OdGePoint2d(0.0, 0.0));
}

}  // namespace TD_DWF_IMPORT
