/*
 * Computes the layout of a dimension's text, arrows and text frame in the dimension's plane: it
 * measures texts as boxes, decides what stays inside, and splits a text at its last "\X" into two
 * lines. The steps hand their results on through the engine's public fields, so their order
 * matters: layout and inspection flags first, then measuring, then the frame, then the widths,
 * heights and extents read from those boxes. The moves of the text are left to overrides. The free
 * functions do the plane geometry and keep no state.
 */
#include "dimrecompute/OdRecomputorEngine.h"
#include <algorithm>
#include <cmath>
#include "db/annotation/mtext/OdMTextBackground.h"
#include "platform/ge/OdGe.h"

OdGeVector3d odDimPerpendicular(const OdGeVector3d& v) {
  const double length = std::hypot(v.x, v.y);
  // A vector too short to have a direction gives the Y axis, the same answer as for the X axis, so
  // callers get a unit vector here too.
  if (length <= 1e-300) return OdGeVector3d::kYAxis;
  return OdGeVector3d(-v.y / length, v.x / length, 0.0);
}

bool odDimIntersectLines(const OdGePoint3d& p, const OdGeVector3d& d, const OdGePoint3d& q,
                         const OdGeVector3d& e, OdGePoint3d& result) {
  const double denominator = d.x * e.y - d.y * e.x;
  // Dividing by both lengths makes the test one on the sine of the angle between the lines, so it
  // doesn't depend on how long d and e are. The negated comparison also turns away a NaN.
  const double scale = std::hypot(d.x, d.y) * std::hypot(e.x, e.y);
  if (!(scale > 0.0) || std::fabs(denominator) <= 1e-12 * scale) return false;
  // For p (0,0), d (1,0), q (5,-1), e (0,1) the denominator is 1 and t is 5, which gives (5,0).
  // The result keeps the z of p.
  const double t = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / denominator;
  result.set(p.x + d.x * t, p.y + d.y * t, p.z);
  return std::isfinite(result.x) && std::isfinite(result.y);
}

std::vector<OdGePoint3d> odDimSegmentBoxCrossings(const OdGePoint3d& center, double halfWidth,
                                                  double halfHeight, double angle,
                                                  const OdGePoint3d& from, const OdGePoint3d& to) {
  // Worked in the box's own frame, where its edges are level and upright.
  const double c = std::cos(angle), s = std::sin(angle);
  const auto intoBox = [&](const OdGePoint3d& p) {
    const double dx = p.x - center.x, dy = p.y - center.y;
    return OdGePoint3d(dx * c + dy * s, -dx * s + dy * c, 0.0);
  };
  const auto outOfBox = [&](const OdGePoint3d& p) {
    return OdGePoint3d(center.x + p.x * c - p.y * s, center.y + p.x * s + p.y * c, 0.0);
  };
  const OdGePoint3d a = intoBox(from), b = intoBox(to);
  const double w = halfWidth, h = halfHeight;
  const OdGePoint3d edges[4][2] = {{OdGePoint3d(-w, -h, 0.0), OdGePoint3d(-w, h, 0.0)},
                                   {OdGePoint3d(-w, h, 0.0), OdGePoint3d(w, h, 0.0)},
                                   {OdGePoint3d(w, h, 0.0), OdGePoint3d(w, -h, 0.0)},
                                   {OdGePoint3d(w, -h, 0.0), OdGePoint3d(-w, -h, 0.0)}};
  std::vector<OdGePoint3d> crossings;
  const double dx = b.x - a.x, dy = b.y - a.y;
  for (const auto& edge : edges) {
    const double ex = edge[1].x - edge[0].x, ey = edge[1].y - edge[0].y;
    const double denominator = dx * ey - dy * ex;
    // A segment parallel to this edge has no single crossing with it. A segment of no length is
    // skipped at all four edges, so the result is empty.
    if (std::fabs(denominator) <= 1e-20) continue;
    // t runs along the segment and u along the edge, both from 0 to 1. With half sizes 2 and 1 and
    // a segment from the centre to (5,0), the right edge gives t = 0.4 and u = 0.5, a hit at
    // (2,0). A segment wholly inside the box gives no hit.
    const double t = ((edge[0].x - a.x) * ey - (edge[0].y - a.y) * ex) / denominator;
    const double u = ((edge[0].x - a.x) * dy - (edge[0].y - a.y) * dx) / denominator;
    if (t < -1e-12 || t > 1.0 + 1e-12 || u < -1e-12 || u > 1.0 + 1e-12) continue;
    const OdGePoint3d hit = outOfBox(OdGePoint3d(a.x + dx * t, a.y + dy * t, 0.0));
    // The slack in t and u lets a corner be hit on both of its edges, so a point already found is
    // dropped here.
    const bool seen = std::any_of(crossings.begin(), crossings.end(), [&](const OdGePoint3d& p) {
      return std::hypot(p.x - hit.x, p.y - hit.y) <= 1e-10;
    });
    if (!seen) crossings.push_back(hit);
  }
  return crossings;
}

