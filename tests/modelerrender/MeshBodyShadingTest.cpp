// Bodies converted from meshes, drawn shaded: their planar faces have edges without parameter
// curves, so every sample of every edge is inverted on each face it bounds, and a body of
// thousands of small faces must still be shaded whole.
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/MeshConverter.h"
#include "modeler/render/OdBrepRenderer.h"
#include "tests/modelerrender/CacheRecordingDraw.h"

namespace {

using rendertest::CacheRecordingDraw;

// A sphere of `slices` around its axis and `stacks` from pole to pole as a mesh: triangles at
// the poles, quadrilaterals between (each planar), counter-clockwise seen from outside.
struct FacetedSphere {
  std::vector<OdGePoint3d> vertices;
  std::vector<std::int32_t> faces;
  int faceCount = 0;
};

FacetedSphere facetedSphere(int slices, int stacks, double radius) {
  FacetedSphere sphere;
  sphere.vertices.emplace_back(0, 0, radius);
  for (int k = 1; k < stacks; ++k) {
    const double polar = std::numbers::pi * k / stacks;
    for (int j = 0; j < slices; ++j) {
      const double around = 2.0 * std::numbers::pi * j / slices;
      sphere.vertices.emplace_back(radius * std::sin(polar) * std::cos(around),
                                   radius * std::sin(polar) * std::sin(around),
                                   radius * std::cos(polar));
    }
  }
  const std::int32_t south = std::int32_t(sphere.vertices.size());
  sphere.vertices.emplace_back(0, 0, -radius);
  const auto ring = [&](int k, int j) { return std::int32_t(1 + (k - 1) * slices + j % slices); };
  const auto add = [&](std::initializer_list<std::int32_t> corners) {
    sphere.faces.push_back(std::int32_t(corners.size()));
    sphere.faces.insert(sphere.faces.end(), corners);
    ++sphere.faceCount;
  };
  for (int j = 0; j < slices; ++j) {
    add({0, ring(1, j), ring(1, j + 1)});
    for (int k = 1; k + 1 < stacks; ++k)
      add({ring(k, j), ring(k + 1, j), ring(k + 1, j + 1), ring(k, j + 1)});
    add({ring(stacks - 1, j), south, ring(stacks - 1, j + 1)});
  }
  return sphere;
}

// The sphere of ezdxf's 128-face mesh and the larger ones of the hidden-line pictures, past
// the 256 faces that a bound of the whole B-rep alone shaded: every face is one shell.
TEST(MeshBodyShading, AFacetedSphereOfThousandsOfFacesIsShadedWhole) {
  for (const auto& [slices, stacks] : {std::pair{16, 8}, {24, 12}, {70, 34}}) {
    const FacetedSphere sphere = facetedSphere(slices, stacks, 10.0);
    SCOPED_TRACE(sphere.faceCount);
    ACIS::File file;
    std::vector<std::int32_t> edges;
    ASSERT_EQ(file.meshToBody(sphere.vertices, edges, sphere.faces, {}, {}, {}, false), 0);
    ASSERT_EQ(file.faceCount(), sphere.faceCount);
    OdBrBrep brep;
    brep.set(&file);
    OdBrepRendererImpl renderer;
    renderer.setBrep(&brep);
    OdStaticRxObject<CacheRecordingDraw> draw;
    const OdBrepDrawResult result = renderer.drawWithResult(&draw, kBrepDrawShaded, nullptr);
    EXPECT_EQ(result.unshadedFaces, 0);
    EXPECT_EQ(draw.geometry.shells.size(), std::size_t(sphere.faceCount));
    EXPECT_TRUE(draw.geometry.lines.empty()) << "no edge stands in for a face";
  }
}

}  // namespace
