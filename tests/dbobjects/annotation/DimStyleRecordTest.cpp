// The dimension style record: its checked setters, its state for the dimension watcher, and its
// DWG and DXF fields.
#include <cmath>
#include <functional>
#include "AnnotationTestSupport.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/OdDbContainers.h"
#include "db/core/header/OdDbDimStyleAccess.h"
#include "db/symboltables/styles/OdDbDimStyleTable.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace {

// Fixture for tests on style records that live in the drawing's table. Values go in through the
// checked setters where the checks matter, and straight into m_vars where a test needs values that
// the setters would refuse or wants them set in bulk.
class CoreDimStyleRecord : public AnnotationDrawingTest {
 protected:
  // A new style in the database's dimension style table, open for write.
  OdDbDimStyleTableRecordPtr addStyle(const OdChar* name) {
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::createObject();
    // The name is set before the record is added, since the table files its records by name.
    style->setName(name);
    OdDbSymbolTablePtr table =
        OdDbSymbolTable::cast(m_db->idOfDimStyleTable().openObject(OdDb::kForWrite).get());
    table->add(style.get());
    return style;
  }
};

// The name the setter's error carries, or "" when it raised nothing.
std::string refusal(const std::function<void()>& store) {
  // Just the error for a refused variable is turned into text. An error of another kind passes
  // through and fails the test, so it can't be mistaken for a refusal.
  try {
    store();
  } catch (const OdError_InvalidSysvarValue& error) {
    return error.name().toUtf8();
  }
  return "";
}

TEST_F(CoreDimStyleRecord, SettersRefuseValuesOutsideTheirRanges) {
  OdDbDimStyleTableRecordPtr s = addStyle(u"Checks");
  // 5 and 90 degrees in radians, the ends of the range for the jog angle.
  const double fiveDegrees = 0.08726646259971647, rightAngle = 1.5707963267948966;
  struct Case {
    const char* what;
    std::function<void()> store;
    const char* refusedAs;  // "" when the value is accepted
  };
  // The rows sit close to the edges. The jog angle's slack lies between 1e-10, still accepted, and
  // 1e-9, refused. Lineweights are a set of values and not a range: 0 and 53 pass, but 1 between
  // them does not. A text gap may be negative, while text height, tolerance factor and alternate
  // factor refuse even 0.
  const Case cases[] = {
      {"jog 1e-10 under 5 degrees", [&] { s->storeDimjogang(fiveDegrees - 1e-10); }, ""},
      {"jog 1e-10 over 90 degrees", [&] { s->storeDimjogang(rightAngle + 1e-10); }, ""},
      {"jog 1e-9 under 5 degrees", [&] { s->storeDimjogang(fiveDegrees - 1e-9); }, "Dimjogang"},
      {"jog 1e-9 over 90 degrees", [&] { s->storeDimjogang(rightAngle + 1e-9); }, "Dimjogang"},
      {"lineweight -3", [&] { s->storeDimlwd(-3); }, ""},
      {"lineweight 0", [&] { s->storeDimlwd(0); }, ""},
      {"lineweight 53", [&] { s->storeDimlwd(53); }, ""},
      {"lineweight 211", [&] { s->storeDimlwe(211); }, ""},
      {"lineweight -4", [&] { s->storeDimlwd(-4); }, "Dimlwd"},
      {"lineweight 1", [&] { s->storeDimlwd(1); }, "Dimlwd"},
      {"lineweight 212", [&] { s->storeDimlwe(212); }, "Dimlwe"},
      {"altd -1 (unsigned)", [&] { s->storeDimaltd(-1); }, "Dimaltd"},
      {"adec -1", [&] { s->storeDimadec(-1); }, "Dimadec"},
      {"adec 9", [&] { s->storeDimadec(9); }, "Dimadec"},
      {"gap -0.5", [&] { s->storeDimgap(-0.5); }, ""},
      {"txt 0", [&] { s->storeDimtxt(0.0); }, "Dimtxt"},
      {"tfac 0", [&] { s->storeDimtfac(0.0); }, "Dimtfac"},
      {"altf 0", [&] { s->storeDimaltf(0.0); }, "Dimaltf"},
      {"lunit 0", [&] { s->storeDimlunit(0); }, "Dimlunit"},
      {"zin 16", [&] { s->storeDimzin(16); }, "Dimzin"},
      {"tolj 3", [&] { s->storeDimtolj(3); }, "Dimtolj"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.store), c.refusedAs) << c.what;

  // Lengths that may be 0 but not negative.
  using Store = void (OdDbDimStyleTableRecord::*)(const double&);
  // Each setter is paired with the name its error must carry, so a setter that checks properly but
  // reports another variable's name fails too.
  const std::pair<Store, const char*> lengths[] = {
      {&OdDbDimStyleTableRecord::storeDimscale, "Dimscale"},
      {&OdDbDimStyleTableRecord::storeDimdli, "Dimdli"},
      {&OdDbDimStyleTableRecord::storeDimexe, "Dimexe"},
      {&OdDbDimStyleTableRecord::storeDimexo, "Dimexo"},
      {&OdDbDimStyleTableRecord::storeDimrnd, "Dimrnd"},
      {&OdDbDimStyleTableRecord::storeDimtsz, "Dimtsz"},
  };
  for (const auto& [store, name] : lengths) {
    EXPECT_EQ(refusal([&] { (s.get()->*store)(0.0); }), "") << name;
    EXPECT_EQ(refusal([&] { (s.get()->*store)(-0.001); }), name);
  }
}

TEST_F(CoreDimStyleRecord, ARefusedValueChangesNothing) {
  OdDbDimStyleTableRecordPtr s = addStyle(u"Kept");
  s->storeDimtxt(3.0);
  // Taken after the accepted store, so the later comparison covers just the refused one. The check
  // has to come before both the assignment and the count of changes.
  const OdUInt32 changes = s->changeCount();
  EXPECT_EQ(refusal([&] { s->storeDimtxt(-1.0); }), "Dimtxt");
  EXPECT_EQ(s->fetchDimtxt(), 3.0);
  EXPECT_EQ(s->changeCount(), changes);
}