// A null text gives the default box, which is not valid; callers test for that before they use its
// sizes.
OdDimTextBox odDimMeasureMText(OdDbMText* text) {
  OdDimTextBox box;
  if (!text) return box;
  OdGePoint3d corners[4];
  const OdDbMTextImpl* record = OdDbMTextImpl::getImpl(text);
  if (record->m_actualWidth > 0.0 && record->m_actualHeight > 0.0) {
    // Extents measured already (by the program that built a stored block) are taken as they are.
    odMTextBoxCornersAtAttachment(record->m_actualWidth, record->m_actualHeight,
                                  record->m_attachment, corners);
    // The corners come relative to the attachment point, so the location is added to put them in
    // the same coordinates as the other branch.
    for (OdGePoint3d& corner : corners) corner += record->m_location.asVector();
  } else {
    // The direction is changed on the caller's own text for the measuring, so it must be put back
    // before returning.
    const OdGeVector3d saved = text->direction();
    text->setDirection(OdGeVector3d::kXAxis);
    text->boundingPoints(corners);
    text->setDirection(saved);
  }
  for (const OdGePoint3d& corner : corners) {
    box.min.set(std::min(box.min.x, corner.x), std::min(box.min.y, corner.y),
                std::min(box.min.z, corner.z));
    box.max.set(std::max(box.max.x, corner.x), std::max(box.max.y, corner.y),
                std::max(box.max.z, corner.z));
  }
  return box;
}

void OdRecomputorEngine::transformToPlane(const OdGeMatrix3d& toPlane) {
  // Setting z to 0 after the transform flattens the point onto the plane, as the rest of the
  // geometry works in x and y.
  xLine1Point.transformBy(toPlane).z = 0.0;
  xLine2Point.transformBy(toPlane).z = 0.0;
}

void OdRecomputorEngine::setArrowheads(double size1, double size2, double length, bool flipped1,
                                       bool flipped2) {
  arrow1Size = size1;
  arrow2Size = size2;
  arrowLength = length;
  arrow1Flipped = flipped1;
  arrow2Flipped = flipped2;
}

void OdRecomputorEngine::measureMainText(OdDbMText* text, bool force) {
  if (!force && mainTextBox.isValid()) return;
  if (!text) {
    // With no text the box is a point at textPosition: valid, but with width and height 0.
    // textPosition must therefore be set before this call.
    mainTextBox.min = mainTextBox.max = textPosition;
    return;
  }
  mainTextBox = odDimMeasureMText(text);
  // The inspection texts are measured again by force, so that their boxes are never older than the
  // main one.
  if (hasInspectionTexts())
    measureInspectionTexts(inspectionLabelText.get(), inspectionRateText.get(), true);
}

void OdRecomputorEngine::setInspection(bool label, bool rate, bool shaped) {
  showInspectionLabel = label;
  showInspectionRate = rate;
  inspectionShaped = shaped;
  // The frame is only ever switched on here. setTextLayout sets textFramed from the sign of its
  // gap, so a call to it afterwards would undo this.
  if (shaped) textFramed = true;
}

