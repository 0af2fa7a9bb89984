// Text, shapes, TrueType outlines and raster frames. The simplifier reads no fonts: text and
// shapes go back to the drawing context's renderers, which draw the glyphs into this same
// simplifier; around that call the fill traits are set so that stroke text is never filled and
// outline text follows the drawing's text-fill setting.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>
#include "gi/OdGiContext.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "gi/raster/OdGiRasterImage.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/simplifier/OdGiSimplifierTraitsScope.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/extents/OdGiTextExtents.h"
#include "gi/traits/OdGiTextStyle.h"
#include "gi/traits/OdGiUnsetSlots.h"
#include "platform/ge/OdGeArcStep.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeTess2.h"
#include "platform/kernel/OdError.h"

// Turns text, glyph outlines and raster frames into the simplifier's own polygon, polyline and
// shell calls. A text goes one of three ways, decided by render mode and glyph size: a box as an
// unfilled polygon, a box as lines, or the context's renderText with this object as its target.
// Glyph contours are flattened to points and go to drawShell, as raster frames do. m_traits and
// m_context may be null and are tested before they are dereferenced. Traits change through a scope
// object, while m_options and m_renderMode are saved and put back by hand, also when a call
// throws.
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiPolyline, OdRxObject)

namespace {
bool quickText(const OdGiGeometrySimplifier& s) {
  return s.renderMode() == 0 && s.conveyorContext() &&
         s.conveyorContext()->giContext().quickTextEnabled();
}
// A null style counts as not being a stroke font, so such a text takes the outline way in drawText
// and its box gets no extrusion.
bool shxStyle(const OdGiTextStyle* style) { return style && style->isShxFont(); }
// Both the height and the width unit of the text below `size` (never when `size` is 0).
bool glyphsBelow(double size, const OdGeVector3d& u, const OdGeVector3d& v) {
  // Squared lengths are compared to spare two square roots. With size 2 the limit is 4: axes of
  // length 1.5 and 1 pass (2.25 and 1), but 1.5 and 3 do not, since 9 is over the limit.
  const double limit = size * size;
  return u.lengthSqrd() < limit && v.lengthSqrd() < limit;
}

// A text's box (its low and high corners on the text's axes) as a loop of lines closed on its
// first corner.
constexpr OdInt32 kTextBoxLoopPoints = 5;
// The corners are measured in multiples of u and v, so the axes supply both direction and scale.
// With position (10,0,0), unit x and y axes, low (0,0) and high (4,1), the loop is (10,0), (10,1),
// (14,1), (14,0), (10,0). The caller must supply room for kTextBoxLoopPoints points.
void textBoxLoop(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                 const OdGePoint3d& low, const OdGePoint3d& high, OdGePoint3d* loop) {
  const OdGeVector3d w = u * (high.x - low.x), h = v * (high.y - low.y);
  const OdGePoint3d p0 = position + u * low.x + v * low.y;
  loop[0] = p0;
  loop[1] = p0 + h;
  loop[2] = p0 + w + h;
  loop[3] = p0 + w;
  loop[4] = p0;
}
}  // namespace

void OdGiGeometrySimplifier::drawText(const OdGePoint3d& position, const OdGeVector3d& u,
                                      const OdGeVector3d& v, const OdChar* msg, OdInt32 length,
                                      bool raw, const OdGiTextStyle* style,
                                      const OdGeVector3d* extrusion) {
  // Comes before the choice of way, so the context hears of the text even when only a box is
  // drawn. drawTextBox does not make this call itself.
  if (m_context) m_context->onTextProcessing(position, u, v);
  if (quickText(*this)) {
    drawTextBox(position, u, v, msg, length, raw, style, extrusion, nullptr, false);
    return;
  }
  if (glyphsBelow(m_smallestGlyph, u, v)) {
    drawTextBox(position, u, v, msg, length, raw, style, extrusion, nullptr, true);
    return;
  }
  OdGiContext* gi = m_context ? &m_context->giContext() : nullptr;
  OdGiTraitsScope scope(m_traits, m_context);
  // Stroke fonts leave here, before kTextRendering is set, so that option marks only the outline
  // way. With an extrusion the caller's fill type is left alone.
  if (shxStyle(style)) {
    // Stroke glyphs are lines: never filled, unless the font itself is made of filled areas.
    if (m_traits && !extrusion) scope.setFillType(kOdGiFillNever, nullptr);
    if (gi) gi->renderText(this, position, u, v, msg, length, raw, style, extrusion);
    return;
  }
  // The flag has to stay on for the whole render call, because the glyphs come back into this
  // object's draw methods during it. The old value is put back on both the normal and the throwing
  // path; otherwise later geometry would still count as text.
  const OdUInt32 oldOptions = m_options;
  m_options |= kTextRendering;
  try {
    if (m_traits) {
      scope.setFillType(gi && gi->textFillEnabled() ? kOdGiFillAlways : kOdGiFillNever, nullptr);
      scope.addDrawFlags(OdGiSimplifierDrawFlags::kFillByFillType);
    }
    if (gi) renderTrueTypeText(*gi, position, u, v, msg, length, raw, style, extrusion);
  } catch (...) {
    m_options = oldOptions;
    throw;
  }
  m_options = oldOptions;
}

