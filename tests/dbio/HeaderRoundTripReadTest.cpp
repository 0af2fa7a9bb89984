// The round-trip stores of older drawings come back into the header after a read: the R14
// xrecords, the variable dictionary, the AC1021 dimension variables, and the version conversion.
#include <gtest/gtest.h>
#include <filesystem>
#include "DbDump.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/io/OdDbConvertAfterLoad.h"
#include "db/io/OdDbHeaderRoundTripXrecord.h"
#include "db/io/OdDbHeaderVars2007Reader.h"
#include "db/io/OdDbRoundTripValues.h"
#include "db/io/OdDbVariableDictionaryReader.h"
#include "db/objects/styles/OdDbDetailViewStyle.h"
#include "db/objects/OdDbDictionaryVar.h"
#include "db/objects/styles/OdDbSectionViewStyle.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "platform/kernel/OdError.h"
#include "tests/support/Corpus.h"

namespace {

// Fills a new database with the dictionaries, xrecords and variables that older drawings carry,
// runs one reader over them, and compares the header, the warnings and what is left of the store.
// The fixture owns a kernel and a database; its helpers add entries under the named objects
// dictionary and return ids, so that a test can later ask whether an entry was erased. Stores have
// to be complete before the reader is called, and values meant to stay unchanged are noted before
// that call. Tests that loop over cases make a new database for each one. One test without the
// fixture reads real drawings instead and compares their stored variables with the header.
class HeaderRoundTripRead : public ::testing::Test {
 protected:
  void SetUp() override {
    m_kernel = std::make_unique<kxdump::Kernel>();
    m_db = m_kernel->host().newDatabase(true);
  }
  // The database goes before the kernel whose host made it, the reverse of SetUp. Some tests call
  // this pair themselves to start a case afresh, so it has to work more than once.
  void TearDown() override {
    m_db.release();
    m_kernel.reset();
  }
  // Opened for write because callers add and remove entries through the result.
  OdDbDictionaryPtr root() {
    return OdDbDictionaryPtr(m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
  }
  OdDbDictionaryPtr addDictionary(const OdChar* name) {
    OdDbDictionaryPtr dictionary = OdDbDictionary::createObject();
    root()->setAt(OdString(name), dictionary.get());
    return dictionary;
  }
  // The record enters the dictionary first, which gives it the id that is returned, and receives
  // its data afterwards.
  OdDbObjectId addXrecord(OdDbDictionary* dictionary, const OdChar* name, OdResBufPtr chain) {
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    const OdDbObjectId id = dictionary->setAt(OdString(name), record.get());
    record->setFromRbChain(chain.get());
    return id;
  }
  OdDbObjectId addVariable(OdDbDictionary* dictionary, const OdChar* name, const char* text) {
    OdDbDictionaryVarPtr variable = OdDbDictionaryVar::createObject();
    const OdDbObjectId id = dictionary->setAt(OdString(name), variable.get());
    variable->setValue(OdString(text));
    return id;
  }
  // Goes from name to index to text, so that flags, numbers and names can all be compared as
  // strings; a flag that is on reads "1".
  std::string header(const char* name) {
    return odDbHeaderVarText(m_db.get(), odDbHeaderVarIndex(OdString(name))).toUtf8();
  }
  // A reference into the kernel's host: a TearDown and SetUp pair brings a new, separate list.
  std::vector<std::string>& warnings() { return m_kernel->host().m_warnings; }

  // Declared before the database so that the implicit destruction, which runs in reverse order,
  // also lets the database go first.
  std::unique_ptr<kxdump::Kernel> m_kernel;
  OdDbDatabasePtr m_db;
};

// Links the items in the order given and returns the first; an empty list gives a null pointer.
OdResBufPtr chainOf(std::initializer_list<OdResBufPtr> items) {
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  for (const OdResBufPtr& item : items) {
    if (tail)
      tail->setNext(item.get());
    else
      head = item;
    tail = item.get();
  }
  return head;
}

// Looks for a part of the message, so the words around it may change without breaking the tests.
bool headerWarned(const std::vector<std::string>& warnings, const std::string& part) {
  for (const std::string& w : warnings)
    if (w.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(HeaderRoundTripRead, R14XrecordsSetTheirVariablesAndAreConsumed) {
  OdDbDictionaryPtr store = addDictionary(u"ACDBHEADERROUNDTRIPXREC");
  const OdDbObjectId insunits =
      addXrecord(store.get(), u"INSUNITS", OdResBuf::newRb(90, OdInt64(4)));
  // Bits 0, 5 and 13: the second lineweight, ENDCAPS 1, PSTYLEMODE.
  addXrecord(store.get(), u"LWETCUNION", OdResBuf::newRb(90, OdInt64(0x2021)));
  // A reference to an object of another class leaves the layout dictionary alone.
  const OdDbObjectId layouts = m_db->idOfLayoutDictionary(false);
  addXrecord(store.get(), u"LAYOUTDICT",
             OdResBuf::newRb(340, OdDbHandle(m_db->idOfLayerZero().handle())));
  // Within the braces a 1070 gives the group code of a dimension variable and the next item its
  // value. Code 40 is DIMSCALE, so the pair 40 and 2.0 must end as a dimscale of 2.0.
  addXrecord(store.get(), u"DIMSTYLEDATA",
             chainOf({OdResBuf::newRb(1000, OdString(u"DSTYLE")),
                      OdResBuf::newRb(1002, OdString(u"{")), OdResBuf::newRb(1070, OdInt64(40)),
                      OdResBuf::newRb(1040, 2.0), OdResBuf::newRb(1002, OdString(u"}"))}));
  // A name the reader does not take. It has to be left in the store while INSUNITS beside it is
  // consumed.
  addXrecord(store.get(), u"OTHER", OdResBuf::newRb(90, OdInt64(1)));

  odReadHeaderRoundTripXrecord(m_db.get());
  EXPECT_EQ(header("INSUNITS"), "4");
  EXPECT_EQ(header("CELWEIGHT"), "5");
  EXPECT_EQ(header("ENDCAPS"), "1");
  EXPECT_EQ(header("JOINSTYLE"), "0");
  EXPECT_EQ(header("LWDISPLAY"), "1");
  EXPECT_EQ(header("PSTYLEMODE"), "1");
  EXPECT_EQ(m_db->idOfLayoutDictionary(false), layouts);
  EXPECT_DOUBLE_EQ(m_db->dimensionVariables().dimscale, 2.0);
  // The LAYOUTDICT reference of the wrong class is ignored silently, so it adds no warning either.
  EXPECT_TRUE(warnings().empty());
  EXPECT_TRUE(insunits.isErased());
  EXPECT_FALSE(store->has(OdString(u"INSUNITS")));
  EXPECT_TRUE(store->has(OdString(u"OTHER")));
}

// Three entries show where the reading stops: TSTACKALIGN is applied, TSTACKSIZE is the defective
// one, and HYPERLINKBASE is not reached and stays in the store.
TEST_F(HeaderRoundTripRead, R14XrecordDefectEndsTheReadingWithAWarning) {
  struct Case {
    const char* what;
    OdResBufPtr stackSize;
  };
  // The first case carries its value under code 70 where the other integers use 90; the second has
  // the right code but a size of 200.
  const Case cases[] = {
      {"wrong group code", OdResBuf::newRb(70, OdInt64(50))},
      {"value out of range", OdResBuf::newRb(90, OdInt64(200))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new kernel and database per case, so the warning and header values of one case cannot
    // satisfy the checks of the next.
    TearDown();
    SetUp();
    OdDbDictionaryPtr store = addDictionary(u"ACDBHEADERROUNDTRIPXREC");
    addXrecord(store.get(), u"TSTACKALIGN", OdResBuf::newRb(90, OdInt64(2)));
    const OdDbObjectId size = addXrecord(store.get(), u"TSTACKSIZE", c.stackSize);
    addXrecord(store.get(), u"HYPERLINKBASE", OdResBuf::newRb(1, OdString(u"http://x")));
    const std::string before = header("TSTACKSIZE");
    odReadHeaderRoundTripXrecord(m_db.get());
    EXPECT_EQ(header("TSTACKALIGN"), "2");
    EXPECT_EQ(header("TSTACKSIZE"), before);
    EXPECT_TRUE(headerWarned(warnings(), "Invalid RoundTripR14 data"));
    EXPECT_FALSE(store->has(OdString(u"TSTACKSIZE")));
    EXPECT_TRUE(store->has(OdString(u"HYPERLINKBASE")));
    // Both defects take the entry out of the store, but the record itself is erased just for the
    // value out of range. With the wrong group code the object outlives its entry.
    EXPECT_EQ(size.isErased(), std::string(c.what) == "value out of range");
  }
}

TEST_F(HeaderRoundTripRead, TextConversions) {
  // The text is a percentage and the low byte an opacity: 25 percent transparent leaves 75 percent
  // of 255, which is 191 or 0xBF. The blanks around the number are ignored.
  EXPECT_EQ(odRoundTripTransparencyFromText(OdString(u" 25 ")), 0x020000BFu);
  EXPECT_EQ(odRoundTripTransparencyFromText(OdString(u"bylayer")), 0u);
  EXPECT_EQ(odRoundTripTransparencyFromText(OdString(u".")), 0x03000000u);
  // 91 is past the limit of 90 percent, -5 is negative and 2a5 has a letter among its digits; a
  // refusal is an exception, not a default value.
  for (const OdChar* refused : {u"91", u"-5", u"2a5", u""}) {
    EXPECT_THROW(odRoundTripTransparencyFromText(OdString(refused)), OdError)
        << OdString(refused).toUtf8();
  }
  const OdCmColor rgb = odRoundTripColorFromText(OdString(u"RGB:10,20,30"));
  EXPECT_EQ(rgb.red(), 10);
  EXPECT_EQ(rgb.blue(), 30);
  EXPECT_EQ(odRoundTripColorFromText(OdString(u"red")).colorIndex(), 1);
  // A colour needs three components after RGB or a known name or index; 300 below is beyond the
  // colour index range.
  EXPECT_THROW(odRoundTripColorFromText(OdString(u"10,20")), OdError);
  EXPECT_THROW(odRoundTripColorFromText(OdString(u"300")), OdError);
  OdInt32 value = 0;
  // A number too large for 32 bits is cut to the largest value, 2147483647, and still counts as
  // success.
  EXPECT_TRUE(odRoundTripIntFromText(OdString(u"99999999999"), value));
  EXPECT_EQ(value, 2147483647);
  EXPECT_FALSE(odRoundTripIntFromText(OdString(), value));
}

// Every view style conversion leaves the drawing's default style of its kind behind, named by
// the measurement, even when the name asked for is then refused.
TEST_F(HeaderRoundTripRead, ViewStyleConversionsMakeTheDefaultStyle) {
  struct Case {
    int measurement;
    bool detail;
    const char16_t* name;
    bool refused;
  };
  for (const Case c : {Case{1, true, u"", false}, Case{0, true, u"", false},
                       Case{0, false, u"Missing", true}, Case{1, false, u"Metric50", false}}) {
    SCOPED_TRACE(OdString(c.name).toUtf8() + (c.detail ? " detail" : " section"));
    // The style count below is exact, so each case needs a database in which no earlier conversion
    // has made a style.
    m_db = m_kernel->host().newDatabase(true);
    m_db->setMEASUREMENT(OdInt16(c.measurement));
    const OdString key(c.measurement == 1 ? u"Metric50" : u"Imperial24");
    // Wrapped in a lambda because it is called twice: once for the result and once more to show
    // that the existing style is found.
    const auto convert = [&] {
      return c.detail ? odRoundTripDetailViewStyleIdFromName(OdString(c.name), m_db.get())
                      : odRoundTripSectionViewStyleIdFromName(OdString(c.name), m_db.get());
    };
    // Stays null in the refused case, which is why the comparisons with the made style are
    // guarded.
    OdDbObjectId id;
    if (c.refused) {
      EXPECT_THROW(convert(), OdError);
    } else {
      id = convert();
    }
    // These checks run for the refused case too: "Missing" throws, yet Imperial24 must already be
    // in the dictionary by then.
    const OdDbObjectId dictionaryId = c.detail ? m_db->idOfDetailViewStyleDictionary(false)
                                               : m_db->idOfSectionViewStyleDictionary(false);
    OdDbDictionaryPtr styles(dictionaryId.openObject(OdDb::kForRead));
    ASSERT_FALSE(styles.isNull());
    const OdDbObjectId made = styles->getAt(key);
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(styles->numEntries(), 1u);
    if (!c.refused) {
      EXPECT_EQ(id, made);
    }
    OdDbModelDocViewStylePtr style(made.openObject(OdDb::kForRead));
    EXPECT_EQ(style->description(), key);
    EXPECT_TRUE(c.detail ? style->isKindOf(OdDbDetailViewStyle::desc())
                         : style->isKindOf(OdDbSectionViewStyle::desc()));
    // A second conversion finds the style rather than making another.
    if (!c.refused) {
      EXPECT_EQ(convert(), made);
    }
  }
}

TEST_F(HeaderRoundTripRead, NewerVariableDictionaryAppliesAndReportsEntries) {
  OdDbDictionaryPtr variables = addDictionary(u"AcDbVariableDictionary");
  addVariable(variables.get(), u"MSLTSCALE", "0");
  // A percentage written with blanks, while CETRANSPARENCY below holds the raw value in decimal:
  // 33554687 is 0x020000FF.
  addVariable(variables.get(), u"HPTRANSPARENCY", " 25 ");
  addVariable(variables.get(), u"CETRANSPARENCY", "33554687");
  addVariable(variables.get(), u"HPCOLOR", "RGB:10,20,30");
  addVariable(variables.get(), u"DIMLAYER", ".");
  addVariable(variables.get(), u"MIRRHATCH", "");
  // LAYERNOTIFY, CENTERLTSCALE and CVIEWSECTIONSTYLE hold values that are refused. Their ids are
  // kept because a refused entry is erased, besides being reported.
  const OdDbObjectId notify = addVariable(variables.get(), u"LAYERNOTIFY", "99");
  const OdDbObjectId ltscale = addVariable(variables.get(), u"CENTERLTSCALE", "0");
  addVariable(variables.get(), u"CENTERMARKEXE", "7");
  // A view style is named by its key: one the drawing holds is taken, a missing one reported.
  OdDbDetailViewStylePtr style = OdDbDetailViewStyle::createObject();
  const OdDbObjectId styleId = style->postViewStyleToDb(m_db.get(), u"Imperial24");
  // The test no longer holds the style when the reader looks it up by name.
  style.release();
  const OdDbObjectId detail = addVariable(variables.get(), u"CVIEWDETAILSTYLE", "Imperial24");
  const OdDbObjectId section = addVariable(variables.get(), u"CVIEWSECTIONSTYLE", "Missing");
  const std::string centerLtscale = header("CENTERLTSCALE");

  // Without an audit object, failures are reported as warnings of the host.
  odReadVariableDictionaryNewer(m_db.get(), nullptr);
  EXPECT_FALSE(m_db->getMSLTSCALE());
  EXPECT_EQ(m_db->getHPTRANSPARENCY(), 0x020000BFu);
  EXPECT_EQ(m_db->getCETRANSPARENCY(), 0x020000FFu);
  EXPECT_EQ(m_db->getHPCOLOR().green(), 20);
  // The stored 7 becomes 1: this variable is a flag, and a number other than zero turns it on.
  EXPECT_EQ(header("CENTERMARKEXE"), "1");
  EXPECT_EQ(header("CENTERLTSCALE"), centerLtscale);
  EXPECT_TRUE(headerWarned(warnings(), "Cannot set LAYERNOTIFY to that value."));
  EXPECT_TRUE(headerWarned(warnings(), "Cannot set CENTERLTSCALE to that value."));
  EXPECT_TRUE(headerWarned(warnings(), "Cannot set CVIEWSECTIONSTYLE to that value."));
  EXPECT_EQ(warnings().size(), 3u);  // the empty MIRRHATCH is no failure
  EXPECT_TRUE(notify.isErased());
  EXPECT_TRUE(ltscale.isErased());
  EXPECT_TRUE(section.isErased());
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(m_db.get())->m_header.cviewdetailstyle, styleId);
  (void)detail;
}

// A current style must be a style the drawing holds: an entry of the style dictionary whose
// object is gone names nothing.
TEST_F(HeaderRoundTripRead, StyleEntriesWithoutTheirObjectAreNoStyles) {
  OdDbDictionaryPtr styles(m_db->idOfTableStyleDictionary(true).openObject(OdDb::kForWrite));
  OdDbTableStylePtr gone = OdDbTableStyle::createObject();
  // The style is added before it is erased, so the key "Gone" is entered with a real id whose
  // object then disappears.
  styles->setAt(OdString(u"Gone"), gone.get());
  gone->setErasedState(true);
  const OdDbObjectId current = m_db->getCTABLESTYLE();
  OdDbDictionaryPtr variables = addDictionary(u"AcDbVariableDictionary");
  addVariable(variables.get(), u"CTABLESTYLE", "Gone");

  odReadVariableDictionaryNewer(m_db.get(), nullptr);
  EXPECT_EQ(m_db->getCTABLESTYLE(), current);
  EXPECT_TRUE(headerWarned(warnings(), "Cannot set CTABLESTYLE to that value."));
}

TEST_F(HeaderRoundTripRead, FailuresGoToTheAuditWhenThereIsOne) {
  // An audit that does not fix counts one error and leaves the entry alone; one that fixes counts
  // it as fixed too and erases the entry. In both cases the host gets no warning.
  for (bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    TearDown();
    SetUp();
    OdDbDictionaryPtr variables = addDictionary(u"AcDbVariableDictionary");
    const OdDbObjectId style = addVariable(variables.get(), u"CMLEADERSTYLE", "NoSuchStyle");
    kxdump::CollectingAudit audit;
    audit.setFixErrors(fix);
    odReadVariableDictionaryNewer(m_db.get(), &audit);
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.errorsFixed(), fix ? 1 : 0);
    EXPECT_EQ(style.isErased(), fix);
    EXPECT_TRUE(warnings().empty());
  }
}

// An xrecord where a dictionary variable belongs makes the reader throw, unlike a bad value, which
// is reported and passed over. CENTERLTSCALE holds the usable 0.5, so its unchanged header value
// shows that reading ended before it.
TEST_F(HeaderRoundTripRead, AnEntryOfAnotherClassEndsTheReading) {
  OdDbDictionaryPtr variables = addDictionary(u"AcDbVariableDictionary");
  addXrecord(variables.get(), u"CENTERLAYER", OdResBuf::newRb(1, OdString(u"x")));
  addVariable(variables.get(), u"CENTERLTSCALE", "0.5");
  const std::string before = header("CENTERLTSCALE");
  EXPECT_THROW(odReadVariableDictionaryNewer(m_db.get(), nullptr), OdError);
  EXPECT_EQ(header("CENTERLTSCALE"), before);
}

TEST_F(HeaderRoundTripRead, OlderVariableDictionaryClosesItsRoundTrip) {
  OdDbDictionaryPtr variables = addDictionary(u"AcDbVariableDictionary");
  addVariable(variables.get(), u"OBSCOLOR", "5");
  // The 7 is brought down to 3, and the correction has to reach the stored entry as well as the
  // header.
  const OdDbObjectId indexctl = addVariable(variables.get(), u"INDEXCTL", "7");
  addVariable(variables.get(), u"PSOLWIDTH", "0.5");
  // The entry is taken out so that the one found after the read can have come from the COLORDICT
  // record alone.
  root()->remove(OdString(u"ACAD_COLOR"));
  OdDbDictionaryPtr store = addDictionary(u"ACDBHEADERROUNDTRIPXREC");
  addXrecord(store.get(), u"COLORDICT", OdResBuf::newRb(1, OdString(u"7F0")));

  odReadVariableDictionaryOlder(m_db.get(), nullptr);
  EXPECT_EQ(header("OBSCUREDCOLOR"), "5");
  // The entry keeps its older name, although the value lands in the header variable OBSCUREDCOLOR.
  EXPECT_TRUE(variables->has(OdString(u"OBSCOLOR")));
  EXPECT_FALSE(variables->has(OdString(u"OBSCUREDCOLOR")));
  EXPECT_EQ(header("INDEXCTL"), "3");
  EXPECT_EQ(OdDbDictionaryVarPtr(indexctl.openObject())->value(), OdString(u"3"));
  EXPECT_FALSE(variables->has(OdString(u"PSOLWIDTH")));
  const OdDbObjectId colors = root()->getAt(OdString(u"ACAD_COLOR"));
  ASSERT_FALSE(colors.isNull());
  // The text "7F0" is read as a hexadecimal handle. No object with that handle is made here, so
  // the id is checked without opening it.
  EXPECT_EQ(colors.handle(), 0x7F0u);
  EXPECT_TRUE(store->selfId().isErased());
}

TEST_F(HeaderRoundTripRead, Ac1021DimensionVariablesAndTheStoreIsRemoved) {
  OdDbDictionaryPtr store = addDictionary(u"ACAD_2007HEADERVARS_RT");
  addXrecord(store.get(), u"DIMJOGANG", OdResBuf::newRb(40, 0.5));
  addXrecord(store.get(), u"DIMARCSYM", OdResBuf::newRb(40, 1.0));  // wrong code: passed over
  const OdUInt32 word = 0xC3000001u;
  std::vector<OdUInt8> chunk = {1, 0, 0, 0, 2, 0, 0, 0};
  // Adds the colour word lowest byte first: 0xC3000001 becomes 01 00 00 C3, after the eight bytes
  // already in the chunk.
  for (int i = 0; i < 4; ++i) chunk.push_back(OdUInt8(word >> (8 * i)));
  OdResBufPtr colour = OdResBuf::newRb(1004);
  colour->setBinaryChunk(chunk);
  addXrecord(store.get(), u"DIMTFILLCLR", colour);
  const OdInt16 arcsym = m_db->dimensionVariables().dimarcsym;

  odRead2007HeaderVarsRoundTrip(m_db.get(), nullptr);
  EXPECT_DOUBLE_EQ(m_db->dimensionVariables().dimjogang, 0.5);
  EXPECT_EQ(m_db->dimensionVariables().dimarcsym, arcsym);
  EXPECT_EQ(m_db->dimtfillclr().color(), word);
  // The store is removed although DIMARCSYM in it was passed over, and the wrong code brings no
  // warning.
  EXPECT_FALSE(root()->has(OdString(u"ACAD_2007HEADERVARS_RT")));
  EXPECT_TRUE(warnings().empty());
}

TEST_F(HeaderRoundTripRead, VersionConversionDerivesWhatOldFormatsLacked) {
  struct Case {
    int version;
    bool decimalsFromLuprec;
    bool textMove2;
  };
  // Version 16 takes both derivations, 21 just the DIMTMOVE one, and 33 neither.
  for (const Case& c : {Case{16, true, true}, Case{21, false, true}, Case{33, false, false}}) {
    SCOPED_TRACE(c.version);
    TearDown();
    SetUp();
    // Taken after SetUp, since the reference points into the database of this case.
    OdDimensionInfo& dims = m_db->dimensionVariables();
    // 7 differs from the LUPREC of a new database, so the two can agree only if the conversion
    // copied it.
    dims.dimdec = 7;
    dims.dimtmove = 0;
    m_db->setFileVersionAlt(c.version, 0);
    odConvertDatabaseVersion(m_db.get(), true, nullptr);
    // Comparing the two truth values tests both directions: the copy must happen where expected
    // and must not happen elsewhere.
    EXPECT_EQ(dims.dimdec == std::stoi(header("LUPREC")), c.decimalsFromLuprec);
    EXPECT_EQ(dims.dimtmove == 2, c.textMove2);
    int maintenance = 0;
    // The conversion also stamps the result, so all the cases end at version 33 with maintenance
    // 4.
    EXPECT_EQ(m_db->fileVersionAlt(&maintenance), 33);
    EXPECT_EQ(maintenance, 4);
  }
}

// Real drawings of AC1015 to AC1032: after the read every integer, flag or real that the
// variable dictionary still holds, of the variables the reader for the file's version takes, is
// the header's value, and the AC1021 store is gone. (Entries the reader does not take, such as
// PSOLHEIGHT in an AC1018 file, stay as the file had them.)
TEST(HeaderRoundTripCorpus, VariableDictionaryAgreesWithTheHeader) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << "no corpus";
  kxdump::Kernel kernel;
  // Counts the comparisons made, so that a run in which each entry was filtered out fails instead
  // of passing with nothing checked.
  int compared = 0;
  for (const char* folder : {"2000", "2004", "2007", "2010", "2013", "2018"}) {
    for (const auto& file :
         std::filesystem::directory_iterator(kxtest::corpusDrawingsDir() / folder)) {
      const std::string ext = file.path().extension().string();
      if (ext != ".dwg" && ext != ".dxf") continue;
      SCOPED_TRACE(file.path().string());
      kxdump::ReadResult r = kxdump::readFile(kernel, file.path().string());
      // Drawings that did not load or had to be recovered are passed over without failing the
      // test.
      if (r.db.isNull() || r.recovered) continue;
      OdDbDictionaryPtr root(r.db->idOfNamedObjectsDictionary().openObject());
      EXPECT_FALSE(root->has(OdString(u"ACAD_2007HEADERVARS_RT")));
      OdDbObjectPtr object = root->openEntryByName(OdString(u"AcDbVariableDictionary"));
      if (object.isNull()) continue;
      for (const auto& [name, id] : OdDbDictionaryPtr(object)->entries()) {
        const int index = odDbHeaderVarIndex(name);
        OdDbObjectPtr entry = id.openObject();
        // Left out are names the header does not know, entries that cannot be opened or are of
        // another class, and names the reader for this version does not take.
        if (index < 0 || entry.isNull() || !entry->isKindOf(OdDbDictionaryVar::desc()) ||
            !odVariableDictionaryReaderTakes(name, r.db->fileVersion()))
          continue;
        const OdString text = OdDbDictionaryVarPtr(entry)->value();
        const OdString value = odDbHeaderVarText(r.db.get(), index);
        switch (odDbHeaderVarAt(index).kind) {
          case OdDbHeaderVarDesc::kBool:
            // atoi stops at the first character that is no digit, so "1a" counts as on and text
            // without a leading number as off.
            EXPECT_EQ(value == u"1", std::atoi(text.toUtf8().c_str()) != 0) << name.toUtf8();
            ++compared;
            break;
          case OdDbHeaderVarDesc::kInt16:
            // Leaves the switch before the counter, so these two variables are neither compared
            // nor counted.
            if (name == u"OBSCUREDCOLOR" || name == u"OBSCUREDLTYPE") break;
            // Converting the text to a number and back drops padding: a stored "05" is compared as
            // "5".
            EXPECT_EQ(value.toUtf8(), std::to_string(std::atoi(text.toUtf8().c_str())))
                << name.toUtf8();
            ++compared;
            break;
          case OdDbHeaderVarDesc::kReal:
            EXPECT_DOUBLE_EQ(std::stod(value.toUtf8()), std::strtod(text.toUtf8().c_str(), nullptr))
                << name.toUtf8();
            ++compared;
            break;
          default:
            break;
        }
      }
    }
  }
  EXPECT_GT(compared, 0);
}

// The later entries of the newer variable dictionary that go straight to their setters (the
// entries with checks or lookups have tests of their own above); DYNCONSTRAINTDISPLAY is not
// among them and keeps its value.
TEST_F(HeaderRoundTripRead, LaterVariableDictionaryEntriesReachTheirSetters) {
  struct Case {
    const char* name;
    const char* stored;
    const char* expected;
  };
  // The stored text is not always what comes back: "1a" is read as 1 and the quoted "green" as
  // colour index 3, while "0.1x" keeps its x because that variable is text.
  const Case cases[] = {
      {"HPLAYER", "Hatching", "Hatching"},
      {"MIRRHATCH", "1a", "1"},
      {"HPBACKGROUNDCOLOR", "\"green\"", "3"},
      {"MLEADERSCALE", "2.5", "2.5"},
      {"VIEWUPDATEAUTO", "0", "0"},
      {"VSACURVATUREHIGH", "2.5", "2.5"},
      {"VSACURVATURELOW", "-1.5", "-1.5"},
      {"VSACURVATURETYPE", "1", "1"},
      {"VSADRAFTANGLEHIGH", "4", "4"},
      {"VSADRAFTANGLELOW", "-4", "-4"},
      {"VSAZEBRACOLOR1", "RGB:1,2,3", "RGB:1,2,3"},
      {"VSAZEBRACOLOR2", "RGB:4,5,6", "RGB:4,5,6"},
      {"VSAZEBRADIRECTION", "45", "45"},
      {"VSAZEBRASIZE", "12", "12"},
      {"VSAZEBRATYPE", "0", "0"},
      {"GEOMARKPOSITIONSIZE", "2", "2"},
      {"POINTCLOUDPOINTSIZE", "4", "4"},
      {"SECTIONOFFSETINC", "7.5", "7.5"},
      {"SECTIONTHICKNESSINC", "3.25", "3.25"},
      {"XREFOVERRIDE", "1", "1"},
      {"CENTERCROSSGAP", "0.1x", "0.1x"},
      {"CENTERCROSSSIZE", "0.2x", "0.2x"},
      {"CENTEREXE", "0.3", "0.3"},
      {"CENTERLTYPE", "CENTERX2", "CENTERX2"},
      {"CENTERLTYPEFILE", "mine.lin", "mine.lin"},
  };
  OdDbDictionaryPtr variables = addDictionary(u"AcDbVariableDictionary");
  for (const Case& c : cases) addVariable(variables.get(), OdString(c.name).c_str(), c.stored);
  addVariable(variables.get(), u"DYNCONSTRAINTDISPLAY", "0");
  const std::string constraints = header("DYNCONSTRAINTDISPLAY");
  std::vector<std::string> before;
  // Noted before the read, because each stored value must differ from the default; otherwise a
  // setter that was not reached would go unnoticed.
  for (const Case& c : cases) before.push_back(header(c.name));
  odReadVariableDictionaryNewer(m_db.get(), nullptr);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NE(before[i], header(cases[i].name));
    EXPECT_EQ(header(cases[i].name), cases[i].expected);
  }
  EXPECT_EQ(header("DYNCONSTRAINTDISPLAY"), constraints);
  EXPECT_TRUE(warnings().empty());
}

}  // namespace
