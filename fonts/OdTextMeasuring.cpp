// The box of text as the in-context drawing draws it in an extents pass. The drawing context
// keeps the answers in the process's text extents cache; a miss measures the text without a
// vectorizer: the glyph boxes, decoration lines and outlines the fonts hand an extents pass are
// mapped point by point through the pen matrices, exactly as the vectorizer's transform node
// maps them, into one box.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif
#include "fonts/OdFontServicesImpl.h"
#include "fonts/OdShxFont.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/extents/OdGiExtCalc.h"
#include "gi/extents/OdGiFastExtCalc.h"
#include "gi/OdGiFinite.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {

// The points of the primitives text draws in an extents pass (polylines, polygons, shells),
// each mapped through the model transforms around it and then boxed, as the extents
// accumulator behind a vectorizer boxes them: a polyline's non-finite points are left out, a
// shell with any non-finite point adds nothing. Any other primitive goes to the base class,
// whose own box then tells the caller to measure through a vectorizer instead.
class GlyphPointBox final : public OdGiFastExtCalc, public OdShxGlyphBoxSink {
 public:
  OdGeExtents3d box() const {
#if defined(__SSE2__) && defined(__x86_64__)
    double low[2], high[2];
    _mm_storeu_pd(low, m_lowXY);
    _mm_storeu_pd(high, m_highXY);
#else
    const double *low = m_lowXY, *high = m_highXY;
#endif
    return OdGeExtents3d(OdGePoint3d(low[0], low[1], m_lowZ),
                         OdGePoint3d(high[0], high[1], m_highZ));
  }
  // False when something besides the primitives above was drawn.
  bool complete() const { return !rootBox().isValidExtents() && !m_unbalanced; }

  void beginModelTransform(const OdGeMatrix3d& xform) override {
    m_stack.push_back(m_stack.empty() ? xform : m_stack.back() * xform);
  }
  void beginModelTransformByNormal(const OdGeVector3d& normal) override {
    beginModelTransform(OdGeMatrix3d::planeToWorld(normal));
  }
  void endModelTransform() override {
    if (m_stack.empty())
      m_unbalanced = true;
    else
      m_stack.pop_back();
  }
  void drawPolyline(OdInt32 n, const OdGePoint3d* points, const OdGeVector3d*, OdInt32) override {
    for (OdInt32 i = 0; points && i < n; ++i) {
      const OdGePoint3d p = mapped(points[i]);
      if (odGiIsFinite(p)) addFinite(p);
    }
  }
  // As a glyph box drawn as two polylines, its diagonals, under the pen's model transform: a
  // back slant takes the other diagonal's corners farthest out.
  void addGlyphBox(const OdGeMatrix3d& pen, const OdGePoint3d& low,
                   const OdGePoint3d& high) override {
    const OdGePoint3d topLeft(low.x, high.y, low.z), bottomRight(high.x, low.y, low.z);
    if (!m_stack.empty()) {
      const OdGeMatrix3d under = m_stack.back() * pen;
      for (const OdGePoint3d* corner : {&low, &high, &topLeft, &bottomRight})
        addMappedBy(under, *corner);
      return;
    }
#if defined(__SSE2__) && defined(__x86_64__)
    // Every glyph of every measured text passes here: x and y side by side, each lane
    // computing exactly what its coordinate's own sum does, term for term in the same order,
    // and boxed as addFinite boxes it (the smaller or larger of the two, the kept value on a
    // tie).
    const __m128d c0 = _mm_set_pd(pen(1, 0), pen(0, 0)), c1 = _mm_set_pd(pen(1, 1), pen(0, 1));
    const __m128d c2 = _mm_set_pd(pen(1, 2), pen(0, 2)), c3 = _mm_set_pd(pen(1, 3), pen(0, 3));
    const __m128d zero = _mm_setzero_pd();
    for (const OdGePoint3d* corner : {&low, &high, &topLeft, &bottomRight}) {
      const OdGePoint3d& p = *corner;
      const __m128d xy = _mm_add_pd(
          _mm_add_pd(_mm_add_pd(_mm_mul_pd(c0, _mm_set1_pd(p.x)), _mm_mul_pd(c1, _mm_set1_pd(p.y))),
                     _mm_mul_pd(c2, _mm_set1_pd(p.z))),
          c3);
      const double z = pen(2, 0) * p.x + pen(2, 1) * p.y + pen(2, 2) * p.z + pen(2, 3);
      // Zero times a finite value is zero, times anything else not a number.
      if (_mm_movemask_pd(_mm_cmpeq_pd(_mm_mul_pd(xy, zero), zero)) != 3 || !(z * 0.0 == 0.0))
        continue;
      m_lowXY = _mm_min_pd(xy, m_lowXY);
      m_highXY = _mm_max_pd(xy, m_highXY);
      if (z < m_lowZ) m_lowZ = z;
      if (z > m_highZ) m_highZ = z;
    }
#else
    for (const OdGePoint3d* corner : {&low, &high, &topLeft, &bottomRight})
      addMappedBy(pen, *corner);
#endif
  }
  bool takeRunningBox(RunningBox& box) override {
    if (!m_stack.empty()) return false;
    const OdGeExtents3d now = this->box();
    box = {now.minPoint().x, now.minPoint().y, m_lowZ, now.maxPoint().x, now.maxPoint().y, m_highZ};
    return true;
  }
  void putRunningBox(const RunningBox& box) override {
#if defined(__SSE2__) && defined(__x86_64__)
    m_lowXY = _mm_set_pd(box.lowY, box.lowX);
    m_highXY = _mm_set_pd(box.highY, box.highX);
#else
    m_lowXY[0] = box.lowX, m_lowXY[1] = box.lowY;
    m_highXY[0] = box.highX, m_highXY[1] = box.highY;
#endif
    m_lowZ = box.lowZ;
    m_highZ = box.highZ;
  }
  void drawPolygon(OdInt32 n, const OdGePoint3d* points) override {
    drawPolyline(n, points, nullptr, -1);
  }
  void drawShell(OdInt32 n, const OdGePoint3d* points, OdInt32 faceListSize, const OdInt32* faces,
                 const OdGiEdgeData*, const OdGiFaceData*, const OdGiVertexData*) override {
    if (n <= 0 || !points) return;
    OdGeExtents3d shell;
    shell.addPoint(mapped(points[0]));
    for (OdInt32 at = 0; faces && at < faceListSize;) {
      const OdInt32 count = faces[at++];
      const OdInt32 size = count > 0 ? count : -count;
      for (OdInt32 i = 0; i < size && at < faceListSize; ++i, ++at)
        if (count > 0 && faces[at] >= 0 && faces[at] < n) shell.addPoint(mapped(points[faces[at]]));
    }
    if (shell.isValidExtents() && odGiIsFinite(shell.minPoint()) &&
        odGiIsFinite(shell.maxPoint())) {
      addFinite(shell.minPoint());
      addFinite(shell.maxPoint());
    }
  }

