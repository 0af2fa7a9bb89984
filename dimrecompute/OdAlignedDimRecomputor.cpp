/*
 * Turns a stored aligned or rotated dimension into the lines, arrowheads, texts and points of its
 * block. The fetching methods copy the record into members, adjustDefinitionPoints and
 * computeMeasurement derive the line point and the measured value from them, and
 * composeBlockEntities builds the entities. Composing runs in fixed steps that share one
 * Composition, whose engine holds the geometry in the dimension's plane: later steps read the fit
 * flags, tips and break points that earlier steps left there. The measured points and the line
 * point are kept in world coordinates and pass through planePoint and worldPoint.
 */
#include "dimrecompute/OdAlignedDimRecomputor.h"
#include <cmath>
#include "db/annotation/dimensions/OdDbAlignedDimension.h"
#include "db/annotation/dimensions/OdDbDimStyleXdata.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "dimrecompute/OdAlignedRecomputorEngine.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

// Reads either kind of record, since the rotated recomputor calls this too; the two record classes
// are tried one after the other, and a dimension of neither kind throws.
void OdAlignedDimRecomputor::fetchDimensionParams(const OdDbDimension* dimension,
                                                  const OdDimensionInfo& vars) {
  OdDimRecomputor::fetchDimensionParams(dimension, vars);
  if (const OdDbAlignedDimension* aligned = OdDbAlignedDimension::cast(dimension).get()) {
    const OdDbAlignedDimensionImpl* record = OdDbAlignedDimensionImpl::getImpl(aligned);
    xLine1Point = record->m_xLine1Point;
    xLine2Point = record->m_xLine2Point;
  } else if (const OdDbRotatedDimension* rotated = OdDbRotatedDimension::cast(dimension).get()) {
    const OdDbRotatedDimensionImpl* record = OdDbRotatedDimensionImpl::getImpl(rotated);
    xLine1Point = record->m_xLine1Point;
    xLine2Point = record->m_xLine2Point;
  } else {
    throw OdError_NotThatKindOfClass(dimension->isA()->name(),
                                     OdDbAlignedDimension::desc()->name());
  }
  const OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(dimension);
  dimLinePoint = record->m_definingPoint;
  oblique = record->obliqueAngle();
  // A non-finite or absurdly large angle would spoil the later rotations, so it counts as no
  // oblique angle.
  if (!std::isfinite(oblique) || std::fabs(oblique) > 1e17) oblique = 0.0;
  hasJag = odDimHasJagPosition(dimension);
  if (hasJag) jagPosition = odDimJagPosition(dimension);
  const double factor = odDimJagHeightFactor(dimension);
  // A factor that is zero, negative or not a number fails the comparison and gives 1.5.
  jagHeightFactor = factor > 0.0 ? factor : 1.5;
}

void OdRotatedDimRecomputor::fetchDimensionParams(const OdDbDimension* dimension,
                                                  const OdDimensionInfo& vars) {
  const OdDbRotatedDimension* rotated = odDimAsKind<OdDbRotatedDimension>(dimension);
  rotation = OdDbRotatedDimensionImpl::getImpl(rotated)->m_rotation;
  if (!std::isfinite(rotation)) rotation = 0.0;
  OdAlignedDimRecomputor::fetchDimensionParams(dimension, vars);
  // The bound is tighter here than the 1e17 of the base class: an angle of 1e12 passes there and
  // is cleared here.
  if (std::fabs(oblique) > 1e10) oblique = 0.0;
}

// On top of what the base class stores, this writes only the dimension line point; the measured
// points and the angles are input and are not written here.
void OdAlignedDimRecomputor::storeDimensionParams(OdDbDimension* dimension) const {
  OdDimRecomputor::storeDimensionParams(dimension);
  OdDbDimensionImpl::getImpl(dimension)->m_definingPoint = dimLinePoint;
}

