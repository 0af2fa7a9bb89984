// The blocks of three-point and two-line angular dimensions, after the angular engines: the
// recomputor feeds the engine, calls it in its fixed order and makes the arcs, lines,
// arrowheads, text and definition points from its results.
#include <cmath>
#include "db/annotation/dimensions/OdDb2LineAngularDimension.h"
#include "db/annotation/dimensions/OdDb3PointAngularDimension.h"
#include "db/annotation/dimensions/OdDbDimStyleXdata.h"
#include "dimrecompute/OdAngularDimRecomputors.h"
#include "dimrecompute/OdAngularRecomputorEngine.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeTol.h"

namespace {
OdGeVector3d composeRotatedHorizontal(const OdGeVector3d& horizontal, double rotation) {
  return odDimTurned(horizontal, rotation);
}

// The angle comes from the text's direction vector, not from a stored rotation, so it lies between
// -pi and pi. It has to be read again after each setDirection.
double composeMTextRotation(const OdDbMText* text) {
  const OdGeVector3d d = text->direction();
  return std::atan2(d.y, d.x);
}

// An angle of a stored arc: reduced by 2 pi once when above it.
double composeArcAngle(double angle) { return angle > Oda2PI ? angle - Oda2PI : angle; }

// The nearer of a and b to the reference (b on a tie), replaced by c when c is not farther.
OdGePoint3d odNearestOfThree(const OdGePoint3d& reference, const OdGePoint3d& a,
                             const OdGePoint3d& b, const OdGePoint3d& c) {
  const OdGePoint3d nearer =
      reference.distanceTo(a) < reference.distanceTo(b) ? a : b;
  return reference.distanceTo(c) <= reference.distanceTo(nearer) ? c : nearer;
}
}  // namespace

// ---- three points ----

void Od3PointAngularDimRecomputor::fetchDimensionParams(const OdDbDimension* dimension,
                                                        const OdDimensionInfo& vars) {
  OdDimRecomputor::fetchDimensionParams(dimension, vars);
  const OdDb3PointAngularDimension* angular = odDimAsKind<OdDb3PointAngularDimension>(dimension);
  const OdDb3PointAngularDimensionImpl* record = OdDb3PointAngularDimensionImpl::getImpl(angular);
  xLine1Point = record->m_xLine1Point;
  xLine2Point = record->m_xLine2Point;
  centerPoint = record->m_centerPoint;
  // In a three-point dimension the common defining point is the point on the arc.
  // storeDimensionParams writes the same field back.
  arcPoint = record->m_definingPoint;
  hasExtensionArc = odDimHasAngularExtensionArc(dimension);
}

// Only the arc point is written here, because composing can move it. The vertex and the two side
// points are inputs that this class reads and leaves alone.
void Od3PointAngularDimRecomputor::storeDimensionParams(OdDbDimension* dimension) const {
  OdDimRecomputor::storeDimensionParams(dimension);
  OdDbDimensionImpl::getImpl(dimension)->m_definingPoint = arcPoint;
}

// The four points go in as stored and the transform into the dimension's plane comes last, so that
// it acts on all of them. A point assigned to the engine after this call has to be in plane
// coordinates already.
void OdAngularDimRecomputorBase::loadEngine(OdAngularRecomputorEngine& engine,
                                            const OdGePoint3d& vertex, const OdGePoint3d& side1,
                                            const OdGePoint3d& side2) const {
  engine.vertex = vertex;
  engine.arcDefinitionPoint = arcPoint;
  engine.xLine1Point = side1;
  engine.xLine2Point = side2;
  engine.transformToPlane(toPlane());
}