 private:
  // Term for term as the transform node maps a point (the identity beneath adds exact zeros).
  OdGePoint3d mapped(const OdGePoint3d& p) const {
    return m_stack.empty() ? p : mappedBy(m_stack.back(), p);
  }
  void addMappedBy(const OdGeMatrix3d& m, const OdGePoint3d& corner) {
    const OdGePoint3d p = mappedBy(m, corner);
    if (odGiIsFinite(p)) addFinite(p);
  }
  // As the extents box adds a point that is a number in every coordinate, here where every
  // glyph corner passes.
  void addFinite(const OdGePoint3d& p) {
#if defined(__SSE2__) && defined(__x86_64__)
    const __m128d xy = _mm_set_pd(p.y, p.x);
    m_lowXY = _mm_min_pd(xy, m_lowXY);
    m_highXY = _mm_max_pd(xy, m_highXY);
#else
    if (p.x < m_lowXY[0]) m_lowXY[0] = p.x;
    if (p.x > m_highXY[0]) m_highXY[0] = p.x;
    if (p.y < m_lowXY[1]) m_lowXY[1] = p.y;
    if (p.y > m_highXY[1]) m_highXY[1] = p.y;
#endif
    if (p.z < m_lowZ) m_lowZ = p.z;
    if (p.z > m_highZ) m_highZ = p.z;
  }
  static OdGePoint3d mappedBy(const OdGeMatrix3d& m, const OdGePoint3d& p) {
    return OdGePoint3d(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
                       m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
                       m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3));
  }

  std::vector<OdGeMatrix3d> m_stack;
  // An empty box to begin with, as the extents box's: its x and y side by side, x first.
#if defined(__SSE2__) && defined(__x86_64__)
  __m128d m_lowXY = _mm_set_pd(OdGeExtents3d().minPoint().y, OdGeExtents3d().minPoint().x);
  __m128d m_highXY = _mm_set_pd(OdGeExtents3d().maxPoint().y, OdGeExtents3d().maxPoint().x);
