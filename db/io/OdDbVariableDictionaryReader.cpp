/*
 * Restores header variables from the entries of the drawing's variable dictionary. Each reader
 * opens the named objects dictionary and the variable dictionary in it, then walks its own table
 * of rows followed by the shared one. For each row with an entry, the row's conversion turns the
 * text into a value and stores it in the header. A value that is refused is reported and the
 * reading goes on with the next row, while an entry of the wrong class ends it. The older reader
 * also adjusts entries around the walk and uses up the header round-trip dictionary; the newer one
 * takes TEXTSIZE from the text style.
 */
#include "db/io/OdDbVariableDictionaryReader.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/io/OdDbRoundTripValues.h"
#include "db/objects/OdDbDictionaryVar.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {

// How an entry's text becomes its variable's value; kByHeader takes the kind the header gives
// the variable (integers narrowed to its width, reals, flags, texts, 2D points).
enum class Conversion {
  kByHeader,
  kTableStyle,
  kMLeaderStyle,
  // A scale the drawing does not have leaves the current one in place, without a report.
  kAnnotationScale,
  kProjectName,
  // Text in words or percent, such as "BYLAYER" or "50".
  kTransparencyText,
  // The packed word itself, written as a decimal integer.
  kTransparencyWord,
  kColor,
  kDetailViewStyle,
  kSectionViewStyle,
  kLayer
};

// The name serves twice, as the key of the entry and as the name of the header variable, so an
// entry kept under another name must be renamed before its row is read.
struct Variable {
  const char16_t* name;
  Conversion conversion;
};

using C = Conversion;

// Read by both readers, in this order, after the rows each reader reads first.
constexpr Variable kLaterVariables[] = {
    {u"HPTRANSPARENCY", C::kTransparencyText},
    {u"HPCOLOR", C::kColor},
    {u"HPBACKGROUNDCOLOR", C::kColor},
    {u"CETRANSPARENCY", C::kTransparencyWord},
    {u"CVIEWDETAILSTYLE", C::kDetailViewStyle},
    {u"CVIEWSECTIONSTYLE", C::kSectionViewStyle},
    {u"WIPEOUTFRAME", C::kByHeader},
    {u"POINTCLOUDCLIPFRAME", C::kByHeader},
    {u"MLEADERSCALE", C::kByHeader},
    {u"VIEWUPDATEAUTO", C::kByHeader},
    {u"VSACURVATUREHIGH", C::kByHeader},
    {u"VSACURVATURELOW", C::kByHeader},
    {u"VSACURVATURETYPE", C::kByHeader},
    {u"VSADRAFTANGLEHIGH", C::kByHeader},
    {u"VSADRAFTANGLELOW", C::kByHeader},
    {u"VSAZEBRACOLOR1", C::kByHeader},
    {u"VSAZEBRACOLOR2", C::kByHeader},
    {u"VSAZEBRADIRECTION", C::kByHeader},
    {u"VSAZEBRASIZE", C::kByHeader},
    {u"VSAZEBRATYPE", C::kByHeader},
    {u"GEOMARKPOSITIONSIZE", C::kByHeader},
    {u"POINTCLOUDPOINTSIZE", C::kByHeader},
    {u"DIMLAYER", C::kLayer},
    {u"SECTIONOFFSETINC", C::kByHeader},
    {u"SECTIONTHICKNESSINC", C::kByHeader},
    {u"XREFOVERRIDE", C::kByHeader},
    {u"CENTERCROSSGAP", C::kByHeader},
    {u"CENTERCROSSSIZE", C::kByHeader},
    {u"CENTEREXE", C::kByHeader},
    {u"CENTERLAYER", C::kByHeader},
    {u"CENTERLTSCALE", C::kByHeader},
    {u"CENTERLTYPE", C::kByHeader},
    {u"CENTERLTYPEFILE", C::kByHeader},
    {u"CENTERMARKEXE", C::kByHeader},
};

