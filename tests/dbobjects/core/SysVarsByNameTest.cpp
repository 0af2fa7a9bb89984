// Variables by name and the change protocol behind them: each kind of value read and written
// through the variable dictionary, the refusals (unknown and read-only names, values outside a
// variable's rule, buffers of the wrong kind), the protocol's quiet handling of unchanged values,
// the undo records of header and dimension changes, the host's variables and the values' trip
// through the DWG header and the DXF HEADER section.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include "DbDatabaseTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDatabaseUndo.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/header/OdDbHeaderNotify.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/core/header/OdDbSysVars.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// Writes and reads system variables through result buffers on a newly made database, and checks
// three things each time: the value, the error raised and the notices sent. The helpers build
// typed buffers, turn a thrown OdError into a comparable pair and compare two reads. The fixture
// hangs a recording reactor on the database, so a test clears the list, acts, and then compares
// the list with what it expects. Rows of a case table share one database, so a value accepted in
// one row is still there for the next. Later tests go below the names, to the indexed setter, the
// undo record and the DWG and DXF forms.
OdResBufPtr rb(int code, OdInt64 value) { return OdResBuf::newRb(code, value); }
OdResBufPtr rb(int code, double value) { return OdResBuf::newRb(code, value); }
OdResBufPtr rb(int code, const char16_t* value) { return OdResBuf::newRb(code, OdString(value)); }
OdResBufPtr rb(int code, const OdGePoint3d& value) { return OdResBuf::newRb(code, value); }
// The buffer is made with its code alone and filled afterwards through setColor, since a colour
// goes in by its own setter.
OdResBufPtr colorRb(const OdCmColor& color) {
  OdResBufPtr out = OdResBuf::newRb(5011);
  out->setColor(color);
  return out;
}

// Equal buffers: colours by content, the rest by value.
bool sameValue(const OdResBuf& a, const OdResBuf& b) {
  // The code counts as part of the value: the same real under 5001 and under 5008 is not equal.
  // Checking it first also means getColor is asked of two colour buffers or of none.
  if (a.restype() != b.restype()) return false;
  if (a.restype() == 5011) return a.getColor().equalsColor(b.getColor());
  return a.value() == b.value();
}

// What a failure tells: its code and its description.
struct Failure {
  // The default stands for success, so a Failure that nobody filled in compares equal to eOk.
  OdResult code = eOk;
  std::string description;
};
// Runs the action and turns a thrown OdError into its code and UTF-8 text. An exception of another
// type is not caught here and fails the test that called it.
Failure failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const OdError& error) {
    return {error.code(), error.description().toUtf8()};
  }
  return {};
}

using CountingReactor = HeaderNoticeReactor;

// Keeps the names in order of arrival, so one comparison with a vector checks which names were
// told, how often and in what order. The database that the notice came through is not recorded.
class EditorLog : public OdEditorReactor {
 public:
  std::vector<std::string> heard;
  void sysVarChanged(OdDbDatabase*, const OdString& name) override {
    heard.push_back(name.toUtf8());
  }
};

// Gives each test its own database with the recording reactor attached. The database holds a plain
// pointer to a member of the fixture, so attaching and detaching have to stay paired.
class SysVarsByName : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    db = newDatabase();
    // Attached after the database is made, so the notices of its creation are not in the list.
    db->addReactor(&reactor);
  }
  void TearDown() override {
    // Detached while the database is still held, and the database is let go before the base class
    // takes down its own part.
    db->removeReactor(&reactor);
    db.release();
    DbDatabaseTest::TearDown();
  }
  // For the tests that call the indexed setter directly and so pass by the conversions done for a
  // write by name.
  int headerIndex(const char16_t* name) { return odDbHeaderVarIndex(OdString(name)); }
  int dimIndex(const char16_t* name) { return odDimVarIndex(OdString(name)); }
  // Takes the database as an argument because the DWG and DXF round trip needs a layer of the same
  // name in other databases too.
  static OdDbObjectId newLayer(OdDbDatabase* in, const char16_t* name) {
    OdDbObjectPtr table = in->idOfLayerTable().openObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(name));
    return OdDbSymbolTable::cast(table.get())->add(layer.get());
  }
  OdDbObjectId newLayer(const char16_t* name) { return newLayer(db.get(), name); }

  OdDbDatabasePtr db;
  CountingReactor reactor;
};