void OdRecomputorEngine::measureInspectionTexts(OdDbMText* label, OdDbMText* rate, bool force) {
  const auto measure = [&](OdDbMText* text, OdDimTextBox& box) {
    if (text)
      box = odDimMeasureMText(text);
    else
      box.min = box.max = textPosition;
  };
  // Without force a valid label box ends the call, and the rate box is then left as it is too.
  if (!force && labelBox.isValid()) return;
  measure(label, labelBox);
  if (force || !rateBox.isValid()) measure(rate, rateBox);
}

double OdRecomputorEngine::totalTextWidth() const {
  double width = 0.0;
  // A box not yet measured has a width of -2e20 and would swamp the sum, so it is left out. Widths
  // 10 and 4 with the label shown and a gap of 0.5 give 10 + 4 + 1 = 15.
  for (const OdDimTextBox* box : {&mainTextBox, &labelBox, &rateBox})
    if (box->isValid()) width += box->width();
  if (showInspectionLabel) width += 2.0 * textGap;
  if (showInspectionRate) width += 2.0 * textGap;
  return width;
}

// If none of the three boxes is valid the result is -2e20, so measure before calling.
double OdRecomputorEngine::maxTextHeight() const {
  // An empty box has a negative height and never wins against a valid one.
  return std::max({mainTextBox.height(), labelBox.height(), rateBox.height()});
}

void OdRecomputorEngine::computeTextFrame() {
  if (hasInspectionTexts()) {
    // The frame is centred on textPosition, and a shaped one gets half a text height more at each
    // end. Total width 15, height 2 and gap 0.5 give w = 7.5 + 0.5 + 1 = 9 and h = 1.5.
    const double w =
        totalTextWidth() / 2.0 + textGap + (inspectionShaped ? maxTextHeight() / 2.0 : 0.0);
    const double h = maxTextHeight() / 2.0 + textGap;
    textFrameBox.min.set(textPosition.x - w, textPosition.y - h, textPosition.z);
    textFrameBox.max.set(textPosition.x + w, textPosition.y + h, textPosition.z);
    return;
  }
  // Without inspection texts the frame is the main box grown by the gap on each side. An
  // unmeasured box is copied as it is, so the frame then reads as not valid.
  textFrameBox = mainTextBox;
  if (!textFrameBox.isValid()) return;
  textFrameBox.min.x -= textGap;
  textFrameBox.min.y -= textGap;
  textFrameBox.max.x += textGap;
  textFrameBox.max.y += textGap;
}

// Turns the four frame corners about textPosition until the dimension line lies along X, then
// takes their spread in x. For an upright line and a 4 by 2 frame with no text rotation the result
// is 2, the frame's height. The dimension line points and the frame must be set first.
double OdRecomputorEngine::textExtentAlongLine() const {
  const OdGeVector3d v = dimLinePoint1 - dimLinePoint2;
  double angle = std::atan2(v.y, v.x);
  // The angle that turns v onto the X axis, counter-clockwise.
  angle = -angle;
  if (angle < 0.0) angle += Oda2PI;
  angle += textRotation;
  if (!textFrameBox.isValid()) return 0.0;
  const double xs[2] = {textFrameBox.min.x, textFrameBox.max.x};
  const double ys[2] = {textFrameBox.min.y, textFrameBox.max.y};
  const double c = std::cos(angle), s = std::sin(angle);
  double low = 1e300, high = -1e300;
  for (double x : xs)
    for (double y : ys) {
      const double dx = x - textPosition.x, dy = y - textPosition.y;
      const double turned = textPosition.x + dx * c - dy * s;
      low = std::min(low, turned);
      high = std::max(high, turned);
    }
  return high - low;
}

double OdRecomputorEngine::textHeight(bool withGap) const {
  double height = 0.0;
  // A split text comes first, as its sizes were stored by measureSecondText and cover the first
  // line only in height.
  if (textSplit) {
    height = splitTextHeight;
  } else if (hasInspectionTexts() || inspectionShaped) {
    height = maxTextHeight();
  } else if (mainTextBox.isValid()) {
    height = mainTextBox.height();
  } else {
    // With nothing measured the height is 0 even when the gap is asked for.
    return 0.0;
  }
  return withGap ? height + 2.0 * textGap : height;
}

