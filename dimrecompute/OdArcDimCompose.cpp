// The block of an arc length dimension, after the arc length engine: a dimension arc beside the
// measured arc, extension lines, arrowheads, the length with its arc symbol and, when the
// dimension asks for one, a leader from the text to the arc.
#include <cmath>
#include "db/annotation/dimensions/OdDbArcDimension.h"
#include "db/core/database/OdDbDatabase.h"
#include "dimrecompute/OdAngularDimRecomputors.h"
#include "dimrecompute/OdArcLenRecomputorEngine.h"
#include "platform/ge/OdGe.h"

namespace {
// An angle of a stored arc: reduced by 2 pi once when above it.
double arcDimStoredAngle(double angle) { return angle > Oda2PI ? angle - Oda2PI : angle; }
}  // namespace

void OdArcDimRecomputor::fetchDimensionParams(const OdDbDimension* dimension,
                                              const OdDimensionInfo& vars) {
  OdDimRecomputor::fetchDimensionParams(dimension, vars);
  const OdDbArcDimension* arcDimension = odDimAsKind<OdDbArcDimension>(dimension);
  const OdDbArcDimensionImpl* record = OdDbArcDimensionImpl::getImpl(arcDimension);
  xLine1Point = record->m_xLine1Point;
  xLine2Point = record->m_xLine2Point;
  centerPoint = record->m_arcCenter;
  arcPoint = record->m_definingPoint;
  hasLeader = record->m_hasLeader;
  arcSymbol = vars.dimarcsym;
}

void OdArcDimRecomputor::storeDimensionParams(OdDbDimension* dimension) const {
  OdDimRecomputor::storeDimensionParams(dimension);
  OdDbDimensionImpl::getImpl(dimension)->m_definingPoint = arcPoint;
}

void OdArcDimRecomputor::computeMeasurement(const OdDimensionInfo&) {
  OdArcLenRecomputorEngine engine;
  loadEngine(engine, centerPoint, xLine1Point, xLine2Point);
  measurement = engine.measuredValue() * linearFactor;
}

void OdArcDimRecomputor::composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) {
  OdArcLenRecomputorEngine engine;
  loadEngine(engine, centerPoint, xLine1Point, xLine2Point);
  prepareArcText(engine, vars);
  engine.arcSymbolPosition = arcSymbol;
  engine.computeArcGeometry();
  engine.computeEndAngles();
  composeOnArc(engine, list, vars);
  for (const OdGePoint3d& point : {flatPlanePoint(centerPoint), flatPlanePoint(xLine1Point),
                                   flatPlanePoint(xLine2Point), flatPlanePoint(arcPoint)})
    addDefinitionPoint(point, list);
}

void OdArcDimRecomputor::settleMovedText(OdAngularRecomputorEngine& engine,
                                         const OdDimensionInfo&) {
  static_cast<OdArcLenRecomputorEngine&>(engine).flipArrowsWhenTextCovers();
}

void OdArcDimRecomputor::addAngularExtensionLines(const OdAngularRecomputorEngine& engine,
                                                  OdDimEntityList& list,
                                                  const OdDimensionInfo& vars) const {
  // Below a right angle the extension lines run parallel, along the arc's middle direction.
  const bool parallel = engine.sweepAngle < OdaPI / 2.0;
  const OdGeVector3d middle = (engine.arcMidPoint - engine.arcCenter).normal();
  addExtensionLine1(engine.xLine1Point, engine.dimLinePoint1, list, vars, 0.0,
                    parallel ? middle : engine.lineDirection1, 0.0);
  addExtensionLine2(engine.xLine2Point, engine.dimLinePoint2, list, vars, 0.0,
                    parallel ? middle : engine.lineDirection2, 0.0);
}

void OdArcDimRecomputor::addTextCompanions(OdAngularRecomputorEngine& angular, OdDbMText* text,
                                           OdDimEntityList& list,
                                           const OdDimensionInfo& vars) const {
  if (!text) return;
  auto& engine = static_cast<OdArcLenRecomputorEngine&>(angular);
  const bool symbol = arcSymbol == 0 || arcSymbol == 1;
  if (symbol && vars.dimtfill != 0) {
    // A negative factor tells the text's background to leave room for the symbol.
    const bool metric = database && database->getMEASUREMENT() == 1;
    text->setBackgroundScaleFactor(arcSymbol == 0 ? (metric ? -1.1 : -1.25)
                                                  : (metric ? -2.2 : -2.5));
  }
  const double rotation = std::atan2(text->direction().y, text->direction().x);
  if (symbol) {
    engine.rotateSymbolWithText(rotation);
    const OdDimSymbolArc& arc = engine.arcSymbolArc;
    addArc(arc.center, arc.radius, arcDimStoredAngle(arc.startAngle),
           arcDimStoredAngle(arc.endAngle), list, vars);
    list.back()->setColor(text->color());
  }
  // The leader from the text to the dimension arc.
  if (!hasLeader || engine.sweepAngle <= OdaPI / 2.0 ||
      engine.definitionRadius >= engine.arcRadius)
    return;
  double toward = odDimAngleOf(engine.textPosition - engine.arcCenter);
  const double past = std::fmod(toward - engine.startAngle + 2.0 * Oda2PI, Oda2PI);
  if (past > engine.sweepAngle) {
    // Beyond the arc: its nearer end.
    toward = past - engine.sweepAngle < Oda2PI - past ? engine.endAngle : engine.startAngle;
  }
  const OdGePoint3d onArc =
      engine.arcCenter + odDimTurned(OdGeVector3d::kXAxis, toward) * engine.arcRadius;
  const OdGeVector3d x = odDimTurned(OdGeVector3d::kXAxis, rotation) * (engine.textWidth(false) / 2.0);
  const OdGeVector3d y = odDimTurned(OdGeVector3d::kYAxis, rotation) * (engine.textHeight(false) / 2.0);
  const OdGePoint3d& t = engine.textPosition;
  OdGePoint3d start = t - x;
  for (const OdGePoint3d& edgeMiddle : {t + y, t + x, t - y})
    if (edgeMiddle.distanceTo(onArc) < start.distanceTo(onArc)) start = edgeMiddle;
  if (start.distanceTo(onArc) <= 1e-10) return;
  addDimensionLine(start, onArc, list, vars);
  addFirstArrowhead(onArc, (start - onArc).normal(), list, vars);
}
