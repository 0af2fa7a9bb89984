// The blocks of radius and diameter dimensions, after the radial engine: the recomputor feeds
// the engine, calls it in its fixed order and makes the lines, arrowheads, text, centre mark,
// extension arc and definition points from its results.
#include <cmath>
#include "db/annotation/dimensions/OdDbDiametricDimension.h"
#include "db/annotation/dimensions/OdDbRadialDimension.h"
#include "dimrecompute/OdRadialDimRecomputors.h"
#include "dimrecompute/OdRadialRecomputorEngine.h"
#include "platform/ge/OdGe.h"

// The base class stores its part first. A leader length that placed the text is cleared here,
// because the stored text position now says the same thing and the flag marks it as the user's;
// keeping both would describe the text twice. The chord point is written for a radius alone, since
// composeBlockEntities moves it just there.
void OdRadialDimRecomputor::storeDimensionParams(OdDbDimension* dimension) const {
  OdDimRecomputor::storeDimensionParams(dimension);
  OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(dimension);
  if (OdDbRadialDimension* radial = OdDbRadialDimension::cast(dimension).get()) {
    if (chordPointMoved) OdDbRadialDimensionImpl::getImpl(radial)->m_chordPoint = chordPoint;
    if (textPositionChanged) OdDbRadialDimensionImpl::getImpl(radial)->m_leaderLength = 0.0;
  } else if (OdDbDiametricDimension* diametric = OdDbDiametricDimension::cast(dimension).get()) {
    if (textPositionChanged) OdDbDiametricDimensionImpl::getImpl(diametric)->m_leaderLength = 0.0;
  }
  if (textPositionChanged) record->m_flags |= OdDbDimensionImpl::kTextAtUserPosition;
}