// One value of each kind, written by name and read back in the getter's form.
TEST_F(SysVarsByName, EachKindOfValueTravelsUnderItsCode) {
  // Made before the table of cases, since the CLAYER row needs the id of a layer that exists in
  // this database.
  const OdDbObjectId layer = newLayer(u"Walls");
  OdCmColor red;
  red.setColorIndex(1);
  struct Case {
    const char16_t* name;
    OdResBufPtr written;
    // It may differ from the code written: ANGBASE goes in under 5001 and comes back under 5008,
    // and HPORIGIN goes in as a 3D point under 5009 and comes back under 5002.
    int code;  // of the buffer read back
    std::function<void(const OdResBuf&)> check;
  };
  // Several rows show a value changed on its way in. ORTHOMODE 5 and dimalt 2 both become 1, since
  // a flag keeps only whether the number was zero. HPORIGIN loses its z, so 7 reads back as 0.
  // CETRANSPARENCY " 50 " loses its blanks, and the colour index 300 given to dimclrd ends as 0.
  const Case cases[] = {
      {u"LUNITS", rb(5003, OdInt64(4)), 5003,
       [](const OdResBuf& r) { EXPECT_EQ(r.getInt16(), 4); }},
      {u"LTSCALE", rb(5001, 2.5), 5001, [](const OdResBuf& r) { EXPECT_EQ(r.getDouble(), 2.5); }},
      {u"ANGBASE", rb(5001, -1.0), 5008, [](const OdResBuf& r) { EXPECT_EQ(r.getDouble(), -1.0); }},
      {u"ORTHOMODE", rb(5003, OdInt64(5)), 5003,
       [](const OdResBuf& r) { EXPECT_EQ(r.getInt16(), 1); }},
      {u"LWDISPLAY", rb(290, OdInt64(1)), 290,
       [](const OdResBuf& r) { EXPECT_EQ(r.getInt64(), 1); }},
      {u"DRAWORDERCTL", rb(5003, OdInt64(1)), 280,
       [](const OdResBuf& r) { EXPECT_EQ(r.getInt64(), 1); }},
      {u"PROJECTNAME", rb(5005, u"Bridge"), 5005,
       [](const OdResBuf& r) { EXPECT_EQ(r.getString(), u"Bridge"); }},
      {u"HPORIGIN", rb(5009, OdGePoint3d(2.5, -1, 7)), 5002,
       [](const OdResBuf& r) { EXPECT_EQ(r.getPoint3d(), OdGePoint3d(2.5, -1, 0)); }},
      {u"INSBASE", rb(5009, OdGePoint3d(1, 2, 3)), 5009,
       [](const OdResBuf& r) { EXPECT_EQ(r.getPoint3d(), OdGePoint3d(1, 2, 3)); }},
      {u"CLAYER", OdResBuf::newRb(5006, layer), 330,
       [&](const OdResBuf& r) { EXPECT_EQ(OdUInt64(r.getHandle()), layer.handle()); }},
      {u"CECOLOR", colorRb(red), 5011,
       [&](const OdResBuf& r) { EXPECT_TRUE(r.getColor().equalsColor(red)); }},
      {u"CETRANSPARENCY", rb(5005, u" 50 "), 5005,
       [](const OdResBuf& r) { EXPECT_EQ(r.getString(), u"50"); }},
      {u"dimasz", rb(5001, 0.5), 5001, [](const OdResBuf& r) { EXPECT_EQ(r.getDouble(), 0.5); }},
      {u"dimalt", rb(5003, OdInt64(2)), 290, [](const OdResBuf& r) { EXPECT_EQ(r.getInt64(), 1); }},
      {u"dimalttz", rb(280, OdInt64(15)), 280,
       [](const OdResBuf& r) { EXPECT_EQ(r.getInt64(), 15); }},
      {u"dimjogang", rb(5001, 0.5), 5008, [](const OdResBuf& r) { EXPECT_EQ(r.getDouble(), 0.5); }},
      {u"dimapost", rb(5005, u"mm"), 5005,
       [](const OdResBuf& r) { EXPECT_EQ(r.getString(), u"mm"); }},
      {u"dimclrd", rb(5003, OdInt64(300)), 5011,
       [](const OdResBuf& r) { EXPECT_EQ(r.getColor().colorIndex(), 0); }},
      {u"dimblk", rb(330, OdInt64(0)), 330,
       [](const OdResBuf& r) { EXPECT_EQ(OdUInt64(r.getHandle()), 0u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.name).toUtf8());
    // The rb helpers have no form for a handle, so the row starts with an integer 0 and is given a
    // real null handle here, before the write.
    if (OdString(c.name) == u"dimblk") c.written->setHandle(OdDbHandle(0));
    db->writeVariableByName(OdString(c.name), c.written.get());
    OdResBufPtr read = db->readVariableByName(OdString(c.name));
    // Has to stop the test, because the buffer is dereferenced just below.
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read->restype(), c.code);
    c.check(*read);
  }
  // The typed getters must see what the loop wrote by name, which shows that both ways lead to one
  // stored value.
  EXPECT_EQ(db->getCLAYER(), layer);
  // The top byte 02 says the transparency is given by value and the low byte is the opacity. 50
  // percent leaves half of 255, which is 127.5 and is cut to 127, or 0x7F.
  EXPECT_EQ(db->getCETRANSPARENCY(), 0x0200007Fu);
  // The getter's buffer given back selects the same object.
  db->writeVariableByName(u"CLAYER", db->readVariableByName(u"CLAYER").get());
  EXPECT_EQ(db->getCLAYER(), layer);
}

