// The tessellator on the faces with holes of filled TrueType glyphs (DejaVu Sans), as the
// simplifier hands them over: each face's outline and holes as contours over the glyph's points
// in the plane of the text. The faces are taken once from the font; the loop triangulates all of
// them. Items per second are faces per second; the counters give the faces, their vertices and
// their holes.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>
#include "BenchTextContext.h"
#include "fonts/OdFontServicesModule.h"
#include "fonts/OdTrueTypeFont.h"
#include "gi/OdGiEmptyGeometry.h"
#include "platform/ge/OdGeTess2.h"
#include "platform/kernel/OdKernel.h"

namespace {

struct GlyphFace {
  std::vector<OdGePoint2d> points;
  std::vector<std::vector<std::int32_t>> contours;  // the outline, then its holes
};

// Keeps each drawn glyph's faces that have holes (a face is a positive count followed by the
// negative counts of its holes).
class FaceRecorder : public OdGiEmptyGeometry {
 public:
  std::vector<GlyphFace> faces;

  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData*, const OdGiFaceData*,
                 const OdGiVertexData*) override {
    std::vector<OdGePoint2d> points(static_cast<std::size_t>(numVertices));
    for (OdInt32 i = 0; i < numVertices; ++i)
      points[static_cast<std::size_t>(i)] = vertexList[i].convert2d();
    GlyphFace face;
    auto flush = [&] {
      if (face.contours.size() > 1) faces.push_back(face);
      face = GlyphFace{points, {}};
    };
    face.points = points;
    for (OdInt32 at = 0; at < faceListSize;) {
      const OdInt32 n = std::abs(faceList[at]);
      if (n == 0 || at + 1 + n > faceListSize) break;
      if (faceList[at] > 0) flush();
      face.contours.emplace_back(faceList + at + 1, faceList + at + 1 + n);
      at += 1 + n;
    }
    flush();
  }
};

void BM_GlyphFacesTriangulated(benchmark::State& state) {
  benchTextContext();
  OdFontPtr font = benchDejaVuSans(state);
  if (!font) return;
  FaceRecorder recorder;
  GlyphDrawProps props;
  OdGePoint2d advance;
  for (const char16_t* c =
           u"The quick brown fox jumps over the lazy dog 0123456789 (A+B)/2=C BDOPQR&%@";
       *c; ++c)
    font->drawCharacter(*c, advance, &recorder, props);
  if (recorder.faces.empty()) {
    state.SkipWithError("the face drew no glyph with a hole");
    return;
  }
  std::vector<OdGeTess2> tessellators(recorder.faces.size());
  double vertices = 0, holes = 0;
  for (std::size_t i = 0; i < recorder.faces.size(); ++i) {
    const GlyphFace& face = recorder.faces[i];
    tessellators[i].setPoints(face.points.data(), static_cast<unsigned>(face.points.size()));
    for (const auto& contour : face.contours) {
      tessellators[i].addContour(contour.data(), static_cast<unsigned>(contour.size()));
      vertices += static_cast<double>(contour.size());
    }
    holes += static_cast<double>(face.contours.size() - 1);
  }
  std::vector<OdGeTess2::Triangle> triangles;
  std::int64_t faces = 0;
  for (auto _ : state) {
    for (OdGeTess2& tess : tessellators) {
      tess.triangulate(triangles);
      benchmark::DoNotOptimize(triangles.data());
    }
    faces += static_cast<std::int64_t>(tessellators.size());
  }
  state.SetItemsProcessed(faces);
  state.counters["faces"] = static_cast<double>(tessellators.size());
  state.counters["vertices"] = vertices;
  state.counters["holes"] = holes;
}
BENCHMARK(BM_GlyphFacesTriangulated);

}  // namespace
