#include "dimrecompute/OdAlignedDimRecomputor.h"
#include <cmath>
#include "db/annotation/OdDbAlignedDimension.h"
#include "db/annotation/OdDbDimStyleXdata.h"
#include "db/annotation/OdDbRotatedDimension.h"
#include "dimrecompute/OdAlignedRecomputorEngine.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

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
  oblique = record->m_obliqueAngle;
  if (!std::isfinite(oblique) || std::fabs(oblique) > 1e17) oblique = 0.0;
  hasJag = odDimHasJagPosition(dimension);
  if (hasJag) jagPosition = odDimJagPosition(dimension);
  const double factor = odDimJagHeightFactor(dimension);
  jagHeightFactor = factor > 0.0 ? factor : 1.5;
}

void OdRotatedDimRecomputor::fetchDimensionParams(const OdDbDimension* dimension,
                                                  const OdDimensionInfo& vars) {
  const OdDbRotatedDimension* rotated = odDimAsKind<OdDbRotatedDimension>(dimension);
  rotation = OdDbRotatedDimensionImpl::getImpl(rotated)->m_rotation;
  if (!std::isfinite(rotation)) rotation = 0.0;
  OdAlignedDimRecomputor::fetchDimensionParams(dimension, vars);
  if (std::fabs(oblique) > 1e10) oblique = 0.0;
}

void OdAlignedDimRecomputor::storeDimensionParams(OdDbDimension* dimension) const {
  OdDimRecomputor::storeDimensionParams(dimension);
  OdDbDimensionImpl::getImpl(dimension)->m_definingPoint = dimLinePoint;
}

void OdAlignedDimRecomputor::adjustDefinitionPoints(const OdDimensionInfo& vars) {
  OdGePoint3d p1 = planePoint(xLine1Point), p2 = planePoint(xLine2Point),
              d = planePoint(dimLinePoint);
  if (userTextPosition && vars.dimtmove == 0) return;
  if (p1.isEqualTo(p2)) return;
  OdGeVector3d perp = OdGeVector3d::kZAxis.crossProduct(p1 - p2);
  if (perp.isZeroLength()) return;
  if (std::fabs(oblique) > 1e-10) perp.rotateBy(oblique - OdaPI / 2.0, OdGeVector3d::kZAxis);
  OdGePoint3d meet;
  if (!odDimIntersectLines(p2, perp, d, p1 - p2, meet)) return;
  meet.z = d.z;
  dimLinePoint = worldPoint(meet);
}

void OdRotatedDimRecomputor::adjustDefinitionPoints(const OdDimensionInfo&) {
  OdGePoint3d p2 = planePoint(xLine2Point), d = planePoint(dimLinePoint);
  const double z = d.z;
  p2.z = d.z = 0.0;
  OdGeVector3d ext = OdGeVector3d::kYAxis;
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
  p1.z = p2.z = 0.0;
  measurement = p1.distanceTo(p2) * linearFactor;
}

void OdRotatedDimRecomputor::computeMeasurement(const OdDimensionInfo&) {
  OdGePoint3d p1 = planePoint(xLine1Point), p2 = planePoint(xLine2Point);
  const OdGeVector3d v(p1.x - p2.x, p1.y - p2.y, 0.0);
  const OdGeVector3d across(-std::sin(rotation), std::cos(rotation), 0.0);
  measurement = std::fabs(across.crossProduct(v).z) * linearFactor;
}

