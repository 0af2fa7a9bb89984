// Where the angular engines put the measurement text: on, above or beyond the arc, over an
// extension line, moved away by DIMTMOVE, or after the user's position.
#include <cmath>
#include "dimrecompute/OdAngularRecomputorEngine.h"
#include "platform/ge/OdGe.h"

namespace {
// Drops z, and returns a vector of practically no length unchanged, so a caller can get back
// something that is not a unit vector.
OdGeVector3d placementUnit(const OdGeVector3d& v) {
  const double length = std::hypot(v.x, v.y);
  return length > 1e-300 ? OdGeVector3d(v.x / length, v.y / length, 0.0) : v;
}

// The tangent of the circle at a point seen from its centre: (p - c) x Z.
OdGeVector3d placementTangent(const OdGeVector3d& radial) {
  // This is a clockwise quarter turn: at the top of the circle (0, 1) gives (1, 0), which reads
  // left to right, but at the bottom (0, -1) gives (-1, 0), upside down, hence keepTextReadable.
  return placementUnit(OdGeVector3d(radial.y, -radial.x, 0.0));
}

// Lies between 0 and pi whichever vector comes first, and needs no unit vectors.
double placementUnsignedAngle(const OdGeVector3d& u, const OdGeVector3d& v) {
  return std::atan2(std::fabs(u.x * v.y - u.y * v.x), u.x * v.x + u.y * v.y);
}
}  // namespace

// Relies on textInside, arrowsInside and textHorizontal being settled, as fitTextAndArrows does.
// Text that doesn't fit is either moved off the arc by tmove 1 or 2, or set past an arc end; text
// that fits gets its default position and is then lifted off the line if its vertical placement
// asks for it.
void OdAngularRecomputorEngine::placeText(OdInt16 tmove, double extensionOffset) {
  const int just = textJustification;
  if (!textInside) {
    lineBrokenAtText = false;
    if (just <= 2 && (tmove == 1 || tmove == 2)) {
      placeTextOutside(tmove);
      // Set although the text has left the arc: computeOutsideArrowArcs would otherwise take it
      // for text beyond an end and lengthen the arc towards it.
      textInside = true;
    } else if (arrowsInside) {
      placeTextBeyondEndOnce();
    } else {
      // With the arrowheads outside as well, the text starts two arrow lengths past the end
      // instead of one.
      placeTextBeyondEndTwice();
    }
  } else {
    computeDefaultTextPosition(extensionOffset);
    if (!textRotated && !textHorizontal) {
      offsetTextFromArc();
    } else {
      const OdGeVector3d chord = xLine1Point - xLine2Point;
      // The tolerance grows with the chord, so long and short chords are judged alike.
      const bool parallel = std::fabs(horizontalAxis.x * chord.y - horizontalAxis.y * chord.x) <=
                            1e-10 * (1.0 + std::hypot(chord.x, chord.y));
      const int tad = textVerticalPlacement;
      // Horizontal text with placement 1 or 4 is lifted only when the chord between the extension
      // origins runs along the horizontal axis; over a slanted chord it keeps its place on the
      // arc.
      if (just == 3 || just == 4 ||
          (textHorizontal && (tad > 1 || ((tad == 1 || tad == 4) && parallel))))
        offsetTextFromArc();
    }
    if (just == 3 || just == 4) textInside = false;
  }
  // Done last, because the default placement has set the direction from the radius at the text.
  if (textHorizontal) textDirection = horizontalAxis;
}

