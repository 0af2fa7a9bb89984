// A hatch loop from boundary objects: each object's curves, laid into the hatch plane as edges.
#include <cmath>
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbHatchBoundaryPE.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/entities/images/OdDbWipeout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxMembers.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbHatchBoundaryPE, OdRxObject)

void odDbHatchBoundaryInitClass() {
  if (!OdDbHatchBoundaryPE::desc()) OdDbHatchBoundaryPE::rxInitClass();
}

void odDbHatchBoundaryUninitClass() {
  if (OdDbHatchBoundaryPE::desc()) OdDbHatchBoundaryPE::rxUninitClass();
}

namespace {
// Entities that are neither curves nor polylines give their exploded pieces; a block that
// (through others) holds a reference to itself would otherwise never end.
constexpr int kNestingLimit = 64;

bool isAttributeDefinition(const OdDbEntity* entity) {
  for (const OdRxClass* cls = entity->isA(); cls; cls = cls->parent())
    if (cls->name() == OdString(u"AcDbAttributeDefinition")) return true;
  return false;
}

const OdDbHatchBoundaryPE* boundaryExtension(const OdDbEntity* entity) {
  if (!OdDbHatchBoundaryPE::desc()) return nullptr;
  OdRxObjectPtr extension = entity->isA()->getX(OdDbHatchBoundaryPE::desc());
  // The extensions are attached for the life of the classes, so the pointer outlives the call.
  return static_cast<const OdDbHatchBoundaryPE*>(extension.get());
}

class EdgeCollector {
 public:
  explicit EdgeCollector(const OdGeMatrix3d& toPlane) : m_toPlane(toPlane) {}

  std::vector<OdDbHatchEdge> edges;

  void collect(const OdDbEntity* entity, int depth) {
    if (const auto* line = dynamic_cast<const OdDbLine*>(entity)) {
      OdDbHatchEdge edge;
      edge.start = flat(line->startPointValue());
      edge.end = flat(line->endPointValue());
      edges.push_back(edge);
    } else if (const auto* arc = dynamic_cast<const OdDbArc*>(entity)) {
      circular(arc->centerPoint(), arc->radiusValue(), arc->normalValue(), arc->startAngleValue(),
               arc->endAngleValue());
    } else if (const auto* circle = dynamic_cast<const OdDbCircle*>(entity)) {
      circular(circle->centerPoint(), circle->radiusValue(), circle->normalValue(), 0.0, Oda2PI);
    } else if (const auto* ellipse = dynamic_cast<const OdDbEllipse*>(entity)) {
      double start = 0.0, end = Oda2PI;
      ellipse->startParameter(start);
      ellipse->endParameter(end);
      edges.push_back(odDbHatchLoops::ellipticalEdge(flat(ellipse->centerPoint()),
                                                     flat(ellipse->majorAxisVector()),
                                                     flat(ellipse->minorAxisVector()), start, end));
    } else if (const auto* spline = dynamic_cast<const OdDbSpline*>(entity)) {
      // Its NURBS definition; an affine map moves a NURBS curve by its control points.
      int degree = 3;
      bool rational = false, closed = false, periodic = false;
      OdGePoint3dArray points;
      OdGeDoubleArray knots, weights;
      double tolerance = 1e-10;
      spline->getNurbsDefinition(degree, rational, closed, periodic, points, knots, weights,
                                 tolerance);
      OdDbHatchEdge edge;
      edge.kind = 4;
      edge.degree = degree;
      edge.rational = rational;
      edge.periodic = periodic;
      edge.knots.assign(knots.begin(), knots.end());
      if (rational) edge.weights.assign(weights.begin(), weights.end());
      for (const OdGePoint3d& p : points) edge.controlPoints.push_back(flat(p));
      edges.push_back(std::move(edge));
    } else if (const auto* viewport = dynamic_cast<const OdDbViewport*>(entity)) {
      // The viewport's rectangle, not what it shows.
      const OdGePoint3d c = viewport->centerPoint();
      const double w = viewport->width() / 2, h = viewport->height() / 2;
      polygon({OdGePoint3d(c.x - w, c.y - h, 0), OdGePoint3d(c.x - w, c.y + h, 0),
               OdGePoint3d(c.x + w, c.y + h, 0), OdGePoint3d(c.x + w, c.y - h, 0)});
    } else if (const auto* wipeout = dynamic_cast<const OdDbWipeout*>(entity)) {
      // Its outline as drawn (closed by its repeated first point).
      const std::vector<OdGePoint3d> outline = wipeout->wipeoutImpl()->outline();
      for (std::size_t i = 1; i < outline.size(); ++i) {
        OdDbHatchEdge edge;
        edge.start = flat(outline[i - 1]);
        edge.end = flat(outline[i]);
        edges.push_back(edge);
      }
    } else if (const auto* face = dynamic_cast<const OdDbFace*>(entity)) {
      polygon({face->vertexAt(0), face->vertexAt(1), face->vertexAt(2), face->vertexAt(3)});
    } else if (const OdDbHatchBoundaryPE* extension = boundaryExtension(entity);
               extension && extension->boundarySegments(entity, m_segments)) {
      // Texts give their boxes, dimensions the boxes of their texts.
      for (const OdDbHatchBoundaryPE::Segment& segment : m_segments) {
        OdDbHatchEdge edge;
        edge.start = flat(segment.first);
        edge.end = flat(segment.second);
        edges.push_back(edge);
      }
      m_segments.clear();
    } else if (const auto* reference = dynamic_cast<const OdDbBlockReference*>(entity)) {
      if (depth >= kNestingLimit) return;
      // The block's entities without its attribute definitions, which only prompt for the
      // attributes; then the boxes of the attributes themselves.
      OdRxObjectPtrArray pieces;
      if (reference->explode(pieces) == eOk) {
        for (const OdRxObjectPtr& piece : pieces) {
          const auto* part = dynamic_cast<const OdDbEntity*>(piece.get());
          if (part && !isAttributeDefinition(part)) collect(part, depth + 1);
        }
      }
      for (const OdDbObjectId& id : reference->attributeIds()) {
        OdDbObjectPtr attribute = id.openObject();
        if (const auto* text = dynamic_cast<const OdDbEntity*>(attribute.get()))
          collect(text, depth + 1);
      }
    } else {
      if (depth >= kNestingLimit) return;
      // Polylines explode into their segments' lines and arcs, block references into their
      // block's entities placed in the drawing, anything else into what it draws.
      OdRxObjectPtrArray pieces;
      if (entity->explode(pieces) != eOk) return;
      for (const OdRxObjectPtr& piece : pieces)
        if (const auto* part = dynamic_cast<const OdDbEntity*>(piece.get()))
          collect(part, depth + 1);
    }
  }