// Slides the line point along the dimension line to where that line meets the second extension
// line. With measured points (0,0) and (10,0) and a line point (3,5), the extension line runs
// along x = 10 and the result is (10,5).
void OdAlignedDimRecomputor::adjustDefinitionPoints(const OdDimensionInfo& vars) {
  OdGePoint3d p1 = planePoint(xLine1Point), p2 = planePoint(xLine2Point),
              d = planePoint(dimLinePoint);
  // With DIMTMOVE 0 a user-placed text decides where the line lies, so the point is left for the
  // composing steps to set.
  if (userTextPosition && vars.dimtmove == 0) return;
  // Coinciding points give the line no direction, so the point stays as it is.
  if (p1.isEqualTo(p2)) return;
  OdGeVector3d perp = OdGeVector3d::kZAxis.crossProduct(p1 - p2);
  if (perp.isZeroLength()) return;
  // The oblique angle is measured from the dimension line, so 90 degrees means no turn and 60
  // degrees turns the perpendicular by -30.
  if (std::fabs(oblique) > 1e-10) perp.rotateBy(oblique - OdaPI / 2.0, OdGeVector3d::kZAxis);
  OdGePoint3d meet;
  if (!odDimIntersectLines(p2, perp, d, p1 - p2, meet)) return;
  // The point keeps its own height above the plane, whatever height the intersection was given.
  meet.z = d.z;
  dimLinePoint = worldPoint(meet);
}

// The same slide as for the aligned dimension, but the line's direction comes from the rotation
// and not from the measured points, so coinciding points need no test.
void OdRotatedDimRecomputor::adjustDefinitionPoints(const OdDimensionInfo&) {
  OdGePoint3d p2 = planePoint(xLine2Point), d = planePoint(dimLinePoint);
  const double z = d.z;
  p2.z = d.z = 0.0;
  OdGeVector3d ext = OdGeVector3d::kYAxis;
  // The Y axis turned by rotation - (90 - oblique) degrees points at rotation + oblique: with
  // rotation 30 and oblique 60 the extension line runs at 90 degrees.
  ext.rotateBy(std::fabs(oblique) > 1e-10 ? rotation - (OdaPI / 2.0 - oblique) : rotation,
               OdGeVector3d::kZAxis);
  OdGeVector3d dir = OdGeVector3d::kXAxis;
  dir.rotateBy(rotation, OdGeVector3d::kZAxis);
  OdGePoint3d meet;
  if (!odDimIntersectLines(p2, ext, d, dir, meet)) return;
  meet.z = z;
  dimLinePoint = worldPoint(meet);
}

void OdAlignedDimRecomputor::computeMeasurement(const OdDimensionInfo&) {
  OdGePoint3d p1 = planePoint(xLine1Point), p2 = planePoint(xLine2Point);
  // Heights are dropped, so the length is measured in the dimension's plane: (0,0,0) and (3,4,12)
  // give 5 times linearFactor.
  p1.z = p2.z = 0.0;
  measurement = p1.distanceTo(p2) * linearFactor;
}

void OdRotatedDimRecomputor::computeMeasurement(const OdDimensionInfo&) {
  OdGePoint3d p1 = planePoint(xLine1Point), p2 = planePoint(xLine2Point);
  const OdGeVector3d v(p1.x - p2.x, p1.y - p2.y, 0.0);
  const OdGeVector3d across(-std::sin(rotation), std::cos(rotation), 0.0);
  // The cross product with the direction across the line leaves the part along the line. For
  // points (0,0) and (3,4), rotation 0 gives 3 and rotation 90 degrees gives 4, before
  // linearFactor is applied.
  measurement = std::fabs(across.crossProduct(v).z) * linearFactor;
}

// What the steps of composing an aligned dimension's block hand on to one another.
struct OdAlignedDimRecomputor::Composition {
  OdAlignedRecomputorEngine engine;
  OdDbMTextPtr text, lower;  // the measurement and the part below its split
  double gap = 0.0;
  double tick = 0.0, tickHalf = 0.0;
  bool ticks = false;
  // size1 and size2 are zero at an end without a real arrowhead; common keeps the nominal size, or
  // twice the tick, for the spacing that still needs one.
  double size1 = 0.0, size2 = 0.0, common = 0.0;  // arrowhead sizes
  double dimexe = 0.0;
  // Set when the piece of line leading to a text outside must not be drawn.
  bool suppressLineToText = false;
  bool noLine = false;
  // The dimension line suppressions as the style gives them, before the outside arrowheads
  // change them.
  bool localSd1 = false, localSd2 = false;
};

