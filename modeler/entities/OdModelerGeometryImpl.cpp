/*
 * Draws the model held by the base class through a renderer that is bound to a B-rep of that model
 * on first use. The binding and the render cache last until clearCaches(), which the base class
 * calls when it replaces the model, and the next draw binds again. The maximum facet angle lives
 * in settings shared by the whole module, not in the object. Exceptions raised while drawing come
 * back as false.
 */
#include "modeler/entities/OdModelerGeometryImpl.h"
#include <cmath>
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdModelerGeometryImpl, OdModelerGeometryNRImpl, OdModelerGeometryImpl)

// One for each solid of a drawing: the object with its count of references stays in the
// allocator's 128-byte size.
static_assert(sizeof(OdRxObjectImpl<OdModelerGeometryImpl>) <= 128);

OdModelerGeometryImpl::OdModelerGeometryImpl() {
  m_renderer.setRenderSettings(&odModelerRenderSettings());
}

bool OdModelerGeometryImpl::setFacetResolution(double resolution) {
  wrRenderSettings& settings = odModelerRenderSettings();
  if (!settings.facetResolutionApplied) return false;
  if (resolution < 0.01 || resolution > 10.0) return false;
  // A higher resolution gives a smaller angle: 0.01 gives about 30, 1 gives 12.342 and 10 gives
  // about 3.51. Repeating a value changes the angle by less than 1e-10 and so keeps the caches.
  const double angle = 12.342 - 8.8289 * std::log10(resolution);
  if (std::fabs(angle - settings.maxAngle) > 1e-10) {
    settings.maxAngle = angle;
    clearCaches();
  }
  return true;
}

void OdModelerGeometryImpl::clearCaches() {
  m_brep.set(nullptr);
  // Without this reset boundRenderer() would go on using the emptied B-rep.
  m_brepBound = false;
  // Caching stays on, with an empty cache.
  if (isRenderCacheEnabled()) {
    disableRenderCache(true);
    enableRenderCache();
  }
}

void OdModelerGeometryImpl::enableRenderCache() {
  try {
    m_renderer.enableCache();
  } catch (...) {
  }
}

void OdModelerGeometryImpl::disableRenderCache(bool deleteCache) {
  try {
    m_renderer.disableCache(deleteCache);
  } catch (...) {
  }
}

bool OdModelerGeometryImpl::isRenderCacheEnabled() const {
  try {
    return m_renderer.isCacheEnabled();
  } catch (...) {
    return false;
  }
}

OdBrepRendererImpl* OdModelerGeometryImpl::boundRenderer() {
  if (!m_brepBound) {
    m_brep.set(file());
    m_renderer.setBrep(&m_brep);
    m_brepBound = true;
  }
  return &m_renderer;
}

bool OdModelerGeometryImpl::drawInWorld(OdGiWorldDraw* draw, OdUInt32 flags,
                                        const OdModelerIsolines* isolines) {
  // The counts are reset first, so a draw that fails reports zeros and not the figures of an
  // earlier one.
  m_undrawnEdges = 0;
  m_unshadedFaces = 0;
  m_facesWithoutIsolines = 0;
  if (!file()) return true;
  try {
    OdBrepRendererImpl* renderer = boundRenderer();
    renderer->enableCache();
    // The renderer takes the second count first.
    OdBrepIsolineCounts counts;
    if (isolines) counts = {isolines->v, isolines->u};
    // The resolver is the drawing call's own: the renderer holds it for this call only.
    renderer->setMaterialResolver(materialResolver());
    OdBrepDrawResult result;
    try {
      result = renderer->drawWithResult(draw, flags, isolines ? &counts : nullptr);
    } catch (...) {
      // The resolver is detached on this path too, before the outer handler turns the exception
      // into false.
      renderer->setMaterialResolver(nullptr);
      throw;
    }
    renderer->setMaterialResolver(nullptr);
    m_undrawnEdges = result.undrawnEdges;
    m_unshadedFaces = result.unshadedFaces;
    m_facesWithoutIsolines = result.facesWithoutIsolines;
    return result.handled;
  } catch (...) {
    return false;
  }
}

bool OdModelerGeometryImpl::drawInViewport(OdGiViewportDraw* draw) {
  if (!file()) return false;
  try {
    OdBrepRendererImpl* renderer = boundRenderer();
    renderer->enableCache();
    return renderer->drawViewDependent(draw);
  } catch (...) {
    return false;
  }
}

void OdModelerGeometryImpl::applyTransform(const OdGeMatrix3d& xform) {
  // The model moves first, then the cached drawing is given the same matrix, so the cache is kept
  // rather than cleared.
  OdModelerGeometryNRImpl::applyTransform(xform);
  try {
    m_renderer.transformCache(xform);
  } catch (...) {
  }
}