TEST_F(SysVarsByName, NamesAreCaselessAndSomeAreReadOnly) {
  // Written in mixed case, read back in upper case and then looked up in the dimension variables,
  // so the three spellings must lead to one value.
  db->writeVariableByName(u"DimAsz", rb(5001, 0.75).get());
  EXPECT_EQ(db->readVariableByName(u"DIMASZ")->getDouble(), 0.75);
  EXPECT_EQ(db->dimensionVariables().dimasz, 0.75);

  // An unknown name is an error on reading as well as on writing. The read does not answer with a
  // null buffer.
  EXPECT_EQ(failureOf([&] { db->readVariableByName(u"NOSUCHVAR"); }).code, eInvalidInput);
  EXPECT_EQ(
      failureOf([&] { db->writeVariableByName(u"NOSUCHVAR", rb(5003, OdInt64(1)).get()); }).code,
      eInvalidInput);
  // These can be read but not written. The same integer is offered to all of them, dates and texts
  // included, and the answer is eNotApplicable rather than eInvalidResBuf, so being read-only
  // counts before the kind of the buffer does.
  for (const char16_t* readOnly : {u"TDUCREATE", u"TDINDWG", u"DWGCODEPAGE", u"REQUIREDVERSIONS",
                                   u"PSTYLEMODE", u"TDCREATE", u"UNDOMARKS"}) {
    SCOPED_TRACE(OdString(readOnly).toUtf8());
    EXPECT_FALSE(db->readVariableByName(readOnly).isNull());
    EXPECT_EQ(
        failureOf([&] { db->writeVariableByName(readOnly, rb(5003, OdInt64(1)).get()); }).code,
        eNotApplicable);
  }
  // The date is one real: the day and its fraction.
  EXPECT_EQ(db->readVariableByName(u"TDINDWG")->getDouble(), 1.0 / 86400000.0);
  // No database: the getters answer null, the setters do nothing.
  OdSysVarInfoPtr info = odSysVarInfo(u"CLAYER");
  ASSERT_FALSE(info.isNull());
  EXPECT_TRUE(info->getter(nullptr).isNull());
  // There is nothing to compare here: the check is that the call returns, since an exception would
  // fail the test.
  info->setter(nullptr, rb(5005, u"0").get());
}

