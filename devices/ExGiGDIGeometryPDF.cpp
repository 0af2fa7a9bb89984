#include "devices/ExGiGDIGeometryPDF.h"
#include <array>
#include <cmath>
#include <exception>
#include "devices/ExDevicePixels.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiFinite.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/raster/OdGiRasterImage.h"
#include "gi/raster/OdGiRasterPixels.h"
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "gs/OdGsClientViewInfo.h"
#include "gs/OdGsView.h"
#include "platform/kernel/OdRxClass.h"

using namespace kx::gdi;

namespace {

// Dash, gap, dash, gap ... in pixels, of the plot-style linetypes 1 to 30.
const std::array<std::vector<std::uint32_t>, 31> kDashes = {{
    {},
    {16, 9},
    {0, 9},
    {14, 5, 0, 5},
    {14, 36},
    {26, 24},
    {38, 12},
    {26, 75},
    {51, 49},
    {77, 24},
    {31, 19},
    {21, 5, 7, 5, 7, 5},
    {36, 4, 6, 4},
    {36, 4, 0, 4, 0, 4},
    {41, 4, 0, 4},
    {26, 4, 0, 4, 6, 4, 0, 4},
    {0, 49},
    {6, 2, 14, 2, 21, 2, 14, 2},
    {7, 8},
    {14, 2, 0, 2},
    {14, 2, 0, 2, 0, 2},
    {14, 2, 0, 2, 0, 2, 0, 2},
    {0, 9},
    {36, 4, 6, 4},
    {36, 4, 6, 4, 6, 4},
    {7, 2, 0, 2},
    {7, 2, 7, 2, 0, 2},
    {7, 2, 0, 2, 0, 2},
    {7, 2, 7, 2, 0, 2, 0, 2},
    {7, 2, 7, 2, 0, 2, 0, 2},
    {7, 2, 7, 2, 0, 2, 0, 2, 0, 2},
}};

// The 8 x 8 one-bit patterns of fill styles 65, 71 and 74, one row a word.
HBITMAP patternBitmap(int code) {
  (void)code;  // the rows only matter to pixels, which this layer does not draw
  return CreateBitmap(8, 8, 1, 1);
}

bool isIndexColor(const OdCmEntityColor& color) {
  const auto method = static_cast<unsigned>(color.colorMethod());
  return method == 0xC3 || method == 0xC7;
}

std::uint32_t colorRefOf(const OdCmEntityColor& color) {
  return std::uint32_t(color.red()) | std::uint32_t(color.green()) << 8 |
         std::uint32_t(color.blue()) << 16;
}

bool named(const OdGiDrawable& drawable, const OdChar* name) {
  OdRxClass* cls = drawable.isA();
  return cls && cls->name().iCompare(name) == 0;
}

// True when the traits fill in the drawing context's background colour: such a fill (the
// background mask of a multiline text) is there to hide what lies under it, and the converter's
// rule that turns a colour equal to the background into white or black must not reach it.
bool gdiFillsInBackgroundColour(const OdGiConveyorContext& context) {
  const OdCmEntityColor& color = context.effectiveTraits().color;
  if (!color.isByColor()) return false;
  const OdUInt32 rgb =
      OdUInt32(color.red()) | (OdUInt32(color.green()) << 8) | (OdUInt32(color.blue()) << 16);
  return rgb == (context.giContext().screenBackground() & 0xFFFFFF);
}

}  // namespace

// Lowers the pen to one pixel around a call and restores it afterwards, also on a throw.
class ExGiGDIGeometryPDF::PenWidthGuard {
 public:
  PenWidthGuard(ExGiGDIGeometryPDF& output, bool active) : m_output(output), m_active(active) {
    if (!m_active) return;
    m_width = output.m_state.penWidth;
    output.m_state.penWidth = 1;
    output.m_state.penValid = false;
    output.applyPenAndBrush(output.m_state.drawSelection);
  }
  ~PenWidthGuard() {
    if (!m_active) return;
    m_output.m_state.penWidth = m_width;
    m_output.m_state.penValid = false;
    m_output.applyPenAndBrush(m_output.m_state.drawSelection);
  }
  PenWidthGuard(const PenWidthGuard&) = delete;
  PenWidthGuard& operator=(const PenWidthGuard&) = delete;

 private:
  ExGiGDIGeometryPDF& m_output;
  bool m_active;
  int m_width = 1;
};

OdArray<double> ExGiGDIGeometryPDF::fixedDeviations() {
  OdArray<double> deviations;
  for (int i = 0; i < 5; ++i) deviations.push_back(kDeviationPixels);
  return deviations;
}

ExGiGDIGeometryPDF::ExGiGDIGeometryPDF() {
  useFixedDeviations(fixedDeviations());
  // Geometry arrives in pixels: glyphs below one are drawn as their text's box.
  setSmallestGlyphSize(1.0);
}

ExGiGDIGeometryPDF::~ExGiGDIGeometryPDF() = default;

void ExGiGDIGeometryPDF::setPalette(const std::uint32_t* palette, std::uint16_t size) {
  m_state.palette = palette;
  m_state.paletteSize = palette ? size : 0;
}

void ExGiGDIGeometryPDF::setDeviceRect(int minX, int minY, int maxX, int maxY) {
  m_deviceRect = {minX, minY, maxX, maxY};
}

// ---- context ----