// Each name here is in kOlderVariables too, but not the other way round: INDEXCTL, SORTENTS or
// PROJECTNAME, for example, are not read from the dictionary by the newer reader.
constexpr Variable kNewerVariables[] = {
    {u"CTABLESTYLE", C::kTableStyle},
    {u"CMLEADERSTYLE", C::kMLeaderStyle},
    {u"CANNOSCALE", C::kAnnotationScale},
    {u"ANNOALLVISIBLE", C::kByHeader},
    {u"ANNOTATIVEDWG", C::kByHeader},
    {u"MSLTSCALE", C::kByHeader},
    {u"LAYEREVAL", C::kByHeader},
    {u"LAYERNOTIFY", C::kByHeader},
    {u"LIGHTINGUNITS", C::kByHeader},
    {u"LIGHTSINBLOCKS", C::kByHeader},
    {u"DRAWORDERCTL", C::kByHeader},
    {u"HPINHERIT", C::kByHeader},
    {u"HPORIGIN", C::kByHeader},
    {u"FIELDEVAL", C::kByHeader},
    {u"MSOLESCALE", C::kByHeader},
    {u"UPDATETHUMBNAIL", C::kByHeader},
    {u"DWFFRAME", C::kByHeader},
    {u"DXEVAL", C::kByHeader},
    {u"GEOLATLONGFORMAT", C::kByHeader},
    {u"GEOMARKERVISIBILITY", C::kByHeader},
    {u"PREVIEWTYPE", C::kByHeader},
    {u"EXPORTMODELSPACE", C::kByHeader},
    {u"EXPORTPAPERSPACE", C::kByHeader},
    {u"EXPORTPAGESETUP", C::kByHeader},
    {u"FRAME", C::kByHeader},
    {u"PDFFRAME", C::kByHeader},
    {u"XCLIPFRAME", C::kByHeader},
    {u"MESHTYPE", C::kByHeader},
    {u"SKYSTATUS", C::kByHeader},
    {u"HPLAYER", C::kByHeader},
    {u"MIRRHATCH", C::kByHeader},
};

// INDEXCTL is normalised in its entry before these are read (see the reader).
constexpr Variable kOlderVariables[] = {
    {u"CTABLESTYLE", C::kTableStyle},
    {u"CMLEADERSTYLE", C::kMLeaderStyle},
    {u"CANNOSCALE", C::kAnnotationScale},
    {u"ANNOALLVISIBLE", C::kByHeader},
    {u"ANNOTATIVEDWG", C::kByHeader},
    {u"MSLTSCALE", C::kByHeader},
    {u"LAYEREVAL", C::kByHeader},
    {u"LAYERNOTIFY", C::kByHeader},
    {u"LIGHTINGUNITS", C::kByHeader},
    {u"LIGHTSINBLOCKS", C::kByHeader},
    {u"DBCSTATE", C::kByHeader},
    {u"INTERSECTIONCOLOR", C::kByHeader},
    {u"INTERSECTIONDISPLAY", C::kByHeader},
    {u"HALOGAP", C::kByHeader},
    {u"OBSCUREDCOLOR", C::kByHeader},
    {u"OBSCUREDLTYPE", C::kByHeader},
    {u"INDEXCTL", C::kByHeader},
    {u"PROJECTNAME", C::kProjectName},
    {u"SORTENTS", C::kByHeader},
    {u"DIMASSOC", C::kByHeader},
    {u"HIDETEXT", C::kByHeader},
    {u"DRAWORDERCTL", C::kByHeader},
    {u"HPINHERIT", C::kByHeader},
    {u"HPORIGIN", C::kByHeader},
    {u"FIELDEVAL", C::kByHeader},
    {u"MSOLESCALE", C::kByHeader},
    {u"UPDATETHUMBNAIL", C::kByHeader},
    {u"PSOLWIDTH", C::kByHeader},
    {u"PSOLHEIGHT", C::kByHeader},
    {u"DWFFRAME", C::kByHeader},
    {u"DXEVAL", C::kByHeader},
    {u"GEOLATLONGFORMAT", C::kByHeader},
    {u"GEOMARKERVISIBILITY", C::kByHeader},
    {u"PREVIEWTYPE", C::kByHeader},
    {u"EXPORTMODELSPACE", C::kByHeader},
    {u"EXPORTPAPERSPACE", C::kByHeader},
    {u"EXPORTPAGESETUP", C::kByHeader},
    {u"FRAME", C::kByHeader},
    {u"PDFFRAME", C::kByHeader},
    {u"XCLIPFRAME", C::kByHeader},
    {u"MESHTYPE", C::kByHeader},
    {u"SKYSTATUS", C::kByHeader},
    {u"HPLAYER", C::kByHeader},
    {u"MIRRHATCH", C::kByHeader},
};

