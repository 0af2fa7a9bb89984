// The tessellating end of a geometry conveyor. It takes the whole conveyor primitive set and
// reduces every primitive (curves, wide polylines, polygons with thickness, meshes, shells,
// text, raster frames, hatch strokes, point sets) to a few output operations of its own:
// polylines, polygon faces, shell and mesh faces and edges, triangles. A device derives from it
// and overrides only those outputs; a conveyor node that must see points does the same.
//
// Every temporary trait change made while one primitive is drawn goes through the conveyor
// context's traits sink and is undone before the primitive returns (also when an exception
// leaves it), with onTraitsModified after the change and after the undo.
#pragma once

#include <memory>
#include <vector>
#include "gi/OdGiConveyorGeometry.h"
#include "gi/simplifier/OdGiShellData.h"
#include "platform/ge/OdGeCircArc2d.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGeLinearEnt2d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/kernel/OdArray.h"

class OdGiFill;
class OdGiPolyline;

// Draw-flag bits the simplifier reads or sets.
namespace OdGiSimplifierDrawFlags {
constexpr OdUInt32 kNoShellEdges = 0x8;
constexpr OdUInt32 kInvertModeFill = 0x10;
constexpr OdUInt32 kSecondaryFill = 0x8000;
constexpr OdUInt32 kFillByFillType = 0x100000;
constexpr OdUInt32 kPolygonRule = 0x800000;
constexpr OdUInt32 kNoHiddenLineEdges = 0x1000000;
constexpr OdUInt32 kFillDespiteFillMode = 0x2000000;
}  // namespace OdGiSimplifierDrawFlags

class OdGiGeometrySimplifier : public OdGiConveyorGeometry {
 public:
  // Option bits. kIgnoreFillInversion: the fill decisions read the draw flags without
  // kInvertModeFill, for a sink whose filled faces are never painted but only hide what lies
  // behind them.
  enum : OdUInt32 {
    kTextRendering = 0x1,
    kFillModeOff = 0x2,
    kFixedViewDirection = 0x4,
    kIgnoreFillInversion = 0x8
  };

  OdGiGeometrySimplifier();
  ~OdGiGeometrySimplifier() override;
  OdGiGeometrySimplifier(const OdGiGeometrySimplifier&) = delete;
  OdGiGeometrySimplifier& operator=(const OdGiGeometrySimplifier&) = delete;

  // Takes the traits sink and the fill mode from the context; the render mode returns to 0
  // (a device that knows its view's mode sets it afterwards with setRenderMode).
  void attachConveyorContext(OdGiConveyorContext* context);
  OdGiConveyorContext* conveyorContext() const { return m_context; }
  OdGiSubEntityTraits* traitsSink() const { return m_traits; }

  // Shares the array as the per-kind deviations and clears the deviation source.
  void useFixedDeviations(const OdArray<double>& deviations);
  void setDeviationSource(const OdGiDeviation* source) { m_deviationSource = source; }
  // OdError_InvalidIndex for a kind beyond the fixed deviations.
  double deviationFor(OdGiDeviationType kind, const OdGePoint3d& point) const;

  // 0 two-dimensional wireframe ... 6 smooth shaded with edges; -1 none.
  void setRenderMode(int mode) { m_renderMode = mode; }
  int renderMode() const { return m_renderMode; }
  OdUInt32 options() const { return m_options; }
  void setOptions(OdUInt32 options) { m_options = options; }
  // Text whose glyphs come out smaller than this in the output's units (its height and its
  // width unit both) is drawn as the outline of its box: below a pixel, the glyphs' strokes and
  // fills would only blot the same pixels, at the cost of every glyph. 0 (the default) draws
  // the glyphs of all text.
  void setSmallestGlyphSize(double size) { m_smallestGlyph = size; }
  double smallestGlyphSize() const { return m_smallestGlyph; }
  // Selection marker of the polyline being output (valid inside polylineOut).
  OdInt32 outputMarker() const { return m_outputMarker; }