// Relies on drawText having set kTextRendering and the fill traits, and on its check that there is
// a context. Calling it from elsewhere would draw the glyphs with whatever traits happen to be
// current.
void OdGiGeometrySimplifier::renderTrueTypeText(OdGiContext& context, const OdGePoint3d& position,
                                                const OdGeVector3d& u, const OdGeVector3d& v,
                                                const OdChar* msg, OdInt32 length, bool raw,
                                                const OdGiTextStyle* style,
                                                const OdGeVector3d* extrusion) {
  context.renderText(this, position, u, v, msg, length, raw, style, extrusion);
}

void OdGiGeometrySimplifier::drawTextWithExtents(const OdGePoint3d& position, const OdGeVector3d& u,
                                                 const OdGeVector3d& v, const OdChar* msg,
                                                 OdInt32 length, bool raw,
                                                 const OdGiTextStyle* style,
                                                 const OdGeVector3d* extrusion,
                                                 const void* passedOn) {
  const bool quick = quickText(*this);
  // A small text takes the box way here only if the caller passed a measured box. Without one it
  // goes to drawText, which repeats the size test and has the box measured. Here passedOn points
  // to two points, the low corner and then the high one.
  drawTextWithExtentsDecided(quick, !quick && passedOn && glyphsBelow(m_smallestGlyph, u, v),
                             position, u, v, msg, length, raw, style, extrusion, passedOn);
}

// What decides the way of every text (quick text, the size of the glyphs on the axes they share)
// holds for all of them.
void OdGiGeometrySimplifier::drawTextsWithExtentsAsSimplified(
    const OdGeVector3d& u, const OdGeVector3d& v, bool raw, const OdGiTextStyle* style,
    const OdGeVector3d* extrusion, const OdGiTextWithExtents* texts, OdUInt32 count) {
  if (count == 0) return;
  const bool quick = quickText(*this);
  const bool belowSmallest = !quick && glyphsBelow(m_smallestGlyph, u, v);
  // Quick texts and texts of normal size go down one at a time. Passing false for belowSmallest is
  // right for each of them, as the test depends only on the shared axes.
  if (!belowSmallest) {
    for (OdUInt32 i = 0; i < count; ++i) {
      const OdGiTextWithExtents& t = texts[i];
      drawTextWithExtentsDecided(quick, false, t.position, u, v, t.msg, t.length, raw, style,
                                 extrusion, t.passedOn);
    }
    return;
  }
  // The measured boxes drawn as lines, one after another with the same traits and extrusion,
  // go down as one run: each text's box as drawTextBox draws it, in the texts' order.
  constexpr OdUInt32 kBoxesTogether = 32;
  // Room for 32 boxes of 5 points, 160 in all. Only the first boxes * 5 slots have been written at
  // any moment, and drawBoxes passes on just the counts for those.
  OdGiUnsetSlots<OdGePoint3d, kBoxesTogether * kTextBoxLoopPoints> loops;
  OdInt32 loopCounts[kBoxesTogether];
  OdUInt32 boxes = 0;
  // The same rule as in drawTextBox: only a stroke font's box carries the extrusion. The two must
  // stay alike, or a text's box would depend on whether it was drawn alone or in a run.
  const OdGeVector3d* boxExtrusion = shxStyle(style) ? extrusion : nullptr;
  // Sends the collected boxes down and empties the buffer. With nothing collected it does nothing,
  // so it can be called at any point, including after a run that has just been sent.
  auto drawBoxes = [&] {
    if (boxes == 0) return;
    drawPolylineRun(std::span<const OdInt32>(loopCounts, boxes), loops.data(), nullptr,
                    boxExtrusion, -1);
    boxes = 0;
  };
  for (OdUInt32 i = 0; i < count; ++i) {
    const OdGiTextWithExtents& t = texts[i];
    // A text without a measured box cannot join the run. The boxes collected so far go first to
    // keep the texts' order, then drawText measures and draws this one.
    if (!t.passedOn) {
      drawBoxes();
      drawTextWithExtentsDecided(false, false, t.position, u, v, t.msg, t.length, raw, style,
                                 extrusion, nullptr);
      continue;
    }
    if (m_context) m_context->onTextProcessing(t.position, u, v);
    const OdGePoint3d* box = static_cast<const OdGePoint3d*>(t.passedOn);
    textBoxLoop(t.position, u, v, box[0], box[1], loops.data() + boxes * kTextBoxLoopPoints);
    loopCounts[boxes++] = kTextBoxLoopPoints;
    // Sends a full buffer before the next text could write past its end. For 70 measured texts
    // this gives runs of 32 and 32, and the call after the loop sends the last 6.
    if (boxes == kBoxesTogether) drawBoxes();
  }
  drawBoxes();
}

