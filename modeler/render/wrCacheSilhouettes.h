// The outline of a cached mesh for one view: every edge marked as lying inside a smooth surface
// whose two triangles turn to opposite sides of the view direction. The triangles' normals stay
// in the B-rep's own coordinates; the view direction is taken into them instead, through the
// inverse of the model transform in force, which keeps the test right under any invertible
// transform, mirrors and unequal scales included.
#pragma once

#include "gi/OdGiCommonDraw.h"

class wrRenderCache;

// Draws each silhouette edge once, as a two-point polyline with its face's colour and marker,
// under the cache's matrix. Elements without triangle normals get them first. An edge flag,
// neighbour or vertex number outside the element's arrays raises OdError_InvalidIndex.
void wrDrawCacheSilhouettes(wrRenderCache& cache, OdGiViewportDraw& viewportDraw);
