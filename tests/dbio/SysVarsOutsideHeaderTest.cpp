// The variables kept outside the header, by name: their values in corpus drawings (model space,
// the paper-space sheet, a floating viewport, a drawing without an active viewport), the values
// they refuse and whether the refusal comes before anyone hears of the change, the views onto
// visual styles, frames and viewports they change, and the values that travel through the DWG
// filer and a DXF file.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "DbDump.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/core/header/OdDbSysVars.h"
#include "db/entities/images/OdDbRasterVariables.h"
#include "db/objects/views/OdDbCurrentViewportSysVars.h"
#include "db/objects/views/OdDbSpaceSysVars.h"
#include "db/objects/OdDbSysVarShape.h"
#include "db/objects/views/OdDbViewByNameSysVars.h"
#include "db/objects/styles/OdDbVisualStyle.h"
#include "db/objects/styles/OdDbVisualStyleSysVars.h"
#include "db/objects/styles/OdDbVisualStyleUse.h"
#include "db/objects/OdDbWipeoutVariables.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/dbobjects/core/DbDatabaseTestSupport.h"
#include "tests/support/Corpus.h"

namespace {

OdResBufPtr rb(int code, OdInt64 value) { return OdResBuf::newRb(code, value); }
OdResBufPtr rb(int code, double value) { return OdResBuf::newRb(code, value); }
OdResBufPtr rb(int code, const char16_t* value) { return OdResBuf::newRb(code, OdString(value)); }
OdResBufPtr rb(int code, const OdGePoint3d& value) { return OdResBuf::newRb(code, value); }

std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// A buffer as "code:value": points "(x,y,z)", handles "h1F", texts in quotes.
std::string shown(const OdResBuf* buffer) {
  if (!buffer) return "null";
  std::string out = std::to_string(buffer->restype()) + ":";
  const OdResBuf::Value& value = buffer->value();
  if (const auto* text = std::get_if<OdString>(&value))
    out += "\"" + text->toUtf8() + "\"";
  else if (const auto* integer = std::get_if<OdInt64>(&value))
    out += std::to_string(*integer);
  else if (const auto* real = std::get_if<double>(&value))
    out += number(*real);
  else if (const auto* p = std::get_if<OdGePoint3d>(&value))
    out += "(" + number(p->x) + "," + number(p->y) + "," + number(p->z) + ")";
  else if (const auto* handle = std::get_if<OdDbHandle>(&value)) {
    char text[32];
    std::snprintf(text, sizeof text, "h%llX", static_cast<unsigned long long>(OdUInt64(*handle)));
    out += text;
  }
  return out;
}

// What a read by name shows: the converter's form where the variable has one, or the error.
std::string readShown(OdDbDatabase* db, const OdChar* name) {
  try {
    OdResBufPtr value = db->readVariableByName(name);
    OdSysVarInfoPtr info = odSysVarInfo(name);
    if (info->converter && !value.isNull()) info->converter(db, value.get(), 0);
    return shown(value.get());
  } catch (const OdError& error) {
    return "error " + std::to_string(int(error.code()));
  }
}

OdResult failureOf(const std::function<void()>& action, std::string* text = nullptr) {
  try {
    action();
  } catch (const OdError& error) {
    if (text) *text = error.description().toUtf8();
    return error.code();
  }
  return eOk;
}

class SysVarsOutsideHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kxtest::haveCorpus()) GTEST_SKIP() << "no corpus";
    m_kernel = std::make_unique<kxdump::Kernel>();
  }
  void TearDown() override {
    if (!db.isNull()) db->removeReactor(&notices);
    db.release();
    m_kernel.reset();
  }
  OdDbDatabasePtr open(const std::string& file) {
    kxdump::ReadResult read = kxdump::readFile(*m_kernel, kxtest::corpusDrawing(file).string());
    EXPECT_FALSE(read.db.isNull()) << file;
    return read.db;
  }
  void use(const std::string& file) {
    db = open(file);
    db->addReactor(&notices);
  }
  std::string read(const OdChar* name) { return readShown(db.get(), name); }
  void write(const OdChar* name, const OdResBufPtr& value) {
    db->writeVariableByName(name, value.get());
  }
  OdDbViewportTableRecordPtr activeRecord() {
    OdDbViewportTablePtr table(db->idOfViewportTable().openObject(OdDb::kForRead));
    return OdDbViewportTableRecordPtr(table->activeRecordId().openObject(OdDb::kForRead));
  }

  std::unique_ptr<kxdump::Kernel> m_kernel;
  OdDbDatabasePtr db;
  HeaderNoticeReactor notices;
};