TEST_F(CoreDimStyleRecord, RestoringFromUndoSkipsTheChecks) {
  OdDbDimStyleTableRecordPtr s = addStyle(u"Undo");
  // Raised by hand to put the record in the state it has while undo restores it. 3.0 is beyond 90
  // degrees (about 1.57) and -1.0 is no text height, so both stores would raise an error without
  // the flag.
  OdDbObjectImpl::getImpl(s.get())->setFlags(OdDbStatus::kOpenForUndo, true);
  s->storeDimjogang(3.0);
  s->storeDimtxt(-1.0);
  OdDbObjectImpl::getImpl(s.get())->setFlags(OdDbStatus::kOpenForUndo, false);
  EXPECT_EQ(s->fetchDimjogang(), 3.0);
  EXPECT_EQ(s->fetchDimtxt(), -1.0);
}

TEST_F(CoreDimStyleRecord, IdSettersAcceptOnlyRecordsOfTheirTable) {
  OdDbDimStyleTableRecordPtr s = addStyle(u"Ids");
  // A layout's block, such as model space, counts as a record of the block table. A null id is
  // accepted as well, as the dimblk1 line shows. What is refused is an id whose object belongs to
  // another table.
  EXPECT_EQ(refusal([&] { s->storeDimblk(m_db->idOfModelSpaceBlock()); }), "");
  EXPECT_EQ(refusal([&] { s->storeDimtxsty(m_db->idOfStandardTextStyle()); }), "");
  EXPECT_EQ(refusal([&] { s->storeDimltype(m_db->idOfContinuousLinetype()); }), "");
  EXPECT_EQ(refusal([&] { s->storeDimblk1(OdDbObjectId()); }), "");
  EXPECT_EQ(refusal([&] { s->storeDimblk(m_db->idOfLayerZero()); }), "Dimblk");
  EXPECT_EQ(refusal([&] { s->storeDimtxsty(m_db->idOfModelSpaceBlock()); }), "Dimtxsty");
  EXPECT_EQ(refusal([&] { s->storeDimltex1(m_db->idOfStandardTextStyle()); }), "Dimltex1");
}

TEST_F(CoreDimStyleRecord, ArrowBlockOfEachEnd) {
  OdDbDimStyleTableRecordPtr s = addStyle(u"Arrows");
  // Two different blocks, so that each answer below shows which variable it came from. DIMBLK2 is
  // never set.
  const OdDbObjectId main = m_db->idOfModelSpaceBlock(), first = m_db->idOfPaperSpaceBlock();
  s->storeDimblk(main);
  s->storeDimblk1(first);
  EXPECT_EQ(s->arrowBlockIdFor(0), main);  // DIMSAH off: DIMBLK for both
  s->storeDimsah(true);
  // With DIMSAH on, end 0 takes DIMBLK1. End 1 would take DIMBLK2 but falls back to DIMBLK because
  // that is null, and index 2 gives DIMBLK as well.
  EXPECT_EQ(s->arrowBlockIdFor(0), first);
  EXPECT_EQ(s->arrowBlockIdFor(1), main);  // DIMBLK2 null
  EXPECT_EQ(s->arrowBlockIdFor(2), main);
}

TEST_F(CoreDimStyleRecord, ChangesRaiseTheModifiedFlagUntilTheObjectIsClearedOfIt) {
  OdDbDimStyleTableRecordPtr s = addStyle(u"Watched");
  // Starts from a lowered flag, whatever creating and adding the style did to it.
  OdDbDimStyleTableRecordImpl::getImpl(s.get())->setModified(false);
  EXPECT_FALSE(odDimStyleIsModified(s.get()));
  const OdUInt32 before = s->changeCount();
  s->storeDimasz(1.0);
  s->storeDimclrd(OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByLayer));
  EXPECT_TRUE(odDimStyleIsModified(s.get()));
  // One count for each of the two stores. Lowering the flag further down leaves the count alone,
  // so the count can tell changes apart across several clearings.
  EXPECT_EQ(s->changeCount(), before + 2);
  OdDbDimStyleTableRecordImpl::getImpl(s.get())->setModified(false);
  EXPECT_FALSE(odDimStyleIsModified(s.get()));
  EXPECT_EQ(s->changeCount(), before + 2);
  // An object that is no dimension style answers false instead of raising an error, so callers
  // need not check the class first.
  EXPECT_FALSE(odDimStyleIsModified(m_db->idOfLayerZero().openObject().get()));
}

TEST_F(CoreDimStyleRecord, TheCurrentStyleCannotBeErased) {
  OdDbObjectPtr current = m_db->getDIMSTYLE().openObject(OdDb::kForWrite);
  EXPECT_EQ(current->setErasedState(true), eCannotBeErased);
  // The spare style shows that the refusal depends on being the current style, not on being a
  // dimension style.
  OdDbDimStyleTableRecordPtr other = addStyle(u"Spare");
  EXPECT_EQ(other->setErasedState(true), eOk);
}

TEST_F(CoreDimStyleRecord, NewDimensionsTakeTheChildStyleOfTheirKind) {
  // The module installs the reader: a radial dimension finds "Standard$4" and its arrow size.
  const OdString parentName =
      OdDbDimStyleTableRecordPtr(m_db->getDIMSTYLE().openObject())->getName();
  OdDbObjectId childId;
  {
    // The child is the parent's name with "$4" added, the suffix for radial dimensions. The block
    // closes the child before the database looks it up.
    OdDbDimStyleTableRecordPtr child = addStyle((parentName + u"$4").c_str());
    child->storeDimasz(5.0);
    childId = child->selfId();
  }
  // Both are filled by the call: the variables that the new dimension starts with and the id of
  // the style it refers to.
  OdDimensionInfo target;
  OdDbObjectId styleId;
  m_db->dimensionVariablesForNewDimension(odrxFindClass(u"AcDbRadialDimension").get(), target,
                                          styleId);
  EXPECT_EQ(styleId, childId);
  EXPECT_EQ(target.dimasz, 5.0);
  // Reading the child directly gives the same arrow size, so the value above came from the child
  // and not from the header.
  EXPECT_EQ(odDbDimStyleVariables(childId).dimasz, 5.0);
}

