// Drawings that the corpus holds both as DWG and as DXF read into the same database: every
// object either side holds, the header variables, the symbol tables in table order and the
// blocks agree, apart from the differences listed below with their reasons. A difference
// missing from the list fails; KX_TWIN_DIFF=1 prints every difference met.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include "DbDump.h"
#include "DwgReadTwinCompare.h"
#include "db/io/OdDbDwgLoader.h"
#include "tests/support/Corpus.h"

namespace fs = std::filesystem;

namespace {

using twin::corpusTwins;
using twin::kUnrelatedTwins;
using twin::Twin;

// Twins whose files number their objects differently, so that objects pair only through their
// references.
const std::set<std::string> kRenumberedTwins = {
    // Saved in two sessions: from the viewport record on, the DXF's handles are two higher.
    "2000/entities-2d", "2000/entities-3d"};

// One accepted difference: knownDifference applies a row when both its key and its drawings match.
// The test counts matches by the address of the row, so rows must be referred to in place and not
// copied.
struct Known {
  // The word "old" is accepted too and stands for the formats before R13. Both "*" and "old" work
  // only as the whole text, not as one name in a list.
  const char* drawings;  // "*" or names separated by spaces
  // Matched by sameKey against Difference::key: either the exact text, codes in the same order
  // included, or a pattern ending in " *".
  const char* key;
  // Not read by the tests; it explains the row to whoever maintains the table.
  const char* reason;
};

// The differences that remain, each with its cause. The DXF files were written by a later
// release of the authoring program than the one whose DWG they accompany; that writer makes some
// objects anew, rounds numbers to 16 significant digits (compared as the DXF has them) and keeps
// some values in forms of its own.
const Known kKnownDifferences[] = {
    // Header variables.
    {"*", "$TDINDWG", "the DXF was saved later: the time spent in the drawing grew"},
    {"*", "$TDUSRTIMER", "the DXF was saved later: the user timer ran on"},
    {"*", "$EXTMIN", "the DXF writer recomputed the extents from its own entity bounds"},
    {"*", "$EXTMAX", "the DXF writer recomputed the extents from its own entity bounds"},
    {"*", "$INTERFEREOBJVS",
     "the DWG holds no interference visual style; the DXF writer filled in its default"},
    {"*", "$INTERFEREVPVS",
     "the DWG holds no interference visual style; the DXF writer filled in its default"},
    {"2010/gh209_1 2013/gh109_1", "$DWGCODEPAGE",
     "the UTF-8 DXF files of these versions name the writer's own code page, not the drawing's"},
    {"2010/gh209_1", "$CMLEADERSTYLE", "the DXF writer made the current multileader style anew"},
    {"2000/entities-2d 2000/entities-3d", "$MAXACTVP",
     "written in another session than the DXF (see the renumbered twins): 66 where the DXF has 64"},
    {"2000/entities-2d 2000/entities-3d", "$SHADEDIF",
     "written in another session: 72 where the DXF has 70"},
    {"2000/entities-2d 2000/entities-3d", "$TSTACKSIZE",
     "written in another session: 72 where the DXF has 70"},
    // Objects the authoring program makes anew on every save, with new handles and contents of
    // that save (thumbnails, data-store schemas keyed by session numbers, round-trip records of
    // newer properties), or keeps only in one of the two formats.
    {"2000/TS1", "AcDbSpline 40",
     "a fit spline's knots are the chord lengths of fit points the DXF rounds to 16 digits"},
    {"2007/Text", "AcDbMText 42,43",
     "the measured size of a text with columns: the DWG keeps it, a DXF file before 2018 does not"},
    {"*", "dwg only AcDbXrecord", "save-time data the DXF writer did not write or wrote elsewhere"},
    // Objects of classes this program does not implement are proxies: the DWG keeps their data
    // as the record's bits, the DXF as its items; some are made anew by each save.
    {"*", "AcDbProxyObject *", "a proxy keeps the data in the form its file has it"},
    {"*", "AcDbProxyEntity *", "a proxy keeps the data in the form its file has it"},
    {"*", "dwg only AcDbProxyObject", "save-time objects of classes this program lacks"},
    {"2013/gh109_1", "AcDbBlockTableRecord 102,331",
     "the DWG block record also lists the proxy entities that insert it"},
    {"*", "dwg only AcDbDictionary",
     "save-time data the DXF writer did not write or wrote elsewhere"},
    {"*", "dxf only AcDbXrecord", "save-time data the DXF writer made anew"},
    {"*", "dxf only AcDbDictionary", "save-time data the DXF writer made anew"},
    {"*", "dxf only AcDbDictionaryVar", "variables the later DXF writer adds"},
    {"*", "dxf only AcDbVisualStyle", "visual styles the later DXF writer adds"},
    {"2000/TS1 2010/gh209_1", "AcDbVisualStyle *",
     "standard visual styles the read adds where a twin lacks them take the next free handles, "
     "which differ between the twins"},
    {"2010/gh209_1", "AcDbDictionary 350",
     "the visual style dictionary lists the standard styles the read adds under other handles"},
    {"2000/entities-2d 2000/entities-3d", "$VSAZEBRADIRECTION",
     "its value, 90, is also the handle of a standard visual style the read adds, which the "
     "renumbering of these twins translates to 92"},
    {"*", "dxf only AcDbDetailViewStyle", "view styles the later DXF writer adds"},
    {"*", "dxf only AcDbSectionViewStyle", "view styles the later DXF writer adds"},
    {"2010/gh209_1", "AcDbSectionViewStyle 40,90",
     "the DWG names its current section view style, so the read makes the default one with the "
     "database defaults (flags 76, hatch angles as decimal constants); the later DXF writer's has "
     "flags 78 and angles computed from pi"},
    {"2000/TS1 2010/gh209_1", "$CVIEWDETAILSTYLE",
     "the current view style is one of those the later DXF writer adds"},
    {"2000/TS1 2010/gh209_1", "$CVIEWSECTIONSTYLE",
     "the current view style is one of those the later DXF writer adds"},
    {"*", "dxf only AcDbVXTable", "DXF files carry no VX table: the DXF loader makes one"},
    {"*", "dxf only AcDbRegAppTableRecord", "applications the later DXF writer registers"},
    {"2018/Leader", "dxf only AcDbLayerTableRecord",
     "the later DXF writer adds a layer (\"0 @ 1\")"},
    {"2000/PolyLine2D", "dwg only AcDbVXTableRecord", "DXF files carry no VX table records"},
    {"2000/PolyLine2D", "dwg only AcDbSun",
     "a sun kept in the round-trip data of a viewport record, which the DXF writer leaves out"},
    {"*", "AcDbXrecord 300", "the name and release of the program that saved the file"},
    {"2004/material", "AcDbSolid 347",
     "the DWG keeps the solid's material as round-trip data of its version; the DXF twin has none"},
    {"*", "AcDbXrecord 40,42", "times of the save (time in the drawing, last save)"},
    {"*", "AcDbXrecord 41,42", "times of the save (created, last save)"},
    {"*", "AcDbXrecord 40,41,42", "times of the save"},
    {"2000/TS1", "AcDbXrecord 40,41,42,8", "times and user name of the save"},
    {"*", "AcDbXrecord 310", "a preview picture made anew by each save"},
    {"2000/PolyLine3D", "AcDbXrecord 102,70,90",
     "round-trip records of visual style properties, which the two writers fill differently"},
    {"2000/PolyLine3D", "AcDbXrecord 102,310,70",
     "round-trip plot records, which the two writers fill differently"},
    {"2000/PolyLine2D", "AcDbXrecord 1001,1004,1071",
     "extended data of an application the DXF writer left out"},
    {"2000/TS1", "AcDbXrecord 1,90,93",
     "the saved values of the table's empty cells: no value in the DWG, an empty text in the DXF"},
    {"2010/Leader", "AcDbXrecord 1,102,140,2,280,284,330,70,90,91,owner",
     "data-store schemas that the DXF writer rebuilt in another order"},
    {"*", "AcDbDictionary 3,350",
     "save-time entries (thumbnails, recompose data) the DXF writer keeps or drops"},
    {"*", "AcDbDictionary 3,360",
     "save-time entries (layout thumbnails) the DXF writer keeps or drops"},
    {"2010/Leader", "AcDbDictionary *",
     "data-store dictionaries rebuilt by the DXF writer under other owners"},
    {"*", "AcDbMaterial 172,176,270,274,73,78",
     "the DWG keeps 2 (box) as the projection of each map of these materials; the later DXF "
     "writer writes them with the planar default"},
    {"2000/PolyLine2D", "AcDbMaterial 142,144,43,49",
     "a mapper scale the DWG keeps in single precision; the DXF writer rounds it to its decimal"},
    {"*", "AcDbVisualStyle 360",
     "the extension dictionary of a visual style is made anew by every save"},
    {"*", "AcDbVisualStyle 102,360",
     "the extension dictionary of a visual style is made anew by every save"},
    {"*", "AcDbVisualStyle 90",
     "the \"Realistic\" style's face lighting quality: 2 in the DWG's older property layout, 3 in "
     "the DXF"},
    {"*", "AcDbViewportTable 102,360",
     "the DWG keeps newer viewport settings in a round-trip dictionary, the DXF as extended data"},
    {"*", "AcDbLayerTableRecord 102,360",
     "round-trip dictionary of newer layer properties, kept by the DWG only"},
    {"*", "AcDbLayout 102,360", "round-trip dictionary of a layout, kept by the DWG only"},
    {"r2.6/entities r9/entities r10/entities", "AcDbLayout 15",
     "these versions keep no layouts: the model layout made for them takes $EXTMAX, which the DXF "
     "writer recomputed"},
    {"2000/TS1", "AcDb3dSolid 102,360", "round-trip dictionary of a solid, kept by the DWG only"},
    {"*", "AcDbRegAppTable 70", "the later DXF writer registers more applications"},
    {"*", "table APPID", "the later DXF writer registers more applications"},
    {"2018/Leader", "table LAYER", "the later DXF writer adds a layer (\"0 @ 1\")"},
    {"2018/Leader", "AcDbLayerTable 70", "the later DXF writer adds a layer (\"0 @ 1\")"},
    {"*", "AcDbDictionaryVar 1",
     "the later DXF writer writes its own text: a style name in its own case, a value where the "
     "DWG holds none"},
    {"2000/PolyLine2D", "AcDbVXTable 70",
     "the DXF has no VX table: the loader's own counts no records"},
    // Values the two files hold differently.
    {"*", "AcDbTableStyle 63",
     "a cell colour \"none\" (257) in one file is white (7) in the other"},
    {"2000/PolyLine2D 2000/PolyLine3D", "AcDbTableStyle 90",
     "the DWG's round-trip record of the style gives its cells the data type 512; the DXF writer "
     "left that record out, so the DXF twin keeps the default type (4)"},
    {"2010/gh209_1", "AcDbSun 70", "shadow type 2 in the DWG is written as 0 by the DXF writer"},
    {"2000/PolyLine2D", "AcDbMLeaderStyle 295,296",
     "the two files disagree on this style's annotative and changed flags"},
    {"2013/gh109_1", "AcDbMLeaderStyle 295", "the changed flag is reset by the DXF writer"},
    {"2010/gh209_1", "AcDbMLeaderStyle 298",
     "the DXF writer gave the style a round-trip record that extends leaders to the text; the DWG "
     "carries none"},
    {"2013/gh109_1", "AcDbLinetypeTableRecord 3",
     "the DXF writer drops the trailing blank of the description"},
    {"2004/material", "AcDbTextStyleTableRecord 3",
     "the DXF writer puts the font file name in lower case (\"arial.ttf\" for \"Arial.ttf\")"},
    {"2000/PolyLine2D", "AcDbDimStyleTableRecord *",
     "the DWG holds the alternate-units factor 25.4 and the jog angle in single precision; the DXF "
     "has 25.4 and "
     "0.785398"},
    {"*", "AcDbField 93",
     "state flags of an untyped field value: files before R2007 keep none in the DWG form, so the "
     "reader sets "
     "its own, where the DXF holds the writer's"},
    // The view of the "*Active" viewport record is the editor window's at the save: the DXF was
    // saved from a window of another size, so its centre, height and aspect ratio differ.
    {"*", "AcDbViewportTableRecord 12,40,41", "the DXF was saved from a window of another size"},
    {"2010/Leader", "AcDbViewportTableRecord 12,41",
     "the DXF was saved from a window of another width"},
    {"2004/Surface 2018/LiveSection1", "AcDbViewportTableRecord 51",
     "a view twist of rounding noise (below 1e-13) that the later save computed anew"},
    {"2000/PolyLine2D", "AcDbViewportTableRecord 361,40,41",
     "this DXF keeps six decimals of the view size, and only the DWG's round-trip record of the "
     "viewport table names the view's sun, which the read gives back to the record"},
    {"2000/TS1", "AcDbViewportTableRecord 12,40,41,60",
     "the DXF was saved from a window of another size, and only the DWG keeps the round-trip "
     "record of the viewport table whose grid display (2) the read gives back to the record"},
    {"2004/material", "AcDbViewportTableRecord 348",
     "the DWG keeps the active view's visual style in the viewport table's round-trip data, which "
     "the DXF lacks"},
    {"2000/PolyLine2D", "AcDbViewport 12,40,41,45",
     "this DXF keeps six decimals of viewport sizes and views"},
    {"2000/PolyLine2D", "AcDbViewport 40,41,45",
     "this DXF keeps six decimals of viewport sizes and views"},
    {"2000/PolyLine2D", "AcDbLayout 143,147", "this DXF keeps six decimals of the plot scale"},
    {"2004/material", "AcDbViewport 348",
     "the DWG keeps each viewport's visual style in its round-trip data, which the DXF lacks"},
    // Anonymous blocks: the DWG keeps the numbers of deleted ones, the DXF writer renumbers.
    {"2013/gh109_1", "AcDbBlockTableRecord 2",
     "the DXF writer renumbers anonymous blocks (*D20 becomes *D12)"},
    {"2013/gh109_1", "table BLOCK_RECORD", "the DXF writer renumbers anonymous blocks"},
    {"2013/gh109_1", "AcDbBlockBegin 2,3",
     "the DXF writer renumbers anonymous blocks: the BLOCK record carries the new name"},
    {"2010/gh209_1", "AcDbBlockBegin 70",
     "the DWG marks model space as holding attribute definitions; the DXF's BLOCK says it holds "
     "none"},
    {"2013/gh109_1", "blocks",
     "the DXF writer renumbers anonymous blocks and gives two blocks an extension dictionary"},
    {"2010/gh209_1 2013/gh109_1", "AcDbBlockTableRecord 331",
     "the same references in another order: the DWG read keeps the file's list, the DXF read the "
     "order in which "
     "the references are read"},
    {"2013/gh109_1", "AcDbSortentsTable 331,5",
     "the DWG's draw-order table keeps an entry of an entity deleted since (a null id, sort "
     "handle 403), which the DXF writer dropped"},
    {"2000/entities-2d 2000/entities-3d", "AcDbAlignedDimension 1",
     "the DWG's text override is one blank, which the other session's DXF does not carry"},
    {"2013/gh109_1", "AcDbAlignedDimension 2", "the DXF writer renumbers anonymous blocks"},
    {"2000/entities-2d 2000/entities-3d", "AcDbShape 2,70",
     "a shape's name lives in its shape font, which the database does not read: the DWG gives "
     "the shape by number, the DXF by name"},
    // Drawings older than R13.
    {"old", "$FINGERPRINTGUID",
     "the old formats keep no fingerprint: each read of either file makes one anew"},
    {"old", "$MSLTSCALE",
     "reading a DXF file of a release before 2007 ends by setting MSLTSCALE to 0; reading an "
     "old-format DWG file has no such step"},
    {"r2.6/dim r2.6/entities", "$TDUCREATE",
     "the R2.6 DWG holds the creation time 4 milliseconds before the time its DXF twin holds"},
    {"r11/entities-2d r11/entities-3d", "$MAXACTVP",
     "the place of this R11 variable in the old head is not known: a new drawing's value stands"},
    {"r11/entities-2d r11/entities-3d", "$VISRETAIN",
     "the place of this R11 variable in the old head is not known: a new drawing's value stands"},
    {"r2.6/entities r2.10/entities r9/entities r10/entities r11/entities-2d r11/entities-3d",
     "AcDbShape 2,70",
     "a shape's name lives in its shape font, which the database does not read: the DWG gives "
     "the shape by number, the DXF by name"},
    {"r2.6/dim r2.6/entities r9/entities r10/entities r11/entities-2d r11/entities-3d",
     "AcDbAlignedDimension 1",
     "the DWG's text override is one blank; the DXF reader trims the value line to nothing"},
    {"r10/entities", "AcDbAttribute 41",
     "a width factor one unit in the last place below 1, which the DXF writer rounds to 1 and then "
     "leaves out"},
    {"2000/TS1", "AcDbAttribute 41",
     "a width factor one unit in the last place below 1, which the DXF writer rounds to 1 and then "
     "leaves out"},
    {"2000/TS1", "AcDbOle2Frame 1,10,11,3,310,71,72,73,90",
     "an OLE frame of a DWG file keeps no user type (3) and no object type (71): the item handler "
     "gives them from the object's compound document, and these tests run without its module; "
     "the DXF file stores both"},
};

// Twins of the DWG format before R13 ("r10/entities", "r2.6/dim", ...).
bool isOldFormat(const std::string& name) {
  // Names of old drawings start with 'r' and a release, as in "r2.6/dim" or "r11/entities-2d".
  // Later formats have directories named by year, which start with a digit, except r13 and r14,
  // which are ruled out here by name.
  return name.size() > 2 && name[0] == 'r' && (name.rfind("r13/", 0) != 0) &&
         (name.rfind("r14/", 0) != 0);
}

// "old" stands for the twins of the DWG format before R13.
bool listed(const std::string& drawings, const std::string& name) {
  if (drawings == "*") return true;
  if (drawings == std::string("old")) return isOldFormat(name);
  // The blanks around both texts make only whole names match: "2000/entities" is not found in
  // "2000/entities-2d 2000/entities-3d". This needs a list whose names are separated by single
  // blanks and contain none themselves.
  const std::string padded = " " + drawings + " ";
  return padded.find(" " + name + " ") != std::string::npos;
}

// A key ending in " *" stands for every difference of that class, "$*" for every header
// variable.
bool sameKey(const std::string& pattern, const std::string& key) {
  // A header variable's difference has the variable's name as its key, so the leading '$' is
  // enough to recognise one.
  if (pattern == "$*") return !key.empty() && key[0] == '$';
  // The comparison drops the star but keeps the blank before it. "AcDbDictionary *" therefore
  // covers "AcDbDictionary 3,350" but neither "AcDbDictionaryVar 1", where a V stands in place of
  // the blank, nor "dwg only AcDbDictionary", which begins differently.
  if (pattern.size() > 2 && pattern.compare(pattern.size() - 2, 2, " *") == 0)
    return key.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  // The codes must agree as a whole: a row for "AcDbXrecord 40,42" does not cover "AcDbXrecord
  // 40,41,42". An object that differs in one more field than its row lists is thus reported again,
  // and one cause may need several rows.
  return pattern == key;
}


// Returns the first row that fits, or null for a difference nobody has explained. Order matters
// where rows overlap: "AcDbDictionary 3,350" in 2010/Leader is credited to the general row for
// that key, not to the later "AcDbDictionary *" row of that drawing. A row wholly covered by
// earlier ones would never be counted.
const Known* knownDifference(const std::string& name, const std::string& key) {
  for (const Known& known : kKnownDifferences)
    if (sameKey(known.key, key) && listed(known.drawings, name)) return &known;
  return nullptr;
}

}  // namespace