// Model space, the paper-space sheet (CVPORT 1: the sheet's copies) and a floating viewport
// (CVPORT 2: the model's copies), and a drawing of the first releases without an active viewport.
TEST_F(SysVarsOutsideHeader, CorpusDrawingsAnswerFromTheirHomes) {
  struct Case {
    const char* file;
    const char16_t* name;
    const char* value;
  };
  const Case cases[] = {
      {"sample_2018.dwg", u"CTAB", "5005:\"Model\""},
      {"sample_2018.dwg", u"CVPORT", "5003:2"},
      {"sample_2018.dwg", u"EXTMIN", "5009:(-50.31873725,-85.30424088,0)"},
      {"sample_2018.dwg", u"LIMMAX", "5002:(420,297,0)"},
      {"sample_2018.dwg", u"GRIDUNIT", "5002:(10,10,0)"},
      {"sample_2018.dwg", u"VIEWSIZE", "5001:434.0388777"},
      {"sample_2018.dwg", u"VIEWDIR", "5009:(0,0,1)"},
      {"sample_2018.dwg", u"UCSNAME", "5005:\"\""},
      {"sample_2018.dwg", u"WORLDUCS", "5003:1"},
      {"sample_2018.dwg", u"TEXTSTYLE", "5005:\"Standard\""},
      {"sample_2018.dwg", u"TEXTSIZE", "5001:2.5"},
      {"sample_2018.dwg", u"FRAME", "5003:3"},
      {"sample_2018.dwg", u"DWFFRAME", "280:2"},
      {"sample_2018.dwg", u"DGNFRAME", "280:0"},
      {"sample_2018.dwg", u"OLEFRAME", "280:2"},
      {"sample_2018.dwg", u"IMAGEFRAME", "5003:1"},
      {"sample_2018.dwg", u"GRIDDISPLAY", "5003:3"},
      {"sample_2018.dwg", u"NAVVCUBEDISPLAY", "5003:3"},
      {"sample_2018.dwg", u"CPLOTSTYLE", "5005:\"ByColor\""},
      {"sample_2018.dwg", u"SYSCODEPAGE", "5005:\"ANSI_1252\""},
      {"sample_2018.dwg", u"DWGTITLED", "5003:0"},
      {"2013/gh44-error.dwg", u"CTAB", "5005:\"Layout1\""},
      {"2013/gh44-error.dwg", u"CVPORT", "5003:1"},
      {"2013/gh44-error.dwg", u"EXTMIN", "5009:(29.38179389,33.75460667,-3.49181948e-08)"},
      {"2013/gh44-error.dwg", u"LIMMAX", "5002:(873.3146029,629.7270607,0)"},
      {"2013/gh44-error.dwg", u"UCSICON", "5003:1"},
      {"2013/gh44-error.dwg", u"DIMANNO", "5003:1"},
      {"2004/material.dwg", u"CVPORT", "5003:2"},
      {"2004/material.dwg", u"EXTMIN", "5009:(15.83791887,13.60351527,0)"},
      {"2004/material.dwg", u"LIMMAX", "5002:(12,9,0)"},
      {"2004/material.dwg", u"ANNOALLVISIBLE", "5003:0"},
      {"2004/material.dwg", u"VIEWSIZE", "5001:2.782606003"},
      {"r9/entities.dwg", u"GRIDMODE", "error 21"},
      {"r9/entities.dwg", u"VSEDGES", "error 21"},
      {"r9/entities.dwg", u"FRAME", "5003:3"},
  };
  std::string file;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + OdString(c.name).toUtf8());
    if (file != c.file) {
      db = open(c.file);
      file = c.file;
    }
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(readShown(db.get(), c.name), c.value);
  }
}

// The 91 names are registered, 25 of them read-only; every name answers in a drawing that has
// an active viewport.
TEST_F(SysVarsOutsideHeader, EveryNameAnswersAndOnlyTheReadOnlyOnesRefuseWrites) {
  use("sample_2000.dxf");
  const std::vector<std::string> readOnly = {
      "BACKZ",     "DWGNAME",  "DWGPREFIX",  "DWGTITLED",       "EXTMAX",
      "EXTMIN",    "FRONTZ",   "LENSLENGTH", "SYSCODEPAGE",     "TARGET",
      "UCSNAME",   "UCSORG",   "UCSXDIR",    "UCSYDIR",         "VIEWCTR",
      "VIEWDIR",   "VIEWMODE", "VIEWSIZE",   "VIEWTWIST",       "WORLDUCS",
      "LOGINNAME", "DATE",     "CDATE",      "CANNOSCALEVALUE", "DIMANNO"};
  ASSERT_EQ(odViewportLayoutSysVarNames().size(), 91u);
  int withSetter = 0;
  for (const OdChar* name : odViewportLayoutSysVarNames()) {
    SCOPED_TRACE(OdString(name).toUtf8());
    OdSysVarInfoPtr info = odSysVarInfo(name);
    ASSERT_FALSE(info.isNull());
    EXPECT_EQ(read(name).rfind("error", 0), std::string::npos) << read(name);
    const bool isReadOnly =
        std::find(readOnly.begin(), readOnly.end(), OdString(name).toUtf8()) != readOnly.end();
    EXPECT_EQ(bool(info->setter), !isReadOnly);
    if (isReadOnly) {
      EXPECT_EQ(failureOf([&] { write(name, rb(5003, OdInt64(1))); }), eNotApplicable);
    }
    withSetter += info->setter ? 1 : 0;
  }
  EXPECT_EQ(withSetter, 66);
  // Names are caseless; the registered spelling is what is told.
  write(u"gridmode", rb(5003, OdInt64(1)));
  EXPECT_EQ(notices.heard, (std::vector<std::string>{"will GRIDMODE", "changed GRIDMODE"}));
}