// The header holds overrides of the current style; where it agrees with that style, the child
// style of the dimension's kind decides.
TEST_F(CoreDimStyleRecord, NewDimensionsKeepHeaderOverridesOverTheChildStyle) {
  const OdDbObjectId parentId = m_db->getDIMSTYLE();
  // Makes the parent style equal to the header in every variable. From here on a difference
  // between the two is one that this test made, and so counts as an override.
  OdDbDimStyleTableRecordImpl::getImpl(parentId.openObject(OdDb::kForWrite).get())->m_vars =
      m_db->dimensionVariables();
  const OdString parentName = OdDbDimStyleTableRecordPtr(parentId.openObject())->getName();
  OdDbObjectId childId;
  {
    OdDbDimStyleTableRecordPtr child = addStyle((parentName + u"$4").c_str());
    // The child starts from the header's values and then differs in two of them, the arrow block
    // and the arrow size. Those two show whether the child or the header was used.
    OdDimensionInfo variables = m_db->dimensionVariables();
    variables.dimblk = m_db->idOfModelSpaceBlock();
    variables.dimasz = 5.0;
    OdDbDimStyleTableRecordImpl::getImpl(child.get())->m_vars = variables;
    childId = child->selfId();
  }
  const OdRxClass* radial = odrxFindClass(u"AcDbRadialDimension").get();
  OdDimensionInfo target;
  OdDbObjectId styleId;
  m_db->dimensionVariablesForNewDimension(radial, target, styleId);
  // No variable of the header differs from the parent yet, so the child decides everything: its
  // block and its 5.0. The text style is the same in all three.
  EXPECT_EQ(styleId, childId);
  EXPECT_EQ(target.dimblk, m_db->idOfModelSpaceBlock());
  EXPECT_EQ(target.dimasz, 5.0);
  EXPECT_EQ(target.dimtxsty, m_db->dimensionVariables().dimtxsty);

  // The header's arrowhead and colour now differ from the style's: overrides the dimension keeps.
  const OdDbObjectId headerBlock = m_db->idOfPaperSpaceBlock();
  // dimensionVariables gives the live header, so the assignment changes the drawing itself. The
  // arrow block now has three candidates: the parent's old value, the child's model space and the
  // header's paper space. The header differs from the parent, so it wins over the child.
  m_db->dimensionVariables().dimblk = headerBlock;
  m_db->dimensionVariables().dimclrd.setColorIndex(3);
  m_db->dimensionVariablesForNewDimension(radial, target, styleId);
  EXPECT_EQ(target.dimblk, headerBlock);
  EXPECT_EQ(target.dimclrd.colorIndex(), 3);
  // The header's arrow size still equals the parent's, so the child's 5.0 stays. The choice is
  // made for each variable by itself, not for the set as a whole.
  EXPECT_EQ(target.dimasz, 5.0);

  // Kinds without a child style (and classes that are no dimension) take the header and style.
  m_db->dimensionVariables().dimscale = 7.0;
  for (const OdChar* className : {u"AcDbRotatedDimension", u"AcDbLine"}) {
    OdDimensionInfo plain;
    // A leftover value in the target. It has to be overwritten by the header's 7.0, which shows
    // that the call fills the whole set.
    plain.dimscale = 99.0;
    m_db->dimensionVariablesForNewDimension(odrxFindClass(className).get(), plain, styleId);
    EXPECT_EQ(styleId, parentId);
    // Goes through the table of variables by index, so a variable added to that table is compared
    // here without a change to the test.
    for (int i = 0; i < odDimVarCount(); ++i)
      EXPECT_TRUE(odDimVarEquals(plain, m_db->dimensionVariables(), i)) << i;
  }
  // An object that is no dimension style has no variables to give.
  EXPECT_THROW(odDbDimStyleVariables(m_db->idOfLayerZero()), OdError_NotThatKindOfClass);
}

// ---- DWG -------------------------------------------------------------------------------------

// A style whose every variable differs from the imperial default.
void changeEverything(OdDbDimStyleTableRecordImpl* record, OdDbDatabase* db) {
  // Writes straight into the record, past the range checks and the table checks of the setters.
  // The round-trip tests depend on every value being different from the default: one that equals
  // it would pass even if the filer lost it. A new variable therefore needs its own line here.
  OdDimensionInfo& v = record->m_vars;
  v.dimadec = 3;
  v.dimalt = true;
  v.dimaltd = 5;
  v.dimaltf = 2.0;
  v.dimaltrnd = 0.5;
  v.dimalttd = 4;
  v.dimalttz = 2;
  v.dimaltu = 4;
  v.dimaltz = 3;
  v.dimapost = u"[]mm";
  v.dimasz = 1.5;
  v.dimatfit = 3;
  v.dimaunit = 2;
  v.dimazin = 1;
  // The two layout blocks serve as arrowheads because a drawing has them from the start. They
  // alternate between the variables, so that neighbouring ids swapped in a file would show up.
  v.dimblk = db->idOfModelSpaceBlock();
  v.dimblk1 = db->idOfPaperSpaceBlock();
  v.dimblk2 = db->idOfModelSpaceBlock();
  v.dimcen = -0.5;
  v.dimclrd.setColorIndex(1);
  v.dimclre.setColorIndex(2);
  v.dimclrt.setColorIndex(3);
  v.dimdec = 1;
  v.dimdle = 0.25;
  v.dimdli = 4.0;
  v.dimdsep = 44;
  v.dimexe = 0.3;
  v.dimexo = 0.2;
  v.dimfrac = 1;
  // Negative gaps are legal, so the sign has to survive the file as well. The centre mark size
  // above is negative for the same purpose.
  v.dimgap = -0.1;
  v.dimjust = 2;
  v.dimldrblk = db->idOfPaperSpaceBlock();
  v.dimlfac = 2.5;
  v.dimlim = true;
  v.dimlunit = 6;
  v.dimlwd = 30;
  v.dimlwe = -1;
  v.dimpost = u"<> cm";
  v.dimrnd = 0.1;
  v.dimsah = true;
  v.dimscale = 10.0;
  v.dimsd1 = true;
  v.dimsd2 = true;
  v.dimse1 = true;
  v.dimse2 = true;
  v.dimsoxd = true;
  v.dimtad = 3;
  v.dimtdec = 6;
  v.dimtfac = 0.75;
  v.dimtih = false;
  v.dimtix = true;
  v.dimtm = 0.01;
  v.dimtmove = 2;
  v.dimtofl = true;
  v.dimtoh = false;
  v.dimtol = true;
  v.dimtolj = 2;
  v.dimtp = 0.02;
  v.dimtsz = 0.3;
  v.dimtvp = 1.1;
  v.dimtxsty = db->idOfStandardTextStyle();
  v.dimtxt = 3.5;
  v.dimtzin = 12;
  v.dimupt = true;
  v.dimzin = 4;
  v.dimfxl = 2.0;
  v.dimfxlon = true;
  v.dimjogang = 1.0;
  v.dimtfill = 2;
  v.dimtfillclr.setColorIndex(5);
  v.dimarcsym = 1;
  // Three different linetypes, one for each variable, so that a mix-up between the dimension line
  // and the two extension lines would be seen.
  v.dimltype = db->idOfContinuousLinetype();
  v.dimltex1 = db->idOfByBlockLinetype();
  v.dimltex2 = db->idOfByLayerLinetype();
  v.dimtxtdirection = true;
  v.dimmzf = 10.0;
  v.dimmzs = u"cm";
  v.dimaltmzf = 20.0;
  v.dimaltmzs = u"in";
}