// An object still held by a state saved under a pushed clip cannot go yet: it goes once that
// state is restored, or when the context is given back.
void ExGiGDIGeometryPDF::retire(HGDIOBJ object) {
  if (object && !DeleteObject(object)) m_retired.push_back(object);
}

void ExGiGDIGeometryPDF::deleteRetired() {
  std::erase_if(m_retired, [](HGDIOBJ object) { return DeleteObject(object); });
}

void ExGiGDIGeometryPDF::attachDc(HDC dc) {
  m_state.dc = dc;
  m_state.fillBrush.style = BS_SOLID;
  m_state.fillBrush.hatch = 0;
  m_state.penStyle = PS_GEOMETRIC;
  m_state.penWidth = 1;
  m_dashes.clear();
  m_state.currentBrush = CreateBrushIndirect(m_state.fillBrush);
  m_savedBrush = SelectObject(dc, m_state.currentBrush);
  makePen();
  m_state.linetype = 0;
  m_state.fillStyle = kFillSolid;
  m_state.endStyle = 2;
  m_state.joinStyle = 2;
  m_state.penValid = false;
  m_state.brushValid = false;
  m_nullPen = CreatePen(PS_NULL, 0, 0);
  m_state.thinPen = CreatePen(PS_SOLID, 0, 0);
  m_nullBrush = CreateBrushIndirect({BS_NULL, 0, 0});
  SetBkColor(dc, m_state.palette && m_state.paletteSize ? m_state.palette[0] : 0);
  m_state.bkMode = TRANSPARENT;
  SetBkMode(dc, TRANSPARENT);
}

void ExGiGDIGeometryPDF::detachDc() {
  if (!m_state.dc) return;
  SelectObject(m_state.dc, m_savedPen);
  retire(m_state.currentPen);
  if (m_state.fillBrush.style == BS_PATTERN) retire(m_state.fillBrush.hatch);
  m_state.fillBrush.hatch = 0;
  m_state.fillBrush.style = BS_SOLID;
  SelectObject(m_state.dc, m_savedBrush);
  retire(m_state.currentBrush);
  for (Handle h : {m_nullPen, m_state.thinPen, m_nullBrush, m_widePen})
    if (h) retire(h);
  m_nullPen = m_state.thinPen = m_nullBrush = m_widePen = 0;
  deleteRetired();
  m_state.currentPen = m_state.currentBrush = m_savedPen = m_savedBrush = 0;
  m_state.dc = 0;
}

void ExGiGDIGeometryPDF::setLineweightStyle(bool on, int endStyle, int joinStyle) {
  m_state.lineweightStyle = on;
  m_state.lwEndStyle = endStyle;
  m_state.lwJoinStyle = joinStyle;
  m_state.sharpStyle = !(endStyle == 2 && joinStyle == 2);
}

// ---- traits ----

std::uint32_t ExGiGDIGeometryPDF::blended(std::uint32_t color) const {
  if (!m_state.blending) return color;
  std::uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    const int c = int(color >> shift & 0xFF);
    const int b = int(m_state.blendColor >> shift & 0xFF);
    const int mixed = b - ((b - c) * m_state.alpha >> 8);
    out |= std::uint32_t(mixed & 0xFF) << shift;
  }
  return out;
}

void ExGiGDIGeometryPDF::setColorBlending(bool on, std::uint8_t alpha, std::uint32_t blend) {
  m_state.blending = on;
  m_state.alpha = alpha;
  m_state.blendColor = blend & 0xFFFFFF;
}

void ExGiGDIGeometryPDF::setColorFromEntityColor(const OdCmEntityColor& color) {
  if (m_converter) m_converter->currentColor = colorRefOf(color);
  if (isIndexColor(color)) {
    setColorIndex(static_cast<std::uint16_t>(color.colorIndex()));
    return;
  }
  setColor(colorRefOf(color));
}

void ExGiGDIGeometryPDF::setColor(std::uint32_t color) {
  color &= 0xFFFFFF;
  if (m_converter) m_converter->currentColor = color;
  const std::uint32_t result = blended(color);
  if (result == m_state.penColor) return;
  m_state.penValid = false;
  m_state.brushValid = false;
  m_state.fillBrush.color = m_state.penColor = result;
  if (m_state.dc) SetTextColor(m_state.dc, result);
}

void ExGiGDIGeometryPDF::setColorIndex(std::uint16_t index) {
  if (!m_converter) return;
  m_converter->currentColorIndex = index;
  // The converter's own colour of the index, not the device palette's: its width rule compares
  // against the same table.
  if (index < m_state.paletteSize)
    m_converter->currentColor = m_converter->aciColor(index) & 0xFFFFFF;
}

void ExGiGDIGeometryPDF::setLineweight(double pixels) {
  if (!(pixels > 0.0)) pixels = 0.0;
  if (const int rounded = roundedPixel(pixels); rounded != m_state.penWidth) {
    m_state.penWidth = rounded;
    m_state.penValid = false;
  }
  if (m_converter)
    m_converter->currentLineweight =
        devicePixelsToLineweight(pixels, m_converter->pixelsPerMillimetre());
}