// Gives the engine its axes and text layout, then lets a user text position drive the arc. It must
// run before the arc geometry is computed, since with DIMTMOVE 0 it replaces the arc definition
// point.
void OdAngularDimRecomputorBase::prepareArcText(OdAngularRecomputorEngine& engine,
                                                const OdDimensionInfo& vars) {
  planeDirections(engine.horizontalAxis, engine.verticalAxis);
  engine.setTextLayout(vars.dimjust, vars.dimtad, scaled(vars, vars.dimgap));
  createInspectionTexts(vars, engine);
  // The arc follows the text only when the user placed the text and DIMTMOVE is 0. In the other
  // cases the stored arc point stands.
  if (!userTextPosition || vars.dimtmove != 0) return;
  engine.textPosition = OdGePoint3d(textPosition.x, textPosition.y, 0.0);
  engine.arcPointFromTextPosition();
  // The engine works at z 0, so the elevation kept in textPosition.z is put back before the point
  // is turned into world coordinates.
  arcPoint = worldPoint(OdGePoint3d(engine.arcDefinitionPoint.x, engine.arcDefinitionPoint.y,
                                    textPosition.z));
}

// Measures on a local engine, so nothing of it carries over to composeBlockEntities, which loads
// its own.
void Od3PointAngularDimRecomputor::computeMeasurement(const OdDimensionInfo&) {
  Od3PointAngularRecomputorEngine engine;
  loadEngine(engine, centerPoint, xLine1Point, xLine2Point);
  measurement = engine.measuredValue();
}

void Od3PointAngularDimRecomputor::composeBlockEntities(OdDimEntityList& list,
                                                        OdDimensionInfo& vars) {
  Od3PointAngularRecomputorEngine engine;
  loadEngine(engine, centerPoint, xLine1Point, xLine2Point);
  prepareArcText(engine, vars);
  // The arc and its end angles are derived from the arc definition point, so both calls follow
  // prepareArcText, which may have moved it, and precede composeOnArc, which reads the angles.
  engine.computeArcGeometry();
  engine.computeEndAngles();
  composeOnArc(engine, list, vars);
  // The points are read after composeOnArc because that call ends by choosing the arc definition
  // point; taken earlier, the block could hold the previous one.
  for (const OdGePoint3d& point : {engine.vertex, engine.xLine1Point, engine.xLine2Point,
                                   engine.arcDefinitionPoint})
    addDefinitionPoint(point, list);
}

void OdAngularDimRecomputorBase::addAngularExtensionLines(const OdAngularRecomputorEngine& engine,
                                                          OdDimEntityList& list,
                                                          const OdDimensionInfo& vars) const {
  addExtensionLine1(engine.xLine1Point, engine.dimLinePoint1, list, vars, 0.0,
                    engine.lineDirection1, 0.0);
  addExtensionLine2(engine.xLine2Point, engine.dimLinePoint2, list, vars, 0.0,
                    engine.lineDirection2, 0.0);
}

// Text moved by the user does not compete with the arrowheads for room, so the arrowheads are
// judged by arrowsFitAlone. With the arrowheads outside, the arc is not broken at the text either.
void OdAngularDimRecomputorBase::settleMovedText(OdAngularRecomputorEngine& engine,
                                                 const OdDimensionInfo&) {
  engine.computeFit(false, true, false);
  engine.arrowsInside = engine.arrowsFitAlone;
  if (!engine.arrowsInside) engine.lineBrokenAtText = false;
}

void Od2LineAngularDimRecomputor::settleMovedText(OdAngularRecomputorEngine& engine,
                                                  const OdDimensionInfo& vars) {
  if (vars.dimtmove != 0) return OdAngularDimRecomputorBase::settleMovedText(engine, vars);
  // The arc passes through the text: the fit is decided as for text at its default place.
  const OdGePoint3d kept = engine.textPosition;
  // The fit works on the engine that holds the user's position, so the position is saved before
  // the call and restored after it; only the fit decisions are kept.
  engine.fitTextAndArrows(vars.dimatfit, vars.dimtix);
  engine.textPosition = kept;
}

