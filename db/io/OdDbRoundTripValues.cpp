/*
 * Turns the texts of round-trip entries into header values and stores them with a range check, or
 * reports the ones that fail. A conversion either returns a usable value or raises, and the reader
 * that called it passes the failure on to the report, which also decides whether the entry
 * survives. Values that go through the generic store become DXF groups first, so its checks work
 * on the types the groups hold. The view style and scale lookups may change the drawing as they
 * run.
 */
#include "db/io/OdDbRoundTripValues.h"
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>
#include "db/annotation/OdDbAnnotationScales.h"
#include "db/core/values/OdCmColorText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/objects/styles/OdDbDetailViewStyle.h"
#include "db/objects/styles/OdDbSectionViewStyle.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"

namespace {

// A text of nothing but blanks comes back empty, so callers need only one test for it. The casts
// matter because toupper is undefined for negative char values, which UTF-8 bytes above 127 can
// be.
std::string trimmedUpper(const OdString& text) {
  std::string s = text.toUtf8();
  const std::size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  s = s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool allDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A number 0..limit written with digits only; anything else is refused.
int boundedNumber(const std::string& s, int limit, OdResult refusal) {
  // At most six digits keeps atoi well inside int. The length counts leading zeros too, so
  // "0000050" is refused although its value is 50.
  if (!allDigits(s) || s.size() > 6) throw OdError(refusal);
  const int value = std::atoi(s.c_str());
  if (value > limit) throw OdError(refusal);
  return value;
}

OdDbDictionaryPtr openDictionary(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  if (object.isNull()) return OdDbDictionaryPtr();
  return OdDbDictionaryPtr(object);  // another class raises NotThatKindOfClass
}

}  // namespace

OdUInt32 odRoundTripTransparencyFromText(const OdString& text) {
  const std::string s = trimmedUpper(text);
  if (s.empty()) throw OdError(eInvalidInput);
  if (s == "BYLAYER") return 0;
  if (s == "BYBLOCK") return 0x01000000u;
  if (s == ".") return 0x03000000u;
  const int percent = boundedNumber(s, 90, eOutOfRange);
  // For "50" this is 0.5 * 255 = 127.5, cut to 127, and the word is 0x0200007F. The limit of 90
  // keeps alpha at 25 or more, so the low byte never overflows or reaches 0.
  const double alpha = (1.0 - percent / 100.0) * 255.0;
  return 0x02000000u | OdUInt32(alpha);
}

OdCmColor odRoundTripColorFromText(const OdString& text) { return odColorFromText(text); }

OdDbObjectId odRoundTripLayerIdFromName(const OdString& name, OdDbDatabase* db) {
  if (name.isEmpty() || name == u".") return OdDbObjectId();
  OdDbObjectPtr table = db->idOfLayerTable().openObject(OdDb::kForRead);
  if (table.isNull()) throw OdError(eInvalidInput);
  const OdDbObjectId id = OdDbSymbolTablePtr(table)->getAt(name);
  if (id.isNull()) throw OdError(eInvalidInput);
  return id;
}

namespace {
// An entry counts only when the drawing holds its object: a DXF read keeps the entries of objects
// of classes it does not read, and a header variable must not name nothing.
OdDbObjectId styleEntry(const OdDbDictionaryPtr& styles, const OdString& name) {
  if (styles.isNull()) return OdDbObjectId();
  const OdDbObjectId id = styles->getAt(name);
  return id.isNull() || id.openObject(OdDb::kForRead).isNull() ? OdDbObjectId() : id;
}
}  // namespace

OdDbObjectId odRoundTripStyleIdFromName(const OdString& name, const OdDbObjectId& dictionaryId) {
  OdDbDictionaryPtr styles = openDictionary(dictionaryId);
  // Only the empty name may end in a null id without raising. A caller that needs a style must
  // test for it.
  if (name.isEmpty()) return styleEntry(styles, OdString(u"Standard"));
  const OdDbObjectId id = styleEntry(styles, name);
  if (id.isNull()) throw OdError(eInvalidInput);
  return id;
}

namespace {
// The default view style of its kind made when the drawing lacks it: its name text, the drawing's
// defaults, then its entry under the default name.
OdDbObjectId defaultViewStyle(OdDbDatabase* db, const OdDbObjectId& dictionaryId,
                              const OdRxClass* styleClass) {
  const OdString name(db->getMEASUREMENT() == 1 ? u"Metric50" : u"Imperial24");
  OdDbDictionaryPtr styles = openDictionary(dictionaryId);
  if (styles.isNull()) throw OdError_NotThatKindOfClass();
  if (const OdDbObjectId id = styleEntry(styles, name); !id.isNull()) return id;
  // The dictionary was opened for reading and is let go here, because posting the style below adds
  // an entry to it.
  styles.release();
  if (!styleClass) throw OdError(eNotInitializedYet);
  OdDbModelDocViewStylePtr style = OdDbModelDocViewStyle::cast(styleClass->create().get());
  if (style.isNull()) throw OdError_NotThatKindOfClass();
  style->setDescription(name);
  style->setDatabaseDefaults(db);
  return style->postViewStyleToDb(db, name);
}

OdDbObjectId viewStyleIdFromName(const OdString& name, OdDbDatabase* db,
                                 const OdDbObjectId& dictionaryId, const OdRxClass* styleClass) {
  // Runs before the name is looked at, so that a request for the default style by its own name
  // also finds it in a drawing that lacked it.
  const OdDbObjectId fallback = defaultViewStyle(db, dictionaryId, styleClass);
  return name.isEmpty() ? fallback : odRoundTripStyleIdFromName(name, dictionaryId);
}
}  // namespace

OdDbObjectId odRoundTripDetailViewStyleIdFromName(const OdString& name, OdDbDatabase* db) {
  return viewStyleIdFromName(name, db, db->idOfDetailViewStyleDictionary(true),
                             OdDbDetailViewStyle::desc());
}

OdDbObjectId odRoundTripSectionViewStyleIdFromName(const OdString& name, OdDbDatabase* db) {
  return viewStyleIdFromName(name, db, db->idOfSectionViewStyleDictionary(true),
                             OdDbSectionViewStyle::desc());
}

OdRxObjectPtr odRoundTripAnnotationScaleFromName(const OdString& name, OdDbDatabase* db) {
  db->idOfScaleListDictionary(true);
  odScaleListLoadFixup(db);
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db);
  if (scales.isNull()) return OdRxObjectPtr();
  // The collection matches names without regard to case; the stored name must match exactly.
  OdDbAnnotationScalePtr scale = scales->getScale(name);
  if (scale.isNull() || scale->name() != name) return OdRxObjectPtr();
  return OdRxObjectPtr(scale.get());
}