void OdAlignedDimRecomputor::composeBlockEntities(OdDimEntityList& list, OdDimensionInfo& vars) {
  // Set-up.
  OdAlignedRecomputorEngine engine;
  engine.xLine1Point = xLine1Point;
  engine.xLine2Point = xLine2Point;
  engine.dimLineDefPoint = dimLinePoint;
  engine.transformToPlane(toPlane());
  planeDirections(engine.horizontalAxis, engine.verticalAxis);
  OdDbMTextPtr text = createMeasurementMText(vars);
  const OdDbMTextPtr lower = splitMeasurementText(engine, text.get(), vars);
  double gap = scaled(vars, vars.dimgap);
  if (!lower.isNull()) gap = std::fabs(gap);
  engine.setTextLayout(vars.dimjust, vars.dimtad, gap);
  createInspectionTexts(vars, engine);
  const OdDbObjectId block1 = arrowBlockOf(vars, 0), block2 = arrowBlockOf(vars, 1);
  const double tick = scaled(vars, vars.dimtsz);
  const bool ticks = std::fabs(tick) > 1e-10;
  double size1 = scaled(vars, vars.dimasz), size2 = size1, common = size1;
  if (ticks || isTickArrow(block1)) size1 = 0.0;
  if (ticks || isTickArrow(block2)) size2 = 0.0;
  if (ticks) common = 2.0 * tick;
  const double tickHalf = tick / std::cos(OdaPI / 4.0);
  engine.setArrowheads(size1, size2, common, arrow1Flipped, arrow2Flipped);
  engine.oneDimLineSuppressed = vars.dimsd1 != vars.dimsd2;
  const bool rotated = dimensionTypeCode() == 0;
  engine.computeDimensionLine(oblique, rotated, rotated ? rotationAngle() : 0.0);
  engine.dimtih = vars.dimtih;
  engine.dimtoh = vars.dimtoh;
  engine.dimtvp = vars.dimtvp;
  const double dimexe = scaled(vars, vars.dimexe);
  const auto rotatedTextDirection = [&]() {
    OdGeVector3d d = engine.horizontalAxis;
    d.rotateBy(textRotation, OdGeVector3d::kZAxis);
    return d;
  };

  bool suppressLineToText = false;
  if (userTextPosition) {
    // Text at a user position.
    if (!text.isNull()) text->setLocation(OdGePoint3d(textPosition.x, textPosition.y, 0.0));
    engine.userTextPosition = true;
    engine.textPosition = OdGePoint3d(textPosition.x, textPosition.y, 0.0);
    if (textRotation != 0.0) {
      if (!text.isNull()) text->setDirection(rotatedTextDirection());
      engine.textRotation = textRotation;
      engine.textRotated = true;
    }
    if (!text.isNull()) {
      engine.measureMainText(text.get(), false);
      if (engine.textSplit) {
        engine.splitTextHeight = engine.mainTextBox.height();
        engine.splitTextWidth = engine.mainTextBox.width();
      }
    } else {
      engine.measureMainText(nullptr, false);
    }
    engine.userDimatfit = vars.dimatfit;
    engine.applyTextMovement(vars.dimtmove, common, dimexe);
    if (vars.dimtmove == 0)
      textPosition.set(engine.textPosition.x, engine.textPosition.y, textPosition.z);
    if (!text.isNull()) {
      text->setDirection(textRotation != 0.0 ? rotatedTextDirection() : engine.textDirection);
      text->setLocation(engine.textPosition);
    }
  } else if (!text.isNull()) {
    // Text at its default position.
    text->setLocation(engine.dimLineMidPoint);
    engine.textPosition = engine.dimLineMidPoint;
    engine.textRotation = textRotation;
    engine.measureMainText(text.get(), false);
    if (!lower.isNull()) engine.measureSecondText(lower.get());
    if (textRotation != 0.0) {
      text->setDirection(rotatedTextDirection());
      engine.textRotated = true;
    }
    engine.decideFit(vars.dimatfit, vars.dimtix);
    if (!lower.isNull() && vars.dimtad == 0) engine.setTextLayout(vars.dimjust, 1, gap);
    if (vars.dimsd2 && vars.dimjust == 0 && !engine.textInside) suppressLineToText = true;
    engine.placeTextAtDefault(vars.dimtmove, dimexe);
    text->setDirection(textRotation != 0.0 ? rotatedTextDirection() : engine.textDirection);
    text->setLocation(engine.textPosition);
    textPosition.set(engine.textPosition.x, engine.textPosition.y, textPosition.z);
  } else {
    engine.measureMainText(nullptr, false);
    engine.testFit(false, true, false);
    engine.textInside = true;
    engine.arrowsInside = engine.arrowsFitAlone;
    engine.lineBrokenAtText = false;
  }

  // The dimension-line point: where the line meets the second extension line.
  dimLinePoint =
      worldPoint(OdGePoint3d(engine.dimLinePoint2.x, engine.dimLinePoint2.y, textPosition.z));

  if (engine.hasLeader) {
    // Arrowheads outside the extension lines point in: the leader meets the arrowhead's tail.
    OdGePoint3d end = engine.leaderPoints[2];
    if (!engine.arrowsInside && end.isEqualTo(engine.arrow1Tip))
      end -= engine.dimLineDirection * size1;
    else if (!engine.arrowsInside && end.isEqualTo(engine.arrow2Tip))
      end += engine.dimLineDirection * size2;
    addDimensionLine(engine.leaderPoints[0], engine.leaderPoints[1], list, vars);
    addDimensionLine(engine.leaderPoints[1], end, list, vars);
  }

  // Extension lines.
  const OdGePoint3d origin1 = engine.xLine1Point, origin2 = engine.xLine2Point;
  if (!vars.dimse1) {
    addExtensionLine(origin1, engine.dimLinePoint1, list, vars, 0.0, engine.extLineDirection,
                     oblique);
    if (!extLine1Linetype.isNull()) list.back()->setLinetypeId(extLine1Linetype);
    breakableEntities.emplace_back(list.back().get(), 0);
  }
  if (!vars.dimse2) {
    addExtensionLine(origin2, engine.dimLinePoint2, list, vars, 0.0, engine.extLineDirection,
                     oblique);
    if (!extLine2Linetype.isNull()) list.back()->setLinetypeId(extLine2Linetype);
    breakableEntities.emplace_back(list.back().get(), 1);
  }

  // Dimension line.
  if (!text.isNull()) {
    if (!lower.isNull()) engine.lineBrokenAtText = vars.dimtad == 0 && engine.textInside;
    engine.measureMainText(text.get(), true);
    engine.textRotation = textRotation;
  } else {
    engine.lineBrokenAtText = false;
  }
  if (engine.textPlacement != 0) engine.computeLineBreak();
  bool noLine = false;
  if (vars.dimsd1 && vars.dimsd2 && !engine.textInside && vars.dimjust < 3) {
    noLine = true;
  } else if (!engine.arrowsInside && (!vars.dimtofl || vars.dimsd1)) {
    noLine = true;
  }
  if (noLine) engine.textPlacement = 0;
  if (vars.dimtmove == 1 && userTextPosition && engine.hasLeader) {
    noLine = false;
    engine.textPlacement = 1;
  }
  engine.computeArrowDirections();
  engine.computeDimLineEnds();
  engine.computeOutsideLines(vars.dimsoxd, scaled(vars, vars.dimdle));
  if (engine.hasLeaderSegment && !vars.dimsd1 && !suppressLineToText)
    addDimensionLine(engine.leaderStart, engine.leaderEnd, list, vars);
  const OdGePoint3d a = engine.dimLineStart, b = engine.dimLineEnd, c = engine.breakStart,
                    d = engine.breakEnd;
  if (!noLine) {
    std::vector<OdGePoint3d> jog;
    OdGePoint3d jogPoint = planePoint(jagPosition);
    if ((vars.dimsd1 || vars.dimsd2) && engine.textInside) {
      engine.breakLineAtText();
      bool jogged = false;
      if (hasJag) {
        engine.splitTextHeight = scaled(vars, vars.dimtxt);
        jogged = engine.computeLinearJog(jogPoint, jagHeightFactor, jog, vars.dimsd1, vars.dimsd2);
      }
      const OdGePoint3d c2 = engine.breakStart, d2 = engine.breakEnd;
      if (vars.dimsd1 && !vars.dimsd2)
        addDimensionLine(engine.dimLineEnd, engine.textPlacement == 2 ? d2 : c2, list, vars);
      else if (vars.dimsd2 && !vars.dimsd1)
        addDimensionLine(engine.dimLineStart, engine.textPlacement == 2 ? c2 : d2, list, vars);
      if (jogged) {
        if (engine.hasJogPiece)
          addDimensionLine(engine.jogPieceStart, engine.jogPieceEnd, list, vars);
        for (int i = 0; i + 1 < 4; ++i) addDimensionLine(jog[i], jog[i + 1], list, vars);
      }
    } else if (!userTextPosition || engine.textInside || (!vars.dimsd1 && !vars.dimsd2)) {
      bool jogged = false;
      if (hasJag) {
        engine.splitTextHeight = scaled(vars, vars.dimtxt);
        jogged = engine.computeLinearJog(jogPoint, jagHeightFactor, jog, vars.dimsd1, vars.dimsd2);
      }
      if (jogged) {
        addDimensionLine(engine.dimLineStart, engine.breakStart, list, vars);
        addDimensionLine(engine.dimLineEnd, engine.breakEnd, list, vars);
        if (engine.textPlacement == 2 && engine.hasJogPiece)
          addDimensionLine(engine.jogPieceStart, engine.jogPieceEnd, list, vars);
        for (int i = 0; i + 1 < 4; ++i) addDimensionLine(jog[i], jog[i + 1], list, vars);
      } else if (engine.textPlacement == 1) {
        addDimensionLine(a, b, list, vars);
      } else if (engine.textPlacement == 2) {
        addDimensionLine(a, c, list, vars);
        addDimensionLine(b, d, list, vars);
      }
    } else {
      const OdGePoint3d t1 = engine.arrow1Tip, t2 = engine.arrow2Tip;
      const OdGeVector3d u = engine.dimLineDirection * (2.0 * common);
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
          const OdGePoint3d at = text.isNull() ? engine.textPosition : text->location();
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
      engine.textPlacement = 0;
    }
  }
  if (engine.hasOutsideLine1 && !vars.dimsd1)
    addDimensionLine(engine.outsideLine1Start, engine.outsideLine1End, list, vars);
  if (engine.hasOutsideLine2 && !vars.dimsd2)
    addDimensionLine(engine.outsideLine2Start, engine.outsideLine2End, list, vars);
  const bool localSd1 = vars.dimsd1, localSd2 = vars.dimsd2;
  if (!engine.arrowsInside && vars.dimtofl) {
    engine.textPlacement = 1;
    if (!noLine && !engine.textInside) {
      vars.dimsd1 = false;
      vars.dimsd2 = false;
    }
  }

  // Arrowheads.
  const bool skipArrows =
      !userTextPosition && engine.textInside && !engine.arrowsInside && vars.dimsoxd;
  if (!skipArrows) {
    const auto arrowAt = [&](const OdGePoint3d& tip, const OdGeVector3d& direction, bool sd,
                             bool first) {
      if (ticks) {
        OdGeVector3d t = direction;
        t.rotateBy(OdaPI / 4.0, OdGeVector3d::kZAxis);
        addDimensionLine(tip + t * tickHalf, tip - t * tickHalf, list, vars);
      } else if (!sd || engine.textPlacement != 0) {
        if (first)
          addFirstArrowhead(tip, direction, list, vars);
        else
          addSecondArrowhead(tip, direction, list, vars);
      }
    };
    arrowAt(engine.arrow1Tip, engine.arrow1Direction, localSd1, true);
    arrowAt(engine.arrow2Tip, engine.arrow2Direction, localSd2, false);
  }

  // Text.
  if (!text.isNull()) {
    addMeasurementTexts(engine, text, lower, list, vars);
    if (attachment >= 1 && attachment <= 9) text->setAttachmentKeepPosition(attachment);
  }

  // Definition points.
  // The measured points keep their height above the plane.
  const double elevation = textPosition.z;
  OdGePoint3d measured1 = planePoint(xLine1Point), measured2 = planePoint(xLine2Point);
  measured1.z -= elevation;
  measured2.z -= elevation;
  addDefinitionPoint(measured1, list, true);
  addDefinitionPoint(measured2, list, true);
  addDefinitionPoint(OdGePoint3d(engine.dimLinePoint2.x, engine.dimLinePoint2.y, 0.0), list);
}
