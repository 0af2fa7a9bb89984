// Where the text of an aligned or rotated dimension goes: its default position (by DIMJUST,
// DIMTAD, DIMTVP, DIMTIH and DIMTOH, beside or over the line when it does not fit) and the three
// ways a user position is honoured (DIMTMOVE 0 moves the line, 1 adds a leader, 2 leaves the
// text free).
#include <cmath>
#include "dimrecompute/OdAlignedRecomputorEngine.h"
#include "platform/ge/OdGe.h"

namespace {
// Looks only at x and y and counts opposite directions as parallel. The bound is on the sine of
// the angle, so it does not depend on the lengths; a zero vector is parallel to nothing.
bool placementParallel(const OdGeVector3d& a, const OdGeVector3d& b) {
  const double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
  if (la <= 1e-300 || lb <= 1e-300) return false;
  return std::fabs(a.x * b.y - a.y * b.x) <= 1e-10 * la * lb;
}

// Returns the fallback for a vector too short to have a direction, since dividing by its length
// would give huge or undefined numbers.
OdGeVector3d placementUnit(const OdGeVector3d& v, const OdGeVector3d& fallback) {
  const double length = v.length();
  return length > 1e-10 ? v / length : fallback;
}

// v in the frame of the horizontal and vertical axes.
OdGeVector3d placementInAxes(const OdGeVector3d& v, const OdGeVector3d& h, const OdGeVector3d& u) {
  return OdGeVector3d(v.dotProduct(h), v.dotProduct(u), 0.0);
}

// The unsigned angle in the plane, from 0 to pi, or 0 when one vector has no length. The cosine is
// clamped because rounding can push it just past 1, where acos gives no number.
double placementAngle(const OdGeVector3d& a, const OdGeVector3d& b) {
  const double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
  if (la <= 1e-300 || lb <= 1e-300) return 0.0;
  const double c = (a.x * b.x + a.y * b.y) / (la * lb);
  return std::acos(std::fmax(-1.0, std::fmin(1.0, c)));
}
}  // namespace

// ---- default position ----

void OdAlignedRecomputorEngine::placeTextAtDefault(OdInt16 dimtmove, double dimexe) {
  rotatedTextLength();
  const OdInt16 tad = textVerticalPlacement;
  if (textInside) {
    computeDefaultTextPosition(dimexe);
    bool apply = true;
    // With DIMTAD 0 only a DIMTVP other than zero moves the text, and not when it is rotated on a
    // sloping line.
    if (tad == 0) {
      if (std::fabs(dimtvp) <= 1e-5 || (!dimLineHorizontal && textRotated)) apply = false;
    } else if (textRotated && (!textHorizontal || tad == 1 || tad == 4)) {
      apply = false;
    }
    if (apply) applyVerticalPlacement();
    // Text along an extension line (3 or 4) counts as outside from here on, and its line break is
    // not decided here. For other text at DIMTAD 0, a DIMTVP up to 0.7 breaks the line and a
    // larger one leaves it whole.
    if (textJustification == 3 || textJustification == 4)
      textInside = false;
    else
      lineBrokenAtText = tad == 0 ? dimtvp <= 0.7 : (textRotated && !apply);
  } else {
    lineBrokenAtText = false;
    // This case returns early because placeTextAwayFromLine sets its own anchor point, which for a
    // text on a leader is not the text's centre.
    if (textJustification < 3 && (dimtmove == 1 || dimtmove == 2)) {
      placeTextAwayFromLine(dimtmove, dimexe);
      if (textHorizontal) textDirection = horizontalAxis;
      return;
    }
    placeTextOutside();
  }
  textAnchorPoint = textPosition;
}

void OdAlignedRecomputorEngine::computeDefaultTextPosition(double dimexe) {
  const OdGeVector3d& dir = dimLineDirection;
  const double a = arrowLength;
  double half = textWidth(true) / 2.0;
  OdInt16 justification = textJustification;
  // Text that does not fit beside an arrowhead falls back to the centre.
  if ((justification == 1 || justification == 2) && !sideJustificationFits) justification = 0;
  switch (justification) {
    case 1:
    case 2: {
      if (textRotated) half = rotatedTextLength() / 2.0;
      // Arrowhead, gap and half the text: with 2.5, 0.625 and a text 10 wide the centre lies 8.125
      // from the end of the line. The gap is dropped for text off a line with one half suppressed.
      const double s =
          oneDimLineSuppressed && textVerticalPlacement != 0 ? a + half : a + textGap + half;
      textPosition = justification == 1 ? dimLinePoint1 + dir * s : dimLinePoint2 - dir * s;
      textDirection = dir;
      break;
    }
    case 3:
    case 4: {
      const OdGeVector3d e =
          justification == 3 ? dimLinePoint1 - xLine1Point : dimLinePoint2 - xLine2Point;
      // The measured point may lie on the dimension line; the extension line then has no
      // direction, and the perpendicular of the dimension line stands in.
      const OdGeVector3d unit = e.length() <= 1e-10 ? odDimPerpendicular(dir) : e.normal();
      textPosition = (justification == 3 ? dimLinePoint1 : dimLinePoint2) + unit * (half + dimexe);
      textDirection = unit;
      textPlacement = 1;
      break;
    }
    default:
      textPosition = dimLineMidPoint;
      // With an arrowhead at one end only, the free part of the line is off centre by half an
      // arrowhead: 2.5 at the first end moves the text 1.25 towards the second.
      if (std::fabs(arrow1Size - arrow2Size) > 1e-10)
        textPosition += arrow1Size != 0.0 ? dir * (a / 2.0) : -dir * (a / 2.0);
      textDirection = dir;
      break;
  }
  if (textHorizontal)
    textDirection = horizontalAxis;
  else
    makeTextReadable();
  textDirection = placementUnit(textDirection, OdGeVector3d::kXAxis);
}

