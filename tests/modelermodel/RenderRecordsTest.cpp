// Render entities, shaders and the render attribute: kept and written back in SAT and SAB.
#include <gtest/gtest.h>
#include "modeler/model/records/RenderRecords.h"
#include "tests/modelermodel/ProceduralModelTexts.h"

namespace {

using namespace ACIS;
using namespace proceduraltest;
using acistest::readModel;

// Each kind's shader as a file gives it: the counted name, then each parameter's counted name,
// type code and values (three for a colour or a vector, -4 and -5, one otherwise), numbered
// from 1; and how many parameters the kind has.
struct KindCase {
  std::string text;
  std::size_t parameters;
};

const KindCase kKinds[] = {
    {"@4 none", 0},
    {"@6 chrome @10 base color -4 1 2 3 @6 vector -5 4 5 6 @3 mix -2 7", 3},
    {"@9 chrome 2D @14 ambient factor -2 1 @14 diffuse factor -2 2 @15 specular factor -2 3 "
     "@13 chrome factor -2 4 @9 roughness -2 5",
     5},
    {"@5 plain @5 color -4 1 2 3", 1},
    {"@7 distant @9 intensity -2 1 @5 color -4 2 3 4 @8 location -5 5 6 7 @2 to -5 8 9 10 "
     "@7 shadows -6 11 @17 shadow resolution -1 12 @14 shadow quality -1 13 "
     "@15 shadow softness -2 14",
     8},
    {"@6 mirror @14 ambient factor -2 1 @14 diffuse factor -2 2 @15 specular factor -2 3 "
     "@13 mirror factor -2 4 @9 roughness -2 5",
     5},
    {"@5 phong @14 ambient factor -2 1 @14 diffuse factor -2 2 @15 specular factor -2 3 "
     "@8 exponent -2 4 @14 specular color -4 5 6 7",
     5},
    {"@15 wrapped checker @4 size -2 1 @9 odd color -4 2 3 4 @10 even color -4 5 6 7", 3},
    {"@6 marble @5 scale -2 1 @6 detail -1 2 @12 ground color -4 3 4 5 @10 vein color -4 6 7 8 "
     "@13 vein contrast -2 9 @5 grain -2 10 @11 grain scale -2 11",
     7},
    {"@11 simple wood @5 scale -2 1 @16 light wood color -4 2 3 4 @15 dark wood color -4 5 6 7 "
     "@13 point on axis -5 8 9 10 @14 axis direction -5 11 12 13 @5 noise -2 14",
     6},
};

std::string model(const std::string& records, int version = 700) {
  return acistest::satHeader(version) + records +
         (version >= 21800 ? "End-of-ASM-data \r\n" : "End-of-ACIS-data \r\n");
}

TEST(RenderRecords, EveryShaderKindKeepsItsParameters) {
  for (const KindCase& kind : kKinds) {
    SCOPED_TRACE(kind.text);
    for (int version : {700, 21800}) {
      auto file = roundTripModel(
          model("rh_light-rh_entity $-1 -1 3 " + kind.text + " #\r\n", version), version);
      ASSERT_TRUE(file);
      auto* light = firstRecord<RH_Light>(*file);
      ASSERT_TRUE(light && light->shader());
      EXPECT_EQ(light->shader()->parameterCount(), kind.parameters);
      if (kind.parameters > 0) {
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
      kKinds[3].text + " " + kKinds[6].text + " " + kKinds[0].text + " " + kKinds[9].text +
      " #\r\n"
      "rh_background-rh_entity $-1 -1 1 " +
      kKinds[7].text + " #\r\n";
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