void ExGiGDIGeometryPDF::setLinetypeIndex(int index) {
  if (index == m_state.linetype) return;
  m_state.linetype = index;
  m_state.penValid = false;
  if (index >= 1 && index <= 30) {
    m_state.penStyle =
        (m_state.penStyle & ~std::uint32_t(PS_STYLE_MASK)) | PS_GEOMETRIC | PS_USERSTYLE;
    m_dashes = kDashes[static_cast<std::size_t>(index)];
  } else if (index == kLinetypeDotted) {
    m_state.penStyle = (m_state.penStyle & ~std::uint32_t(PS_GEOMETRIC | PS_STYLE_MASK)) | PS_DOT;
    m_dashes.clear();
  } else {
    m_state.penStyle = (m_state.penStyle & ~std::uint32_t(PS_STYLE_MASK)) | PS_GEOMETRIC;
    m_dashes.clear();
  }
}

void ExGiGDIGeometryPDF::setLineEndStyle(int style) {
  if (style == m_state.endStyle) return;
  m_state.endStyle = style;
  m_state.penValid = false;
  if (style < 0 || style > 3) return;
  m_state.penStyle &= ~std::uint32_t(PS_ENDCAP_MASK);
  if (style == 0) m_state.penStyle |= PS_ENDCAP_FLAT;
  if (style == 1) m_state.penStyle |= PS_ENDCAP_SQUARE;
}

void ExGiGDIGeometryPDF::setLineJoinStyle(int style) {
  if (style == m_state.joinStyle) return;
  m_state.joinStyle = style;
  m_state.penValid = false;
  if (style < 0 || style > 3) return;
  m_state.penStyle &= ~std::uint32_t(PS_JOIN_MASK);
  if (style == 0) m_state.penStyle |= PS_JOIN_MITER;
  if (style == 1) m_state.penStyle |= PS_JOIN_BEVEL;
}

void ExGiGDIGeometryPDF::setFillStyle(int code) {
  if (m_converter) m_converter->fillPolygonFlag = 0;
  // Glyphs are filled solid whatever the plot style says; only the highlight keeps its pattern.
  if (m_state.trueTypeText && code != kFillNone && code != kFillHighlight) code = kFillSolid;
  if (code == kFillSolid && m_converter) m_converter->fillPolygonFlag = 1;
  if (code == m_state.fillStyle) return;
  m_state.fillStyle = code;
  m_state.brushValid = false;
  if (m_state.fillBrush.style == BS_PATTERN && m_state.fillBrush.hatch)
    retire(m_state.fillBrush.hatch);
  m_state.fillBrush.hatch = 0;
  auto hatched = [this](std::uint32_t hatch) {
    m_state.fillBrush.style = BS_HATCHED;
    m_state.fillBrush.hatch = hatch;
  };
  switch (code) {
    case kFillSolid:
      m_state.fillBrush.style = BS_SOLID;
      break;
    case 65:
    case 71:
    case kFillHighlight:
      m_state.fillBrush.style = BS_PATTERN;
      m_state.fillBrush.hatch = patternBitmap(code);
      break;
    case 66:
      hatched(HS_CROSS);
      break;
    case 67:
      hatched(HS_DIAGCROSS);
      break;
    case 68:
      hatched(HS_HORIZONTAL);
      break;
    case 69:
      hatched(HS_BDIAGONAL);
      break;
    case 70:
      hatched(HS_FDIAGONAL);
      break;
    case 72:
      hatched(HS_VERTICAL);
      break;
    case kFillNone:
      m_state.fillBrush.style = BS_NULL;
      break;
    default:
      break;
  }
}

void ExGiGDIGeometryPDF::setBackgroundMode(int mode) {
  if (mode == m_state.bkMode) return;
  m_state.bkMode = mode;
  if (m_state.dc) SetBkMode(m_state.dc, mode);
}

void ExGiGDIGeometryPDF::selectPen(HPEN pen) {
  if (!pen) return;
  const HGDIOBJ previous = SelectObject(m_state.dc, pen);
  if (previous && previous == m_state.currentPen) retire(previous);
  m_state.currentPen = pen;
}

void ExGiGDIGeometryPDF::makePen() {
  HPEN pen = 0;
  const bool user = (m_state.penStyle & PS_STYLE_MASK) == PS_USERSTYLE;
  if (user || (m_state.penStyle & (PS_ENDCAP_MASK | PS_JOIN_MASK)) != 0) {
    const std::span<const std::uint32_t> dashes =
        user ? std::span<const std::uint32_t>(m_dashes) : std::span<const std::uint32_t>();
    pen = ExtCreatePen(m_state.penStyle, static_cast<std::uint32_t>(std::max(m_state.penWidth, 0)),
                       {BS_SOLID, m_state.penColor, 0}, dashes);
  } else {
    pen = CreatePen(PS_SOLID, m_state.penWidth, m_state.penColor);
    if (m_state.trueTypeText && m_state.penWidth > 1) {
      if (m_state.thinPen) retire(m_state.thinPen);
      m_state.thinPen = CreatePen(PS_SOLID, 0, m_state.penColor);
    }
  }
  if (!pen) return;
  const HGDIOBJ previous = SelectObject(m_state.dc, pen);
  if (!m_savedPen) {
    m_savedPen = previous;
  } else if (previous && previous == m_state.currentPen) {
    retire(previous);
  }
  m_state.currentPen = pen;
}

void ExGiGDIGeometryPDF::applyPenAndBrush(bool plainPen) {
  if (!m_state.dc) return;
  if (!m_state.penValid) {
    if (plainPen)
      selectPen(CreatePen(m_state.penStyle, m_state.penWidth, m_state.penColor));
    else
      makePen();
    m_state.penValid = true;
  }
  if (!m_state.brushValid) {
    const HBRUSH brush = CreateBrushIndirect(m_state.fillBrush);
    if (brush) {
      const HGDIOBJ previous = SelectObject(m_state.dc, brush);
      if (previous && previous == m_state.currentBrush) retire(previous);
      m_state.currentBrush = brush;
    }
    m_state.brushValid = true;
  }
}

