// Attribute record families: each reads its fields and writes them back.
#include <gtest/gtest.h>
#include "modeler/model/records/AcisAttributes.h"
#include "modeler/model/topology/AcisTopology.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::satRecords;
using acistest::writeModel;

// The body is the file's record 0 and its first pointer, $1, names the record right after it, so
// the attribute under test must come first in the passed text and name its owner as $0. From
// version 700 a record carries one more field, the -1 after that pointer.
std::string withBody(const std::string& attributes, int version = 700) {
  const std::string body =
      version >= 700 ? "body $1 -1 $-1 $-1 $-1 $-1 #\r\n" : "body $1 $-1 $-1 $-1 #\r\n";
  return acistest::satHeader(version) + body + attributes + "End-of-ACIS-data \r\n";
}

TEST(AcisAttribute, EachFamilyWritesBackWhatItRead) {
  // The record is compared byte for byte with what the writer gives, so it must be spelt the way
  // the writer spells it, line end included. A counted string such as @8 STEP Id# takes exactly 8
  // characters, its blank among them. The kind only labels a failure.
  struct Case {
    const char* record;
    const char* kind;
  } cases[] = {
      {"fmesh-eye-attrib $-1 -1 $-1 $-1 $0 #\r\n", "Eye_attached_mesh"},
      {"ref_vt-eye-attrib $-1 -1 $-1 $-1 $0 $0 $-1 #\r\n", "Ref_vt"},
      {"aggregate_analytic_solver_attribute-aggregate_geombuild_base_attribute-aggregate_body_"
       "attribute-attrib_HH-"
       "attrib $-1 -1 $-1 $-1 $0 T #\r\n",
       "HH"},
      {"string_attrib-name_attrib-gen-attrib $-1 -1 $-1 $-1 $0 keep keep_kept apply copy @4 name "
       "@5 value #\r\n",
       "string"},
      {"entity_attrib-name_attrib-gen-attrib $-1 -1 $-1 $-1 $0 lose lose lose lose @0  $-1 #\r\n",
       "entity"},
      {"integer_attrib-name_attrib-gen-attrib $-1 -1 $-1 $-1 $0 lose lose lose lose @1 n 42 #\r\n",
       "integer"},
      {"DXID-attrib $-1 -1 $-1 $-1 $0 @8 STEP Id# @3 abc #\r\n", "DXID"},
      {"persubent-acadsolidhistory-attrib $-1 -1 $-1 $-1 $0 3 1 2 3 #\r\n", "short history"},
      {"persubent-acadsolidhistory-attrib $-1 -1 $-1 $-1 $0 2 1 2 3 4 5 6 #\r\n", "long history"},
      {"persubent-acadsolidhistory-attrib $-1 -1 $-1 $-1 $0 0 #\r\n", "empty history"},
  };
  for (const Case& c : cases) {
    auto model = readModel(withBody(c.record));
    ASSERT_TRUE(model) << c.kind;
    // Reading puts a header record at place 0 of the table, so the body is at 1 and the attribute
    // at 2, one more than their numbers in the text.
    auto* attribute = dynamic_cast<Attrib*>(model->recordAt(2));
    ASSERT_TRUE(attribute) << c.kind;
    // Unknown records are kept token for token and would pass the text comparison too. A null
    // unknown part shows that the whole name was recognised and its own class read the fields.
    EXPECT_EQ(attribute->unknownPart(), nullptr) << c.kind;
    // Version 700 writes no header record, so the pointers shift back down: the body at place 1 is
    // again $0.
    EXPECT_EQ(satRecords(writeModel(*model, kTypeWordSat | 700)),
              std::string("body $1 -1 $-1 $-1 $-1 $-1 #\r\n") + c.record + "End-of-ACIS-data \r\n")
        << c.kind;
  }
}

