// Per-vertex attributes that travel with a loop through clipping: where a cut creates a
// vertex, its colour, normal and texture coordinates are interpolated from the edge it lies
// on, and its source ids tell which original edge it came from (the section collector finds
// the edges a cut made by the ids they do not share with the original outline).
#pragma once

#include <array>
#include <cstdint>
#include "platform/ge/OdGeVector3d.h"

namespace ExClip {

enum ClipVertexAttrsFlag : std::uint32_t {
  kClipAttrsNormal = 0x10,
  kClipAttrsColor = 0x20,
  kClipAttrsTexture = 0x40,
};

struct ClipVertexAttrs {
  std::int32_t id = -1;
  std::int32_t idA = -1;  // source ids, -1 for none
  std::int32_t idB = -1;
  std::uint32_t flags = 0;
  std::array<float, 4> color{0, 0, 0, 0};
  OdGeVector3d normal;
  std::array<double, 3> texture{0, 0, 0};

  // The attributes of a vertex at fraction t from p to q: the id that the edge's two ends
  // share (the edge's own id) and the interpolated parts that p carries.
  static ClipVertexAttrs interpolate(const ClipVertexAttrs& p, const ClipVertexAttrs& q, double t);
};

}  // namespace ExClip