// Shared by the angular recomputors. The engine must arrive with its arc, end angles and text
// layout set. The text is settled first, because the gap, the arrowheads and the arc pieces all
// depend on it. Note that vars is changed on the way: dimsd1 and dimsd2 may be cleared, which
// affects the arrowheads added later.
void OdAngularDimRecomputorBase::composeOnArc(OdAngularRecomputorEngine& engine,
                                              OdDimEntityList& list, OdDimensionInfo& vars) {
  const bool arcLength = dimensionTypeCode() == 8;
  OdDbMTextPtr text = createMeasurementMText(vars);
  // Arrowheads: angular dimensions have no ticks; a tick-like arrow block has no size.
  const double common = scaled(vars, vars.dimasz);
  const double size1 = isTickArrow(arrowBlockOf(vars, 0)) ? 0.0 : common;
  const double size2 = isTickArrow(arrowBlockOf(vars, 1)) ? 0.0 : common;
  // A tick-like block gets size 0 at its own end, while the nominal size is still passed along;
  // the arcs outside the extension lines use that nominal size below.
  engine.setArrowheads(size1, size2, common, arrow1Flipped, arrow2Flipped);
  engine.dimtih = vars.dimtih;
  engine.dimtoh = vars.dimtoh;
  engine.dimtvp = vars.dimtvp;
  const double dimexe = scaled(vars, vars.dimexe);
  const OdInt16 tmove = vars.dimtmove;

  // The text.
  if (userTextPosition) {
    engine.userTextPosition = true;
    engine.textPosition = OdGePoint3d(textPosition.x, textPosition.y, 0.0);
    engine.textInside = false;
    if (!text.isNull()) {
      text->setLocation(engine.textPosition);
      if (textRotation != 0.0) {
        text->setDirection(composeRotatedHorizontal(engine.horizontalAxis, textRotation));
        engine.textRotation = composeMTextRotation(text.get());
        engine.textRotated = true;
      }
    }
    // This first measurement needs the location and any explicit rotation set above. The text is
    // measured again further down, once its final place and direction are known.
    engine.measureMainText(text.get(), false);
    engine.applyTextMovement(tmove, common, dimexe);
    settleMovedText(engine, vars);
    if (!text.isNull()) {
      // An explicit rotation wins over the direction found by the engine, here and for text at its
      // default place.
      text->setDirection(textRotation != 0.0
                             ? composeRotatedHorizontal(engine.horizontalAxis, textRotation)
                             : engine.textDirection);
      text->setLocation(engine.textPosition);
    }
  } else if (!text.isNull()) {
    // Default text starts at the middle of the arc, square to the bisector, which is the tangent
    // there. It is measured in that direction; an explicit rotation is applied afterwards and
    // handed to the engine as an angle.
    engine.textPosition = engine.arcMidPoint;
    text->setLocation(engine.textPosition);
    text->setDirection(odDimPerpendicular(engine.bisectorDirection));
    engine.textRotation = composeMTextRotation(text.get());
    engine.measureMainText(text.get(), false);
    if (textRotation != 0.0) {
      text->setDirection(composeRotatedHorizontal(engine.horizontalAxis, textRotation));
      engine.textRotation = composeMTextRotation(text.get());
      engine.textRotated = true;
    }
    engine.fitTextAndArrows(vars.dimatfit, vars.dimtix);
    engine.placeText(tmove, dimexe);
    text->setDirection(textRotation != 0.0
                           ? composeRotatedHorizontal(engine.horizontalAxis, textRotation)
                           : engine.textDirection);
    text->setLocation(engine.textPosition);
    // Only x and y are replaced. z carries the elevation that worldPoint needs at the end.
    textPosition.set(engine.textPosition.x, engine.textPosition.y, textPosition.z);
  } else {
    // Without text only the arrowheads have to fit. textInside is set so that the tests below for
    // text outside the extension lines do not apply.
    engine.measureMainText(nullptr, false);
    engine.computeFit(false, true, false);
    engine.textInside = true;
    engine.arrowsInside = engine.arrowsFitAlone;
    engine.lineBrokenAtText = false;
  }

  // The leader and the line to the text.
  if (engine.hasLeader) {
    addDimensionLine(engine.leaderPoints[2], engine.leaderPoints[1], list, vars);
    addDimensionLine(engine.leaderPoints[1], engine.leaderPoints[0], list, vars);
  }
  if (engine.hasLeaderSegment) addDimensionLine(engine.leaderStart, engine.leaderEnd, list, vars);
  if (!text.isNull()) {
    // Placing the text may have changed its location and direction, so it is measured again before
    // computeTextBreak uses it; a break based on the first measurement could miss the text.
    engine.measureMainText(text.get(), true);
    engine.textRotation = composeMTextRotation(text.get());
  } else {
    engine.lineBrokenAtText = false;
  }
  engine.computeTextBreak(true);

  addAngularExtensionLines(engine, list, vars);

  // The dimension arc, its pieces outside the extension lines and the arrowheads.
  bool noArc = vars.dimsd1 && vars.dimsd2 && !engine.textInside;
  engine.resolveArrowInward();
  engine.computeArrowDirections();
  engine.computeOutsideArrowArcs(common, vars.dimsoxd);
  // With the arrowheads outside, the arc between the extension lines needs DIMTOFL. Placement 1
  // then makes it run unbroken. User-placed text with DIMTMOVE 2 is exempt, except in an arc
  // length dimension, so there the arc stays even with DIMTOFL off.
  if (!engine.arrowsInside && (arcLength || !userTextPosition || tmove != 2)) {
    if (vars.dimtofl)
      engine.textPlacement = 1;
    else
      noArc = true;
  }
  // Must come after the tests above: text on a leader leaves the arc free, so the arc is drawn in
  // one piece whatever set noArc before.
  if (tmove == 1 && (engine.hasLeaderSegment || engine.hasLeader)) {
    noArc = false;
    engine.textPlacement = 1;
  }
  engine.computeArcEndsAfterArrows();
  engine.computeTextGapAngles();
  // Angles from the engine may run past 2 pi. A piece from 5.5 to 7.0 is passed on as 5.5 to about
  // 0.717, which is the same counterclockwise arc.
  const auto arcPiece = [&](double from, double to) {
    addArc(engine.arcCenter, engine.arcRadius, composeArcAngle(from), composeArcAngle(to), list,
           vars);
  };
  if (engine.hasArrow1OutsideArc && !vars.dimsd1)
    arcPiece(engine.arrow1OutsideArc.start, engine.arrow1OutsideArc.end);
  if (engine.hasArrow2OutsideArc && !vars.dimsd2)
    arcPiece(engine.arrow2OutsideArc.start, engine.arrow2OutsideArc.end);
  const double s = engine.startAngle, e = engine.endAngle;
  const double s1 = engine.arcStartAfterArrow, e1 = engine.arcEndAfterArrow;
  const double g1 = engine.textGapLowerAngle, g2 = engine.textGapUpperAngle;
  if (!noArc) {
    if ((vars.dimsd1 || vars.dimsd2) && engine.textInside) {
      // Half the arc is suppressed: the other half runs from its arrowhead to the text, up to
      // the gap when the arc is broken there, else to the text's middle.
      const double middle = odDimAngleOf(engine.textPosition - engine.arcCenter);
      // With the first half suppressed the piece starts at the upper side of the gap (g2) and ends
      // at the second arrowhead (e1). The other case mirrors it, from s1 to g1.
      if (vars.dimsd1 && !vars.dimsd2)
        arcPiece(engine.textPlacement == 2 ? g2 : middle, e1);
      else if (vars.dimsd2 && !vars.dimsd1)
        arcPiece(s1, engine.textPlacement == 2 ? g1 : middle);
    } else if (engine.textPlacement == 2) {
      arcPiece(s1, g1);
      arcPiece(g2, e1);
    } else if (engine.arrowsInside) {
      // With the arrowheads inside, the arc stops where they begin. With them outside, it runs the
      // full way from s to e, up to the extension lines.
      arcPiece(s1, e1);
    } else {
      arcPiece(s, e);
    }
    // An arc drawn past outside text cancels the suppression of both halves, so the two tests
    // below add both arrowheads. This must therefore stay before them, and after the outside arcs,
    // which still obey the original settings.
    if (!engine.textInside && engine.textPlacement == 1 && (arcLength || !userTextPosition))
      vars.dimsd1 = vars.dimsd2 = false;
  }
  // DIMSOXD drops arrowheads that lie outside the extension lines; those inside are not affected
  // by it.
  if (engine.arrowsInside || !vars.dimsoxd) {
    if (!vars.dimsd1) addFirstArrowhead(engine.arrow1Tip, engine.arrow1Direction, list, vars);
    if (!vars.dimsd2) addSecondArrowhead(engine.arrow2Tip, engine.arrow2Direction, list, vars);
  }

  if (!text.isNull()) addMeasurementTexts(engine, text, OdDbMTextPtr(), list, vars);
  addTextCompanions(engine, text.get(), list, vars);
  if (!arcLength && userTextPosition && hasExtensionArc && engine.computeTextExtensionArc(tmove))
    arcPiece(engine.textExtensionStartAngle, engine.textExtensionEndAngle);

  // The final arc point goes back into the member in world coordinates, where storeDimensionParams
  // and the definition points of the two-line dimension pick it up.
  engine.chooseArcDefinitionPoint();
  arcPoint = worldPoint(OdGePoint3d(engine.arcDefinitionPoint.x, engine.arcDefinitionPoint.y,
                                    textPosition.z));
  // The attachment is changed last, since all the steps above place and measure the text with the
  // one it was created with. Values outside the nine MText attachments leave the text as it is.
  if (!text.isNull() && attachment >= 1 && attachment <= 9)
    text->setAttachmentKeepPosition(attachment);
}