void OdAngularRecomputorEngine::defaultTextPositionShared(double extensionOffset) {
  const double w = textWidth(true) / 2.0;
  const int just = textJustification;
  const auto alongRadius = [&]() {
    textOffsetDirection = placementUnit(textPosition - arcCenter);
    textDirection = placementTangent(textPosition - arcCenter);
  };
  if (just == 0) {
    textPosition = arcMidPoint;
    alongRadius();
  } else if (just == 1 || just == 2) {
    const bool alongArc = !textRotated && !textHorizontal;
    const double a = alongArc ? arcChordAngle(w) : chordAngle(textExtentAlongLine() / 2.0, arcRadius);
    const double g = 2.0 * textGap;
    // The text centre stands off the arc end by two gaps, an arrowhead and half the text, all as
    // angles. With g 0.2, radius 10, an arrow sweep of 0.1 and a of 0.15, t is 0.27 radians.
    double t = g / arcRadius + arrow2Sweep + a;
    if (alongArc && textVerticalPlacement != 0) t -= arcChordAngle(g);
    // Justification 1 goes clockwise back from the second end, 2 counter-clockwise on from the
    // first, so both move into the arc.
    textPosition = just == 1 ? turnedAboutCenter(dimLinePoint2, -t)
                             : turnedAboutCenter(dimLinePoint1, t);
    alongRadius();
  } else {
    const OdGePoint3d& end = just == 4 ? dimLinePoint2 : dimLinePoint1;
    const OdGeVector3d r = (just == 4 ? xLine2Point : xLine1Point) - arcCenter;
    textPosition = end;
    // Half the width plus the offset puts the near edge of the text extensionOffset away from the
    // arc end.
    OdGeVector3d v = placementUnit(end - arcCenter) * (w + extensionOffset);
    textOffsetDirection = placementUnit(OdGeVector3d(v.y, -v.x, 0.0));
    // The extension line comes from outside the arc: the text goes towards the centre.
    if (r.length() > arcRadius) v = -v;
    textPosition += v;
    // Any value but 2 makes computeTextGapAngles work from the text width instead of the break
    // angles.
    textPlacement = 1;
    textDirection = v;
  }
  textDirection = placementUnit(textDirection);
  keepTextReadable();
}

void OdAngularRecomputorEngine::computeDefaultTextPosition(double extensionOffset) {
  defaultTextPositionShared(extensionOffset);
}

// Refreshes the text frame before the shared placement derives positions from the text size.
void Od3PointAngularRecomputorEngine::computeDefaultTextPosition(double extensionOffset) {
  computeTextFrame(true);
  defaultTextPositionShared(extensionOffset);
}

void Od2LineAngularRecomputorEngine::computeDefaultTextPosition(double extensionOffset) {
  computeTextFrame(true);
  const int just = textJustification;
  // Over an extension line this engine has its own rule for the side: with justification 4 the
  // text runs outwards from the arc end in every case, where the shared version may turn it
  // inwards.
  if (just != 3 && just != 4) return defaultTextPositionShared(extensionOffset);
  const double w = textWidth(true) / 2.0;
  const OdGePoint3d& end = just == 4 ? dimLinePoint2 : dimLinePoint1;
  const OdGeVector3d r = xLine2Point - arcCenter;
  textPosition = end;
  OdGeVector3d v = placementUnit(end - arcCenter) * (w + extensionOffset);
  textOffsetDirection = placementUnit(OdGeVector3d(v.y, -v.x, 0.0));
  if (just == 3 && r.length() > arcRadius) v = -v;
  textPosition += v;
  textPlacement = 1;
  textDirection = placementUnit(v);
  keepTextReadable();
}

void OdAngularRecomputorEngine::keepTextReadable() {
  const int just = textJustification;
  if (just <= 2) {
    if (textRotated || textHorizontal) return;
    // Tests the middle of the arc, not the text, so text near an end turns with the whole arc.
    // With the axis along X, a middle at 270 degrees is 90 degrees short of the axis and flips the
    // text; one at 90 degrees is 270 short and does not.
    if (odDimCcwAngle(arcMidPoint - arcCenter, horizontalAxis) < OdaPI)
      textDirection = -textDirection;
    return;
  }
  const double a = odDimCcwAngle(textDirection, horizontalAxis);
  // Flips text along an extension line when it points more than a quarter turn away from the axis;
  // exactly vertical text stays as it is.
  if (a > OdaPI / 2.0 && a < 3.0 * OdaPI / 2.0) textDirection = -textDirection;
}