// The order matters: placing the text may move the dimension line, so the line point is taken from
// the engine only afterwards, and the arrowheads read the suppressions and the textPlacement that
// addDimensionLines settles. The caller's vars may come back with dimsd1 and dimsd2 cleared.
void OdAlignedDimRecomputor::composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) {
  Composition c;
  setUpComposition(c, vars);
  placeMeasurementText(c, vars);
  // The dimension-line point: where the line meets the second extension line.
  dimLinePoint =
      worldPoint(OdGePoint3d(c.engine.dimLinePoint2.x, c.engine.dimLinePoint2.y, textPosition.z));
  addLeaderLines(c, list, vars);
  addExtensionLines(c, list, vars);
  addDimensionLines(c, list, vars);
  addArrowheads(c, list, vars);
  addTextsAndDefinitionPoints(c, list, vars);
}

// The engine set up from the points, the text made and split, the arrowhead and tick sizes.
void OdAlignedDimRecomputor::setUpComposition(Composition& c, OdDimensionInfo& vars) {
  c.engine.xLine1Point = xLine1Point;
  c.engine.xLine2Point = xLine2Point;
  c.engine.dimLineDefPoint = dimLinePoint;
  // The three points are set in world coordinates and must be complete before this takes them to
  // the plane.
  c.engine.transformToPlane(toPlane());
  planeDirections(c.engine.horizontalAxis, c.engine.verticalAxis);
  c.text = createMeasurementMText(vars);
  c.lower = splitMeasurementText(c.engine, c.text.get(), vars);
  c.gap = scaled(vars, vars.dimgap);
  // A negative DIMGAP asks for a frame around the text; a split text uses only its size.
  if (!c.lower.isNull()) c.gap = std::fabs(c.gap);
  c.engine.setTextLayout(vars.dimjust, vars.dimtad, c.gap);
  createInspectionTexts(vars, c.engine);
  const OdDbObjectId block1 = arrowBlockOf(vars, 0), block2 = arrowBlockOf(vars, 1);
  c.tick = scaled(vars, vars.dimtsz);
  c.ticks = std::fabs(c.tick) > 1e-10;
  c.size1 = c.size2 = c.common = scaled(vars, vars.dimasz);
  // Ticks replace the arrowheads of both ends, while a tick-like arrow block clears only its own
  // end's size, so no room is kept for a head there.
  if (c.ticks || isTickArrow(block1)) c.size1 = 0.0;
  if (c.ticks || isTickArrow(block2)) c.size2 = 0.0;
  if (c.ticks) c.common = 2.0 * c.tick;
  // The stroke lies at 45 degrees, so its half length is tick / cos 45: a tick of 1 gives 1.414
  // and reaches 1 along the line and 1 across it.
  c.tickHalf = c.tick / std::cos(OdaPI / 4.0);
  c.engine.setArrowheads(c.size1, c.size2, c.common, arrow1Flipped, arrow2Flipped);
  // True when exactly one half of the line is suppressed; both on or both off gives false.
  c.engine.oneDimLineSuppressed = vars.dimsd1 != vars.dimsd2;
  // Type code 0 is the rotated dimension; an aligned one passes an angle of 0.
  const bool rotated = dimensionTypeCode() == 0;
  c.engine.computeDimensionLine(oblique, rotated, rotated ? rotationAngle() : 0.0);
  // The placement step reads these flags, so they have to be in the engine before it runs.
  c.engine.dimtih = vars.dimtih;
  c.engine.dimtoh = vars.dimtoh;
  c.engine.dimtvp = vars.dimtvp;
  c.dimexe = scaled(vars, vars.dimexe);
}

// The user's text rotation counts from the plane's horizontal axis, not from the dimension line.
OdGeVector3d OdAlignedDimRecomputor::rotatedTextDirection(
    const OdAlignedRecomputorEngine& engine) const {
  OdGeVector3d d = engine.horizontalAxis;
  d.rotateBy(textRotation, OdGeVector3d::kZAxis);
  return d;
}