// ---- clips ----

void ExGiGDIGeometryPDF::setConverterClipPolygons(std::span<const DevicePointI> points,
                                                  std::span<const int> counts) {
  if (!m_converter) return;
  m_converter->saveClip();
  m_converter->fillPolygonFlag = 0;
  m_converter->clipToPolygons(points, counts, true);
}

void ExGiGDIGeometryPDF::pushRectClip(int x1, int y1, int x2, int y2) {
  if (m_converter) {
    m_converter->saveClip();
    m_converter->fillPolygonFlag = 0;
    // One pixel wider on every side: the rectangle's own edge pixels stay drawable.
    const DevicePointI loop[4] = {
        {x1 - 1, y1 - 1}, {x1 - 1, y2 + 1}, {x2 + 1, y2 + 1}, {x2 + 1, y1 - 1}};
    const int counts[1] = {4};
    m_converter->clipToPolygons(loop, counts, true);
  }
  m_savedStates.push_back(SaveDC(m_state.dc));
  IntersectClipRect(m_state.dc, x1, y2, x2, y1);
}

void ExGiGDIGeometryPDF::pushRectsClip(std::span<const Rect> rects) {
  if (m_converter) {
    m_converter->saveClip();
    std::vector<DevicePointI> loops;
    std::vector<int> counts;
    for (const Rect& r : rects) {
      loops.insert(loops.end(), {{r.minX - 1, r.minY - 1},
                                 {r.minX - 1, r.maxY + 1},
                                 {r.maxX + 1, r.maxY + 1},
                                 {r.maxX + 1, r.minY - 1}});
      counts.push_back(4);
    }
    m_converter->clipToPolygons(loops, counts, true);
  }
  m_savedStates.push_back(SaveDC(m_state.dc));
  const int previousMode = SetPolyFillMode(m_state.dc, WINDING);
  BeginPath(m_state.dc);
  std::vector<POINT> corners;
  std::vector<std::int32_t> counts;
  for (const Rect& r : rects) {
    corners.insert(corners.end(),
                   {{r.minX, r.minY}, {r.minX, r.maxY}, {r.maxX, r.maxY}, {r.maxX, r.minY}});
    counts.push_back(4);
  }
  PolyPolygon(m_state.dc, corners, counts);
  EndPath(m_state.dc);
  SelectClipPath(m_state.dc);
  if (previousMode) SetPolyFillMode(m_state.dc, previousMode);
}

void ExGiGDIGeometryPDF::popClip() {
  if (m_converter) m_converter->resetClip();
  if (m_savedStates.empty()) return;
  const HGDIOBJ pen = GetCurrentObject(m_state.dc, OBJ_PEN);
  const HGDIOBJ brush = GetCurrentObject(m_state.dc, OBJ_BRUSH);
  RestoreDC(m_state.dc, m_savedStates.back());
  SelectObject(m_state.dc, pen);
  SelectObject(m_state.dc, brush);
  m_savedStates.pop_back();
  m_state.penValid = false;
  m_state.brushValid = false;
  deleteRetired();
}

// ---- primitives ----

std::span<const DevicePoint> ExGiGDIGeometryPDF::devicePoints(OdInt32 count,
                                                              const OdGePoint3d* points) {
  static_assert(sizeof(DevicePoint) == sizeof(OdGePoint3d), "three doubles each");
  return {reinterpret_cast<const DevicePoint*>(points), static_cast<std::size_t>(count)};
}

template <class Fn>
void ExGiGDIGeometryPDF::callConverter(Fn&& fn) {
  if (!m_converter) return;
  // A primitive the converter cannot draw is lost and counted; the picture goes on.
  OdString reason;
  int lost = 1;
  try {
    fn(*m_converter);
    return;
  } catch (const PolylinesNotDrawn& e) {
    reason = OdString::fromUtf8(e.what());
    lost = e.lost;
  } catch (const std::exception& e) {
    reason = OdString::fromUtf8(e.what());
  } catch (...) {
    reason = OdString::fromUtf8("drawing it failed");
  }
  if (!m_context) return;
  for (int i = 0; i < lost; ++i) odGiReportPrimitiveNotDrawn(&m_context->giContext(), reason);
}

void ExGiGDIGeometryPDF::nonFiniteRefused() {
  if (!m_converter || !m_context) return;
  odGiReportPrimitiveNotDrawn(&m_context->giContext(), OdString::fromUtf8(PointNotFinite().what()));
}

void ExGiGDIGeometryPDF::drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                      const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                                      OdInt32 baseSubEntMarker) {
  if (numPoints <= 0 || !vertexList) return;
  if (!extrusion || extrusion->x * extrusion->x + extrusion->y * extrusion->y <= 0.25) {
    polylineOut(numPoints, vertexList);
    return;
  }
  if (m_state.sharpStyle && m_state.penWidth > 1) {
    OdGiGeometrySimplifier::drawPolyline(numPoints, vertexList, normal, extrusion,
                                         baseSubEntMarker);
    return;
  }
  const DevicePoint e{extrusion->x, extrusion->y, extrusion->z};
  callConverter([&](ExConverterRoutines& c) {
    c.drawExtrudedPolyline(devicePoints(numPoints, vertexList), e);
  });
}