// Refused values: their error, its text, and whether the will-change notices went out before it
// (the checks of the setters come first; those inside the stores after the notices).
TEST_F(SysVarsOutsideHeader, RefusedValuesLeaveTheVariableAsItWas) {
  use("sample_2000.dxf");
  const OdDbObjectId layer0 = db->getCLAYER();
  struct Case {
    const char16_t* name;
    OdResBufPtr value;
    OdResult code;
    const char* text;  // empty: not compared
    bool told;
  };
  const Case cases[] = {
      {u"GRIDDISPLAY", rb(5003, OdInt64(16)), eInvalidInput,
       "Requires an integer between 0 and 15.", true},
      {u"GRIDDISPLAY", rb(5003, OdInt64(-1)), eInvalidInput, "", true},
      {u"GRIDMAJOR", rb(5003, OdInt64(0)), eInvalidInput, "Requires an integer between 1 and 100.",
       true},
      {u"GRIDMAJOR", rb(5003, OdInt64(101)), eInvalidInput, "", true},
      {u"UCSICON", rb(5003, OdInt64(4)), eInvalidInput, "Requires an integer between 0 and 3.",
       true},
      {u"SNAPUNIT", rb(5002, OdGePoint3d(0.5, 0, 0)), eInvalidInput,
       "Cannot set SNAPUNIT to that value.", true},
      {u"SNAPUNIT", rb(5002, OdGePoint3d(1e-13, 1, 0)), eInvalidInput, "", true},
      {u"SNAPMODE", rb(290, OdInt64(2)), eInvalidInput, "Requires 0 or 1 only.", false},
      {u"ELEVATION", rb(5005, u"1"), eInvalidResBuf, "", false},
      {u"GRIDUNIT", rb(5003, OdInt64(1)), eInvalidGroupCode, "", false},
      {u"CTAB", OdResBuf::newRb(5006, layer0), eInvalidInput, "Cannot set CTAB to that value.",
       false},
      {u"CVPORT", rb(5003, OdInt64(1)), eInvalidInput, "", true},
      {u"CVPORT", rb(5003, OdInt64(5)), eInvalidIndex, "", true},
      {u"CPLOTSTYLE", rb(5005, u"ByLayer"), eNotApplicable, "", true},
      {u"FRAME", rb(5003, OdInt64(4)), eInvalidInput, "Requires an integer between 0 and 2.", true},
      {u"DWFFRAME", rb(280, OdInt64(3)), eInvalidInput, "", true},
      {u"IMAGEFRAME", rb(5003, OdInt64(-1)), eInvalidInput, "", true},
      {u"WIPEOUTFRAME", rb(5003, OdInt64(3)), eInvalidInput, "", true},
      {u"OLEFRAME", rb(280, OdInt64(3)), eInvalidInput, "", true},
      {u"DIMUNIT", rb(5003, OdInt64(9)), eInvalidInput, "Requires an integer between 0 and 8.",
       true},
      {u"TEXTSTYLE", OdResBuf::newRb(5006, layer0), eInvalidInput,
       "Cannot set TEXTSTYLE to that value.", false},
      {u"TEXTSIZE", rb(5001, 0.0), eInvalidInput, "", true},
      {u"NAVVCUBEDISPLAY", rb(5003, OdInt64(4)), eInvalidInput,
       "Requires an integer between 0 and 3.", false},
      {u"DEFAULTLIGHTING", rb(5003, OdInt64(2)), eInvalidInput, "Requires 0 or 1 only.", false},
      {u"DEFAULTLIGHTINGTYPE", rb(5003, OdInt64(2)), eInvalidInput, "", false},
      {u"VSSILHWIDTH", rb(5003, OdInt64(26)), eInvalidInput,
       "Requires an integer between 1 and 25.", true},
      {u"VSEDGEJITTER", rb(5003, OdInt64(4)), eInvalidInput,
       "Requires an integer between -3 and 3.", true},
      {u"VSEDGECOLOR", rb(5005, u"NOSUCHCOLOUR"), eInvalidInput,
       "Cannot set VSEDGECOLOR to that value.", true},
      {u"VSMONOCOLOR", rb(5003, OdInt64(1)), eInvalidResBuf, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.name).toUtf8() + " " + shown(c.value.get()));
    const std::string before = read(c.name);
    notices.heard.clear();
    std::string text;
    EXPECT_EQ(failureOf([&] { write(c.name, c.value); }, &text), c.code);
    if (*c.text) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(read(c.name), before);
    const std::string willChange = "will " + OdString(c.name).toUtf8();
    EXPECT_EQ(!notices.heard.empty() && notices.heard.front() == willChange, c.told);
    // A refusal is followed by no "changed" notice for the variable.
    EXPECT_EQ(std::count(notices.heard.begin(), notices.heard.end(),
                         "changed " + OdString(c.name).toUtf8()),
              0);
  }
  // No anonymous style was made by the refused visual-style changes.
  OdDbDictionaryPtr styles(db->idOfVisualStyleDictionary(false).openObject(OdDb::kForRead));
  for (const auto& [key, id] : styles->entries())
    EXPECT_NE(key.toUtf8().rfind("*", 0), 0u) << key.toUtf8();
}