// Moves textPosition perpendicular to the line by the vertical placement. Placement 0 leaves the
// text on the line and asks for a break instead, which computeTextBreak then works out.
void OdAngularRecomputorEngine::offsetTextFromArc() {
  const int tad = textVerticalPlacement, just = textJustification;
  const double f = frameGap();
  const bool rotatedOnly = textRotated && !textHorizontal;
  double d = 0.0;
  if (tad == 0) {
    lineBrokenAtText = true;
    return;
  }
  if (tad > 4) return;
  if (rotatedOnly && just > 2) return;
  if (tad == 2) {
    OdGeVector3d dir = textOffsetDirection;
    // Keeps the text on the side away from the definition points: for centred text with a
    // definition radius of 12 and an arc radius of 10 it goes towards the centre, with 8 away from
    // it.
    if ((just <= 2 && definitionRadius >= arcRadius) || (just > 2 && definitionRadius < arcRadius))
      dir = -dir;
    textOffsetDirection = placementUnit(dir);
    d = textHeight(false) / 2.0 + textGap + f;
    if (just <= 2 && textHorizontal) {
      if (textOffsetDirection.x > 1e-10 && std::fabs(textOffsetDirection.y) <= 1e-10)
        textOffsetDirection = -textOffsetDirection;
      OdGeVector3d v = textOffsetDirection;
      if (v.y <= 1e-10) v = -v;
      const double b = placementUnsignedAngle(v, OdGeVector3d::kYAxis);
      // Half the extent of an upright box measured along the slanted direction, so that its corner
      // clears the arc's tangent. A box 4 wide and 2 high moved at 45 degrees needs 0.71 * 1 +
      // 0.71 * 2 = 2.12; moved straight up, 1.
      d = std::cos(b) * textHeight(true) / 2.0 + std::sin(b) * textWidth(true) / 2.0 + f;
    }
  } else {
    d = textHeight(false) / 2.0 + textGap + f;
    if (just <= 2) textOffsetDirection = odDimPerpendicular(textDirection);
    textOffsetDirection = placementUnit(textOffsetDirection);
    if (just > 2 && arcMidPoint.y > arcCenter.y) textOffsetDirection = -textOffsetDirection;
    if (just <= 2 && textHorizontal) {
      if (tad == 3) {
        const OdGeVector3d v = arcMidPoint - arcCenter;
        // The direction is reversed for an arc whose middle lies below the centre, or level with
        // it on the right.
        if (std::fabs(v.y) <= 1e-10 ? v.x > 0.0 : v.y <= 1e-10)
          textOffsetDirection = -textOffsetDirection;
        const double b = placementUnsignedAngle(textOffsetDirection, OdGeVector3d::kYAxis);
        d = std::cos(b) * textHeight(true) / 2.0 + std::sin(b) * textWidth(true) / 2.0 + f;
      } else if (tad == 1) {
        textOffsetDirection = verticalAxis;
      }
    }
    // Placement 4 is the direction found above, reversed.
    if (tad == 4) textOffsetDirection = -textOffsetDirection;
  }
  textPosition += textOffsetDirection * d;
  lineBrokenAtText = false;
  if (!rotatedOnly) extendExtensionLineForText();
}

// Moves the dimension line point itself, so dimLinePoint1 or dimLinePoint2 no longer lies on the
// arc afterwards; arrow1Tip and arrow2Tip are separate copies and stay.
void OdAngularRecomputorEngine::extendExtensionLineForText() {
  const int just = textJustification;
  if (just != 3 && just != 4) return;
  OdGePoint3d& end = just == 4 ? dimLinePoint2 : dimLinePoint1;
  const OdGePoint3d& origin = just == 4 ? xLine2Point : xLine1Point;
  OdGeVector3d u = placementUnit(end - arcCenter);
  const OdGeVector3d w = end - origin;
  // The line must grow away from its origin. With the centre at 0, the origin at 4 and the end at
  // 10 it grows outwards; with the origin at 15 it grows inwards. If neither direction leads away,
  // as when end and origin coincide, nothing moves.
  if (u.dotProduct(w) <= 0.0) {
    u = -u;
    if (u.dotProduct(w) <= 0.0) return;
  }
  // The extension line runs on under the text.
  end += u * (textWidth(false) + textGap);
}