void OdGiGeometrySimplifier::drawTextWithExtentsDecided(
    bool quick, bool belowSmallest, const OdGePoint3d& position, const OdGeVector3d& u,
    const OdGeVector3d& v, const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* style,
    const OdGeVector3d* extrusion, const void* passedOn) {
  if (quick) {
    drawTextBox(position, u, v, msg, length, raw, style, extrusion, passedOn, false);
  } else if (belowSmallest) {
    // Glyphs below the smallest size draw as the box the caller measured already.
    if (m_context) m_context->onTextProcessing(position, u, v);
    drawTextBox(position, u, v, msg, length, raw, style, extrusion, passedOn, true);
  } else {
    // No onTextProcessing here, because drawText makes that call itself; adding one would report
    // the text twice.
    drawText(position, u, v, msg, length, raw, style, extrusion);
  }
}

void OdGiGeometrySimplifier::drawTextBox(const OdGePoint3d& position, const OdGeVector3d& u,
                                         const OdGeVector3d& v, const OdChar* msg, OdInt32 length,
                                         bool raw, const OdGiTextStyle* style,
                                         const OdGeVector3d* extrusion, const void* passedOn,
                                         bool asLines) {
  OdGePoint3d low, high;
  // A box measured by the caller wins over measuring again, which needs the style.
  if (passedOn) {
    const OdGePoint3d* box = static_cast<const OdGePoint3d*>(passedOn);
    low = box[0];
    high = box[1];
  } else if (style) {
    odComputeTextExtents(m_context, *style, msg, length, raw ? 4 : 0, low, high);
  }
  if (asLines) {
    // The same outline as lines, closed on its first corner: no fill to switch off, so the
    // traits stay as they are.
    OdGePoint3d loop[kTextBoxLoopPoints];
    textBoxLoop(position, u, v, low, high, loop);
    drawPolyline(kTextBoxLoopPoints, loop, nullptr, shxStyle(style) ? extrusion : nullptr);
    return;
  }
  const OdGeVector3d w = u * (high.x - low.x), h = v * (high.y - low.y);
  const OdGePoint3d p0 = position + u * low.x + v * low.y;
  // Four corners are enough, as a polygon closes itself; the line version has to repeat its first
  // corner. The order of the corners is the same in both.
  const OdGePoint3d box[4] = {p0, p0 + h, p0 + w + h, p0 + w};
  OdGiTraitsScope scope(m_traits, m_context);
  // Without this the box would be filled whenever the current traits ask for fill, and would hide
  // what lies behind it instead of showing an outline.
  scope.setFillType(kOdGiFillNever, nullptr);
  drawPolygon(4, box, nullptr, shxStyle(style) ? extrusion : nullptr);
}