// Values equal to the current ones change nothing and tell nobody; a value that differs goes
// through its home and is told before and after.
TEST_F(SysVarsOutsideHeader, SettersStoreInTheActiveViewportAndTellOnce) {
  use("sample_2000.dxf");
  struct Case {
    const char16_t* name;
    OdResBufPtr same;   // equal to the drawing's value
    OdResBufPtr other;  // a new value
    const char* after;  // read back
  };
  const Case cases[] = {
      {u"GRIDMODE", rb(5003, OdInt64(0)), rb(5003, OdInt64(5)), "5003:1"},
      {u"SNAPISOPAIR", rb(5003, OdInt64(0)), rb(5003, OdInt64(5)), "5003:5"},
      {u"GRIDUNIT", rb(5002, OdGePoint3d(10, 10 + 1e-11, 0)), rb(5002, OdGePoint3d(2, 3, 9)),
       "5002:(2,3,0)"},
      {u"SNAPUNIT", rb(5002, OdGePoint3d(10, 10, 0)), rb(5002, OdGePoint3d(2e-13, 1, 0)),
       "5002:(2e-13,1,0)"},
      {u"ELEVATION", rb(5001, 0.0), rb(5001, 2.5), "5001:2.5"},
      {u"GRIDDISPLAY", rb(5003, OdInt64(3)), rb(5003, OdInt64(0)), "5003:0"},
      {u"UCSICON", rb(5003, OdInt64(3)), rb(5003, OdInt64(2)), "5003:2"},
      {u"NAVVCUBEDISPLAY", rb(5003, OdInt64(3)), rb(5003, OdInt64(1)), "5003:1"},
      {u"DEFAULTLIGHTING", rb(5003, OdInt64(1)), rb(5003, OdInt64(0)), "5003:0"},
      {u"LIMMAX", rb(5002, OdGePoint3d(420, 297, 5)), rb(5002, OdGePoint3d(100, 50, 0)),
       "5002:(100,50,0)"},
      {u"DIMUNIT", rb(5003, OdInt64(2)), rb(5003, OdInt64(7)), "5003:7"},
      {u"TEXTSIZE", rb(5001, 2.5), rb(5001, 4.0), "5001:4"},
      {u"CPLOTSTYLE", rb(5005, u"ByColor"), rb(5005, u"bycolor"), "5005:\"ByColor\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.name).toUtf8());
    notices.heard.clear();
    write(c.name, c.same);
    EXPECT_TRUE(notices.heard.empty());
    write(c.name, c.other);
    EXPECT_EQ(read(c.name), c.after);
    // The header setters a store goes through tell their own change inside these.
    const std::string name = OdString(c.name).toUtf8();
    ASSERT_FALSE(notices.heard.empty());
    EXPECT_EQ(notices.heard.front(), "will " + name);
    EXPECT_EQ(notices.heard.back(), "changed " + name);
  }
  OdDbViewportTableRecordPtr record = activeRecord();
  EXPECT_EQ(record->elevation(), 2.5);
  EXPECT_EQ(record->gridSpacingValue(), OdGeVector2d(2, 3));
  // GRIDDISPLAY 0: the inverted bits set, the plain ones clear.
  EXPECT_TRUE(record->gridBoundToLimitsValue());
  EXPECT_FALSE(record->adaptiveGridValue());
  EXPECT_TRUE(record->gridSubdivisionRestrictedValue());
  EXPECT_FALSE(record->gridFollowValue());
  // The store gave the record back to read: the caller's open survives.
  EXPECT_FALSE(record->isOpenForWriteFlag());
  // DIMUNIT 7 is decimal units with stacked fractions: DIMLUNIT 5, DIMFRAC 2.
  EXPECT_EQ(db->dimensionVariables().dimlunit, 5);
  EXPECT_EQ(db->dimensionVariables().dimfrac, 2);
  // The current annotation scale's paper units by drawing units.
  EXPECT_EQ(read(u"CANNOSCALEVALUE"), "5001:1");
  write(u"CANNOSCALE", rb(5005, u"1:2"));
  EXPECT_EQ(read(u"CANNOSCALEVALUE"), "5001:0.5");
  // The by-space store set the model's copy only.
  EXPECT_EQ(db->readVariableByName(u"LIMMAX")->getPoint3d(), OdGePoint3d(100, 50, 0));
  EXPECT_EQ(OdString(odDbHeaderVarText(db.get(), odDbHeaderVarIndex(u"PLIMMAX"))), u"12,9");
}

// FRAME sets every frame variable but OLEFRAME; any one of them makes FRAME read 3.
TEST_F(SysVarsOutsideHeader, FrameVariablesActOnOneAnother) {
  use("sample_2000.dxf");
  write(u"OLEFRAME", rb(280, OdInt64(0)));
  write(u"FRAME", rb(5003, OdInt64(0)));
  for (const char16_t* name : {u"IMAGEFRAME", u"PDFFRAME", u"XCLIPFRAME", u"WIPEOUTFRAME",
                               u"POINTCLOUDCLIPFRAME", u"FRAME"})
    EXPECT_EQ(read(name), "5003:0") << OdString(name).toUtf8();
  EXPECT_EQ(read(u"DWFFRAME"), "280:0");
  EXPECT_EQ(read(u"DGNFRAME"), "280:0");
  EXPECT_EQ(read(u"OLEFRAME"), "280:0");
  // 3 is FRAME's own word for "they differ", never a value to set by name.
  EXPECT_EQ(failureOf([&] { write(u"FRAME", rb(5003, OdInt64(3))); }), eInvalidInput);
  EXPECT_FALSE(odOpenWipeoutVariables(db.get(), OdDb::kForRead)->displayFrame());
  // Setting FRAME to what it reads does nothing, even while others differ.
  write(u"PDFFRAME", rb(5003, OdInt64(0)));  // equal: nothing
  EXPECT_EQ(read(u"FRAME"), "5003:0");
  write(u"PDFFRAME", rb(5003, OdInt64(2)));
  EXPECT_EQ(read(u"FRAME"), "5003:3");
  notices.heard.clear();
  write(u"FRAME", rb(5003, OdInt64(2)));
  EXPECT_EQ(read(u"IMAGEFRAME"), "5003:2");
  EXPECT_EQ(odOpenRasterVariables(db.get(), OdDb::kForRead)->imageFrame(), 3);
  EXPECT_EQ(notices.heard.front(), "will FRAME");
  EXPECT_EQ(notices.heard.back(), "changed FRAME");
  // IMAGEFRAME 1 keeps a frame code of 2, which reads 1.
  {
    OdDbRasterVariablesPtr vars = odOpenRasterVariables(db.get(), OdDb::kForWrite);
    vars->setImageFrame(2);
  }
  EXPECT_EQ(read(u"IMAGEFRAME"), "5003:1");
  write(u"IMAGEFRAME", rb(5003, OdInt64(1)));
  EXPECT_EQ(odOpenRasterVariables(db.get(), OdDb::kForRead)->imageFrame(), 2);
  // OLEFRAME 2 is the absence of its entry.
  write(u"OLEFRAME", rb(280, OdInt64(2)));
  EXPECT_EQ(read(u"OLEFRAME"), "280:2");
  OdDbDictionaryPtr root(db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead));
  OdDbDictionaryPtr variables(root->getAt(u"AcDbVariableDictionary").openObject(OdDb::kForRead));
  EXPECT_FALSE(variables->has(OdString(u"OLEFRAME")));
}