void OdAngularRecomputorEngine::placeTextBeyondEnd(double offset, double angle) {
  const int just = textJustification;
  OdGeVector3d d = bisectorDirection, n;
  if (just == 0 || just == 2) {
    // Half the sweep leads from the bisector to the arc end and `angle` goes past it: a bisector
    // at 90 degrees, a sweep of 60 and an angle of 5 give 55, where the end is at 60.
    d = odDimTurned(d, -(angle + sweepAngle / 2.0));
    n = OdGeVector3d::kZAxis;
  } else {
    d = odDimTurned(d, angle + sweepAngle / 2.0);
    n = -OdGeVector3d::kZAxis;
  }
  // The tangent at p that leads away from the arc: clockwise past the first end, counter-clockwise
  // past the second.
  const OdGeVector3d t = placementUnit(d.crossProduct(n));
  const OdGePoint3d p = arcCenter + d * arcRadius;
  textPosition = p + t * (textWidth(false) / 2.0 + textGap);
  textDirection = placementTangent(d);
  textOffsetDirection = d;
  keepTextReadable();
  if (!textRotated && !textHorizontal) {
    // Text in line with the arc needs no segment of its own, since computeOutsideArrowArcs carries
    // the arc to it.
    if (textVerticalPlacement == 0) return;
    offsetTextFromArc();
    leaderStart = p;
    leaderEnd = p + t * (textWidth(false) + 2.0 * textGap);
    hasLeaderSegment = true;
    return;
  }
  leaderStart = p;
  hasLeaderSegment = true;
  OdGeVector3d h = horizontalAxis;
  const double by = bisector().y;
  // Chooses the side pointing away from the arc: when the arc lies above its centre, its second
  // end is the left one, so the text there goes left; below the centre the sides change over.
  if ((just == 1 && by > 0.0) || (just != 1 && by < 0.0)) h = -h;
  textPosition = p + h * (textWidth(false) / 2.0 + textGap + offset);
  leaderEnd = p + h * offset;
  if (textHorizontal && textVerticalPlacement != 0) {
    // Raised text stands on the segment, which is therefore run on under its whole width and both
    // gaps.
    textPosition += verticalAxis * (textHeight(false) / 2.0 + textGap + frameGap());
    leaderEnd += h * (textWidth(false) + 2.0 * textGap);
  }
}

void OdAngularRecomputorEngine::placeTextBeyondEndOnce() {
  // Justifications 3 and 4 belong over an extension line and keep the position they have.
  if (textJustification > 2) return;
  placeTextBeyondEnd(std::fmax(arrow1Size, arrow2Size), chordAngle(arrowLength, arcRadius));
}

void OdAngularRecomputorEngine::placeTextBeyondEndTwice() {
  if (textJustification > 2) return;
  placeTextBeyondEnd(std::fmax(arrow1Size, arrow2Size), 2.0 * chordAngle(arrowLength, arcRadius));
}

// Expects bisectorDirection and arcMidPoint to be final. Move 1 joins the text to the arc by a
// leader, bent for horizontal text and straight otherwise; move 2 sets the text two arrow lengths
// off the arc without one.
void OdAngularRecomputorEngine::placeTextOutside(OdInt16 tmove) {
  const OdGeVector3d& b = bisectorDirection;
  if (tmove == 1) {
    textPosition = vertex + b * (2.0 * arrowLength + arcRadius);
    if (textHorizontal) {
      const OdGePoint3d landingStart = textPosition;
      hasLeader = true;
      OdGeVector3d h = horizontalAxis;
      if (b.x < 0.0) h = -h;
      const double w = textWidth(false), g = textGap;
      OdGePoint3d landingEnd;
      if (textVerticalPlacement != 0) {
        textPosition += h * (g + w / 2.0);
        landingEnd = landingStart + h * (g + w);
        // Framed text keeps a double gap from here on; this offset still takes the single one.
        if (textFramed) textGap = 2.0 * g;
        const bool down = textVerticalPlacement == 2 && definitionRadius >= arcRadius;
        textPosition += verticalAxis * ((down ? -1.0 : 1.0) * (g + textHeight(false) / 2.0));
      } else {
        textPosition += h * arrowLength;
        landingEnd = textPosition;
        textPosition += h * (w / 2.0 + textGap);
      }
      // The points run from the text back to the arc.
      leaderPoints[0] = landingEnd;
      leaderPoints[1] = landingStart;
      leaderPoints[2] = arcMidPoint;
      return;
    }
    leaderStart = arcMidPoint;
    hasLeaderSegment = true;
    double r = 0.0;
    for (const OdGePoint3d& p : {xLine1Point, xLine2Point, dimLinePoint1, dimLinePoint2})
      r = std::fmax(r, vertex.distanceTo(p));
    // Keeps the text clear of the extension lines: with arc radius 10, arrow length 1 and the
    // farthest point at 14, it moves from 12 to 16.
    if (r > arcRadius) textPosition += b * (r - arcRadius);
    // Taken before the text moves on by half its height, so that the leader stops one gap short of
    // it.
    leaderEnd = textPosition;
    if (!textRotated) {
      textDirection = placementTangent(b);
      keepTextReadable();
    }
    textPosition += b * (textHeight(false) / 2.0 + textGap);
    return;
  }
  textPosition = arcMidPoint + b * (2.0 * arrowLength);
  if (!textRotated && !textHorizontal) {
    textDirection = placementTangent(b);
    keepTextReadable();
  }
}

