// Auditing a dimension: its "DSTYLE" overrides (refused values take the default of the drawing's
// units, unusable pairs go, the rest stays), its style reference, runaway angles and the text
// style of its text.
#include <algorithm>
#include <string>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"

namespace {

// Collects the audit's messages as "value|validation|fix" texts for comparison. The object name is
// left out. The constructor's flag decides whether the audit may repair or just reports.
class DimensionAuditLog : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  // An override hides the base class's other printError overloads, and the using declaration above
  // keeps them reachable through this class.
  explicit DimensionAuditLog(bool fix) { setFixErrors(fix); }
  void printError(const OdString& /*name*/, const OdString& value, const OdString& validation,
                  const OdString& fix) override {
    lines.push_back(value.toUtf8() + "|" + validation.toUtf8() + "|" + fix.toUtf8());
  }
  std::vector<std::string> lines;
};

class DimensionAudit : public AnnotationDbTest {
 protected:
  // The dimension gets the standard dimension style before it joins model space, so each audit
  // starts from a valid reference. The pointer is returned for the caller to change further.
  OdDbRotatedDimensionPtr appendDimension(OdDbDatabase* db) {
    OdDbRotatedDimensionPtr dimension = OdDbRotatedDimension::createObject();
    OdDbDimensionImpl::getImpl(dimension.get())->m_dimStyleId = db->idOfStandardDimStyle();
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    model->appendOdDbEntity(dimension.get());
    return dimension;
  }
  // Lists the keys of the "DSTYLE" group in stored order. The loop moves two items at a time, so
  // an integer value is not taken for a key, and it ends at an item that isn't 1070 or at a key
  // with nothing after it. Without "ACAD" data or without the group the list is empty.
  static std::vector<int> overrideCodes(const OdDbObject* entity) {
    std::vector<int> codes;
    OdResBufPtr chain = entity->xdataForApplication(OdString(u"ACAD"));
    const OdResBuf* start = chain ? odFindDstyleGroupStart(chain.get()) : nullptr;
    for (const OdResBuf* key = start ? start->next() : nullptr;
         key && key->restype() == 1070 && key->next(); key = key->next()->next())
      codes.push_back(key->getInt16());
    return codes;
  }
};

TEST_F(DimensionAudit, OverridesTheSetterRefusesTakeTheDefaultAndUnusablePairsGo) {
  // Runs once for each measurement setting, because the defaults that replace refused values
  // depend on it.
  for (int measurement : {0, 1}) {
    SCOPED_TRACE(measurement);
    OdDbDatabasePtr db = newDatabase(measurement);
    OdDbRotatedDimensionPtr dimension = appendDimension(db.get());
    odPutDstyleOverride(dimension.get(), 40, *OdResBuf::newRb(1040, 2.0));         // DIMSCALE, fine
    // The values for 77 and 271 have a fitting type but are refused, so they can be replaced by
    // defaults. The text under 41 cannot be used as a number at all, so that pair is removed.
    odPutDstyleOverride(dimension.get(), 77, *OdResBuf::newRb(1070, OdInt64(7)));  // DIMTAD
    odPutDstyleOverride(dimension.get(), 271, *OdResBuf::newRb(1070, OdInt64(12)));    // DIMDEC
    odPutDstyleOverride(dimension.get(), 41, *OdResBuf::newRb(1000, OdString(u"x")));  // DIMASZ
    const std::vector<int> before = overrideCodes(dimension.get());

    DimensionAuditLog report(false);
    odAuditDstyleOverrides(dimension.get(), db.get(), &report);
    ASSERT_EQ(report.lines.size(), 3u);
    EXPECT_EQ(report.lines[0], "Dimension overrides|Invalid|Removed");
    // rfind with position 0 tests just the start of the line. The overrides are stored in the
    // reverse of the order they were put in, which is why 271 is reported before 77.
    EXPECT_EQ(report.lines[1].rfind("Dimension overrides data with group code 271|", 0), 0u)
        << report.lines[1];
    EXPECT_EQ(report.lines[2].rfind("Dimension overrides data with group code 77|", 0), 0u);
    EXPECT_EQ(report.numErrors(), 3);
    EXPECT_EQ(overrideCodes(dimension.get()), before) << "nothing changes without fixes";

    DimensionAuditLog fixing(true);
    odAuditDstyleOverrides(dimension.get(), db.get(), &fixing);
    EXPECT_EQ(fixing.errorsFixed(), 3);
    // Reads the variables as the dimension sees them, overrides on top of its style. With
    // measurement 1 DIMTAD becomes 1 and DIMDEC 2, with 0 they become 0 and 4.
    const OdDimensionInfo vars =
        odEffectiveDimensionVariables(dimension.get(), dimension->dimensionStyle());
    EXPECT_EQ(vars.dimtad, measurement ? 1 : 0);
    EXPECT_EQ(vars.dimdec, measurement ? 2 : 4);
    EXPECT_EQ(vars.dimscale, 2.0) << "the good override stays";
    // The repaired pairs keep their places and only 41 is gone.
    EXPECT_EQ(overrideCodes(dimension.get()), (std::vector<int>{271, 77, 40}));
  }
}

TEST_F(DimensionAudit, StyleReferenceAnglesAndTextStyleAreRepaired) {
  OdDbDatabasePtr db = newDatabase();
  OdDbRotatedDimensionPtr dimension = appendDimension(db.get());
  OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(dimension.get());
  impl->m_dimStyleId = db->idOfStandardTextStyle();  // not a dimension style
  // The block rotation is far out of range while the text rotation is an ordinary angle. The audit
  // must reset the first and leave the second alone.
  impl->setBlockRotation(1e11);
  impl->setTextRotationField(0.5);

  DimensionAuditLog fixing(true);
  dimension->auditObject(&fixing);
  const std::vector<std::string> expected = {
      "DimensionStyle " + OdDbHandle(db->idOfStandardTextStyle().handle()).ascii().toUtf8() +
          "|Invalid|Standard",
      "Dimension block rotation (1e+11)|Invalid|Set to 0"};
  // Comparing the whole list also proves that nothing else was reported, such as the text
  // rotation, and that the style is handled before the angle.
  EXPECT_EQ(fixing.lines, expected);
  EXPECT_EQ(impl->m_dimStyleId, db->idOfStandardDimStyle());
  EXPECT_EQ(impl->blockPlacement().rotation, 0.0);
  EXPECT_EQ(impl->textRotation(), 0.5);
  EXPECT_EQ(fixing.errorsFixed(), fixing.numErrors());

  // A text style override that names no text style takes the default (none), and a dimension
  // without a text style is given the standard one.
  odPutDstyleOverride(dimension.get(), 340,
                      *OdResBuf::newRb(1005, OdDbHandle(db->idOfStandardDimStyle().handle())));
  // The handle under 340 belongs to an existing object of the wrong kind. One audit has to do both
  // steps: drop the bad reference, then notice that no text style is left and set the standard
  // one.
  DimensionAuditLog again(true);
  dimension->auditObject(&again);
  // Searches the list for this one message, since the bad override may be reported as well and its
  // wording is not tested here.
  EXPECT_NE(std::find(again.lines.begin(), again.lines.end(),
                      "Dimension TextStyle Id is Null|Invalid|Set to Default"),
            again.lines.end());
  EXPECT_EQ(dimension->effectiveDimensionVariables().dimtxsty, db->idOfStandardTextStyle());
}

}  // namespace