// Feeds the engine, then takes one of two routes: the fit and default position, or the text
// position already given by the user or the leader length. Both leave their results in engine
// fields, from which the entities are added to the list.
void OdRadialDimRecomputor::composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) {
  // Set-up.
  OdRadialRecomputorEngine engine;
  engine.xLine1Point = farPoint;
  engine.xLine2Point = chordPoint;
  engine.textAnchorPoint = OdGePoint3d(textPosition.x, textPosition.y, 0.0);
  engine.leaderLength = leaderLength;
  // The points must be set before this call, and D and C are read back after it, so the geometry
  // below is in the dimension's plane.
  engine.transformToPlane(toPlane());
  planeDirections(engine.horizontalAxis, engine.verticalAxis);
  engine.isRadial = !isDiameter();
  const OdDbObjectId block1 = arrowBlockOf(vars, 0), block2 = arrowBlockOf(vars, 1);
  const double tick = scaled(vars, vars.dimtsz);
  const bool ticks = std::fabs(tick) > 1e-10;
  double size1 = scaled(vars, vars.dimasz), size2 = size1, common = size1;
  // A tick takes no length from the line, so its size is 0 and the line runs right to the tip.
  if ((ticks && block1.isNull()) || isTickArrow(block1)) size1 = 0.0;
  if ((ticks && block2.isNull()) || isTickArrow(block2)) size2 = 0.0;
  // With ticks of 0.5 the common size is 1.0, the extent of a tick along the line.
  if (ticks && (block1.isNull() || block2.isNull())) common = 2.0 * tick;
  // Half the slanted stroke: 0.5 / cos 45° = 0.707, which reaches 0.5 along the line and 0.5
  // across it on either side of the tip.
  const double tickHalf = tick / std::cos(OdaPI / 4.0);
  engine.setArrowheads(size1, size2, common, arrow1Flipped, arrow2Flipped);
  engine.dimtih = vars.dimtih;
  engine.dimtoh = vars.dimtoh;
  engine.dimtvp = vars.dimtvp;
  // These are copies. The engine may reuse xLine1Point as the end of a line piece, and xLine2Point
  // may move with the text, so D and C keep the starting values.
  const OdGePoint3d D = engine.xLine1Point, C = engine.xLine2Point;
  const OdGeVector3d dc = C - D;
  // Coincident points give no direction to normalize, so the horizontal axis stands in.
  engine.radialDirection = dc.length() <= 1e-10 ? engine.horizontalAxis : dc.normal();
  engine.fitRule = vars.dimatfit;
  OdGeVector3d rotatedDirection = engine.horizontalAxis;
  rotatedDirection.rotateBy(textRotation, OdGeVector3d::kZAxis);
  OdDbMTextPtr text = createMeasurementMText(vars);
  if (!text.isNull() && textRotation != 0.0) {
    text->setDirection(rotatedDirection);
    engine.textRotated = true;
    engine.textRotation = textRotation;
  }
  const OdDbMTextPtr lower = splitMeasurementText(engine, text.get(), vars);
  if (!text.isNull()) {
    engine.measureMainText(text.get(), false);
    if (!lower.isNull()) engine.measureSecondText(lower.get());
  }
  double gap = scaled(vars, vars.dimgap);
  // A negative DIMGAP asks for a frame round the text; with split text the sign is dropped and
  // just the spacing stays.
  if (!lower.isNull()) gap = std::fabs(gap);
  engine.setTextLayout(vars.dimjust, vars.dimtad, gap);
  createInspectionTexts(vars, engine);
  // A diameter runs from D to C, so D (0,0) and C (10,0) give centre (5,0) and radius 5. For a
  // radius D is the centre itself, and the same points give radius 10.
  engine.circleCenter = isDiameter() ? D + (C - D) / 2.0 : D;
  engine.circleRadius = engine.circleCenter.distanceTo(C);
  engine.textMovementRule = vars.dimtmove;
  engine.forceTextInside = vars.dimtix;
  const double dimexe = scaled(vars, vars.dimexe);
  const bool arcWanted = hasExtensionArc && !vars.dimse1;

  // Text position and leader.
  bool atUserPosition = userTextPosition;
  // A leader length counts only while the text has no user position. Once it has placed the text,
  // the dimension goes down the user-position route below, and storeDimensionParams makes that
  // permanent.
  if (std::fabs(engine.leaderLength) > 1e-10 && !atUserPosition && engine.mainTextBox.isValid() &&
      !text.isNull()) {
    engine.placeTextByLeaderLength();
    textPositionChanged = true;
    atUserPosition = true;
  }
  engine.userTextPosition = atUserPosition;
  if (!atUserPosition) {
    engine.fitRadialTextAndArrows(vars.dimtmove, vars.dimatfit, vars.dimtix, vars.dimtofl);
    engine.computeDefaultTextPosition();
    engine.buildRadialLines(vars.dimtofl);
  } else {
    if (!isDiameter() && vars.dimtmove == 0 && vars.dimatfit != 3 && !engine.textRotated) {
      // The chord point follows the user's text round the circle unless the text lies level.
      engine.textAlongRadialLine(vars.dimtmove);
      if (!engine.textHorizontal) {
        OdGeVector3d toText = engine.textAnchorPoint - engine.circleCenter;
        if (toText.length() > 1e-10) {
          toText.normalize();
          // Keeps the chord point on its own half of the circle. With centre (0,0), C (10,0) and
          // text at (-3,4), the direction (-0.6,0.8) is turned to (0.6,-0.8) and the chord point
          // becomes (6,-8).
          if ((C - engine.circleCenter).dotProduct(toText) < 0.0) toText = -toText;
          const OdGePoint3d moved = engine.circleCenter + toText * engine.circleRadius;
          engine.xLine2Point = moved;
          const OdGeVector3d along = moved - engine.circleCenter;
          engine.radialDirection = along.length() <= 1e-10 ? engine.horizontalAxis : along.normal();
          // The dimension's chord point is in world coordinates, so the moved point is converted
          // back, with its old height above the plane.
          chordPoint = worldPoint(OdGePoint3d(moved.x, moved.y, planePoint(chordPoint).z));
          chordPointMoved = true;
        }
      }
    }
    // This sets the attach point and the inside test that applyTextMovement reads, so it has to
    // come first. With DIMTMOVE 2 it also finishes the lines and arrowheads, and the next two
    // calls are left out.
    engine.placeUserText(vars.dimtmove);
    if (vars.dimtmove != 2) {
      engine.applyTextMovement(vars.dimtmove, common, dimexe);
      // Comes last because it may shift the arrow tip and the outer line that applyTextMovement
      // has just set.
      engine.adjustForArcExtension(vars.dimtofl, arcWanted, extensionArcStart, extensionArcEnd);
    }
    textPositionChanged = textPositionChanged || vars.dimtmove != 2;
  }
  engine.buildFlippedArrowLines();
  // C still holds the chord point from before any move, so a radius derives it again from the
  // current radial direction.
  const OdGePoint3d chordInPlane =
      isDiameter() ? C : engine.circleCenter + engine.radialDirection * engine.circleRadius;

  // Dimension line.
  const bool suppressed = vars.dimsd2 && (!isDiameter() || vars.dimsd1);
  if (!suppressed) {
    if (engine.hasLeaderSegment) addDimensionLine(engine.leaderStart, engine.leaderEnd, list, vars);
    if (engine.hasOuterLine)
      addDimensionLine(engine.outerLineStart, engine.outerLineEnd, list, vars);
    if (engine.hasInnerLine)
      addDimensionLine(engine.innerLineStart, engine.innerLineEnd, list, vars);
    if (engine.hasFlipLine) addDimensionLine(engine.flipLineStart, engine.flipLineEnd, list, vars);
    // textPlacement counts the extra line pieces: 0 draws none, 1 the first, 2 both.
    if (engine.textPlacement >= 1)
      addDimensionLine(engine.dimLinePoint1, engine.xLine1Point, list, vars);
    if (engine.textPlacement == 2)
      addDimensionLine(engine.dimLinePoint2, engine.xLine2Point, list, vars);
  }
  // DIMTOFL draws the line between the arrow tips when the text is outside. The textPlacement test
  // keeps it from lying over pieces already added.
  if (vars.dimtofl &&
      ((!engine.textInside && !engine.textNearerDefinitionPoint && engine.textPlacement == 0 &&
        !vars.dimsd1) ||
       (isDiameter() && !suppressed && engine.textPlacement == 0 && !engine.textInside)))
    addDimensionLine(engine.arrow2Tip, engine.arrow1Tip, list, vars);

  // Text.
  if (!text.isNull()) {
    text->setDirection(engine.textRotated ? rotatedDirection : engine.textDirection);
    text->setLocation(engine.textPosition);
    addMeasurementTexts(engine, text, lower, list, vars);
  }

  // Arrowheads: a tick for a missing block when DIMTSZ asks for ticks.
  const auto arrowAt = [&](const OdGePoint3d& tip, const OdGeVector3d& direction,
                           const OdDbObjectId& block) {
    if (block.isNull() && ticks) {
      OdGeVector3d slant = direction.length() > 1e-10 ? direction.normal() : direction;
      slant.rotateBy(OdaPI / 4.0, OdGeVector3d::kZAxis);
      addDimensionLine(tip + slant * tickHalf, tip - slant * tickHalf, list, vars);
    } else {
      addArrowhead(tip, direction, list, vars, block);
    }
  };
  // The second tip, at the definition point end, gets an arrowhead only when a diameter's line
  // crosses the circle. It uses the first block, and the chord end uses the second.
  if (isDiameter() && engine.lineAcrossCircle && !(vars.dimsd1 && vars.dimsd2))
    arrowAt(engine.arrow2Tip, engine.arrow2Direction, block1);
  if (isDiameter() ? !(vars.dimsd1 && vars.dimsd2) : !vars.dimsd2)
    arrowAt(engine.arrow1Tip, engine.arrow1Direction, block2);

  // Centre mark, when the line stays out of the circle.
  if (!engine.textInside && !engine.arrowsInside && !engine.lineAcrossCircle && !vars.dimtofl)
    addCenterMark(engine.circleCenter, engine.circleRadius, list, vars);

  // Extension arc.
  if (arcWanted && engine.computeExtensionArc(extensionArcStart, extensionArcEnd, dimexe,
                                              scaled(vars, vars.dimexo))) {
    // An arc that passes the zero angle can come back beyond a full turn: 6.5 becomes about 0.217.
    const double start = engine.extensionArcStartAngle, end = engine.extensionArcEndAngle;
    addArc(engine.circleCenter, engine.circleRadius, start > Oda2PI ? start - Oda2PI : start,
           end > Oda2PI ? end - Oda2PI : end, list, vars);
    // list.back() is the arc just added, so nothing may be appended between addArc and these two
    // lines.
    list.back()->setColor(vars.dimclre);
    if (!extLine1Linetype.isNull()) list.back()->setLinetypeId(extLine1Linetype);
  }

  // Definition points; the text position written back.
  if (!text.isNull() && attachment >= 1 && attachment <= 9)
    text->setAttachmentKeepPosition(attachment);
  // User-placed text stores its anchor, which may differ from the drawn position when the text is
  // lifted off its line. The z value is left as it was.
  const OdGePoint3d written = atUserPosition ? engine.textAnchorPoint : engine.textPosition;
  textPosition.set(written.x, written.y, textPosition.z);
  addDefinitionPoint(chordInPlane, list);
  addDefinitionPoint(D, list);
}
