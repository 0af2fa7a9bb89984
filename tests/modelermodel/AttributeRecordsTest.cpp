// Colour, material, naming, tag, blend and refinement records: each reads its fields and
// writes them back in both forms; faces and edges answer and change their colours through
// their attribute chains.
#include <gtest/gtest.h>
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/records/AttribColour.h"
#include "modeler/model/records/AttribRecords.h"
#include "modeler/model/records/RefinementRecords.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::satRecords;
using acistest::writeModel;

const std::string kOwnerBody = "body $1 -1 $-1 $-1 $-1 $-1 #\r\n";

// Below version 200 the header has no strings and the body no history and no pattern.
std::string afterBody(const std::string& records, int version = 700) {
  if (version < 200)
    return std::to_string(version) + " 0 1 0 \r\nbody $1 $-1 $-1 $-1 #\r\n" + records +
           "End-of-ACIS-data \r\n";
  return acistest::satHeader(version) + kOwnerBody + records +
         (version >= 21800 ? "End-of-ASM-data \r\n" : "End-of-ACIS-data \r\n");
}

TEST(AttributeRecords, EachKindWritesBackWhatItReadInBothForms) {
  const char* const records[] = {
      "color-adesk-attrib $-1 -1 $-1 $-1 $0 252 #\r\n",
      "truecolor-adesk-attrib $-1 -1 $-1 $-1 $0 -1023410171 #\r\n",
      "material-adesk-attrib $-1 -1 $-1 $-1 $0 7 1 #\r\n",
      "materialmapper-adesk-attrib $-1 -1 $-1 $-1 $0 1 2 3 1 0 0 0.5 0 1 0 0 0 0 1 0 0 0 0 1 #\r\n",
      "Spline_Data-adesk-attrib $-1 -1 $-1 $-1 $0 2 0 0 0 1 2 3 0 0 1 1 0 0 0.5 #\r\n",
      "rgb_color-st-attrib $-1 -1 $-1 $-1 $0 1 0.5 0 #\r\n",
      "colour-tsl-attrib $-1 -1 $-1 $-1 $0 5 #\r\n",
      "entityId-bsi-attrib $-1 -1 $-1 $-1 $0 4 5 #\r\n",
      "named_attribute-st-attrib $-1 -1 $-1 $-1 $0 @4 name #\r\n",
      "id_attribute-st-attrib $-1 -1 $-1 $-1 $0 17 #\r\n",
      "display_attribute-st-attrib $-1 -1 $-1 $-1 $0 1 #\r\n",
      "ole_attribute-st-attrib $-1 -1 $-1 $-1 $0 #\r\n",
      "pid_name-sg-attrib $-1 -1 $-1 $-1 $0 @3 pid 9 1 2 #\r\n",
      "tag-sys-attrib $-1 -1 $-1 $-1 $0 origin_lost 12 #\r\n",
      "tag-sys-attrib $-1 -1 $-1 $-1 $0 origin_live $0 #\r\n",
      "vblend-blend-sys-attrib $-1 -1 $-1 $-1 $0 2.5 slope_continuous bl_v_auto_linear #\r\n",
      "vertedge-sys-attrib $-1 -1 $-1 $-1 $0 2 $0 $-1 #\r\n",
      "const_round-ffblend-blend-sys-attrib $-1 -1 $-1 $-1 $0 convex $-1 $-1 1 2 3 4 set free 5 "
      "6 cap null_surface 7 8 1.5 #\r\n",
      "const_chamfer-ffblend-blend-sys-attrib $-1 -1 $-1 $-1 $0 concave $-1 $-1 0 0 0 0 free set "
      "0 0 default plane 0 0 0 0 0 1 1 0 0 forward_v I I I I 0 0 1 2 #\r\n",
      "const_blend-ffblend-blend-sys-attrib $-1 -1 $-1 $-1 $0 smooth $-1 $-1 0 0 0 0 set set 0 0 "
      "roll_on null_surface 0 0 #\r\n",
      "const_round-const_blend-ffblend-blend-sys-attrib $-1 -1 $-1 $-1 $0 cusp $-1 $-1 0 0 0 0 set "
      "set 0 0 default null_surface 0 0 0.25 #\r\n",
      "vertex_template $-1 -1 3 4 5 6 #\r\n",
  };
  for (const char* record : records) {
    SCOPED_TRACE(record);
    auto model = readModel(afterBody(record));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->recordCount(), 3);
    EXPECT_EQ(model->recordAt(2)->unknownPart(), nullptr);
    const std::string expected = kOwnerBody + record + "End-of-ACIS-data \r\n";
    EXPECT_EQ(satRecords(writeModel(*model, kTypeWordSat | 700)), expected);
    // The id, display and rgb values go through SAB as SAT text in a literal section.
    auto fromSab = readModel(writeModel(*model, kTypeWordSab | 700));
    ASSERT_TRUE(fromSab);
    EXPECT_EQ(satRecords(writeModel(*fromSab, kTypeWordSat | 700)), expected);
  }
}

