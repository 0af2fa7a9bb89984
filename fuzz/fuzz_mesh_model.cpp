// Fuzzes the mesh converter: vertices on a small grid (so that faces share corners and edges)
// or anywhere (huge, tiny, not numbers), face lists of any counts and indices, edge lists,
// and the faces named for colours and materials, made into a body for a solid and for a
// surface; a body made is checked empty on failure, else walked, drawn and written back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "fuzz/FuzzReader.h"
#include "fuzz/SolidDrawFuzz.h"
#include "fuzz/SolidModelFuzz.h"
#include "modeler/model/topology/MeshConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Reader in{data, size};
  const auto flags = in.take<std::uint8_t>();
  const std::size_t vertexCount = in.take<std::uint8_t>() % 48;
  std::vector<OdGePoint3d> vertices;
  for (std::size_t i = 0; i < vertexCount; ++i) {
    if (flags & 0x80) {
      vertices.emplace_back(in.take<double>(), in.take<double>(), in.take<double>());
    } else {
      // A 5 x 5 x 5 grid, slightly bent by the high bits so that faces come out of their plane.
      const auto v = in.take<std::uint16_t>();
      const unsigned g = v & 0x0FFFu;
      vertices.emplace_back(g % 5, (g / 5) % 5, (g / 25) % 5 + ((v >> 12) & 1) * 0.25);
    }
  }
  std::vector<std::int32_t> faces, edges, colorFaces, materialFaces;
  const std::size_t faceWords = in.take<std::uint8_t>();
  for (std::size_t i = 0; i < faceWords && !in.empty(); ++i)
    faces.push_back(flags & 0x40 ? in.take<std::int32_t>() : std::int32_t(in.take<std::int8_t>()));
  const std::size_t edgeWords = in.take<std::uint8_t>() % 32;
  for (std::size_t i = 0; i < edgeWords; ++i) edges.push_back(in.take<std::int8_t>());
  const std::size_t named = in.take<std::uint8_t>() % 8;
  for (std::size_t i = 0; i < named; ++i) colorFaces.push_back(in.take<std::uint8_t>() % 16);
  for (std::size_t i = 0; i < named; ++i) materialFaces.push_back(in.take<std::uint8_t>() % 16);
  std::vector<ACIS::FaceAttributeRecord> records(in.take<std::uint8_t>() % 24);
  for (auto& record : records) {
    record.trueColor = in.take<std::uint32_t>();
    record.colorIndex = in.take<std::uint16_t>();
    record.colorKinds = in.take<std::uint8_t>();
    record.material = in.take<std::uint64_t>();
  }
  for (const bool notSolid : {false, true}) {
    ACIS::File file;
    std::vector<std::int32_t> meshEdges = edges;
    const int result =
        file.meshToBody(vertices, meshEdges, faces, colorFaces, materialFaces, records, notSolid);
    if (result != 0) {
      fuzzing::require(file.recordCount() == 0);
      continue;
    }
    solidfuzz::walkModel(file);
    solidfuzz::drawModel(file);
    solidfuzz::roundTrip(file);
    // Nothing of a body the converter made is kept from the data: its SAT reads back too.
    const std::string sat = solidfuzz::writeModelBytes(file, ACIS::kTypeWordSat);
    fuzzing::require(!sat.empty() && solidfuzz::readModelBytes(sat) != nullptr);
  }
  return 0;
}
