/*
 * Draws one B-rep by the first matching request and counts what had to be left out. The B-rep, the
 * settings and the resolver are borrowed pointers set beforehand; the tessellation cache is owned
 * here. Shaded drawing hands that cache on to be filled while caching is enabled,
 * drawViewDependent takes silhouettes from it or has it filled first, and transformCache applies a
 * matrix to whatever it holds.
 */
#include "modeler/render/OdBrepRenderer.h"
#include "modeler/render/wrCacheSilhouettes.h"
#include "modeler/render/wrDrawBrep.h"
#include "modeler/render/wrEdgeDrawing.h"
#include "modeler/render/wrRenderBrep.h"

OdBrBrep* OdBrepRendererImpl::setBrep(OdBrBrep* brep) {
  m_brep = brep;
  return brep;
}

OdBrepRendererImpl::~OdBrepRendererImpl() = default;

void OdBrepRendererImpl::disableCache(bool deleteCache) {
  m_cacheEnabled = false;
  if (deleteCache) m_cache.reset();
}

OdMaterialResolver* OdBrepRendererImpl::setMaterialResolver(OdMaterialResolver* resolver) {
  m_materialResolver = resolver;
  return resolver;
}

bool OdBrepRendererImpl::draw(OdGiCommonDraw* drawObject, std::uint32_t flags,
                              const OdBrepIsolineCounts* counts) {
  return drawWithResult(drawObject, flags, counts).handled;
}

OdBrepDrawResult OdBrepRendererImpl::drawWithResult(OdGiCommonDraw* drawObject, std::uint32_t flags,
                                                    const OdBrepIsolineCounts* counts) {
  OdBrepDrawResult result;
  if (flags == 0 || !m_brep || m_brep->isNull()) {
    result.handled = true;
    return result;
  }
  if (flags & kBrepDrawShaded) {
    // Stays declared for as long as settings is used, since settings may refer to it when no
    // render settings were given.
    wrRenderSettings defaults;
    const wrRenderSettings& settings =
        m_settings ? *m_settings : wrRenderSettingsDefaults(defaults);
    // With caching off a null goes in, so a cache kept from an earlier drawing stays as it is.
    wrRenderBrep shaded(settings, m_materialResolver, m_cacheEnabled ? &m_cache : nullptr);
    const wrShadedFacesResult faces = shaded.renderFaces(*m_brep, drawObject);
    result.undrawnEdges = wrDrawFreeEdges(*m_brep, drawObject);
    // The faces left unshaded show their edges and isolines instead, as in wireframe, so that
    // the solid is still seen whole.
    result.unshadedFaces = int(faces.unshadedFaces.size());
    // Without a draw object the unshaded faces are still counted, but nothing is drawn in their
    // place.
    if (!faces.unshadedFaces.empty() && drawObject) {
      result.undrawnEdges += wrDrawEdgesOfFaces(*m_brep, drawObject, faces.unshadedFaces);
      const auto count = std::int32_t(drawObject->isolineCount());
      wrDrawBrep wires(count, count, false, m_settings && m_settings->nurbsPlainInversion != 0);
      result.facesWithoutIsolines =
          wires.drawWires(*m_brep, drawObject, &faces.unshadedFaces).total();
    }
  } else if (flags & (kBrepDrawIsolineCounts | kBrepDrawWireframe)) {
    const bool plainInversion = m_settings && m_settings->nurbsPlainInversion != 0;
    const bool explicitPair = (flags & kBrepDrawIsolineCounts) != 0;
    std::int32_t first = 0, second = 0;
    // The pair flag without counts falls back to the draw object's own count for both directions,
    // and without a draw object both stay 0; explicitPair is true either way.
    if (explicitPair && counts) {
      first = counts->first;
      second = counts->second;
    } else if (drawObject) {
      first = std::int32_t(drawObject->isolineCount());
      second = std::int32_t(drawObject->isolineCount());
    }
    wrDrawBrep wires(first, second, explicitPair, plainInversion);
    result.facesWithoutIsolines = wires.drawWires(*m_brep, drawObject).total();
  } else if (flags & kBrepDrawFaceEdges) {
    result.undrawnEdges = wrDrawEdgesMode8(*m_brep, drawObject);
  } else if (flags & kBrepDrawAllEdges) {
    result.undrawnEdges = wrDrawAllEdges(*m_brep, drawObject);
  } else {
    return result;
  }
  result.handled = true;
  return result;
}

bool OdBrepRendererImpl::drawViewDependent(OdGiViewportDraw* viewportDraw) {
  if (!viewportDraw) return false;
  if (!m_cache && m_brep && !m_brep->isNull()) {
    // Tessellated here without drawing, so that the silhouettes have a mesh to come from.
    wrRenderSettings defaults;
    const wrRenderSettings& settings =
        m_settings ? *m_settings : wrRenderSettingsDefaults(defaults);
    wrRenderBrep shaded(settings, m_materialResolver, &m_cache);
    shaded.renderFaces(*m_brep, nullptr);
  }
  // Still null when there is no usable B-rep or when tessellating left no cache.
  if (!m_cache) return false;
  // A destructor does the dropping so that the cache also goes when drawing the silhouettes
  // throws. It reads m_cacheEnabled at that moment, not when the guard is made.
  struct DropUnlessEnabled {
    OdBrepRendererImpl& renderer;
    ~DropUnlessEnabled() {
      if (!renderer.m_cacheEnabled) renderer.m_cache.reset();
    }
  } dropAfterwards{*this};
  wrDrawCacheSilhouettes(*m_cache, *viewportDraw);
  return true;
}

void OdBrepRendererImpl::transformCache(const OdGeMatrix3d& matrix) {
  if (m_cache) m_cache->transform(matrix, false);
}