void storeId(OdDbDatabase* db, const OdString& name, const OdDbObjectId& id) {
  // A null id is stored as handle 0, which is how "no layer" reaches the header.
  odRoundTripStoreVariable(db, name, {OdDxfGroup(340, OdDbHandle(id.isNull() ? 0 : id.handle()))});
}

// A value of the header's own kind for the variable; nothing stored for an empty text where the
// kind is a number, a flag or a point.
void storeByHeaderKind(OdDbDatabase* db, const OdString& name, const OdString& text) {
  // The kind decides the group code and type the store is given, so the variable is looked up
  // first.
  const int index = odDbHeaderVarIndex(name);
  if (index < 0) return;  // a variable the database does not keep
  OdInt32 integer = 0;
  double real = 0.0;
  switch (odDbHeaderVarAt(index).kind) {
    case OdDbHeaderVarDesc::kString:
      odRoundTripStoreVariable(db, name, {OdDxfGroup(1, text)});
      return;
    case OdDbHeaderVarDesc::kReal:
    case OdDbHeaderVarDesc::kAngle:
      if (odRoundTripRealFromText(text, real))
        odRoundTripStoreVariable(db, name, {OdDxfGroup(40, real)});
      return;
    case OdDbHeaderVarDesc::kBool:
      // Any number other than 0 counts as on: "5" stores 1. A text without digits reads as 0 and
      // stores off.
      if (odRoundTripIntFromText(text, integer))
        odRoundTripStoreVariable(db, name, {OdDxfGroup(70, OdInt64(integer != 0))});
      return;
    case OdDbHeaderVarDesc::kInt8:
      if (odRoundTripIntFromText(text, integer))
        odRoundTripStoreVariable(db, name, {OdDxfGroup(70, OdInt64(OdInt8(integer)))});
      return;
    case OdDbHeaderVarDesc::kInt16:
      if (odRoundTripIntFromText(text, integer))
        odRoundTripStoreVariable(db, name, {OdDxfGroup(70, OdInt64(OdInt16(integer)))});
      return;
    case OdDbHeaderVarDesc::kInt32:
      if (odRoundTripIntFromText(text, integer))
        odRoundTripStoreVariable(db, name, {OdDxfGroup(90, OdInt64(integer))});
      return;
    case OdDbHeaderVarDesc::kPoint2d: {
      // Two reals with one character between them; both must be there.
      const std::string s = text.toUtf8();
      char* end = nullptr;
      // For "1.5,2" x stops at the comma and y is read from "2". Blanks after the separator are
      // skipped by strtod, so "1.5, 2" works too, but with "1.5 ,2" the blank is taken as the
      // separator, no number starts at the comma and nothing is stored.
      const double x = std::strtod(s.c_str(), &end);
      if (end == s.c_str() || *end == '\0') return;
      // Stepping over the separator stays inside the string because the test above has ruled out
      // its end.
      const char* second = end + 1;
      const double y = std::strtod(second, &end);
      if (end == second) return;
      odRoundTripStoreVariable(db, name, {OdDxfGroup(10, x), OdDxfGroup(20, y)});
      return;
    }
    default:
      // A kind without a case is refused, which readVariables reports. A new kind in the header
      // needs its own case here.
      throw OdError(eInvalidInput);
  }
}

