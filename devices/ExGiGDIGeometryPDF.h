// The last station of the picture device's conveyor. Primitives arrive tessellated, in device
// pixels (y up, z ignored); polylines, polygons, shell faces and clip changes go to the
// converter's drawing routines with the colour, lineweight and fill state set before each call.
// What the converter cannot take (wide plot-generator polylines, glyph outlines on a raster
// context) goes with GDI into the device's own context, which sits on the batch's discarding
// metafile context: it never reaches the picture. Raster images are only noted here; the
// converter draws them from their files in its own pass.
//
// GDI objects follow the setters lazily: a setter marks the pen or brush invalid and
// applyPenAndBrush makes and selects new ones.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>
#include "devices/ExConverterRoutines.h"
#include "gi/raster/OdGiArgbPixelCache.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/traits/OdCmEntityColor.h"
#include "platform/gdi/Gdi.h"

// ExGiGDIGeometryPDF: the picture device's geometry output, the last station of the conveyor;
// "PDF" is part of the device family's old name, it writes no PDF.
class ExGiGDIGeometryPDF : public OdGiGeometrySimplifier {
 public:
  // Plot-style fill codes the output knows.
  enum FillStyle : int { kFillSolid = 64, kFillNone = 73, kFillHighlight = 74 };
  // The highlight pen's linetype code.
  static constexpr int kLinetypeDotted = 32;
  // Curves arrive in pixels and are cut into chords at most this far from them, of every kind.
  static constexpr double kDeviationPixels = 0.5;
  static OdArray<double> fixedDeviations();

  ExGiGDIGeometryPDF();
  ~ExGiGDIGeometryPDF() override;

  // The output's state: what the traits setters leave behind, the context and its pen and
  // brush, and how primitives are drawn. Setters given the values that left a state equal to
  // the present one (and the converter's colour, lineweight and fill flag as they left them)
  // would change nothing: a view whose traits did not change since sets nothing again. It is
  // compared byte by byte, so it has no padding.
  struct TraitsState {
    kx::gdi::HDC dc = 0;
    kx::gdi::HPEN currentPen = 0;
    kx::gdi::HBRUSH currentBrush = 0;
    kx::gdi::HPEN thinPen = 0;
    const std::uint32_t* palette = nullptr;
    kx::gdi::LOGBRUSH fillBrush;
    std::uint32_t penStyle = kx::gdi::PS_GEOMETRIC;
    int penWidth = 1;
    std::uint32_t penColor = 0;
    int endStyle = 4;
    int joinStyle = 5;
    int linetype = 0;
    int fillStyle = kFillSolid;
    int bkMode = 1;
    std::uint32_t blendColor = 0;
    int lwEndStyle = 2;
    int lwJoinStyle = 2;
    std::uint16_t paletteSize = 0;
    std::uint8_t alpha = 255;
    bool blending = false;
    bool lineweightStyle = true;
    bool sharpStyle = false;
    bool penValid = false;
    bool brushValid = false;
    bool drawSelection = false;
    bool drawDragging = false;
    bool trueTypeText = false;
    bool fillMode = false;

    bool sameAs(const TraitsState& other) const {
      return std::memcmp(this, &other, sizeof(TraitsState)) == 0;
    }
    // sameAs but for the pen and fill colours, which may differ.
    bool sameApartFromColor(const TraitsState& other) const {
      TraitsState recoloured = *this;
      recoloured.penColor = other.penColor;
      recoloured.fillBrush.color = other.fillBrush.color;
      return recoloured.sameAs(other);
    }
  };
  const TraitsState& traitsState() const { return m_state; }

  // ---- set-up by the device and the view ----
  void setConverter(ExConverterRoutines* converter) { m_converter = converter; }
  ExConverterRoutines* converter() const { return m_converter; }
  void setPalette(const std::uint32_t* palette, std::uint16_t size);
  void setDeviceRect(int minX, int minY, int maxX, int maxY);
  // Takes the context: default pen and brush selected (the replaced ones kept), background
  // colour palette entry 0, transparent background mode.
  void attachDc(kx::gdi::HDC dc);
  // Gives the context its own pen and brush back and deletes what the output made.
  void detachDc();
  kx::gdi::HDC dc() const { return m_state.dc; }
  void setDrawSelection(bool on) { m_state.drawSelection = on; }
  void setDrawDragging(bool on) { m_state.drawDragging = on; }
  bool drawSelection() const { return m_state.drawSelection; }
  bool drawDragging() const { return m_state.drawDragging; }
  void setTrueTypeText(bool on) { m_state.trueTypeText = on; }
  bool trueTypeText() const { return m_state.trueTypeText; }
  // The drawing context's lineweight configuration: point lineweights on, end and join style.
  void setLineweightStyle(bool on, int endStyle, int joinStyle);

