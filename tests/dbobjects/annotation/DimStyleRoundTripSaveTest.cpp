// A dimension style saved for an older version keeps the variables that version lacks in its
// round-trip sections and extended style data, only the ones that differ from their defaults, and
// gets them back when that file is loaded.
#include <string>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/filers/OdDbFiler.h"

namespace {

// Gives every test a new style named "Older" that is already in the drawing's dimension style
// table. The tests set variables straight in the implementation object, save with convertForSave,
// overwrite the variables and then call composeForLoad, so a value that returns can come only from
// the stored data.
class DimStyleRoundTripSave : public AnnotationDrawingTest {
 protected:
  void SetUp() override {
    AnnotationDrawingTest::SetUp();
    m_style = OdDbDimStyleTableRecord::createObject();
    m_style->setName(u"Older");
    OdDbSymbolTable::cast(m_db->idOfDimStyleTable().openObject(OdDb::kForWrite).get())
        ->add(m_style.get());
  }
  // The fixture lets go of its style pointer before the base class tears down, so that it holds no
  // object of the drawing during that cleanup.
  void TearDown() override {
    m_style.release();
    AnnotationDrawingTest::TearDown();
  }
  OdDbDimStyleTableRecordImpl* impl() const {
    return OdDbDimStyleTableRecordImpl::getImpl(m_style.get());
  }
  // The round-trip xrecord's items as "group value" texts (numbers and texts only).
  std::vector<std::string> roundTripItems() const {
    std::vector<std::string> items;
    OdResBufPtr chain = OdDbRoundTrip::readItems(m_style.get());
    // A group that isn't listed here still yields an entry, with an empty value, so an unexpected
    // item makes the comparison fail instead of going unseen. std::to_string writes six decimals,
    // which turns 50.0 into "50.000000".
    for (const OdResBuf* item = chain.get(); item; item = item->next()) {
      const int group = item->restype();
      std::string value = group == 40                    ? std::to_string(item->getDouble())
                          : group == 70 || group == 1070 ? std::to_string(item->getInt16())
                          : group == 102 || group == 1000 || group == 1002
                              ? item->getString().toUtf8()
                              : "";
      items.push_back(std::to_string(group) + " " + value);
    }
    return items;
  }
  OdDbDimStyleTableRecordPtr m_style;
};

using Items = std::vector<std::string>;

TEST_F(DimStyleRoundTripSave, R14SectionHoldsOnlyWhatDiffersAndComesBack) {
  impl()->convertForSave(m_style.get(), OdDbRoundTrip::kDwg, OdDb::vAC14);
  EXPECT_TRUE(roundTripItems().empty()) << "defaults need no section";

  // The two variables end up in different sections of one xrecord: dimatfit under key 289 in the
  // R14 section, dimmzf under key 297 in the 2010 section. Each is a 1070 key followed by its
  // value, group 70 for the integer and 40 for the real.
  impl()->m_vars.dimatfit = 1;
  impl()->m_vars.dimmzf = 50.0;
  impl()->convertForSave(m_style.get(), OdDbRoundTrip::kDwg, OdDb::vAC14);
  EXPECT_EQ(roundTripItems(), (Items{"102 ACADR14ROUNDTRIP", "1000 DSTYLE", "1002 {", "1070 289",
                                     "70 1", "1002 }", "102 ACADR2010ROUNDTRIP", "1000 DSTYLE",
                                     "1002 {", "1070 297", "40 50.000000", "1002 }"}));

  // Both variables are moved off their saved values first. Without this the checks below would
  // pass even if loading restored nothing.
  impl()->m_vars.dimatfit = 3;
  impl()->m_vars.dimmzf = 100.0;
  impl()->composeForLoad(m_style.get(), 0, OdDb::vAC14, nullptr);
  EXPECT_EQ(impl()->m_vars.dimatfit, 1);
  EXPECT_EQ(impl()->m_vars.dimmzf, 50.0);
  EXPECT_TRUE(OdDbRoundTrip::xrecordId(m_style.get()).isNull()) << "the container goes";
}

TEST_F(DimStyleRoundTripSave, R2004KeepsTheNewerVariablesAsExtendedDataAndNothingWithoutRoundTrip) {
  impl()->m_vars.dimfxlon = true;
  impl()->m_vars.dimfxl = 2.5;
  impl()->convertForSave(m_style.get(), OdDbRoundTrip::kDwg, OdDb::vAC18);
  EXPECT_FALSE(m_style->xdataForApplication(OdString(u"ACAD_DSTYLE_DIMEXT_ENABLED")).isNull());
  // The jog angle was not touched, so its application must get no extended data.
  EXPECT_TRUE(
      m_style->xdataForApplication(OdString(u"ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL")).isNull());

  impl()->m_vars.dimfxlon = false;
  impl()->m_vars.dimfxl = 1.0;
  impl()->composeForLoad(m_style.get(), 0, OdDb::vAC18, nullptr);
  EXPECT_TRUE(impl()->m_vars.dimfxlon);
  EXPECT_EQ(impl()->m_vars.dimfxl, 2.5);
  // Loading uses the extended data up. The last check of this test relies on that, since it
  // expects to find none.
  EXPECT_TRUE(m_style->xdataForApplication(OdString(u"ACAD_DSTYLE_DIMEXT_ENABLED")).isNull());

  // At this point dimfxlon is true and dimfxl is 2.5 again from the load, and dimatfit is changed
  // as well. Both saves therefore have something to store, and the empty results come from the
  // setting alone.
  m_host.setSAVEROUNDTRIP(0);
  impl()->m_vars.dimatfit = 1;
  impl()->convertForSave(m_style.get(), OdDbRoundTrip::kDwg, OdDb::vAC14);
  impl()->convertForSave(m_style.get(), OdDbRoundTrip::kDwg, OdDb::vAC18);
  EXPECT_TRUE(roundTripItems().empty());
  EXPECT_TRUE(m_style->xdataForApplication(OdString(u"ACAD_DSTYLE_DIMEXT_ENABLED")).isNull());
}

}  // namespace
