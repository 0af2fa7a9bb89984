// The two doors to a header variable, its name and its typed setter on the database, keep the
// same rules: a value one refuses the other refuses with the same error, and nothing changes (the
// typed setter tells nobody); a value the setter takes is told and recorded for undo as a change
// by name is.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseUndo.h"
#include "db/core/xdata/OdResBuf.h"
#include "platform/kernel/OdError.h"
#include "tests/dbobjects/core/DbDatabaseTestSupport.h"

namespace typedsetters {

// Puts the same value through the two doors and compares the outcome as one string, holding either
// the error's code and text or "ok". The first test uses refused values and takes the error by
// name as the expected one for the typed setter. The second uses accepted values through the typed
// setter alone and follows each through its notices, the new value and one undo. A fixture with a
// recording reactor serves both, and rows share one database, so each row has to leave the
// variable as it found it.
OdResBufPtr integer(OdInt64 value) { return OdResBuf::newRb(5003, value); }
OdResBufPtr real(double value) { return OdResBuf::newRb(5001, value); }
OdResBufPtr id(const OdDbObjectId& value) { return OdResBuf::newRb(5006, value); }
OdResBufPtr color(const OdCmColor& value) {
  OdResBufPtr out = OdResBuf::newRb(5011);
  out->setColor(value);
  return out;
}

// The error an action raises, as "code: description"; "ok" when it raises none.
std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const OdError& error) {
    // Code and description go into one string, so a single comparison covers both. It starts with
    // a number and cannot be mistaken for "ok".
    return std::to_string(int(error.code())) + ": " + error.description().toUtf8();
  }
  return "ok";
}

// The code has to match before the contents are looked at, and colours are compared with
// equalsColor rather than through the general value.
bool sameBuffer(const OdResBuf& a, const OdResBuf& b) {
  if (a.restype() != b.restype()) return false;
  if (a.restype() == 5011) return a.getColor().equalsColor(b.getColor());
  return a.value() == b.value();
}

// Each test gets a new database. The reactor is a member that the database points to, so it is
// attached after the database is made and detached before it is released.
class TypedHeaderSetters : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    db = newDatabase();
    db->addReactor(&reactor);
  }
  void TearDown() override {
    db->removeReactor(&reactor);
    db.release();
    DbDatabaseTest::TearDown();
  }
  OdDbDatabasePtr db;
  HeaderNoticeReactor reactor;
};

// Only the refusal test fills in byName. The test of accepted changes leaves it null and must not
// write it.
struct Door {
  const char16_t* name;
  OdResBufPtr byName;                        // the value through the name
  // Some of these lambdas capture a local id or colour by reference, so a table of doors must not
  // outlive the test that built it.
  std::function<void(OdDbDatabase*)> typed;  // the same value through the typed setter
};

// Every typed setter whose variable has a check, with a value the check refuses.
TEST_F(TypedHeaderSetters, EachRefusesByNameAndByItsSetterAlike) {
  // Two ids that exist but are of the wrong class for the variables they are given to: the
  // linetype goes to CLAYER, the layer to the styles and to CELTYPE.
  const OdDbObjectId linetype = db->idOfContinuousLinetype();
  const OdDbObjectId layer = db->idOfLayerZero();
  // A colour whose method is kNone, which CECOLOR refuses by either door.
  OdCmColor none;
  none.setColorMethod(OdCmEntityColor::kNone);
  // Where a range has two ends, some variables get a row on each side: INSUNITS is tried with -1
  // and 21, MAXACTVP with 1 and 65.
  const std::vector<Door> doors = {
      {u"LTSCALE", real(-1.0), [](OdDbDatabase* d) { d->setLTSCALE(-1.0); }},
      {u"LTSCALE", real(0.0), [](OdDbDatabase* d) { d->setLTSCALE(0.0); }},
      {u"CELTSCALE", real(0.0), [](OdDbDatabase* d) { d->setCELTSCALE(0.0); }},
      {u"TEXTSIZE", real(-2.0), [](OdDbDatabase* d) { d->setTEXTSIZE(-2.0); }},
      {u"MEASUREMENT", integer(2), [](OdDbDatabase* d) { d->setMEASUREMENT(2); }},
      {u"INSUNITS", integer(21), [](OdDbDatabase* d) { d->setINSUNITS(21); }},
      {u"INSUNITS", integer(-1), [](OdDbDatabase* d) { d->setINSUNITS(-1); }},
      {u"MAXACTVP", integer(1), [](OdDbDatabase* d) { d->setMAXACTVP(1); }},
      {u"MAXACTVP", integer(65), [](OdDbDatabase* d) { d->setMAXACTVP(65); }},
      {u"PROXYGRAPHICS", integer(2), [](OdDbDatabase* d) { d->setPROXYGRAPHICS(2); }},
      {u"LIGHTINGUNITS", integer(3), [](OdDbDatabase* d) { d->setLIGHTINGUNITS(3); }},
      {u"LIGHTGLYPHDISPLAY", integer(2), [](OdDbDatabase* d) { d->setLIGHTGLYPHDISPLAY(2); }},
      {u"GEOMARKERVISIBILITY", integer(2), [](OdDbDatabase* d) { d->setGEOMARKERVISIBILITY(2); }},
      {u"GEOMARKPOSITIONSIZE", real(-0.5),
       [](OdDbDatabase* d) { d->setGEOMARKPOSITIONSIZE(-0.5); }},
      {u"LATITUDE", real(90.5), [](OdDbDatabase* d) { d->setLATITUDE(90.5); }},
      {u"LONGITUDE", real(-180.5), [](OdDbDatabase* d) { d->setLONGITUDE(-180.5); }},
      {u"TIMEZONE", integer(13001), [](OdDbDatabase* d) { d->setTIMEZONE(13001); }},
      {u"CECOLOR", color(none), [&](OdDbDatabase* d) { d->setCECOLOR(none); }},
      {u"CLAYER", id(linetype), [&](OdDbDatabase* d) { d->setCLAYER(linetype); }},
      {u"CELTYPE", id(layer), [&](OdDbDatabase* d) { d->setCELTYPE(layer); }},
      {u"TEXTSTYLE", id(layer), [&](OdDbDatabase* d) { d->setTEXTSTYLE(layer); }},
      {u"CMLSTYLE", id(layer), [&](OdDbDatabase* d) { d->setCMLSTYLE(layer); }},
      {u"DIMSTYLE", id(layer), [&](OdDbDatabase* d) { d->setDIMSTYLE(layer); }},
      {u"DIMTXSTY", id(layer), [&](OdDbDatabase* d) { d->setDIMTXSTY(layer); }},
      {u"CTABLESTYLE", id(layer), [&](OdDbDatabase* d) { d->setCTABLESTYLE(layer); }},
      {u"CMLEADERSTYLE", id(layer), [&](OdDbDatabase* d) { d->setCMLEADERSTYLE(layer); }},
  };
  for (const Door& door : doors) {
    SCOPED_TRACE(OdString(door.name).toUtf8());
    // Read ahead of both attempts, so the comparison at the end of the row covers the write by
    // name as well as the typed setter.
    const OdResBufPtr before = db->readVariableByName(door.name);
    const std::string byName =
        failureOf([&] { db->writeVariableByName(door.name, door.byName.get()); });
    // Without this, a value that both doors accept would give "ok" twice and pass as agreement.
    EXPECT_NE(byName, "ok");
    // Cleared after the attempt by name, so the list speaks of the typed setter alone.
    reactor.heard.clear();
    EXPECT_EQ(failureOf([&] { door.typed(db.get()); }), byName);
    EXPECT_TRUE(reactor.heard.empty());
    EXPECT_TRUE(sameBuffer(*db->readVariableByName(door.name), *before));
  }
}