bool odRoundTripIntFromText(const OdString& text, OdInt32& value) {
  if (text.isEmpty()) return false;
  // Too large a number is limited twice: strtoll stops at the limits of long long, then the next
  // line at those of 32 bits. "99999999999" gives 2147483647 rather than a wrapped value.
  const long long number = std::strtoll(text.toUtf8().c_str(), nullptr, 10);
  value = number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : OdInt32(number);
  return true;
}

bool odRoundTripRealFromText(const OdString& text, double& value) {
  if (text.isEmpty()) return false;
  value = std::strtod(text.toUtf8().c_str(), nullptr);
  return true;
}

// With an audit the error is counted in any case, but the entry is erased and counted as fixed
// only when fixes are wanted. Without one the entry goes even if there is no host to warn.
void odReportUnrestoredSysVar(OdDbDatabase* db, OdDbAuditInfo* audit, const OdString& name,
                              OdDbObject* entry) {
  OdDbHostAppServices* host = db->appServices();
  if (audit) {
    audit->printError(odFormatMessage(462), odFormatMessage(487, name.c_str()),
                      odFormatMessage(508), odFormatMessage(657));
    audit->addErrorsFound(1);
    if (audit->wantsFixes()) {
      if (entry) entry->setErasedState(true);
      audit->addErrorsFixed(1);
    }
    return;
  }
  if (host) {
    const std::string utf8 = name.toUtf8();
    host->warning(odFormatMessage(839, utf8.c_str()));
  }
  if (entry) entry->setErasedState(true);
}

