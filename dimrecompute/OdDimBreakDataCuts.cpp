#include "dimrecompute/OdDimBreakDataCuts.h"
#include <algorithm>
#include <cmath>
#include "db/annotation/dimensions/OdDbBreakData.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"

namespace {

// Pieces a curve's parameter range is cut into per unit (polyline vertices are one unit apart),
// and at most in all: enough for bulges and splines to be met near where they run.
constexpr double kBreakCurvePiecesPerUnit = 16.0;
constexpr int kBreakCurveMostPieces = 4096;

void addCurveAsSegments(const OdDbCurve* curve, OdDimBreak& cut) {
  double start = 0.0, end = 0.0;
  if (curve->startParameter(start) != eOk || curve->endParameter(end) != eOk) return;
  if (!std::isfinite(start) || !std::isfinite(end) || end <= start) return;
  const bool isArc = OdDbArc::cast(curve).get() != nullptr;
  const double range = end - start;
  const int pieces = isArc ? 64
                           : int(std::clamp(std::ceil(range * kBreakCurvePiecesPerUnit), 1.0,
                                            double(kBreakCurveMostPieces)));
  OdGePoint3d previous;
  if (curve->pointAtParameter(start, previous) != eOk) return;
  for (int i = 1; i <= pieces; ++i) {
    OdGePoint3d next;
    if (curve->pointAtParameter(start + range * i / pieces, next) != eOk) return;
    cut.segments.push_back(previous);
    cut.segments.push_back(next);
    previous = next;
  }
}

bool breakFromReference(const OdDbBreakPointRef* ref, OdDimBreak& cut) {
  if (ref->referenceKind() == OdDbBreakPointRef::kFixedPoints) {
    cut.kind = OdDimBreak::kTwoPoints;
    cut.first = ref->point1();
    cut.second = ref->point2();
    cut.entityIndex = ref->lineIndex();
    return true;
  }
  const OdDbObjectId id = ref->referencedObject();
  OdDbObjectPtr object;
  if (id.isNullOrErased() || id.tryOpenReferenced(object, OdDb::kForRead, false) != eOk)
    return false;
  cut.kind = OdDimBreak::kCrossingObject;
  if (const OdDbLine* line = OdDbLine::cast(object.get()).get()) {
    cut.segments = {line->startPointValue(), line->endPointValue()};
  } else if (const OdDbCircle* circle = OdDbCircle::cast(object.get()).get()) {
    cut.circles.emplace_back(circle->centerPoint(), circle->radiusValue());
  } else if (const OdDbCurve* curve = OdDbCurve::cast(object.get()).get()) {
    addCurveAsSegments(curve, cut);
  }
  return !cut.segments.empty() || !cut.circles.empty();
}

double breakSizeOf(const OdDbDimension* dimension) {
  OdDbObjectPtr style;
  const OdDbObjectId styleId = dimension->dimensionStyle();
  if (styleId.isNull() || styleId.tryOpenReferenced(style, OdDb::kForRead, false) != eOk)
    return 0.125;
  const OdDbDimStyleTableRecord* record = OdDbDimStyleTableRecord::cast(style.get()).get();
  return record ? record->fetchDimbreak() : 0.125;
}

}  // namespace

std::vector<OdDimBreak> odDimBreaksOfDimension(const OdDbObject* owner) {
  std::vector<OdDimBreak> breaks;
  OdDbBreakDataPtr data = odDbBreakDataOf(owner);
  if (data.isNull()) return breaks;
  for (const OdDbBreakPointRefPtr& ref : data->fetchPointArray()) {
    OdDimBreak cut;
    // A reference to the owner itself would cut it everywhere it is drawn.
    if (ref->referencedObject() == owner->selfId() &&
        ref->referenceKind() != OdDbBreakPointRef::kFixedPoints)
      continue;
    if (breakFromReference(ref.get(), cut)) breaks.push_back(std::move(cut));
  }
  return breaks;
}

void odDimCutAtBreakData(const OdDbDimension* dimension, const OdDimRecomputor& recomputor,
                         const OdDimensionInfo& vars, OdDimEntityList& entities) {
  if (recomputor.breakableEntities.empty()) return;
  const std::vector<OdDimBreak> breaks = odDimBreaksOfDimension(dimension);
  if (breaks.empty()) return;
  const double breakSize = OdDimRecomputor::scaled(vars, breakSizeOf(dimension));
  OdDimEntityList result;
  for (const OdDbEntityPtr& entity : entities) {
    const auto tagged =
        std::find_if(recomputor.breakableEntities.begin(), recomputor.breakableEntities.end(),
                     [&](const auto& each) { return each.first == entity.get(); });
    if (tagged == recomputor.breakableEntities.end()) {
      result.push_back(entity);
      continue;
    }
    OdDimBreakCutter cutter;
    cutter.init(breakSize);
    cutter.setUp({entity}, {tagged->second}, recomputor.toWorld());
    for (OdDbEntityPtr& piece : cutter.cutEntities(breaks)) result.push_back(std::move(piece));
  }
  entities = std::move(result);
}