#else
  double m_lowXY[2] = {OdGeExtents3d().minPoint().x, OdGeExtents3d().minPoint().y};
  double m_highXY[2] = {OdGeExtents3d().maxPoint().x, OdGeExtents3d().maxPoint().y};
#endif
  double m_lowZ = OdGeExtents3d().minPoint().z, m_highZ = OdGeExtents3d().maxPoint().z;
  bool m_unbalanced = false;
};

struct TextBox {
  OdGePoint3d minPoint, maxPoint, endPosition;
};

// Minimum and maximum stay at the origin when nothing was measured.
void readExtents(bool measured, const OdGeExtents3d& extents, OdGePoint3d& minPoint,
                 OdGePoint3d& maxPoint) {
  minPoint = maxPoint = OdGePoint3d::kOrigin;
  if (!measured) return;
  const OdGePoint3d& low = extents.minPoint();
  const OdGePoint3d& high = extents.maxPoint();
  if (low.x <= high.x && low.y <= high.y && low.z <= high.z) {
    minPoint = low;
    maxPoint = high;
  }
}

OdGiTextStyle unmirrored(const OdGiTextStyle& style) {
  OdGiTextStyle copy = style;
  copy.markBackward(false);
  copy.markUpsideDown(false);
  return copy;
}

}  // namespace

void OdDbFontServicesImpl::measureTextBox(OdGiContext& context, const OdGiTextStyle& style,
                                          const OdChar* text, OdInt32 length, OdUInt32 flags,
                                          OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                                          OdGePoint3d* endPosition) {
  minPoint = maxPoint = OdGePoint3d::kOrigin;
  if (endPosition) *endPosition = OdGePoint3d::kOrigin;
  if (!text || length == 0) return;
  if (length < 0) {
    length = 0;
    while (text[length]) ++length;
  }
  // Measured unmirrored; a style that is not mirrored is measured as it stands, without a copy.
  std::optional<OdGiTextStyle> unmirroredCopy;
  if (style.isBackward() || style.isUpsideDown()) unmirroredCopy = unmirrored(style);
  const OdGiTextStyle& plain = unmirroredCopy ? *unmirroredCopy : style;
  TextBox box;
  GlyphPointBox points;
  points.attachContext(&context);
  drawTextInContextWith(context, static_cast<OdGiWorldDraw&>(points), box.endPosition, text, length,
                        plain, flags, &points);
  OdGeExtents3d extents = points.box();
  bool measured = extents.isValidExtents();
  if (!points.complete()) {
    OdGiExtCalc calc;
    calc.attachContext(&context);
    drawTextInContext(context, static_cast<OdGiWorldDraw&>(calc), box.endPosition, text, length,
                      plain, flags);
    measured = calc.getExtents(extents);
  }
  readExtents(measured, extents, box.minPoint, box.maxPoint);
  minPoint = box.minPoint;
  maxPoint = box.maxPoint;
  if (endPosition) *endPosition = box.endPosition;
}

bool OdDbFontServicesImpl::plainTextBox(OdGiContext& context, const OdGiTextStyle& style,
                                        const OdChar* text, OdInt32 length, OdUInt32 flags,
                                        OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                                        OdGePoint3d* endPosition) {
  OdGePoint3d low, high, end;
  if (!plainGlyphsBox(context, style, text, length, flags, low, high, end)) return false;
  // As measureTextBox reads the box its glyph sink was given.
  const OdGeExtents3d extents(low, high);
  readExtents(extents.isValidExtents(), extents, minPoint, maxPoint);
  if (endPosition) *endPosition = end;
  return true;
}

void OdDbFontServicesImpl::measureCharBox(OdGiContext& context, const OdGiTextStyle& style,
                                          OdUInt16 code, OdGePoint3d& minPoint,
                                          OdGePoint3d& maxPoint) {
  OdGiFastExtCalc calc;
  calc.attachContext(&context);
  OdGePoint3d end;
  const OdChar one[2] = {OdChar(code), 0};
  drawTextInContext(context, static_cast<OdGiWorldDraw&>(calc), end, one, 1, unmirrored(style),
                    OdGiTextServices::kSingleShxCode);
  OdGeExtents3d extents;
  readExtents(calc.getExtents(extents), extents, minPoint, maxPoint);
}