void ExGiGDIGeometryPDF::drawPolylineRun(std::span<const OdInt32> counts, const OdGePoint3d* points,
                                         const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                                         OdInt32 baseSubEntMarker) {
  if (extrusion && extrusion->x * extrusion->x + extrusion->y * extrusion->y > 0.25) {
    OdGiGeometrySimplifier::drawPolylineRun(counts, points, normal, extrusion, baseSubEntMarker);
    return;
  }
  if (!points) return;
  OdInt32 total = 0;
  for (const OdInt32 count : counts) total += count > 0 ? count : 0;
  callConverter(
      [&](ExConverterRoutines& c) { c.drawPolylines(devicePoints(total, points), counts); });
}

void ExGiGDIGeometryPDF::drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                     const OdGeVector3d* normal, const OdGeVector3d* extrusion) {
  bool edges = false;
  const bool filled = fillModeWithEdges(edges);
  PenWidthGuard guard(*this, m_state.penWidth >= 2 && filled && !edges);
  OdGiGeometrySimplifier::drawPolygon(numPoints, vertexList, normal, extrusion);
}

void ExGiGDIGeometryPDF::drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                         OdInt32 faceListSize, const OdInt32* faceList,
                                         const void* passedOn, const OdGiFaceData* faceData) {
  if (GetDeviceCaps(m_state.dc, TECHNOLOGY) == DT_METAFILE) {
    // On the batch's metafile the glyphs reach the converter as filled faces, outlined thinly
    // so that hairline strokes of small text still show.
    struct Hairline {
      ExConverterRoutines* c;
      explicit Hairline(ExConverterRoutines* converter) : c(converter) {
        if (c) c->outlineGlyphs = 1;
      }
      ~Hairline() {
        if (c) c->outlineGlyphs = 0;
      }
    } hairline(m_converter);
    drawShell(numVertices, vertexList, faceListSize, faceList, nullptr, faceData, nullptr);
    return;
  }
  // A raster context of the device's own: outlines go there, never to the picture.
  if (!m_state.dc || numVertices <= 0 || !vertexList) return;
  (void)passedOn;
  m_points.clear();
  for (OdInt32 i = 0; i < numVertices; ++i)
    m_points.push_back({roundedPixel(vertexList[i].x), roundedPixel(vertexList[i].y)});
  const int previousMode = SetPolyFillMode(m_state.dc, ALTERNATE);
  BeginPath(m_state.dc);
  Polygon(m_state.dc, m_points);
  EndPath(m_state.dc);
  StrokeAndFillPath(m_state.dc);
  if (previousMode && previousMode != ALTERNATE) SetPolyFillMode(m_state.dc, previousMode);
}

namespace {

// A picture's clip boundary in device points. The boundary's points are pixel centres (0, 0 the
// upper-left pixel's) of a picture `rows` high whose pixels span u and v; two give a rectangle.
std::vector<DevicePoint> devicePictureClip(const OdGePoint3d& origin, const OdGeVector3d& u,
                                           const OdGeVector3d& v, double rows,
                                           std::span<const OdGePoint2d> boundary) {
  std::vector<DevicePoint> clip;
  const auto toDevice = [&](double x, double y) {
    const OdGePoint3d p = origin + u * (x + 0.5) + v * (rows - y - 0.5);
    clip.push_back({p.x, p.y, 0.0});
  };
  if (boundary.size() == 2) {
    toDevice(boundary[0].x, boundary[0].y);
    toDevice(boundary[1].x, boundary[0].y);
    toDevice(boundary[1].x, boundary[1].y);
    toDevice(boundary[0].x, boundary[1].y);
  } else if (boundary.size() > 2) {
    for (const OdGePoint2d& p : boundary) toDevice(p.x, p.y);
  }
  return clip;
}

}  // namespace

void ExGiGDIGeometryPDF::drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u,
                                         const OdGeVector3d& v, const OdGiRasterImage* image,
                                         const OdGePoint2d* boundary, OdUInt32 boundaryCount,
                                         bool transparency, double brightness, double contrast,
                                         double fade) {
  if (m_converter == nullptr || image == nullptr || m_state.drawDragging) return;
  // A picture whose corner overflowed on its way here (an image placed near the largest double)
  // has no place in the picture: it is lost and told as any primitive with such a point is.
  const OdGeVector3d row = u * double(image->widthInPixels());
  const OdGeVector3d column = v * double(image->heightInPixels());
  const OdGePoint3d corners[] = {origin, origin + row, origin + column, origin + row + column};
  if (!odGiAllFinite(4, corners)) return nonFiniteRefused();
  // A picture with pixels is drawn here, in its turn; a description that only names its file
  // (an import's embedded picture) is noted for the converter's picture pass.
  if (image->rowByteSize() == 0 || image->bitsPerPixel() == 0) {
    // u and v span one pixel of the image; the far corner is a whole image away.
    const double width = image->widthInPixels();
    const double height = image->heightInPixels();
    const OdGePoint3d far = origin + u * width + v * height;
    COleDataCentent item;
    item.corner1 = {origin.x, origin.y, 0.0};
    item.corner2 = {far.x, far.y, 0.0};
    item.filePath = image->sourcePath().toUtf8();
    // Sides off the device's axes by more than half a pixel, a mirrored picture, or a clip (the
    // underlay's or reference's clip, as the clip stage hands it on): the picture is placed by
    // its parallelogram and clipped there, not stretched upright into the rectangle of two
    // corners.
    const OdGeVector3d across = u * width, up = v * height;
    item.clip = devicePictureClip(origin, u, v, height,
                                  std::span(boundary, boundary ? boundaryCount : 0));
    const bool turned = std::fabs(across.y) + std::fabs(up.x) > 0.5;
    const bool mirrored = across.x < 0.0 || up.y < 0.0;
    if (turned || mirrored || !item.clip.empty()) {
      const OdGePoint3d upperLeft = origin + up;
      item.mapped = true;
      item.upperLeft = {upperLeft.x, upperLeft.y, 0.0};
      item.across = {across.x, across.y, 0.0};
      item.down = {-up.x, -up.y, 0.0};
    }
    m_converter->notePicture(item);
    return;
  }
  drawRasterPixels(origin, u, v, *image, std::span(boundary, boundary ? boundaryCount : 0),
                   transparency, brightness, contrast, fade);
}

