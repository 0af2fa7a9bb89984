// The tessellation settings every B-rep renderer reads. The modeler entities keep one global
// record, hand its address to each renderer and may change it between drawings; the renderer
// never writes the caller's record. Without one, a drawing call uses a record of its own filled
// with these defaults.
#pragma once

#include <cstdint>

struct wrRenderSettings {
  // Copied and compared by the render cache; not otherwise read here.
  std::int32_t tessellationLimit = 10000;
  // Longest triangle side in model units; 0 means no limit.
  double maxEdgeLength = 0.0;
  // Degrees between neighbouring grid lines of curved surfaces; 0 means no limit.
  double maxAngle = 15.0;
  // Flatness bound of the cell subdivision.
  double surfaceDeviation = 0.0;
  // Copied and compared by the render cache; not otherwise read here.
  double reservedDeviation = 0.0;
  // A NURBS knot span is divided into this many plus one steps.
  std::int16_t nurbsKnotDivisions = 2;
  // Samples for edges whose faces set no step limit: 0 the curve's own sampling, n gives
  // max(n, 6).
  std::int32_t edgeSampleCount = 0;
  // When set, the facet-resolution setter of the modeler stores its derived angle in maxAngle.
  std::uint8_t facetResolutionApplied = 0;
  // Handed to the wire drawer and read by the NURBS surface adapter.
  std::uint8_t nurbsPlainInversion = 0;
  // The shaded path takes its cell-grid branch for NURBS faces.
  std::uint8_t nurbsGridFaces = 0;
};

// Sets every field of the record to its default and answers it.
wrRenderSettings& wrRenderSettingsDefaults(wrRenderSettings& settings);