  void bindVertexList(OdInt32 count, const OdGePoint3d* vertices,
                      const OdGiVertexData* vertexData = nullptr);
  const OdGePoint3d* vertexList() const { return m_vertices; }
  OdInt32 vertexCount() const { return m_vertexCount; }

  // The polygon rule and the shell rule: fill answered, edges through the argument.
  bool fillModeQuery() const;
  bool fillModeWithEdges(bool& edges) const;
  bool shellFillWithEdges(bool& edges) const;

  OdGeCircArc3d& cachedCircArc();
  OdGeEllipArc3d& cachedEllipArc();
  OdGeCircArc2d& cachedCircArc2d();
  OdGeLineSeg2d& cachedLineSeg2d(int index);
  OdGeLine2d& cachedLine2d(int index);

  // The conveyor primitive set.
  void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform = nullptr,
                 OdUInt32 firstSegment = 0, OdUInt32 numSegments = 0) override;
  void drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                    const OdGeVector3d* normal = nullptr, const OdGeVector3d* extrusion = nullptr,
                    OdInt32 baseSubEntMarker = -1) override;
  void drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                   const OdGeVector3d* normal = nullptr,
                   const OdGeVector3d* extrusion = nullptr) override;
  void drawXline2pt(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawRay2pt(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                const OdGiEdgeData* edgeData = nullptr, const OdGiFaceData* faceData = nullptr,
                const OdGiVertexData* vertexData = nullptr) override;
  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData = nullptr,
                 const OdGiFaceData* faceData = nullptr,
                 const OdGiVertexData* vertexData = nullptr) override;
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3,
                     const OdGeVector3d* extrusion = nullptr) override;
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                  const OdGeVector3d* extrusion = nullptr) override;
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType = kOdGiArcSimple,
                          const OdGeVector3d* extrusion = nullptr) override;
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle,
                       OdGiArcType arcType = kOdGiArcSimple,
                       const OdGeVector3d* extrusion = nullptr) override;
  void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides = nullptr,
                    OdGiArcType arcType = kOdGiArcSimple,
                    const OdGeVector3d* extrusion = nullptr) override;
  void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) override;
  void drawText(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* extrusion = nullptr) override;
  // `passedOn` is the text box: two points (minimum, maximum) in text units, or null.
  void drawTextWithExtents(const OdGePoint3d& position, const OdGeVector3d& u,
                           const OdGeVector3d& v, const OdChar* msg, OdInt32 length, bool raw,
                           const OdGiTextStyle* style, const OdGeVector3d* extrusion,
                           const void* passedOn) override;
  void drawShape(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                 int shapeNumber, const OdGiTextStyle* style,
                 const OdGeVector3d* extrusion = nullptr) override;
  void drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image, const OdGePoint2d* uvBoundary,
                       OdUInt32 numBoundPts, bool transparency = false, double brightness = 50.0,
                       double contrast = 50.0, double fade = 0.0) override;
  void drawMetafile(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                    const OdGiMetafile*, bool = true, bool = false) override {}
  void drawXline(const OdGePoint3d& basePoint, const OdGeVector3d& direction) override {
    drawXline2pt(basePoint, basePoint + direction);
  }
  void drawRay(const OdGePoint3d& basePoint, const OdGeVector3d& direction) override {
    drawRay2pt(basePoint, basePoint + direction);
  }
  void passExtents(const OdGePoint3d*, bool) override {}
  int ttfCharSupportFlags() const override { return 0; }
  bool drawTtfChar(OdChar, const OdGePoint3d&, const OdGeBoundBlock3d*) override { return false; }
  // `passedOn` is one flag byte per point: on-curve (6, or bit 0x2), cubic point (bit 0x4),
  // last of its contour (bit 0x1).
  void drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                       const OdInt32* faceList, const void* passedOn,
                       const OdGiFaceData* faceData) override;
  void passBoundaryInfo(OdGeBoundBlock3d&, OdUInt32&) override {}
  void drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                     const OdCmEntityColor* colors, const OdUInt32* transparency,
                     const OdGeVector3d* normals, const OdGeVector3d* extrusions,
                     const OdInt32* subEntMarkers, OdInt32 pointSize) override;
  void drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                     const OdGeVector3d& step) override;
  void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform = nullptr) override;

  // The simplifier's own outputs; a device overrides these.
  virtual int spareQuery(int, int, int, int) { return 0; }
  // True when arcs are to be passed on whole (draw-context flag 0x200).
  virtual bool keepsArcs(OdUInt32 drawContextFlags) const {
    return (drawContextFlags & 0x200) != 0;
  }
  // OdError 28 for an index not below the bound vertex count.
  virtual void indexedPolylineOut(OdInt32 count, const OdInt32* indices);
  virtual void polylineOut(OdInt32 count, const OdGePoint3d* points);
  virtual void polygonFaceOut(OdInt32 count, const OdGePoint3d* points,
                              const OdGeVector3d* normal = nullptr);
  virtual void meshEdgesOut(OdInt32 rows, OdInt32 columns, const OdGiEdgeData* edgeData,
                            const OdGiFaceData* faceData);
  virtual void meshFacesOut(OdInt32 rows, OdInt32 columns, const OdGiFaceData* faceData);
  virtual void meshQuadOut(OdInt32 a, OdInt32 b, OdInt32 c, OdInt32 d, const OdGeVector3d* normal);
  virtual void shellEdgesOut(OdInt32 faceListSize, const OdInt32* faceList,
                             const OdGiEdgeData* edgeData, const OdGiFaceData* faceData);
  virtual void shellFacesOut(OdInt32 faceListSize, const OdInt32* faceList,
                             const OdGiEdgeData* edgeData, const OdGiFaceData* faceData);
  // One face: its outer loop record and the hole records after it.
  virtual void shellFaceOut(OdInt32 faceListSize, const OdInt32* faceList,
                            const OdGeVector3d* normal);
  virtual void triangleFaceOut(const OdInt32* indices, const OdGeVector3d* normal);
  virtual void splitShellFacesOut(OdInt32 faceListSize, const OdInt32* faceList,
                                  const OdGiFaceData* faceData, OdInt32 largestFace);
  // `faceRecord` is a count followed by the vertex indices; `edgeNumbers` the shell edge of
  // each side (-1 for none).
  virtual void indexedPolygonOut(const OdInt32* faceRecord, const OdInt32* edgeNumbers,
                                 const OdGeVector3d* normal);
  // True when the device drew the wide arc itself.
  virtual bool wideArcOut(const OdGeEllipArc3d&, double) { return false; }
  virtual void rasterImageOut(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                              const OdGiRasterImage*, bool, double, double, double) {}
  virtual void rasterImageDone() {}
  // Draws the strokes of a patterned fill over the faces of a shell. The stroke generator
  // comes with the hatch entities; until it is there the pattern draws no strokes.
  virtual void generateShellFill(const OdGiFill* pattern, const OdGePoint3d* vertices,
                                 OdInt32 faceListSize, const OdInt32* faceList,
                                 const OdGiFaceData* faceData);
  // A polyline, polygon, shell or mesh refused for a vertex that is not finite (a coordinate
  // that overflowed on its way here): nothing of it was drawn. A device that counts what its
  // picture leaves out tells it; the default keeps silent, as a stage between others does.
  virtual void nonFiniteRefused() {}

 protected:
  // drawTextsWithExtents as this class's drawTextWithExtents draws each text, with what decides
  // the way of all of them asked once. For a device to call from its drawTextsWithExtents: a
  // class that draws texts with extents its own way takes the conveyor's text by text.
  void drawTextsWithExtentsAsSimplified(const OdGeVector3d& u, const OdGeVector3d& v, bool raw,
                                        const OdGiTextStyle* style, const OdGeVector3d* extrusion,
                                        const OdGiTextWithExtents* texts, OdUInt32 count);
  // The glyphs of a TrueType text, once its fill traits are set: the drawing context draws them
  // into this simplifier. A device with a glyph cache plays them from there instead.
  virtual void renderTrueTypeText(OdGiContext& context, const OdGePoint3d& position,
                                  const OdGeVector3d& u, const OdGeVector3d& v, const OdChar* msg,
                                  OdInt32 length, bool raw, const OdGiTextStyle* style,
                                  const OdGeVector3d* extrusion);
  // Fill type and draw flags the decisions read: the traits sink's current ones.
  OdUInt32 decisionDrawFlags() const;
  OdGiFillType decisionFillType() const;
  bool fillDecisionByFillType(bool& edges, bool* secondary = nullptr) const;
  bool fillDecisionByDrawFlags(bool& edges, bool* secondary = nullptr) const;
  void closeArcByType(OdGiArcType arcType, const OdGePoint3d& center, OdGePoint3dArray& samples,
                      const OdGeVector3d* normal, const OdGeVector3d* extrusion);
  bool regenAborted() const;
  void notifyTraits() const;
  OdUInt32 drawContextFlags() const;
  // Fan normal of a loop of vertex indices; zero when degenerate.
  OdGeVector3d fanNormal(OdInt32 count, const OdInt32* indices) const;
  void checkIndex(OdInt32 index) const;
  // Whether shell edges marked as silhouettes are drawn only where they outline the shape.
  bool silhouetteMode() const;

  OdGiConveyorContext* m_context = nullptr;
  OdGiSubEntityTraits* m_traits = nullptr;
  OdInt32 m_outputMarker = -1;
  OdUInt32 m_options = 0;
  double m_smallestGlyph = 0.0;
  OdInt32 m_vertexCount = 0;
  const OdGePoint3d* m_vertices = nullptr;
  const OdGiVertexData* m_vertexData = nullptr;
  OdGePoint2dArray m_planePoints;
  OdGePoint3dArray m_curvePoints;
  OdGePoint3dArray m_gatheredPoints;
  const OdGiDeviation* m_deviationSource = nullptr;
  OdArray<double> m_fixedDeviations;
  int m_renderMode = 0;

 private:
  // The outline of the text's box (`passedOn` as for drawTextWithExtents), never filled: an
  // unfilled polygon, or with `asLines` a closed polyline.
  void drawTextBox(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                   const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* style,
                   const OdGeVector3d* extrusion, const void* passedOn, bool asLines);
  // drawTextWithExtents once its way is known: `quick` for quick text, `belowSmallest` for a
  // text passed on whose glyphs fall below the smallest size.
  void drawTextWithExtentsDecided(bool quick, bool belowSmallest, const OdGePoint3d& position,
                                  const OdGeVector3d& u, const OdGeVector3d& v, const OdChar* msg,
                                  OdInt32 length, bool raw, const OdGiTextStyle* style,
                                  const OdGeVector3d* extrusion, const void* passedOn);
  void drawSampledCircle(const OdGeVector3d& normal, const OdGeVector3d* extrusion,
                         bool needMoreThanTwo);
  void drawPrism(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d& extrusion);

  bool m_inBaseFaceOut = false;
  std::unique_ptr<OdGeLineSeg2d> m_lineSeg2d;
  std::unique_ptr<OdGeLineSeg2d> m_lineSegPair[2];
  std::unique_ptr<OdGeLine2d> m_lines2d[4];
  std::unique_ptr<OdGeCircArc2d> m_circArc2d;
  std::unique_ptr<OdGeCircArc3d> m_circArc3d;
  std::unique_ptr<OdGeEllipArc3d> m_ellipArc3d;
};