TEST(AttributeRecords, FieldsThatDependOnTheVersion) {
  // A colour index read as -1 is kept in 16 bits.
  auto color = readModel(afterBody("color-adesk-attrib $-1 -1 $-1 $-1 $0 -1 #\r\n"));
  ASSERT_TRUE(color);
  EXPECT_NE(writeModel(*color, kTypeWordSat | 700).find("$0 65535 #"), std::string::npos);
  // A vertex-edge entry gets the integer 2 below 21200 and writes it from there.
  auto vertedge = readModel(afterBody("vertedge-sys-attrib $-1 -1 $-1 $-1 $0 1 $0 #\r\n", 20800));
  ASSERT_TRUE(vertedge);
  EXPECT_NE(writeModel(*vertedge, kTypeWordSat | 21200).find("$1 1 $1 2 #"), std::string::npos);
  // A tag on a live origin names its record; a lost origin keeps an integer.
  auto live = readModel(afterBody("tag-sys-attrib $-1 -1 $-1 $-1 $0 origin_live $0 #\r\n"));
  ASSERT_TRUE(live);
  auto* tag = dynamic_cast<Attrib_Tag*>(live->recordAt(2));
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->tagged(), live->recordAt(1));
  // A pid name below 21500 is an integer, kept sign-extended; from 21500 a long.
  auto pid = readModel(afterBody("pid_name-sg-attrib $-1 -1 $-1 $-1 $0 @1 p -2 0 0 #\r\n"));
  ASSERT_TRUE(pid);
  EXPECT_EQ(dynamic_cast<AttribSG_pid_name*>(pid->recordAt(2))->identifier(), -2);
  auto pidLong = readModel(writeModel(*pid, kTypeWordSab | 21500));
  ASSERT_TRUE(pidLong);
  EXPECT_EQ(dynamic_cast<AttribSG_pid_name*>(pidLong->recordAt(2))->identifier(), -2);
  // A face-face blend without its version-107 and version-500 fields gains their defaults.
  auto blend =
      readModel(afterBody("const_round-ffblend-blend-sys-attrib $-1 $-1 $-1 $0 convex "
                          "$-1 $-1 1 2 null_surface 3 #\r\n",
                          106));
  ASSERT_TRUE(blend);
  EXPECT_NE(writeModel(*blend, kTypeWordSat | 700)
                .find("$0 convex $-1 $-1 1 2 0 0 set set 0 0 default null_surface 0 0 3 #"),
            std::string::npos);
}

