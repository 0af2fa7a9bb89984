// The radial engine with text the user placed (or the leader length placed): the text along or
// across the radial line, the leader or landing to it, the arrowheads' side, and the arcs.
#include <algorithm>
#include <cmath>
#include "dimrecompute/OdRadialDimRecomputors.h"
#include "dimrecompute/OdRadialRecomputorEngine.h"
#include "platform/ge/OdGe.h"

namespace {
bool radialUserIsZero(double value) { return std::fabs(value) <= 1e-10; }

// The unsigned angle between two directions in the plane, from 0 to pi; they need not be unit
// vectors. Callers compare it with a right angle to choose a side along the horizontal axis, and
// an exact right angle counts as forward.
double radialUserAngle(const OdGeVector3d& a, const OdGeVector3d& b) {
  return std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

// The foot of the perpendicular from p on the line (a, d); false when d is zero.
bool radialFoot(const OdGePoint3d& p, const OdGePoint3d& a, const OdGeVector3d& d,
                OdGePoint3d& foot) {
  const double squared = d.x * d.x + d.y * d.y;
  // Written as a negated test so that a NaN is turned away as well as zero; foot is then left
  // untouched.
  if (!(squared > 0.0)) return false;
  foot = a + d * ((p - a).dotProduct(d) / squared);
  return true;
}
}  // namespace

// Turns the leader length into a text position beyond the chord point. The caller then treats the
// text as placed by the user.
void OdRadialRecomputorEngine::placeTextByLeaderLength() {
  if (radialUserIsZero(leaderLength) || !mainTextBox.isValid()) return;
  // The sign of the length is ignored: chord (10,0), direction (1,0) and length -5 or 5 both give
  // (15,0).
  textAnchorPoint = chord() + radialDirection * std::fabs(leaderLength);
  if (!isRadialLineNearlyHorizontal()) {
    const double sense =
        radialUserAngle(radialDirection, horizontalAxis) <= OdaPI / 2.0 ? 1.0 : -1.0;
    // On a sloped line the text sits beside the leader's end, so its middle moves half its width
    // outwards. Text 4 wide moves by 2.
    textAnchorPoint += horizontalAxis * (sense * textWidth(true) / 2.0);
  }
  // Cleared so that a second call stops at the guard above; the recomputor's own copy is cleared
  // when the dimension is stored.
  leaderLength = 0.0;
  textPosition = textAttachPoint = textAnchorPoint;
}

void OdRadialRecomputorEngine::textAlongRadialLine(OdInt16 tmove) {
  textHorizontal = false;
  const OdGePoint3d &D = definition(), &C = chord();
  const OdGeVector3d along = C - D;
  const double squared = along.x * along.x + along.y * along.y;
  // The text's place along the line, 0 at the definition point and 1 at the chord point. For a
  // line from (0,0) to (10,0), text at (4,3) gives 0.4, inside, and text at (12,1) gives 1.2,
  // outside. A line of no length gives -1, so the text counts as outside.
  const double t = squared > 0.0 ? (textAnchorPoint - D).dotProduct(along) / squared : -1.0;
  textInside = t >= -1e-10 && t <= 1.0 + 1e-10;
  // A text rotation of its own rules out level text, so textHorizontal stays false.
  if (textRotated) return;
  // DIMTIH governs text inside and DIMTOH text outside, except that freely moved text (2) follows
  // DIMTIH in both places.
  if ((tmove == 2 || textInside) ? dimtih : dimtoh) textHorizontal = true;
}

void OdRadialRecomputorEngine::placeUserText(OdInt16 tmove) {
  textAlongRadialLine(tmove);
  // The same test, apart from tmove 2, makes applyTextMovement return at once, so the two must
  // change together.
  if (tmove == 2 || (fitRule < 3 && textInside && tmove != 1)) return placeUserTextInside();
  if (!mainTextBox.isValid()) return;
  const OdGePoint3d &D = definition(), &C = chord();
  const OdGeVector3d& d = radialDirection;
  const OdGeVector3d& h = horizontalAxis;
  // The least distance to keep between the chord point and the place where the text meets the
  // line: two arrow lengths, or one for outside text under fit rule 2 with movement rule 0.
  const double L =
      textMovementRule == 0 && fitRule == 2 && !textInside ? arrowLength : 2.0 * arrowLength;
  if (textHorizontal || textRotated) {
    const int m = tmove == 0 && isRadialLineNearlyHorizontal() ? 1 : tmove;
    OdGePoint3d X;
    // Level or rotated text is tied to the line where a horizontal through its anchor crosses it.
    // When the two are parallel there is no crossing, and the text drops onto the line instead.
    if (!odDimIntersectLines(textAnchorPoint, h, D, C - D, X)) {
      // The anchor is both input and output; this works because the foot is fully computed before
      // it is assigned.
      radialFoot(textAnchorPoint, D, C - D, textAnchorPoint);
      textAttachPoint = textAnchorPoint;
      const double by = textWidth(false) / 2.0 + textGap;
      textAttachPoint += d * (textInside ? by : -by);
      return;
    }
    textAttachPoint = X;
    // True when X lies between D and C, as the two parts then add up to the whole: 10 - 4 - 6 = 0.
    // A crossing 2 beyond the chord point gives 10 - 12 - 2 = -4.
    textOnRadialLine = std::fabs(D.distanceTo(C) - D.distanceTo(X) - X.distanceTo(C)) <= 1e-10;
    const OdInt16 tad = textVerticalPlacement;
    // The room from the line to the middle of the text. Half width 2, gap 0.5 and arrow length 1
    // give 3.5; the arrow length is left out where the text needs no short landing.
    const double w = textWidth(false) / 2.0 + textGap +
                     (tad == 0 || (tad == 1 && textOnRadialLine) ? arrowLength : 0.0);
    const OdGeVector3d v = textInside ? -d : d;
    double s = radialUserAngle(v, h) <= OdaPI / 2.0 ? 1.0 : -1.0;
    // Text beyond the definition point lies on the other side of the circle, so its landing runs
    // the other way.
    if (!textInside && textAnchorPoint.distanceTo(D) < textAnchorPoint.distanceTo(C)) s = -s;
    // Text nearer to the line than w is pushed out to w, and text further away stays where the
    // user put it.
    if (m == 0 && X.distanceTo(textAnchorPoint) < w) textAnchorPoint = X + h * (s * w);
    if (X.distanceTo(C) < L) {
      // Both points slide along the line by what is lacking: with L 2 and a distance of 0.5, by
      // 1.5. Moving them together keeps the landing's shape.
      const OdGeVector3d shift = v * (L - X.distanceTo(C));
      textAnchorPoint += shift;
      textAttachPoint += shift;
    }
    return;
  }
  OdGePoint3d X;
  if (!radialFoot(textAnchorPoint, D, C - D, X)) return;
  const double r = textWidth(false) / 2.0 + textGap + L;
  // Text along the line that crowds the chord point is moved to r from it, on its own side. With r
  // 4.5 and the chord at (10,0), text at (8,0) goes to (5.5,0). Text nearer the definition point
  // is just dropped onto the line.
  if (X.distanceTo(C) < r && X.distanceTo(C) < X.distanceTo(D))
    textAnchorPoint = C + d * (textInside ? -r : r);
  else
    textAnchorPoint = X;
  textAttachPoint = textAnchorPoint;
}

// Settles text, lines and arrowheads in one pass, with no call to applyTextMovement. It also takes
// freely moved text outside the circle, despite its name.
void OdRadialRecomputorEngine::placeUserTextInside() {
  arrow1Tip = chord();
  arrow2Tip = definition();
  computeRadialTextDirection();
  if (!mainTextBox.isValid()) {
    arrowsInside = textInside;
    if (textInside && arrowLength > circleRadius) arrowsInside = false;
    if (!isRadial) lineAcrossCircle = true;
    if (!arrowsInside) {
      hasOuterLine = true;
      if (lineAcrossCircle) hasInnerLine = true;
      drawWholeLine = false;
    } else {
      drawWholeLine = true;
    }
    lineBrokenAtText = false;
  } else {
    computeTextFrame();
    textPosition = textAnchorPoint;
    // Asked before the offset is applied. Text lifted off the line can't collide with the
    // arrowheads, so it counts as fitting.
    const bool offset = needsTextOffset();
    applyTextOffset();
    const bool fits = offset ? true : checkArrowsAgainstText();
    lineBrokenAtText = true;
    // Arrowheads go outside when the radius is shorter than one arrow; for a diameter that means
    // two arrows are longer than the whole line.
    if (arrowsInside &&
        (circleRadius < arrowLength || (!isRadial && 2.0 * circleRadius < 2.0 * arrowLength)))
      arrowsInside = false;
    if (!arrowsInside) {
      hasOuterLine = true;
      lineBrokenAtText = false;
    } else if (!textInside || fits) {
      drawWholeLine = !textInside || fits;
      lineBrokenAtText = false;
    }
    if (!isRadial) {
      hasInnerLine = hasOuterLine;
      lineAcrossCircle = true;
    }
  }
  // The directions depend on arrowsInside, so they wait until it is settled; the tails built below
  // come after them.
  computeRadialArrowDirections();
  textPlacement = 0;
  splitDimensionLine();
  buildArrowTails();
}

// Finishes what placeUserText began: it fixes the side of the text, adds the leader or landing,
// decides where the arrowheads go and then lays the line through moveTextWithLine.
void OdRadialRecomputorEngine::applyTextMovement(OdInt16 tmove, double, double) {
  if (fitRule < 3 && textInside && tmove != 1) return;
  computeRadialTextDirection();
  textPosition = textAnchorPoint;
  arrow1Tip = chord();
  arrow2Tip = definition();
  if (!mainTextBox.isValid()) {
    textAttachPoint = textAnchorPoint;
    arrowsInside = textInside;
    computeRadialArrowDirections();
    moveTextWithLine(0.0);
    textAnchorPoint = textPosition;
    return;
  }
  if (!isRadial && !textInside) lineAcrossCircle = true;
  const OdGeVector3d& d = radialDirection;
  const OdGeVector3d& h = horizontalAxis;
  int m = tmove;
  bool sloped = false;
  if (textHorizontal || textRotated) {
    // With movement rule 1 the text starts from the point on the line, and is set beside it
    // further down.
    if (tmove == 1) textAnchorPoint = textAttachPoint;
    // A nearly level line already runs into level text, so it needs no bend; a sloped one gets a
    // leader segment.
    if (isRadialLineNearlyHorizontal())
      m = 1;
    else
      sloped = true;
  }
  const OdGeVector3d v = textInside ? -d : d;
  double s = radialUserAngle(v, h) <= OdaPI / 2.0 ? 1.0 : -1.0;
  textNearerDefinitionPoint = false;
  if (!textInside &&
      textAnchorPoint.distanceTo(chord()) > textAnchorPoint.distanceTo(definition())) {
    textNearerDefinitionPoint = true;
    s = -s;
  }
  const OdInt16 tad = textVerticalPlacement;
  if (m == 1 && (textHorizontal || textRotated)) {
    double e = textWidth(false) / 2.0 + textGap;
    if (sloped && (tad == 0 || textRotated || (tmove == 1 && tad == 1 && textInside)))
      e += arrowLength;
    // The text's middle is set off from the attach point by half its width and the gap, plus an
    // arrow length where a landing shows. With 2, 0.5 and 1 that is 3.5.
    textPosition = textAttachPoint + h * (s * e);
  }
  bool landing = false;
  if (needsTextOffset()) {
    applyTextOffset();
    // Text lifted off its line gets a landing that runs under its whole width; so does split text.
    landing = (textHorizontal && tad != 0) || textSplit;
    textOffsetApplied = true;
  }
  double f = textWidth(false);
  if (m != 0) f += textGap;
  // With m 0 the length is taken from the middle of the text, otherwise from its near end. Text 4
  // wide with a gap of 0.5 gives 2 or 4.5, before any frame is added.
  if (m == 0) f /= 2.0;
  f += framedGap();
  if (landing) {
    leaderStart = textAttachPoint;
    leaderEnd = textAnchorPoint + h * (s * f);
    hasLeaderSegment = true;
  } else if (sloped) {
    leaderStart = textAttachPoint;
    if (m == 1) {
      leaderEnd = textAnchorPoint + h * (s * arrowLength);
    } else {
      const double g = textWidth(false) / 2.0 + textGap;
      // Stops the leader at the edge of the text that faces the line, whichever side the text is
      // on.
      leaderEnd = (textAnchorPoint - leaderStart).dotProduct(h) > 0.0 ? textAnchorPoint - h * g
                                                                      : textAnchorPoint + h * g;
    }
    hasLeaderSegment = true;
  }
  // Under this rule the arrowheads stay inside as long as one is shorter than the radius, wherever
  // the text is. Otherwise they follow the text.
  if (fitRule == 2 && tmove == 0)
    arrowsInside = arrowLength < circleRadius;
  else
    arrowsInside = textInside || textNearerDefinitionPoint || textOnRadialLine;
  computeRadialArrowDirections();
  moveTextWithLine(0.0);
}

void OdRadialRecomputorEngine::moveTextWithLine(double) {
  arrow1Tip = chord();
  arrow2Tip = definition();
  textPlacement = 0;
  const OdGeVector3d& d = radialDirection;
  if (!mainTextBox.isValid()) {
    leaderStart = chord() + d * arrow2Size;
    leaderEnd = textAnchorPoint;
    hasLeaderSegment = true;
    return;
  }
  if (lineAcrossCircle && !arrowsInside) {
    // The tail of the second arrowhead, from one to two arrow sizes away from its tip.
    innerLineStart = arrow2Tip + arrow2Direction * arrow1Size;
    innerLineEnd = innerLineStart + arrow2Direction * arrow1Size;
    hasInnerLine = true;
  }
  bool extraSegment = false;
  if (hasLeaderSegment) {
    outerLineStart = leaderStart;
    hasOuterLine = true;
    // When the text and arrowhead are on the same side, the line stops at the back of the
    // arrowhead. Otherwise it stops at the chord point, and an extra piece inside carries the
    // arrowhead.
    if (textInside == arrowsInside || textNearerDefinitionPoint || textOnRadialLine) {
      outerLineEnd = chord() + arrow1Direction * arrow2Size;
    } else {
      outerLineEnd = chord();
      extraSegment = true;
    }
  } else {
    const OdGeVector3d v = textInside || textNearerDefinitionPoint ? -d : d;
    if (textInside == arrowsInside) {
      // A flipped arrowhead lies on the other side of the chord point, so the line can start at
      // the point itself.
      outerLineStart = arrow1Flipped ? chord() : chord() + v * arrow2Size;
    } else {
      outerLineStart = chord();
      extraSegment = textAnchorPoint.distanceTo(chord()) < textAnchorPoint.distanceTo(definition());
    }
    const double f = textExtentAlongRadialLine() / 2.0;
    if (textOffsetApplied || (textSplit && !secondTextPresent)) {
      const bool below =
          textVerticalPlacement == 0 && std::fabs(dimtvp) > 1e-10 && dimtvp < 0.7 - 1e-10;
      // The line ends at the near or the far edge of the text. With outside text at (15,0) and
      // half extent 2, beyond a chord point at (10,0), that is 13 or 17; the far end underlines
      // the text.
      outerLineEnd = below ? textAnchorPoint - v * f : textAnchorPoint + v * f;
    } else {
      outerLineEnd = textHorizontal ? textAttachPoint : textAttachPoint - v * f;
    }
    hasOuterLine = true;
  }
  if (extraSegment) {
    // The definition point is copied first, because xLine1Point, which held it on entry, becomes
    // the end of this piece. The caller draws the piece when textPlacement is at least 1.
    dimLinePoint1 = definition();
    xLine1Point = chord() + arrow1Direction * arrow2Size;
    ++textPlacement;
  }
}

void OdRadialRecomputorEngine::moveTextFreely(double) {
  const double f = textExtentAlongRadialLine() / 2.0;
  const double dC = textPosition.distanceTo(chord()), dD = textPosition.distanceTo(definition());
  arrow1Tip = chord();
  arrow2Tip = definition();
  textPlacement = 0;
  const OdGeVector3d& d = radialDirection;
  if (!mainTextBox.isValid()) {
    if (arrowsInside) {
      dimLinePoint1 = chord() - d * arrow2Size;
      if (lineAcrossCircle) xLine1Point += d * arrow1Size;
      ++textPlacement;
    } else {
      outerLineStart = arrow1Tip + d * arrow2Size;
      outerLineEnd = outerLineStart + d * arrow2Size;
      hasOuterLine = true;
      if (lineAcrossCircle) {
        innerLineStart = arrow2Tip - d * arrow1Size;
        innerLineEnd = innerLineStart - d * arrow1Size;
        hasInnerLine = true;
      }
    }
    return;
  }
  if (textInside) {
    OdGePoint3d p1, p2;
    // The line is broken round inside text that misses the line's frame test or leaves room: with
    // half extent 2 and arrow length 1, the text must be at least 2 from the chord point and 3
    // from the definition point.
    if (textFrameHits(p1, p2, true) == 0 || (dC >= f && f + arrowLength <= dD)) {
      arrowsInside = true;
      lineBrokenAtText = true;
    } else {
      lineBrokenAtText = false;
      arrowsInside = dC < f && dD < f;
    }
  } else {
    // Outside text leaves the arrowheads inside when it clears both ends. With half extent 2,
    // distances 3 and 13 do so, while 1 and 11 send them outside.
    arrowsInside = (dC >= f) == (dD >= f);
    lineBrokenAtText = false;
  }
  computeRadialArrowDirections();
  if (arrowsInside) {
    splitDimensionLine();
  } else {
    outerLineStart = chord() + arrow1Direction * arrow2Size;
    outerLineEnd = outerLineStart + arrow1Direction * arrow2Size;
    hasOuterLine = true;
  }
}

// ---- arcs ----

void OdRadialRecomputorEngine::adjustForArcExtension(bool tofl, bool wanted, double startAngle,
                                                     double endAngle) {
  if (!isRadial) {
    if (!arrowsInside) {
      // With the arrowheads outside, a diameter's line crosses the circle only under DIMTOFL.
      // Clearing lineAcrossCircle also stops the caller from drawing the second arrowhead, so its
      // tail is dropped as well.
      lineAcrossCircle = tofl;
      if (!tofl) hasInnerLine = false;
    } else if ((textInside && fitRule == 3) || textNearerDefinitionPoint) {
      lineAcrossCircle = false;
    }
    return;
  }
  // A radius has one arrowhead. What follows may move it to the opposite side of the circle when
  // just that side lies on the measured arc.
  lineAcrossCircle = false;
  if (!wanted || !hasOuterLine) return;
  const OdGeVector3d toCenter = circleCenter - arrow1Tip;
  const double length = std::hypot(toCenter.x, toCenter.y);
  if (!(length > 0.0)) return;
  const OdGeVector3d u = toCenter / length;
  // The ray meets the circle at the tip (when on it) and at the far point; count the far point
  // (and the tip itself only when it is not the tip) when it lies on the measured arc.
  const double along = u.dotProduct(circleCenter - arrow1Tip);
  const double across2 = toCenter.lengthSqrd() - along * along;
  const double r2 = circleRadius * circleRadius;
  if (across2 > r2) return;
  const double half = std::sqrt(r2 - across2);
  // The double remainder brings a negative difference into one turn: from 350° to 10° gives -340°,
  // then 20°.
  const double sweep = std::fmod(std::fmod(endAngle - startAngle, Oda2PI) + Oda2PI, Oda2PI);
  const auto onArc = [&](const OdGePoint3d& p) {
    const double angle = std::atan2(p.y - circleCenter.y, p.x - circleCenter.x);
    const double from = std::fmod(std::fmod(angle - startAngle, Oda2PI) + Oda2PI, Oda2PI);
    // An angle a hair before the start comes out close to a full turn, so it is accepted as the
    // start.
    return from <= sweep + 1e-10 || from >= Oda2PI - 1e-10;
  };
  int hits = 0;
  OdGePoint3d hit;
  // For a tip on the circle the two distances are 0 and twice the radius: the tip and the point
  // opposite.
  for (double t : {along - half, along + half}) {
    if (t < -1e-10) continue;
    const OdGePoint3d p = arrow1Tip + u * t;
    if (onArc(p)) {
      ++hits;
      hit = p;
    }
  }
  // With the tip at (10,0), centre (0,0) and an arc from 150° to 210°, just (-10,0) is hit, so the
  // arrowhead moves there. If the tip is on the arc too, there are two hits and nothing changes.
  if (hits != 1 || hit.distanceTo(arrow1Tip) <= 1e-10) return;
  const OdGeVector3d shift = u * (2.0 * circleRadius);
  // The arrow's end of the outer line is its end when there is a leader and its start when there
  // is none, as moveTextWithLine laid it. The other end stays with the text.
  if (hasLeaderSegment)
    outerLineEnd += shift;
  else
    outerLineStart += shift;
  // The moved tip lies on the measured arc, so computeExtensionArc later finds nothing to extend.
  arrow1Tip += shift;
  arrowsInside = true;
}

// Uses the arrow tip as it stands, so it must follow adjustForArcExtension. When it returns false
// the two stored angles are unchanged.
bool OdRadialRecomputorEngine::computeExtensionArc(double startAngle, double endAngle,
                                                   double extension, double offset) {
  return odDimRadialExtensionArc(circleCenter, circleRadius, startAngle, endAngle, arrow1Tip,
                                 extension, offset, extensionArcStartAngle, extensionArcEndAngle);
}