// A named style is copied at the first change; the copy is changed in place afterwards.
TEST_F(SysVarsOutsideHeader, VisualStyleChangesGoToAnAnonymousCopy) {
  use("sample_2000.dxf");
  OdDbDictionaryPtr styles(db->idOfVisualStyleDictionary(true).openObject(OdDb::kForRead));
  const OdDbObjectId realistic = styles->getAt(u"Realistic");
  ASSERT_FALSE(realistic.isNull());
  {
    OdDbViewportTableRecordPtr record(activeRecord()->selfId().openObject(OdDb::kForWrite));
    record->setVisualStyle(realistic);
  }
  const std::string jitterBefore = read(u"VSEDGEJITTER");
  write(u"VSEDGEJITTER", rb(5003, OdInt64(2)));
  const OdDbObjectId copy = activeRecord()->visualStyle();
  ASSERT_NE(copy, realistic);
  OdDbVisualStylePtr style(copy.openObject(OdDb::kForRead));
  EXPECT_EQ(style->styleType(), 10);
  EXPECT_EQ(style->description(), u"*");
  EXPECT_TRUE(odIsAnonymousVisualStyle(style.get()));
  EXPECT_EQ(read(u"VSEDGEJITTER"), "5003:2");
  style.release();
  write(u"VSEDGEJITTER", rb(5003, OdInt64(-3)));
  EXPECT_EQ(activeRecord()->visualStyle(), copy);
  EXPECT_EQ(read(u"VSEDGEJITTER"), "5003:-3");
  EXPECT_TRUE(odIsVisualStyleInUse(db.get(), copy));
  // Realistic itself is as it was; the copy the viewport left is used by nothing now, until a
  // layout plots with it.
  {
    OdDbViewportTableRecordPtr record(activeRecord()->selfId().openObject(OdDb::kForWrite));
    record->setVisualStyle(realistic);
  }
  EXPECT_EQ(read(u"VSEDGEJITTER"), jitterBefore);
  EXPECT_FALSE(odIsVisualStyleInUse(db.get(), copy));
  {
    OdDbDictionaryPtr layouts(db->idOfLayoutDictionary(false).openObject(OdDb::kForRead));
    OdDbLayoutPtr layout(layouts->getAt(u"Layout1").openObject(OdDb::kForWrite));
    ASSERT_EQ(layout->setShadePlotModeAndId(5, copy), eOk);
  }
  EXPECT_TRUE(odIsVisualStyleInUse(db.get(), copy));

  // A viewport without a style reads "2dWireframe", whose copy gets faces, edge colour and a
  // silhouette width of 5.
  {
    OdDbViewportTableRecordPtr record(activeRecord()->selfId().openObject(OdDb::kForWrite));
    record->setVisualStyle(OdDbObjectId());
  }
  write(u"VSEDGELEX", rb(5003, OdInt64(7)));
  EXPECT_EQ(read(u"VSEDGEOVERHANG"), "5003:7");
  EXPECT_EQ(read(u"VSSILHWIDTH"), "5003:5");
  EXPECT_NE(read(u"VSEDGECOLOR"), "5005:\"BYENTITY\"");
  // Colour texts: quotes and case do not matter; "BYENTITY" clears the edge colour flag.
  write(u"VSEDGECOLOR", rb(5005, u"\"byentity\""));
  EXPECT_EQ(read(u"VSEDGECOLOR"), "5005:\"BYENTITY\"");
  write(u"VSEDGECOLOR", rb(5005, u"RGB:255,0,0"));
  EXPECT_EQ(read(u"VSEDGECOLOR"), "5005:\"RGB:255,0,0\"");
  // Opacity: a negative value clears the flag and keeps the amount.
  write(u"VSFACEOPACITY", rb(5003, OdInt64(-40)));
  EXPECT_EQ(read(u"VSFACEOPACITY"), "5003:-40");
}