// ---- two lines ----

void Od2LineAngularDimRecomputor::fetchDimensionParams(const OdDbDimension* dimension,
                                                       const OdDimensionInfo& vars) {
  OdDimRecomputor::fetchDimensionParams(dimension, vars);
  const OdDb2LineAngularDimension* angular = odDimAsKind<OdDb2LineAngularDimension>(dimension);
  const OdDb2LineAngularDimensionImpl* record = OdDb2LineAngularDimensionImpl::getImpl(angular);
  line1Start = record->m_xLine1Start;
  line1End = record->m_xLine1End;
  line2Start = record->m_xLine2Start;
  // Here the common defining point is an end of the second line. The arc point has a field of its
  // own, so storing writes m_arcPoint and not m_definingPoint.
  line2End = record->m_definingPoint;
  arcPoint = record->m_arcPoint;
  hasExtensionArc = odDimHasAngularExtensionArc(dimension);
}

void Od2LineAngularDimRecomputor::storeDimensionParams(OdDbDimension* dimension) const {
  OdDimRecomputor::storeDimensionParams(dimension);
  const OdDb2LineAngularDimension* angular = odDimAsKind<OdDb2LineAngularDimension>(dimension);
  OdDb2LineAngularDimensionImpl::getImpl(angular)->m_arcPoint = arcPoint;
}