// Reads both files of every twin, dumps the two databases to text and looks up each difference in
// the table above. A difference without a row fails the test but does not stop it, so one run
// shows them all; a file that cannot be read ends the test at once.
TEST(DwgReadTwins, EveryObjectHeaderVariableAndTableAgreesWithTheDxfTwin) {
  KX_SKIP_WITHOUT_CORPUS();
  // Created once and passed to every read. It is declared outside the loop, so it outlives the
  // databases read in each round.
  kxdump::Kernel kernel;
  odDbRegisterDwgLoaders();
  const auto twins = corpusTwins();
  // Without any twin the test would have compared nothing, and the subtraction in the final count
  // would wrap below zero.
  ASSERT_FALSE(twins.empty());
  // Only the presence of the variable counts: KX_TWIN_DIFF=0 switches the printing on as well.
  const bool verbose = std::getenv("KX_TWIN_DIFF") != nullptr;
  std::size_t compared = 0;
  // Keyed by the address of the row in kKnownDifferences, which also tells apart two rows with the
  // same key for different drawings.
  std::map<const Known*, std::size_t> knownCounts;
  for (const Twin& twin : twins) {
    // Skipped before anything is read and not counted as compared; the final count allows for
    // these.
    if (kUnrelatedTwins.count(twin.name)) continue;
    SCOPED_TRACE(twin.name);
    kxdump::ReadResult fromDwg = kxdump::readFile(kernel, twin.dwg);
    kxdump::ReadResult fromDxf = kxdump::readFile(kernel, twin.dxf);
    // An ASSERT leaves the whole test, so the twins after an unreadable file are not compared in
    // that run. The message gives the errors of both the normal and the recovering read.
    ASSERT_FALSE(fromDwg.db.isNull()) << fromDwg.normalError << " / " << fromDwg.recoverError;
    ASSERT_FALSE(fromDxf.db.isNull()) << fromDxf.normalError << " / " << fromDxf.recoverError;
    // Before :: the compiler looks only for namespaces and types, so twin::Dump means the
    // namespace although the loop variable has the same name. Both databases go through the same
    // dump function, which makes their texts comparable.
    const twin::Dump dwg = twin::parseDump(kxdump::dump(fromDwg.db.get()));
    const twin::Dump dxf = twin::parseDump(kxdump::dump(fromDxf.db.get()));
    // Two reads that both came out nearly empty would agree with each other. The floor catches
    // that: a drawing must give more than 100 objects, or more than 60 in the old formats.
    ASSERT_GT(dwg.objects.size(), isOldFormat(twin.name) ? 60u : 100u);
    twin::Options options;
    // Turns off pairing by equal handles, which would join unrelated objects of one class when one
    // file's numbers are shifted against the other's.
    options.renumbered = kRenumberedTwins.count(twin.name) != 0;
    // Widens the tolerance to just over half of the sixth decimal. Twins from R13 on keep the
    // default 0 and are held to 16 digits.
    if (isOldFormat(twin.name)) options.dxfDecimals = 6;
    for (const twin::Difference& difference : twin::compareDumps(dwg, dxf, options)) {
      // Only the key decides whether a difference is known; the handles and values in its detail
      // play no part. A known key therefore also accepts a new wrong value in the same field.
      const Known* known = knownDifference(twin.name, difference.key);
      if (known) ++knownCounts[known];
      // Prints known and unknown differences alike, each as drawing, key and detail. The key can
      // be copied into a new row of the table as it is printed.
      if (verbose)
        std::printf("%s | %s | %s\n", twin.name.c_str(), difference.key.c_str(),
                    difference.detail.c_str());
      // ADD_FAILURE does not end the test, so the remaining differences of this twin and the twins
      // after it are still examined.
      if (!known)
        ADD_FAILURE() << "unexplained difference \"" << difference.key
                      << "\": " << difference.detail;
    }
    // Reached only after both files were read and compared.
    ++compared;
  }
  // Every twin must be compared except the unrelated ones: with 50 twins and 2 unrelated entries,
  // 48. It also fails when an entry of kUnrelatedTwins names a drawing that is no longer a twin in
  // the corpus.
  EXPECT_EQ(compared, twins.size() - kUnrelatedTwins.size());
  // Rows that matched nothing are printed but do not fail the test. Such a row is either out of
  // date or hidden by an earlier row that took its differences.
  for (const Known& known : kKnownDifferences)
    if (!knownCounts.count(&known))
      std::printf("known difference no longer met: %s %s\n", known.drawings, known.key);
}