// Each integer of the visual styles keeps the values of its range it is given, read back as they
// were written (a mapped value, an on/off flag folded with an amount, a flag bit), and refuses a
// value past its range with its range, through the will-change notice.
TEST_F(SysVarsOutsideHeader, EachVisualStyleIntegerKeepsItsRange) {
  use("sample_2000.dxf");
  struct Case {
    const char16_t* name;
    OdInt64 first, second;  // kept
    OdInt64 refused;
    const char* refusal;
  };
  const Case cases[] = {
      {u"VSBACKGROUNDS", 1, 0, 2, "Requires 0 or 1 only."},
      {u"VSEDGEJITTER", 3, -2, 4, "Requires an integer between -3 and 3."},
      {u"VSEDGELEX", 100, -7, 101, "Requires an integer between -100 and 100."},
      {u"VSEDGEOVERHANG", 55, -100, -101, "Requires an integer between -100 and 100."},
      {u"VSFACESTYLE", 2, 1, 3, "Requires an integer between 0 and 2."},
      {u"VSEDGES", 2, 1, 3, "Requires an integer between 0 and 2."},
      {u"VSEDGESMOOTH", 180, 30, 181, "Requires an integer between 0 and 180."},
      {u"VSFACECOLORMODE", 3, 1, 4, "Requires an integer between 0 and 3."},
      {u"VSFACEHIGHLIGHT", 100, -30, 101, "Requires an integer between -100 and 100."},
      {u"VSFACEOPACITY", -40, 100, -101, "Requires an integer between -100 and 100."},
      {u"VSHALOGAP", 100, 5, 101, "Requires an integer between 0 and 100."},
      {u"VSINTERSECTIONEDGES", 1, 0, 2, "Requires 0 or 1 only."},
      {u"VSINTERSECTIONLTYPE", 11, 2, 0, "Requires an integer between 1 and 11."},
      {u"VSISOONTOP", 1, 0, 2, "Requires 0 or 1 only."},
      {u"VSLIGHTINGQUALITY", 2, 1, 3, "Requires an integer between 0 and 2."},
      {u"VSMATERIALMODE", 2, 1, 3, "Requires an integer between 0 and 2."},
      {u"VSOBSCUREDEDGES", 1, 0, 2, "Requires 0 or 1 only."},
      {u"VSOCCLUDEDEDGES", 1, 0, -1, "Requires 0 or 1 only."},
      {u"VSOBSCUREDLTYPE", 11, 3, 12, "Requires an integer between 1 and 11."},
      {u"VSOCCLUDEDLTYPE", 5, 1, 0, "Requires an integer between 1 and 11."},
      {u"VSSHADOWS", 2, 1, 3, "Requires an integer between 0 and 2."},
      {u"VSSILHEDGES", 1, 0, 2, "Requires 0 or 1 only."},
      {u"VSSILHWIDTH", 25, 3, 26, "Requires an integer between 1 and 25."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.name).toUtf8());
    for (const OdInt64 value : {c.first, c.second}) {
      write(c.name, rb(5003, value));
      EXPECT_EQ(read(c.name), "5003:" + std::to_string(value));
    }
    notices.heard.clear();
    std::string text;
    EXPECT_EQ(failureOf([&] { write(c.name, rb(5003, c.refused)); }, &text), eInvalidInput);
    EXPECT_EQ(text, c.refusal);
    EXPECT_EQ(read(c.name), "5003:" + std::to_string(c.second));
    ASSERT_FALSE(notices.heard.empty());
    EXPECT_EQ(notices.heard.front(), "will " + OdString(c.name).toUtf8());
  }
}