// The text at the user's position, at its default position, or (no text) the fit alone.
void OdAlignedDimRecomputor::placeMeasurementText(Composition& c, OdDimensionInfo& vars) {
  if (userTextPosition) {
    // Text at a user position.
    if (!c.text.isNull()) c.text->setLocation(OdGePoint3d(textPosition.x, textPosition.y, 0.0));
    c.engine.userTextPosition = true;
    c.engine.textPosition = OdGePoint3d(textPosition.x, textPosition.y, 0.0);
    if (textRotation != 0.0) {
      if (!c.text.isNull()) c.text->setDirection(rotatedTextDirection(c.engine));
      c.engine.textRotation = textRotation;
      c.engine.textRotated = true;
    }
    if (!c.text.isNull()) {
      c.engine.measureMainText(c.text.get(), false);
      if (c.engine.textSplit) {
        c.engine.splitTextHeight = c.engine.mainTextBox.height();
        c.engine.splitTextWidth = c.engine.mainTextBox.width();
      }
    } else {
      c.engine.measureMainText(nullptr, false);
    }
    c.engine.userDimatfit = vars.dimatfit;
    c.engine.applyTextMovement(vars.dimtmove, c.common, c.dimexe);
    // Only DIMTMOVE 0 writes the position back; with other values the member keeps the point the
    // user chose, though the text itself is set at the engine's position.
    if (vars.dimtmove == 0)
      textPosition.set(c.engine.textPosition.x, c.engine.textPosition.y, textPosition.z);
    if (!c.text.isNull()) {
      c.text->setDirection(textRotation != 0.0 ? rotatedTextDirection(c.engine)
                                               : c.engine.textDirection);
      c.text->setLocation(c.engine.textPosition);
    }
  } else if (!c.text.isNull()) {
    // Text at its default position.
    c.text->setLocation(c.engine.dimLineMidPoint);
    c.engine.textPosition = c.engine.dimLineMidPoint;
    c.engine.textRotation = textRotation;
    c.engine.measureMainText(c.text.get(), false);
    if (!c.lower.isNull()) c.engine.measureSecondText(c.lower.get());
    if (textRotation != 0.0) {
      c.text->setDirection(rotatedTextDirection(c.engine));
      c.engine.textRotated = true;
    }
    // The fit needs the sizes of both text parts, so it comes after the measuring;
    // placeTextAtDefault in turn branches on textInside as it stands after this.
    c.engine.decideFit(vars.dimatfit, vars.dimtix);
    // A split text has its upper part above the line even when DIMTAD is 0, so the layout is
    // switched to 1 once the fit is known.
    if (!c.lower.isNull() && vars.dimtad == 0) c.engine.setTextLayout(vars.dimjust, 1, c.gap);
    if (vars.dimsd2 && vars.dimjust == 0 && !c.engine.textInside) c.suppressLineToText = true;
    c.engine.placeTextAtDefault(vars.dimtmove, c.dimexe);
    c.text->setDirection(textRotation != 0.0 ? rotatedTextDirection(c.engine)
                                             : c.engine.textDirection);
    c.text->setLocation(c.engine.textPosition);
    textPosition.set(c.engine.textPosition.x, c.engine.textPosition.y, textPosition.z);
  } else {
    // Without a text only the arrowheads compete for the space. textInside is set so that the
    // cases for a text outside do not apply, and the line is drawn unbroken.
    c.engine.measureMainText(nullptr, false);
    c.engine.testFit(false, true, false);
    c.engine.textInside = true;
    c.engine.arrowsInside = c.engine.arrowsFitAlone;
    c.engine.lineBrokenAtText = false;
  }
}

