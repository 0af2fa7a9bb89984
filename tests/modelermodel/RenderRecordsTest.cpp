// Render entities, shaders and the render attribute: kept and written back in SAT and SAB.
#include <gtest/gtest.h>
#include "modeler/model/records/RenderRecords.h"
#include "tests/modelermodel/ProceduralModelTexts.h"

namespace {

using namespace ACIS;
using namespace proceduraltest;
using acistest::readModel;

std::string counted(const std::string& text) {
  return "@" + std::to_string(text.size()) + " " + text;
}

// Each kind's parameters with values of their own, as the kind writes them.
struct KindCase {
  const char* name;
  std::vector<std::pair<const char*, int>> parameters;
};

const KindCase kKinds[] = {
    {"none", {}},
    {"chrome", {{"base color", -4}, {"vector", -5}, {"mix", -2}}},
    {"chrome 2D",
     {{"ambient factor", -2},
      {"diffuse factor", -2},
      {"specular factor", -2},
      {"chrome factor", -2},
      {"roughness", -2}}},
    {"plain", {{"color", -4}}},
    {"distant",
     {{"intensity", -2},
      {"color", -4},
      {"location", -5},
      {"to", -5},
      {"shadows", -6},
      {"shadow resolution", -1},
      {"shadow quality", -1},
      {"shadow softness", -2}}},
    {"mirror",
     {{"ambient factor", -2},
      {"diffuse factor", -2},
      {"specular factor", -2},
      {"mirror factor", -2},
      {"roughness", -2}}},
    {"phong",
     {{"ambient factor", -2},
      {"diffuse factor", -2},
      {"specular factor", -2},
      {"exponent", -2},
      {"specular color", -4}}},
    {"wrapped checker", {{"size", -2}, {"odd color", -4}, {"even color", -4}}},
    {"marble",
     {{"scale", -2},
      {"detail", -1},
      {"ground color", -4},
      {"vein color", -4},
      {"vein contrast", -2},
      {"grain", -2},
      {"grain scale", -2}}},
    {"simple wood",
     {{"scale", -2},
      {"light wood color", -4},
      {"dark wood color", -4},
      {"point on axis", -5},
      {"axis direction", -5},
      {"noise", -2}}},
};

std::string shaderText(const KindCase& kind) {
  std::string text = counted(kind.name);
  int next = 1;
  for (const auto& [name, code] : kind.parameters) {
    text += " " + counted(name) + " " + std::to_string(code);
    for (int i = 0; i < (code == -4 || code == -5 ? 3 : 1); ++i)
      text += " " + std::to_string(next++);
  }
  return text;
}

std::string model(const std::string& records, int version = 700) {
  return acistest::satHeader(version) + records +
         (version >= 21800 ? "End-of-ASM-data \r\n" : "End-of-ACIS-data \r\n");
}

TEST(RenderRecords, EveryShaderKindKeepsItsParameters) {
  for (const KindCase& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    for (int version : {700, 21800}) {
      auto file = roundTripModel(
          model("rh_light-rh_entity $-1 -1 3 " + shaderText(kind) + " #\r\n", version), version);
      ASSERT_TRUE(file);
      auto* light = firstRecord<RH_Light>(*file);
      ASSERT_TRUE(light && light->shader());
      EXPECT_EQ(light->shader()->parameterCount(), kind.parameters.size());
      if (!kind.parameters.empty()) {
        EXPECT_EQ(light->shader()->values(0)[0], 1.0);
      }
    }
  }
}

TEST(RenderRecords, AMaterialAndARenderAttributeOnABody) {
  const std::string records =
      "body $1 -1 $-1 $-1 $-1 $-1 #\r\n"
      "render-rbase-attrib $-1 -1 $-1 $-1 $0 $2 $3 7 2 1 0 0 0 1 0 0 0 1 5 6 7 2 no_rotate "
      "no_reflect no_shear #\r\n"
      "rh_material-rh_entity $-1 -1 0 " +
      shaderText(kKinds[3]) + " " + shaderText(kKinds[6]) + " " + shaderText(kKinds[0]) + " " +
      shaderText(kKinds[9]) +
      " #\r\n"
      "rh_background-rh_entity $-1 -1 1 " +
      shaderText(kKinds[7]) + " #\r\n";
  // (SAB gives the transform a literal section of its own.)
  {
    auto file = roundTripModel(model(records), 700);
    ASSERT_TRUE(file);
    auto* render = firstRecord<RBase_attached_render>(*file);
    ASSERT_TRUE(render);
    EXPECT_TRUE(dynamic_cast<RH_Material*>(render->first()));
    auto* material = firstRecord<RH_Material>(*file);
    ASSERT_TRUE(material && material->shader(3));
    EXPECT_EQ(material->shader(3)->definitionName(0), "simple wood");
  }
  // Without a transform count there is no transform.
  EXPECT_TRUE(roundTripModel(model("body $1 -1 $-1 $-1 $-1 $-1 #\r\n"
                                   "render-rbase-attrib $-1 -1 $-1 $-1 $0 $-1 $-1 0 0 #\r\n"),
                             700));
}

TEST(RenderRecords, ShaderNamesAndCodes) {
  // Names are compared with their case.
  EXPECT_FALSE(readModel(model("rh_light-rh_entity $-1 -1 0 @5 Plain @5 color -4 1 2 3 #\r\n")));
  // A chrome entry goes by its type code, whatever its name.
  auto chrome = readModel(
      model("rh_light-rh_entity $-1 -1 0 @6 chrome @3 odd -2 0.5 @3 odd -9 @3 odd -9 #\r\n"));
  ASSERT_TRUE(chrome);
  EXPECT_EQ(firstRecord<RH_Light>(*chrome)->shader()->values(2)[0], 0.5);
  // Other kinds go by the name, ignoring case; an unknown name reads no values.
  auto phong = readModel(model(
      "rh_light-rh_entity $-1 -1 0 @5 phong @8 EXPONENT -2 8 @3 odd -2 @3 odd -2 @3 odd -2 @3 "
      "odd -2 #\r\n"));
  ASSERT_TRUE(phong);
  EXPECT_EQ(firstRecord<RH_Light>(*phong)->shader()->values(3)[0], 8.0);
}

}  // namespace