// The variables that a format version carries (older versions leave the later ones out).
bool carriedIn(const OdString& name, int version) {
  static const OdChar* const kFrom2007[] = {u"DIMFXL",   u"DIMFXLON",    u"DIMJOGANG",
                                            u"DIMTFILL", u"DIMTFILLCLR", u"DIMARCSYM",
                                            u"DIMLTYPE", u"DIMLTEX1",    u"DIMLTEX2"};
  static const OdChar* const kFrom2010[] = {u"DIMTXTDIRECTION", u"DIMMZF", u"DIMMZS", u"DIMALTMZF",
                                            u"DIMALTMZS"};
  static const OdChar* const kFrom2000[] = {u"DIMLDRBLK", u"DIMADEC", u"DIMALTRND", u"DIMAZIN",
                                            u"DIMDSEP",   u"DIMFRAC", u"DIMLWD",    u"DIMLWE"};
  // Each name stands in one list at most, so the order of the three loops does not change the
  // answer. A name found in none of them is expected in every version, R14 included. A new
  // variable that older files lack must be added to the matching list, or the DWG test expects too
  // much of those files.
  for (const OdChar* n : kFrom2010)
    if (name == OdString(n)) return version >= 28;
  for (const OdChar* n : kFrom2007)
    if (name == OdString(n)) return version >= 26;
  for (const OdChar* n : kFrom2000)
    if (name == OdString(n)) return version >= 22;
  return true;
}

// Writes the same full style in each version and reads it into a fresh record. Every variable must
// then hold either the source's value or the default, depending on carriedIn.
TEST_F(CoreDimStyleRecord, DwgFieldsRoundTripForEveryVersionGroup) {
  OdDbDimStyleTableRecordPtr source = addStyle(u"Everything");
  changeEverything(OdDbDimStyleTableRecordImpl::getImpl(source.get()), m_db.get());
  for (int version :
       {OdDb::vAC14, OdDb::vAC15, OdDb::vAC18, OdDb::vAC21, OdDb::vAC24, OdDb::vAC32}) {
    SCOPED_TRACE(version);
    {
      // R14 files name their arrowheads, and only blocks a name finds come back (the spaces do
      // not): R14 goes through a copy filer, which keeps what the file form keeps otherwise.
      const OdDb::FilerType kind = version <= 21 ? OdDb::kCopyFiler : OdDb::kFileFiler;
      OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(kind, version, m_db.get());
      source->writeDwgFields(filer.get());
      filer->rewind();
      OdDbDimStyleTableRecordPtr copy = OdDbDimStyleTableRecord::createObject();
      ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
      const OdDimensionInfo a = source->dimensionVariables(), b = copy->dimensionVariables();
      // What a freshly made set holds. A variable that the version leaves out has to read back as
      // this, not as a value taken from a neighbouring field.
      const OdDimensionInfo defaults;
      for (int i = 0; i < odDimVarCount(); ++i) {
        const OdString name(odDimVarAt(i).name);
        // For example, DIMFXL is 2.0 in the source. Versions from 26 on must return 2.0, and
        // earlier ones must return the default.
        const bool expectKept = carriedIn(name, version);
        EXPECT_TRUE(odDimVarEquals(expectKept ? a : defaults, b, i)) << name.toUtf8();
      }
    }
  }
}

TEST_F(CoreDimStyleRecord, R14KeepsDesktopUnitsThroughTheObsoleteDimunit) {
  OdDbDimStyleTableRecordPtr source = addStyle(u"Desktop");
  // Unit format 6 is the case at risk: R14 has no DIMLUNIT, so the value has to pass through the
  // older DIMUNIT and be recognised again on reading, together with the fraction format 0.
  source->storeDimlunit(6);
  source->storeDimfrac(0);
  // R14 has a single DIMFIT where later versions have DIMATFIT and DIMTMOVE. The pair 1 and 1 is
  // written as one number and read back as 3 and 1, so the text movement survives but the fit does
  // not.
  source->storeDimatfit(1);
  source->storeDimtmove(1);
  // A file filer can be used here, unlike in the round trip above, because this style sets no
  // arrow blocks that would have to be found by name.
  OdDbMemoryDwgFilerPtr dwg =
      OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC14, m_db.get());
  source->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbDimStyleTableRecordPtr fromDwg = OdDbDimStyleTableRecord::createObject();
  ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
  EXPECT_EQ(fromDwg->fetchDimlunit(), 6);
  EXPECT_EQ(fromDwg->fetchDimfrac(), 0);
  // DIMFIT 4 stands for "arrows first, text moved with a leader".
  EXPECT_EQ(fromDwg->fetchDimatfit(), 3);
  EXPECT_EQ(fromDwg->fetchDimtmove(), 1);

  // The same style through the DXF fields of R14, where the unit format must survive in the same
  // way.
  OdDbMemoryDxfFilerPtr dxf =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC14, m_db.get());
  source->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbDimStyleTableRecordPtr fromDxf = OdDbDimStyleTableRecord::createObject();
  // The copy becomes an object of the drawing, owned by the style table, before it reads its DXF
  // fields. The DWG copy above is read without that step.
  m_db->addObjectWithOwner(fromDxf.get(), m_db->idOfDimStyleTable());
  ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(fromDxf->fetchDimlunit(), 6);
  EXPECT_EQ(fromDxf->fetchDimfrac(), 0);
}