// Lengthens the extension line so that it runs along text placed beside it. Only dimLinePoint1 or
// dimLinePoint2 moves here; the arrow tips stay where they are.
void OdAlignedRecomputorEngine::extendExtLineUnderText() {
  if (textRotated) return;
  const OdGeVector3d& dir = dimLineDirection;
  if (textJustification == 3) {
    const OdGeVector3d e = dimLinePoint1 - xLine1Point;
    dimLinePoint1 += (e.length() <= 1e-10 ? odDimPerpendicular(dir) : e.normal()) * textWidth(true);
  } else if (textJustification == 4) {
    const OdGeVector3d e = dimLinePoint2 - xLine2Point;
    dimLinePoint2 += (e.length() <= 1e-10 ? odDimPerpendicular(dir) : e.normal()) * textWidth(true);
  }
}

// Picks the side to which the text is moved. textDirection and textInside must be settled first;
// with DIMTAD 0 and a DIMTVP of zero the old direction is kept.
void OdAlignedRecomputorEngine::computeTextOffsetDirection() {
  OdGeVector3d d = dimLineDirection;
  // A line running straight up is read as running down, so both directions of a vertical line give
  // the same perpendicular.
  if (d.isEqualTo(OdGeVector3d::kYAxis)) d = -d;
  const OdGeVector3d hd = placementInAxes(d, horizontalAxis, verticalAxis);
  const OdGeVector3d ht = placementInAxes(textDirection, horizontalAxis, verticalAxis);
  OdGeVector3d& o = textOffsetDirection;
  const OdInt16 tad = textVerticalPlacement;
  if (tad == 0 && std::fabs(dimtvp) > 1e-5) {
    if (textJustification < 3) {
      o = odDimPerpendicular(d);
      if (hd.y < -1e-12 ? hd.x > 1e-12 : hd.x < -1e-12) o = -o;
      // An offset that points down is turned to point up, so a positive DIMTVP raises the text;
      // the level offset of a vertical line is reversed as well.
      if (o.y < 0.0 || std::fabs(o.y) <= 1e-10) o = -o;
    } else {
      o = odDimPerpendicular(textDirection);
      if (textDirection.y <= 0.0) o = -o;
    }
  } else if (tad == 1 || tad == 3 || tad == 4) {
    if (textJustification > 2 && !userTextPosition) {
      o = odDimPerpendicular(textDirection);
      if (ht.y > 1e-12 ? ht.x < -1e-12 : ht.x > 1e-12) o = -o;
    } else if (textHorizontal) {
      if (!textInside) {
        o = verticalAxis;
      } else {
        o = odDimPerpendicular(d);
        // The perpendicular of a vertical line is level, so up cannot decide; the text then goes
        // against the horizontal axis.
        if (std::fabs(o.y) <= 1e-10)
          o = -horizontalAxis;
        else if (o.y < 0.0)
          o = -o;
      }
    } else {
      o = odDimPerpendicular(textDirection);
    }
  } else if (tad == 2) {
    o = odDimPerpendicular(d);
    // DIMTAD 2 follows extLineDirection and not up, so the text may end up below the line.
    if (o.dotProduct(extLineDirection) < 0.0) o = -o;
    if (!textInside && textHorizontal)
      o = verticalAxis.dotProduct(o) > 0.0 ? verticalAxis : -verticalAxis;
    // Text along an extension line is moved across that line, hence the further quarter turn.
    if (textJustification > 2 && !userTextPosition) o = odDimPerpendicular(o);
  }
}

// How far the text box reaches from its centre in the offset direction: r * cos(alpha - atan(h /
// w)), with r the half diagonal. For w = 4 and h = 3 a level offset gives 4 and an upright one 5 *
// cos(53.13 degrees) = 3.
double OdAlignedRecomputorEngine::halfExtentAlongOffset() {
  const double w = textWidth(true) / 2.0, h = textHeight(true) / 2.0;
  double alpha = placementAngle(textOffsetDirection, horizontalAxis);
  // The box is symmetric, so the angle can be folded into 0 to 90 degrees.
  if (alpha > OdaPI / 2.0) alpha = OdaPI - alpha;
  double result = w > 1e-300 ? std::sqrt(w * w + h * h) * std::cos(alpha - std::atan(h / w)) : h;
  if (textFramed) result += textGap;
  return result;
}

double OdAlignedRecomputorEngine::verticalOffsetDistance() {
  const OdInt16 tad = textVerticalPlacement;
  // DIMTVP is a factor of the text height and its sign is kept: with a height of 2.5, 0.5 gives
  // 1.25 and -0.5 gives -1.25.
  if (tad == 0) return std::fabs(dimtvp) <= 1e-5 ? 0.0 : textHeight(false) * dimtvp;
  // A text with a rotation of its own is not moved off the line by DIMTAD.
  if (std::fabs(textRotation) > 1e-10) return 0.0;
  if (textHorizontal) {
    const bool user = userTextPosition;
    // Level text on a sloping line needs the reach of its box along the offset and not just half
    // its height, or a corner would cross the line.
    if ((!user && textJustification < 3) || (user && textInside && tad >= 2) ||
        (tad == 1 && dimLineHorizontal))
      return halfExtentAlongOffset();
    // A user text inside a sloping line stays on the line with DIMTAD 1.
    if (user && textInside && tad == 1 && !dimLineHorizontal) return 0.0;
  }
  return textHeight(true) / 2.0 + (textFramed ? textGap : 0.0);
}

