#include "BlockShapes.h"
#include <algorithm>
#include <cmath>
#include "db/annotation/OdDbArrowBlocks.h"
#include "db/annotation/OdDbMText.h"
#include "db/annotation/OdDbText.h"
#include "db/entities/OdDbArc.h"
#include "db/entities/OdDbBlockReference.h"
#include "db/entities/OdDbLine.h"
#include "db/entities/OdDbPoint.h"
#include "db/entities/OdDbSolid.h"

namespace {
bool shapePointLess(const OdGePoint3d& a, const OdGePoint3d& b) {
  if (std::fabs(a.x - b.x) > 1e-9) return a.x < b.x;
  if (std::fabs(a.y - b.y) > 1e-9) return a.y < b.y;
  return a.z < b.z;
}

OdGePoint3d shapeAt(const OdGeMatrix3d& m, const OdGePoint3d& p) { return m * p; }

std::string kindCounts(const std::vector<BlockShape>& shapes) {
  std::map<std::string, int> counts;
  for (const BlockShape& shape : shapes) ++counts[shape.kind];
  std::string text;
  for (const auto& [kind, count] : counts)
    text += (text.empty() ? "" : " ") + kind + "x" + std::to_string(count);
  return text;
}
}  // namespace

BlockShape blockShapeOf(const OdDbEntity* entity, const OdGeMatrix3d& m) {
  BlockShape shape;
  if (const OdDbLine* line = OdDbLine::cast(entity).get()) {
    shape.kind = "line";
    shape.points = {shapeAt(m, line->startPointValue()), shapeAt(m, line->endPointValue())};
  } else if (const OdDbArc* arc = OdDbArc::cast(entity).get()) {
    shape.kind = "arc";
    OdGePoint3d start, end;
    arc->startPointOf(start);
    arc->endPointOf(end);
    shape.points = {shapeAt(m, start), shapeAt(m, end)};
  } else if (const OdDbSolid* solid = OdDbSolid::cast(entity).get()) {
    shape.kind = "solid";
    for (unsigned i = 0; i < 4; ++i) shape.points.push_back(shapeAt(m, solid->cornerPoint(i)));
  } else if (const OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get()) {
    shape.kind = "insert";
    shape.points = {shapeAt(m, reference->position())};
    shape.text = odArrowBlockNameFromId(reference->blockTableRecord()).toUtf8();
  } else if (const OdDbPoint* point = OdDbPoint::cast(entity).get()) {
    shape.kind = "point";
    shape.points = {shapeAt(m, point->position())};
  } else if (const OdDbMText* text = OdDbMText::cast(entity).get()) {
    shape.kind = "mtext";
    shape.points = {shapeAt(m, text->location())};
    shape.text = text->contents().toUtf8();
  } else {
    shape.kind = entity->isA()->name().toUtf8();
  }
  std::sort(shape.points.begin(), shape.points.end(), shapePointLess);
  return shape;
}

std::string compareBlockShapes(const std::vector<BlockShape>& stored,
                               const std::vector<BlockShape>& rebuilt, double tolerance) {
  if (kindCounts(stored) != kindCounts(rebuilt))
    return "entities: stored " + kindCounts(stored) + ", rebuilt " + kindCounts(rebuilt);
  std::vector<bool> used(rebuilt.size(), false);
  for (const BlockShape& want : stored) {
    bool found = false, textFound = false;
    for (std::size_t i = 0; i < rebuilt.size() && !found; ++i) {
      const BlockShape& got = rebuilt[i];
      if (used[i] || got.kind != want.kind || got.points.size() != want.points.size()) continue;
      if (got.text != want.text) continue;
      textFound = true;
      bool near = true;
      for (std::size_t k = 0; k < got.points.size() && near; ++k)
        near = got.points[k].distanceTo(want.points[k]) <= tolerance;
      if (near) found = used[i] = true;
    }
    if (!found) {
      if (!textFound && !want.text.empty()) return "text: stored '" + want.text + "'";
      return "points of a " + want.kind;
    }
  }
  return std::string();
}
