// The radial engine with the text at its default place: orientation, arrowheads, the fit of text
// and arrowheads in the circle, the DIMTAD offset, the text frame against the line and the
// pieces of the line.
#include "dimrecompute/OdRadialRecomputorEngine.h"
#include <cmath>
#include "platform/ge/OdGe.h"

namespace {
constexpr double kRadialFifteenDegrees = 0.2617993877991494;

// Absolute tolerance, so it suits lengths, sizes and factors in drawing units; a size of 1e-11
// counts as no size.
bool radialIsZero(double value) { return std::fabs(value) <= 1e-10; }

// The unsigned angle between two vectors of the plane, 0 to pi.
double radialUnsignedAngle(const OdGeVector3d& a, const OdGeVector3d& b) {
  // The cross product over the dot product gives the angle without normalizing either vector, and
  // fabs drops the turning sense. For (1,0) and (-2,0) the cross is 0 and the dot -2, which gives
  // pi.
  return std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

// A zero vector comes back unchanged instead of being divided by its length. Any z component of a
// longer one is dropped.
OdGeVector3d radialUnit(const OdGeVector3d& v) {
  const double length = std::hypot(v.x, v.y);
  return length <= 1e-300 ? v : OdGeVector3d(v.x / length, v.y / length, 0.0);
}

// Whether p lies on the segment ab (by the lengths, within 1e-10).
bool radialOnSegment(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& p) {
  // A point on the segment adds no detour: with a at 0, b at 10 and p at 4 the sum is 10 - 4 - 6 =
  // 0, while p at 12 gives -4. Sideways the test is looser than 1e-10, because the detour grows
  // with the square of a small offset.
  return std::fabs(a.distanceTo(b) - a.distanceTo(p) - p.distanceTo(b)) <= 1e-10;
}

// The hit of the unbounded line (p, d) with the segment ab, if any.
bool radialLineHitsSegment(const OdGePoint3d& p, const OdGeVector3d& d, const OdGePoint3d& a,
                           const OdGePoint3d& b, OdGePoint3d& hit) {
  const OdGeVector3d e = b - a;
  // The cross product of the two directions is compared with both lengths, so the parallel test
  // does not depend on the drawing's scale. An edge of no length is refused too, which keeps the
  // division below valid.
  const double denominator = d.x * e.y - d.y * e.x;
  if (std::fabs(denominator) <= 1e-14 * std::hypot(d.x, d.y) * std::hypot(e.x, e.y) ||
      !(std::hypot(e.x, e.y) > 0.0))
    return false;
  // The position of the hit along ab, 0 at a and 1 at b. With p (0,0), d (1,0), a (5,-1) and b
  // (5,1) the denominator is 2 and s is 0.5, so the hit is (5,0).
  const double s = ((a.x - p.x) * d.y - (a.y - p.y) * d.x) / denominator;
  // The slack at both ends lets a line through a shared corner hit both edges that meet there.
  // textFrameHits relies on this and sorts out the duplicates.
  if (s < -1e-10 || s > 1.0 + 1e-10) return false;
  hit = a + e * s;
  return true;
}
}  // namespace

// ---- orientation and arrowheads ----

void OdRadialRecomputorEngine::computeRadialTextDirection() {
  // Horizontal text takes precedence over a rotation of its own. These two branches leave
  // textRotation as it was; the aligned branch derives it from the line.
  if (textHorizontal) {
    textDirection = horizontalAxis;
  } else if (textRotated) {
    textDirection = horizontalAxis;
    textDirection.rotateBy(textRotation, OdGeVector3d::kZAxis);
  } else {
    OdGeVector3d d = radialDirection;
    // Turning a leftward line round keeps the text reading left to right: (-1,1) becomes (1,-1),
    // which with a horizontal axis of (1,0) is stored as 7 pi/4. A vertical line keeps its sense.
    if (d.x < 0.0) d = -d;
    textDirection = radialUnit(d);
    textRotation =
        std::atan2(horizontalAxis.x * textDirection.y - horizontalAxis.y * textDirection.x,
                   horizontalAxis.dotProduct(textDirection));
    if (textRotation < 0.0) textRotation += Oda2PI;
  }
}

bool OdRadialRecomputorEngine::isRadialLineNearlyHorizontal() const {
  // The angle is folded into 0 to pi/2 because a line has no sense here: 170 degrees counts as 10
  // and passes.
  double a = radialUnsignedAngle(radialDirection, OdGeVector3d::kXAxis);
  if (a > OdaPI / 2.0) a = OdaPI - a;
  return a < kRadialFifteenDegrees;
}

void OdRadialRecomputorEngine::computeRadialArrowDirections() {
  const OdGeVector3d d = radialDirection;
  // Each direction runs from the arrowhead's tip towards its tail, so arrowheads inside the circle
  // make arrow 1 point back from the chord point. A radial direction of no length is passed on
  // unscaled.
  arrow1Direction = std::hypot(d.x, d.y) <= 1e-10 ? d : radialUnit(d);
  if (arrowsInside) arrow1Direction = -arrow1Direction;
  // Taken before either flip is applied, so that flipping one arrowhead does not turn the other.
  arrow2Direction = -arrow1Direction;
  if (arrow1Flipped) {
    arrow1Direction = -arrow1Direction;
    if (radialIsZero(arrow2Size)) arrow1Direction.rotateBy(OdaPI / 2.0, OdGeVector3d::kZAxis);
  }
  if (arrow2Flipped) {
    arrow2Direction = -arrow2Direction;
    if (radialIsZero(arrow1Size)) arrow2Direction.rotateBy(OdaPI / 2.0, OdGeVector3d::kZAxis);
  }
}

void OdRadialRecomputorEngine::buildArrowTails() {
  // The flags must already be set, as buildRadialLines does; here the tail's points are replaced,
  // or the flag is cleared when the size is zero so that no empty tail remains. arrow1Direction
  // must be final by now.
  if (hasOuterLine) {
    if (radialIsZero(arrow2Size)) {
      hasOuterLine = false;
    } else {
      outerLineStart = chord() + arrow1Direction * arrow2Size;
      outerLineEnd = outerLineStart + arrow1Direction * arrow2Size;
    }
  }
  if (hasInnerLine) {
    if (radialIsZero(arrow1Size)) {
      hasInnerLine = false;
    } else {
      innerLineStart = arrow2Tip - radialDirection * arrow1Size;
      innerLineEnd = innerLineStart - radialDirection * arrow1Size;
    }
  }
}

void OdRadialRecomputorEngine::buildFlippedArrowLines() {
  // Both cases write the same flip line, so when both apply the one for arrow 2 stands.
  if (!arrow1Flipped && !(arrow2Flipped && lineAcrossCircle)) return;
  if (arrow1Flipped && arrowsInside == textInside && !radialIsZero(arrow1Size)) {
    flipLineStart = arrow1Tip + arrow1Direction * arrow1Size;
    flipLineEnd = flipLineStart + arrow1Direction * arrowLength;
    hasFlipLine = true;
  }
  if (arrow2Flipped && lineAcrossCircle && arrowsInside == textInside &&
      !radialIsZero(arrow1Size)) {
    flipLineStart = arrow2Tip;
    flipLineEnd = arrow2Tip - arrow2Direction * (2.0 * arrowLength);
    hasFlipLine = true;
  }
}

OdGeVector3d OdRadialRecomputorEngine::landingDirection() const {
  const OdGeVector3d& d = radialDirection;
  // The tolerance keeps rounding noise in the x of a vertical line from choosing the side; the
  // sign of y decides there, so (0,1) lands along the axis and (0,-1) against it.
  const bool reverse = d.x < -1e-10 || (radialIsZero(d.x) && d.y < 0.0);
  return reverse ? -horizontalAxis : horizontalAxis;
}

// ---- fit ----

void OdRadialRecomputorEngine::fitRadialTextAndArrows(OdInt16 tmove, OdInt16 atfit, bool tix,
                                                      bool tofl) {
  // Settles textInside and arrowsInside before any position is computed. textHorizontal and
  // lineAcrossCircle are only ever raised here, so a value already true on entry stays true.
  if (atfit == 3) {
    textInside = arrowsInside = false;
    if (dimtoh) textHorizontal = true;
  } else if (tmove == 1) {
    // The sign of leaderLength chooses the side: negative means the text was pulled inside the
    // circle, and the arrowheads follow it.
    textInside = leaderLength < 0.0;
    if (!textRotated && (tix ? dimtih : dimtoh)) textHorizontal = true;
    arrowsInside = textInside;
  } else {
    const double a = radialUnsignedAngle(radialDirection, OdGeVector3d::kXAxis);
    const bool lineHorizontal = a <= 1e-5 || std::fabs(a - OdaPI) <= 1e-5;
    double e = textWidth(true);
    bool slanted = false;
    if (!lineHorizontal && ((dimtih && !textRotated) || textRotated)) {
      // Text that does not follow the line takes up its box's extent along it. On a vertical line,
      // a box 8 wide and 2 high needs 2, not 8.
      e = std::fabs(std::sin(a) * textHeight(true) + std::cos(a) * textWidth(true));
      slanted = true;
    }
    if (tix) {
      textInside = true;
      // Text forced inside stays there, and just the arrowheads can give way. arrowsInside is not
      // raised in this branch, so it otherwise keeps the value it had on entry.
      if (e > circleRadius || (slanted && circleRadius < e + arrowLength)) arrowsInside = false;
    } else if (!isRadial) {
      textInside = arrowsInside = true;
      // A diameter must hold the text, a gap on either side and two arrowheads. Width 6, gap 0.5
      // and arrows of 1 need 9, so a radius of 4 sends everything outside and 4.5 keeps it in.
      if (2.0 * circleRadius < textWidth(true) + 2.0 * textGap + 2.0 * arrowLength)
        textInside = arrowsInside = false;
    } else if (circleRadius <= e) {
      textInside = arrowsInside = false;
      if (atfit == 2 && arrowLength < circleRadius) arrowsInside = true;
    } else {
      textInside = arrowsInside = true;
      if (slanted && circleRadius < e + arrowLength) arrowsInside = false;
    }
    // Must follow the choice of side, since text inside obeys dimtih and text outside dimtoh.
    if (std::fabs(textRotation) <= 1e-10 && (textInside ? dimtih : dimtoh)) textHorizontal = true;
  }
  if (!isRadial && ((textInside && arrowsInside) || tofl)) lineAcrossCircle = true;
}

// ---- text offset by DIMTAD ----

bool OdRadialRecomputorEngine::needsTextOffset() const {
  // The tests run as a chain in which the first match wins, so their order is part of the rule.
  // Horizontal text outside with DIMTAD 1, for example, is accepted before the test on fitRule 3
  // could refuse it.
  const OdInt16 tad = textVerticalPlacement;
  if (textSplit) {
    if (!secondTextPresent) return false;
    if (tad == 0 && textHorizontal) return true;
  }
  // Has to precede the general test for horizontal text outside, which would otherwise offset this
  // text as well.
  if (forceTextInside && !textInside && textHorizontal && tad == 1 && dimtih && !userTextPosition)
    return false;
  if (tad == 0 && std::fabs(dimtvp) <= 1e-5) return false;
  if (textRotated || (userTextPosition && textMovementRule == 2)) return false;
  if (textHorizontal && !textInside && tad != 0) return true;
  if (!textHorizontal) return tad != 0;
  if (textMovementRule != 2 && tad < 2 && fitRule == 3) return false;
  if (tad > 1 && fitRule > 1) return true;
  if (tad == 1) {
    const double a = radialUnsignedAngle(radialDirection, OdGeVector3d::kXAxis);
    if (a <= 1e-5 || std::fabs(a - OdaPI) <= 1e-5) return true;
  }
  if (tad >= 2) return true;
  if (tad == 1) return false;
  return std::fabs(dimtvp) > 1e-5;
}

double OdRadialRecomputorEngine::textOffsetDistance() {
  // Also stores textOffsetDirection, turned to the upward side, as a side effect.
  textOffsetDirection = odDimPerpendicular(chord() - definition());
  if (textOffsetDirection.y <= 1e-10) textOffsetDirection = -textOffsetDirection;
  double a = radialUnsignedAngle(textOffsetDirection, horizontalAxis);
  if (a > OdaPI / 2.0) a = OdaPI - a;
  const double w = textWidth(true) / 2.0, t = textHeight(true) / 2.0;
  const double slope = radialIsZero(w) ? OdaPI / 2.0 : std::atan(t / w);
  // The half diagonal projected on the normal equals w cos a + t sin a, the least distance at
  // which the box clears the line. For half sizes 4 and 3, a horizontal line (a = pi/2) gives 3
  // and a vertical one (a = 0) gives 4. A frame adds one more gap.
  return std::sqrt(w * w + t * t) * std::cos(a - slope) + framedGap();
}

void OdRadialRecomputorEngine::applyTextOffset() {
  if (!needsTextOffset()) return;
  const OdInt16 tad = textVerticalPlacement;
  // Horizontal text inside is moved square to the radial line, far enough for its whole box; other
  // text is moved square to its own reading direction by half its height and the gaps.
  if (textHorizontal && textInside && fitRule != 3) {
    OdGeVector3d v = odDimPerpendicular(radialDirection);
    if (v.y < 0.0) v = -v;
    if (tad == 4) v = -v;
    textPosition += v * textOffsetDistance();
  } else {
    OdGeVector3d v = odDimPerpendicular(textDirection);
    // With DIMTAD 0 the distance is dimtvp in text heights: height 2 and dimtvp 0.75 give 1.5, and
    // a negative value moves the text the other way.
    const double distance = tad == 0 && !radialIsZero(dimtvp)
                                ? textHeight(false) * dimtvp
                                : textHeight(false) / 2.0 + textGap + framedGap();
    if (tad == 4) v = -v;
    textPosition += v * distance;
  }
  // buildRadialLines reads this to choose between an unbroken line and one cut at the text. The
  // move is added to textPosition, so a second call would shift the text again.
  textOffsetApplied = true;
}

// ---- the default text position ----

void OdRadialRecomputorEngine::computeDefaultTextPosition() {
  // The fit flags must be settled beforehand. The direction comes first because the offset and the
  // text frame depend on it, and the tips are saved now because building the lines later
  // overwrites xLine1Point and xLine2Point.
  computeRadialTextDirection();
  arrow1Tip = chord();
  arrow2Tip = definition();
  textPlacement = 0;
  const OdGeVector3d& d = radialDirection;
  const double length = definition().distanceTo(chord());
  if (textInside) {
    double e;
    if (textHorizontal || (textRotated && !arrowsInside)) {
      double l = length - arrow1Size;
      if (lineAcrossCircle) l -= arrow2Size;
      e = l / 2.0 + arrow1Size;
    } else {
      const double a = arrowsInside ? arrow1Size : 0.0;
      double l = length - a;
      if (lineAcrossCircle) l -= arrow2Size;
      // Centres the text on the stretch the arrowheads leave free. With length 10 and arrow 1 of
      // size 2 inside, l is 8 and e is 6, midway between 2 and 10 from the chord point.
      e = l / 2.0 + a;
    }
    textPosition = chord() - d * e;
  } else {
    double w = leaderLength;
    // A leader shorter than two arrow lengths is replaced by a minimum, which any negative length
    // is too, keeping just its sign: -5 with arrowLength 2 becomes -4, or -2 with arrowheads
    // inside.
    if (2.0 * arrowLength > w) {
      w = arrowsInside ? arrowLength : 2.0 * arrowLength;
      if (!radialIsZero(leaderLength) && leaderLength < 0.0) w = -w;
    }
    if (!textHorizontal && !textRotated) {
      if (w <= 0.0)
        w -= 4.0 * textGap + 2.0 * arrowLength;
      else
        w = textWidth(false) / 2.0 + w + textGap;
      // The distance is to the text's middle, so half the width and a gap are added: w 4, width 6
      // and gap 0.5 give 7.5.
      textAttachPoint = textPosition = chord() + d * w;
    } else {
      if (textVerticalPlacement != 0 && d.y < -1e-10) w += textHeight(false);
      textAttachPoint = textPosition = chord() + d * w;
      double e = textWidth(false) / 2.0 + textGap;
      // Text that is not offset stands at the end of a landing one arrowLength long, which
      // buildRadialLines draws; offset text has the leader running along it instead.
      if (!needsTextOffset()) e += arrowLength;
      textPosition += landingDirection() * e;
    }
  }
  applyTextOffset();
  if (textInside && textVerticalPlacement == 0) {
    const bool before = arrowsInside;
    // A true result means the check reached no verdict, yet it has already overwritten
    // arrowsInside, so the earlier value is put back. This runs once the text position is final
    // and before the arrow directions, which depend on the flag.
    if (checkArrowsAgainstText()) arrowsInside = before;
  }
  computeRadialArrowDirections();
  textAnchorPoint = textPosition;
}

// ---- the text frame and the line ----

int OdRadialRecomputorEngine::textFrameHits(OdGePoint3d& p1, OdGePoint3d& p2,
                                            bool alongArrows) const {
  const double w = textWidth(true) / 2.0, h = textHeight(true) / 2.0;
  OdGeVector3d x = horizontalAxis, y = verticalAxis;
  x.rotateBy(textRotation, OdGeVector3d::kZAxis);
  y.rotateBy(textRotation, OdGeVector3d::kZAxis);
  const OdGePoint3d& t = textPosition;
  const OdGePoint3d corners[4] = {t - x * w - y * h, t - x * w + y * h, t + x * w + y * h,
                                  t + x * w - y * h};
  // By default the line passes through the text's middle, so it measures the box; with alongArrows
  // it is the line through the tips, which may miss the box. Either is unbounded, so hits can lie
  // beyond the tips.
  OdGePoint3d from = textPosition;
  OdGeVector3d along = definition() - chord();
  if (alongArrows) {
    from = arrow1Tip;
    along = arrow2Tip - arrow1Tip;
  }
  if (!(std::hypot(along.x, along.y) > 0.0)) return 0;
  // Left, top, right, bottom.
  OdGePoint3d hits[4];
  int count = 0;
  for (int edge = 0; edge < 4; ++edge) {
    OdGePoint3d hit;
    if (radialLineHitsSegment(from, along, corners[edge], corners[(edge + 1) % 4], hit))
      hits[count++] = hit;
  }
  // A line that touches one corner also arrives here, with p1 and p2 equal, because both edges at
  // that corner report it.
  if (count == 2) {
    p1 = hits[0];
    p2 = hits[1];
    return 2;
  }
  if (count == 1) {
    p1 = hits[0];
    return 1;
  }
  if (count == 4) {
    p1 = hits[0];
    // On a diagonal each corner is reported twice. Depending on which diagonal it is, the second
    // hit repeats the first or is already the opposite corner.
    p2 = hits[0].distanceTo(hits[1]) <= 1e-10 ? hits[2] : hits[1];
    return 2;
  }
  if (count == 3) {
    // Through one corner and across: the corner counted once.
    p1 = hits[0];
    p2 = hits[0].distanceTo(hits[1]) <= 1e-10 ? hits[2] : hits[1];
    return 2;
  }
  return 0;
}

double OdRadialRecomputorEngine::textExtentAlongRadialLine() {
  computeTextFrame();
  if (!textHorizontal && !textRotated) return textWidth(true);
  OdGePoint3d p1, p2;
  // The box's extent is measured through its middle, parallel to the radial line; fewer than two
  // hits count as no extent.
  return textFrameHits(p1, p2, false) == 2 ? p1.distanceTo(p2) : 0.0;
}

bool OdRadialRecomputorEngine::checkArrowsAgainstText() {
  // Starts from inside and withdraws it on a conflict. True is returned when the line misses the
  // text or the text covers both ends, false when the flags hold a verdict.
  arrowsInside = true;
  OdGePoint3d p1, p2;
  if (textFrameHits(p1, p2, true) != 2) return true;
  const OdGePoint3d &D = definition(), &C = chord();
  if (radialOnSegment(p1, p2, D)) {
    if (radialOnSegment(p1, p2, C)) return true;
    arrowsInside = false;
    return false;
  }
  if (radialOnSegment(p1, p2, C)) {
    arrowsInside = false;
  } else if (textInside) {
    if (arrowLength > std::min(D.distanceTo(p1), D.distanceTo(p2))) {
      arrowsInside = false;
    } else if (!isRadial) {
      if (arrowLength > std::min(C.distanceTo(p1), C.distanceTo(p2))) arrowsInside = false;
    } else if ((p1 - D).dotProduct(p1 - C) > 0.0) {
      textInside = false;
    }
  }
  return false;
}

void OdRadialRecomputorEngine::splitDimensionLine() {
  // These are references to the fields, so moving D or C changes what definition() and chord()
  // return from then on. Piece 1 runs from D to dimLinePoint1, piece 2 from C to dimLinePoint2,
  // and textPlacement counts them.
  OdGePoint3d& D = xLine1Point;
  OdGePoint3d& C = xLine2Point;
  const auto wholeLine = [&]() {
    if (!drawWholeLine) return;
    dimLinePoint1 = C + arrow1Direction * arrow2Size;
    if (lineAcrossCircle) D -= arrow1Direction * arrow1Size;
    ++textPlacement;
  };
  if (!lineBrokenAtText) return wholeLine();
  OdGePoint3d q1, q2;
  if (textFrameHits(q1, q2, true) == 0) return wholeLine();
  // Afterwards q1 faces the chord point and q2 the definition point. With D at 0, C at 10,
  // crossings at 3 and 7 and a radius with an arrowhead of 2 inside, the pieces are 0 to 3 and 8
  // to 7.
  if (q1.distanceTo(D) < q2.distanceTo(D)) std::swap(q1, q2);
  const OdGeVector3d& d = radialDirection;
  bool first = false;
  if (isRadial || arrowLength < D.distanceTo(q2)) {
    if (lineAcrossCircle) D += d * arrow1Size;
    dimLinePoint1 = q2;
    first = true;
    ++textPlacement;
  }
  if (!arrowsInside || arrowLength < C.distanceTo(q1)) {
    if (arrowsInside) C -= d * arrow2Size;
    dimLinePoint2 = q1;
    ++textPlacement;
    if (!first) {
      // Only the chord side: it becomes segment 1.
      D = C;
      dimLinePoint1 = q1;
    }
  }
}

void OdRadialRecomputorEngine::buildRadialLines(bool tofl) {
  computeTextFrame();
  const OdGeVector3d& d = radialDirection;
  const bool noWidth = radialIsZero(textWidth(false));
  if (textInside) {
    if ((arrowsInside && textOffsetApplied) || radialIsZero(textWidth(true))) {
      // Has to come before the next assignment, which overwrites the point that definition()
      // returns.
      dimLinePoint1 = definition();
      xLine1Point = arrowsInside ? chord() - d * arrow2Size : arrow1Tip;
      ++textPlacement;
    } else {
      lineBrokenAtText = true;
      if (arrowsInside || tofl) splitDimensionLine();
    }
    if (!arrowsInside) {
      outerLineStart = arrow1Tip + d * arrow1Size;
      outerLineEnd = outerLineStart + d * arrowLength;
      hasOuterLine = true;
    }
  } else {
    double e = arrowLength;
    // The same extra height that computeDefaultTextPosition adds for a line going down, so that
    // the drawn line reaches the shifted text.
    if (textVerticalPlacement != 0 && d.y < 0.0) e += textHeight(false);
    const auto outerFromArrow = [&](double by) {
      outerLineStart = arrow1Tip + d * arrow1Size;
      outerLineEnd = outerLineStart + d * by;
      hasOuterLine = true;
    };
    // Arrowheads inside, text outside: the line inside up to the arrowhead, the tail from its tip.
    const auto startAtTip = [&]() {
      if (!arrowsInside) return arrow1Tip + d * arrow1Size;
      dimLinePoint1 = definition();
      xLine1Point = chord() - d * arrow1Size;
      ++textPlacement;
      return arrow1Tip;
    };
    const OdGeVector3d h = landingDirection();
    if (textOffsetApplied && !textRotated && !textHorizontal) {
      const bool pastArrowhead = !radialIsZero(arrow2Size) && !arrow1Flipped;
      leaderStart = pastArrowhead ? arrow1Tip + d * arrowLength : arrow1Tip;
      // The leader ends at the same point either way: with width 6 and arrowLength 2 it runs from
      // 2 for 8 or from 0 for 10, ending 10 beyond the tip.
      const double run = textWidth(true) + (pastArrowhead ? 1.0 : 2.0) * arrowLength;
      leaderEnd = leaderStart + d * run;
      hasLeaderSegment = true;
      if (textVerticalPlacement == 0 && std::fabs(dimtvp) > 1e-10 && dimtvp < 0.7 - 1e-10) {
        hasLeaderSegment = false;
        outerFromArrow(e);
      }
    } else if (textOffsetApplied && textHorizontal && !radialIsZero(d.y)) {
      outerLineStart = startAtTip();
      outerLineEnd = outerLineStart + d * e;
      hasOuterLine = true;
      leaderStart = outerLineEnd;
      // The landing runs the full width of the text, since the offset has moved the text clear of
      // it.
      leaderEnd = leaderStart + h * (textWidth(false) + textGap + framedGap());
      hasLeaderSegment = true;
    } else if (textOffsetApplied && textHorizontal) {
      leaderStart = startAtTip();
      const OdGeVector3d side = d.x < 0.0 ? -horizontalAxis : horizontalAxis;
      leaderEnd = leaderStart + side * (textWidth(false) + 2.0 * textGap + arrowLength);
      hasLeaderSegment = true;
    } else {
      outerFromArrow(e);
      if (textRotated || textHorizontal) {
        leaderStart = outerLineEnd;
        leaderEnd = leaderStart + h * arrowLength;
        hasLeaderSegment = true;
      }
    }
  }
  // Without text there is nothing to lead to, so the leader gives way to a plain tail unless an
  // outer line exists already.
  if (noWidth && hasLeaderSegment) {
    hasLeaderSegment = false;
    if (!hasOuterLine) {
      outerLineStart = arrow1Tip + d * arrow1Size;
      outerLineEnd = outerLineStart + d * arrowLength;
      hasOuterLine = true;
    }
  }
  if (!isRadial && lineAcrossCircle && !arrowsInside && !radialIsZero(arrow1Size)) {
    // Measured from arrow2Tip because xLine1Point may have been moved above. With the tip at -10,
    // d (1,0) and both sizes 2, the tail runs from -12 to -14.
    innerLineStart = arrow2Tip - d * arrow2Size;
    innerLineEnd = innerLineStart - d * arrowLength;
    hasInnerLine = true;
  }
}