// Shapes have neither a quick box nor a smallest size: they always go to the renderer when there
// is a context. The fill rule is the one drawText uses for stroke fonts.
void OdGiGeometrySimplifier::drawShape(const OdGePoint3d& position, const OdGeVector3d& u,
                                       const OdGeVector3d& v, int shapeNumber,
                                       const OdGiTextStyle* style, const OdGeVector3d* extrusion) {
  if (m_context) m_context->onTextProcessing(position, u, v);
  OdGiTraitsScope scope(m_traits, m_context);
  if (m_traits && !extrusion) scope.setFillType(kOdGiFillNever, nullptr);
  if (m_context)
    m_context->giContext().renderShape(this, position, u, v, shapeNumber, style, extrusion);
}

// ---- TrueType outlines ----

namespace {
// The tolerance is absolute and applies to each axis by itself, so it does not grow with the size
// of the glyph.
bool equalPerCoordinate(const OdGePoint3d& a, const OdGePoint3d& b) {
  return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10 &&
         std::fabs(a.z - b.z) <= 1e-10;
}

// Segments of a cubic: the arc step rule with the control polygon's turning in place of the
// sweep and its size over that turning in place of the radius.
int cubicSegments(const OdGePoint3d* b, double deviation) {
  const OdGeVector3d d1 = b[1] - b[0], d2 = b[2] - b[1], d3 = b[3] - b[2];
  auto angle = [](const OdGeVector3d& x, const OdGeVector3d& y) {
    // A leg of no length has no direction, so it adds no turning.
    return x.isZeroLength() || y.isZeroLength() ? 0.0 : x.angleTo(y);
  };
  const double turning = angle(d1, d2) + angle(d2, d3);
  // Also keeps the division below away from zero, as a straight cubic has no turning.
  if (turning < 2.0 * M_PI / 1000.0) return 2;
  const double r = std::sqrt(d1.lengthSqrd() + d2.lengthSqrd() + d3.lengthSqrd()) / turning;
  if (std::fabs(r) <= 1e-10) return 2;
  const int n = static_cast<int>(std::ceil(turning / odGeArcSampleStep(deviation, r)));
  return std::max(n, 2);
}

OdGePoint3d bezier(const OdGePoint3d* b, double t) {
  const double s = 1.0 - t;
  const double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
  return OdGePoint3d(w0 * b[0].x + w1 * b[1].x + w2 * b[2].x + w3 * b[3].x,
                     w0 * b[0].y + w1 * b[1].y + w2 * b[2].y + w3 * b[3].y,
                     w0 * b[0].z + w1 * b[1].z + w2 * b[2].z + w3 * b[3].z);
}
}  // namespace