void ExGiGDIGeometryPDF::drawRasterPixels(const OdGePoint3d& origin, const OdGeVector3d& u,
                                          const OdGeVector3d& v, const OdGiRasterImage& image,
                                          std::span<const OdGePoint2d> boundary, bool transparency,
                                          double brightness, double contrast, double fade) {
  const double area = std::fabs(u.x * v.y - u.y * v.x);
  if (!(area > 1e-12) || !std::isfinite(area)) return;
  OdGiPixelAdjustment adjustment;
  adjustment.brightness = brightness;
  adjustment.contrast = contrast;
  adjustment.fade = fade;
  adjustment.transparent = transparency;
  // Colours 0x00BBGGRR of the device become 0x00RRGGBB.
  const auto rgbOf = [](std::uint32_t bgr) {
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
  };
  adjustment.background = rgbOf(m_state.palette && m_state.paletteSize ? m_state.palette[0] : 0);
  adjustment.foreground = rgbOf(m_converter->currentColor);
  // Converted once for every image that draws the same picture under the same adjustment.
  const std::shared_ptr<const OdGiArgbPixels> converted =
      m_pictureConversions.pixelsOf(image, adjustment, kMaxDevicePicturePixels);
  if (!converted) return;
  const OdGiArgbPixels& pixels = *converted;

  const double h = pixels.height;
  // Picture point (px, py) from its top-left corner, y down, is origin + u px + v (h - py).
  DeviceRasterImage placed;
  placed.pixels = pixels.pixels.data();
  placed.width = int(pixels.width);
  placed.height = int(pixels.height);
  const OdGePoint3d topLeft = origin + v * h;
  placed.topLeft = {topLeft.x, topLeft.y, 0.0};
  placed.right = {u.x, u.y, 0.0};
  placed.down = {-v.x, -v.y, 0.0};
  const std::vector<DevicePoint> clip = devicePictureClip(origin, u, v, h, boundary);
  placed.clip = clip;
  callConverter([&](ExConverterRoutines& c) { c.drawRasterImage(placed); });
}

void ExGiGDIGeometryPDF::polylineOut(OdInt32 count, const OdGePoint3d* points) {
  if (count <= 0 || !points) return;
  callConverter([&](ExConverterRoutines& c) { c.drawPolyline(devicePoints(count, points)); });
}

void ExGiGDIGeometryPDF::polygonFaceOut(OdInt32 count, const OdGePoint3d* points,
                                        const OdGeVector3d* normal) {
  routePolygon(count, points, normal);
}

void ExGiGDIGeometryPDF::routePolygon(OdInt32 count, const OdGePoint3d* points,
                                      const OdGeVector3d* normal) {
  if (count <= 0 || !points) return;
  if (m_context) {
    const OdGiSubEntityTraitsData& traits = m_context->effectiveTraits();
    if (traits.visible()) {
      m_state.fillMode = traits.fillType == kOdGiFillAlways;
      if (m_converter) m_converter->fillPolygonFlag = m_state.fillMode ? 1 : 0;
    }
  }
  const std::span<const DevicePoint> device = devicePoints(count, points);
  const bool text = (options() & kTextRendering) != 0;
  if (!text && (m_state.fillStyle == kFillSolid || m_state.fillStyle == kFillNone)) {
    const int kind = classifyDrawable(m_state.fillMode, count);
    if (kind == 1 && !m_inShellRouting) {
      OdGiGeometrySimplifier::polygonFaceOut(count, points, normal);
      return;
    }
    if (kind == 2) {
      callConverter([&](ExConverterRoutines& c) { c.fillBackgroundPolygon(device); });
      return;
    }
    if (kind != 1 || m_state.fillMode) {
      // A polygon of its own (a piece of a wide arc or dash) may be thinner than a pixel; the
      // triangles of a face with holes tile it with their neighbours.
      callConverter([&](ExConverterRoutines& c) {
        c.thinFillAsLine = m_inShellRouting ? 0 : 1;
        c.fillPolygon(device);
        c.thinFillAsLine = 0;
      });
      return;
    }
  }
  if (m_gatheringTriangles && m_state.fillMode && count == 3) {
    // Filled with the rest of its face's triangles.
    m_gatheredTriangles.insert(m_gatheredTriangles.end(), device.begin(), device.end());
    return;
  }
  callConverter([&](ExConverterRoutines& c) {
    if (m_state.fillMode)
      c.fillPolygon(device);
    else
      c.drawPolygonOutline(device);
  });
}

