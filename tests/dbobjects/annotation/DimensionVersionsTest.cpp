// A dimension's data that older file versions keep elsewhere: what a save for such a version
// writes (legacy overrides, "ACAD_DSTYLE_" extended data, the round-trip xrecord) comes back as
// the dimension's own values after a load of that version, and only of that version.
#include <string>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/dimensions/OdDb2LineAngularDimension.h"
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbDimensionVersions.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbFiler.h"

namespace {

// The tests work in memory and read or write no file. They put overrides on a dimension, call the
// conversion for a save or the restoring step after a load with a chosen version, and look at the
// overrides, the extended data and the effective values that result.
class DimensionVersions : public AnnotationDrawingTest {
 protected:
  template <class Dimension>
  OdSmartPtr<Dimension> appendDimension() {
    OdSmartPtr<Dimension> dimension = Dimension::createObject();
    // The dimension needs a style from the start, as the effective values of the tests are those
    // of the style wherever there is no override.
    OdDbDimensionImpl::getImpl(dimension.get())->m_dimStyleId = m_db->idOfStandardDimStyle();
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    model->appendOdDbEntity(dimension.get());
    return dimension;
  }
  static OdDimensionInfo effective(const OdDbDimension* dimension) {
    return odEffectiveDimensionVariables(dimension, dimension->dimensionStyle());
  }
  // Tells whether an override is present, not what it holds. A dimension without any "ACAD"
  // extended data has no overrides, so the missing chain gives false.
  static bool overrides(const OdDbDimension* dimension, int code) {
    OdResBufPtr chain = dimension->xdataForApplication(OdString(u"ACAD"));
    return chain && odFindDstyleValue(odFindDstyleGroupStart(chain.get()), code);
  }
  // The value is dereferenced, so it must not be null. The code is the number of the dimension
  // variable, as in 271 for DIMDEC.
  static void put(OdDbDimension* dimension, int code, const OdResBufPtr& value) {
    odPutDstyleOverride(dimension, code, *value);
  }
  static OdResBufPtr int16(int value) { return OdResBuf::newRb(1070, OdInt64(value)); }
  static bool hasXdata(const OdDbObject* object, const OdChar* app) {
    return !object->xdataForApplication(OdString(app)).isNull();
  }
};

TEST_F(DimensionVersions, LegacyDimfitAndDimunitBecomeTheirReplacementsWhereTheVersionKnowsThem) {
  // Each row is one old override under one file version, with the effective values it must lead
  // to. The rows differ from the Standard style only where the old variable is taken over.
  struct Case {
    int version;
    int code, value;
    int atfit, tmove, lunit;  // expected effective values afterwards
  };
  // Standard style: DIMATFIT 3, DIMTMOVE 0, DIMLUNIT 2.
  const Case cases[] = {
      {OdDb::vAC14, 287, 4, 3, 1, 2},  // DIMFIT 4: best fit, text moves with a leader
      {OdDb::vAC15, 287, 4, 3, 0, 2},  // a file that knows DIMATFIT brings no DIMFIT to take
      {OdDb::vAC14, 270, 1, 3, 0, 1},  // DIMUNIT 1: scientific
      {OdDb::vAC09, 270, 1, 3, 0, 2},  // an R12 file's DIMUNIT is dropped unread
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.code));
    // A new dimension for each row, so the override of one version cannot affect the next.
    OdDbRotatedDimensionPtr dimension = appendDimension<OdDbRotatedDimension>();
    put(dimension.get(), c.code, int16(c.value));
    odDbDimensionRestoreAfterLoad(dimension.get(), 0, c.version);
    const OdDimensionInfo vars = effective(dimension.get());
    EXPECT_EQ(vars.dimatfit, c.atfit);
    EXPECT_EQ(vars.dimtmove, c.tmove);
    EXPECT_EQ(vars.dimlunit, c.lunit);
    // True for the second row alone: DIMFIT stays where the version already knows its replacement.
    // In the other three rows the old override is gone, including the DIMUNIT that was dropped
    // without being used.
    EXPECT_EQ(overrides(dimension.get(), c.code), c.version > OdDb::vAC14 && c.code == 287);
  }
}