// Moves the text off the line and settles whether the line is broken for it. A DIMTAD outside 0 to
// 4 changes nothing.
void OdAlignedRecomputorEngine::applyVerticalPlacement() {
  const OdInt16 tad = textVerticalPlacement;
  if (textRotated && std::fabs(textRotation) <= 1e-10 && tad == 1 &&
      !placementParallel(textDirection, dimLineDirection)) {
    lineBrokenAtText = true;
    return;
  }
  if (tad == 0) {
    lineBrokenAtText = true;
    if (std::fabs(dimtvp) <= 1e-5) return;
    computeTextOffsetDirection();
    textPosition += textOffsetDirection * verticalOffsetDistance();
    extendExtLineUnderText();
    // A DIMTVP of 0.7 keeps the break and 0.71 drops it.
    if (dimtvp > 0.7 || textJustification >= 3) lineBrokenAtText = false;
    return;
  }
  if (tad < 1 || tad > 4) return;
  if (textRotated && std::fabs(textRotation) > 1e-10 && textJustification > 2) return;
  moveTextOffTheLine();
  lineBrokenAtText = false;
  if (std::fabs(textRotation) <= 1e-10) extendExtLineUnderText();
}

void OdAlignedRecomputorEngine::moveTextOffTheLine() {
  // This has to come first: for level text verticalOffsetDistance measures the box along the
  // direction set here.
  computeTextOffsetDirection();
  const double distance = verticalOffsetDistance();
  // DIMTAD 4 puts the text below the line.
  if (textVerticalPlacement == 4)
    textPosition -= textOffsetDirection * distance;
  else
    textPosition += textOffsetDirection * distance;
}

void OdAlignedRecomputorEngine::placeTextOutside() {
  if (textJustification == 3 || textJustification == 4) return;
  // Without DIMTOH, or on a level line, the text stays in line with the dimension line; otherwise
  // it goes beyond a piece that continues the line.
  if (!dimtoh || dimLineHorizontal)
    placeTextBesideExtLine(std::fmax(arrow1Size, arrow2Size));
  else
    placeHorizontalTextBeyondLine();
}

// Sets the text beyond an arrow tip, at the first end only for DIMJUST 1. With an arrowLength of
// 2.5 and a text 10 wide the centre is 7.5 from the tip, or 10 when the arrowheads are outside as
// well.
void OdAlignedRecomputorEngine::placeTextBesideExtLine(double arrowSize) {
  const double a = arrowLength;
  const double off = arrowsInside ? 0.0 : a;
  const double half = (textRotated ? rotatedTextLength() : textWidth(true)) / 2.0;
  const bool first = textJustification == 1;
  const OdGePoint3d base = first ? arrow1Tip : arrow2Tip;
  const OdGeVector3d v = first ? -dimLineDirection : dimLineDirection;
  const double size = first ? arrow1Size : arrow2Size;
  const bool flipped = first ? arrow1Flipped : arrow2Flipped;
  double s1 = 0.0, s2 = 0.0;
  // The room of an outside arrowhead is skipped at the start of the leader piece or, for a flipped
  // one, added at the end of the piece that runs under the text.
  if (size != 0.0) {
    if (flipped)
      s2 = off;
    else
      s1 = off;
  } else if (flipped) {
    s2 = off;
  }
  textPosition = base + v * (half + a + off);
  textDirection = v;
  makeTextReadable();
  // Text off the line has the leader piece run along its whole width; text on the line gets a
  // piece one arrowLength long that stops before it.
  if (!textRotated && textVerticalPlacement != 0) {
    computeTextOffsetDirection();
    applyVerticalPlacement();
    leaderStart = base + v * s1;
    leaderEnd = leaderStart + v * (textWidth(true) + a + s2);
    hasLeaderSegment = true;
  } else {
    leaderStart = base;
    if (!arrowsInside) leaderStart += v * arrowSize;
    leaderEnd = leaderStart + v * a;
    hasLeaderSegment = true;
  }
}

void OdAlignedRecomputorEngine::placeHorizontalTextBeyondLine() {
  const OdGeVector3d& dir = dimLineDirection;
  const double a = arrowLength;
  const bool rotated = std::fabs(textRotation) > 1e-10;
  double alpha = placementAngle(dir, horizontalAxis);
  OdGeVector3d h = horizontalAxis;
  // Folds the angle to at most 90 degrees and turns h with it, so that h points to the same side
  // as the line does.
  if ((std::fabs(OdaPI / 2.0 - alpha) <= 1e-10 && dir.y < 0.0) || OdaPI / 2.0 - alpha < -1e-10) {
    alpha = OdaPI - alpha;
    h = -h;
  }
  // A line steeper than 15 degrees gets a level landing before the text; a flatter one does
  // without.
  const bool landing = alpha > OdaPI / 12.0;
  double extra = landing && textVerticalPlacement == 0 ? a : 0.0;
  double half = textWidth(true) / 2.0;
  if (rotated && landing) {
    // Drops the length kept so far, since the extent along the X direction is wanted here.
    rotatedTextLengthKnown = false;
    half = rotatedTextLengthAlongX() / 2.0;
    extra = a;
  } else if (rotated) {
    half = rotatedTextLength() / 2.0;
  }
  const double off = (arrowsInside ? 0.0 : a) + a;
  OdGePoint3d pieceEnd;
  if (textJustification == 1) {
    // On a 45 degree line with arrowheads inside, an arrowLength of 2.5 and a text 10 wide at
    // DIMTAD 0, the centre lies 2.5 along the line and then 7.5 level from there: a landing of 2.5
    // and half the text.
    textPosition = arrow1Tip - dir * off - h * (extra + half);
    outsideLine1Start = arrowsInside ? arrow1Tip : arrow1Tip - dir * arrow1Size;
    outsideLine1End = outsideLine1Start - dir * a;
    hasOutsideLine1 = true;
    pieceEnd = outsideLine1End;
    // The landing below is added along h, so at the first end h has to point outwards as well.
    h = -h;
  } else {
    textPosition = arrow2Tip + dir * off + h * (extra + half);
    outsideLine2Start = arrowsInside ? arrow2Tip : arrow2Tip + dir * arrow2Size;
    outsideLine2End = outsideLine2Start + dir * a;
    hasOutsideLine2 = true;
    pieceEnd = outsideLine2End;
  }
  if (landing) {
    leaderStart = pieceEnd;
    // The landing stops at the text when DIMTAD is 0 or the text is rotated, and runs along its
    // width otherwise.
    leaderEnd =
        leaderStart + h * (textVerticalPlacement == 0 || rotated ? a : textWidth(false) + textGap);
    hasLeaderSegment = true;
  }
  if (textVerticalPlacement != 0 && !rotated) {
    const double distance = verticalOffsetDistance();
    if (textVerticalPlacement == 4)
      textPosition -= verticalAxis * distance;
    else
      textPosition += verticalAxis * distance;
  }
  textDirection = textHorizontal ? horizontalAxis : dir;
}