// ---- DXF -------------------------------------------------------------------------------------

std::vector<int> dxfCodes(const OdDbDimStyleTableRecord* style, int version) {
  // Made without a database, which is enough here: the groups are just listed by code and never
  // read back.
  OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version);
  style->writeDxfFields(filer.get());
  return filer->codes();
}

bool has(const std::vector<int>& codes, int code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

TEST_F(CoreDimStyleRecord, DxfLeavesDefaultsOutFromR2000On) {
  OdDbDimStyleTableRecordPtr s = addStyle(u"Plain");
  // R14 writes a variable even when it holds its default, so an untouched style gives all these
  // groups.
  const std::vector<int> r14 = dxfCodes(s.get(), OdDb::vAC14);
  for (int code :
       {40, 41, 42, 43, 44, 45, 46, 47, 48, 71, 72, 73, 74, 75, 76, 77, 78, 5, 6, 7, 340})
    EXPECT_TRUE(has(r14, code)) << code;
  // The same untouched style from R2000 on: variables at their default leave no group at all.
  const std::vector<int> r2000 = dxfCodes(s.get(), OdDb::vAC15);
  for (int code : {40, 41, 71, 140, 171, 176, 271, 283, 341, 371, 5})
    EXPECT_FALSE(has(r2000, code)) << code;
  EXPECT_TRUE(has(r2000, 340));  // the text style always

  // The fill colour follows the fill, and only R2007 and later know either.
  s->storeDimtfill(0);
  // With no fill, even an R2007 file has no group 69.
  std::vector<int> r2007 = dxfCodes(s.get(), OdDb::vAC21);
  EXPECT_FALSE(has(r2007, 69));
  s->storeDimtfill(2);
  s->storeDimtfillclr(OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByLayer));
  r2007 = dxfCodes(s.get(), OdDb::vAC21);
  // The fill is group 69 and its colour the 70 right after it. Their order matters, because 70 is
  // also the code of the record's flags and only its place after 69 tells the two apart.
  auto at = std::find(r2007.begin(), r2007.end(), 69);
  ASSERT_NE(at, r2007.end());
  EXPECT_EQ(*(at + 1), 70);
  // The style still has a fill, but R2000 does not know it. Both groups must be missing, which is
  // why the 70 groups are counted instead of just looked for.
  const std::vector<int> r2000Fill = dxfCodes(s.get(), OdDb::vAC15);
  EXPECT_FALSE(has(r2000Fill, 69));
  EXPECT_EQ(std::count(r2000Fill.begin(), r2000Fill.end(), 70), 1);  // the record's flags only
}

TEST_F(CoreDimStyleRecord, DxfFieldsRoundTrip) {
  OdDbDimStyleTableRecordPtr source = addStyle(u"Everything");
  changeEverything(OdDbDimStyleTableRecordImpl::getImpl(source.get()), m_db.get());
  OdDbMemoryDxfFilerPtr filer =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC21, m_db.get());
  source->writeDxfFields(filer.get());
  filer->rewind();
  OdDbDimStyleTableRecordPtr copy = OdDbDimStyleTableRecord::createObject();
  // Owned by the table before reading, as in the R14 test, so that the copy reads as an object of
  // this drawing.
  m_db->addObjectWithOwner(copy.get(), m_db->idOfDimStyleTable());
  ASSERT_EQ(copy->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(copy->getName().toUtf8(), "Everything");
  const OdDimensionInfo a = source->dimensionVariables(), b = copy->dimensionVariables();
  for (int i = 0; i < odDimVarCount(); ++i) {
    // The names with "MZ" have it at position 3 (DIMMZF) or 6 (DIMALTMZF), so a position above 0
    // picks them out. They are skipped because the record's own fields are read here without the
    // round-trip step of a load.
    const OdString name(odDimVarAt(i).name);
    // These travel as round-trip data, not as groups of the record.
    if (name == OdString(u"DIMTXTDIRECTION") || name.find(OdString(u"MZ")) > 0) continue;
    EXPECT_TRUE(odDimVarEquals(a, b, i)) << name.toUtf8();
  }
}

TEST_F(CoreDimStyleRecord, ADxfColourIndexOutOfRangeReadsAsByLayer) {
  OdDbMemoryDxfFilerPtr filer =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC15, m_db.get());
  filer->add(100, OdString(u"AcDbDimStyleTableRecord"));
  filer->add(2, OdString(u"Odd"));
  // Group 176 is the colour of the dimension line, and 300 is beyond 256, the highest colour
  // index. The reader must neither fail nor keep the number: it falls back to 256, which stands
  // for ByLayer.
  filer->add(176, OdInt64(300));
  filer->add(340, m_db->idOfStandardTextStyle());
  filer->rewind();
  OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::createObject();
  ASSERT_EQ(style->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(style->fetchDimclrd().colorIndex(), 256);
}

// ---- audit -----------------------------------------------------------------------------------

class EntryLog : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  // `fix` decides whether an audit may change values or just reports them. The tests run it both
  // ways.
  explicit EntryLog(bool fix) { setFixErrors(fix); }
  // Overriding one overload hides the others of that name, so the using declaration above brings
  // them back for callers that hold an EntryLog.
  void printError(const OdString& name, const OdString& value, const OdString& validation,
                  const OdString& fix) override {
    // Joins the four parts into one line, so a test can compare a whole entry at once. The base
    // version is not called, and entries are just collected here.
    lines.push_back(name.toUtf8() + "|" + value.toUtf8() + "|" + validation.toUtf8() + "|" +
                    fix.toUtf8());
  }
  std::vector<std::string> lines;
};

