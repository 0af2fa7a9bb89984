// The dimension variables a new dimension takes from the database header and the child style of
// the current dimension style for its kind.
#include <map>

#include "DbDatabaseTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbDatabaseImpl.h"
#include "db/core/OdDbDimStyleAccess.h"
#include "db/core/OdDbHeaderVariables.h"

namespace {

// The style records of these tests keep their variables here, by record.
std::map<const OdDbObject*, OdDimensionInfo>& styleVariables() {
  // Built on first use and shared by all tests of the program, so entries left by one test would
  // be seen by the next; TearDown empties it.
  static std::map<const OdDbObject*, OdDimensionInfo> variables;
  return variables;
}

// Installed as the database's reader of style variables. A record that was never kept answers
// false and leaves `out` as it was.
bool readStyle(const OdDbObject* record, OdDimensionInfo& out) {
  auto found = styleVariables().find(record);
  if (found == styleVariables().end()) return false;
  out = found->second;
  return true;
}

class DimVarsNewDimension : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    // The accessor returns a reference to one program-wide reader, so the call can be assigned to.
    // The earlier value is saved because TearDown has to put it back for other tests.
    m_installedReader = odDbDimStyleVariablesReader();
    odDbDimStyleVariablesReader() = &readStyle;
    m_db = newDatabase();
    // "Standard" holds what the header holds; its radial child "Standard$4" differs in two.
    m_parentId = m_db->getDIMSTYLE();
    // The parent is kept equal to the header, so no header variable counts as an override until a
    // test changes one.
    keep(m_parentId, m_db->dimensionVariables());
    OdDimensionInfo child = m_db->dimensionVariables();
    child.dimblk = m_db->idOfModelSpaceBlock();
    child.dimasz = 5.0;
    m_childId = addStyle(u"Standard$4");
    keep(m_childId, child);
  }
  void TearDown() override {
    // The keys are bare addresses of records in m_db. They go before the database does, since a
    // later record could be given the same address.
    styleVariables().clear();
    odDbDimStyleVariablesReader() = m_installedReader;
    m_db.release();
    DbDatabaseTest::TearDown();
  }

  // Makes the record by class name through the class registry and names it before the table takes
  // it. The id returned is the one the table gave.
  OdDbObjectId addStyle(const OdChar* name) {
    OdDbObjectPtr style = OdDbObjectPtr(odrxCreateObject(u"AcDbDimStyleTableRecord"));
    odDbNamedRecord(style.get())->setRecordName(name);
    OdDbObjectPtr table = m_db->idOfDimStyleTable().openObject(OdDb::kForWrite);
    return odDbRecordTable(table.get())->addRecord(style.get());
  }
  // Files the variables under the record's address, which is what readStyle looks up, so the
  // record must stay in memory at that address for the whole test.
  void keep(const OdDbObjectId& id, const OdDimensionInfo& variables) {
    OdDbObjectPtr record = id.openObject(OdDb::kForRead);
    styleVariables()[record.get()] = variables;
  }

  OdDbDimStyleVariablesReader m_installedReader = nullptr;
  OdDbDatabasePtr m_db;
  OdDbObjectId m_parentId, m_childId;
};

TEST_F(DimVarsNewDimension, ChildStyleGivesItsValuesWhereTheHeaderAgrees) {
  OdDimensionInfo target;
  OdDbObjectId styleId;
  m_db->dimensionVariablesForNewDimension(odrxFindClass(u"AcDbRadialDimension").get(), target, styleId);
  EXPECT_EQ(styleId, m_childId);
  EXPECT_EQ(target.dimblk, m_db->idOfModelSpaceBlock());
  EXPECT_EQ(target.dimasz, 5.0);
  EXPECT_EQ(target.dimtxsty, m_db->dimensionVariables().dimtxsty);
}