// Text that did not fit is set off the middle of the line, free with DIMTMOVE 2 and on a leader
// with 1. The leader case changes textVerticalPlacement and textRotated for its computation and
// puts them back at the end, so it must not be left early.
void OdAlignedRecomputorEngine::placeTextAwayFromLine(OdInt16 dimtmove, double dimexe) {
  OdGeVector3d x = extLineDirection;
  const OdGePoint3d& m = dimLineMidPoint;
  const double hh = textHeight(false) / 2.0;
  if (dimtmove == 2) {
    textPosition = m + x * (hh + dimexe + 1.5 * textGap);
    // Downwards the offset grows by the text height: a height of 2.5, a dimexe of 1.25 and a gap
    // of 0.625 give 3.4375 upwards and 5.9375 downwards.
    if (x.y < 0.0) textPosition += x * (2.0 * hh);
    textDirection = dimLineDirection;
    makeTextReadable();
    textAnchorPoint = textPosition;
  } else {
    const OdInt16 savedTad = textVerticalPlacement;
    const bool savedRotated = textRotated;
    if (std::fabs(textRotation) > 1e-10) textVerticalPlacement = 0;
    OdGeVector3d u = dimLineDirection;
    const bool turned = textRotated || textHorizontal;
    if (turned) {
      textDirection = horizontalAxis;
      u = horizontalAxis;
      const OdGeVector3d e = dimLinePoint2 - xLine2Point;
      if (e.length() > 1e-10) x = e.normal();
      // The text goes to the side of -u, which is along the horizontal axis unless the extension
      // line leans the other way.
      if (!(x.x < -1e-10)) u = -u;
    } else {
      textDirection = dimLineDirection;
      // Whichever way a line that is not vertical runs, -u ends up pointing towards positive x.
      if (dimLineDirection.x > 0.0) u = -u;
      makeTextReadable();
    }
    double g;
    if (textSplit) {
      g = hh + dimexe + 2.5 * textGap + secondTextHeight / 2.0;
    } else if (turned) {
      const bool far = u.isCodirectionalTo(-x);
      if (far) leaderOnFarSide = true;
      g = (far ? 2.0 * textHeight(false) : textHeight(false)) + textGap / 2.0 + dimexe;
    } else {
      g = hh + dimexe + 1.5 * textGap;
    }
    double inset = 2.0 * hh;
    if (textSplit) inset += 2.0 * textGap + secondTextHeight;
    if (turned ? extLineDirection.y < 0.0 : extLineDirection.y <= 0.0) g += inset;
    const double slant = turned ? 0.0 : std::tan(0.291457) * g;
    const double p = slant + (textVerticalPlacement != 0 ? textGap : 3.0 * textGap);
    // This is the point where text and leader meet: g away from the middle of the line and p to
    // the side.
    const OdGePoint3d b = m + x * g - u * p;
    double q = 0.0;
    // A leader is made only if it is at least about an arrowhead long; closer text goes without.
    // The test needs textInside as the fit left it, so that flag is changed only at the end.
    if (!textInside && g - textGap >= arrowLength) {
      if (std::fabs(textRotation) <= 1e-10) textRotated = false;
      computeLeaderPoints(b, -u);
      hasLeader = true;
      q = textWidth(false) / 2.0;
    }
    const double r = textVerticalPlacement == 0
                         ? 0.0
                         : textGap + textHeight(true) / 2.0 + (textFramed ? textGap : 0.0);
    // With a leader the text starts at b and is not centred on it, so its centre lies half a width
    // further on, while the anchor goes back to the end at the leader.
    textPosition = textAnchorPoint = b - u * q + odDimPerpendicular(textDirection) * r;
    if (hasLeader) textAnchorPoint += u * (textWidth(false) / 2.0);
    textVerticalPlacement = savedTad;
    textRotated = savedRotated;
  }
  // From here on the text counts as inside although it lies off the line, and textPlacement 1 has
  // the line drawn whole.
  textInside = true;
  lineBrokenAtText = false;
  textPlacement = 1;
}

// Here d points from the leader towards the text. Text level with the landing gets a short piece
// from one to three gaps before p; raised text has the landing run along its width, with a gap
// added at both ends.
void OdAlignedRecomputorEngine::computeLeaderPoints(const OdGePoint3d& p, const OdGeVector3d& d) {
  if (textVerticalPlacement == 0 || textRotated) {
    leaderPoints[0] = p - d * textGap;
    leaderPoints[1] = leaderPoints[0] - d * (2.0 * textGap);
  } else {
    leaderPoints[0] = p + d * (textWidth(false) + textGap);
    leaderPoints[1] = p - d * textGap;
  }
  // This leader ends at the middle of the line, while computeLeaderAlongLine ends its own at an
  // arrow tip.
  leaderPoints[2] = dimLineMidPoint;
}

// ---- user position ----