// Turning perspective on in a viewport that shows two-dimensional wireframe also gives it the
// render mode and style of a wireframe; turning it off changes only the flag.
TEST_F(SysVarsOutsideHeader, PerspectiveBringsAWireframeStyle) {
  use("sample_2000.dxf");
  ASSERT_EQ(activeRecord()->renderMode(), 0);
  write(u"PERSPECTIVE", rb(5003, OdInt64(1)));
  EXPECT_EQ(read(u"PERSPECTIVE"), "5003:1");
  EXPECT_EQ(read(u"VIEWMODE"), "5010:1");  // perspective; the front clip stays at the eye
  OdDbDictionaryPtr styles(db->idOfVisualStyleDictionary(true).openObject(OdDb::kForRead));
  EXPECT_EQ(activeRecord()->renderMode(), 1);
  EXPECT_EQ(activeRecord()->visualStyle(), styles->getAt(u"Wireframe"));
  write(u"PERSPECTIVE", rb(5003, OdInt64(0)));
  EXPECT_EQ(read(u"PERSPECTIVE"), "5003:0");
  EXPECT_EQ(activeRecord()->renderMode(), 1);
  EXPECT_EQ(activeRecord()->visualStyle(), styles->getAt(u"Wireframe"));
}

// Values that live in the viewport record and the header keep through the DWG filer, and all of
// them, the new visual style copy, raster variables and dictionary entry included, through a DXF
// file.
TEST_F(SysVarsOutsideHeader, ValuesSetByNameTravelThroughDwgAndDxf) {
  use("sample_2000.dxf");
  struct Change {
    const char16_t* name;
    OdResBufPtr value;
    bool viaDwgFiler;    // kept in the active record or the header
    bool viaDxf = true;  // false: the test's DXF writer leaves the dimension variables out
  };
  const Change changes[] = {
      {u"GRIDMODE", rb(5003, OdInt64(1)), true},
      {u"GRIDUNIT", rb(5002, OdGePoint3d(2, 3, 0)), true},
      {u"SNAPUNIT", rb(5002, OdGePoint3d(0.25, 0.5, 0)), true},
      {u"SNAPANG", rb(5004, 0.5), true},
      {u"SNAPSTYL", rb(5003, OdInt64(1)), true},
      {u"UCSICON", rb(5003, OdInt64(2)), true},
      {u"GRIDDISPLAY", rb(5003, OdInt64(12)), true},
      {u"GRIDMAJOR", rb(5003, OdInt64(7)), true},
      {u"ELEVATION", rb(5001, 1.5), true},
      {u"NAVVCUBEDISPLAY", rb(5003, OdInt64(1)), true},
      {u"DEFAULTLIGHTINGTYPE", rb(5003, OdInt64(0)), true},
      {u"LIMMAX", rb(5002, OdGePoint3d(100, 50, 0)), true},
      {u"INSBASE", rb(5009, OdGePoint3d(1, 2, 3)), true},
      {u"LIMCHECK", rb(5003, OdInt64(1)), true},
      {u"DIMUNIT", rb(5003, OdInt64(6)), true, false},
      {u"DWFFRAME", rb(280, OdInt64(1)), true},
      {u"IMAGEFRAME", rb(5003, OdInt64(0)), false},
      {u"OLEFRAME", rb(280, OdInt64(1)), false},
      {u"VSEDGEJITTER", rb(5003, OdInt64(2)), false},
      {u"VSEDGECOLOR", rb(5005, u"3"), false},
  };
  for (const Change& c : changes) write(c.name, c.value);

  // DWG: the active record's record and the header, written with the file filer and read into
  // a second reading of the same drawing.
  OdDbDatabasePtr twin = open("sample_2000.dxf");
  {
    OdDbMemoryDwgFilerPtr filer =
        OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, db.get());
    activeRecord()->writeDwgRecord(filer.get());
    filer->rewind();
    OdDbViewportTablePtr table(twin->idOfViewportTable().openObject(OdDb::kForRead));
    OdDbObjectPtr record = table->activeRecordId().openObject(OdDb::kForWrite);
    ASSERT_EQ(record->readDwgRecord(filer.get()), eOk);
  }
  {
    OdDbMemoryDwgFilerPtr filer =
        OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, twin.get());
    OdDbDatabaseImpl::getImpl(db.get())->writeDwgHeader(filer.get());
    filer->rewind();
    ASSERT_EQ(OdDbDatabaseImpl::getImpl(twin.get())->readDwgHeader(filer.get()), eOk);
  }
  // DXF: the whole drawing written and read back.
  kxdump::ReadResult fromDxf = kxdump::readBytes(*m_kernel, kxdump::writeDxf(db.get()));
  ASSERT_FALSE(fromDxf.db.isNull());
  for (const Change& c : changes) {
    SCOPED_TRACE(OdString(c.name).toUtf8());
    const std::string expected = read(c.name);
    if (c.viaDxf) {
      EXPECT_EQ(readShown(fromDxf.db.get(), c.name), expected);
    }
    if (c.viaDwgFiler) {
      EXPECT_EQ(readShown(twin.get(), c.name), expected);
    }
  }
}