// A typed setter's change is told like a change by name and comes back with one undo.
TEST_F(TypedHeaderSetters, EachChangeIsToldAndUndone) {
  OdCmColor green;
  green.setColorIndex(3);
  // Each value has to differ from what a new database holds, because an unchanged value sends no
  // notice. The two flags are therefore turned over from their present state instead of being
  // given a fixed value.
  const std::vector<Door> doors = {
      {u"LTSCALE", nullptr, [](OdDbDatabase* d) { d->setLTSCALE(2.5); }},
      {u"CELTSCALE", nullptr, [](OdDbDatabase* d) { d->setCELTSCALE(0.5); }},
      {u"MEASUREMENT", nullptr, [](OdDbDatabase* d) { d->setMEASUREMENT(1); }},
      {u"INSUNITS", nullptr, [](OdDbDatabase* d) { d->setINSUNITS(4); }},
      {u"MAXACTVP", nullptr, [](OdDbDatabase* d) { d->setMAXACTVP(10); }},
      {u"PROXYGRAPHICS", nullptr, [](OdDbDatabase* d) { d->setPROXYGRAPHICS(0); }},
      {u"LATITUDE", nullptr, [](OdDbDatabase* d) { d->setLATITUDE(48.5); }},
      {u"TIMEZONE", nullptr, [](OdDbDatabase* d) { d->setTIMEZONE(1000); }},
      {u"CECOLOR", nullptr, [&](OdDbDatabase* d) { d->setCECOLOR(green); }},
      {u"HYPERLINKBASE", nullptr, [](OdDbDatabase* d) { d->setHYPERLINKBASE(u"http://x/"); }},
      {u"PSLTSCALE", nullptr, [](OdDbDatabase* d) { d->setPSLTSCALE(!d->getPSLTSCALE()); }},
      {u"MSLTSCALE", nullptr, [](OdDbDatabase* d) { d->setMSLTSCALE(!d->getMSLTSCALE()); }},
      {u"PLIMMAX", nullptr, [](OdDbDatabase* d) { d->setPLIMMAX(OdGePoint2d(40, 30)); }},
      {u"CELTYPE", nullptr, [](OdDbDatabase* d) { d->setCELTYPE(d->idOfContinuousLinetype()); }},
  };
  for (const Door& door : doors) {
    SCOPED_TRACE(OdString(door.name).toUtf8());
    const OdResBufPtr before = db->readVariableByName(door.name);
    // A step for each row, so the undo below takes back this one change and the next row starts
    // from the original state.
    odDbBeginUndoStep(db.get());
    reactor.heard.clear();
    // Has to stop the test: with no change made, the undo below would act on something else or on
    // nothing.
    ASSERT_EQ(failureOf([&] { door.typed(db.get()); }), "ok");
    const std::string name = OdString(door.name).toUtf8();
    EXPECT_EQ(reactor.heard, (std::vector<std::string>{"will " + name, "changed " + name}));
    // Notices alone do not prove that the value was stored, and without a real difference the
    // comparison after the undo would pass for nothing.
    EXPECT_FALSE(sameBuffer(*db->readVariableByName(door.name), *before));
    odDbUndoLastStep(db.get());
    EXPECT_TRUE(sameBuffer(*db->readVariableByName(door.name), *before));
  }
}

}  // namespace typedsetters