bool OdAlignedRecomputorEngine::textBetween(const OdGePoint3d& t1, const OdGePoint3d& a1,
                                            const OdGePoint3d& a2) const {
  // Compares x in the line's frame only, so the distance from the line plays no part; a text
  // exactly at a tip is not between.
  return a1.x < t1.x && t1.x < a2.x;
}

void OdAlignedRecomputorEngine::refreshArrowFit() {
  computeTextFrame();
  const double length = dimLinePoint1.distanceTo(dimLinePoint2);
  // This only raises arrowsFitAlone, so a fit found earlier survives. Two arrowheads of 2.5 and
  // two gaps of 0.625 need a line of 6.25.
  if (2.0 * textGap + arrow1Size + arrow2Size <= length) arrowsFitAlone = true;
  arrowsInside = arrowsFitAlone;
}

// For DIMATFIT 0 and 1, arrowheads that would fit still go outside when the text is not between
// the tips; other values go by the fit alone.
void OdAlignedRecomputorEngine::refreshByDimatfit(bool between) {
  refreshArrowFit();
  if ((userDimatfit == 0 || userDimatfit == 1) && arrowsFitAlone) arrowsInside = between;
}

// Unlike refreshByDimatfit, this does not test the room when DIMATFIT is 0 or 1: a text between
// the tips is enough to keep the arrowheads inside.
void OdAlignedRecomputorEngine::chooseByDimatfit(bool between) {
  if (userDimatfit == 0 || userDimatfit == 1) {
    arrowsInside = between;
  } else {
    refreshArrowFit();
  }
}

void OdAlignedRecomputorEngine::classifyTextOnLine() {
  const OdGePoint3d t = toLineFrame(textPosition), a1 = toLineFrame(arrow1Tip),
                    a2 = toLineFrame(arrow2Tip);
  const bool between = textBetween(t, a1, a2);
  textInside = between;
  // Whether DIMTIH or DIMTOH applies depends on textInside, so that is set first; rotated text
  // keeps the setting it has.
  if (!textRotated) textHorizontal = (dimtih && textInside) || (dimtoh && !textInside);
  dimLineHorizontal = isDimLineHorizontal();
  const OdInt16 tad = textVerticalPlacement;
  // Text outside, and text that DIMTAD takes clear of the line, leave the line whole, and DIMATFIT
  // decides about the arrowheads.
  if (!textInside ||
      (!textRotated && tad != 0 && (!textHorizontal || tad > 1 || dimLineHorizontal))) {
    chooseByDimatfit(between);
    lineBrokenAtText = false;
    textPlacement = 1;
    return;
  }
  const double hw = (!textHorizontal && !textRotated ? textWidth(true) : rotatedTextLength()) / 2.0;
  // With tips at 0 and 20, arrowheads of 2.5 and a half width of 5, the text centre must lie from
  // 7.5 to 12.5 for a broken line.
  if (a1.x + arrow1Size + hw <= t.x && t.x <= a2.x - arrow2Size - hw) {
    lineBrokenAtText = true;
    textPlacement = 2;
  } else {
    // Text that reaches over both tips keeps the arrowheads inside if they have room there; text
    // that crowds just one of them sends both outside.
    arrowsInside =
        t.x - hw < a1.x && a2.x < t.x + hw && 2.0 * textGap + arrow1Size + arrow2Size < a2.x - a1.x;
  }
}

void OdAlignedRecomputorEngine::moveDimensionLineToText(const OdGePoint3d& t) {
  const OdGeVector3d& dir = dimLineDirection;
  // Both ends slide along their own extension lines, so the measured points and the line's
  // direction stay as they are; an end for which the lines do not meet keeps its place.
  const auto moveThrough = [&](const OdGePoint3d& b) {
    OdGePoint3d meet;
    if (odDimIntersectLines(b, dir, xLine1Point, extLineDirection, meet))
      dimLinePoint1 = arrow1Tip = meet;
    if (odDimIntersectLines(b, dir, xLine2Point, extLineDirection, meet))
      dimLinePoint2 = arrow2Tip = meet;
  };
  if (textInside || (!textHorizontal && !textRotated)) {
    moveThrough(t);
    textAnchorPoint = t;
    if (textInside) return;
  }
  const double a = arrowLength;
  const double hw = (textRotated ? rotatedTextLengthAlongX() : textWidth(true)) / 2.0;
  const double x = textVerticalPlacement == 0 && !dimLineHorizontal ? a : 0.0;
  double reach = arrowsInside ? a : 2.0 * a;
  if (!textHorizontal && !textRotated) {
    const bool first = t.distanceTo(arrow1Tip) < t.distanceTo(arrow2Tip);
    const OdGePoint3d p = first ? arrow1Tip : arrow2Tip;
    const double s = first ? -1.0 : 1.0;
    reach += hw;
    // Aligned text too near a tip is pushed away to the distance that arrowhead and half the text
    // need: with arrowheads inside, 2.5 and 5 make 7.5, so a text at distance 4 moves out to 7.5.
    if (t.distanceTo(p) < reach) {
      // On the tip itself there is no direction to push in, so the outward direction of the line
      // is used.
      const OdGeVector3d v = t.distanceTo(p) < 1e-10 ? dir * s : (t - p).normal();
      textAnchorPoint = textPosition = p + v * reach;
    }
    return;
  }
  OdGePoint3d q;
  if (!odDimIntersectLines(t, dir, xLine1Point, extLineDirection, q)) q = t;
  OdGeVector3d h = horizontalAxis;
  // h points from the text back towards the first extension line, and by y when both have the same
  // x.
  if (std::fabs(t.x - q.x) > 1e-10 ? t.x - q.x > 0.0 : t.y - q.y >= 0.0) h = -h;
  double n;
  if (textHorizontal)
    n = x + hw;
  else if (dimtoh)
    n = x + hw + a;
  else
    return;
  // The line is led to the end of the landing and not through the text's centre: n is half the
  // text plus the landing.
  const OdGePoint3d b = t + h * n;
  moveThrough(b);
  const bool first = t.distanceTo(arrow1Tip) < t.distanceTo(arrow2Tip);
  const OdGePoint3d p = first ? arrow1Tip : arrow2Tip;
  const double s = first ? -1.0 : 1.0;
  // If the landing ends too near the tip, the text is set out by reach along the line and then
  // sideways by half its width and the landing.
  if (b.distanceTo(p) < reach && !b.isEqualTo(p)) {
    textAnchorPoint = p + dir * (s * reach);
    textAnchorPoint += t.x - p.x > 0.0 ? horizontalAxis * (x + hw) : -horizontalAxis * (x + hw);
    textPosition = textAnchorPoint;
  }
}