// Flattens each contour of the face list and draws them all as one shell. An entry is a count
// followed by that many vertex indices, and the count's sign is carried over to the new list.
// Unlike in the text methods, passedOn holds one flag byte per vertex here; when it is null, all
// vertices are plain contour points.
void OdGiGeometrySimplifier::drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                             OdInt32 faceListSize, const OdInt32* faceList,
                                             const void* passedOn, const OdGiFaceData* faceData) {
  if (numVertices <= 0 || !vertexList || faceListSize <= 0 || !faceList) return;
  const OdUInt8* flags = static_cast<const OdUInt8*>(passedOn);
  const double deviation = deviationFor(kOdGiMaxDevForCurve, vertexList[0]);
  // Bit 0x2 wins over bit 0x4: a vertex flagged 6 lies on the contour, while 4 or 5 marks a point
  // of a cubic. Bit 0x1 closes the contour and can be combined with either.
  auto onCurve = [flags](OdInt32 i) { return !flags || flags[i] == 6 || (flags[i] & 0x2); };
  auto isCubic = [flags](OdInt32 i) { return flags && (flags[i] & 0x4) && !(flags[i] & 0x2); };
  m_curvePoints.clear();
  OdInt32Array faces;
  std::vector<OdGePoint3d> contour;
  for (OdInt32 at = 0; at < faceListSize;) {
    const OdInt32 signedCount = faceList[at];
    const OdInt32 n = std::abs(signedCount);
    // A zero count, or one that runs past the end of the list, ends the reading. Contours read
    // before it are still drawn.
    if (n == 0 || at + 1 + n > faceListSize) break;
    const OdInt32* indices = faceList + at + 1;
    // Indices are checked before they are used on the vertices or the flags. Drawing starts only
    // after the whole list is read, so a bad index throws before any contour is drawn.
    for (OdInt32 k = 0; k < n; ++k)
      if (indices[k] < 0 || indices[k] >= numVertices) throw OdError_InvalidIndex();
    contour.clear();
    bool cubic = false;
    for (OdInt32 k = 0; k < n && !cubic; ++k) cubic = isCubic(indices[k]);
    if (!cubic) {
      for (OdInt32 k = 0; k < n; ++k) contour.push_back(vertexList[indices[k]]);
      if (contour.size() > 1 && equalPerCoordinate(contour.back(), contour.front())) contour.pop_back();
    } else {
      auto take = [&](const OdGePoint3d& p) {
        if (contour.empty() || !equalPerCoordinate(contour.back(), p)) contour.push_back(p);
      };
      OdGePoint3d pending[3];
      int held = 0;
      for (OdInt32 k = 0; k < n; ++k) {
        const OdInt32 index = indices[k];
        if (isCubic(index)) {
          pending[held++] = vertexList[index];
          // Three flagged vertices make one cubic: two control points and the end point. Its start
          // is the last point already on the contour. With flags 6, 4, 4, 4 and 4 segments, the
          // contour gets the first vertex, the points at t = 0.25, 0.5 and 0.75, and then the end
          // point exactly as given.
          if (held == 3) {
            held = 0;
            const OdGePoint3d b[4] = {contour.empty() ? pending[0] : contour.back(), pending[0],
                                      pending[1], pending[2]};
            const int segments = cubicSegments(b, deviation);
            for (int j = 1; j < segments; ++j) take(bezier(b, double(j) / segments));
            take(b[3]);
          }
        } else if (onCurve(index)) {
          take(vertexList[index]);
        }
        // Faces close by themselves, so points repeating the first one are dropped from the end.
        // The size test keeps at least one point.
        if (flags && (flags[index] & 0x1) && !contour.empty()) {
          const OdGePoint3d first = contour.front();
          while (contour.size() > 1 && equalPerCoordinate(contour.back(), first)) contour.pop_back();
        }
      }
      if (n > 1 && indices[1] != indices[0] + 1) std::reverse(contour.begin(), contour.end());
    }
    if (!contour.empty()) {
      // New indices count through m_curvePoints across all contours. Contours of 4 and 3 points
      // with counts 4 and -3 give the list 4, 0, 1, 2, 3, -3, 4, 5, 6.
      const OdInt32 base = static_cast<OdInt32>(m_curvePoints.size());
      const OdInt32 count = static_cast<OdInt32>(contour.size());
      faces.append(signedCount < 0 ? -count : count);
      for (OdInt32 k = 0; k < count; ++k) {
        m_curvePoints.append(contour[static_cast<size_t>(k)]);
        faces.append(base + k);
      }
    }
    at += 1 + n;
  }
  if (faces.empty()) return;
  // drawShell binds the points; keep our own copy so that nested tessellation cannot move them.
  const OdGePoint3dArray points = m_curvePoints;
  drawShell(static_cast<OdInt32>(points.size()), points.getPtr(),
            static_cast<OdInt32>(faces.size()), faces.getPtr(), nullptr, faceData, nullptr);
}

// ---- raster frames ----