TEST(AttributeRecords, RefinementKeysAndForms) {
  // Keys are told apart by their leading letters in any case: "GRIDAR" is the grid aspect ratio
  // (a real), "grid" the grid mode (an integer).
  auto keyed = readModel(
      afterBody("eye_refinement $-1 -1 @6 GRIDAR 0.5 @4 grid 2 @4 ntol 0.25 @10 end_fields #\r\n"));
  ASSERT_TRUE(keyed);
  auto* refinement = dynamic_cast<Eye_Refinement*>(keyed->recordAt(2));
  ASSERT_TRUE(refinement);
  EXPECT_EQ(refinement->values().gridar, 0.5);
  EXPECT_EQ(refinement->values().grid, 2);
  EXPECT_EQ(refinement->values().ntol, 0.25);
  EXPECT_EQ(refinement->values().mgrid, 512);
  const std::string written = satRecords(writeModel(*keyed, kTypeWordSat | 700));
  EXPECT_NE(written.find("eye_refinement $-1 -1 @5 grid  2 @3 tri 3 @4 surf 0 @3 adj 0 @4 grad 0 "
                         "@9 postcheck 0 @4 stol 0 @4 ntol 0.25 @4 dsil 0 @8 flatness 0 "
                         "@7 pixarea 0 @4 hmax 0 @6 gridar 0.5 @5 mgrid 512 @5 ugrid 0 "
                         "@5 vgrid 0 @10 end_fields #"),
            std::string::npos)
      << written;
  // Written below 107 it takes the positional form and the short name.
  const std::string old = writeModel(*keyed, kTypeWordSat | 106);
  EXPECT_NE(old.find("refinement $-1 0 0 0 0 0 0.25 0 4 0 #"), std::string::npos) << old;
  // A record read under the short name is positional.
  auto positional = readModel(afterBody("refinement $-1 -1 1 2 0.1 0.2 0.3 0.4 0.5 4 3 #\r\n"));
  ASSERT_TRUE(positional);
  refinement = dynamic_cast<Refinement*>(positional->recordAt(2));
  ASSERT_TRUE(refinement);
  EXPECT_EQ(refinement->values().dsil, 0.2);
  EXPECT_EQ(refinement->values().positionalThird, 3);
  // Keys shorter than three letters, or of a letter no setting starts with, fail the model.
  EXPECT_FALSE(readModel(afterBody("eye_refinement $-1 -1 @2 xy 1 @10 end_fields #\r\n")));
  EXPECT_FALSE(readModel(afterBody("eye_refinement $-1 -1 @3 xyz 1 @10 end_fields #\r\n")));
}

TEST(AttributeRecords, HostileChainsAndCountsFailTheModel) {
  // Attributes whose chain comes back on itself: a read that accepted them would hang every
  // walk over the chain.
  EXPECT_FALSE(
      readModel(afterBody("color-adesk-attrib $-1 -1 $2 $-1 $0 1 #\r\n"
                          "color-adesk-attrib $-1 -1 $1 $1 $0 2 #\r\n")));
  EXPECT_FALSE(readModel(afterBody("color-adesk-attrib $-1 -1 $1 $-1 $0 1 #\r\n")));
  // Counts beyond the data fail at its end, not in an allocation.
  EXPECT_FALSE(readModel(afterBody("vertex_template $-1 -1 2000000000 1 2 #\r\n")));
  EXPECT_FALSE(readModel(afterBody("vertedge-sys-attrib $-1 -1 $-1 $-1 $0 2000000000 $0 #\r\n")));
  EXPECT_FALSE(
      readModel(afterBody("Spline_Data-adesk-attrib $-1 -1 $-1 $-1 $0 2000000000 0 0 0 #\r\n")));
}

// The region's face with colour attributes in the given order.
struct RegionFace {
  std::unique_ptr<File> model = readModel(acistest::satHeader() + acistest::kRegionRecords);
  Face* face = model ? static_cast<Face*>(model->subentity(1, 1)) : nullptr;
  std::vector<Attrib*> chain() const {
    std::vector<Attrib*> found;
    for (Attrib* a = face->firstAttribute(); a; a = a->next()) found.push_back(a);
    return found;
  }
};