// The comparison itself: rounding to the DXF's digits is no difference, a changed digit is.
TEST(DwgReadTwins, NumbersCompareAsTheDxfKeepsThem) {
  // These calls are made outside compareDumps, so the decimals setting is 0 and only the 16-digit
  // tolerances apply. In the first case 56.478917504579087 and 56.47891750457908 are 7e-15 apart
  // where about 5.6e-14 is allowed, although the texts differ in length.
  struct Case {
    const char* a;
    const char* b;
    // The expected answer. The false cases cover each way to differ: a decimal (2.42 and 2.43), a
    // whole number (2 and 3), the letter of a handle after an equal digit, and digits inside a
    // word, which are compared as text.
    bool same;
  } const cases[] = {
      {"10 (25.911330716444787,56.478917504579087,0)",
       "10 (25.911330716444791,56.47891750457908,0)", true},
      {"$LOFTANG1 1.5707963267948966", "$LOFTANG1 1.570796326794896", true},
      {"40 2.4199999999999999", "40 2.419999999999999", true},
      {"10 (-1.5308084989341911e-13,1,0)", "10 (-1.531e-13,1,0)", true},  // 16 decimals
      {"$EXTMAX 1e-20,1e-20,1e-20", "$EXTMAX 0,0,0", true},
      {"40 2.42", "40 2.43", false},
      {"90 2", "90 3", false},
      {"350 #1A", "350 #1B", false},
      {"1 \"ab12\"", "1 \"ab13\"", false},
  };
  // EXPECT lets the remaining cases run after a failure, and the message shows the two texts
  // concerned.
  for (const Case& c : cases)
    EXPECT_EQ(twin::sameUpToRounding(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// Objects a save makes anew pair through the references of objects both sides hold, and are
// then compared like any other; what pairs with nothing, and a changed field, are reported.
TEST(DwgReadTwins, RecreatedObjectsPairThroughTheirReferences) {
  // The dictionary C has the same handle and class on both sides and is the only pair made by
  // handle. Its entry "A" leads from 20 to 30 and its entry "B" from 21 to 31. The layer record 22
  // has owner 2, which is no object of this dump, and finds no DXF object of its class.
  const twin::Dump dwg = twin::parseDump(
      "$CLAYER 10\n"
      "C AcDbDictionary owner 0\n  3 \"A\"\n  350 #20\n  3 \"B\"\n  350 #21\n"
      "20 AcDbXrecord owner C\n  330 #C\n  1 \"kept\"\n"
      "21 AcDbXrecord owner C\n  330 #C\n  1 \"changed\"\n"
      "22 AcDbLayerTableRecord owner 2\n  2 \"gone\"\n"
      "table LAYER: \"0\"\n");
  // The records are numbered 30 and 31 here, handles the DWG text does not use, just as this text
  // does not use 20 and 21. If either side held an Xrecord under the other's handle, pair would
  // refuse to join them, since the files do not count as renumbered.
  const twin::Dump dxf = twin::parseDump(
      "$CLAYER 10\n"
      "C AcDbDictionary owner 0\n  3 \"A\"\n  350 #30\n  3 \"B\"\n  350 #31\n"
      "30 AcDbXrecord owner C\n  330 #C\n  1 \"kept\"\n"
      "31 AcDbXrecord owner C\n  330 #C\n  1 \"other\"\n"
      "table LAYER: \"0\"\n");
  std::vector<std::string> keys;
  // The empty braces give the default options: handles are trusted for pairing and numbers compare
  // to 16 digits.
  for (const twin::Difference& d : twin::compareDumps(dwg, dxf, {})) keys.push_back(d.key);
  // The order is part of the check: compareDumps lists differing pairs before unpaired objects.
  // Pair 20/30 and the dictionary are absent because their lines agree once 20 and 21 are
  // translated to 30 and 31; pair 21/31 differs in its text, code 1.
  EXPECT_EQ(keys, (std::vector<std::string>{"AcDbXrecord 1", "dwg only AcDbLayerTableRecord"}));
}