void OdAlignedRecomputorEngine::moveTextWithLine(double a) {
  computeTextFrame();
  const OdGePoint3d t0 = textPosition;
  textAnchorPoint = textPosition;
  textDirection = dimLineDirection;
  // The text is classified against the line where it still is, since moveDimensionLineToText needs
  // textInside and textHorizontal to know what to move.
  classifyTextOnLine();
  if (textHorizontal) {
    textDirection = horizontalAxis;
  } else {
    textDirection = dimLineDirection;
    makeTextReadable();
  }
  textDirection = placementUnit(textDirection, OdGeVector3d::kXAxis);
  const bool above = !(textRotated || (textInside && textHorizontal && !dimLineHorizontal) ||
                       textVerticalPlacement == 0 || textSplit);
  moveDimensionLineToText(t0);
  // Taken before the text is moved off the line, because the leader below is measured from the
  // text's place on the line.
  const OdGePoint3d t1 = textAnchorPoint;
  if (above) {
    moveTextOffTheLine();
    lineBrokenAtText = false;
    textPlacement = 1;
  }
  if (textInside) return;
  const double half = (textRotated ? rotatedTextLengthAlongX() : textWidth(true)) / 2.0;
  // A text equally far from both tips belongs to the second.
  const bool second = t1.distanceTo(arrow2Tip) <= t1.distanceTo(arrow1Tip);
  const OdGePoint3d p = second ? arrow2Tip : arrow1Tip;
  const OdGeVector3d h = horizontalAxis;
  if ((!placementParallel(textDirection, dimLineDirection) && textHorizontal) ||
      (!dimLineHorizontal && textRotated && dimtoh)) {
    hasLeader = true;
    leaderPoints[2] = p;
    // Text level with the landing gets a piece of length a between its near edge and the tip; for
    // raised text the landing runs along the text itself.
    if (textVerticalPlacement == 0 || textRotated) {
      const double s = p.x > t1.x ? 1.0 : -1.0;
      leaderPoints[0] = t1 + h * (s * half);
      leaderPoints[1] = leaderPoints[0] + h * (s * a);
    } else {
      const double s = p.x >= t1.x ? 1.0 : -1.0;
      leaderPoints[0] = t1 - h * (s * (half - textGap));
      leaderPoints[1] = t1 + h * (s * half);
    }
  } else {
    if (textRotated && !dimtoh) return;
    hasLeaderSegment = true;
    leaderStart = p;
    OdGeVector3d v = second ? dimLineDirection : -dimLineDirection;
    // Reversing the direction ends the piece at the near edge of text on the line; for raised text
    // it runs on to the far edge.
    if (textVerticalPlacement == 0 || textRotated) v = -v;
    leaderEnd = t1 + v * half;
  }
}

// The length is signed along the line. For a tip at 0, a text centred at -20 and a half width of
// 5, the piece runs to -15; raised text has it go on by the width of 10 to -25.
void OdAlignedRecomputorEngine::placeTextOnLeaderSegment(const OdGePoint3d& p, double length) {
  hasLeaderSegment = true;
  leaderStart = p;
  leaderEnd = p + dimLineDirection * length;
  makeTextReadable();
  OdGeVector3d o = odDimPerpendicular(textDirection);
  if (textVerticalPlacement != 0) {
    if (textVerticalPlacement == 1 && placementAngle(o, OdGeVector3d::kYAxis) > OdaPI / 2.0) o = -o;
    textPosition += o * (textHeight(true) / 2.0 + (textFramed ? textGap : 0.0));
    leaderEnd += (length < 0.0 ? -dimLineDirection : dimLineDirection) * textWidth(true);
  }
}

// The leader comes from the text to p, on the extension of the dimension line, and follows that
// extension to the arrow tip q.
void OdAlignedRecomputorEngine::computeLeaderAlongLine(const OdGePoint3d& q, const OdGePoint3d& p) {
  leaderPoints[0] = leaderPoints[1] = p;
  leaderPoints[2] = q;
  hasLeader = true;
  const double a = arrowLength;
  const double hw = textWidth(true) / 2.0;
  const double d = textPosition.distanceTo(p);
  const OdGeVector3d& e = landingDirection;
  const bool lift = textVerticalPlacement != 0 && !textRotated;
  const double up = textHeight(true) / 2.0 + (textFramed ? textGap : 0.0);
  // Between p and the text's centre there must be an arrowLength and half the text: with 2.5 and
  // 5, a text at distance 6 is moved out to 7.5 and one at 9 stays.
  if (a + hw <= d) {
    if (lift) {
      leaderPoints[0] += e * (hw + d);
      textPosition += verticalAxis * up;
    } else {
      leaderPoints[0] += e * (d - hw);
    }
  } else {
    textPosition = p + e * (a + hw);
    if (lift) {
      leaderPoints[0] += e * (2.0 * hw + a);
      textPosition += verticalAxis * up;
    } else {
      leaderPoints[0] += e * a;
    }
  }
}