// A leader to moved text; arrowheads outside the extension lines point in, so the leader meets
// the arrowhead's tail.
void OdAlignedDimRecomputor::addLeaderLines(Composition& c, OdDimEntityList& list,
                                            OdDimensionInfo& vars) {
  if (!c.engine.hasLeader) return;
  // The last leader point may be an arrowhead's tip; with a size1 of 2.5 the end then moves 2.5
  // beyond the first tip. Ticks have size 0 and leave it on the tip.
  OdGePoint3d end = c.engine.leaderPoints[2];
  if (!c.engine.arrowsInside && end.isEqualTo(c.engine.arrow1Tip))
    end -= c.engine.dimLineDirection * c.size1;
  else if (!c.engine.arrowsInside && end.isEqualTo(c.engine.arrow2Tip))
    end += c.engine.dimLineDirection * c.size2;
  addDimensionLine(c.engine.leaderPoints[0], c.engine.leaderPoints[1], list, vars);
  addDimensionLine(c.engine.leaderPoints[1], end, list, vars);
}

void OdAlignedDimRecomputor::addExtensionLines(Composition& c, OdDimEntityList& list,
                                               OdDimensionInfo& vars) {
  const OdGePoint3d origin1 = c.engine.xLine1Point, origin2 = c.engine.xLine2Point;
  if (!vars.dimse1) {
    addExtensionLine(origin1, c.engine.dimLinePoint1, list, vars, 0.0, c.engine.extLineDirection,
                     oblique);
    // Here list.back() is the extension line just added, so the linetype and the registration have
    // to follow at once; the number 0 or 1 tells the two extension lines apart.
    if (!extLine1Linetype.isNull()) list.back()->setLinetypeId(extLine1Linetype);
    breakableEntities.emplace_back(list.back().get(), 0);
  }
  if (!vars.dimse2) {
    addExtensionLine(origin2, c.engine.dimLinePoint2, list, vars, 0.0, c.engine.extLineDirection,
                     oblique);
    if (!extLine2Linetype.isNull()) list.back()->setLinetypeId(extLine2Linetype);
    breakableEntities.emplace_back(list.back().get(), 1);
  }
}

// The dimension line: whole, broken at the text, jogged, or only the pieces outside.
void OdAlignedDimRecomputor::addDimensionLines(Composition& c, OdDimEntityList& list,
                                               OdDimensionInfo& vars) {
  decideDimensionLine(c, vars);
  if (c.engine.hasLeaderSegment && !vars.dimsd1 && !c.suppressLineToText)
    addDimensionLine(c.engine.leaderStart, c.engine.leaderEnd, list, vars);
  if (!c.noLine) addDimensionLinePieces(c, list, vars);
  if (c.engine.hasOutsideLine1 && !vars.dimsd1)
    addDimensionLine(c.engine.outsideLine1Start, c.engine.outsideLine1End, list, vars);
  if (c.engine.hasOutsideLine2 && !vars.dimsd2)
    addDimensionLine(c.engine.outsideLine2Start, c.engine.outsideLine2End, list, vars);
  // Saved before the change below, since addArrowheads must still know which ends the style
  // suppresses.
  c.localSd1 = vars.dimsd1;
  c.localSd2 = vars.dimsd2;
  // DIMTOFL forces a line between the extension lines when the arrowheads are outside. Setting
  // textPlacement to 1 also lets the arrowhead of a suppressed end through in addArrowheads.
  if (!c.engine.arrowsInside && vars.dimtofl) {
    c.engine.textPlacement = 1;
    if (!c.noLine && !c.engine.textInside) {
      vars.dimsd1 = false;
      vars.dimsd2 = false;
    }
  }
}