// Values a variable refuses, and buffers its setter cannot read: the variable stays, nobody hears.
TEST_F(SysVarsByName, RefusedValuesChangeNothingAndTellNobody) {
  // A valid id of the wrong class. The rows for CLAYER and dimtxsty use it to show that the class
  // of the object is checked, not just whether the id is null.
  const OdDbObjectId linetype = db->idOfContinuousLinetype();
  struct Case {
    const char16_t* name;
    OdResBufPtr value;
    OdResult code;
    const char* description;  // empty: not compared
  };
  // The code tells the reasons apart. A readable value outside the rule gives eInvalidInput,
  // except that a transparency of 91 gives eOutOfRange. A buffer of the wrong kind gives
  // eInvalidResBuf, or eInvalidGroupCode for the point variable HPORIGIN. Zero has no tolerance
  // here: TRACEWID refuses even -1e-12.
  const Case cases[] = {
      {u"ATTMODE", rb(5003, OdInt64(3)), eInvalidInput, "Requires an integer between 0 and 2."},
      {u"LUNITS", rb(5003, OdInt64(0)), eInvalidInput, "Requires an integer between 1 and 5."},
      {u"LTSCALE", rb(5001, 0.0), eInvalidInput, "Cannot set LTSCALE to that value."},
      {u"TRACEWID", rb(5001, -1e-12), eInvalidInput, "Cannot set TRACEWID to that value."},
      {u"FACETRES", rb(5001, 10.5), eInvalidInput, ""},
      {u"PDMODE", rb(5003, OdInt64(5)), eInvalidInput, ""},
      {u"CELWEIGHT", rb(5003, OdInt64(212)), eInvalidInput, ""},
      {u"CLAYER", OdResBuf::newRb(5006, linetype), eInvalidInput,
       "Cannot set CLAYER to that value."},
      {u"CLAYER", OdResBuf::newRb(5006, OdDbObjectId()), eInvalidInput, ""},
      {u"CECOLOR", rb(5003, OdInt64(257)), eInvalidInput, "Cannot set CECOLOR to that value."},
      {u"CETRANSPARENCY", rb(5005, u"91"), eOutOfRange, ""},
      {u"CETRANSPARENCY", rb(5005, u""), eInvalidInput, ""},
      {u"CETRANSPARENCY", rb(5005, u"."), eInvalidInput, ""},  // method 3 is the hatch's only
      {u"LUNITS", rb(5001, 3.0), eInvalidResBuf, ""},
      {u"PROJECTNAME", rb(5003, OdInt64(1)), eInvalidResBuf, ""},
      {u"HPORIGIN", rb(5005, u"1,2"), eInvalidGroupCode, ""},
      {u"dimadec", rb(5003, OdInt64(9)), eInvalidInput, "Requires an integer between -1 and 8."},
      {u"dimadec", rb(5003, OdInt64(-2)), eInvalidInput, ""},
      {u"dimaltu", rb(5003, OdInt64(0)), eInvalidInput, ""},
      {u"dimalttz", rb(280, OdInt64(16)), eInvalidInput, ""},
      {u"dimtxt", rb(5001, 0.0), eInvalidInput, "Cannot set dimtxt to that value."},
      {u"dimasz", rb(5001, -0.5), eInvalidInput, "Requires a real between 0 and 1.79769e+308."},
      {u"dimaltf", rb(5001, 0.0), eInvalidInput, ""},
      {u"dimjogang", rb(5001, 0.0872664620), eInvalidInput, ""},
      {u"dimlwd", rb(5003, OdInt64(10)), eInvalidInput, "Cannot set dimlwd to that value."},
      {u"dimtxsty", OdResBuf::newRb(5006, linetype), eInvalidInput, ""},
      {u"GRIPCOLOR", rb(5003, OdInt64(256)), eInvalidInput,
       "Requires an integer between 1 and 255."},
      {u"LWDEFAULT", rb(5003, OdInt64(-1)), eInvalidInput, "Cannot set LWDEFAULT to that value."},
      {u"LWDISPSCALE", rb(5001, 1.01), eInvalidInput, "Requires a real between 0.1 and 1."},
      {u"ATTREQ", rb(290, OdInt64(2)), eInvalidInput, "Requires 0 or 1 only."},
      {u"BINDTYPE", rb(5003, OdInt64(2)), eInvalidInput, ""},
  };
  for (const Case& c : cases) {
    // Some names have several rows, so the buffer's code is added to help tell them apart in a
    // failure message.
    SCOPED_TRACE(OdString(c.name).toUtf8() + " " + std::to_string(int(c.value->restype())));
    // Read before the attempt, because rows share the database and the value to keep is whatever
    // stands at this moment.
    OdResBufPtr before = db->readVariableByName(c.name);
    reactor.heard.clear();
    const Failure failure = failureOf([&] { db->writeVariableByName(c.name, c.value.get()); });
    EXPECT_EQ(failure.code, c.code);
    // An empty description has the terminating zero as its first character, so the comparison is
    // skipped.
    if (*c.description) {
      EXPECT_EQ(failure.description, c.description);
    }
    EXPECT_TRUE(reactor.heard.empty());
    // Compares the code along with the value, so a refused write that changed only the form read
    // back would show too.
    EXPECT_TRUE(sameValue(*db->readVariableByName(c.name), *before));
  }
}

