// Shaded drawing of a B-rep: every face's boundary is built as closed polygons in the face's
// (u, v) space, the region inside is triangulated there, and the triangles are lifted onto the
// surface and drawn as one shell per face, with the face's material, mapper, colour and GS
// marker 4k + 1 (k the face's 1-based position in the face table). When the renderer lets it,
// the faces also fill the render cache, and a later drawing with the same settings replays the
// cache instead of tessellating again.
//
// Planar faces are triangulated from their ordered loops, curved faces over their parameter
// grid (NURBS faces over an adaptive cell grid when the settings ask for it). A face that no
// path can triangulate is not shaded, and the drawing says which ones, so that the caller can
// draw their edges in their place and report them.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include "gi/OdGiCommonDraw.h"
#include "modeler/render/stGraph.h"
#include "modeler/render/OdBrBrep.h"
#include "modeler/render/OdMaterialResolver.h"
#include "modeler/render/wrDrawBrep.h"
#include "modeler/render/wrRenderCache.h"
#include "modeler/render/wrRenderSettings.h"
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGeLineSeg2d.h"

class wrFaceLoops;

// What one shaded drawing could not shade.
struct wrShadedFacesResult {
  // Faces (keyed as the face table keys them) whose data broke the preparation or whose
  // triangulation failed.
  std::unordered_set<std::int64_t> unshadedFaces;
  // The cache was replayed: no face was tessellated.
  bool replayed = false;
};

class wrRenderBrep : public wrBaseRender {
 public:
  // Works on a copy of the settings. With a cache slot, an empty slot gets a new cache, which
  // the slot's owner keeps; a null slot neither reads nor fills a cache.
  wrRenderBrep(const wrRenderSettings& settings, OdMaterialResolver* materialResolver,
               std::unique_ptr<wrRenderCache>* cacheSlot);

  // Draws the faces into the draw object, or only fills the cache when it is null. No error
  // leaves it: a failure stops the drawing of faces where it happened.
  wrShadedFacesResult renderFaces(const OdBrBrep& brep, OdGiCommonDraw* drawObject);

  const wrRenderSettings& settings() const { return m_settings; }

 private:
  void renderAll(const OdBrBrep& brep, OdGiCommonDraw* drawObject, wrShadedFacesResult& result);
  // Subdivides a prepared face's boundary, triangulates it by the planar, NURBS cell-grid or
  // general grid path and writes its shell; false when a step fails before anything is drawn.
  bool shadeFace(wrFaceLoops& loops, const OdBrFace& face, const OdGePoint3dArray& points,
                 stEdgePool& edgePool, OdGiCommonDraw* drawObject, wrRenderCache* cache,
                 std::int32_t marker);

  wrRenderSettings m_settings;
  std::unique_ptr<wrRenderCache>* m_cacheSlot = nullptr;
  // Scratch segment of the boundary subdivision, kept for all faces.
  OdGeLineSeg2d m_boundarySegment;
  OdMaterialResolver* m_materialResolver = nullptr;
};

// Face preparation: the face's loops built from the edge samples, normalised, cut at seams and
// closed into regions, with their boundary edges in the graph. False when the loops cannot be
// built or assembled; true when loops are left, and also when an open surface's loops all
// vanished as having no area.
bool wrPrepareFaceLoops(wrFaceLoops& loops, const OdBrFace& face,
                        const class wrEdgeSampleTable& table);