// The child was copied from the header in SetUp, so it lacks both changes made here. dimblk
// differs in header, parent and child, and the header wins; dimasz is still equal in header and
// parent, so the child's 5.0 comes through.
TEST_F(DimVarsNewDimension, HeaderOverridesAreKept) {
  // The header's arrowhead differs from the style's: an override the new dimension keeps.
  const OdDbObjectId headerBlock = m_db->idOfPaperSpaceBlock();
  m_db->dimensionVariables().dimblk = headerBlock;
  m_db->dimensionVariables().dimclrd.setColorIndex(3);
  OdDimensionInfo target;
  OdDbObjectId styleId;
  m_db->dimensionVariablesForNewDimension(odrxFindClass(u"AcDbRadialDimension").get(), target, styleId);
  EXPECT_EQ(styleId, m_childId);
  EXPECT_EQ(target.dimblk, headerBlock);
  EXPECT_EQ(target.dimclrd.colorIndex(), 3);
  EXPECT_EQ(target.dimasz, 5.0);
}

// Two ways to have no child: a dimension class for which the fixture adds no child style, and a
// class that is no dimension. Both give the current style itself.
TEST_F(DimVarsNewDimension, WithoutAChildTheHeaderValuesAndStyle) {
  m_db->dimensionVariables().dimscale = 7.0;
  for (const OdChar* className : {u"AcDbRotatedDimension", u"AcDbLine"}) {
    OdDimensionInfo target;
    // A value found in neither header nor style, so a target left unfilled would fail the
    // comparison below.
    target.dimscale = 99.0;
    OdDbObjectId styleId;
    m_db->dimensionVariablesForNewDimension(odrxFindClass(className).get(), target, styleId);
    EXPECT_EQ(styleId, m_parentId);
    for (int i = 0; i < odDimVarCount(); ++i)
      EXPECT_TRUE(odDimVarEquals(target, m_db->dimensionVariables(), i)) << utf8(odDimVarAt(i).name);
  }
}

TEST_F(DimVarsNewDimension, StylesUnreadableWithoutTheirLibrary) {
  odDbDimStyleVariablesReader() = nullptr;
  OdDimensionInfo target;
  OdDbObjectId styleId;
  try {
    m_db->dimensionVariablesForNewDimension(odrxFindClass(u"AcDbRadialDimension").get(), target, styleId);
    FAIL() << "expected 255";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eNotInitializedYet);
  }
}

TEST(DimVarsLegacy, ObsoleteValuesThroughTheirReplacements) {
  OdDimensionInfo dims;
  const struct {
    int dimfit, atfit, tmove;
  } kFit[] = {{0, 0, 0}, {3, 3, 0}, {4, 3, 1}, {5, 3, 2}, {6, 3, 0}, {-1, 3, 0}};
  // One object serves all rows, so each call must set both variables: row 5 leaves dimtmove at 2,
  // and row 6, an unknown value, must bring it back to 0.
  for (const auto& row : kFit) {
    dims.applyLegacyDimfit(row.dimfit);
    EXPECT_EQ(dims.dimatfit, row.atfit) << row.dimfit;
    EXPECT_EQ(dims.dimtmove, row.tmove) << row.dimfit;
  }
  const struct {
    int dimunit, lunit, frac;
  } kUnit[] = {{1, 1, 0}, {6, 4, 2}, {7, 5, 2}, {8, 6, 0}, {0, 2, 2}, {9, 2, 2}};
  // Values outside the table's known ones, 0 and 9, end as 2 and 2. Row 0 follows row 8, which
  // left dimfrac at 0, so the fraction must be written too.
  for (const auto& row : kUnit) {
    dims.applyLegacyDimunit(row.dimunit);
    EXPECT_EQ(dims.dimlunit, row.lunit) << row.dimunit;
    EXPECT_EQ(dims.dimfrac, row.frac) << row.dimunit;
  }
  // The way back: 4 with fraction 2 is what 6 was turned into above. A dimlunit of 7 has no
  // obsolete counterpart and reads as 2.
  dims.dimlunit = 4;
  dims.dimfrac = 2;
  EXPECT_EQ(dims.legacyDimunit(), 6);
  dims.dimlunit = 7;
  EXPECT_EQ(dims.legacyDimunit(), 2);
}

}  // namespace