void applyVariable(OdDbDatabase* db, const Variable& variable, const OdString& text) {
  const OdString name(variable.name);
  switch (variable.conversion) {
    case C::kByHeader:
      storeByHeaderKind(db, name, text);
      return;
    case C::kTableStyle:
    case C::kMLeaderStyle: {
      const bool table = variable.conversion == C::kTableStyle;
      // An empty text asks for "Standard" and can come back null, while an unknown name raises
      // inside the call. Both end in the same report.
      const OdDbObjectId id = odRoundTripStyleIdFromName(
          text, table ? db->idOfTableStyleDictionary(true) : db->idOfMLeaderStyleDictionary(true));
      // The current style must be one of the drawing's styles.
      if (id.isNull()) throw OdError(eInvalidInput);
      if (table)
        db->setCTABLESTYLE(id);
      else
        db->setCMLEADERSTYLE(id);
      return;
    }
    case C::kAnnotationScale: {
      OdRxObjectPtr scale = odRoundTripAnnotationScaleFromName(text, db);
      if (!scale.isNull()) db->setCANNOSCALE(scale.get());
      return;
    }
    case C::kProjectName:
      // Set as it stands: an empty text clears the project name, and no range or header kind is
      // consulted.
      db->setPROJECTNAME(text);
      return;
    case C::kTransparencyText:
      odRoundTripStoreVariable(db, name,
                               {OdDxfGroup(440, OdInt64(odRoundTripTransparencyFromText(text)))});
      return;
    case C::kTransparencyWord: {
      OdInt32 word = 0;
      odRoundTripIntFromText(text, word);
      // A top byte of 3 is the word that "." stands for as text, and it is refused here: 50331648
      // is 0x03000000. A word like 33554559, 0x0200007F, passes. An empty text leaves the word 0,
      // the by-layer value, and that is stored.
      if ((OdUInt32(word) >> 24) == 3) throw OdError(eInvalidInput);
      odRoundTripStoreVariable(db, name, {OdDxfGroup(440, OdInt64(OdUInt32(word)))});
      return;
    }
    case C::kColor: {
      const OdCmColor color = odRoundTripColorFromText(text);
      // The branch goes by name, with everything but HPCOLOR going to the background colour. A new
      // colour row needs a branch of its own, or it would overwrite HPBACKGROUNDCOLOR.
      if (name == u"HPCOLOR")
        db->setHPCOLOR(color);
      else
        db->setHPBACKGROUNDCOLOR(color);
      return;
    }
    case C::kDetailViewStyle:
    case C::kSectionViewStyle: {
      const bool detail = variable.conversion == C::kDetailViewStyle;
      // Without the style class no view style is read and no default one can be made: the
      // variable keeps its value and its entry stays for the next save, unreported, since the
      // name may well be one the drawing holds.
      if (odrxFindClass(OdString(detail ? u"AcDbDetailViewStyle" : u"AcDbSectionViewStyle"))
              .isNull())
        return;
      storeId(db, name,
              detail ? odRoundTripDetailViewStyleIdFromName(text, db)
                     : odRoundTripSectionViewStyleIdFromName(text, db));
      return;
    }
    case C::kLayer:
      // An empty text or "." gives a null id and clears the layer; a name the layer table lacks
      // raises and is reported.
      storeId(db, name, odRoundTripLayerIdFromName(text, db));
      return;
  }
}

// The entry of a variable, when there is one; another class than a dictionary variable ends the
// reading.
OdDbDictionaryVarPtr openVariable(OdDbDictionary* variables, const OdString& name) {
  // Opened for writing although it is mostly read, because a refused value erases the entry and
  // INDEXCTL is rewritten in place.
  OdDbObjectPtr entry = variables->openEntryByName(name, OdDb::kForWrite);
  if (entry.isNull()) return OdDbDictionaryVarPtr();
  return OdDbDictionaryVarPtr(entry);
}