// CVPORT numbers the model's active records by handle from 2 and selects by that number.
TEST_F(SysVarsOutsideHeader, CvportSelectsAmongTheActiveRecordsByHandle) {
  use("sample_2000.dxf");
  OdDbObjectId first;
  {
    OdDbViewportTablePtr table(db->idOfViewportTable().openObject(OdDb::kForWrite));
    first = table->activeRecordId();
    for (int i = 0; i < 2; ++i) {
      OdDbViewportTableRecordPtr extra = OdDbViewportTableRecord::createObject();
      extra->setRecordName(u"*Active");
      table->add(extra.get());
    }
  }
  EXPECT_EQ(read(u"CVPORT"), "5003:2");
  write(u"CVPORT", rb(5003, OdInt64(4)));
  EXPECT_EQ(read(u"CVPORT"), "5003:4");
  const std::vector<OdUInt64> handles = odActiveViewportRecordHandles(db.get(), nullptr);
  ASSERT_EQ(handles.size(), 3u);
  EXPECT_EQ(OdUInt64(activeRecord()->selfId().handle()), handles[2]);
  write(u"CVPORT", rb(5003, OdInt64(2)));
  EXPECT_EQ(activeRecord()->selfId(), first);
}

// The values worked out from plain data.
TEST(SysVarsWorkedOut, FileNamesClockUcsAndViewCentre) {
  struct Name {
    const char16_t* file;
    const char16_t* name;
    const char16_t* prefix;
  };
  for (const Name& c :
       {Name{u"C:\\dwg\\a.dwg", u"a.dwg", u"C:\\dwg\\"}, Name{u"a.dwg", u"a.dwg", u"a.dwg"},
        Name{u"C:/x\\y.dwg", u"x\\y.dwg", u"C:/"}, Name{u"/home/u/p.dxf", u"p.dxf", u"/home/u/"}}) {
    EXPECT_EQ(odDwgNameOf(c.file), c.name);
    EXPECT_EQ(odDwgPrefixOf(c.file), c.prefix);
  }
  // 13:45:07.250 on 2024-03-09: the milliseconds add to the seconds' last digits.
  OdTimeStamp stamp;
  stamp.setDate(3, 9, 2024);
  stamp.setTime(13, 45, 7, 250);
  EXPECT_NEAR(odCDateValue(stamp), 20240309.1345095, 1e-7);
  OdTimeStamp noon(2460379, 43200000);
  EXPECT_EQ(odDateValue(noon), 2460379.5);

  // WORLDUCS within 1e-10; UCSNAME's orthographic codes.
  const OdGePoint3d x(1, 0, 0), y(0, 1, 0);
  EXPECT_EQ(odWorldUcsValue(OdGePoint3d(1e-11, 0, 0), x, y)->getInt64(), 1);
  EXPECT_EQ(odWorldUcsValue(OdGePoint3d(1e-9, 0, 0), x, y)->getInt64(), 0);
  EXPECT_EQ(odWorldUcsValue(OdGePoint3d(), OdGePoint3d(1, 0.001, 0), y)->getInt64(), 0);
  OdResBufPtr front = odUcsNameRawValue(3, OdDbObjectId());
  odUcsNameValueConverter(nullptr, front.get(), 1);
  EXPECT_EQ(front->restype(), 5003);
  odUcsNameValueConverter(nullptr, front.get(), 0);
  EXPECT_EQ(front->getString(), u"*FRONT*");
  // VIEWCTR of a plan view: the target's projection onto the UCS's plane, in UCS coordinates.
  const OdGePoint3d centre =
      odViewCenterInUcs(OdGePoint3d(5, 6, 7), OdGeVector3d(0, 0, 1), OdGePoint3d(1, 1, 1),
                        OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
  EXPECT_TRUE(centre.isEqualTo(OdGePoint3d(5, -4, 0)));
}

}  // namespace
