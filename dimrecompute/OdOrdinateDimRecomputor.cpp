/*
 * Builds the block of an ordinate dimension: a leader of one or three lines, the text at its end
 * and three definition points. The points are read from the dimension first, and the measurement
 * is the distance between feature and origin along one plane axis. The composing step lays
 * everything out in a frame that runs along the leader, because the text can move the leader's end
 * and the end in turn decides the jogs. A moved end is remembered in a flag, and storing the
 * parameters afterwards writes it back to the dimension.
 */
#include "dimrecompute/OdOrdinateDimRecomputor.h"
#include <cmath>
#include <vector>
#include "db/annotation/dimensions/OdDbOrdinateDimension.h"
#include "dimrecompute/OdRecomputorEngine.h"
#include "platform/kernel/OdError.h"

void OdOrdinateDimRecomputor::fetchDimensionParams(const OdDbDimension* dimension,
                                                   const OdDimensionInfo& vars) {
  OdDimRecomputor::fetchDimensionParams(dimension, vars);
  const OdDbOrdinateDimension* ordinate = odDimAsKind<OdDbOrdinateDimension>(dimension);
  const OdDbOrdinateDimensionImpl* record = OdDbOrdinateDimensionImpl::getImpl(ordinate);
  origin = record->m_definingPoint;
  featurePoint = record->m_definingPointOrdinate;
  leaderEndPoint = record->m_leaderEndPoint;
  xType = (record->m_flags & OdDbDimensionImpl::kOrdinateX) != 0;
}

void OdOrdinateDimRecomputor::storeDimensionParams(OdDbDimension* dimension) const {
  OdDimRecomputor::storeDimensionParams(dimension);
  // Without a move the dimension keeps the end point it was read with.
  if (leaderEndMoved)
    OdDbOrdinateDimensionImpl::getImpl(dimension)->m_leaderEndPoint = leaderEndPoint;
}

void OdOrdinateDimRecomputor::computeMeasurement(const OdDimensionInfo&) {
  OdGeVector3d xAxis, yAxis;
  planeDirections(xAxis, yAxis);
  // With an unrotated plane, origin (1, 2) and feature (4, 7) give 3 for the x type and 5 for the
  // y type, before the linear factor.
  const OdGeVector3d v = planePoint(featurePoint) - planePoint(origin);
  measurement = std::fabs(v.dotProduct(xType ? xAxis : yAxis)) * linearFactor;
}

void OdOrdinateDimRecomputor::addLeaderLine(const OdGePoint3d& from, const OdGePoint3d& to,
                                            int index, OdDimEntityList& list,
                                            const OdDimensionInfo& vars) const {
  addDimensionLine(from, to, list, vars);
  // Relies on the call above having put the new line last in both lists, as both are reached
  // through back(). The colour and lineweight of extension lines then replace those of a dimension
  // line.
  OdDbEntity* line = list.back().get();
  line->setColor(vars.dimclre);
  line->setLineweight(vars.dimlwe);
  if (!extLine2Linetype.isNull()) line->setLinetypeId(extLine2Linetype);
  breakableEntities.back().second = index;
}

namespace {

// The leader's own frame: x runs along the leader towards the feature, y across it; the origin
// is the leader end as read.
struct OrdinateLeaderFrame {
  OdGePoint3d base;
  OdGeVector3d along, across;
  // This and the two projections below undo each other only while both axes are unit vectors at
  // right angles.
  OdGePoint3d toPlane(double x, double y) const { return base + along * x + across * y; }
  double x(const OdGePoint3d& p) const { return (p - base).dotProduct(along); }
  double y(const OdGePoint3d& p) const { return (p - base).dotProduct(across); }
};

// The point of `crossings` nearest to `target`; the later one on a tie.
OdGePoint3d nearestOrdinateCrossing(const std::vector<OdGePoint3d>& crossings,
                                    const OdGePoint3d& target) {
  // The list must not be empty.
  OdGePoint3d best = crossings.front();
  for (const OdGePoint3d& p : crossings)
    if (p.distanceTo(target) <= best.distanceTo(target)) best = p;
  return best;
}

}  // namespace