// The same overrides are restored once with each format value. Format 0 takes the length settings
// over to the angular ones, while format 1 leaves those at 0.
TEST_F(DimensionVersions, AngularDimensionsOfOldDwgFilesTakeTheLengthZeroSetting) {
  for (int format : {0, 1}) {
    OdSmartPtr<OdDb2LineAngularDimension> angular = appendDimension<OdDb2LineAngularDimension>();
    // The two settings arrive at 3 by different ways. DIMZIN 12 is 4 + 8, leading and trailing
    // zeros, which DIMAZIN writes as 1 + 2; DIMDEC 3 is taken as the same number of decimals.
    put(angular.get(), 78, int16(12));  // DIMZIN
    put(angular.get(), 271, int16(3));  // DIMDEC
    odDbDimensionRestoreAfterLoad(angular.get(), format, OdDb::vAC14);
    EXPECT_EQ(effective(angular.get()).dimazin, format == 0 ? 3 : 0) << format;
    EXPECT_EQ(effective(angular.get()).dimadec, format == 0 ? 3 : 0) << format;
  }
}

// The save writes the extended data, the test then removes the originals by hand, and the load has
// to rebuild them. Without that removal the values would still be there and the last checks would
// prove nothing.
TEST_F(DimensionVersions, R2004ExtendedDataRoundTripsTheNewerVariablesAndFlips) {
  OdDbRotatedDimensionPtr dimension = appendDimension<OdDbRotatedDimension>();
  put(dimension.get(), 290, int16(1));                   // DIMFXLON
  put(dimension.get(), 49, OdResBuf::newRb(1040, 3.5));  // DIMFXL
  put(dimension.get(), 69, int16(1));                    // DIMTFILL
  put(dimension.get(), 90, int16(2));                    // DIMARCSYM
  put(dimension.get(), 345,
      OdResBuf::newRb(1005, OdDbHandle(m_db->idOfByBlockLinetype().handle())));
  // Just the second arrow is flipped, so the restored data must also say which arrow it was.
  OdDbDimensionImpl::getImpl(dimension.get())->m_flipArrow2 = true;
  // Kept from before the save, because the linetype is compared by its resolved value and not by
  // the handle put in above.
  const OdDimensionInfo wanted = effective(dimension.get());

  OdDbDimensionImpl::getImpl(dimension.get())
      ->convertForSaveVersion(dimension.get(), 0, OdDb::vAC18);
  // Five entries for the variables and two for the flip: one that there is a flip, one for the
  // arrow it concerns.
  for (const OdChar* app :
       {u"ACAD_DSTYLE_DIMEXT_ENABLED", u"ACAD_DSTYLE_DIMEXT_LENGTH", u"ACAD_DSTYLE_DIMTEXT_FILL",
        u"ACAD_DSTYLE_DIMARC_LENGTH_SYMBOL", u"ACAD_DSTYLE_DIM_LINETYPE",
        u"ACAD_DSTYLE_DIMFLIPARROW_SYMBOL", u"ACAD_DSTYLE_DIMFLIPARROW_WHICH_SYMBOL"})
    EXPECT_TRUE(hasXdata(dimension.get(), app)) << OdString(app).toUtf8();
  // Equal to the style: no entry.
  EXPECT_FALSE(hasXdata(dimension.get(), u"ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL"));

  // An R2004 reader keeps only the extended data; loading it gives the values back.
  for (int code : {290, 49, 69, 90, 345}) odRemoveDstyleOverride(dimension.get(), code);
  // Cleared like the overrides, so a flip seen after the load can only have come from the extended
  // data.
  OdDbDimensionImpl::getImpl(dimension.get())->m_flipArrow2 = false;
  odDbDimensionRestoreAfterLoad(dimension.get(), 0, OdDb::vAC18);
  const OdDimensionInfo back = effective(dimension.get());
  EXPECT_TRUE(back.dimfxlon);
  EXPECT_EQ(back.dimfxl, 3.5);
  EXPECT_EQ(back.dimtfill, 1);
  EXPECT_EQ(back.dimarcsym, 2);
  EXPECT_EQ(back.dimltype, wanted.dimltype);
  EXPECT_FALSE(OdDbDimensionImpl::getImpl(dimension.get())->m_flipArrow1);
  EXPECT_TRUE(OdDbDimensionImpl::getImpl(dimension.get())->m_flipArrow2);
  // The entries are used up by the load. If they stayed, they would repeat values that the
  // dimension now holds itself.
  EXPECT_FALSE(hasXdata(dimension.get(), u"ACAD_DSTYLE_DIMEXT_ENABLED"));
  EXPECT_FALSE(hasXdata(dimension.get(), u"ACAD_DSTYLE_DIMFLIPARROW_SYMBOL"));
}

