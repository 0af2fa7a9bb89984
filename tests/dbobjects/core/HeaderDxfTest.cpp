// Header variables by name, as the DXF HEADER section sets and writes them.
#include "DbDatabaseTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/OdDimensionInfo.h"

namespace {

// These tests look up header variables by name, set them from DXF groups and turn them back into
// groups. Setting reports a status: success, an unknown name, or groups that do not suit the
// variable. A name that refers to a table record not yet present is kept aside, and a later
// resolve call settles it once the tables are filled. Round trips compare the groups written from
// one database with those written from another after it was set from them.
class HeaderDxf : public DbDatabaseTest {
 protected:
  // Lets a test pass a braced list of code and value pairs; the groups keep the order in which
  // they are listed.
  static std::vector<OdDxfGroup> groups(std::initializer_list<OdDxfGroup> list) { return list; }
};

TEST_F(HeaderDxf, NamesAreCaselessWithOrWithoutDollar) {
  const int index = odDbHeaderVarIndex(u"$LTSCALE");
  // Stops the test if the lookup failed, since two failed lookups would both give -1 and compare
  // equal.
  ASSERT_GE(index, 0);
  EXPECT_EQ(odDbHeaderVarIndex(u"ltscale"), index);
  EXPECT_EQ(odDbHeaderVarIndex(u"LtScale"), index);
  // The short old name leads to the same entry as the full one.
  EXPECT_EQ(odDbHeaderVarIndex(u"$OBSCOLOR"), odDbHeaderVarIndex(u"OBSCUREDCOLOR"));
  EXPECT_EQ(odDbHeaderVarIndex(u"$NOSUCHVAR"), -1);
}

// Every variable of both tables is found by its own name, written as DXF files write it or
// in lower case, at the first place the name stands; names around them are not found.
TEST_F(HeaderDxf, EveryVariableIsFoundByItsNameAtItsFirstPlace) {
  // Works for both tables: nameAt gives the name at an index, indexOf is the lookup under test.
  const auto checkTable = [](int count, auto nameAt, auto indexOf) {
    for (int i = 0; i < count; ++i) {
      const OdString name(nameAt(i));
      SCOPED_TRACE(name.toUtf8());
      // A plain scan gives the expected index. It ends at i at the latest, where the name meets
      // itself. If a name stood at 3 and again at 9, both passes would expect 3.
      int first = 0;
      while (odStrICmp(nameAt(first), name.view()) != 0) ++first;
      EXPECT_EQ(indexOf(OdString(u"$") + name), first);
      EXPECT_EQ(indexOf(OdString(name).makeLower()), first);
      // A longer name that merely begins with a known one must not match, so the lookup has to
      // compare whole names.
      EXPECT_EQ(indexOf(name + OdString(u"0")), -1);
    }
    EXPECT_EQ(indexOf(OdString()), -1);
  };
  checkTable(
      odDbHeaderVarCount(), [](int i) { return odDbHeaderVarAt(i).name.c_str(); },
      [](const OdString& name) { return odDbHeaderVarIndex(name); });
  checkTable(
      odDimVarCount(), [](int i) { return odDimVarAt(i).name.c_str(); },
      [](const OdString& name) { return odDimVarIndex(name); });
}

TEST_F(HeaderDxf, ValuesOfEachKindAreStored) {
  OdDbDatabasePtr db = newDatabase();
  // The version string is translated to the internal number: AC1015 becomes 23.
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$ACADVER", groups({{1, OdString(u"AC1015")}})), eOk);
  EXPECT_EQ(db->fileFormatVersion(), 23);
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$INSBASE",
                                         groups({{10, 1.5}, {20, 2.5}, {30, 3.5}})), eOk);
  EXPECT_EQ(db->getINSBASE(), OdGePoint3d(1.5, 2.5, 3.5));
  // A 2D point takes two groups, where INSBASE above needs three.
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$LIMMAX", groups({{10, 100.0}, {20, 50.0}})), eOk);
  EXPECT_EQ(db->getLIMMAX(), OdGePoint2d(100, 50));
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$LTSCALE", groups({{40, 2.0}})), eOk);
  EXPECT_EQ(db->getLTSCALE(), 2.0);
  // FILLMODE arrives as an integer under code 70 and becomes a bool, while LWDISPLAY below already
  // arrives as one under 290.
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$FILLMODE", groups({{70, OdInt64(0)}})), eOk);
  EXPECT_FALSE(db->getFILLMODE());
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$LWDISPLAY", groups({{290, true}})), eOk);
  EXPECT_TRUE(db->getLWDISPLAY());
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$CELWEIGHT", groups({{370, OdInt64(-2)}})), eOk);
  EXPECT_EQ(db->getCELWEIGHT(), -2);
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$PROJECTNAME", groups({{1, OdString(u"Bridge")}})), eOk);
  EXPECT_EQ(utf8(db->getPROJECTNAME()), "Bridge");
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$CECOLOR", groups({{62, OdInt64(5)}})), eOk);
  EXPECT_EQ(db->getCECOLOR().colorIndex(), 5);
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$DWGCODEPAGE", groups({{3, OdString(u"ANSI_1251")}})),
            eOk);
  EXPECT_EQ(db->getDWGCODEPAGE(), CP_ANSI_1251);
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$HANDSEED", groups({{5, OdDbHandle(0x2A0)}})), eOk);
  EXPECT_EQ(db->handseed(), 0x2A0u);
  // The whole part is the day and the fraction the time: 0.5 of 86,400,000 milliseconds is
  // 43,200,000.
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$TDUCREATE", groups({{40, 2459000.5}})), eOk);
  EXPECT_EQ(db->getTDUCREATE().julianDay(), 2459000u);
  EXPECT_EQ(db->getTDUCREATE().msecsPastMidnight(), 43200000u);
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$DIMSCALE", groups({{40, 48.0}})), eOk);
  EXPECT_EQ(db->dimensionVariables().dimscale, 48.0);
  // One old number sets two variables: 5 gives fit 3 and text movement 2. DIMFIT itself has no
  // field to check.
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$DIMFIT", groups({{70, OdInt64(5)}})), eOk);
  EXPECT_EQ(db->dimensionVariables().dimatfit, 3);
  EXPECT_EQ(db->dimensionVariables().dimtmove, 2);
}