// Only the conversion and the store are inside the try. One bad value therefore costs its own
// variable and no other, while an entry of another class raises in openVariable and leaves the
// function. A missing entry leaves the variable as it was.
template <std::size_t N>
void readVariables(OdDbDatabase* db, OdDbAuditInfo* audit, OdDbDictionary* variables,
                   const Variable (&rows)[N]) {
  for (const Variable& variable : rows) {
    const OdString name(variable.name);
    OdDbDictionaryVarPtr entry = openVariable(variables, name);
    if (entry.isNull()) continue;
    try {
      applyVariable(db, variable, entry->value());
    } catch (const OdError&) {
      odReportUnrestoredSysVar(db, audit, name, entry.get());
    }
  }
}

OdDbDictionaryPtr openRoot(OdDbDatabase* db) {
  // For writing, since the colour and material dictionaries may be added to it later.
  OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
  if (root.isNull()) throw OdError(eNullObjectId);
  return OdDbDictionaryPtr(root);
}

// With an audit report a variable dictionary of another class counts as absent.
OdDbDictionaryPtr openVariableDictionary(OdDbDictionary* root, OdDbAuditInfo* audit) {
  OdDbObjectPtr object =
      root->openEntryByName(OdString(u"AcDbVariableDictionary"), OdDb::kForWrite);
  // Without an audit a different class is not filtered out here; the conversion below raises and
  // the reading ends before any variable is touched.
  if (object.isNull() || (audit && !object->isKindOf(OdDbDictionary::desc())))
    return OdDbDictionaryPtr();
  return OdDbDictionaryPtr(object);
}

// TEXTSIZE follows the current text style's last height used.
void takeTextSizeFromStyle(OdDbDatabase* db) {
  const OdDbObjectId styleId = db->getTEXTSTYLE();
  if (styleId.isNull()) return;
  OdDbObjectPtr object = styleId.openObject(OdDb::kForRead);
  if (object.isNull() || !object->isKindOf(OdDbTextStyleTableRecord::desc())) return;
  // Written straight into the header record, not through the store that the dictionary's variables
  // use. A missing or unsuitable style leaves TEXTSIZE unchanged.
  OdDbDatabaseImpl::getImpl(db)->m_header.textsize =
      OdDbTextStyleTableRecordPtr(object)->lastHeightUsed();
}

// The colour or material dictionary kept by handle in the round-trip dictionary comes back as an
// empty dictionary under that handle, when the drawing lacks it.
void restoreDictionaryByHandle(OdDbDatabase* db, OdDbDictionary* root, OdDbDictionary* roundTrip,
                               const OdChar* rootName, const OdChar* key) {
  // A dictionary the drawing already has wins; the kept handle is then not used.
  if (root->has(OdString(rootName))) return;
  OdDbObjectPtr object = roundTrip->openEntryByName(OdString(key), OdDb::kForWrite);
  if (object.isNull() || !object->isKindOf(OdDbXrecord::desc())) return;
  OdDbXrecordPtr record(object);
  OdResBufPtr chain = record->rbChain();
  // An xrecord without data names no dictionary.
  if (chain.isNull()) return;
  // The handle is taken from the first item of the chain; later items are not read.
  const OdDbHandle handle = chain->getHandle();
  // A handle that is taken already cannot be given again: the dictionary gets a new one.
  const OdUInt64 wanted = db->getOdDbObjectId(OdUInt64(handle)).isNull() ? OdUInt64(handle) : 0;
  OdDbDictionaryPtr made = OdDbDictionary::createObject();
  // The dictionary joins the drawing, owned by the root, before it is entered under its name.
  db->addObjectWithOwner(made.get(), root->selfId(), wanted);
  root->setAt(OdString(rootName), made.get());
  record->setErasedState(true);
}