// Whether the dimension line is drawn and where it breaks, from the text as now measured.
void OdAlignedDimRecomputor::decideDimensionLine(Composition& c, const OdDimensionInfo& vars) {
  if (!c.text.isNull()) {
    // A split text was laid out as if above the line, so the break is decided again here from the
    // style's own DIMTAD.
    if (!c.lower.isNull()) c.engine.lineBrokenAtText = vars.dimtad == 0 && c.engine.textInside;
    c.engine.measureMainText(c.text.get(), true);
    c.engine.textRotation = textRotation;
  } else {
    c.engine.lineBrokenAtText = false;
  }
  if (c.engine.textPlacement != 0) c.engine.computeLineBreak();
  // Both halves suppressed with the text outside leave nothing to draw; otherwise arrowheads
  // outside need DIMTOFL, and a first half that is not suppressed, to get a line between them.
  if (vars.dimsd1 && vars.dimsd2 && !c.engine.textInside && vars.dimjust < 3) {
    c.noLine = true;
  } else if (!c.engine.arrowsInside && (!vars.dimtofl || vars.dimsd1)) {
    c.noLine = true;
  }
  // textPlacement tells the later steps how the line is drawn: 0 for no line, 1 for whole, 2 for
  // broken at the text.
  if (c.noLine) c.engine.textPlacement = 0;
  // A leader to a moved text ends on the dimension line, so the line is drawn whatever was chosen
  // above.
  if (vars.dimtmove == 1 && userTextPosition && c.engine.hasLeader) {
    c.noLine = false;
    c.engine.textPlacement = 1;
  }
  c.engine.computeArrowDirections();
  c.engine.computeDimLineEnds();
  c.engine.computeOutsideLines(vars.dimsoxd, scaled(vars, vars.dimdle));
}

// The pieces of a drawn dimension line: beside a suppressed half, around the text (jogged when
// the dimension has a jog), or between the arrowheads of text moved away.
void OdAlignedDimRecomputor::addDimensionLinePieces(Composition& c, OdDimEntityList& list,
                                                    OdDimensionInfo& vars) {
  // Copies taken before breakLineAtText and computeLinearJog work on the engine's points; the
  // pieces without a jog use these.
  const OdGePoint3d lineStart = c.engine.dimLineStart, lineEnd = c.engine.dimLineEnd,
                    gapStart = c.engine.breakStart, gapEnd = c.engine.breakEnd;
  std::vector<OdGePoint3d> jog;
  OdGePoint3d jogPoint = planePoint(jagPosition);
  if ((vars.dimsd1 || vars.dimsd2) && c.engine.textInside) {
    c.engine.breakLineAtText();
    bool jogged = false;
    if (hasJag) {
      c.engine.splitTextHeight = scaled(vars, vars.dimtxt);
      jogged = c.engine.computeLinearJog(jogPoint, jagHeightFactor, jog, vars.dimsd1, vars.dimsd2);
    }
    const OdGePoint3d c2 = c.engine.breakStart, d2 = c.engine.breakEnd;
    // With one half suppressed only the other end's piece is drawn. It stops at its own side of
    // the break when the line is broken, and otherwise runs on to the far side of the text.
    if (vars.dimsd1 && !vars.dimsd2)
      addDimensionLine(c.engine.dimLineEnd, c.engine.textPlacement == 2 ? d2 : c2, list, vars);
    else if (vars.dimsd2 && !vars.dimsd1)
      addDimensionLine(c.engine.dimLineStart, c.engine.textPlacement == 2 ? c2 : d2, list, vars);
    if (jogged) {
      if (c.engine.hasJogPiece)
        addDimensionLine(c.engine.jogPieceStart, c.engine.jogPieceEnd, list, vars);
      // The jog has four points, which make three segments.
      for (int i = 0; i + 1 < 4; ++i) addDimensionLine(jog[i], jog[i + 1], list, vars);
    }
  } else if (!userTextPosition || c.engine.textInside || (!vars.dimsd1 && !vars.dimsd2)) {
    bool jogged = false;
    if (hasJag) {
      c.engine.splitTextHeight = scaled(vars, vars.dimtxt);
      jogged = c.engine.computeLinearJog(jogPoint, jagHeightFactor, jog, vars.dimsd1, vars.dimsd2);
    }
    if (jogged) {
      addDimensionLine(c.engine.dimLineStart, c.engine.breakStart, list, vars);
      addDimensionLine(c.engine.dimLineEnd, c.engine.breakEnd, list, vars);
      if (c.engine.textPlacement == 2 && c.engine.hasJogPiece)
        addDimensionLine(c.engine.jogPieceStart, c.engine.jogPieceEnd, list, vars);
      for (int i = 0; i + 1 < 4; ++i) addDimensionLine(jog[i], jog[i + 1], list, vars);
    } else if (c.engine.textPlacement == 1) {
      addDimensionLine(lineStart, lineEnd, list, vars);
    } else if (c.engine.textPlacement == 2) {
      addDimensionLine(lineStart, gapStart, list, vars);
      addDimensionLine(lineEnd, gapEnd, list, vars);
    }
  } else {
    // A user text outside with at least one half suppressed comes here. A stub is twice the
    // arrowhead size, so 2.5 gives a line of 5 from the tip inwards.
    const OdGePoint3d t1 = c.engine.arrow1Tip, t2 = c.engine.arrow2Tip;
    const OdGeVector3d u = c.engine.dimLineDirection * (2.0 * c.common);
    switch (vars.dimtmove) {
      case 1:
        addDimensionLine(t1, t2, list, vars);
        break;
      case 2:
        if (vars.dimsd1)
          addDimensionLine(t2, t2 - u, list, vars);
        else
          addDimensionLine(t1, t1 + u, list, vars);
        break;
      default: {
        // Text near the first tip with the second half suppressed, or the other way round, leaves
        // only a stub at the text's end; otherwise the line runs from tip to tip.
        const OdGePoint3d at = c.text.isNull() ? c.engine.textPosition : c.text->location();
        if (at.distanceTo(t1) < at.distanceTo(t2)) {
          if (vars.dimsd2)
            addDimensionLine(t1, t1 + u, list, vars);
          else
            addDimensionLine(t1, t2, list, vars);
        } else if (vars.dimsd1) {
          addDimensionLine(t2, t2 - u, list, vars);
        } else {
          addDimensionLine(t1, t2, list, vars);
        }
        break;
      }
    }
    // With 0 here the arrowhead of a suppressed end is left out, unless DIMTOFL sets the value
    // back to 1.
    c.engine.textPlacement = 0;
  }
}