// Returns true when text and leader are final; after false the caller still offsets the text and
// computes the leader points, unless a leader segment was set.
bool OdAlignedRecomputorEngine::placeTextWithLeader(double dimexe) {
  const double a = arrowLength;
  const double hh = textHeight(true) / 2.0, hw = textWidth(true) / 2.0;
  const OdGePoint3d t = textPosition;
  const OdGePoint3d tl = toLineFrame(t), a1 = toLineFrame(arrow1Tip), a2 = toLineFrame(arrow2Tip);
  const OdGeVector3d n = OdGeVector3d::kZAxis.crossProduct(dimLineDirection).normal();
  landingDirection = textDirection;
  // The text is off when its box clears the line by more than dimexe: with a half height of 1.25
  // and a dimexe of 1.25 its centre must be more than 2.5 away. A text between the tips gets a
  // leader only then.
  const bool off = std::fabs(tl.y) - dimexe - hh > 0.0;
  const bool between = textBetween(tl, a1, a2);
  leaderOnFarSide = false;
  if (!between) {
    const double tipX = (tl.x * a1.x > 0.0) ? a1.x : a2.x;
    leaderOnFarSide = 2.0 * a + hw < std::fabs(tl.x - tipX);
  }
  textInside = between && !off;
  if (!textRotated) textHorizontal = (dimtih && textInside) || (dimtoh && !textInside);
  if (textHorizontal) {
    textDirection = horizontalAxis;
    landingDirection = toLineFrame(dimLineMidPoint).x <= tl.x ? horizontalAxis : -horizontalAxis;
    landingDirection = dimLineMidPoint.x <= t.x ? horizontalAxis : -horizontalAxis;
  }
  const bool turned = textHorizontal || textRotated;
  const double length = a2.x - a1.x;
  if (textInside) {
    hasLeader = false;
    // The box crosses the line, which is therefore broken. At DIMTAD 0 a text within an
    // arrowLength of a tip leaves no room for the pieces: the arrowheads go outside and no line is
    // drawn between them.
    if (std::fabs(tl.y) - hh < -1e-10) {
      lineBrokenAtText = true;
      textPlacement = 2;
      if (2.0 * textGap + arrow1Size + arrow2Size <= length) {
        if (textVerticalPlacement == 0 && (tl.x - hw - a < a1.x || a2.x < tl.x + hw + a)) {
          lineBrokenAtText = false;
          arrowsInside = false;
          textPlacement = 0;
        }
      } else {
        arrowsInside = false;
        lineBrokenAtText = false;
        textPlacement = 1;
      }
    } else {
      placeTextClearOfTheLine(tl, a1, a2, hw, turned);
    }
    return false;
  }
  // Brings the text onto the line by taking away its distance from it, but only when its edge lies
  // more than an arrowLength beyond a tip; nearer text stays where it is.
  const auto ontoLine = [&]() {
    if (tl.x + hw + a < a1.x) {
      textPosition -= n * tl.y;
      placeTextOnLeaderSegment(arrow1Tip, tl.x + hw - a1.x);
    } else if (tl.x - hw - a > a2.x) {
      textPosition -= n * tl.y;
      placeTextOnLeaderSegment(arrow2Tip, tl.x - hw - a2.x);
    }
  };
  if (!turned) {
    if (!off) {
      hasLeader = false;
      ontoLine();
    } else {
      landingDirection = tl.x < 0.0 ? -dimLineDirection : dimLineDirection;
      hasLeader = true;
    }
    refreshByDimatfit(between);
    return false;
  }
  if (between) {
    hasLeader = true;
    refreshArrowFit();
    return false;
  }
  OdGePoint3d p;
  // Finds where the text's level crosses the dimension line. A crossing between the tips gives an
  // ordinary leader; one beyond a tip may let the leader follow the line's extension.
  const bool meets = odDimIntersectLines(t, horizontalAxis, dimLineDefPoint, dimLineDirection, p);
  bool handled = false;
  if (!meets || dimLineDirection.isCodirectionalTo(horizontalAxis)) {
    if (!off)
      ontoLine();
    else
      hasLeader = true;
  } else {
    const OdGePoint3d pl = toLineFrame(p);
    if (a1.x < pl.x && pl.x < a2.x) {
      hasLeader = true;
      landingDirection = dimLineMidPoint.x <= t.x ? horizontalAxis : -horizontalAxis;
    } else if (tl.x * pl.x < 0.0) {
      hasLeader = true;
    } else {
      const double lineX = pl.x <= a1.x ? 2.0 / 3.0 * a2.x : 2.0 / 3.0 * a1.x;
      bool crossed = false;
      double crossY = 0.0;
      if (std::fabs(tl.x) > 1e-300) {
        const double f = lineX / tl.x;
        // Here f is the share of the way from the frame's origin to the text at which x = lineX is
        // reached; outside 0 to 1 the text does not reach that far.
        if (f >= 0.0 && f <= 1.0) {
          crossed = true;
          crossY = tl.y * f;
        }
      }
      if (!crossed || std::fabs(tl.y) <= std::fabs(crossY) + std::fabs(a1.x)) {
        landingDirection = placementUnit(t - p, horizontalAxis);
        computeLeaderAlongLine(pl.x <= a1.x ? arrow1Tip : arrow2Tip, p);
        handled = true;
      } else {
        hasLeader = true;
      }
    }
  }
  // The text is not between the tips here, so DIMATFIT 0 and 1 put the arrowheads outside and
  // other values go by the room.
  refreshByDimatfit(false);
  return handled;
}