TEST(AttributeRecords, FacesSetAndRemoveTheirColours) {
  RegionFace plain;
  ASSERT_TRUE(plain.face);
  // Mask 3 on an uncoloured face attaches an index and then a true colour; nothing removed.
  EXPECT_FALSE(plain.face->setColor(0xC2FF8000, 5, false, false, 3));
  auto chain = plain.chain();
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_TRUE(dynamic_cast<Adesk_attached_color*>(chain[0]));
  EXPECT_TRUE(dynamic_cast<Adesk_attached_truecolor*>(chain[1]));
  std::uint16_t index = 0;
  std::uint32_t color = 0;
  EXPECT_TRUE(plain.face->getColorIndex(index));
  EXPECT_EQ(index, 5);
  EXPECT_TRUE(plain.face->getTrueColor(color));
  EXPECT_EQ(color, 0xC2FF8000);
  // Only when uncoloured: nothing changes.
  EXPECT_FALSE(plain.face->setColor(1, 1, false, true, 3));
  EXPECT_TRUE(plain.face->getColorIndex(index));
  EXPECT_EQ(index, 5);
  // While the file runs a whole-model operation the colours are not answered.
  plain.model->setOperationMode(1);
  EXPECT_FALSE(plain.face->getColorIndex(index));
  EXPECT_FALSE(plain.face->hasColor(3));
  plain.model->setOperationMode(0);
  // Written and read back, the colours stay on the face.
  auto again = readModel(writeModel(*plain.model, kTypeWordSab | 700));
  ASSERT_TRUE(again);
  EXPECT_TRUE(static_cast<Face*>(again->subentity(1, 1))->getColorIndex(index));

  // An rgb attribute is removed by a mask-3 set with removeOthers.
  RegionFace rgb;
  rgb.face->setColor(0xFF8000, 0, false, false, 4);
  double r = 0, g = 0, b = 0;
  ASSERT_TRUE(rgb.face->rgbColor(r, g, b));
  EXPECT_EQ(r, 1.0);
  EXPECT_DOUBLE_EQ(g, 128.0 / 255.0);
  EXPECT_EQ(b, 0.0);
  const int records = rgb.model->recordCount();
  EXPECT_TRUE(rgb.face->setColor(7, 7, true, false, 3));
  EXPECT_FALSE(rgb.face->hasColor(4));
  EXPECT_EQ(rgb.model->recordCount(), records + 1);  // one removed, two attached

  // removeColor with mask 4 leaves the index and the true colour.
  RegionFace three;
  three.face->attachAttribute(three.model->create<Adesk_attached_color>(std::uint16_t(3)));
  three.face->attachAttribute(three.model->create<AttribST_attached_rgb_color>(0x0000FF));
  three.face->attachAttribute(three.model->create<Adesk_attached_truecolor>(0xC2000001u));
  EXPECT_TRUE(three.face->removeColor(4));
  chain = three.chain();
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_TRUE(dynamic_cast<Adesk_attached_color*>(chain[0]));
  EXPECT_TRUE(dynamic_cast<Adesk_attached_truecolor*>(chain[1]));
  EXPECT_FALSE(three.face->removeColor(4));
}

TEST(AttributeRecords, FacesGiveTheirMaterialAndMapper) {
  RegionFace face;
  ASSERT_TRUE(face.face);
  std::uint64_t material = 0;
  OdGeMatrix3d matrix;
  std::uint8_t projection = 0, tiling = 0, automatic = 0;
  EXPECT_FALSE(face.face->getMaterial(material));
  EXPECT_FALSE(face.face->getMaterialMapper(matrix, projection, tiling, automatic));
  face.face->attachAttribute(face.model->create<Adesk_material>(0x100000007ull));
  OdGeMatrix3d stored;
  stored(0, 3) = 2.5;
  face.face->attachAttribute(
      face.model->create<Adesk_MaterialMapper>(std::array<std::int32_t, 3>{1, 2, 3}, stored));
  // Through SAT text and back.
  auto again = readModel(writeModel(*face.model, kTypeWordSat | 700));
  ASSERT_TRUE(again);
  auto* read = static_cast<Face*>(again->subentity(1, 1));
  ASSERT_TRUE(read->getMaterial(material));
  EXPECT_EQ(material, 0x100000007ull);
  ASSERT_TRUE(read->getMaterialMapper(matrix, projection, tiling, automatic));
  EXPECT_EQ(matrix(0, 3), 2.5);
  EXPECT_EQ(projection, 1);
  EXPECT_EQ(tiling, 2);
  EXPECT_EQ(automatic, 3);
}

TEST(AttributeRecords, AModelOfEveryKindKeepsItsColoursThroughBothForms) {
  auto model = readModel(acistest::satHeader() + acistest::kAttributeRecords);
  ASSERT_TRUE(model);
  auto fromSab = readModel(writeModel(*model, kTypeWordSab | 21800));
  ASSERT_TRUE(fromSab);
  for (File* m : {model.get(), fromSab.get()}) {
    for (int i = 0; i < m->recordCount(); ++i) EXPECT_FALSE(m->recordAt(i)->unknownPart()) << i;
    auto* face = static_cast<Face*>(m->subentity(1, 1));
    std::uint16_t index = 0;
    EXPECT_TRUE(face->getColorIndex(index));
    EXPECT_EQ(index, 252);
    std::uint64_t material = 0;
    EXPECT_TRUE(face->getMaterial(material));
    EXPECT_EQ(material, 0x100000007ull);
    auto* edge = static_cast<Edge*>(m->subentity(2, 1));
    EXPECT_TRUE(edge->hasColor(4));
    EXPECT_FALSE(edge->hasColor(3));
  }
  EXPECT_EQ(satRecords(writeModel(*fromSab, kTypeWordSat | 700)),
            satRecords(writeModel(*model, kTypeWordSat | 700)));
}

}  // namespace