 private:
  // Line edges around the corners, the last back to the first.
  void polygon(const std::vector<OdGePoint3d>& corners) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
      OdDbHatchEdge edge;
      edge.start = flat(corners[i]);
      edge.end = flat(corners[(i + 1) % corners.size()]);
      edges.push_back(edge);
    }
  }
  OdGePoint2d flat(const OdGePoint3d& p) const {
    const OdGePoint3d q = m_toPlane * p;
    return OdGePoint2d(q.x, q.y);
  }
  OdGeVector2d flat(const OdGeVector3d& v) const {
    const OdGeVector3d w = m_toPlane * v;
    return OdGeVector2d(w.x, w.y);
  }
  // An arc measures its angles from the x axis of its own plane; seen from the hatch plane it is
  // an ellipse unless the two planes are parallel.
  void circular(const OdGePoint3d& center, double radius, const OdGeVector3d& normal, double start,
                double end) {
    const OdGeMatrix3d frame = OdGeMatrix3d::planeToWorld(normal);
    const OdGeVector3d u = frame * OdGeVector3d::kXAxis * radius;
    const OdGeVector3d v = frame * OdGeVector3d::kYAxis * radius;
    if (end < start) end += Oda2PI;
    edges.push_back(odDbHatchLoops::ellipticalEdge(flat(center), flat(u), flat(v), start, end));
  }

  OdGeMatrix3d m_toPlane;
  std::vector<OdDbHatchBoundaryPE::Segment> m_segments;
};
// Texts (attributes and their definitions among them), multiline texts and tolerance frames.
// Their classes live above this library, so they are known by name.
bool isTextLike(const OdDbEntity* entity) {
  for (const OdRxClass* cls = entity->isA(); cls; cls = cls->parent()) {
    const OdString name = cls->name();
    if (name == OdString(u"AcDbText") || name == OdString(u"AcDbMText") ||
        name == OdString(u"AcDbFcf"))
      return true;
  }
  return false;
}
}  // namespace

void OdDbHatch::appendLoopFromObjects(OdInt32 type, const std::vector<OdDbObjectId>& ids) {
  if (type & OdDbHatchLoop::kPolyline) throw OdError(eInvalidInput);
  OdDbHatchImpl* impl = hatchImpl();
  const OdGeMatrix3d toPlane =
      OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, -impl->m_elevation)) *
      OdGeMatrix3d::worldToPlane(impl->m_normal);
  EdgeCollector collector(toPlane);
  bool firstIsText = false;
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object = id.openObject();
    const auto* entity = dynamic_cast<const OdDbEntity*>(object.get());
    if (!entity) throw OdError_NotThatKindOfClass();
    if (&id == &ids.front()) firstIsText = isTextLike(entity);
    collector.collect(entity, 0);
  }
  OdDbHatchLoop loop;
  // Only the first object decides whether the loop is a text box, which islands leave out.
  loop.flags = (type & ~OdDbHatchLoop::kPolyline) | (firstIsText ? OdDbHatchLoop::kTextbox : 0);
  loop.edges = std::move(collector.edges);
  if (loop.edges.empty()) throw OdError(eInvalidInput);
  if (impl->m_solidFill) odDbHatchLoops::chainEdges(loop);
  if (impl->m_associative) {
    loop.sources = ids;
    // Only a hatch with an id can be told of its boundary's changes.
    const OdDbObjectId self = selfId();
    if (!self.isNull()) {
      for (const OdDbObjectId& id : ids) {
        if (id.openObject()->hasPersistentReactor(self)) continue;
        id.openObject(OdDb::kForWrite)->attachPersistentReactorId(self);
      }
    }
  }
  assertWriteEnabled();
  impl->m_loops.push_back(std::move(loop));
  impl->m_loopCount = int(impl->m_loops.size());
}