TEST_F(SysVarsByName, BoundaryValuesPass) {
  struct Case {
    const char16_t* name;
    OdResBufPtr value;
  };
  // Accepted neighbours of refused values. LTSCALE takes 1e-300 though it refuses 0. dimjogang
  // takes 0.0872664625, about 1e-10 short of pi/36, while 0.0872664620, about 6e-10 short, is
  // refused. VSADRAFTANGLELOW may lie 5e-11 beyond -90. FACETRES lets a NaN by, which is neither
  // below nor above a limit. PDMODE 99 is 64 + 32 + 3.
  const Case cases[] = {
      {u"LTSCALE", rb(5001, 1e-300)},
      {u"CHAMFERA", rb(5001, 0.0)},
      {u"CHAMFERD", rb(5001, -7.0)},
      {u"ATTMODE", rb(5003, OdInt64(2))},
      {u"PDMODE", rb(5003, OdInt64(99))},
      {u"CELWEIGHT", rb(5003, OdInt64(-3))},
      {u"VSADRAFTANGLELOW", rb(5001, -90.00000000005)},
      {u"FACETRES", rb(5001, std::nan(""))},
      {u"dimjogang", rb(5001, 0.0872664625)},
      {u"dimdli", rb(5001, 0.0)},
      {u"dimcen", rb(5001, -0.09)},
      {u"dimlwd", rb(5003, OdInt64(211))},
      {u"GRIPCOLOR", rb(5003, OdInt64(1))},
      {u"XDWGFADECTL", rb(5003, OdInt64(-90))},
      {u"POINTCLOUDPOINTMAXLEGACY", rb(5010, OdInt64(10000000))},
      {u"FONTALT", rb(5005, u"txt.shx")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.name).toUtf8());
    EXPECT_EQ(failureOf([&] { db->writeVariableByName(c.name, c.value.get()); }).code, eOk);
  }
  // Passing without an error is not enough, so two values are read back from where they are kept:
  // this one in the database, FONTALT in the host.
  EXPECT_EQ(db->getCELWEIGHT(), -3);
  EXPECT_EQ(m_host.getFONTALT(), u"txt.shx");
}

TEST_F(SysVarsByName, DimadecMinusOneTakesDimdec) {
  db->writeVariableByName(u"DIMDEC", rb(5003, OdInt64(6)).get());
  // -1 lies within the allowed -1 to 8, but what ends up in the dimension variables is the DIMDEC
  // of that moment. DIMDEC therefore has to be written first, and the 6 expected below is its
  // value.
  db->writeVariableByName(u"DIMADEC", rb(5003, OdInt64(-1)).get());
  EXPECT_EQ(db->dimensionVariables().dimadec, 6);
}

// The protocol: an unchanged value (within 1e-10 for points) is no change; a NaN always is.
TEST_F(SysVarsByName, OnlyRealChangesAreTold) {
  const int extmin = headerIndex(u"EXTMIN");
  // Sets a known starting point. Its own notices are dropped by the clear that follows.
  odDbSetHeaderVariable(db.get(), extmin, OdGePoint3d(1, 2, 3));
  reactor.heard.clear();
  // Each coordinate moves by 1e-11, which is within the tolerance, so no notice is sent.
  odDbSetHeaderVariable(db.get(), extmin, OdGePoint3d(1 + 1e-11, 2 + 1e-11, 3 + 1e-11));
  EXPECT_TRUE(reactor.heard.empty());
  // The old coordinate must still be there exactly: a change too small to be told is not stored
  // either. A row of tiny steps is thus measured from the last stored point and not from the last
  // one offered.
  EXPECT_EQ(std::get<OdGePoint3d>(odDbHeaderVarValue(db.get(), extmin)).x, 1.0);
  // One coordinate off by 1e-9 is enough, and the two notices come in the order will, then
  // changed.
  odDbSetHeaderVariable(db.get(), extmin, OdGePoint3d(1 + 1e-9, 2, 3));
  EXPECT_EQ(reactor.heard, (std::vector<std::string>{"will EXTMIN", "changed EXTMIN"}));

  const int angbase = headerIndex(u"ANGBASE");
  // The first NaN only sets the stage. The second replaces a NaN with a NaN, and since a NaN is
  // not equal to itself, it counts as a change and gives the two notices expected.
  odDbSetHeaderVariable(db.get(), angbase, std::nan(""));
  reactor.heard.clear();
  odDbSetHeaderVariable(db.get(), angbase, std::nan(""));
  EXPECT_EQ(reactor.heard.size(), 2u);

  // A flag checked as 0..1 refuses the byte 2 before anyone hears of it.
  reactor.heard.clear();
  // The indexed setter hands the 2 to the check as it is. A write by name folds first, which is
  // why ORTHOMODE took a 5 and stored 1 in the test of value kinds.
  const Failure failure =
      failureOf([&] { odDbSetHeaderVariable(db.get(), headerIndex(u"ORTHOMODE"), OdInt64(2)); });
  EXPECT_EQ(failure.description, "Requires 0 or 1 only.");
  EXPECT_TRUE(reactor.heard.empty());

  // Dimension variables are told in upper case; a text differing in case only is a change.
  db->writeVariableByName(u"dimapost", rb(5005, u"mm").get());
  reactor.heard.clear();
  db->writeVariableByName(u"dimapost", rb(5005, u"MM").get());
  EXPECT_EQ(reactor.heard, (std::vector<std::string>{"will DIMAPOST", "changed DIMAPOST"}));
  reactor.heard.clear();
  // The same text once more is equal in every letter, so this time nothing is sent.
  db->writeVariableByName(u"dimapost", rb(5005, u"MM").get());
  EXPECT_TRUE(reactor.heard.empty());
}

