// The geometry output of the bitmap device module "WinGDI.txv": the picture device's output
// (ExGiGDIGeometryPDF) drawing through the device's own routines into the device's bitmap, plus
// what only this output draws itself: meshes and shells whose vertices carry true colours, as
// smoothly shaded triangles.
//
// Shading: while a filled mesh or shell with vertex colours is drawn, its triangles are collected
// with their vertex colours instead of being filled one by one; triangles reaching more than
// 4000 px beyond the device rectangle are cut there and the outer part dropped. At the end the
// collected triangles are rasterized with interpolated colours into a bitmap of their box and
// laid over the picture, or, with "GradientsAsPolys", turned into flat rectangles of nearly
// one colour.
#pragma once

#include <cstdint>
#include <vector>
#include "devices/ExGiGDIGeometryPDF.h"
#include "devices/ExGradientTriangles.h"

class ExDIBDrawingRoutines;
class OdTtfFontsCache;

class ExGiGDIGeometry : public ExGiGDIGeometryPDF {
 public:
  // Beyond this distance from the device rectangle shaded triangles are cut off.
  static constexpr int kShadingMargin = 4000;

  // The device's routines: both the converter of the base output and the target of shading.
  void setDIBRoutines(ExDIBDrawingRoutines* routines);

  void setGradientsAsBitmap(bool on) { m_gradientsAsBitmap = on; }
  bool gradientsAsBitmap() const { return m_gradientsAsBitmap; }
  void setGradientsAsPolys(bool on) { m_gradientsAsPolys = on; }
  bool gradientsAsPolys() const { return m_gradientsAsPolys; }
  void setGradientsAsPolysThreshold(std::uint8_t threshold) { m_threshold = threshold; }
  std::uint8_t gradientsAsPolysThreshold() const { return m_threshold; }
  // The device's TrueType glyph cache (null: none). TrueType text the cache accepts is drawn
  // from its glyph recordings, any other text glyph by glyph through the drawing context.
  void setGlyphCache(OdTtfFontsCache* cache) { m_glyphCache = cache; }

  void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                const OdGiEdgeData* edgeData = nullptr, const OdGiFaceData* faceData = nullptr,
                const OdGiVertexData* vertexData = nullptr) override;
  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData = nullptr,
                 const OdGiFaceData* faceData = nullptr,
                 const OdGiVertexData* vertexData = nullptr) override;
  void shellFacesOut(OdInt32 faceListSize, const OdInt32* faceList, const OdGiEdgeData* edgeData,
                     const OdGiFaceData* faceData) override;
  void shellFaceOut(OdInt32 faceListSize, const OdInt32* faceList,
                    const OdGeVector3d* normal) override;
  void triangleFaceOut(const OdInt32* indices, const OdGeVector3d* normal) override;

  // ---- shading, in the order a mesh or shell uses it ----
  // Starts collecting: one shading vertex per position (rounded, its true colour blended as
  // every colour is). False without vertex colours.
  bool beginShading(OdInt32 count, const OdGePoint3d* positions, const OdGiVertexData* vertexData);
  bool shading() const { return m_shading; }
  // One triangle by its shading vertex indices: dropped wholly outside the device rectangle,
  // cut at the margin lines it straddles, else kept.
  void collectTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // Draws what was collected and ends shading.
  void flushShading();
  const std::vector<ExShadingVertex>& shadingVertices() const { return m_shadingVertices; }
  const std::vector<ExShadingTriangle>& shadingTriangles() const { return m_shadingTriangles; }

 protected:
  void renderTrueTypeText(OdGiContext& context, const OdGePoint3d& position,
                          const OdGeVector3d& u, const OdGeVector3d& v, const OdChar* msg,
                          OdInt32 length, bool raw, const OdGiTextStyle* style,
                          const OdGeVector3d* extrusion) override;

 private:
  // The collected triangles drawn into a box of pixels (0xAARRGGBB, rows upward from `bottom`)
  // filled with `empty`, each drawn pixel with `alpha`.
  std::vector<std::uint32_t> rasterizedShading(int left, int bottom, int width, int height,
                                               std::uint32_t empty, std::uint8_t alpha) const;
  void drawShadingAsBitmap(int left, int bottom, int right, int top);
  void drawShadingAsRectangles(int left, int bottom, int right, int top);
  std::uint32_t cutVertex(std::uint32_t from, std::uint32_t to, bool vertical, std::int64_t line);

  ExDIBDrawingRoutines* m_routines = nullptr;
  OdTtfFontsCache* m_glyphCache = nullptr;
  std::vector<ExShadingVertex> m_shadingVertices;
  std::vector<ExShadingTriangle> m_shadingTriangles;
  bool m_shading = false;
  bool m_gradientsAsBitmap = true;
  bool m_gradientsAsPolys = false;
  std::uint8_t m_threshold = 10;
};