void OdOrdinateDimRecomputor::composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) {
  // Set-up: the leader runs across the measured axis, from the text side towards the feature.
  const double signedGap = scaled(vars, vars.dimgap);
  const OdGePoint3d leaderEndInPlane = planePoint(leaderEndPoint);
  // The layout is done at z 0; the height is kept to put a moved end back at its own level.
  const double elevation = leaderEndInPlane.z;
  OdGePoint3d end(leaderEndInPlane.x, leaderEndInPlane.y, 0.0);
  const OdGePoint3d feature = flatPlanePoint(featurePoint);
  OdGeVector3d xAxis, yAxis;
  planeDirections(xAxis, yAxis);
  OdGeVector3d leader = xType ? yAxis : xAxis;
  const OdGePoint3d userText(textPosition.x, textPosition.y, 0.0);
  const OdGePoint3d reference = userTextPosition && vars.dimtmove != 2 ? userText : end;
  const double side = (reference - feature).dotProduct(leader);
  // Turns the leader so that it points from the text to the feature. With the feature at (0, 0)
  // and the end at (0, 5), an x type has side 5, so the leader becomes (0, -1) and the feature
  // lies at x = 5 in the frame.
  if (side > 0.0 || (userTextPosition && std::fabs(side) <= 1e-10)) leader = -leader;
  const OrdinateLeaderFrame frame{end, leader, odDimPerpendicular(leader)};
  const double a = scaled(vars, vars.dimasz);
  // Rotated text never stands on the line, whatever DIMTAD says.
  const bool textOnLine = vars.dimtad >= 1 && std::fabs(textRotation) <= 1e-10;
  const double featureX = frame.x(feature), featureY = frame.y(feature);
  double endX = 0.0, endY = 0.0;
  double jog1X = endX + 2.0 * a;

  // Text.
  OdRecomputorEngine engine;
  engine.setTextLayout(vars.dimjust, vars.dimtad, signedGap);
  createInspectionTexts(vars, engine);
  const double gap = engine.textGap;
  OdDbMTextPtr text = createMeasurementMText(vars);
  const OdDbMTextPtr lower = splitMeasurementText(engine, text.get(), vars);
  // The position and the measuring calls have to come before the text sizes are read below.
  engine.textPosition = userText;
  engine.measureMainText(text.get(), false);
  if (!lower.isNull()) engine.measureSecondText(lower.get());
  // Text of the x type without a rotation of its own reads along the leader; otherwise the
  // rotation is counted from the plane's x axis.
  OdGeVector3d direction = xType && textRotation == 0.0 ? yAxis : xAxis;
  direction.rotateBy(textRotation, OdGeVector3d::kZAxis);
  if (!text.isNull()) {
    const double H = engine.textHeight(true), W = engine.textWidth(false);
    const double halfWidth = W / 2.0 + gap, halfHeight = H / 2.0;
    // A ray 1.1 times this long from the box's middle is sure to leave the box, whatever its
    // direction.
    const double diagonal = 2.0 * std::hypot(halfWidth, halfHeight);
    const double angle = std::atan2(direction.y, direction.x);
    OdGeVector3d up = odDimPerpendicular(direction);
    if (vars.dimtad == 4) up = -up;
    const double lift = H / 2.0 + (engine.textFramed ? gap : 0.0);
    if (!userTextPosition) {
      // The text's box touches the leader end on the feature's side.
      OdGePoint3d at = end;
      const std::vector<OdGePoint3d> crossings = odDimSegmentBoxCrossings(
          end, halfWidth, halfHeight, angle, end, end + leader * (1.1 * diagonal));
      // The exit point is mirrored about the end. If the ray leaves the box 2 units ahead of the
      // end, the text's middle goes 2 units behind it, which brings the box's edge onto the end.
      if (crossings.size() == 1) at = end + (end - crossings.front());
      if (textOnLine) at += up * lift;
      textPosition.set(at.x, at.y, textPosition.z);
    } else if (vars.dimtmove != 2) {
      // The leader ends where it meets the box of the text the user placed.
      const std::vector<OdGePoint3d> crossings = odDimSegmentBoxCrossings(
          userText, halfWidth, halfHeight, angle, userText + leader * (1.1 * diagonal),
          userText - leader * (1.1 * diagonal));
      if (!crossings.empty()) {
        OdGePoint3d moved = nearestOrdinateCrossing(crossings, feature);
        // Takes the lift off again, so that the line passes under the text and not through its
        // middle.
        if (textOnLine) moved -= up * lift;
        // The frame keeps its old base, so the moved end gets coordinates of its own and the first
        // jog has to be worked out again.
        endX = frame.x(moved);
        endY = frame.y(moved);
        jog1X = endX + 2.0 * a;
        end = moved;
        leaderEndPoint = worldPoint(OdGePoint3d(moved.x, moved.y, elevation));
        leaderEndMoved = true;
      }
    }
  }

  // Leader: out from the feature, the jog over to the end's line, on to the end (under the
  // text when it stands on the line).
  double jog2X = jog1X + 2.0 * a;
  // Keeps a straight piece of two arrow sizes at the feature. With arrow size 0.18 and the end at
  // 0, the jog points are 0.36 and 0.72; a feature at 1 leaves 0.28, less than 0.36, so the second
  // moves to 0.64.
  if (featureX - jog2X < 2.0 * a) jog2X = featureX - 2.0 * a;
  // The last line is drawn this much further, beyond the end, to underline the text.
  const double underText = textOnLine && !text.isNull() ? engine.textWidth(false) + gap : 0.0;
  const double d = std::fabs(jog2X - featureX);
  const double exo = scaled(vars, vars.dimexo);
  // The fixed length applies only where it is shorter than the straight piece less the offset.
  const bool fixedLength = fixedExtensionLines && exo + fixedExtensionLength < d;
  const OdGePoint3d leaderEnd = frame.toPlane(endX - underText, endY);
  // The leader jogs unless end and feature share the same line.
  if (std::fabs(endY - featureY) > 1e-10) {
    const OdGePoint3d jog1 = frame.toPlane(jog1X, endY), jog2 = frame.toPlane(jog2X, featureY);
    const OdGePoint3d start = fixedLength ? frame.toPlane(jog2X + fixedExtensionLength, featureY)
                                          : frame.toPlane(featureX - exo, featureY);
    addLeaderLine(start, jog2, 0, list, vars);
    addLeaderLine(jog2, jog1, 1, list, vars);
    // The last piece has break index 2, and so has the single straight line below.
    addLeaderLine(jog1, leaderEnd, 2, list, vars);
  } else if (fixedLength) {
    addLeaderLine(frame.toPlane(endX + fixedExtensionLength, endY), end, 2, list, vars);
  } else {
    addLeaderLine(frame.toPlane(featureX - exo, featureY), leaderEnd, 2, list, vars);
  }

  // Text entities.
  if (!text.isNull()) {
    OdGePoint3d at(textPosition.x, textPosition.y, 0.0);
    if (!lower.isNull())
      at += odDimPerpendicular(direction) * (engine.textHeight(vars.dimtad == 0) / 2.0);
    text->setDirection(direction);
    text->setLocation(at);
    engine.textPosition = at;
    engine.textDirection = direction;
    const std::size_t before = list.size();
    addMeasurementTexts(engine, text, lower, list, vars);
    // The frame of a split text has the leader's properties.
    if (!lower.isNull())
      for (std::size_t i = before + 2; i < list.size(); ++i) {
        list[i]->setColor(vars.dimclre);
        list[i]->setLineweight(vars.dimlwe);
        if (!extLine2Linetype.isNull()) list[i]->setLinetypeId(extLine2Linetype);
      }
    if (attachment >= 1 && attachment <= 9) text->setAttachmentKeepPosition(attachment);
  }
  addDefinitionPoint(feature, list);
  // This is the end after any move by the user's text.
  addDefinitionPoint(end, list);
  addDefinitionPoint(flatPlanePoint(origin), list);
}
