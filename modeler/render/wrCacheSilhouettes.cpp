#include "modeler/render/wrCacheSilhouettes.h"
#include <cmath>
#include "modeler/render/wrRenderCache.h"
#include "modeler/render/wrTraitsGuards.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr double kNearZero = 1e-8;

// The normal of triangle t; a planar face's one normal stands for all its triangles.
const OdGeVector3d& normalOf(const wrRenderCacheElement& e, std::size_t t) {
  if (e.triangleNormals.size() == 1) return e.triangleNormals.front();
  if (t >= e.triangleNormals.size()) throw OdError_InvalidIndex();
  return e.triangleNormals[t];
}

const OdGePoint3d& vertexOf(const wrRenderCacheElement& e, std::size_t entry) {
  const std::uint32_t v = e.triangles.entry(entry);
  if (v >= e.vertices.size()) throw OdError_InvalidIndex();
  return e.vertices[v];
}

// J and K are the view direction's products with the normals on the two sides.
bool isSilhouette(double j, double k) {
  const bool jZero = std::fabs(j) <= kNearZero, kZero = std::fabs(k) <= kNearZero;
  if (!jZero && !kZero) return (j < 0) != (k < 0);
  if (jZero && !kZero) return k < 0;
  if (kZero && !jZero) return j < 0;
  return false;
}

// Whether triangle `other` lists the shared edge back towards triangle t as a silhouette
// candidate too: then the edge is tested, with the same outcome, from whichever of the two
// triangles comes first, and drawn once.
bool listedFromOtherSide(const wrRenderCacheElement& e, std::size_t other, std::size_t t) {
  for (std::size_t k = 0; k < 3; ++k) {
    const std::size_t edge = 3 * other + k;
    if (e.neighbours.entry(edge) == t + 1 && e.edgeFlag(edge) == silhouetteEdgeVisibility)
      return true;
  }
  return false;
}

void drawElementSilhouettes(wrRenderCacheElement& e, const OdGeVector3d& dir,
                            OdGiViewportDraw& draw) {
  e.computeTriangleNormals(false);
  const std::size_t triangles = e.triangleCount();
  OdGiSubEntityTraits& traits = draw.entityTraits();
  for (std::size_t t = 0; t < triangles; ++t) {
    for (std::size_t j = 0; j < 3; ++j) {
      const std::size_t edge = 3 * t + j;
      if (e.edgeFlag(edge) != silhouetteEdgeVisibility) continue;
      const std::uint32_t across = e.neighbours.entry(edge);
      if (across == 0) continue;
      const std::size_t other = across - 1;
      if (other >= triangles) throw OdError_InvalidIndex();
      if (other < t && listedFromOtherSide(e, other, t)) continue;
      const OdGeVector3d& n1 = normalOf(e, t);
      const OdGeVector3d& n2 = normalOf(e, other);
      if (n1.isZeroLength() || n2.isZeroLength()) continue;
      if (!isSilhouette(dir.dotProduct(n1), dir.dotProduct(n2))) continue;
      const OdGePoint3d segment[2] = {vertexOf(e, edge), vertexOf(e, 3 * t + (j + 1) % 3)};
      AutoColor color(e.color, traits);
      traits.assignSelectionMarker(e.marker);
      draw.plainGeometry().drawPolyline(2, segment, nullptr, -1);
    }
  }
}

}  // namespace

void wrDrawCacheSilhouettes(wrRenderCache& cache, OdGiViewportDraw& viewportDraw) {
  OdGeVector3d dir = viewportDraw.viewportInfo().viewDirection();
  AutoModelTransform placed(cache.matrix(), &viewportDraw.plainGeometry());
  // Only the linear part: a direction has no position.
  dir.transformBy(viewportDraw.viewportGeometry().worldToModelMatrix());
  for (wrRenderCacheElement& e : cache.elements()) drawElementSilhouettes(e, dir, viewportDraw);
}