// Finds the vertex and the two arms, counterclockwise from arm1 to arm2, of the sector that holds
// the arc point. Two crossing lines form four sectors. The arms are first brought to the one of at
// most 90 degrees, then the others are tried. swaps counts the exchanges, so that a caller can
// tell which line an arm came from.
OdDimTwoLineArms Od2LineAngularDimRecomputor::resolveAngleArms() const {
  const OdGePoint3d p10 = flatPlanePoint(line2End), p15 = flatPlanePoint(line2Start),
                    p13 = flatPlanePoint(line1Start), p14 = flatPlanePoint(line1End),
                    p16 = flatPlanePoint(arcPoint);
  OdDimTwoLineArms arms;
  arms.arm1 = p15 - p10;
  arms.arm2 = p14 - p13;
  if (!odDimIntersectLines(p10, arms.arm1, p13, arms.arm2, arms.center)) {
    const OdGeTol& tol = OdGeContext::gTol;
    // Lines without an intersection still need a centre. P14 serves when it coincides with an end
    // of the other line, and P13 in the remaining cases, whether or not it is a shared end.
    arms.center = p10.isEqualTo(p14, tol) || p15.isEqualTo(p14, tol) ? p14 : p13;
  }
  arms.center.z = 0.0;
  arms.radius = arms.center.distanceTo(p16);
  OdGeVector3d h = p16 - arms.center;
  OdGeVector3d& w1 = arms.arm1;
  OdGeVector3d& w2 = arms.arm2;
  if (odDimCcwAngle(w1, w2) > OdaPI) {
    std::swap(w1, w2);
    ++arms.swaps;
  }
  // Reversing one arm turns an obtuse sector into its supplement. Arms at 0 and 120 degrees become
  // 120 and 180, a sector of 60 degrees, still counterclockwise.
  if (odDimCcwAngle(w1, w2) > OdaPI / 2.0) {
    w1 = -w1;
    std::swap(w1, w2);
    ++arms.swaps;
  }
  // A point on a line is nudged off it before the sector is chosen.
  const auto along = [](const OdGeVector3d& u, const OdGeVector3d& v) {
    // The cross product is compared with the product of the lengths, so the test depends on the
    // angle and not on the drawing's scale. A zero vector does not count as lying along a line.
    const double scale = std::hypot(u.x, u.y) * std::hypot(v.x, v.y);
    return scale > 0.0 && std::fabs(u.x * v.y - u.y * v.x) <= 1e-10 * scale;
  };
  // On a line, two neighbouring sectors would both accept the point. The nudge of 0.01 radian
  // touches only h; the centre and radius were already taken from the true point.
  if (along(h, w1))
    h = odDimTurned(h, -0.01);
  else if (along(h, w2))
    h = odDimTurned(h, 0.01);
  const auto inSector = [&]() {
    // Both cross products are non-negative when h lies counterclockwise of w1 and clockwise of w2.
    // That is sufficient because each sector tried is narrower than a half turn. A zero h passes
    // at once and keeps the first sector.
    return w1.x * h.y - w1.y * h.x >= 0.0 && h.x * w2.y - h.y * w2.x >= 0.0;
  };
  if (!inSector()) {
    // With arms at 0 and 60 degrees the sectors are tried as 0 to 60, 180 to 240, 240 to 360 and
    // 60 to 180. An arc point at 100 degrees ends in the last one, which measures 120 degrees.
    w1 = -w1;
    w2 = -w2;
    if (!inSector()) {
      w1 = -w1;
      std::swap(w1, w2);
      ++arms.swaps;
      if (!inSector()) {
        w1 = -w1;
        w2 = -w2;
      }
    }
  }
  return arms;
}