// ---- text the user moved ----

void OdAngularRecomputorEngine::moveTextWithLine(double) {
  computeTextFrame(true);
  textDirection =
      dimtih ? horizontalAxis : placementTangent(textPosition - arcCenter);
  // The order of the two steps decides the side: for placement 2 the offset follows the tangent
  // before the text is made readable, otherwise it follows the direction in which the text is
  // finally read.
  if (textVerticalPlacement == 2) {
    textOffsetDirection = odDimPerpendicular(textDirection);
    if (textDirection.x < 0.0) textDirection = -textDirection;
  } else {
    if (textDirection.x < 0.0) textDirection = -textDirection;
    textOffsetDirection = odDimPerpendicular(textDirection);
  }
  if (textVerticalPlacement != 0 && !textRotated && !textHorizontal) {
    textPosition += textOffsetDirection * (textHeight(true) / 2.0 + frameGap());
    lineBrokenAtText = false;
  }
  const double a = odDimAngleOf(textPosition - arcCenter);
  textInside = startAngle < a && a < endAngle;
}

void OdAngularRecomputorEngine::moveTextWithLeader(double landing, double) {
  const bool boxValid = mainTextBox.isValid();
  if (boxValid) computeTextFrame(true);
  lineBrokenAtText = false;
  textDirection = OdGeVector3d::kXAxis;
  hasLeader = true;
  // With an arc radius of 10 and text 2 high centred 11.5 from the centre, the distance of 1.5 is
  // less than the height, so no leader is drawn.
  if (textHeight(true) > std::fabs(arcRadius - textPosition.distanceTo(arcCenter))) {
    // The text lies on the arc.
    hasLeader = false;
    return;
  }
  const OdGePoint3d& t = textPosition;
  // Without a valid box the text point stands in for all its edges.
  const double left = boxValid ? textFrameBox.min.x : t.x;
  const double right = boxValid ? textFrameBox.max.x : t.x;
  const double bottom = boxValid ? textFrameBox.min.y : t.y;
  OdGePoint3d landingEnd, landingStart;
  if (textVerticalPlacement <= 1 || textRotated || textHorizontal) {
    const double middle = boxValid ? (textFrameBox.min.y + textFrameBox.max.y) / 2.0 : t.y;
    // The landing meets the text on the side facing the arc's middle: for a left edge at 5 and a
    // landing of 2 it runs from 3 to 5.
    if (arcMidPoint.x <= t.x) {
      landingEnd.set(left, middle, 0.0);
      landingStart.set(left - landing, middle, 0.0);
    } else {
      landingEnd.set(right, middle, 0.0);
      landingStart.set(right + landing, middle, 0.0);
    }
  } else {
    // The leader underlines the text.
    landingEnd.set(right - textGap, bottom, 0.0);
    landingStart.set(left, bottom, 0.0);
  }
  leaderPoints[0] = landingEnd;
  leaderPoints[1] = landingStart;
  leaderPoints[2] = arcMidPoint;
}

void OdAngularRecomputorEngine::moveTextFreely(double) {
  computeTextFrame(true);
  // At the centre there is no tangent to follow, so the text is made horizontal.
  if (dimtih || textPosition.distanceTo(arcCenter) <= 1e-10) {
    textDirection = horizontalAxis;
    textHorizontal = true;
  } else {
    textDirection = placementTangent(textPosition - arcCenter);
  }
  if (!textRotated && !textHorizontal && textDirection.x < 0.0) textDirection = -textDirection;
}