// The number of values after the count tells the forms apart. With 3 1 2 3 the count stays 3 and
// the three values make one entry; with 3 and nine values there are three entries of three, and
// the declared count reads 0.
TEST(AcisAttribute, SolidHistoryShortAndLongForms) {
  auto shortForm =
      readModel(withBody("persubent-acadsolidhistory-attrib $-1 -1 $-1 $-1 $0 3 1 2 3 #\r\n"));
  ASSERT_TRUE(shortForm);
  auto* history = dynamic_cast<Adesksolidhistory_persubent*>(shortForm->recordAt(2));
  ASSERT_TRUE(history);
  EXPECT_EQ(history->declaredCount(), 3);
  EXPECT_EQ(history->entries().size(), 1u);
  auto longForm = readModel(
      withBody("persubent-acadsolidhistory-attrib $-1 -1 $-1 $-1 $0 3 1 2 3 4 5 6 7 8 9 #\r\n"));
  ASSERT_TRUE(longForm);
  history = dynamic_cast<Adesksolidhistory_persubent*>(longForm->recordAt(2));
  EXPECT_EQ(history->declaredCount(), 0);
  EXPECT_EQ(history->entries().size(), 3u);
  // A count the data cannot hold fails at the end of the data, not in an allocation.
  EXPECT_FALSE(readModel(
      withBody("persubent-acadsolidhistory-attrib $-1 -1 $-1 $-1 $0 2000000000 1 2 3 4 #\r\n")));
}

TEST(AcisAttribute, NamesThatDependOnVersionAndCase) {
  // The Eye family word is "lwd" below version 107.
  auto model = readModel(withBody("fmesh-eye-attrib $-1 -1 $-1 $-1 $0 #\r\n"));
  ASSERT_TRUE(model);
  // Version 106 is below 700, so the -1 field goes as well as the family word changing.
  EXPECT_NE(writeModel(*model, kTypeWordSat | 106).find("fmesh-lwd-attrib $-1 $-1 $-1 $0 #"),
            std::string::npos);
  // "dxid-attrib" in other capitals is an attribute with an unknown prefix, written back as read
  // (lower case).
  auto lower = readModel(withBody("Dxid-attrib $-1 -1 $-1 $-1 $0 @8 STEP Id# @3 abc #\r\n"));
  ASSERT_TRUE(lower);
  auto* attribute = lower->recordAt(2);
  EXPECT_FALSE(dynamic_cast<Attrib_DXID*>(attribute));
  ASSERT_TRUE(attribute->unknownPart());
  // Only the unrecognised prefix is the unknown name; the attrib base still reads its own fields.
  EXPECT_EQ(attribute->unknownPart()->unknownName(), "dxid");
  EXPECT_NE(writeModel(*lower, kTypeWordSat | 700)
                .find("dxid-attrib $-1 -1 $-1 $-1 $0 @8 STEP Id# @3 abc #"),
            std::string::npos);
  // An HH leaf has its keyword from version 500 only.
  auto hh = readModel(withBody(
      "attrib_hh_face_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
      "attrib $-1 -1 $-1 $-1 $0 T #\r\n"));
  ASSERT_TRUE(hh);
  // At version 400 the leaf is written under its base name, and its own field T is left out with
  // it.
  EXPECT_NE(writeModel(*hh, kTypeWordSat | 400).find("attrib_HH-attrib $-1 $-1 $-1 $0 #"),
            std::string::npos);
}

TEST(AcisAttribute, AttributeChainsAttachAndDetach) {
  auto model = readModel(acistest::satHeader() + acistest::kRegionRecords);
  ASSERT_TRUE(model);
  // Subentity type 1 is a face and indices start at 1; the region has just this one face.
  Face* face = static_cast<Face*>(model->subentity(1, 1));
  auto* first = model->create<Adesksolidhistory_persubent>(1, 2, 0);
  auto* second = model->create<Adesksolidhistory_persubent>(1, 3, 0);
  face->attachAttribute(first);
  face->attachAttribute(second);
  // Attaching appends: the first attribute stays at the head and the second is linked behind it.
  EXPECT_EQ(face->firstAttribute(), first);
  EXPECT_EQ(first->next(), second);
  EXPECT_EQ(second->previous(), first);
  EXPECT_EQ(second->owner(), face);
  // An attribute that already has an owner is refused, even by the same face, as a second attach
  // would break the chain's links.
  EXPECT_THROW(face->attachAttribute(second), ABException);
  // Removing the head must move the face's pointer to the next attribute, clear that one's back
  // link and clear the removed one's owner.
  face->detachAttribute(first);
  EXPECT_EQ(face->firstAttribute(), second);
  EXPECT_EQ(second->previous(), nullptr);
  EXPECT_EQ(first->owner(), nullptr);
  // The face's attribute is written after the model's records and read back on its face.
  auto again = readModel(writeModel(*model, kTypeWordSat | 700));
  ASSERT_TRUE(again);
  EXPECT_TRUE(dynamic_cast<Adesksolidhistory_persubent*>(
      static_cast<Face*>(again->subentity(1, 1))->firstAttribute()));
}

}  // namespace