double OdRecomputorEngine::textWidth(bool withGap) const {
  const double gaps = withGap ? 2.0 * textGap : 0.0;
  if (textSplit) return splitTextWidth + gaps;
  // The extra text height is the two shaped ends, half a height each, which keeps this equal to
  // the frame width from computeTextFrame: 15 + 2 + 1 = 18, twice the 9 there.
  if (inspectionShaped) return totalTextWidth() + maxTextHeight() + gaps;
  if (hasInspectionTexts()) return totalTextWidth() + gaps;
  if (!mainTextBox.isValid()) return 0.0;
  if (!withGap) return mainTextBox.width();
  // The frame's width is used as it stands, so computeTextFrame has to run again after the main
  // text is measured anew.
  if (textFrameBox.isValid()) return textFrameBox.width();
  return mainTextBox.width() + 2.0 * textGap;
}

void OdRecomputorEngine::setTextLayout(OdInt16 justification, OdInt16 verticalPlacement,
                                       double gap) {
  textJustification = justification;
  textVerticalPlacement = verticalPlacement;
  // The sign of the gap carries the frame flag: -0.09 means a framed text with a gap of 0.09. The
  // stored gap is never negative, so the sums elsewhere can add it directly.
  textFramed = gap < 0.0;
  textGap = std::fabs(gap);
}

// Reads bothFit, textFitsAlone, arrowsFitAlone and preferTextInside, which must be set before.
// When both fit, the mode has no say and both stay inside.
void OdRecomputorEngine::applyFitRule(OdInt16 dimatfit) {
  arrowsInside = true;
  textInside = true;
  if (!bothFit) {
    switch (dimatfit) {
      case 0:
        arrowsInside = textInside = false;
        break;
      // The arrows give way first, and the text stays only if it fits by itself. Mode 2 does the
      // same with the roles exchanged.
      case 1:
        arrowsInside = false;
        textInside = textFitsAlone;
        break;
      case 2:
        textInside = false;
        arrowsInside = arrowsFitAlone;
        break;
      // Best fit: if either could stay alone, preferTextInside picks one. Otherwise whichever fits
      // stays, and if neither does both go outside.
      case 3:
        if (textFitsAlone && arrowsFitAlone) {
          textInside = preferTextInside;
          arrowsInside = !preferTextInside;
        } else {
          textInside = textFitsAlone;
          arrowsInside = arrowsFitAlone && !textFitsAlone;
        }
        break;
      default:
        break;
    }
  }
  // A text outside leaves nothing to break the line for, so the line is drawn whole. A text inside
  // keeps the placement set earlier.
  if (!textInside) textPlacement = 1;
}

// Mode 0 passes on only a, mode 2 only b, and mode 1 both. The base versions do nothing, so the
// effect lies in the overrides; other modes change nothing.
void OdRecomputorEngine::applyTextMovement(OdInt16 mode, double a, double b) {
  switch (mode) {
    case 0:
      moveTextWithLine(a);
      break;
    case 1:
      moveTextWithLeader(a, b);
      break;
    case 2:
      moveTextFreely(b);
      break;
    default:
      break;
  }
}

namespace {
OdString engineRemoveAll(OdString text, const OdChar* what) {
  const int length = OdString(what).getLength();
  // The search goes on from the place of the cut, since the text after it has moved there.
  for (int at = text.find(what); at >= 0; at = text.find(what, at))
    text = text.left(at) + text.mid(at + length);
  return text;
}

int engineFindLast(const OdString& text, const OdChar* what) {
  int last = -1;
  for (int at = text.find(what); at >= 0; at = text.find(what, at + 1)) last = at;
  return last;
}
}  // namespace

