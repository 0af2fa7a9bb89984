#include "gs/cache/OdSiSelectVisitor.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdSiSpatialIndex.h"
#include "gs/OdSiViewQueryShape.h"
#include "gs/cache/OdGsBlockReferenceNode.h"

void OdSiSelectVisitor::visit(OdSiEntity* entity, bool completelyInside) {
  auto* node = static_cast<OdGsEntityNode*>(entity);
  const OdUInt32 flags = node->flags();
  if ((flags & OdGsEntityNode::kEntityNoDisplay) &&
      !(flags & OdGsEntityNode::kEntitySelectWhenHidden))
    return;
  if (flags & OdGsEntityNode::kEntityPendingRemoval) return;
  // The index reports whole cells the area only crosses: an entity in one is drawn only when
  // its own box meets the area.
  OdGeExtents3d box;
  if (!completelyInside && m_queryShape && node->extents(box) &&
      !m_queryShape->intersects(box, false, m_tolerance))
    return;
  OdGiDrawablePtr drawable = node->underlyingDrawable();
  if (drawable.isNull()) return;
  ++m_visited;
  if (!node->isReferenceNode()) {
    node->select(m_vectorizer);
    return;
  }
  // An insert its node cannot answer for is selected as the plain entity it also is.
  OdGsSelectionArea area;
  area.points = m_points;
  area.count = m_pointCount;
  area.tolerance = m_tolerance;
  if (!static_cast<OdGsBlockReferenceNode*>(node)->select(m_vectorizer, area))
    m_vectorizer.drawNested(drawable.get());
}

void queryIndexForSelection(OdSiSelectVisitor& visitor, const OdGeExtents3d& extents,
                            OdSiSpatialIndex& index, const OdGePoint2d* points, int count) {
  OdGeExtents3d area;
  const bool indexed = index.extents(area);
  // Without either, the query takes in everything: the entities without known extents the
  // index holds are then all it has.
  if (extents.isValidExtents()) {
    OdGeExtents3d common;
    if (!indexed)
      area = extents;
    else if (area.intersectWith(extents, &common) != OdGeExtents3d::kIntersectNot)
      area = common;
  } else if (!indexed) {
    area = OdGeExtents3d();
  }
  const OdGsViewImpl* view = visitor.vectorizer().boundView();
  if (!view) return;
  OdSi::ViewQueryShape builder;
  const OdSiShape& shape = builder.build(*view, area, count, points);
  visitor.setQueryShape(&shape, index.tolerance());
  visitor.setSelectionPoints(points, count);
  index.query(shape, visitor);
  visitor.setQueryShape(nullptr, index.tolerance());
}