TEST_F(CoreDimStyleRecord, AuditReportsAndFixesWithTheValuesOfTheDrawingsUnits) {
  // Runs with both kinds of units, since the value that replaces a damaged one depends on the
  // drawing: DIMDEC is set to 4 with measurement 0 and to 2 with measurement 1.
  for (int measurement : {0, 1}) {
    SCOPED_TRACE(measurement);
    OdDbDatabasePtr db = newDatabase(measurement);
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::createObject();
    style->setName(u"Damaged");
    OdDbSymbolTable::cast(db->idOfDimStyleTable().openObject(OdDb::kForWrite).get())
        ->add(style.get());
    // Written past the setters, which would refuse 9 and 0.08. The reference stays on the record's
    // own variables, so it also shows what the audits below do to them.
    OdDimensionInfo& v = OdDbDimStyleTableRecordImpl::getImpl(style.get())->m_vars;
    v.dimdec = 9;
    v.dimlfac = -1.0;  // negative factors are legal
    v.dimjogang = 0.08;
    const std::string who = odDbGetObjectName(style.get()).toUtf8();

    EntryLog report(false);
    style->auditObject(&report);
    // Three values were changed but two are reported, because a factor of -1.0 is allowed. The jog
    // angle 0.08 lies below 5 degrees (0.0872665) and would be replaced by 0.785398, which is 45
    // degrees.
    ASSERT_EQ(report.lines.size(), 2u);
    EXPECT_EQ(report.lines[0], who + "|Dimdec|Not 0..8|Set to " + (measurement ? "2" : "4"));
    EXPECT_EQ(report.lines[1], who + "|Dimjogang|Not 0.0872665..1.5708|Set to 0.785398");
    EXPECT_EQ(report.numErrors(), 2);
    EXPECT_EQ(v.dimdec, 9);  // nothing changes without fixes

    // Zero is the one length factor that is refused, as the text "Not >0" does not make plain:
    // -1.0 passed the first audit.
    v.dimlfac = 0.0;
    // 5e-11 below the limit, well inside the slack that the setters also grant, so this value is
    // neither reported nor changed.
    v.dimjogang = 0.08726646259971647 - 5e-11;  // within the slack
    EntryLog fixing(true);
    style->auditObject(&fixing);
    // The first entry is DIMDEC again, because the reporting run left the 9 in place. The second
    // is the factor, so the jog angle has indeed passed.
    ASSERT_EQ(fixing.lines.size(), 2u);
    EXPECT_EQ(fixing.lines[1], who + "|Dimlfac|Not >0|Set to 1");
    EXPECT_EQ(fixing.errorsFixed(), 2);
    EXPECT_EQ(v.dimdec, measurement ? 2 : 4);
    EXPECT_EQ(v.dimlfac, 1.0);
  }
}

TEST_F(CoreDimStyleRecord, AuditOfTheHeaderSetAndOfStyleReferences) {
  // A copy, so the audit's fix goes into this set and the drawing's own header stays as it was.
  OdDimensionInfo header = m_db->dimensionVariables();
  header.dimasz = -1.0;
  EntryLog report(true);
  // The last argument is null because the set belongs to no record. The entry then names the
  // database header instead of an object.
  odAuditDimensionVariables(header, &report, m_db.get(), nullptr);
  ASSERT_EQ(report.lines.size(), 1u);
  // The upper end is the largest double, so in effect there is just the lower limit of 0. The
  // replacement 0.18 is this drawing's default arrow size.
  EXPECT_EQ(report.lines[0],
            "Database header|System Variable \"Dimasz\"|Not 0..1.79769e+308|Set to 0.18");
  EXPECT_EQ(header.dimasz, 0.18);

  // A text style that is a shape file, a block id of another table, a linetype of none.
  OdDbObjectId shapes;
  {
    OdDbObjectPtr record = OdDbObjectPtr(odrxCreateObject(u"AcDbTextStyleTableRecord"));
    odDbNamedRecord(record.get())->setRecordName(u"Shapes");
    // Flag 0x01 marks the text style as a shape file. It is a proper record of the text style
    // table, so a check of the table alone would let it through.
    OdDbSymbolTableRecordImpl::getImpl(record.get())->setFlags(0x01);
    shapes = OdDbSymbolTable::cast(m_db->idOfTextStyleTable().openObject(OdDb::kForWrite).get())
                 ->add(record.get());
  }
  // Each id is wrong in its own way, and each is replaced differently: the arrow block by null,
  // the text style by Standard and the linetype by ByLayer.
  OdDimensionInfo vars;
  vars.dimtxsty = shapes;
  vars.dimblk = m_db->idOfLayerZero();
  vars.dimltype = m_db->idOfStandardTextStyle();
  EntryLog styles(true);
  odAuditDimensionVariables(vars, &styles, m_db.get(), nullptr);
  // The entries follow the audit's own order: block, text style, linetype. The other ids are null
  // and give no entry.
  ASSERT_EQ(styles.lines.size(), 3u);
  EXPECT_NE(styles.lines[0].find("Dimblk\"|Invalid|Set to Null"), std::string::npos)
      << styles.lines[0];
  EXPECT_NE(styles.lines[1].find("Dimtxsty\"|Is Shape file|Standard"), std::string::npos)
      << styles.lines[1];
  EXPECT_NE(styles.lines[2].find("Dimltype\"|Invalid|ByLayer"), std::string::npos)
      << styles.lines[2];
  EXPECT_TRUE(vars.dimblk.isNull());
  EXPECT_EQ(vars.dimtxsty, m_db->idOfStandardTextStyle());
  EXPECT_EQ(vars.dimltype, m_db->idOfByLayerLinetype());
}

// ---- after a load: round-trip containers of older versions ------------------------------------

OdResBufPtr chainOf(std::vector<OdResBufPtr> items) {
  // Links each item to the one after it and returns the first. The list must not be empty, since
  // front() needs an element. The vector is gone after the return, so from then on the links alone
  // keep the later items alive.
  for (std::size_t i = 1; i < items.size(); ++i) items[i - 1]->setNext(items[i].get());
  return items.front();
}