// Changes the contents of the text it is given, so boxes measured earlier no longer match and the
// main text has to be measured afterwards.
OdString OdRecomputorEngine::splitTextAtX(OdDbMText* text, OdInt16 dimtmove, bool userPosition,
                                          double rotation) {
  if (!text) return OdString();
  const OdString contents = text->contents();
  const int at = engineFindLast(contents, u"\\X");
  if (at < 0) return OdString();
  const bool semicolon = at + 2 < contents.getLength() && contents[at + 2] == u';';
  // Here both parts stay in one text: "10\X20" becomes "10\P20", and earlier marks are removed.
  if (userPosition || std::fabs(rotation) > 1e-10) {
    OdString joined = semicolon ? contents.left(at) + u";\\P" + contents.mid(at + 3)
                                : contents.left(at) + u"\\P" + contents.mid(at + 2);
    text->setContents(engineRemoveAll(joined, u"\\X"));
    if (userPosition && dimtmove == 0) textSplit = true;
    return OdString();
  }
  OdString first = contents.left(at);
  if (semicolon) first += u";";
  OdString second = contents.mid(at + (semicolon ? 3 : 2));
  second.trimLeft();
  text->setContents(engineRemoveAll(first, u"\\X"));
  // Nothing after the mark means there is no second line, so the split flags are left alone
  // although the mark is gone from the text.
  if (second.isEmpty()) return second;
  textSplit = true;
  secondTextPresent = true;
  return second;
}

void OdRecomputorEngine::measureSecondText(OdDbMText* second) {
  const OdDimTextBox box = odDimMeasureMText(second);
  secondTextHeight = box.isValid() ? box.height() : 0.0;
  splitTextHeight = mainTextBox.height();
  // A missing second text counts as width 0, so the main width stands.
  splitTextWidth = std::fmax(mainTextBox.width(), box.isValid() ? box.width() : 0.0);
}

void OdRecomputorEngine::placeSecondText(OdDbMText* second, std::vector<OdGePoint3d>& frame) {
  if (!second) return;
  const OdGePoint3d& t = textPosition;
  const OdGeVector3d d = textDirection;
  // The perpendicular points up from the text, so its negative leads down to the second line.
  const OdGeVector3d n = -odDimPerpendicular(d);
  const double h1 = textHeight(false) / 2.0;
  const OdDimTextBox box = odDimMeasureMText(second);
  const double w2 = box.isValid() ? box.width() : 0.0;
  const double h2 = box.isValid() ? box.height() / 2.0 : 0.0;
  // From centre to centre: two lines of height 2 and a gap of 0.5 give 1 + 1 + 1 = 3, which leaves
  // two gaps of space between them.
  OdGePoint3d s = t + n * (h1 + h2 + 2.0 * textGap);
  // Beside a leader a narrower line is moved back along the text: widths 4 and 10 shift it by -3,
  // which brings the left ends of two centred lines together.
  if (hasLeader && w2 < splitTextWidth) s += d * ((w2 - splitTextWidth) / 2.0);
  second->setLocation(s);
  second->setDirection(d);
  if (textFramed) {
    const double w = textWidth(true);
    frame.resize(4);
    // The corners run lower left, upper left, upper right, lower right. In the example above the
    // lower edge is 3 + 1 + 0.5 = 4.5 below the first line's centre, and the side of 6 ends 1.5
    // above it. An unframed text leaves the vector as it was.
    frame[0] = s + n * (h2 + textGap) - d * (w / 2.0);
    frame[1] = frame[0] - n * (2.0 * (2.0 * textGap + h1 + h2));
    frame[2] = frame[1] + d * w;
    frame[3] = frame[0] + d * w;
  }
}

// The angle at the centre, by the law of cosines: a chord as long as the radius gives a cosine of
// 0.5, or 60 degrees. The clamp keeps acos defined for a chord longer than the diameter, which
// gives nearly pi; a radius of about 0 gives pi itself.
double OdRecomputorEngine::chordAngle(double chord, double radius) {
  if (std::fabs(radius) <= 1e-10) return OdaPI;
  const double c = 1.0 - chord * chord / (2.0 * radius * radius);
  return std::acos(std::clamp(c, -0.9999999999, 0.9999999999));
}
