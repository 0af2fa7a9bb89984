/*
 * Decides whether a stored tessellation can be reused and, if so, draws it again from its elements
 * alone. Elements are copied in by append, trimmed there, and later drawn by replay in list order,
 * sharing one scratch record sized before the loop. Placement lives in a single matrix that reset
 * returns to identity and transform multiplies up, so the stored points need no rewriting when the
 * body moves.
 */
#include "modeler/render/wrRenderCache.h"
#include <algorithm>
#include "modeler/render/wrTraitsGuards.h"

bool wrRenderCache::isValidFor(const wrRenderSettings& s) const {
  const wrRenderSettings& m = m_settings;
  return m.tessellationLimit == s.tessellationLimit && m.maxEdgeLength == s.maxEdgeLength &&
         m.maxAngle == s.maxAngle && m.surfaceDeviation == s.surfaceDeviation &&
         m.reservedDeviation == s.reservedDeviation &&
         m.nurbsKnotDivisions == s.nurbsKnotDivisions && m.edgeSampleCount == s.edgeSampleCount;
}

void wrRenderCache::reset() {
  m_elements.clear();
  m_matrix.setToIdentity();
  m_edgeSamplingFailed = false;
}

void wrRenderCache::append(const wrRenderCacheElement& element) {
  m_elements.push_back(element);
  // Trimming the stored copy leaves the capacity of the caller's element alone.
  m_elements.back().shrink();
}

void wrRenderCache::reserveScratch(wrReplayScratch& scratch) const {
  std::size_t edges = 0, faceList = 0, faces = 0;
  for (const wrRenderCacheElement& e : m_elements) {
    edges = std::max(edges, e.edgeFlags.unpackedCount());
    const std::size_t n = e.triangles.entryCount();
    // A face list holds four integers per triangle: 12 vertex numbers are 4 triangles and need 12
    // + 4 = 16 entries.
    faceList = std::max(faceList, n + n / 3);
    faces = std::max(faces, n / 3);
  }
  scratch.edgeBytes.reserve(edges);
  scratch.faceList.reserve(faceList);
  scratch.faceNormals.reserve(faces);
}

void wrRenderCache::replay(OdGiCommonDraw& drawObject) const {
  AutoModelTransform placed(m_matrix, &drawObject.plainGeometry());
  AutoMaterial material(&drawObject);
  wrReplayScratch scratch;
  reserveScratch(scratch);
  OdGiSubEntityTraits& traits = drawObject.entityTraits();
  for (const wrRenderCacheElement& e : m_elements) {
    AutoColor color(e.color, traits);
    // Assigned even when the element has no mapper: the null clears the one the previous element
    // set. The pointer refers to the mapper inside the element, not to a temporary.
    traits.assignMapper(e.mapper ? &*e.mapper : nullptr);
    traits.assignMaterial(e.material);
    traits.assignSelectionMarker(e.marker);
    e.replay(drawObject, scratch);
  }
}

void wrRenderCache::transform(const OdGeMatrix3d& m, bool matrixOnly) {
  // The new transform goes on the left so that it acts after the existing placement: with a shift
  // of 5 stored and a scaling by 2 passed in, x = 1 becomes (1 + 5) * 2 = 12, not 7.
  m_matrix = m * m_matrix;
  if (matrixOnly) return;
  for (wrRenderCacheElement& e : m_elements)
    if (e.mapper) e.mapper->setTransform(m * e.mapper->transform());
}