void Od2LineAngularDimRecomputor::computeMeasurement(const OdDimensionInfo&) {
  const OdDimTwoLineArms arms = resolveAngleArms();
  const OdGeVector3d& a = arms.arm1;
  const OdGeVector3d& b = arms.arm2;
  // The arm lengths cancel out, and the absolute value makes the order of the arms irrelevant. The
  // result lies between 0 and pi: arms at 60 and 180 degrees give atan2(0.866, -0.5), about 2.094.
  measurement = std::atan2(std::fabs(a.x * b.y - a.y * b.x), a.x * b.x + a.y * b.y);
}

void Od2LineAngularDimRecomputor::addTwoLineDefinitionPoints(OdDimEntityList& list) const {
  for (const OdGePoint3d& point : {arcPoint, line2Start, line1Start, line1End, line2End})
    addDefinitionPoint(flatPlanePoint(point), list);
}

void Od2LineAngularDimRecomputor::composeBlockEntities(OdDimEntityList& list,
                                                       OdDimensionInfo& vars) {
  OdDimTwoLineArms arms = resolveAngleArms();
  const double zeroLength = OdGeContext::gTol.equalPoint();
  // A line of no length has no direction to normalize below, so the block then holds just the
  // definition points.
  if (arms.arm1.length() <= zeroLength || arms.arm2.length() <= zeroLength)
    return addTwoLineDefinitionPoints(list);
  const OdGePoint3d p10 = flatPlanePoint(line2End), p15 = flatPlanePoint(line2Start),
                    p13 = flatPlanePoint(line1Start), p14 = flatPlanePoint(line1End);
  const OdGePoint3d& c = arms.center;
  const OdGePoint3d text0(textPosition.x, textPosition.y, 0.0);
  double r = arms.radius;
  // The arc has to pass through the user's text with DIMTMOVE 0, so the radius is taken from the
  // text and not from the arc point.
  if (userTextPosition && vars.dimtmove == 0) r = c.distanceTo(text0);
  // Arm 1 belongs to the line through P10 and P15, arm 2 to the one through P13 and P14.
  if (arms.swaps % 2 == 1) std::swap(arms.arm1, arms.arm2);

  Od2LineAngularRecomputorEngine engine;
  engine.vertex = c;
  engine.arcCenter = c;
  engine.arcRadius = r;
  engine.arcDefinitionPoint = flatPlanePoint(arcPoint);
  engine.startAngle = odDimAngleOf(arms.arm1);
  engine.endAngle = odDimAngleOf(arms.arm2);
  engine.dimLinePoint1 = c + arms.arm1.normal() * r;
  engine.dimLinePoint2 = c + arms.arm2.normal() * r;
  // Each line's extension line starts at the end of the line nearer to the arc, or at the
  // vertex; an arc end on the line itself needs none.
  const auto origin = [&](const OdGePoint3d& end, const OdGePoint3d& a, const OdGePoint3d& b,
                          bool& needed) {
    // The arc end is on the segment when its distances to both ends add up to the segment's
    // length. On a line from 0 to 10, an end at 4 gives 4 + 6 - 10 = 0 and needs no extension
    // line; an end at 12 gives 12 + 2 - 10 = 4 and does.
    if (std::fabs(b.distanceTo(end) + a.distanceTo(end) - a.distanceTo(b)) < 1e-6) {
      needed = false;
      // The engine still needs a point on the line, so the end on the arc end's side of the vertex
      // is returned.
      return (end - c).dotProduct(a - c) > 0.0 ? a : b;
    }
    // The vertex wins when the arc end lies on its far side. For a line from 5 to 10 with the
    // vertex at 0 and an arc end at -3, the distances are 8, 13 and 3.
    return odNearestOfThree(end, a, b, c);
  };
  engine.xLine1Point = origin(engine.dimLinePoint1, p10, p15, engine.extensionLine1Needed);
  engine.xLine2Point = origin(engine.dimLinePoint2, p13, p14, engine.extensionLine2Needed);
  planeDirections(engine.horizontalAxis, engine.verticalAxis);
  engine.setTextLayout(vars.dimjust, vars.dimtad, scaled(vars, vars.dimgap));
  createInspectionTexts(vars, engine);
  // Either the side directions follow from the arc as loaded, or the arc is led through the user's
  // text and the moved arc point is written back at the text's elevation.
  if (!userTextPosition || vars.dimtmove != 0) {
    engine.computeSideDirections();
  } else {
    engine.textPosition = text0;
    engine.arcPointFromTextPosition();
    arcPoint = worldPoint(OdGePoint3d(engine.arcDefinitionPoint.x, engine.arcDefinitionPoint.y,
                                      textPosition.z));
  }
  composeOnArc(engine, list, vars);
  // Runs last because composeOnArc updates arcPoint, which is the first point added here.
  addTwoLineDefinitionPoints(list);
}

void Od2LineAngularDimRecomputor::addAngularExtensionLines(
    const OdAngularRecomputorEngine& base, OdDimEntityList& list,
    const OdDimensionInfo& vars) const {
  // The cast holds because composeBlockEntities of this class passes its own two-line engine to
  // composeOnArc, which hands it on to this override.
  const auto& engine = static_cast<const Od2LineAngularRecomputorEngine&>(base);
  // The line through P10 and P15 always gets extension line 1, whichever side it is now.
  const bool swapped = engine.linesSwapped;
  if (swapped ? engine.extensionLine2Needed : engine.extensionLine1Needed)
    addExtensionLine1(swapped ? engine.xLine2Point : engine.xLine1Point,
                      swapped ? engine.dimLinePoint2 : engine.dimLinePoint1, list, vars, 0.0,
                      swapped ? engine.lineDirection2 : engine.lineDirection1, 0.0);
  if (swapped ? engine.extensionLine1Needed : engine.extensionLine2Needed)
    addExtensionLine2(swapped ? engine.xLine1Point : engine.xLine2Point,
                      swapped ? engine.dimLinePoint1 : engine.dimLinePoint2, list, vars, 0.0,
                      swapped ? engine.lineDirection1 : engine.lineDirection2, 0.0);
}
