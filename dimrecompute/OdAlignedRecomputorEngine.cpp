// The dimension line, the arrowheads, the fit of text and arrowheads and the pieces outside the
// extension lines of aligned and rotated dimensions.
#include "dimrecompute/OdAlignedRecomputorEngine.h"
#include <cmath>
#include "platform/ge/OdGe.h"

namespace {
// Only a length too small to divide by gives the fallback, so even very short vectors come back
// with length 1. The fallback is returned as passed and must already be a unit vector.
OdGeVector3d alignedUnit(const OdGeVector3d& v, const OdGeVector3d& fallback) {
  const double length = v.length();
  return length > 1e-300 ? v / length : fallback;
}

// Turns counterclockwise about Z for positive angles and carries z through unchanged.
OdGeVector3d alignedTurned(const OdGeVector3d& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return OdGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

// Dividing out both lengths makes 1e-10 a limit on the sine of the angle, whatever the scale of
// the drawing. Opposite directions count as parallel, z is ignored, and a zero-length vector is
// parallel to nothing.
bool alignedParallel(const OdGeVector3d& a, const OdGeVector3d& b) {
  const double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
  if (la <= 1e-300 || lb <= 1e-300) return false;
  return std::fabs(a.x * b.y - a.y * b.x) <= 1e-10 * la * lb;
}
}  // namespace

// The elevation comes from the first extension line point alone; the z of the other two is
// dropped. The later geometry is planar and relies on z being 0 here.
void OdAlignedRecomputorEngine::transformToPlane(const OdGeMatrix3d& toPlane) {
  xLine1Point.transformBy(toPlane);
  elevation = xLine1Point.z;
  xLine1Point.z = 0.0;
  xLine2Point.transformBy(toPlane).z = 0.0;
  dimLineDefPoint.transformBy(toPlane).z = 0.0;
}

bool OdAlignedRecomputorEngine::isDimLineHorizontal() const {
  return alignedParallel(dimLineDirection, horizontalAxis);
}

// Both branches first slide the definition point onto the second extension line, then derive the
// first end from it. Directions stay unnormalised until the end, so their length means nothing
// before that.
void OdAlignedRecomputorEngine::computeDimensionLine(double oblique, bool rotated,
                                                     double rotation) {
  const bool slanted = std::fabs(oblique) > 1e-10;
  if (rotated) {
    // The oblique angle is measured from the dimension line. With rotation 0 and oblique 60
    // degrees, the Y axis turns by -30 degrees and the extension lines run at 60 degrees; an
    // oblique of 90 degrees gives the same result as none.
    extLineDirection = alignedTurned(OdGeVector3d::kYAxis,
                                     slanted ? rotation - (OdaPI / 2.0 - oblique) : rotation);
    dimLineDirection = alignedTurned(OdGeVector3d::kXAxis, rotation);
    OdGePoint3d meet;
    // If no intersection is reported, the definition point stays where it is and serves as the
    // second end.
    if (odDimIntersectLines(dimLineDefPoint, dimLineDirection, xLine2Point, extLineDirection, meet))
      dimLineDefPoint = meet;
    dimLinePoint1 = dimLineDefPoint;
    if (odDimIntersectLines(dimLineDefPoint, dimLineDirection, xLine1Point, extLineDirection, meet))
      dimLinePoint1 = meet;
    dimLinePoint2 = dimLineDefPoint;
    // The direction now runs from end 1 to end 2, which may be opposite to the rotation angle.
    // Coinciding ends keep the rotation direction, since their difference has no direction.
    if (!dimLinePoint1.isEqualTo(dimLinePoint2)) dimLineDirection = dimLinePoint2 - dimLinePoint1;
  } else {
    // Coinciding points give no direction to measure along, so the axes stand in for it and the
    // definition point is not moved.
    if (xLine1Point.isEqualTo(xLine2Point)) {
      dimLineDirection = OdGeVector3d::kXAxis;
      extLineDirection = OdGeVector3d::kYAxis;
      if (slanted) extLineDirection = alignedTurned(extLineDirection, oblique - OdaPI / 2.0);
    } else {
      dimLineDirection = xLine2Point - xLine1Point;
      extLineDirection = OdGeVector3d::kZAxis.crossProduct(dimLineDirection);
      if (slanted) extLineDirection = alignedTurned(extLineDirection, oblique - OdaPI / 2.0);
      OdGePoint3d meet;
      if (odDimIntersectLines(dimLineDefPoint, dimLineDirection, xLine2Point, extLineDirection,
                              meet))
        dimLineDefPoint = meet;
    }
    dimLinePoint2 = dimLineDefPoint;
    // Applying the offset of the second end to the first point keeps the dimension line parallel
    // to, and as long as, the measured segment.
    dimLinePoint1 = xLine1Point + (dimLinePoint2 - xLine2Point);
  }
  // Replaces the computed direction so that it points from the measured point towards the
  // dimension line. When the two coincide there is no such side, and the computed direction
  // remains.
  if (!dimLinePoint1.isEqualTo(xLine1Point)) extLineDirection = dimLinePoint1 - xLine1Point;
  arrow1Tip = dimLinePoint1;
  arrow2Tip = dimLinePoint2;
  dimLineMidPoint.set((dimLinePoint1.x + dimLinePoint2.x) / 2.0,
                      (dimLinePoint1.y + dimLinePoint2.y) / 2.0, 0.0);
  // Later methods multiply these directions by distances, so they must have unit length from here
  // on.
  dimLineDirection = alignedUnit(dimLineDirection, OdGeVector3d::kXAxis);
  extLineDirection = alignedUnit(extLineDirection, OdGeVector3d::kYAxis);
  dimLineHorizontal = isDimLineHorizontal();
}

// Flipping inverts the common arrowsInside choice for one arrowhead, so that choice must be
// settled before this runs. Inward means pointing from the tip towards the other tip. A flipped
// arrowhead of zero size is also given a quarter turn.
void OdAlignedRecomputorEngine::computeArrowDirections() {
  const OdGeVector3d& dir = dimLineDirection;
  arrow1Inward = arrow1Flipped ? !arrowsInside : arrowsInside;
  arrow2Inward = arrow2Flipped ? !arrowsInside : arrowsInside;
  arrow1Direction = arrow1Inward ? dir : -dir;
  arrow2Direction = arrow2Inward ? -dir : dir;
  if (arrow1Flipped && std::fabs(arrow1Size) <= 1e-10)
    arrow1Direction = alignedTurned(arrow1Direction, OdaPI / 2.0);
  if (arrow2Flipped && std::fabs(arrow2Size) <= 1e-10)
    arrow2Direction = alignedTurned(arrow2Direction, OdaPI / 2.0);
}

void OdAlignedRecomputorEngine::computeDimLineEnds() {
  const OdGeVector3d& dir = dimLineDirection;
  // The line is shortened only for an arrowhead that lies between the tips and has a size;
  // otherwise it reaches the tip.
  const double s1 = arrow1Inward && arrow1Size > 0.0 ? arrowLength : 0.0;
  const double s2 = arrow2Inward && arrow2Size > 0.0 ? arrowLength : 0.0;
  if (textPlacement == 2) {
    dimLineStart = arrow1Tip + dir * s1;
    dimLineEnd = arrow2Tip - dir * s2;
  } else if (textPlacement == 1) {
    // The two pieces, start to breakStart and breakEnd to end, first both cover the whole line.
    // With tips at 0 and 10 and arrow length 1, breakStart is 9 and breakEnd is 1, until
    // breakLineAtText moves them.
    dimLineStart = arrow1Tip + dir * s1;
    breakStart = arrow2Tip - dir * s2;
    dimLineEnd = breakStart;
    breakEnd = dimLineStart;
  }
}

// Coordinates relative to the midpoint of the dimension line, with x along it and y a quarter turn
// counterclockwise.
OdGePoint3d OdAlignedRecomputorEngine::toLineFrame(const OdGePoint3d& p) const {
  const OdGeVector3d& x = dimLineDirection;
  const OdGeVector3d y = OdGeVector3d::kZAxis.crossProduct(x).normal();
  const OdGeVector3d v = p - dimLineMidPoint;
  return OdGePoint3d(v.dotProduct(x), v.dotProduct(y), 0.0);
}

void OdAlignedRecomputorEngine::breakLineAtText() {
  if (textPlacement != 1) return;
  const OdGeVector3d& x = dimLineDirection;
  const OdGeVector3d y = OdGeVector3d::kZAxis.crossProduct(x).normal();
  const OdGePoint3d t = toLineFrame(textPosition);
  const double w = textWidth(true);
  const OdGePoint3d s = toLineFrame(breakStart), e = toLineFrame(breakEnd);
  // Only the position along the line changes; the offset across it is kept from the old break
  // points, so computeDimLineEnds must have set them. Text centred at 1 with width 4 gives breaks
  // at -1 and 3.
  breakStart = dimLineMidPoint + x * (t.x - w / 2.0) + y * s.y;
  breakEnd = dimLineMidPoint + x * (t.x + w / 2.0) + y * e.y;
}

void OdAlignedRecomputorEngine::computeOutsideLines(bool dimsoxd, double dimdle) {
  const OdGeVector3d& dir = dimLineDirection;
  const double a = arrowLength;
  // True when no arrowhead takes up room outside this tip, so an outside piece may start at the
  // tip itself rather than one arrow length away.
  bool atTip1 = arrow1Flipped || std::fabs(arrow1Size) <= 1e-10;
  bool atTip2 = arrow2Flipped || std::fabs(arrow2Size) <= 1e-10;
  const OdGePoint3d t1 = arrow1Tip - dir * a, t2 = arrow2Tip + dir * a;
  const auto piece1 = [&](const OdGePoint3d& p, double length) {
    outsideLine1Start = p;
    outsideLine1End = p - dir * length;
    hasOutsideLine1 = true;
  };
  const auto piece2 = [&](const OdGePoint3d& p) {
    outsideLine2Start = p;
    outsideLine2End = p + dir * a;
    hasOutsideLine2 = true;
  };
  if (!arrowsInside) {
    if (textInside || userTextPosition) {
      if (textPlacement == 0 && !hasLeader && !dimsoxd) {
        piece1(atTip1 ? arrow1Tip : t1, a);
        piece2(atTip2 ? arrow2Tip : t2);
      } else if (!(textInside && dimsoxd && !userTextPosition)) {
        bool c = atTip2;
        bool skip1 = false;
        // For user-placed text with a leader away from the midpoint, the piece on the side nearer
        // the text is left out. A tie leaves out the first side.
        if (!(atTip1 && atTip2) && userTextPosition && hasLeader &&
            !dimLineMidPoint.isEqualTo(leaderPoints[2])) {
          if (textPosition.distanceTo(arrow2Tip) < textPosition.distanceTo(arrow1Tip))
            c = true;
          else
            skip1 = true;
        }
        if (!atTip1 && !skip1) piece1(t1, a);
        if (!c) piece2(t2);
      }
    } else {
      switch (textJustification) {
        case 0:
        case 2:
          // A flipped arrowhead starts its piece at the tip but doubles its length, so both cases
          // end at the same place. With the tip at 0 and arrow length 1, the piece runs from -1 to
          // -2, or from 0 to -2 when flipped.
          piece1(atTip1 ? arrow1Tip : t1, arrow1Flipped ? 2.0 * a : a);
          // Clearing the flag keeps the dimdle extension below from lengthening the line where an
          // outside piece already continues it.
          atTip1 = false;
          break;
        case 1:
          piece2(atTip2 ? arrow2Tip : t2);
          atTip1 = atTip2 = false;
          break;
        default:
          if (std::fabs(arrow1Size) > 1e-10) piece1(t1, a);
          if (std::fabs(arrow2Size) > 1e-10) piece2(t2);
          break;
      }
    }
  }
  if (std::fabs(dimdle) > 1e-10 && textPlacement != 0) {
    if (textInside || textJustification > 2 || userTextPosition) {
      if (atTip1) dimLineStart -= dir * dimdle;
      if (atTip2) dimLineEnd += dir * dimdle;
    } else if ((textJustification == 0 || textJustification == 2) && atTip1) {
      dimLineStart -= dir * dimdle;
    }
  }
  // Here arrowsInside is true but this arrowhead alone was flipped outwards, so none of the
  // branches above gave it a piece.
  if (arrow1Flipped && !arrow1Inward && arrow1Size > 0.0) piece1(t1, a);
  if (arrow2Flipped && !arrow2Inward && arrow2Size > 0.0) piece2(t2);
}

// Cuts a segment with the rotated text box and returns the number of distinct points stored,
// setting second only for 2. The segment runs from tip to tip, or through the text centre for one
// text width each way.
int OdAlignedRecomputorEngine::intersectTextBoxWithLine(OdGePoint3d& first, OdGePoint3d& second,
                                                        bool alongDimLine) {
  const double w = textWidth(true), h = textHeight(true);
  const double c = std::cos(textRotation), s = std::sin(textRotation);
  const auto corner = [&](double dx, double dy) {
    return OdGePoint3d(textPosition.x + dx * c - dy * s, textPosition.y + dx * s + dy * c, 0.0);
  };
  const OdGePoint3d lowerLeft = corner(-w / 2, -h / 2), upperLeft = corner(-w / 2, h / 2);
  const OdGePoint3d upperRight = corner(w / 2, h / 2), lowerRight = corner(w / 2, -h / 2);
  OdGePoint3d p, q;
  if (alongDimLine) {
    p = arrow1Tip;
    q = arrow2Tip;
  } else {
    p = textPosition - dimLineDirection * w;
    q = textPosition + dimLineDirection * w;
  }
  const OdGePoint3d edges[4][2] = {{lowerLeft, upperLeft},
                                   {upperLeft, upperRight},
                                   {upperRight, lowerRight},
                                   {lowerRight, lowerLeft}};
  OdGePoint3d found[8];
  int count = 0;
  const OdGeVector3d d = q - p;
  for (const auto& edge : edges) {
    const OdGeVector3d e = edge[1] - edge[0];
    const double denominator = d.x * e.y - d.y * e.x;
    // An edge parallel to the segment has no single crossing; the neighbouring edges supply the
    // hits.
    if (std::fabs(denominator) <= 1e-300) continue;
    const double t = ((edge[0].x - p.x) * e.y - (edge[0].y - p.y) * e.x) / denominator;
    const double u = ((edge[0].x - p.x) * d.y - (edge[0].y - p.y) * d.x) / denominator;
    const double tol = 1e-10;
    // t runs along the segment and u along the edge. The tolerance keeps hits at corners, where
    // two edges each report the same point.
    if (t < -tol || t > 1 + tol || u < -tol || u > 1 + tol) continue;
    found[count++] = OdGePoint3d(p.x + d.x * t, p.y + d.y * t, 0.0);
  }
  if (count == 2) {
    first = found[0];
    second = found[1];
    return 2;
  }
  if (count == 1) {
    first = found[0];
    return 1;
  }
  if (count == 4) {
    first = found[0];
    // Four hits mean a full diagonal, each corner found twice. From upper left to lower right the
    // first two hits coincide, so the third is taken; on the other diagonal the second already
    // differs.
    second = found[1].isEqualTo(found[0]) ? found[2] : found[1];
    return 2;
  }
  return 0;
}

// Placement 1 is the fallback when no break is wanted or the box does not cut the line twice;
// computeDimLineEnds then sets the break points itself.
void OdAlignedRecomputorEngine::computeLineBreak() {
  if (!lineBrokenAtText) {
    textPlacement = 1;
    return;
  }
  computeTextFrame();
  OdGePoint3d first, second;
  if (intersectTextBoxWithLine(first, second, true) == 2) {
    // Box edges are visited in a fixed order unrelated to the line, so the points are sorted to
    // put breakStart nearer arrow 1.
    if (first.distanceTo(arrow1Tip) < second.distanceTo(arrow1Tip)) {
      breakStart = first;
      breakEnd = second;
    } else {
      breakStart = second;
      breakEnd = first;
    }
  } else {
    textPlacement = 1;
  }
}

// A result of 0, meaning no two crossings, is cached too. While the known flag is set, changes to
// text or direction have no effect on the result.
double OdAlignedRecomputorEngine::rotatedTextLength() {
  if (rotatedTextLengthKnown) return rotatedTextLengthCache;
  computeTextFrame();
  OdGePoint3d first, second;
  rotatedTextLengthCache =
      intersectTextBoxWithLine(first, second, false) == 2 ? first.distanceTo(second) : 0.0;
  rotatedTextLengthKnown = true;
  return rotatedTextLengthCache;
}

double OdAlignedRecomputorEngine::rotatedTextLengthAlongX() {
  if (rotatedTextLengthKnown) return rotatedTextLengthCache;
  // The box intersection reads the direction from the field, so it is swapped for the call and
  // must be restored. The result lands in the cache shared with rotatedTextLength.
  const OdGeVector3d saved = dimLineDirection;
  dimLineDirection = OdGeVector3d::kXAxis;
  const double length = rotatedTextLength();
  dimLineDirection = saved;
  return length;
}

// The fit flags are only moved away from their starting values, never reset, so they must hold
// those defaults beforehand.
void OdAlignedRecomputorEngine::testFit(bool checkText, bool checkArrows, bool withGap) {
  computeTextFrame();
  const double g = withGap ? textGap : 0.0;
  const double w = textWidth(true);
  const double length = dimLinePoint1.distanceTo(dimLinePoint2);
  if (checkArrows) {
    if (checkText) {
      const double t = textRotated ? rotatedTextLength() : w;
      // With gap 1, arrow sizes 2 and 2 and text 5, the needed length is 11, and a line of exactly
      // 11 does not fit. The arrows-only test below accepts equality and uses the gap even when
      // withGap is false.
      if (2.0 * g + arrow1Size + arrow2Size + t < length)
        bothFit = true;
      else
        sideJustificationFits = false;
    }
    if (arrow1Size + arrow2Size + 2.0 * textGap <= length) arrowsFitAlone = true;
  }
  if (checkText) {
    const double t = textRotated && checkArrows ? textExtentAlongLine() : w;
    if (t < length) {
      textFitsAlone = true;
      preferTextInside = 2.0 * arrowLength + 2.0 * textGap <= t;
    }
  }
}

void OdAlignedRecomputorEngine::decideFit(OdInt16 dimatfit, bool dimtix) {
  const bool horizontal = isDimLineHorizontal();
  // Set before the fit test, which measures the text differently when it is rotated.
  if (dimtih && !horizontal && textJustification < 3) textRotated = true;
  // These justifications do not make the text compete for room between the extension lines, so
  // only the arrowheads are tested. The result can turn arrowsInside off but not on.
  if (textJustification == 3 || textJustification == 4) {
    computeTextFrame();
    const double length = dimLinePoint1.distanceTo(dimLinePoint2);
    arrowsFitAlone = 2.0 * textGap + arrow1Size + arrow2Size <= length;
    if (!arrowsFitAlone) arrowsInside = false;
    return;
  }
  bool onLine = true;
  const OdInt16 tad = textVerticalPlacement;
  if (tad == 0 && std::fabs(dimtvp) > 1e-5 && dimtvp - 0.7 >= -1e-10) onLine = false;
  if (tad == 2 || tad == 3) onLine = false;
  if ((tad == 1 || tad == 4) && !textRotated) onLine = false;
  const bool tilted = std::fabs(textRotation) > 1e-10 || (tad < 2 && dimtih && !horizontal);
  if ((tilted && dimtvp <= 0.7) || onLine) {
    testFit(true, true, true);
  } else {
    testFit(true, true, false);
    // Text clear of the line shares no length with the arrowheads, so each has to fit only by
    // itself; this replaces the summed result from testFit.
    bothFit = arrowsFitAlone && textFitsAlone;
  }
  if (dimtix) {
    textInside = true;
    arrowsInside = bothFit;
  } else {
    applyFitRule(dimatfit);
  }
  // Must follow the fit decision, because textInside selects whether dimtih or dimtoh applies.
  // Text with its own rotation skips this.
  if (std::fabs(textRotation) <= 1e-10) {
    if (textInside) {
      if (dimtih)
        textHorizontal = true;
      else
        textRotated = false;
    } else {
      if (dimtoh)
        textHorizontal = true;
      else
        textRotated = false;
    }
  }
}

void OdAlignedRecomputorEngine::makeTextReadable() {
  const OdGeVector3d& d = textDirection;
  const double x = d.dotProduct(horizontalAxis), y = d.dotProduct(verticalAxis);
  // The horizontal component decides unless it is nearly zero; then vertical text is made to run
  // upwards. A direction of (-1, 0) becomes (1, 0), and (0, -1) becomes (0, 1), measured in the
  // given axes.
  const bool reverse = std::fabs(x) > 1e-5 ? x < 0.0 : y < 0.0;
  if (reverse) textDirection = -textDirection;
}

bool OdAlignedRecomputorEngine::computeLinearJog(OdGePoint3d& jogPoint, double factor,
                                                 std::vector<OdGePoint3d>& points, bool dimsd1,
                                                 bool dimsd2) {
  const OdGeVector3d& dir = dimLineDirection;
  const double a = arrowLength;
  const double h = splitTextHeight * factor;
  OdGePoint3d j;
  // Moves the requested point squarely onto the dimension line.
  if (!odDimIntersectLines(jogPoint, odDimPerpendicular(dir), dimLineDefPoint, dir, j))
    return false;
  const double length = dimLinePoint1.distanceTo(dimLinePoint2);
  const double d1 = j.distanceTo(dimLinePoint1), d2 = j.distanceTo(dimLinePoint2);
  // A point beyond an end makes the distances add up to more than the length: at 12 on a line of
  // 10 they are 12 and 2. The jog must also leave room for an arrowhead on both sides.
  if (std::fabs(length - d1 - d2) > 1e-10 || h > length - 2.0 * a || std::min(d1, d2) < h / 2.0 + a)
    return false;
  if (!(dimsd1 && dimsd2)) {
    const bool nearStart = j.distanceTo(breakStart) <= j.distanceTo(breakEnd);
    // A jog on a suppressed half is refused, unless both halves are suppressed.
    if ((nearStart && dimsd1) || (!nearStart && dimsd2)) return false;
  }
  const OdGeVector3d p = odDimPerpendicular(dir) * h;
  const OdGeVector3d v = dir * h;
  // For h = 6 the corners lie at 3, 1, -1 and -3 along the line and at 0, -3, 3 and 0 across it,
  // so the outer two sit on the line.
  OdGePoint3d za = j + v / 2.0, zb = j + v / 6.0 - p / 2.0, zc = j - v / 6.0 + p / 2.0,
              zd = j - v / 2.0;
  if (textPlacement == 1) {
    if (!dimsd1) {
      jogPieceEnd = za;
      jogPieceStart = breakEnd;
      breakEnd = zd;
      hasJogPiece = true;
    } else if (dimsd2) {
      breakStart = zd;
      breakEnd = za;
    } else {
      jogPieceEnd = zd;
      jogPieceStart = breakStart;
      breakStart = za;
      hasJogPiece = true;
    }
  } else if (textPlacement == 2) {
    const double gapHalf = breakStart.distanceTo(breakEnd) / 2.0;
    bool moved = false;
    // A jog that would touch the text gap is pushed until it abuts one end of it. One whose centre
    // is inside the gap goes to the start side.
    if (j.distanceTo(textPosition) < gapHalf + h / 2.0) {
      if (j.distanceTo(textPosition) <= gapHalf || d1 <= d2)
        j = breakStart - dir * (h / 2.0);
      else
        j = breakEnd + dir * (h / 2.0);
      // The shift may have brought the jog too close to an arrowhead, so the room is checked
      // again. No field or argument has changed yet, so a refusal leaves them as they were.
      if (j.distanceTo(dimLinePoint1) < a + h / 2.0 || j.distanceTo(dimLinePoint2) < a + h / 2.0)
        return false;
      za = j + v / 2.0;
      zb = j + v / 6.0 - p / 2.0;
      zc = j - v / 6.0 + p / 2.0;
      zd = j - v / 2.0;
      moved = true;
    }
    if (j.distanceTo(breakEnd) <= j.distanceTo(breakStart)) {
      jogPieceEnd = zd;
      jogPieceStart = breakEnd;
      breakEnd = za;
    } else {
      jogPieceEnd = za;
      jogPieceStart = breakStart;
      breakStart = zd;
    }
    // A moved jog touches the gap, so the piece between them has zero length and is not wanted.
    hasJogPiece = !moved;
  }
  jogPoint = j;
  // Appended from the arrow 2 side towards arrow 1, after whatever the list already holds.
  points.push_back(za);
  points.push_back(zb);
  points.push_back(zc);
  points.push_back(zd);
  return true;
}