TEST_F(HeaderDxf, UnknownNamesAndBadGroupsAreReported) {
  OdDbDatabasePtr db = newDatabase();
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$NOSUCHVAR", groups({{70, OdInt64(1)}})), eKeyNotFound);
  // The name is known but a string cannot fill a number. The call fails and the old value of 1.0
  // stays.
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$LTSCALE", groups({{1, OdString(u"x")}})), eInvalidInput);
  EXPECT_EQ(db->getLTSCALE(), 1.0);
  // One coordinate does not make a 3D point; the missing ones are not taken as zero.
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$INSBASE", groups({{10, 1.0}})), eInvalidInput);
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$ACADVER", groups({{1, OdString(u"DRAWING")}})),
            eInvalidInput);
  // An unreadable version string leaves the new database at 33.
  EXPECT_EQ(db->fileFormatVersion(), 33);
}

TEST_F(HeaderDxf, RecordNamesWaitForTheirTables) {
  OdDbDatabasePtr db = newDatabase();
  // Known already: set at once.
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$CLAYER", groups({{8, OdString(u"0")}})), eOk);
  EXPECT_EQ(db->getCLAYER(), db->idOfLayerZero());
  // Not there yet: the variable keeps its value until the record exists.
  const OdDbObjectId standard = db->getDIMSTYLE();
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$DIMSTYLE", groups({{2, OdString(u"Later")}})), eOk);
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$TEXTSTYLE", groups({{7, OdString(u"Missing")}})), eOk);
  EXPECT_EQ(db->getDIMSTYLE(), standard);
  OdDbObjectId later;
  {
    // The inner scope releases the style and its table before the names are resolved.
    OdDbObjectPtr style = OdDbObjectPtr(odrxCreateObject(u"AcDbDimStyleTableRecord"));
    odDbNamedRecord(style.get())->setRecordName(u"Later");
    OdDbObjectPtr table = db->idOfDimStyleTable().openObject(OdDb::kForWrite);
    later = odDbRecordTable(table.get())->addRecord(style.get());
  }
  const OdDbObjectId textStyle = db->getTEXTSTYLE();
  // Goes through the names kept aside. "Later" now has a record and is set; "Missing" still has
  // none, so the text style stays. Both leave the list, so a name that fails here is not tried
  // again by a later call.
  odDbResolveHeaderVariableNames(db.get());
  EXPECT_EQ(db->getDIMSTYLE(), later);
  EXPECT_EQ(db->getTEXTSTYLE(), textStyle);
  EXPECT_TRUE(OdDbDatabaseImpl::getImpl(db)->m_pendingHeaderNames.empty());
  // Empty names and "." stand for none.
  OdDbDatabaseImpl::getImpl(db)->m_header.ucsname = db->idOfLayerZero();
  // The variable was given a non-null id just before, so a null id afterwards shows that the empty
  // name cleared it.
  EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), u"$UCSNAME", groups({{2, OdString(u"")}})), eOk);
  EXPECT_TRUE(OdDbDatabaseImpl::getImpl(db)->m_header.ucsname.isNull());
}