// One undo step puts back every variable it changed, the first old value of one changed twice;
// redo brings the new values back.
TEST_F(SysVarsByName, UndoPutsBackHeaderAndDimensionVariables) {
  // Added before the step begins, so undoing the step leaves the layer in place and redo can make
  // it current again.
  const OdDbObjectId walls = newLayer(u"Walls");
  const OdDbObjectId zero = db->getCLAYER();
  odDbBeginUndoStep(db.get());
  db->writeVariableByName(u"LUNITS", rb(5003, OdInt64(4)).get());
  // The second change of the same variable in one step: 2 becomes 4 and then 5. Undo has to give
  // 2, not 4, and redo has to give 5.
  db->writeVariableByName(u"LUNITS", rb(5003, OdInt64(5)).get());
  db->writeVariableByName(u"INSBASE", rb(5009, OdGePoint3d(4, 5, 6)).get());
  db->writeVariableByName(u"CLAYER", OdResBuf::newRb(5006, walls).get());
  db->writeVariableByName(u"dimlwd", rb(5003, OdInt64(211)).get());
  db->writeVariableByName(u"dimclrt", rb(5003, OdInt64(3)).get());
  // Ends the step above by beginning another. Nothing changes after it, and the undo below still
  // has to reach the changes of the first step.
  odDbBeginUndoStep(db.get());

  odDbUndoLastStep(db.get());
  EXPECT_EQ(db->readVariableByName(u"LUNITS")->getInt16(), 2);
  EXPECT_EQ(db->getINSBASE(), OdGePoint3d(0, 0, 0));
  EXPECT_EQ(db->getCLAYER(), zero);
  // The dimension variables come back to what a new database holds, here -2 and a colour by block.
  // They go through the same step as the header variables.
  EXPECT_EQ(db->dimensionVariables().dimlwd, -2);
  EXPECT_TRUE(db->dimensionVariables().dimclrt.isByBlockMethod());

  odDbRedoLastStep(db.get());
  EXPECT_EQ(db->readVariableByName(u"LUNITS")->getInt16(), 5);
  EXPECT_EQ(db->getINSBASE(), OdGePoint3d(4, 5, 6));
  EXPECT_EQ(db->getCLAYER(), walls);
  EXPECT_EQ(db->dimensionVariables().dimlwd, 211);
  EXPECT_EQ(db->dimensionVariables().dimclrt.colorIndex(), 3);
}

// A replayed record is stored without the header variable's check.
TEST_F(SysVarsByName, ReplayedRecordSkipsTheCheck) {
  OdDbMemoryDwgFilerPtr record =
      OdDbMemoryDwgFiler::createObject(OdDb::kUndoFiler, OdDb::kDHL_CURRENT, db.get());
  // The record is put together by hand in the order it is read: the class, the index of the
  // variable as a 16-bit number, then the value.
  record->wrClass(OdDbDatabase::desc());
  record->wrInt16(29);  // LTSCALE
  // By name or through the typed setter -1.0 is refused for LTSCALE, so finding it stored
  // afterwards proves that the check was passed by.
  record->wrDouble(-1.0);
  // Writing leaves the position at the end, and the replay has to start reading at the class.
  record->rewind();
  odDbApplyHeaderUndoRecord(db.get(), record.get());
  EXPECT_EQ(db->getLTSCALE(), -1.0);
  // The replay must not leave the database marked as undoing once it is done.
  EXPECT_FALSE(db->isUndoing());
}