  // ---- traits ----
  void setColorFromEntityColor(const OdCmEntityColor& color);
  void setColor(std::uint32_t color);
  void setColorIndex(std::uint16_t index);
  // Pen width in device pixels, as the view computed it (unrounded: the device's own pen takes
  // the nearest whole pixel, the converter the width itself in its lineweight unit).
  void setLineweight(double pixels);
  void setLinetypeIndex(int index);
  void setLineEndStyle(int style);
  void setLineJoinStyle(int style);
  void setFillStyle(int code);
  void setBackgroundMode(int mode);
  // Colours are mixed toward `blend` by alpha (255 nearly unchanged, 0 the blend colour).
  void setColorBlending(bool on, std::uint8_t alpha, std::uint32_t blend);
  void applyPenAndBrush(bool plainPen);

  // ---- clips: the converter's clip and the context's ----
  void setConverterClipPolygons(std::span<const DevicePointI> points, std::span<const int> counts);
  void pushRectClip(int x1, int y1, int x2, int y2);
  struct Rect {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
  };
  void pushRectsClip(std::span<const Rect> rects);
  void popClip();

  // The simplifier's way for each text, what the texts share asked once. A subclass drawing text
  // with extents its own way overrides this too.
  void drawTextsWithExtents(const OdGeVector3d& u, const OdGeVector3d& v, bool raw,
                            const OdGiTextStyle* style, const OdGeVector3d* extrusion,
                            const OdGiTextWithExtents* texts, OdUInt32 count) override {
    drawTextsWithExtentsAsSimplified(u, v, raw, style, extrusion, texts, count);
  }
  // A text whose place or axes overflowed on their way here has no glyph with a pixel: it is
  // refused whole and counted once (nonFiniteRefused), not stroke by stroke in the converter.
  void drawText(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* extrusion = nullptr) override;
  // Text recorded for device drawing: tessellated here, past the view's own nodes.
  void drawTextThroughSimplifier(const OdGePoint3d& position, const OdGeVector3d& u,
                                 const OdGeVector3d& v, const OdChar* text, OdInt32 length,
                                 bool raw, const OdGiTextStyle* style);
  // A widened polyline of the plot generator: drawn with a geometric pen into the context.
  bool drawWidePolyline(std::span<const OdGePoint3d> points, int endStyle, int joinStyle,
                        double width);

  // ---- state read by the device, the view and tests ----
  int penWidth() const { return m_state.penWidth; }
  std::uint32_t penStyle() const { return m_state.penStyle; }
  int linetypeIndex() const { return m_state.linetype; }
  int fillStyle() const { return m_state.fillStyle; }
  const kx::gdi::LOGBRUSH& fillBrush() const { return m_state.fillBrush; }
  std::uint32_t penColor() const { return m_state.penColor; }
  std::span<const std::uint32_t> userDashes() const { return m_dashes; }

