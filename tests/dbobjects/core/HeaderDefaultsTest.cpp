// Header defaults of a new database and the database implementation's starting state.
#include <map>
#include <string>

#include "DbDatabaseTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/header/OdDbUnitsConversion.h"

namespace {

// This fixture and the next add nothing to the base; the two names only separate tests of header
// values from tests of the database record.
class HeaderDefaults : public DbDatabaseTest {};
class DatabaseImplState : public DbDatabaseTest {};

// Every variable's value in a new drawing: the same for both measurements unless listed in
// kMetricDifferences.
const std::map<std::string, std::string> kImperial = {
    // reals 0 and 1
    {"ANGBASE", "0"}, {"ELEVATION", "0"}, {"PELEVATION", "0"}, {"THICKNESS", "0"}, {"PDSIZE", "0"},
    {"PLINEWID", "0"}, {"PSVPSCALE", "0"}, {"CHAMFERA", "0"}, {"CHAMFERB", "0"}, {"CHAMFERC", "0"},
    {"CHAMFERD", "0"}, {"USERR1", "0"}, {"USERR2", "0"}, {"USERR3", "0"}, {"USERR4", "0"}, {"USERR5", "0"},
    {"LOFTMAG1", "0"}, {"LOFTMAG2", "0"}, {"NORTHDIRECTION", "0"}, {"SHADOWPLANELOCATION", "0"},
    {"CAMERAHEIGHT", "0"}, {"LTSCALE", "1"}, {"CELTSCALE", "1"}, {"MSOLESCALE", "1"}, {"MLEADERSCALE", "1"},
    {"GEOMARKPOSITIONSIZE", "1"}, {"SECTIONTHICKNESSINC", "1"}, {"CENTERLTSCALE", "1"},
    {"VSACURVATUREHIGH", "1"}, {"FACETRES", "0.5"}, {"VSACURVATURELOW", "-1"}, {"VSADRAFTANGLEHIGH", "3"},
    {"VSADRAFTANGLELOW", "-3"}, {"LOFTANG1", "1.5707963267948966"}, {"LOFTANG2", "1.5707963267948966"},
    {"LATITUDE", "37.795"}, {"LONGITUDE", "-122.394"}, {"LENSLENGTH", "50"}, {"STEPSPERSEC", "2"},
    {"STEPSIZE", "6"}, {"3DDWFPREC", "2"}, {"SECTIONOFFSETINC", "6"},
    // points
    {"INSBASE", "0,0,0"}, {"PINSBASE", "0,0,0"}, {"UCSORG", "0,0,0"}, {"PUCSORG", "0,0,0"},
    {"UCSORGTOP", "0,0,0"}, {"UCSORGBOTTOM", "0,0,0"}, {"UCSORGLEFT", "0,0,0"}, {"UCSORGRIGHT", "0,0,0"},
    {"UCSORGFRONT", "0,0,0"}, {"UCSORGBACK", "0,0,0"}, {"PUCSORGTOP", "0,0,0"}, {"PUCSORGBOTTOM", "0,0,0"},
    {"PUCSORGLEFT", "0,0,0"}, {"PUCSORGRIGHT", "0,0,0"}, {"PUCSORGFRONT", "0,0,0"}, {"PUCSORGBACK", "0,0,0"},
    {"EXTMIN", "1e+20,1e+20,1e+20"}, {"PEXTMIN", "1e+20,1e+20,1e+20"},
    {"EXTMAX", "-1e+20,-1e+20,-1e+20"}, {"PEXTMAX", "-1e+20,-1e+20,-1e+20"},
    {"UCSXDIR", "1,0,0"}, {"PUCSXDIR", "1,0,0"}, {"UCSYDIR", "0,1,0"}, {"PUCSYDIR", "0,1,0"},
    {"LIMMIN", "0,0"}, {"PLIMMIN", "0,0"}, {"HPORIGIN", "0,0"},
    // flags off
    {"ANGDIR", "0"}, {"ORTHOMODE", "0"}, {"QTEXTMODE", "0"}, {"DISPSILH", "0"}, {"LIMCHECK", "0"},
    {"PLIMCHECK", "0"}, {"SKPOLY", "0"}, {"SPLFRAME", "0"}, {"PLINEGEN", "0"}, {"LWDISPLAY", "0"},
    {"OLESTARTUP", "0"}, {"PELLIPSE", "0"}, {"ANNOTATIVEDWG", "0"}, {"INTERSECTIONDISPLAY", "0"},
    {"HPINHERIT", "0"}, {"SOLIDHIST", "0"}, {"CAMERADISPLAY", "0"}, {"DYNCONSTRAINTDISPLAY", "0"},
    // flags on
    {"REGENMODE", "1"}, {"FILLMODE", "1"}, {"MIRRTEXT", "1"}, {"DIMASO", "1"}, {"DIMSHO", "1"},
    {"USRTIMER", "1"}, {"WORLDVIEW", "1"}, {"TILEMODE", "1"}, {"VISRETAIN", "1"}, {"PSLTSCALE", "1"},
    {"XEDIT", "1"}, {"PSTYLEMODE", "1"}, {"EXTNAMES", "1"}, {"ANNOALLVISIBLE", "1"}, {"MSLTSCALE", "1"},
    {"HIDETEXT", "1"}, {"SHOWHIST", "1"}, {"LIGHTGLYPHDISPLAY", "1"}, {"TILEMODELIGHTSYNCH", "1"},
    {"REALWORLDSCALE", "1"}, {"CENTERMARKEXE", "1"},
    // integers
    {"ATTMODE", "1"}, {"PROXYGRAPHICS", "1"}, {"LAYEREVAL", "1"}, {"LIGHTSINBLOCKS", "1"},
    {"GEOLATLONGFORMAT", "1"}, {"GEOMARKERVISIBILITY", "1"}, {"MESHTYPE", "1"}, {"PDFFRAME", "1"},
    {"WIPEOUTFRAME", "1"}, {"VIEWUPDATEAUTO", "1"}, {"VSAZEBRATYPE", "1"}, {"TSTACKALIGN", "1"},
    {"AUNITS", "0"}, {"AUPREC", "0"}, {"PDMODE", "0"}, {"USERI1", "0"}, {"USERI2", "0"}, {"USERI3", "0"},
    {"USERI4", "0"}, {"USERI5", "0"}, {"UNITMODE", "0"}, {"CMLJUST", "0"}, {"DBCSTATE", "0"}, {"HALOGAP", "0"},
    {"OBSCUREDLTYPE", "0"}, {"INDEXCTL", "0"}, {"PREVIEWTYPE", "0"}, {"EXPORTMODELSPACE", "0"},
    {"EXPORTPAPERSPACE", "0"}, {"EXPORTPAGESETUP", "0"}, {"SKYSTATUS", "0"}, {"MIRRHATCH", "0"},
    {"VSACURVATURETYPE", "0"}, {"XREFOVERRIDE", "0"}, {"UCSORTHOVIEW", "0"}, {"PUCSORTHOVIEW", "0"},
    {"ENDCAPS", "0"}, {"JOINSTYLE", "0"}, {"CEPSNTYPE", "0"}, {"CSHADOW", "0"},
    {"LUNITS", "2"}, {"DIMASSOC", "2"}, {"LIGHTINGUNITS", "2"}, {"POINTCLOUDPOINTSIZE", "2"},
    {"DWFFRAME", "2"}, {"DGNFRAME", "2"}, {"XCLIPFRAME", "2"}, {"SHADEDGE", "3"}, {"DRAWORDERCTL", "3"},
    {"FRAME", "3"}, {"LUPREC", "4"}, {"ISOLINES", "4"}, {"SPLINETYPE", "6"}, {"SURFTAB1", "6"},
    {"SURFTAB2", "6"}, {"SURFTYPE", "6"}, {"SURFU", "6"}, {"SURFV", "6"}, {"LOFTPARAM", "7"},
    {"SPLINESEGS", "8"}, {"DXEVAL", "12"}, {"LAYERNOTIFY", "15"}, {"UPDATETHUMBNAIL", "15"},
    {"FIELDEVAL", "31"}, {"VSAZEBRASIZE", "45"}, {"TEXTQLTY", "50"}, {"MAXACTVP", "64"},
    {"SHADEDIF", "70"}, {"TSTACKSIZE", "70"}, {"VSAZEBRADIRECTION", "90"}, {"SORTENTS", "127"},
    {"INTERSECTIONCOLOR", "257"}, {"OBSCUREDCOLOR", "257"}, {"TREEDEPTH", "3020"}, {"LOFTNORMALS", "1"},
    {"DWGCODEPAGE", "30"}, {"CELWEIGHT", "-1"}, {"TIMEZONE", "-8000"}, {"REQUIREDVERSIONS", "0"},
    {"TDUCREATE", "0:0"}, {"TDUUPDATE", "0:0"}, {"TDINDWG", "0:0"}, {"TDUSRTIMER", "0:0"},
    // ids: none until the default objects exist
    {"TEXTSTYLE", "0"}, {"CLAYER", "0"}, {"CELTYPE", "0"}, {"DIMSTYLE", "0"}, {"CMLSTYLE", "0"},
    {"UCSNAME", "0"}, {"PUCSNAME", "0"}, {"UCSBASE", "0"}, {"PUCSBASE", "0"}, {"CEPSNID", "0"},
    {"CTABLESTYLE", "0"}, {"CMLEADERSTYLE", "0"}, {"INTERFEREOBJVS", "0"}, {"INTERFEREVPVS", "0"},
    {"DRAGVS", "0"}, {"CMATERIAL", "0"}, {"CVIEWDETAILSTYLE", "0"}, {"CVIEWSECTIONSTYLE", "0"},
    {"DIMLAYER", "0"},
    // colours, transparencies, texts
    {"CECOLOR", "BYLAYER"}, {"INTERFERECOLOR", "BYLAYER"}, {"HPCOLOR", "NONE"},
    {"HPBACKGROUNDCOLOR", "NONE"}, {"HPTRANSPARENCY", "0x3000000"}, {"CETRANSPARENCY", "0x0"},
    {"MENU", "."}, {"HPLAYER", "."}, {"CENTERLAYER", "."}, {"HYPERLINKBASE", ""}, {"STYLESHEET", ""},
    {"PROJECTNAME", ""}, {"VSAZEBRACOLOR1", "RGB:255,255,255"}, {"VSAZEBRACOLOR2", "RGB:0,0,0"},
    {"CENTERCROSSGAP", "0.05x"}, {"CENTERCROSSSIZE", "0.1x"}, {"CENTERLTYPE", "CENTER2"},
    {"VERSIONGUID", "{FAEB1C32-E019-11D5-929B-00C0DF256EC4}"},
    // measurement-dependent (imperial column)
    {"MEASUREMENT", "0"}, {"INSUNITS", "1"}, {"LIMMAX", "12,9"}, {"PLIMMAX", "12,9"}, {"TEXTSIZE", "0.2"},
    {"TRACEWID", "0.05"}, {"SKETCHINC", "0.1"}, {"FILLETRAD", "0.5"}, {"CMLSCALE", "1"},
    {"PSOLWIDTH", "0.25"}, {"PSOLHEIGHT", "4"}, {"CENTEREXE", "0.12"}, {"CENTERLTYPEFILE", "acad.lin"},
};

// Replaces single values of kImperial when the measurement is not 0. Every name here needs a row
// in kImperial too, because the test looks there first and stops if it finds none.
const std::map<std::string, std::string> kMetricDifferences = {
    {"MEASUREMENT", "1"}, {"INSUNITS", "4"}, {"LIMMAX", "420,297"}, {"PLIMMAX", "420,297"},
    {"TEXTSIZE", "2.5"}, {"TRACEWID", "1"}, {"SKETCHINC", "1"}, {"FILLETRAD", "10"}, {"CMLSCALE", "20"},
    {"PSOLWIDTH", "5"}, {"PSOLHEIGHT", "80"}, {"CENTEREXE", "3.5"}, {"CENTERLTYPEFILE", "acadiso.lin"},
};

// Variables the header keeps whose new-drawing value is not fixed by the table above.
bool isUnlisted(const std::string& name) {
  // FINGERPRINTGUID differs from one database to the next, so no fixed text can match it; a later
  // test checks it. Names accepted here are skipped before the lookup and are not counted.
  return name == "FINGERPRINTGUID" || name == "POINTCLOUDCLIPFRAME";
}

TEST_F(HeaderDefaults, EveryVariableForBothMeasurements) {
  // 2 checks "any other non-zero value" counts as metric.
  for (int measurement : {0, 1, 2}) {
    SCOPED_TRACE(measurement);
    // Asks for a database without default content, which is why the ids in the table are expected
    // to read "0".
    OdDbDatabasePtr db = newDatabase(false);
    OdDbDatabaseImpl::getImpl(db)->setHeaderDefaults(measurement);
    int checked = 0;
    for (int i = 0; i < odDbHeaderVarCount(); ++i) {
      const std::string name = utf8(odDbHeaderVarAt(i).name.c_str());
      if (isUnlisted(name)) continue;
      auto expected = kImperial.find(name);
      // A header variable without a row stops the test and is named in the message, so whoever
      // adds a variable must also add its default above.
      ASSERT_NE(expected, kImperial.end()) << name << " has no expected default";
      std::string value = expected->second;
      if (measurement != 0 && kMetricDifferences.count(name)) value = kMetricDifferences.at(name);
      // Values are compared as text, so the way numbers, points and colours are printed is fixed
      // here as well: the lower extents must read "1e+20,1e+20,1e+20".
      EXPECT_EQ(utf8(odDbHeaderVarText(db.get(), i)), value) << name;
      ++checked;
    }
    // Checks the other direction: a row whose name matches no header variable is never looked up,
    // which leaves checked one short of the table's size.
    EXPECT_EQ(checked, int(kImperial.size()));
  }
}

TEST_F(HeaderDefaults, DimensionVariablesFollowTheMeasurement) {
  // Each row gives the name, the imperial text and the metric text. The last rows have the same
  // text twice, to show that those variables ignore the measurement. The metric DIMALTF is 1/25.4
  // rounded to 14 decimals, so a default computed at full precision would not match.
  const struct {
    const char* name;
    const char* imperial;
    const char* metric;
  } kRows[] = {{"DIMALTD", "2", "3"},       {"DIMALTF", "25.4", "0.03937007874016"},
               {"DIMASZ", "0.18", "2.5"},   {"DIMCEN", "0.09", "2.5"},
               {"DIMDEC", "4", "2"},        {"DIMDLI", "0.38", "3.75"},
               {"DIMDSEP", "46", "44"},     {"DIMEXE", "0.18", "1.25"},
               {"DIMEXO", "0.0625", "0.625"}, {"DIMGAP", "0.09", "0.625"},
               {"DIMTAD", "0", "1"},        {"DIMTIH", "1", "0"},
               {"DIMTOFL", "0", "1"},       {"DIMTOH", "1", "0"},
               {"DIMTOLJ", "1", "0"},       {"DIMTXT", "0.18", "2.5"},
               {"DIMTZIN", "0", "8"},       {"DIMZIN", "0", "8"},
               {"DIMLWD", "-2", "-2"},      {"DIMCLRD", "BYBLOCK", "BYBLOCK"},
               {"DIMJOGANG", "0.7853981633974483", "0.7853981633974483"},
               {"DIMMZF", "100", "100"}};
  // The count and the two end names fix the order of the table: valid indexes run from 0 to 77, so
  // inserting or moving a variable at either end shows up here.
  EXPECT_EQ(odDimVarCount(), 78);
  EXPECT_EQ(utf8(odDimVarAt(0).name.c_str()), "DIMADEC");
  EXPECT_EQ(utf8(odDimVarAt(77).name.c_str()), "DIMALTMZS");
  for (int measurement : {0, 1}) {
    OdDbDatabasePtr db = newDatabase(false);
    OdDbDatabaseImpl::getImpl(db)->setHeaderDefaults(measurement);
    for (const auto& row : kRows) {
      const int index = odDimVarIndex(OdString(row.name));
      // An unknown name gives a negative index; the test must stop before that is used to fetch a
      // text.
      ASSERT_GE(index, 0) << row.name;
      EXPECT_EQ(utf8(odDbDimVarText(db.get(), index)), measurement ? row.metric : row.imperial) << row.name;
    }
  }
}

TEST_F(HeaderDefaults, VersionGuidIsFixedAndFingerprintIsNew) {
  OdDbDatabasePtr first = newDatabase();
  OdDbDatabasePtr second = newDatabase();
  EXPECT_EQ(utf8(first->getVERSIONGUID()), "{FAEB1C32-E019-11D5-929B-00C0DF256EC4}");
  // The version GUID is the same in every new database, while the fingerprint on the next line
  // must differ between two databases made one after the other.
  EXPECT_EQ(first->getVERSIONGUID(), second->getVERSIONGUID());
  EXPECT_NE(first->getFINGERPRINTGUID(), second->getFINGERPRINTGUID());
  // 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters.
  EXPECT_EQ(first->getFINGERPRINTGUID().getLength(), 38);
}

TEST_F(HeaderDefaults, ExtentsOfANewDatabaseAreEmpty) {
  OdDbDatabasePtr db = newDatabase();
  // The corners start inverted, at 1e+20 and -1e+20, so the first point decides both. For x = 5,
  // min(1e+20, 5) and max(-1e+20, 5) are both 5, and no separate flag for an empty box is needed.
  const OdGePoint3d low = db->getEXTMIN();
  const OdGePoint3d high = db->getEXTMAX();
  EXPECT_GT(low.x, high.x);
  EXPECT_GT(low.y, high.y);
  EXPECT_GT(low.z, high.z);
}

TEST_F(HeaderDefaults, RunningAgainOverwritesValues) {
  OdDbDatabasePtr db = newDatabase(false);
  // Both values are moved away from their defaults first; otherwise the checks below would hold
  // even if the second run did nothing.
  db->setPROJECTNAME(u"Kestrix");
  db->dimensionVariables().dimscale = 4.0;
  // Resets plain header variables and dimension variables alike, so a caller has to run it before
  // making settings of its own.
  OdDbDatabaseImpl::getImpl(db)->setHeaderDefaults(1);
  EXPECT_TRUE(db->getPROJECTNAME().isEmpty());
  EXPECT_EQ(db->dimensionVariables().dimscale, 1.0);
  EXPECT_EQ(db->getMEASUREMENT(), 1);
}

TEST_F(DatabaseImplState, NewDatabaseBeforeItsContent) {
  // Stops before the default content is made, which is the state a database is in before its
  // tables and dictionaries exist.
  OdDbDatabasePtr db = newDatabase(false);
  OdDbDatabaseImpl* rec = OdDbDatabaseImpl::getImpl(db);
  EXPECT_EQ(db->fileFormatVersion(), 33);
  EXPECT_EQ(db->maintenanceReleaseVersion(), 4);
  EXPECT_TRUE(rec->m_fileName.isEmpty());
  EXPECT_TRUE(db->idOfBlockTable().isNull());
  EXPECT_TRUE(db->idOfLayerTable().isNull());
  EXPECT_TRUE(db->idOfNamedObjectsDictionary().isNull());
  // Undo recording is enabled, but suppressed until the default content is made.
  EXPECT_EQ(rec->m_changeState & 0x2u, 0x2u);
  // Compared as a number and not as a flag: one suppression is pending at this point.
  EXPECT_EQ(rec->m_undoSuppression, 1);
  EXPECT_FALSE(rec->isBeingLoadedFlag());
  // Clears the bit 0x2 of m_changeState that was found set above.
  rec->setUndoRecordingFlag(false);
  EXPECT_EQ(rec->m_changeState & 0x2u, 0u);
}

TEST_F(DatabaseImplState, ConstructorLeavesTheCodePageUnset) {
  // The record alone: the code page comes only from the defaults (30) or from a file.
  OdDbDatabaseImpl record;
  EXPECT_EQ(int(record.m_header.dwgCodePage), 0);
  // The fingerprint, unlike the code page, is already filled in by the constructor.
  EXPECT_FALSE(record.m_header.fingerprintguid.isEmpty());
  record.setHeaderDefaults(0);
  EXPECT_EQ(int(record.m_header.dwgCodePage), 30);
}

TEST_F(DatabaseImplState, HandleSeedMaxTakesTheLargerValue) {
  OdDbDatabasePtr db = newDatabase();
  // The next handle of the id map is the other value that handleSeedMax weighs. Setting the seed
  // does not change it, so it can be read once for both checks.
  const OdUInt64 next = OdDbDatabaseImpl::getImpl(db)->m_idMap->nextHandle();
  // With a next handle of 500 the seed becomes 600, and 600 is the result because it is larger.
  db->setHandseed(next + 100);
  EXPECT_EQ(db->handleSeedMax(), next + 100);
  // A seed below the next handle is ignored: for 1 and 500 the result is 500, so a low seed cannot
  // lead back to handles already given out.
  db->setHandseed(1);
  EXPECT_EQ(db->handleSeedMax(), next);
}

TEST(HeaderUnits, ConversionFactors) {
  // The factor multiplies a length in the first unit to give the second. Codes 1 and 4 are the
  // INSUNITS defaults of imperial and metric drawings above, so a length of 2 in unit 1 becomes
  // 50.8 in unit 4.
  EXPECT_DOUBLE_EQ(odUnitsConversionFactor(1, 4), 25.4);
  // Swapping the arguments gives the reciprocal. These checks allow for rounding in the last
  // digits, since the factor may come from a division.
  EXPECT_DOUBLE_EQ(odUnitsConversionFactor(4, 1), 1.0 / 25.4);
  EXPECT_DOUBLE_EQ(odUnitsConversionFactor(2, 1), 12.0);
  // Codes 0, 21 and -3 have no conversion here, and the factor is then exactly 1.0, whichever side
  // the code is on. Lengths stay as they are and no error is raised, so a caller cannot tell this
  // from two equal units.
  EXPECT_EQ(odUnitsConversionFactor(0, 4), 1.0);
  EXPECT_EQ(odUnitsConversionFactor(4, 21), 1.0);
  EXPECT_EQ(odUnitsConversionFactor(-3, 6), 1.0);
}

}  // namespace