TEST_F(SysVarsByName, HostVariablesAreSharedAndToldToEditors) {
  OdDbDatabasePtr other = newDatabase(false);
  db->writeVariableByName(u"PICKBOX", rb(5003, OdInt64(7)).get());
  // Written through one database and read through another: the value belongs to the host that both
  // share.
  EXPECT_EQ(other->readVariableByName(u"PICKBOX")->getInt16(), 7);
  // A 32-bit buffer is cut to its low 16 bits before the check.
  db->writeVariableByName(u"GRIPS", rb(5010, OdInt64(65537)).get());
  // 65537 is 0x10001. Its low 16 bits are 1, which the check accepts, so no error is raised and 1
  // is stored.
  EXPECT_EQ(m_host.getGRIPS(), 1);
  EXPECT_EQ(db->readVariableByName(u"AcisProxyMode")->restype(), 280);
  EXPECT_EQ(db->readVariableByName(u"SAVEROUNDTRIP")->restype(), 290);
  EXPECT_EQ(db->readVariableByName(u"TEXTFILL")->getInt16(), 1);
  EXPECT_EQ(db->readVariableByName(u"VerticalApplicationsMode")->getInt32(), -1);
  EXPECT_EQ(db->readVariableByName(u"LWDEFAULT")->getInt16(), 25);

  OdRxObjectPtr editor = OdRxObjectImpl<EditorLog>::createObject();
  // The event source is global and outlives this test, so the log is taken off again before its
  // last reference goes.
  odrxEvent()->addReactor(static_cast<OdRxEventReactor*>(editor.get()));
  db->writeVariableByName(u"MtMode", rb(5003, OdInt64(2)).get());
  db->writeVariableByName(u"USERS1", rb(5005, u"note").get());
  db->writeVariableByName(u"GRIPS", rb(5003, OdInt64(1)).get());  // unchanged, told all the same
  odrxEvent()->removeReactor(static_cast<OdRxEventReactor*>(editor.get()));
  // The names are told in upper case however they were written, and USERS1 arrives with a star
  // before it. GRIPS already held 1 from the cut value above.
  EXPECT_EQ(static_cast<EditorLog*>(editor.get())->heard,
            (std::vector<std::string>{"MTMODE", "*USERS1", "GRIPS"}));
  EXPECT_EQ(db->readVariableByName(u"USERS1")->getString(), u"note");
  // Though every write went through db, its own reactor heard nothing: changes of host variables
  // are told to editor reactors instead.
  EXPECT_TRUE(reactor.heard.empty());
}

// The form shown by name: the converters and their way back.
TEST_F(SysVarsByName, ConvertersShowAndTakeBackTheNamedForm) {
  // The converter rewrites the buffer in place, so the one passed in is also the one returned.
  // Direction 0 makes the shown form from the stored one, and 1 goes the other way.
  auto converted = [&](const char16_t* name, OdResBufPtr value, int direction) {
    odSysVarInfo(name)->converter(db.get(), value.get(), direction);
    return value;
  };
  OdResBufPtr flag = converted(u"DIMSHO", db->readVariableByName(u"DIMSHO"), 0);
  EXPECT_EQ(flag->restype(), 5003);
  EXPECT_EQ(failureOf([&] { converted(u"DIMSHO", rb(5003, OdInt64(2)), 1); }).description,
            "Requires 0 or 1 only.");
  // 44 is the character code of the comma. The stored number turns into a one-character text and
  // back, so a text of two characters is refused.
  EXPECT_EQ(converted(u"DIMDSEP", rb(5003, OdInt64(44)), 0)->getString(), u",");
  EXPECT_EQ(converted(u"DIMDSEP", rb(5005, u","), 1)->getInt16(), 44);
  EXPECT_EQ(failureOf([&] { converted(u"DIMDSEP", rb(5005, u".."), 1); }).code, eInvalidInput);
  EXPECT_EQ(converted(u"CLAYER", db->readVariableByName(u"CLAYER"), 0)->getString(), u"0");
  EXPECT_EQ(converted(u"UCSBASE", db->readVariableByName(u"UCSBASE"), 0)->getString(), u".");
  EXPECT_EQ(converted(u"CECOLOR", db->readVariableByName(u"CECOLOR"), 0)->getString(), u"BYLAYER");
  // The three numbers are red, green and blue in that order, so the last one, 3, is the blue.
  EXPECT_EQ(converted(u"CECOLOR", rb(5005, u"RGB:1,2,3"), 1)->getColor().blue(), 3);
  EXPECT_EQ(converted(u"DWGCODEPAGE", db->readVariableByName(u"DWGCODEPAGE"), 0)->getString(),
            u"ANSI_1252");
  // The view styles' null id shows the style a drawing of its measurement starts with.
  for (const char16_t* name : {u"CVIEWDETAILSTYLE", u"CVIEWSECTIONSTYLE"}) {
    SCOPED_TRACE(OdString(name).toUtf8());
    EXPECT_EQ(converted(name, OdResBuf::newRb(330, OdDbObjectId()), 0)->getString(), u"Imperial24");
    // The way back gives a null handle again and not the id of a style, so showing the name and
    // taking it back leaves the variable as it was.
    EXPECT_TRUE(converted(name, rb(5005, u"Imperial24"), 1)->getHandle().isNull());
    db->setMEASUREMENT(1);
    EXPECT_EQ(converted(name, OdResBuf::newRb(330, OdDbObjectId()), 0)->getString(), u"Metric50");
    // Put back for the next name in the loop, whose first check expects the imperial style.
    db->setMEASUREMENT(0);
  }

  // The text is the share of 255 that is missing, in whole percent. 0x40 is 64, and 64 / 255 is
  // 25.1 percent opaque, so it shows 75. 0x80 is 128, or 50.2 percent opaque, so it shows 50. The
  // top byte decides first: 01 shows ByBlock and 03 a dot, whatever the low byte holds.
  for (auto [word, text] : {std::pair{0x02000040u, "75"},
                            {0x02000080u, "50"},
                            {0x020000FFu, "0"},
                            {0x02000000u, "100"},
                            {0x01000000u, "ByBlock"},
                            {0x03000000u, "."}})
    EXPECT_EQ(odSysVarTransparencyText(word).toUtf8(), text);
  // Blanks around the word and the case of its letters make no difference.
  EXPECT_EQ(odSysVarTransparencyFromText(rb(5005, u" byblock ").get()), 0x01000000u);
  EXPECT_EQ(odSysVarTransparencyFromText(rb(5005, u"0").get()), 0x020000FFu);
  EXPECT_EQ(failureOf([&] { odSysVarTransparencyFromText(rb(5003, OdInt64(1)).get()); }).code,
            eInvalidResBuf);
}