// Covers both directions for 2007: data already present is left alone on a load, and a save adds
// none.
TEST_F(DimensionVersions, ExtendedDataOfNewerFilesStaysAsItIs) {
  OdDbRotatedDimensionPtr dimension = appendDimension<OdDbRotatedDimension>();
  OdDbDimensionImpl::getImpl(dimension.get())->m_flipArrow1 = true;
  OdDbDimensionImpl::getImpl(dimension.get())
      ->convertForSaveVersion(dimension.get(), 0, OdDb::vAC18);
  // Makes sure the entry exists before the load, so a failure of the next check means that the
  // load removed it.
  ASSERT_TRUE(hasXdata(dimension.get(), u"ACAD_DSTYLE_DIMFLIPARROW_WHICH_SYMBOL"));
  odDbDimensionRestoreAfterLoad(dimension.get(), 0, OdDb::vAC21);
  EXPECT_TRUE(hasXdata(dimension.get(), u"ACAD_DSTYLE_DIMFLIPARROW_WHICH_SYMBOL"));
  // Nor does a save for 2007 write any.
  OdDbRotatedDimensionPtr other = appendDimension<OdDbRotatedDimension>();
  OdDbDimensionImpl::getImpl(other.get())->m_flipArrow1 = true;
  OdDbDimensionImpl::getImpl(other.get())->convertForSaveVersion(other.get(), 0, OdDb::vAC21);
  EXPECT_FALSE(hasXdata(other.get(), u"ACAD_DSTYLE_DIMFLIPARROW_WHICH_SYMBOL"));
}

TEST_F(DimensionVersions, R14SavesNameArrowheadsAndAddTheObsoleteVariables) {
  OdDbRotatedDimensionPtr dimension = appendDimension<OdDbRotatedDimension>();
  const OdDbObjectId dot = odArrowBlockIdFromName(OdString(u"_Dot"), m_db);
  ASSERT_FALSE(dot.isNull());
  // Code 343 names the arrowhead by the handle of its block. After the save it must be gone, with
  // the arrowhead's name under code 6 in its place.
  put(dimension.get(), 343, OdResBuf::newRb(1005, OdDbHandle(dot.handle())));
  put(dimension.get(), 289, int16(1));  // DIMATFIT
  OdDbDimensionImpl::getImpl(dimension.get())
      ->convertForSaveVersion(dimension.get(), 0, OdDb::vAC14);
  EXPECT_FALSE(overrides(dimension.get(), 343));
  // The chain has to be held in a variable, since the entry found below is a pointer into it.
  OdResBufPtr chain = dimension->xdataForApplication(OdString(u"ACAD"));
  const OdResBuf* named = odFindDstyleValue(odFindDstyleGroupStart(chain.get()), 6);
  ASSERT_NE(named, nullptr);
  // The block "_Dot" is written as "DOT", without the underscore and in capitals.
  EXPECT_EQ(named->getString().toUtf8(), "DOT");
  // DIMFIT is added because there is a DIMATFIT override to derive it from.
  EXPECT_TRUE(overrides(dimension.get(), 287));
  EXPECT_TRUE(overrides(dimension.get(), 289)) << "the newer override stays";
  EXPECT_FALSE(overrides(dimension.get(), 270)) << "no unit override, no DIMUNIT";
}

TEST_F(DimensionVersions, StrikeThroughTextComesBackUnlessAnOlderProgramEditedIt) {
  for (bool edited : {false, true}) {
    OdDbRotatedDimensionPtr dimension = appendDimension<OdDbRotatedDimension>();
    OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(dimension.get());
    // As the dimension reads it, this is \Kab\k <> \\K. The first pair of codes strikes through
    // "ab"; the last K follows an escaped backslash, so it is plain text and must not be stripped.
    impl->m_dimensionText = OdString(u"\\Kab\\k <> \\\\K");
    impl->convertForSaveVersion(dimension.get(), 0, OdDb::vAC24);
    EXPECT_EQ(impl->m_dimensionText.toUtf8(), "ab <> \\\\K") << "the escaped backslash stays";
    // Stands for an edit made in the older program. The text no longer matches what the save left,
    // so the kept original is out of date and the edit must win.
    if (edited) impl->m_dimensionText = OdString(u"ab <> cd");
    odDbDimensionRestoreAfterLoad(dimension.get(), 0, OdDb::vAC24);
    EXPECT_EQ(impl->m_dimensionText.toUtf8(), edited ? "ab <> cd" : "\\Kab\\k <> \\\\K");
    // The stored original goes in both cases, used or not, so a later load cannot bring back an
    // old text.
    EXPECT_TRUE(OdDbRoundTrip::readItems(dimension.get()).isNull()) << "the xrecord goes";
  }
}

}  // namespace