void OdAlignedRecomputorEngine::moveTextWithLeader(double /*a*/, double dimexe) {
  // Kept because the text is shifted below, while the leader has to start from the point the user
  // chose.
  const OdGePoint3d t0 = textPosition;
  textDirection = dimLineDirection;
  lineBrokenAtText = false;
  textPlacement = 1;
  const bool handled = placeTextWithLeader(dimexe);
  // The text already has its final place here, and going on would add the offset a second time.
  if (handled || hasLeaderSegment) {
    makeTextReadable();
    return;
  }
  if (!textHorizontal) {
    if (!textRotated) {
      makeTextReadable();
      const double d0 = verticalOffsetDistance();
      computeTextOffsetDirection();
      // On a leader the user's point is the near end of the text, so the centre moves on by half a
      // width along the landing.
      if (hasLeader) textPosition += landingDirection * (textWidth(false) / 2.0);
      const double d = verticalOffsetDistance();
      textPosition += textOffsetDirection * d;
      if (textInside && textVerticalPlacement == 0 && std::fabs(d0) <= 1e-10 &&
          textPlacement != 0) {
        lineBrokenAtText = true;
        textPlacement = 2;
      } else if (textVerticalPlacement == 1 && textPlacement != 0) {
        lineBrokenAtText = false;
        textPlacement = 1;
      }
    }
  } else {
    textDirection = horizontalAxis;
    const OdInt16 saved = textVerticalPlacement;
    // On a leader DIMTAD 2 is treated as 1 while the offset is worked out; the setting is restored
    // before computeLeaderPoints reads it.
    if (textVerticalPlacement == 2 && hasLeader) textVerticalPlacement = 1;
    computeTextOffsetDirection();
    if (hasLeader) textPosition += landingDirection * (textWidth(false) / 2.0);
    const double d = verticalOffsetDistance();
    textPosition += textOffsetDirection * d;
    const OdInt16 used = textVerticalPlacement;
    textVerticalPlacement = saved;
    // No offset means that the text sits on the line, which is then broken for it.
    if (textInside && used <= 1 && std::fabs(d) <= 1e-10) {
      lineBrokenAtText = true;
      textPlacement = 2;
    }
  }
  if (hasLeader) computeLeaderPoints(t0, landingDirection);
}

void OdAlignedRecomputorEngine::placeTextClearOfTheLine(const OdGePoint3d& tl,
                                                        const OdGePoint3d& a1,
                                                        const OdGePoint3d& a2, double hw,
                                                        bool turned) {
  // The line is drawn whole, unless turned text keeps clear of both arrowheads: it is then
  // broken under the text with the arrowheads inside.
  lineBrokenAtText = false;
  textPlacement = 1;
  if (!turned) return;
  // With tips at 0 and 30, arrowheads of 2.5 and a half width of 5, the centre may lie from 7.5 to
  // 22.5; nearer to a tip the arrowheads go outside.
  if (a1.x + arrow1Size + hw <= tl.x && tl.x <= a2.x - arrow2Size - hw) {
    arrowsInside = true;
    lineBrokenAtText = true;
    textPlacement = 2;
  } else {
    arrowsInside = false;
  }
}

void OdAlignedRecomputorEngine::classifyFreeText(double dimexe) {
  const OdGePoint3d tl = toLineFrame(textPosition), a1 = toLineFrame(arrow1Tip),
                    a2 = toLineFrame(arrow2Tip);
  const bool between = textBetween(tl, a1, a2);
  const double d = std::fabs(tl.y), hh = textHeight(true) / 2.0;
  const double a = arrowLength;
  // A text clear of the line by more than dimexe counts as outside even between the tips, yet its
  // place between them still decides about the arrowheads for DIMATFIT 0 and 1.
  if (d - dimexe - hh > 0.0) {
    textInside = false;
    if (dimtoh) textHorizontal = true;
    textPlacement = 1;
    lineBrokenAtText = false;
    chooseByDimatfit(between);
    return;
  }
  textInside = between;
  if (!textRotated) textHorizontal = between ? dimtih : dimtoh;
  if (!between) {
    chooseByDimatfit(between);
    lineBrokenAtText = false;
    textPlacement = 1;
    return;
  }
  const double hw = (!textHorizontal && !textRotated ? textWidth(true) : rotatedTextLength()) / 2.0;
  if (d - hh < -1e-10) {
    textPlacement = 2;
    lineBrokenAtText = true;
    // Arrowheads without enough room leave the line whole; the next test can still drop the line
    // altogether.
    if (a2.x - a1.x < 2.0 * textGap + arrow1Size + arrow2Size) {
      arrowsInside = false;
      lineBrokenAtText = false;
      textPlacement = 1;
    }
    // Text within an arrowLength of a tip leaves no room for a piece of line on that side, so no
    // line is drawn and the arrowheads go outside.
    if (tl.x - hw - a < a1.x || a2.x < tl.x + hw + a) {
      lineBrokenAtText = false;
      arrowsInside = false;
      textPlacement = 0;
    }
  } else {
    placeTextClearOfTheLine(tl, a1, a2, hw, textHorizontal || textRotated);
  }
  const double length = dimLinePoint1.distanceTo(dimLinePoint2);
  if (2.0 * textGap + arrow1Size + arrow2Size <= length) arrowsFitAlone = true;
  // DIMATFIT has the last word on the arrowheads and replaces the choices made above, except when
  // no line is drawn and they stay outside.
  if (textPlacement != 0)
    arrowsInside = userDimatfit == 0 || userDimatfit == 1 ? between : arrowsFitAlone;
}

// The text stays where the user put it and gets no leader; its place only decides the line break,
// the arrowheads and whether the text is level.
void OdAlignedRecomputorEngine::moveTextFreely(double dimexe) {
  computeTextFrame();
  classifyFreeText(dimexe);
  textDirection = textHorizontal ? horizontalAxis : dimLineDirection;
  if (!textRotated) makeTextReadable();
}