// A name as a file writes it ("$", capitals) and every other form of it set the same variable:
// the ones read by hand, header and dimension variables, and the old names of two of them.
TEST_F(HeaderDxf, EveryFormOfANameSetsTheSameVariable) {
  // The second argument gives the source a MEASUREMENT of 1.
  OdDbDatabasePtr source = newDatabase(true, 1);
  // Each row pairs the spelling handed to the setter with the one used for writing out. A doubled
  // "$" is still accepted; three are refused further down.
  const struct {
    const char16_t* written;
    const char16_t* canonical;
  } cases[] = {
      {u"acadver", u"$ACADVER"},          {u"$HandSeed", u"$HANDSEED"},
      {u"$$LTSCALE", u"$LTSCALE"},        {u"TEXTSIZE", u"$TEXTSIZE"},
      {u"$dimtxt", u"$DIMTXT"},           {u"$DIMCLRD", u"$DIMCLRD"},
      {u"$OBSCOLOR", u"$OBSCUREDCOLOR"},  {u"$obsltype", u"$OBSCUREDLTYPE"},
      {u"$MEASUREMENT", u"$MEASUREMENT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.written));
    OdDbDatabasePtr target = newDatabase();
    const std::vector<OdDxfGroup> written = odDbHeaderVariableToDxf(source.get(), c.canonical);
    // Without groups the comparison at the end of the loop would be between two empty lists and
    // prove nothing.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(odDbSetHeaderVariableFromDxf(target.get(), c.written, written), eOk);
    // Written out under the canonical name, so a value that landed in another variable would be
    // noticed.
    EXPECT_EQ(odDbHeaderVariableToDxf(target.get(), c.canonical), written);
  }
  // A variable only read, into others: both forms leave the same values.
  std::vector<std::vector<OdDxfGroup>> units;
  // DIMUNIT is not written back under its own name, so its effect is observed through DIMLUNIT.
  for (const char16_t* name : {u"$DIMUNIT", u"$Dimunit"}) {
    OdDbDatabasePtr target = newDatabase();
    EXPECT_EQ(odDbSetHeaderVariableFromDxf(target.get(), name, groups({{70, OdInt64(3)}})), eOk);
    units.push_back(odDbHeaderVariableToDxf(target.get(), u"$DIMLUNIT"));
  }
  EXPECT_EQ(units[0], units[1]);
  // If both spellings were ignored the two results would still be equal; a difference from a new
  // database shows that the value was really set.
  EXPECT_NE(units[0], odDbHeaderVariableToDxf(newDatabase().get(), u"$DIMLUNIT"));
  OdDbDatabasePtr target = newDatabase();
  // The groups would suit LTSCALE, so these calls can fail only because of the name. An empty name
  // and a lone "$" count as unknown.
  for (const char16_t* unknown : {u"$NOSUCHVAR", u"$", u"", u"$$$LTSCALE", u"$LTSCALE0"})
    EXPECT_EQ(odDbSetHeaderVariableFromDxf(target.get(), unknown, groups({{40, 2.0}})), eKeyNotFound)
        << utf8(unknown);
}

TEST_F(HeaderDxf, WrittenGroupsReadBack) {
  OdDbDatabasePtr source = newDatabase(true, 1);
  OdDbDatabasePtr target = newDatabase();
  // The list mixes kinds: points, colours, record names, the handle seed and a name written in its
  // old form.
  for (const char16_t* name : {u"$ACADVER", u"$INSBASE", u"$LIMMAX", u"$TEXTSIZE", u"$CLAYER", u"$CELTYPE",
                               u"$CECOLOR", u"$MEASUREMENT", u"$DWGCODEPAGE", u"$HANDSEED", u"$LWDISPLAY",
                               u"$DIMTXT", u"$DIMTXSTY", u"$DIMCLRD", u"$EXTMIN", u"$OBSCOLOR"}) {
    SCOPED_TRACE(utf8(name));
    const std::vector<OdDxfGroup> written = odDbHeaderVariableToDxf(source.get(), name);
    ASSERT_FALSE(written.empty());
    // Record names such as the one for CLAYER are resolved in the target at once, since a new
    // database already has those records.
    EXPECT_EQ(odDbSetHeaderVariableFromDxf(target.get(), name, written), eOk);
    EXPECT_EQ(odDbHeaderVariableToDxf(target.get(), name), written);
  }
  EXPECT_EQ(target->getMEASUREMENT(), 1);
  // A layer is written by its name, not by its handle.
  EXPECT_EQ(odDbHeaderVariableToDxf(source.get(), u"$CLAYER").front().text(), OdString(u"0"));
  // Variables kept elsewhere than in a DXF header give nothing.
  EXPECT_TRUE(odDbHeaderVariableToDxf(source.get(), u"$MSLTSCALE").empty());
}

}  // namespace
