/*
 * Blends the attributes of an edge's two ends into those of a new vertex between them.
 */
#include "gi/clipengine/ClipVertexAttrs.h"
#include <cmath>

namespace ExClip {

ClipVertexAttrs ClipVertexAttrs::interpolate(const ClipVertexAttrs& p, const ClipVertexAttrs& q,
                                             double t) {
  ClipVertexAttrs n;
  // p.idA is tried first, so it wins when both ids are shared. Ends (3, 4) and (4, 5) give 4; with
  // no shared id, idA stays -1.
  for (std::int32_t id : {p.idA, p.idB}) {
    if (id != -1 && (id == q.idA || id == q.idB)) {
      n.idA = id;
      break;
    }
  }
  if (p.flags & kClipAttrsColor) {
    for (std::size_t i = 0; i < 4; ++i)
      n.color[i] = static_cast<float>(p.color[i] + t * (q.color[i] - p.color[i]));
    n.flags |= kClipAttrsColor;
  }
  if (p.flags & kClipAttrsNormal) {
    OdGeVector3d v = p.normal + (q.normal - p.normal) * t;
    const double len = std::sqrt(v.lengthSqrd());
    // Opposite normals can cancel to zero length at t = 0.5, and then the vector is kept
    // undivided.
    if (len > 1e-300) v = v / len;
    n.normal = v;
    n.flags |= kClipAttrsNormal;
  }
  if (p.flags & kClipAttrsTexture) {
    for (std::size_t i = 0; i < 3; ++i)
      n.texture[i] = p.texture[i] + t * (q.texture[i] - p.texture[i]);
    n.flags |= kClipAttrsTexture;
  }
  return n;
}

}  // namespace ExClip