void OdAlignedDimRecomputor::addArrowheads(Composition& c, OdDimEntityList& list,
                                           OdDimensionInfo& vars) {
  // DIMSOXD drops arrowheads outside the extension lines, but only for a text that stands inside
  // at its default position.
  const bool skipArrows =
      !userTextPosition && c.engine.textInside && !c.engine.arrowsInside && vars.dimsoxd;
  if (!skipArrows) {
    const auto arrowAt = [&](const OdGePoint3d& tip, const OdGeVector3d& direction, bool sd,
                             bool first) {
      // Ticks are drawn as short dimension lines and ignore the suppression of their end.
      if (c.ticks) {
        OdGeVector3d t = direction;
        t.rotateBy(OdaPI / 4.0, OdGeVector3d::kZAxis);
        addDimensionLine(tip + t * c.tickHalf, tip - t * c.tickHalf, list, vars);
      } else if (!sd || c.engine.textPlacement != 0) {
        if (first)
          addFirstArrowhead(tip, direction, list, vars);
        else
          addSecondArrowhead(tip, direction, list, vars);
      }
    };
    arrowAt(c.engine.arrow1Tip, c.engine.arrow1Direction, c.localSd1, true);
    arrowAt(c.engine.arrow2Tip, c.engine.arrow2Direction, c.localSd2, false);
  }
}

// The measurement texts, then the definition points; the measured points keep their height
// above the plane.
void OdAlignedDimRecomputor::addTextsAndDefinitionPoints(Composition& c, OdDimEntityList& list,
                                                         OdDimensionInfo& vars) {
  if (!c.text.isNull()) {
    addMeasurementTexts(c.engine, c.text, c.lower, list, vars);
    // Values outside 1 to 9 are not MText attachment points and leave the text as composed.
    if (attachment >= 1 && attachment <= 9) c.text->setAttachmentKeepPosition(attachment);
  }

  const double elevation = textPosition.z;
  OdGePoint3d measured1 = planePoint(xLine1Point), measured2 = planePoint(xLine2Point);
  // Heights are taken relative to the text's elevation: a point at height 5 in a dimension with
  // elevation 5 gets height 0.
  measured1.z -= elevation;
  measured2.z -= elevation;
  addDefinitionPoint(measured1, list, true);
  addDefinitionPoint(measured2, list, true);
  addDefinitionPoint(OdGePoint3d(c.engine.dimLinePoint2.x, c.engine.dimLinePoint2.y, 0.0), list);
}