TEST_F(CoreDimStyleRecord, ExtendedStyleDataOfR2004FilesBecomesVariables) {
  OdDbDimStyleTableRecordPtr s = addStyle(u"Old");
  // Extended data belongs to registered applications, so the four names are registered before
  // setXData is called.
  for (const OdChar* app : {u"ACAD_DSTYLE_DIMEXT_ENABLED", u"ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL",
                            u"ACAD_DSTYLE_DIM_LINETYPE", u"ACAD_DSTYLE_DIMTEXT_FILL"})
    m_db->addRegisteredApplication(app);
  const std::vector<OdUInt8> fillColour = {24, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0xC3,
                                           0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The fill colour travels as binary data, which a chain holds in a 1004 item.
  OdResBufPtr chunk = OdResBuf::newRb(1004);
  chunk->setBinaryChunk(fillColour);
  // Each application's part starts with a 1001 name. Within it a 1070 item says which variable
  // follows and the next item holds the value: 383 then 1 turns DIMFXLON on, 384 then 0.5 is the
  // jog angle, and 380 is followed by the linetype's handle. The last part holds two such pairs,
  // the fill and its colour.
  s->setXData(chainOf({OdResBuf::newRb(1001, OdString(u"ACAD_DSTYLE_DIMEXT_ENABLED")),
                       OdResBuf::newRb(1070, OdInt64(383)), OdResBuf::newRb(1070, OdInt64(1)),
                       OdResBuf::newRb(1001, OdString(u"ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL")),
                       OdResBuf::newRb(1070, OdInt64(384)), OdResBuf::newRb(1040, 0.5),
                       OdResBuf::newRb(1001, OdString(u"ACAD_DSTYLE_DIM_LINETYPE")),
                       OdResBuf::newRb(1070, OdInt64(380)),
                       OdResBuf::newRb(1005, OdDbHandle(m_db->idOfContinuousLinetype().handle())),
                       OdResBuf::newRb(1001, OdString(u"ACAD_DSTYLE_DIMTEXT_FILL")),
                       OdResBuf::newRb(1070, OdInt64(376)), OdResBuf::newRb(1070, OdInt64(2)),
                       OdResBuf::newRb(1070, OdInt64(377)), chunk})
                  .get());
  // Calls the step that follows a load directly, with R2004 as the file's version. The version
  // decides whether the extended data is used at all.
  OdDbDimStyleTableRecordImpl::getImpl(s.get())->composeForLoad(s.get(), 0, OdDb::vAC18, nullptr);
  EXPECT_TRUE(s->fetchDimfxlon());
  EXPECT_EQ(s->fetchDimjogang(), 0.5);
  EXPECT_EQ(s->fetchDimltype(), m_db->idOfContinuousLinetype());
  EXPECT_EQ(s->fetchDimtfill(), 2);
  EXPECT_EQ(s->fetchDimtfillclr().colorIndex(), 5);
  // Data that was turned into variables is taken off the record. Otherwise the same value would be
  // held in two places, and the old copy could go stale.
  for (const OdChar* app : {u"ACAD_DSTYLE_DIMEXT_ENABLED", u"ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL",
                            u"ACAD_DSTYLE_DIM_LINETYPE", u"ACAD_DSTYLE_DIMTEXT_FILL"})
    EXPECT_TRUE(s->xdataForApplication(app).isNull()) << OdString(app).toUtf8();

  // An R2007 file holds these in its own fields: the data is left alone.
  OdDbDimStyleTableRecordPtr newer = addStyle(u"Newer");
  newer->setXData(chainOf({OdResBuf::newRb(1001, OdString(u"ACAD_DSTYLE_DIMEXT_ENABLED")),
                           OdResBuf::newRb(1070, OdInt64(383)), OdResBuf::newRb(1070, OdInt64(1))})
                      .get());
  // Same data, but loaded as R2007: the variable keeps its default and the data stays on the
  // record.
  OdDbDimStyleTableRecordImpl::getImpl(newer.get())
      ->composeForLoad(newer.get(), 0, OdDb::vAC21, nullptr);
  EXPECT_FALSE(newer->fetchDimfxlon());
  EXPECT_FALSE(newer->xdataForApplication(u"ACAD_DSTYLE_DIMEXT_ENABLED").isNull());
}

TEST_F(CoreDimStyleRecord, RoundTripSectionsComeBackAndOtherSectionsStay) {
  OdDbDimStyleTableRecordPtr s = addStyle(u"Sections");
  // Three sections in one chain, each opened by a 102 item. The first and the last hold variables
  // as pairs of a 1070 code and a value in the variable's own group type. The middle one belongs
  // to something else and must survive.
  OdDbRoundTrip::appendItems(s.get(),
                             chainOf({OdResBuf::newRb(102, OdString(u"ACADR14ROUNDTRIP")),
                                      OdResBuf::newRb(1000, OdString(u"DSTYLE")),
                                      OdResBuf::newRb(1002, OdString(u"{")),
                                      OdResBuf::newRb(1070, OdInt64(289)),
                                      OdResBuf::newRb(70, OdInt64(1)),
                                      OdResBuf::newRb(1070, OdInt64(371)),
                                      OdResBuf::newRb(70, OdInt64(-3)),
                                      OdResBuf::newRb(1070, OdInt64(277)),
                                      OdResBuf::newRb(40, 4.0),  // wrong group: skipped
                                      OdResBuf::newRb(1002, OdString(u"}")),
                                      OdResBuf::newRb(102, OdString(u"EXTNAMES")),
                                      OdResBuf::newRb(1, OdString(u"Long name")),
                                      OdResBuf::newRb(102, OdString(u"AcadR2010RoundTrip")),
                                      OdResBuf::newRb(1000, OdString(u"DSTYLE")),
                                      OdResBuf::newRb(1002, OdString(u"{")),
                                      OdResBuf::newRb(1070, OdInt64(298)),
                                      OdResBuf::newRb(0, OdString(u"cm")),
                                      OdResBuf::newRb(1070, OdInt64(294)),
                                      OdResBuf::newRb(70, OdInt64(1)),
                                      OdResBuf::newRb(1002, OdString(u"}"))})
                                 .get());
  // Gives the fallback for the leader's arrowhead something to copy. Without this a null DIMLDRBLK
  // at the end would prove nothing.
  s->storeDimblk(m_db->idOfModelSpaceBlock());
  OdDbDimStyleTableRecordImpl::getImpl(s.get())->composeForLoad(s.get(), 0, OdDb::vAC14, nullptr);
  // From the R14 section: 289 gives the fit 1 and 371 the lineweight -3. Code 277 came with a
  // group 40 where a 70 belongs, so the unit format stays at 2 instead of becoming 4, and the
  // reading goes on after it.
  EXPECT_EQ(s->fetchDimatfit(), 1);
  EXPECT_EQ(s->fetchDimlwd(), -3);
  EXPECT_EQ(s->fetchDimlunit(), 2);
  // From the last section: 298 gives the "cm" text and 294 the text direction, so the section in
  // between did not stop the search.
  EXPECT_EQ(s->fetchDimmzs().toUtf8(), "cm");
  EXPECT_TRUE(s->fetchDimtxtdirection());
  EXPECT_TRUE(s->fetchDimldrblk().isNull());  // the R14 section was there: no leader fallback
  std::vector<int> left;
  for (const OdResBuf* item = OdDbRoundTrip::readItems(s.get()).get(); item; item = item->next())
    left.push_back(item->restype());
  // What is left is the EXTNAMES section, its 102 opener and the name in group 1. Both used
  // sections are gone, with their openers and braces.
  EXPECT_EQ(left, (std::vector<int>{102, 1}));
}

// The counterpart of the previous test: with no round-trip section, the leader's arrowhead is
// taken from the dimension's own arrow blocks.
TEST_F(CoreDimStyleRecord, R14StylesWithoutRoundTripDataLeadWithTheirArrowhead) {
  OdDbDimStyleTableRecordPtr s = addStyle(u"Plain14");
  s->storeDimblk1(m_db->idOfPaperSpaceBlock());
  OdDbDimStyleTableRecordImpl::getImpl(s.get())->composeForLoad(s.get(), 0, OdDb::vAC14, nullptr);
  EXPECT_EQ(s->fetchDimldrblk(), m_db->idOfPaperSpaceBlock());  // DIMBLK null: DIMBLK1
  // The second load starts with DIMLDRBLK already set from the first. It is replaced all the same,
  // which shows that DIMBLK comes before DIMBLK1 and that an earlier value does not hold the
  // fallback back.
  s->storeDimblk(m_db->idOfModelSpaceBlock());
  OdDbDimStyleTableRecordImpl::getImpl(s.get())->composeForLoad(s.get(), 0, OdDb::vAC14, nullptr);
  EXPECT_EQ(s->fetchDimldrblk(), m_db->idOfModelSpaceBlock());
}

// ---- the table's record id list ----------------------------------------------------------------

TEST_F(CoreDimStyleRecord, TheTableListsItsRecordsAndRefusesOtherKinds) {
  OdDbDimStyleTablePtr table =
      OdDbDimStyleTablePtr(m_db->idOfDimStyleTable().openObject(OdDb::kForWrite));
  // Counted first, because the table already holds the drawing's own styles. The table is then
  // released so that addStyle can open it for write.
  const size_t before = table->recordIdList().size();
  table.release();
  OdDbDimStyleTableRecordPtr added = addStyle(u"Listed");
  table = OdDbDimStyleTablePtr(m_db->idOfDimStyleTable().openObject(OdDb::kForWrite));
  ASSERT_EQ(table->recordIdList().size(), before + 1);
  // New records go to the end of the list, so its order is the order of adding.
  EXPECT_EQ(table->recordIdList().back(), added->selfId());
  // A record of another class has to be refused before the list is touched, so the size afterwards
  // is the same as before.
  OdDbTextStyleTableRecordPtr text = OdDbTextStyleTableRecord::createObject();
  text->setName(u"NotADimStyle");
  EXPECT_THROW(table->add(text.get()), OdError);
  EXPECT_EQ(table->recordIdList().size(), before + 1);
}

TEST_F(CoreDimStyleRecord, TheTablesFilesCarryTheListFromR2000On) {
  OdDbDimStyleTablePtr source =
      OdDbDimStyleTablePtr(m_db->idOfDimStyleTable().openObject(OdDb::kForRead));
  // Two known ids. The lists below are built from them by hand in an order of their own, so they
  // can't be confused with the table's real list.
  const OdDbObjectId a = addStyle(u"A")->selfId(), b = addStyle(u"B")->selfId();
  // DXF: 71 sizes the list, each 340 fills the next place, also past that size.
  OdDbMemoryDxfFilerPtr dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC15);
  source->writeDxfFields(dxf.get());
  EXPECT_EQ(dxf->codes().back(), 100) << "the subclass marker ends the R2000 table";
  // Continues the stream that the table wrote: 71 announces 2 records but three follow. The third
  // must be appended, and the repeated id `a` kept, so the list is read as it stands and not
  // cleaned of duplicates.
  dxf->wrInt16(71, 2);
  for (const OdDbObjectId& id : {a, b, a}) dxf->wrObjectId(340, id);
  dxf->rewind();
  OdDbDimStyleTablePtr fromDxf = OdDbDimStyleTable::createObject();
  m_db->addObjectWithOwner(fromDxf.get());
  ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(fromDxf->recordIdList(), (std::vector<OdDbObjectId>{a, b, a}));
  // DWG: an 8-bit count and hard pointers are read; the writer writes the count 0, and R14
  // neither count nor ids.
  for (int version : {OdDb::vAC14, OdDb::vAC15}) {
    SCOPED_TRACE(version);
    OdDbMemoryDwgFilerPtr base =
        OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    // The qualified call writes just the part common to all symbol tables. Comparing it with the
    // full output below leaves what the dimension style table adds.
    source->OdDbSymbolTable::writeDwgFields(base.get());
    OdDbMemoryDwgFilerPtr whole =
        OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    source->writeDwgFields(whole.get());
    const auto& items = whole->log().items();
    // From R2000 on there is one more item, the count. It is 0 although the table has records, so
    // the list itself is not written, and in R14 even the count is missing.
    ASSERT_EQ(items.size(), base->log().size() + (version > OdDb::vAC14 ? 1 : 0));
    if (version > OdDb::vAC14) {
      EXPECT_EQ(items.back().kind, OdDbDwgValueLog::Kind::kUInt8);
      EXPECT_EQ(std::get<OdInt64>(items.back().value), 0);
    }
  }
  OdDbMemoryDwgFilerPtr dwg =
      OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC15, m_db.get());
  source->OdDbSymbolTable::writeDwgFields(dwg.get());
  // The base fields are followed by a list made by hand: the count 2, then the ids `b` and `a`.
  // The reverse of the order of adding shows that the list comes from the file and is not rebuilt
  // from the table's records.
  dwg->wrUInt8(2);
  dwg->wrHardPointerId(b);
  dwg->wrHardPointerId(a);
  dwg->rewind();
  OdDbDimStyleTablePtr fromDwg = OdDbDimStyleTable::createObject();
  m_db->addObjectWithOwner(fromDwg.get());
  ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
  EXPECT_EQ(fromDwg->recordIdList(), (std::vector<OdDbObjectId>{b, a}));
}

}  // namespace