void ExGiGDIGeometryPDF::shellFacesOut(OdInt32 faceListSize, const OdInt32* faceList,
                                       const OdGiEdgeData* edgeData, const OdGiFaceData* faceData) {
  PenWidthGuard guard(*this, m_state.penWidth >= 2 && !m_state.trueTypeText);
  // Many faces tile an area (a hatch, a gradient, a mesh): a thin one among them is covered by
  // its neighbours. A shell of one face stands alone.
  struct SingleFace {
    bool& flag;
    bool old;
    ~SingleFace() { flag = old; }
  } single{m_singleFaceShell, m_singleFaceShell};
  m_singleFaceShell = faceListSize > 0 && faceList && faceList[0] + 1 == faceListSize &&
                      (options() & kTextRendering) == 0 && !m_state.trueTypeText;
  OdGiGeometrySimplifier::shellFacesOut(faceListSize, faceList, edgeData, faceData);
}

void ExGiGDIGeometryPDF::shellFaceOut(OdInt32 faceListSize, const OdInt32* faceList,
                                      const OdGeVector3d* normal) {
  if (faceListSize <= 0 || !faceList) return;
  const OdInt32 count = faceList[0];
  if (count < 3 || count >= faceListSize) {
    OdGiGeometrySimplifier::shellFaceOut(faceListSize, faceList, normal);
    return;
  }
  // The pen of the face's edge for the call.
  HPEN pen = 0;
  if (!m_state.trueTypeText && m_state.fillStyle != kFillSolid && m_state.fillStyle != kFillNone)
    pen = m_nullPen;
  if (m_state.trueTypeText && m_state.penWidth > 1) pen = m_state.thinPen;
  const HGDIOBJ previous = pen && m_state.dc ? SelectObject(m_state.dc, pen) : 0;
  struct Reselect {
    HDC dc;
    HGDIOBJ pen;
    ~Reselect() {
      if (pen) SelectObject(dc, pen);
    }
  } reselect{m_state.dc, previous};

  if (faceListSize > count + 1) {
    // Holes: the simplifier triangulates, and the triangles come back as polygons.
    struct Flag {
      bool& f;
      bool old;
      explicit Flag(bool& flag) : f(flag), old(flag) { f = true; }
      ~Flag() { f = old; }
    } inShell(m_inShellRouting);
    // Its triangles that would be filled one by one (a glyph's, say) are gathered and filled
    // together: one fill of the converter's, the same pixels.
    m_gatheredTriangles.clear();
    const Flag gathering(m_gatheringTriangles);
    try {
      OdGiGeometrySimplifier::shellFaceOut(faceListSize, faceList, normal);
    } catch (...) {
      fillGatheredTriangles();
      throw;
    }
    fillGatheredTriangles();
    return;
  }
  // A mask that a clip has cut (a wipeout in a viewport clipped to an outline, or under a
  // block's clip) reaches here as a face: it takes the background as its uncut outline does,
  // never the colour the converter sets against the background.
  if ((options() & kTextRendering) == 0 &&
      (m_state.fillStyle == kFillSolid || m_state.fillStyle == kFillNone) &&
      classifyDrawable(m_state.fillMode, count) == 2) {
    std::vector<OdGePoint3d> corners;
    corners.reserve(static_cast<std::size_t>(count));
    for (OdInt32 i = 1; i <= count; ++i) {
      checkIndex(faceList[i]);
      corners.push_back(m_vertices[faceList[i]]);
    }
    routePolygon(count, corners.data(), normal);
    return;
  }
  std::vector<DevicePointI> loop;
  loop.reserve(static_cast<std::size_t>(count));
  for (OdInt32 i = 1; i <= count; ++i) {
    checkIndex(faceList[i]);
    const OdGePoint3d& p = m_vertices[faceList[i]];
    loop.push_back({roundedPixel(p.x), roundedPixel(p.y)});
  }
  callConverter([&](ExConverterRoutines& c) {
    const int old = c.fillPolygonFlag;
    c.fillPolygonFlag = 1;
    c.thinFillAsLine = m_singleFaceShell ? 1 : 0;
    c.fillDevicePolygon(loop);
    c.thinFillAsLine = 0;
    c.fillPolygonFlag = old;
  });
}

void ExGiGDIGeometryPDF::fillGatheredTriangles() {
  if (m_gatheredTriangles.empty()) return;
  callConverter([&](ExConverterRoutines& c) { c.fillTriangles(m_gatheredTriangles); });
  m_gatheredTriangles.clear();
}

void ExGiGDIGeometryPDF::triangleFaceOut(const OdInt32* indices, const OdGeVector3d* normal) {
  for (int i = 0; i < 3; ++i) checkIndex(indices[i]);
  const OdGePoint3d corners[3] = {m_vertices[indices[0]], m_vertices[indices[1]],
                                  m_vertices[indices[2]]};
  routePolygon(3, corners, normal);
}

