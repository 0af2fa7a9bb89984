// The B-rep renderer: draws one model, reached through an OdBrBrep, into a Gi draw object by
// a set of draw flags. The modeler entities make one renderer per modeler object, give it their
// global render settings and their B-rep, and call `draw` for every regeneration.
//
// What is drawn: the edge requests (all edges, face-loop edges), the isoline requests (every
// face's isolines, clipped to the face) and the shaded request (planar faces as shells, then
// the edges that bound no face). Curved faces are not shaded yet: the shaded request draws
// their edges and isolines in their place and counts them. View-dependent drawing draws the silhouettes of
// the render cache, tessellating the faces into it first when there is none.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include "gi/OdGiCommonDraw.h"
#include "modeler/render/OdBrBrep.h"
#include "modeler/render/OdMaterialResolver.h"
#include "modeler/render/wrRenderCache.h"
#include "modeler/render/wrRenderSettings.h"

// Draw flags; the first of these in the order shaded, isoline pair, wireframe, face edges, all
// edges decides. Other bits are ignored.
enum OdBrepDrawFlags : std::uint32_t {
  kBrepDrawWireframe = 0x01,
  kBrepDrawAllEdges = 0x02,
  kBrepDrawShaded = 0x04,
  kBrepDrawFaceEdges = 0x08,
  kBrepDrawIsolineCounts = 0x10,
};

// Isolines of constant u (first) and constant v (second) per face.
using OdBrepIsolineCounts = std::pair<std::int32_t, std::int32_t>;

// What one drawing call did.
struct OdBrepDrawResult {
  // False for flags with none of the five bits.
  bool handled = false;
  // Edges left undrawn because the model cannot make their curve yet (intersection curves);
  // edges without any curve (a cone's apex) are points and not counted.
  int undrawnEdges = 0;
  // Isoline requests: faces left without isolines, their data broken or the tracing of their
  // edges past its budget (wrDrawBrep).
  int facesWithoutIsolines = 0;
  // Faces a shaded request could not shade (curved faces, until the parameter grid comes, and
  // faces whose boundary data is broken); their edges are drawn in their place.
  int unshadedFaces = 0;
};

class OdBrepRenderer {
 public:
  virtual ~OdBrepRenderer() = default;
  virtual OdBrBrep* setBrep(OdBrBrep* brep) = 0;
  virtual void enableCache() = 0;
  virtual void disableCache(bool deleteCache) = 0;
  virtual bool isCacheEnabled() const = 0;
  virtual void setRenderSettings(const wrRenderSettings* settings) = 0;
  virtual const wrRenderSettings* renderSettings() const = 0;
  virtual bool draw(OdGiCommonDraw* drawObject, std::uint32_t flags,
                    const OdBrepIsolineCounts* counts) = 0;
  virtual bool drawViewDependent(OdGiViewportDraw* viewportDraw) = 0;
  virtual void transformCache(const OdGeMatrix3d& matrix) = 0;
};

class OdBrepRendererImpl : public OdBrepRenderer {
 public:
  OdBrepRendererImpl() = default;
  ~OdBrepRendererImpl() override;
  OdBrepRendererImpl(const OdBrepRendererImpl&) = delete;
  OdBrepRendererImpl& operator=(const OdBrepRendererImpl&) = delete;

  // Not owned: the modeler object keeps the B-rep and outlives the renderer.
  OdBrBrep* setBrep(OdBrBrep* brep) override;
  // Allows the next shaded drawing to keep its tessellation; creates nothing.
  void enableCache() override { m_cacheEnabled = true; }
  // With deleteCache the cache goes too; without, a view-dependent drawing uses it once more.
  void disableCache(bool deleteCache) override;
  bool isCacheEnabled() const override { return m_cacheEnabled; }
  // Not owned; read at every drawing, never written. Null: each drawing uses the defaults.
  void setRenderSettings(const wrRenderSettings* settings) override { m_settings = settings; }
  const wrRenderSettings* renderSettings() const override { return m_settings; }
  // drawWithResult's `handled`.
  bool draw(OdGiCommonDraw* drawObject, std::uint32_t flags,
            const OdBrepIsolineCounts* counts) override;
  // The silhouettes of the cached mesh for the viewport's view direction; false when there is
  // no cache to draw from. With caching disabled the cache is dropped afterwards.
  bool drawViewDependent(OdGiViewportDraw* viewportDraw) override;
  // The cache's matrix and its elements' mappers get the matrix after their own; nothing
  // without a cache.
  void transformCache(const OdGeMatrix3d& matrix) override;
  // The render cache, or null.
  const wrRenderCache* renderCache() const { return m_cache.get(); }
  // Not owned; set only during a drawing call and handed to the shaded path.
  virtual OdMaterialResolver* setMaterialResolver(OdMaterialResolver* resolver);

  // Draws by the first matching flag and tells what was left undrawn. Flags 0, no B-rep or a
  // null B-rep draw nothing and count as handled. Errors of the model and
  // of the draw object pass to the caller.
  OdBrepDrawResult drawWithResult(OdGiCommonDraw* drawObject, std::uint32_t flags,
                                  const OdBrepIsolineCounts* counts);

 private:
  OdBrBrep* m_brep = nullptr;
  // Whether shaded drawing may keep its tessellation in the cache.
  bool m_cacheEnabled = false;
  const wrRenderSettings* m_settings = nullptr;
  std::unique_ptr<wrRenderCache> m_cache;
  OdMaterialResolver* m_materialResolver = nullptr;
};
