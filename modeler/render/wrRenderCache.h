// The result of one shaded tessellation of a B-rep, kept by its renderer between drawings: one
// element per face written, in the order written, with the settings it was made with and the
// transform from the B-rep's own coordinates to those it is drawn in. Shaded drawing replays
// it while the settings hold; view-dependent drawing finds silhouettes in it; transforming the
// body transforms the cache's matrix, never its points.
#pragma once

#include <list>
#include "gi/OdGiCommonDraw.h"
#include "modeler/render/wrRenderCacheElement.h"
#include "modeler/render/wrRenderSettings.h"
#include "platform/ge/OdGeMatrix3d.h"

class wrRenderCache {
 public:
  using Elements = std::list<wrRenderCacheElement>;

  const Elements& elements() const { return m_elements; }
  // View-dependent drawing fills in the triangle normals an element lacks.
  Elements& elements() { return m_elements; }
  bool empty() const { return m_elements.empty(); }
  const wrRenderSettings& settings() const { return m_settings; }
  const OdGeMatrix3d& matrix() const { return m_matrix; }

  // The stored settings match in everything that changes a tessellation: the limits, the four
  // deviations and angles (exactly), the knot divisions and the edge sample count. The flag
  // bytes do not count.
  bool isValidFor(const wrRenderSettings& settings) const;
  // No elements, the identity matrix, no sampling failure; the settings stay.
  void reset();
  // The B-rep's edges could not be sampled with the stored settings (broken data, or more
  // samples than a B-rep's budget): drawing again with them would spend the same work to fail
  // the same way, so it draws the faces unshaded at once.
  void markEdgeSamplingFailed(const wrRenderSettings& settings) {
    reset();
    m_settings = settings;
    m_edgeSamplingFailed = true;
  }
  bool edgeSamplingFailedFor(const wrRenderSettings& settings) const {
    return m_edgeSamplingFailed && isValidFor(settings);
  }
  void stampSettings(const wrRenderSettings& settings) { m_settings = settings; }
  // A copy of the element, cut to its used length; later changes to `element` do not reach it.
  void append(const wrRenderCacheElement& element);

  // Draws every element as a shell with its colour, mapper, material and marker, under the
  // cache's matrix. Colour, material, mapper and model transform are put back afterwards, also
  // when a draw call throws; the marker keeps the last element's.
  void replay(OdGiCommonDraw& drawObject) const;
  // Raises the scratch capacities to what the largest element needs.
  void reserveScratch(wrReplayScratch& scratch) const;
  // The matrix becomes `m` after it; unless `matrixOnly`, every element's mapper transform too.
  void transform(const OdGeMatrix3d& m, bool matrixOnly);

 private:
  Elements m_elements;
  wrRenderSettings m_settings;
  OdGeMatrix3d m_matrix;
  bool m_edgeSamplingFailed = false;
};