void OdGiGeometrySimplifier::drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u,
                                             const OdGeVector3d& v, const OdGiRasterImage* image,
                                             const OdGePoint2d* uvBoundary, OdUInt32 numBoundPts,
                                             bool transparency, double brightness, double contrast,
                                             double fade) {
  if (!image) return;
  if (image->rowByteSize() == 0) return;
  rasterImageOut(origin, u, v, image, transparency, brightness, contrast, fade);
  OdGePoint3dArray points;
  odGiRasterBoundaryPoints(origin, u, v, *image, uvBoundary, numBoundPts, points);
  bool crossing = false;
  // The segments are tested pair by pair, leaving out neighbours because they share a point. The
  // boundary is taken to repeat its first point at the end, so the first and last segments are
  // neighbours too: with 5 points only the pairs (0,2) and (1,3) are tested.
  if (uvBoundary && numBoundPts != 0 && numBoundPts != 2) {
    // A clip boundary that crosses itself is split into faces by the tessellator below.
    const OdUInt32 n = numBoundPts;
    for (OdUInt32 i = 0; i + 1 < n && !crossing; ++i) {
      for (OdUInt32 j = i + 2; j + 1 < n && !crossing; ++j) {
        if (i == 0 && j + 2 == n) continue;
        OdGeLineSeg3d a(OdGePoint3d(uvBoundary[i].x, uvBoundary[i].y, 0),
                        OdGePoint3d(uvBoundary[i + 1].x, uvBoundary[i + 1].y, 0));
        OdGeLineSeg3d b(OdGePoint3d(uvBoundary[j].x, uvBoundary[j].y, 0),
                        OdGePoint3d(uvBoundary[j + 1].x, uvBoundary[j + 1].y, 0));
        OdGePoint3d x;
        crossing = a.intersectWith(b, x);
      }
    }
  }

  OdGiTraitsScope scope(m_traits, m_context);
  if (m_traits) {
    OdCmEntityColor white;
    white.setRgbBytes(255, 255, 255);
    if (m_traits->currentTrueColor() != white) scope.setTrueColor(white);
    scope.setFillType(kOdGiFillAlways, nullptr);
    if (m_traits->currentDrawFlags() & OdGiSimplifierDrawFlags::kSecondaryFill)
      scope.setDrawFlags(m_traits->currentDrawFlags() & ~OdGiSimplifierDrawFlags::kSecondaryFill);
    scope.setSelectionFlags(1);
  }
  const OdGeVector3d normal = u.crossProduct(v);
  const int savedMode = m_renderMode;
  // The frame's shell is drawn in mode 0 whatever the current mode is. The old mode returns on
  // both ways out.
  m_renderMode = 0;
  try {
    const OdInt32 n = static_cast<OdInt32>(points.size());
    if (!crossing) {
      OdInt32Array faces;
      // One face over all points, in order: for 4 points the list is 4, 0, 1, 2, 3, which is why n
      // + 1 is passed as its size.
      faces.append(n);
      for (OdInt32 i = 0; i < n; ++i) faces.append(i);
      OdGiFaceData faceData;
      faceData.setNormals(&normal);
      drawShell(n, points.getPtr(), n + 1, faces.getPtr(), nullptr, &faceData, nullptr);
    } else {
      OdGePoint2dArray boundary;
      for (OdUInt32 i = 0; i < numBoundPts; ++i)
        boundary.append(OdGePoint2d(uvBoundary[i].x + 0.5, uvBoundary[i].y + 0.5));
      OdInt32Array counts;
      counts.append(static_cast<OdInt32>(numBoundPts));
      OdGePoint2dArray faceVertices;
      OdInt32Array faceList;
      if (odgePolygonSetToFaceList(boundary, counts, 0, faceVertices, faceList)) {
        const double h = image->heightInPixels();
        // Pixel rows run down from the image's top while v points up. With h = 100, y = 0 lands at
        // origin + v * 100 and y = 100 at the origin's own row.
        auto toWorld = [&](double x, double y) { return origin + v * h + u * x - v * y; };
        OdGePoint3dArray world;
        for (const OdGePoint2d& p : faceVertices) world.append(toWorld(p.x, p.y));
        // Each face takes at least four entries, a count and three indices, so a quarter of the
        // list's size covers one normal for every face.
        std::vector<OdGeVector3d> normals(faceList.size() / 4 + 1, normal);
        OdGiFaceData faceData;
        faceData.setNormals(normals.data());
        drawShell(static_cast<OdInt32>(world.size()), world.getPtr(),
                  static_cast<OdInt32>(faceList.size()), faceList.getPtr(), nullptr, &faceData,
                  nullptr);
      }
    }
  } catch (...) {
    m_renderMode = savedMode;
    throw;
  }
  m_renderMode = savedMode;
  // Puts the traits back before rasterImageDone, so that call no longer sees the white colour and
  // fill set for the frame.
  scope.restore();
  rasterImageDone();
}

// ---- hatch-pattern boundaries ----

void OdGiGeometrySimplifier::edgeProc(const OdArray<OdGeCurve2d*>&, const OdGeMatrix3d*) {
  // Patterned fills of 2D boundaries draw their strokes through the hatch stroke generator,
  // which comes with the hatch entities; until it is there a boundary draws nothing.
}