  // ---- conveyor ----
  void drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                    const OdGeVector3d* normal = nullptr, const OdGeVector3d* extrusion = nullptr,
                    OdInt32 baseSubEntMarker = -1) override;
  // A run without a thickness goes to the converter in one call.
  void drawPolylineRun(std::span<const OdInt32> counts, const OdGePoint3d* points,
                       const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                       OdInt32 baseSubEntMarker) override;
  // The run's polylines reach the converter as they would one by one, whoever drew them.
  bool takesPolylineRuns() const override { return true; }
  void drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                   const OdGeVector3d* normal = nullptr,
                   const OdGeVector3d* extrusion = nullptr) override;
  // A picture with pixels goes to the converter in place, adjusted and clipped to its boundary
  // (pixel coordinates); one that only names its file is noted for the converter's picture
  // pass (its device rectangle and file).
  void drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image, const OdGePoint2d* boundary,
                       OdUInt32 boundaryCount, bool transparency = false, double brightness = 50.0,
                       double contrast = 50.0, double fade = 0.0) override;
  // The most pixels of one picture the output reads (256 MB of colours).
  static constexpr unsigned long long kMaxDevicePicturePixels = 64ull << 20;
  void drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                       const OdInt32* faceList, const void* passedOn,
                       const OdGiFaceData* faceData) override;
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override;
  void polygonFaceOut(OdInt32 count, const OdGePoint3d* points,
                      const OdGeVector3d* normal = nullptr) override;
  void shellFacesOut(OdInt32 faceListSize, const OdInt32* faceList, const OdGiEdgeData* edgeData,
                     const OdGiFaceData* faceData) override;
  void shellFaceOut(OdInt32 faceListSize, const OdInt32* faceList,
                    const OdGeVector3d* normal) override;
  void triangleFaceOut(const OdInt32* indices, const OdGeVector3d* normal) override;
  // Lost as a primitive whose point has no pixel in the converter is (PointNotFinite).
  void nonFiniteRefused() override;

  // How a filled polygon of `corners` points of the current drawable is drawn: 0 filled by the
  // converter, 1 back through the shell path, 2 filled with the background (viewports, wipeout
  // masks, the background-coloured mask of a multiline text or of a multileader's text, a
  // paper layout's sheet).
  int classifyDrawable(bool fillMode, OdInt32 corners) const;
  // What of the drawable being drawn that choice reads: its class, and for a hatch whether it
  // is drawn as an entity of the view's own list.
  enum class DrawableKind : std::uint8_t {
    kOther,
    kLayout,
    kMText,
    kViewport,
    kProxy,
    kListHatch,
    kNestedHatch,
    kAttribute,
    kWipeout,
    kMLeader,
  };
  DrawableKind drawableKindOf(const OdGiDrawable* drawable, const OdGiDrawableDesc* desc) const;
  // While a recording plays, the drawable it was made of is not being drawn: the kind its
  // primitives were recorded under stands in for it (unset: the drawable being drawn).
  void setPlayedDrawableKind(std::optional<DrawableKind> kind) { m_playedKind = kind; }

  // The device rectangle (pixels, y up) given by setDeviceRect.
  const Rect& deviceRect() const { return m_deviceRect; }

 protected:
  // A colour mixed toward the blend colour while blending is on.
  std::uint32_t blended(std::uint32_t color) const;

 private:
  class PenWidthGuard;
  void makePen();
  void retire(kx::gdi::HGDIOBJ object);
  void deleteRetired();
  void selectPen(kx::gdi::HPEN pen);
  void drawRasterPixels(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                        const OdGiRasterImage& image, std::span<const OdGePoint2d> boundary,
                        bool transparency, double brightness, double contrast, double fade);
  void routePolygon(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal);
  // The triangles gathered from a face, handed to the converter at once.
  void fillGatheredTriangles();
  static std::span<const DevicePoint> devicePoints(OdInt32 count, const OdGePoint3d* points);
  template <class Fn>
  void callConverter(Fn&& fn);

  ExConverterRoutines* m_converter = nullptr;
  std::optional<DrawableKind> m_playedKind;
  // The pictures drawn so far, converted once each (a picture many images place).
  OdGiArgbPixelCache m_pictureConversions;
  TraitsState m_state;
  std::vector<int> m_savedStates;
  std::vector<kx::gdi::HGDIOBJ> m_retired;
  kx::gdi::HGDIOBJ m_savedPen = 0;
  kx::gdi::HGDIOBJ m_savedBrush = 0;
  kx::gdi::HPEN m_nullPen = 0;
  kx::gdi::HPEN m_widePen = 0;
  kx::gdi::HBRUSH m_nullBrush = 0;
  std::vector<kx::gdi::POINT> m_points;
  std::vector<std::uint32_t> m_dashes;
  Rect m_deviceRect;
  bool m_inShellRouting = false;
  // While the faces of a shell of a single face without holes (a wide polyline's segment, a
  // solid) are drawn: a fill that stands alone, not one of many that tile an area.
  bool m_singleFaceShell = false;
  // While a face with holes is triangulated: the triangles routePolygon would fill one by one
  // are gathered (their device points, three a triangle) and filled together after it.
  bool m_gatheringTriangles = false;
  std::vector<DevicePoint> m_gatheredTriangles;
};

static_assert(std::has_unique_object_representations_v<ExGiGDIGeometryPDF::TraitsState>,
              "the output state is compared byte by byte: it must have no padding");