ExGiGDIGeometryPDF::DrawableKind ExGiGDIGeometryPDF::drawableKindOf(
    const OdGiDrawable* drawable, const OdGiDrawableDesc* desc) const {
  if (!drawable) return DrawableKind::kOther;
  if (named(*drawable, u"AcDbLayout")) return DrawableKind::kLayout;
  if (named(*drawable, u"AcDbMText")) return DrawableKind::kMText;
  if (named(*drawable, u"AcDbViewport")) return DrawableKind::kViewport;
  if (named(*drawable, u"AcDbProxyEntity")) return DrawableKind::kProxy;
  if (named(*drawable, u"AcDbHatch"))
    return !desc || !desc->pParent ? DrawableKind::kListHatch : DrawableKind::kNestedHatch;
  if (named(*drawable, u"AcDbAttribute")) return DrawableKind::kAttribute;
  if (named(*drawable, u"AcDbWipeout")) return DrawableKind::kWipeout;
  if (named(*drawable, u"AcDbMLeader")) return DrawableKind::kMLeader;
  return DrawableKind::kOther;
}

int ExGiGDIGeometryPDF::classifyDrawable(bool fillMode, OdInt32 corners) const {
  if (!m_context) return 0;
  if (m_context->effectiveTraits().fillType != kOdGiFillAlways) return 1;
  const DrawableKind kind =
      m_playedKind ? *m_playedKind
                   : drawableKindOf(m_context->currentDrawable(), m_context->currentDrawableDesc());
  switch (kind) {
    case DrawableKind::kOther:
      return 0;
    // A paper layout's sheet is filled in the paper colour, which is the picture's background:
    // drawn as the background, it keeps that colour under the rule that turns every other
    // colour equal to the background into its contrast, and the sheet's border and margins
    // stay visible.
    case DrawableKind::kLayout:
    case DrawableKind::kViewport:
      return 2;
    case DrawableKind::kMText:
      return gdiFillsInBackgroundColour(*m_context) ? 2 : 1;
    // A multileader's text mask in the background colour hides what lies under it as a
    // multiline text's does; its three-cornered arrowheads keep the colour the converter sets
    // against the background.
    case DrawableKind::kMLeader:
      return corners == 4 && gdiFillsInBackgroundColour(*m_context) ? 2 : 0;
    case DrawableKind::kProxy:
      return fillMode ? 0 : 2;
    case DrawableKind::kListHatch:
    case DrawableKind::kNestedHatch: {
      // A hatch of model space is filled by the converter; one of a paper layout, or nested in
      // a block, goes through the faces.
      OdGsClientViewInfo info;
      if (const OdGsView* view = m_context->gsView()) view->clientViewInfo(info);
      const bool paperView = (info.viewportFlags & OdGsClientViewInfo::kDependentGeometry) != 0;
      return kind == DrawableKind::kListHatch && !paperView ? 0 : 1;
    }
    case DrawableKind::kAttribute:
      return m_converter && m_converter->colorMode() == 1 ? 1 : 0;
    // A wipeout's mask hides what lies under it: the background, never a colour set against
    // it.
    case DrawableKind::kWipeout:
      return m_state.fillStyle == kFillSolid || m_state.fillStyle == kFillNone ? 2 : 0;
  }
  return 0;
}

void ExGiGDIGeometryPDF::drawText(const OdGePoint3d& position, const OdGeVector3d& u,
                                  const OdGeVector3d& v, const OdChar* msg, OdInt32 length,
                                  bool raw, const OdGiTextStyle* style,
                                  const OdGeVector3d* extrusion) {
  if (!odGiIsFinite(position) || !odGiIsFinite(u) || !odGiIsFinite(v)) return nonFiniteRefused();
  OdGiGeometrySimplifier::drawText(position, u, v, msg, length, raw, style, extrusion);
}

void ExGiGDIGeometryPDF::drawTextThroughSimplifier(const OdGePoint3d& position,
                                                   const OdGeVector3d& u, const OdGeVector3d& v,
                                                   const OdChar* text, OdInt32 length, bool raw,
                                                   const OdGiTextStyle* style) {
  drawTextWithExtents(position, u, v, text, length, raw, style, nullptr, nullptr);
}

bool ExGiGDIGeometryPDF::drawWidePolyline(std::span<const OdGePoint3d> points, int endStyle,
                                          int joinStyle, double width) {
  std::uint32_t style = PS_GEOMETRIC;
  style |= endStyle == 0 ? PS_ENDCAP_FLAT : endStyle == 1 ? PS_ENDCAP_SQUARE : PS_ENDCAP_ROUND;
  style |= joinStyle == 0 ? PS_JOIN_MITER : joinStyle == 1 ? PS_JOIN_BEVEL : PS_JOIN_ROUND;
  const std::int32_t w = std::max(roundedPixel(width), 0);
  EXTLOGPEN cached;
  const bool reusable = m_widePen && GetObject(m_widePen, cached) &&
                        cached.brush.color == m_state.penColor && cached.style == style &&
                        cached.width == w;
  if (!reusable) {
    if (m_widePen) retire(m_widePen);
    m_widePen =
        ExtCreatePen(style, static_cast<std::uint32_t>(w), {BS_SOLID, m_state.penColor, 0}, {});
  }
  if (points.empty() || !m_state.dc || !m_widePen) return true;
  const HGDIOBJ previous = SelectObject(m_state.dc, m_widePen);
  if (points.size() == 1) {
    const POINT p{roundedPixel(points[0].x), roundedPixel(points[0].y)};
    MoveToEx(m_state.dc, p.x, p.y, nullptr);
    LineTo(m_state.dc, p.x, p.y);
  } else {
    m_points.clear();
    for (const OdGePoint3d& p : points) m_points.push_back({roundedPixel(p.x), roundedPixel(p.y)});
    Polyline(m_state.dc, m_points);
  }
  if (previous) SelectObject(m_state.dc, previous);
  return true;
}