namespace {
// The ranges of the variables the round-trip stores hold whose values are limited.
struct VariableRange {
  const char16_t* name;
  // Both ends are allowed: for TSTACKSIZE 25 and 125 pass, while 24 and 126 are out of range.
  OdInt64 low;
  OdInt64 high;
};
constexpr VariableRange kRanges[] = {
    {u"TSTACKALIGN", 0, 2},
    {u"TSTACKSIZE", 25, 125},
    {u"INSUNITS", 0, 24},
    {u"CEPSNTYPE", 0, 3},
    {u"ANNOTATIVEDWG", 0, 1},
    {u"LAYEREVAL", 0, 2},
    {u"LAYERNOTIFY", -63, 63},
    {u"LIGHTINGUNITS", 0, 2},
    {u"LIGHTSINBLOCKS", 0, 1},
    {u"DRAWORDERCTL", 0, 3},
    {u"FIELDEVAL", 0, 31},
    {u"UPDATETHUMBNAIL", 0, 31},
    {u"DWFFRAME", 0, 2},
    {u"DXEVAL", 0, 511},
    {u"GEOLATLONGFORMAT", 0, 1},
    {u"GEOMARKERVISIBILITY", 0, 1},
    {u"PREVIEWTYPE", 0, 1},
    {u"EXPORTMODELSPACE", 0, 2},
    {u"EXPORTPAPERSPACE", 0, 1},
    {u"EXPORTPAGESETUP", 0, 1},
    {u"FRAME", 0, 3},
    {u"PDFFRAME", 0, 2},
    {u"XCLIPFRAME", 0, 2},
    {u"MESHTYPE", 0, 1},
    {u"SKYSTATUS", 0, 2},
    {u"XREFOVERRIDE", 0, 1},
    {u"POINTCLOUDPOINTSIZE", 1, 10},
};
// Reals that must not be negative, or must be positive.
constexpr const char16_t* kNonNegativeReals[] = {u"MSOLESCALE"};
constexpr const char16_t* kPositiveReals[] = {u"CENTERLTSCALE"};
}  // namespace

// Checks come before the store, so a value outside its range never reaches the header. A name
// without a row in the tables goes straight to the store, which may still refuse it.
void odRoundTripStoreVariable(OdDbDatabase* db, const OdString& name,
                              const std::vector<OdDxfGroup>& groups) {
  for (const VariableRange& range : kRanges) {
    if (name != range.name) continue;
    for (const OdDxfGroup& group : groups) {
      // Null when the group holds something other than an integer; such a group is not limited by
      // this table.
      const OdInt64* number = std::get_if<OdInt64>(&group.value);
      if (number && (*number < range.low || *number > range.high)) throw OdError(eOutOfRange);
    }
  }
  // Only the first group is checked as a real, so the second coordinate of a point is not looked
  // at here.
  const double* real = groups.empty() ? nullptr : std::get_if<double>(&groups.front().value);
  if (real) {
    // The comparisons are written negated so that a NaN, which strtod can return for the text
    // "nan", fails them and is refused. A plain "less than 0" test would let it through.
    for (const char16_t* n : kNonNegativeReals)
      if (name == n && !(*real >= 0.0)) throw OdError(eOutOfRange);
    for (const char16_t* n : kPositiveReals)
      if (name == n && !(*real > 0.0)) throw OdError(eOutOfRange);
    if ((name == u"VSADRAFTANGLEHIGH" || name == u"VSADRAFTANGLELOW") &&
        !(*real >= -90.0 && *real <= 90.0))
      throw OdError(eOutOfRange);
  }
  const OdResult result = odDbSetHeaderVariableFromDxf(db, name, groups);
  // An unknown variable is no error: the drawing may carry entries this database has no place for.
  if (result != eOk && result != eKeyNotFound) throw OdError(result);
}