void settleHeaderRoundTripDictionary(OdDbDatabase* db, OdDbDictionary* root) {
  OdDbObjectPtr object =
      root->openEntryByName(OdString(u"ACDBHEADERROUNDTRIPXREC"), OdDb::kForWrite);
  if (object.isNull()) return;
  OdDbDictionaryPtr roundTrip(object);
  restoreDictionaryByHandle(db, root, roundTrip.get(), u"ACAD_COLOR", u"COLORDICT");
  restoreDictionaryByHandle(db, root, roundTrip.get(), u"ACAD_MATERIAL", u"MATERIALDICT");
  // Erased whether or not either dictionary was restored, so its contents are used for one read
  // only. This must stay after both restores, which open entries from it.
  roundTrip->setErasedState(true);
}

}  // namespace

// The steps depend on their order: rename to the names the rows use, trim INDEXCTL, read, then
// rename back and drop entries. The header round-trip dictionary is settled even when there is no
// variable dictionary.
void odReadVariableDictionaryOlder(OdDbDatabase* db, OdDbAuditInfo* audit) {
  OdDbDictionaryPtr root = openRoot(db);
  OdDbDictionaryPtr variables = openVariableDictionary(root.get(), audit);
  if (!variables.isNull()) {
    variables->renameEntry(OdString(u"OBSCOLOR"), OdString(u"OBSCUREDCOLOR"));
    variables->renameEntry(OdString(u"OBSLTYPE"), OdString(u"OBSCUREDLTYPE"));
    // INDEXCTL keeps only its two lowest bits, in its entry, before it is read with the others.
    if (OdDbDictionaryVarPtr indexctl = openVariable(variables.get(), OdString(u"INDEXCTL"));
        !indexctl.isNull()) {
      OdInt32 value = 0;
      // "6" is rewritten as "2" and "4" as "0". The row for INDEXCTL reads this same entry
      // afterwards, so header and entry agree. An empty text is left alone.
      if (odRoundTripIntFromText(indexctl->value(), value))
        indexctl->setValue(OdString::fromUtf8(std::to_string(value & 3)));
    }
    readVariables(db, audit, variables.get(), kOlderVariables);
    readVariables(db, audit, variables.get(), kLaterVariables);
    // The two entries get their older names back, so the dictionary leaves the reader with the
    // keys it came with.
    variables->renameEntry(OdString(u"OBSCUREDCOLOR"), OdString(u"OBSCOLOR"));
    variables->renameEntry(OdString(u"OBSCUREDLTYPE"), OdString(u"OBSLTYPE"));
    // These go only after the walk, which still needs them to set their variables.
    for (const OdChar* name : {u"PSOLHEIGHT", u"PSOLWIDTH", u"CANNOSCALE"})
      variables->removeEntryByName(OdString(name));
  }
  settleHeaderRoundTripDictionary(db, root.get());
}

// Needs no renaming or trimming, since its rows are read from the entries as they stand. It leaves
// the header round-trip dictionary alone.
void odReadVariableDictionaryNewer(OdDbDatabase* db, OdDbAuditInfo* audit) {
  OdDbDictionaryPtr root = openRoot(db);
  OdDbDictionaryPtr variables = openVariableDictionary(root.get(), audit);
  if (!variables.isNull()) {
    readVariables(db, audit, variables.get(), kNewerVariables);
    readVariables(db, audit, variables.get(), kLaterVariables);
  }
  // Outside the test above, so TEXTSIZE is set even for a drawing without a variable dictionary.
  takeTextSizeFromStyle(db);
}

// Tells whether a name belongs to the rows read for a file version, and must split versions as the
// callers of the two readers do. DBCSTATE is taken at 23 but not at 24, while DIMLAYER, a shared
// row, is taken at both. Only table names count, so "OBSCOLOR" answers false although the older
// reader renames it and reads it.
bool odVariableDictionaryReaderTakes(const OdString& name, int fileVersion) {
  const auto listed = [&name](const auto& rows) {
    for (const Variable& variable : rows)
      if (name == variable.name) return true;
    return false;
  };
  return listed(kLaterVariables) ||
         (fileVersion <= 23 ? listed(kOlderVariables) : listed(kNewerVariables));
}
