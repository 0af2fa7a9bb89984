// With KESTRIX_WRITE_FUZZ_SEEDS set to a folder, the models these tests read are also saved
// there as seeds of the solid model fuzzers: <folder>/fuzz_sat_model/*.sat and
// <folder>/fuzz_sab_model/*.sab (committed in fuzz/seeds/).
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"
#include "tests/modelermodel/ProceduralModelTexts.h"
#include "tests/modelermodel/SplineSurfaceFixtures.h"

namespace {

using namespace ACIS;

TEST(AcisFuzzSeeds, TheTestModelsReadAndWriteInBothForms) {
  std::vector<std::pair<std::string, std::unique_ptr<File>>> models;
  models.emplace_back("region",
                      acistest::readModel(acistest::satHeader() + acistest::kRegionRecords));
  models.emplace_back("cone", acistest::readModel(acistest::satHeader() + acistest::kConeRecords));
  models.emplace_back("surfaces",
                      acistest::readModel(acistest::satHeader() + acistest::kSurfaceRecords));
  models.emplace_back("unknown",
                      acistest::readModel(acistest::satHeader() + acistest::kUnknownRecords));
  models.emplace_back("attributes",
                      acistest::readModel(acistest::satHeader() + acistest::kAttributeRecords));
  models.emplace_back(
      "intcurves", acistest::readModel(acistest::satHeader() + acistest::kIntcurveSubtypeRecords));
  models.emplace_back("blends", acistest::readModel(splinetest::blendAndSweptSurfaceRecords()));
  models.emplace_back("blendface", acistest::readModel(splinetest::cornerBlendFaceBody()));
  // The sphere and the frustum to an apex reach the NURBS forms and the cone's parameter box.
  for (const char* name : {"box", "wedge", "apple", "sphere", "apex"}) {
    auto file = std::make_unique<File>();
    if (std::string(name) == "box") file->buildBox(1, 2, 3);
    if (std::string(name) == "wedge") file->buildWedge(1, 2, 3);
    if (std::string(name) == "apple") file->buildTorus(1, 2);
    if (std::string(name) == "sphere") file->buildSphere(2);
    if (std::string(name) == "apex") file->buildFrustum(3, 1, 1, 0);
    models.emplace_back(name, std::move(file));
  }
  for (auto& [name, text] : proceduraltest::proceduralSeedModels())
    models.emplace_back(name, acistest::readModel(text));
  const char* folder = std::getenv("KESTRIX_WRITE_FUZZ_SEEDS");
  for (auto& [name, model] : models) {
    ASSERT_TRUE(model) << name;
    for (std::uint32_t version : {700u, 21800u}) {
      const std::string sat = acistest::writeModel(*model, kTypeWordSat | version);
      const std::string sab = acistest::writeModel(*model, kTypeWordSab | version);
      // A failed write reads back as an empty model: compare with the writer's failure text.
      EXPECT_NE(sat, "<write failed>") << name;
      EXPECT_NE(sab, "<write failed>") << name;
      EXPECT_TRUE(acistest::readModel(sat)) << name;
      EXPECT_TRUE(acistest::readModel(sab)) << name;
      if (!folder) continue;
      const std::filesystem::path root(folder);
      std::filesystem::create_directories(root / "fuzz_sat_model");
      std::filesystem::create_directories(root / "fuzz_sab_model");
      const std::string stem = name + "_" + std::to_string(version);
      std::ofstream(root / "fuzz_sat_model" / (stem + ".sat"), std::ios::binary) << sat;
      std::ofstream(root / "fuzz_sab_model" / (stem + ".sab"), std::ios::binary) << sab;
    }
  }
}

}  // namespace