// Values set by name are header values like any: they survive the DWG header and the DXF
// HEADER section.
TEST_F(SysVarsByName, ValuesSetByNameSurviveDwgAndDxf) {
  const OdDbObjectId walls = newLayer(u"Walls");
  db->writeVariableByName(u"LUNITS", rb(5003, OdInt64(4)).get());
  db->writeVariableByName(u"FILLETRAD", rb(5001, 1.5).get());
  db->writeVariableByName(u"PROJECTNAME", rb(5005, u"Bridge").get());
  db->writeVariableByName(u"INSBASE", rb(5009, OdGePoint3d(1, 2, 3)).get());
  db->writeVariableByName(u"CLAYER", OdResBuf::newRb(5006, walls).get());
  db->writeVariableByName(u"CECOLOR", rb(5003, OdInt64(5)).get());
  db->writeVariableByName(u"dimscale", rb(5001, 4.0).get());
  db->writeVariableByName(u"dimtad", rb(5003, OdInt64(3)).get());
  const char16_t* names[] = {u"LUNITS", u"FILLETRAD", u"PROJECTNAME", u"INSBASE",
                             u"CLAYER", u"CECOLOR",   u"DIMSCALE",    u"DIMTAD"};

  // DWG: the header written by one database and read by another of the same content.
  OdDbDatabasePtr fromDwg = newDatabase();
  // References travel through the DWG header as handles, so CLAYER can match only if the layer has
  // the same handle in both databases. If it does not, the comparison below would mean nothing, so
  // the test stops here.
  ASSERT_EQ(newLayer(fromDwg.get(), u"Walls").handle(), walls.handle());
  OdDbMemoryDwgFilerPtr filer =
      OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, fromDwg.get());
  OdDbDatabaseImpl::getImpl(db.get())->writeDwgHeader(filer.get());
  filer->rewind();
  ASSERT_EQ(OdDbDatabaseImpl::getImpl(fromDwg.get())->readDwgHeader(filer.get()), eOk);

  // DXF: every variable's groups written and read back by name.
  OdDbDatabasePtr fromDxf = newDatabase();
  // The current layer refers to this layer, so it must exist before the groups are read.
  newLayer(fromDxf.get(), u"Walls");
  for (const char16_t* name : names)
    ASSERT_EQ(
        odDbSetHeaderVariableFromDxf(fromDxf.get(), name, odDbHeaderVariableToDxf(db.get(), name)),
        eOk);

  for (const char16_t* name : names) {
    SCOPED_TRACE(OdString(name).toUtf8());
    const OdResBufPtr expected = db->readVariableByName(name);
    EXPECT_TRUE(sameValue(*fromDwg->readVariableByName(name), *expected));
    EXPECT_TRUE(sameValue(*fromDxf->readVariableByName(name), *expected));
  }
  // Goes beyond the equal handles checked in the loop: the id has to open a layer of the DXF-read
  // database that bears the expected name.
  EXPECT_EQ(nameOf(fromDxf->getCLAYER()), "Walls");
}

}  // namespace
