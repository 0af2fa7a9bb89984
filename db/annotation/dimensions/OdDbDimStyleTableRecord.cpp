/*
 * Checks, stores and hands out the variables of a dimension style. A setter looks up its
 * variable's rule by name, tests the value, asks for write access, notes the change and only then
 * stores, so a refused value throws before the set is touched. odCheckDimVarValue puts values
 * through the same rules without storing them. The set sits in the implementation object beside a
 * change counter and a modified flag, which noteChange moves together. Whole-set assignment,
 * defaults and the handle setters bypass the rules.
 */
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include <cmath>
#include <limits>
#include "db/annotation/dimensions/OdDbDimStyleXdata.h"
#include "db/core/entity/OdDbAnnotativeMark.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdDbXData.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDimStyleTableRecord, OdDbSymbolTableRecord,
                          OdDbDimStyleTableRecordImpl, u"AcDbDimStyleTableRecord")

namespace {
// ---- the setters' checks ---------------------------------------------------------------------

enum class Check {
  // Which test a value gets. The id kinds also select the symbol table that idInTable searches.
  kNone,
  kIntRange,       // signed range lo..hi
  kUnsignedRange,  // 0..hi compared unsigned: negative values fail
  kRealRange,      // lo..hi
  kNonNegative,
  kPositive,
  kLineWeight,
  kJogAngle,
  kBlockId,
  kTextStyleId,
  kLinetypeId,
};

// The bounds are doubles so that one table serves integers and reals; checkInteger casts them
// back, which is exact for the small whole numbers used there. Only the range checks read them, so
// the other rows carry 0, 0.
struct Rule {
  Check check;
  double lower;
  double upper;
};

constexpr double kMaxReal = std::numeric_limits<double>::max();
// For a floating type min() is the smallest positive normal number, not the most negative one. As
// the lower bound of DIMALTF it refuses zero and negative factors.
constexpr double kMinPositiveReal = std::numeric_limits<double>::min();

// The rule of each variable by name; variables not listed take any value.
Rule ruleFor(const OdString& name) {
  struct Entry {
    const OdChar* name;
    Rule rule;
  };
  // An entry must suit the type of its variable, because checkValue picks the test by type: an id
  // rule on a real, for instance, would fall into the default branch of checkReal and pass
  // everything.
  static const Entry kRules[] = {
      {u"DIMADEC", {Check::kIntRange, 0, 8}},
      {u"DIMALTD", {Check::kUnsignedRange, 0, 8}},
      {u"DIMALTF", {Check::kRealRange, kMinPositiveReal, kMaxReal}},
      {u"DIMALTRND", {Check::kRealRange, 0, kMaxReal}},
      {u"DIMALTTD", {Check::kIntRange, 0, 8}},
      {u"DIMALTTZ", {Check::kIntRange, 0, 15}},
      {u"DIMALTU", {Check::kIntRange, 1, 8}},
      {u"DIMALTZ", {Check::kIntRange, 0, 15}},
      {u"DIMASZ", {Check::kRealRange, 0, kMaxReal}},
      {u"DIMATFIT", {Check::kIntRange, 0, 3}},
      {u"DIMAUNIT", {Check::kIntRange, 0, 4}},
      {u"DIMAZIN", {Check::kIntRange, 0, 3}},
      {u"DIMBLK", {Check::kBlockId, 0, 0}},
      {u"DIMBLK1", {Check::kBlockId, 0, 0}},
      {u"DIMBLK2", {Check::kBlockId, 0, 0}},
      {u"DIMDEC", {Check::kIntRange, 0, 8}},
      {u"DIMDLE", {Check::kRealRange, 0, kMaxReal}},
      {u"DIMDLI", {Check::kNonNegative, 0, 0}},
      {u"DIMEXE", {Check::kNonNegative, 0, 0}},
      {u"DIMEXO", {Check::kNonNegative, 0, 0}},
      {u"DIMFRAC", {Check::kIntRange, 0, 2}},
      {u"DIMJUST", {Check::kUnsignedRange, 0, 4}},
      {u"DIMLDRBLK", {Check::kBlockId, 0, 0}},
      {u"DIMLUNIT", {Check::kIntRange, 1, 6}},
      {u"DIMLWD", {Check::kLineWeight, 0, 0}},
      {u"DIMLWE", {Check::kLineWeight, 0, 0}},
      {u"DIMRND", {Check::kNonNegative, 0, 0}},
      {u"DIMSCALE", {Check::kNonNegative, 0, 0}},
      {u"DIMTAD", {Check::kIntRange, 0, 4}},
      {u"DIMTDEC", {Check::kIntRange, 0, 8}},
      {u"DIMTFAC", {Check::kPositive, 0, 0}},
      {u"DIMTMOVE", {Check::kIntRange, 0, 2}},
      {u"DIMTOLJ", {Check::kIntRange, 0, 2}},
      {u"DIMTSZ", {Check::kNonNegative, 0, 0}},
      {u"DIMTXSTY", {Check::kTextStyleId, 0, 0}},
      {u"DIMTXT", {Check::kPositive, 0, 0}},
      {u"DIMTZIN", {Check::kIntRange, 0, 15}},
      {u"DIMZIN", {Check::kIntRange, 0, 15}},
      {u"DIMFXLON", {Check::kIntRange, 0, 1}},
      {u"DIMJOGANG", {Check::kJogAngle, 0, 0}},
      {u"DIMTFILL", {Check::kIntRange, 0, 2}},
      {u"DIMARCSYM", {Check::kIntRange, 0, 2}},
      {u"DIMLTYPE", {Check::kLinetypeId, 0, 0}},
      {u"DIMLTEX1", {Check::kLinetypeId, 0, 0}},
      {u"DIMLTEX2", {Check::kLinetypeId, 0, 0}},
      {u"DIMTXTDIRECTION", {Check::kIntRange, 0, 1}},
  };
  // The comparison ignores case, so "Dimadec" from the setters finds the "DIMADEC" row. A misspelt
  // row raises no error; its variable simply goes unchecked.
  for (const Entry& entry : kRules)
    if (name.iCompare(entry.name) == 0) return entry.rule;
  return {Check::kNone, 0, 0};
}

// "DIMJOGANG" -> "Dimjogang": how the errors name the variables.
OdString errorName(const OdString& name) {
  OdString text = name.mid(0, 1);
  OdString rest = name.mid(1);
  rest.makeLower();
  return text + rest;
}

// Only exact members of the list pass, with no rounding to a neighbour: 25 is accepted, 26 is
// refused.
bool isValidLineWeight(OdInt64 value) {
  static const int kWeights[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  for (int weight : kWeights)
    if (value == weight) return true;
  return false;
}

// Whether the id is null or a record of the table the kind of variable refers to.
bool idInTable(const OdDbObject* style, const OdDbObjectId& id, Check check) {
  if (id.isNull()) return true;
  // The style's own drawing decides. A style without a database falls back on the one that owns
  // the id, and with neither the id cannot be verified and is refused.
  OdDbDatabase* db = style->hostDatabase();
  if (!db) db = id.owningDatabase();
  if (!db) return false;
  // Everything but the block and text style checks ends at the linetype table, so a new id kind
  // needs its own branch here.
  const OdDbObjectId tableId = check == Check::kBlockId       ? db->idOfBlockTable()
                               : check == Check::kTextStyleId ? db->idOfTextStyleTable()
                                                              : db->idOfLinetypeTable();
  // A table that does not open, or is no symbol table, makes the id invalid rather than letting it
  // through.
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
  return !table.isNull() && table->has(id);
}

void checkInteger(const OdString& name, const Rule& rule, OdInt64 value) {
  switch (rule.check) {
    case Check::kIntRange:
    case Check::kUnsignedRange:
      // Both ends are inclusive: for DIMALTD (0 to 8) the value 8 passes and 9 throws. One signed
      // 64-bit comparison serves both kinds, since the unsigned rows have a lower bound of 0 and
      // -1 therefore fails as well.
      if (value < OdInt64(rule.lower) || value > OdInt64(rule.upper))
        throw makeInvalidSysvarIntRangeError(errorName(name), OdInt32(rule.lower),
                                             OdInt32(rule.upper));
      break;
    case Check::kLineWeight:
      if (!isValidLineWeight(value)) throw makeInvalidSysvarValueError(errorName(name));
      break;
    default:
      break;
  }
}

void checkReal(const OdString& name, const Rule& rule, double value) {
  switch (rule.check) {
    case Check::kRealRange:
      // The tests on reals are written as negated acceptances so that NaN, which compares false
      // with everything, is refused. Turning this into value < lower || value > upper would let
      // NaN in. Infinity fails here too, as it exceeds kMaxReal.
      if (!(value >= rule.lower && value <= rule.upper))
        throw makeInvalidSysvarRealRangeError(errorName(name), rule.lower, rule.upper);
      break;
    case Check::kNonNegative:
      // Zero is allowed here, unlike under kPositive: DIMSCALE 0 passes while DIMTXT 0 is refused.
      // There is no upper limit.
      if (!(value >= 0.0)) throw makeInvalidSysvarValueError(errorName(name));
      break;
    case Check::kPositive:
      if (!(value > 0.0)) throw makeInvalidSysvarValueError(errorName(name));
      break;
    case Check::kJogAngle: {
      // 5 to 90 degrees, each end widened by 1e-10 against rounding of the caller's angle.
      const double lower = 0.08726646259971647;
      const double upper = 1.5707963267948966;
      // The tolerance only widens acceptance. An angle 5e-11 above the upper end passes and is not
      // clamped, while the error quotes the exact limits.
      if (!(value >= lower - 1e-10 && value <= upper + 1e-10))
        throw makeInvalidSysvarRealRangeError(errorName(name), lower, upper);
      break;
    }
    default:
      break;
  }
}

// Picks the test from the value's type at compile time, since a branch for another type would not
// compile for an id. Types that are neither double, id nor integral, such as texts, pass
// unchecked.
template <class T>
void checkValue(const OdDbObject* style, const OdChar* name, const T& value) {
  const OdString varName(name);
  const Rule rule = ruleFor(varName);
  if (rule.check == Check::kNone) return;
  if constexpr (std::is_same_v<T, double>) {
    checkReal(varName, rule, value);
  } else if constexpr (std::is_same_v<T, OdDbObjectId>) {
    if (!idInTable(style, value, rule.check)) throw makeInvalidSysvarValueError(errorName(varName));
  } else if constexpr (std::is_integral_v<T>) {
    checkInteger(varName, rule, OdInt64(value));
  }
}

}  // namespace

// The index must be valid for odDimVarAt. The kind tells which field of the value holds the data,
// and only that field is read. Kinds without a case here return without a check. Unlike the
// setters, this tests even while the context object is being restored by undo.
void odCheckDimVarValue(const OdDbObject* context, int index, const OdDimVarValue& value) {
  const OdDimVarDesc& desc = odDimVarAt(index);
  switch (desc.kind) {
    case OdDimVarDesc::kReal:
      checkValue(context, desc.name, value.real);
      break;
    case OdDimVarDesc::kId:
      checkValue(context, desc.name, value.id);
      break;
    case OdDimVarDesc::kInt16:
    case OdDimVarDesc::kBool:
    case OdDimVarDesc::kUInt8:
    case OdDimVarDesc::kLineWeight:
      checkValue(context, desc.name, value.integer);
      break;
    default:
      break;
  }
}

namespace {
// Whether the object is being restored by the undo or history filer: then nothing is checked.
bool restoringFromUndo(const OdDbObject* object) {
  return OdDbObjectImpl::getImpl(object)->isSet(OdDbStatus::kOpenForUndo);
}
}  // namespace

// Passing true leaves the style's flag alone: only noteChange raises it, so a modification that
// does not go through noteChange does not mark the variables as changed.
void OdDbDimStyleTableRecordImpl::setModified(bool modified) {
  OdDbSymbolTableRecordImpl::setModified(modified);
  if (!modified) m_styleModified = false;
}

namespace {
// Without a database no handle can be resolved, and the result is the null id.
OdDbObjectId idOfHandle(OdDbDatabase* db, const OdDbHandle& handle) {
  return db ? db->getOdDbObjectId(handle.value()) : OdDbObjectId();
}
}  // namespace

// Like the three setters below, writes the variable without a rule check, a write check or
// noteChange, so neither the counter nor the modified flag moves.
void OdDbDimStyleTableRecordImpl::setDimblkFromHandle(const OdDbHandle& handle) {
  m_vars.dimblk = idOfHandle(database(), handle);
}
void OdDbDimStyleTableRecordImpl::setDimldrblkFromHandle(const OdDbHandle& handle) {
  m_vars.dimldrblk = idOfHandle(database(), handle);
}
void OdDbDimStyleTableRecordImpl::setDimblk1FromHandle(const OdDbHandle& handle) {
  m_vars.dimblk1 = idOfHandle(database(), handle);
}
void OdDbDimStyleTableRecordImpl::setDimblk2FromHandle(const OdDbHandle& handle) {
  m_vars.dimblk2 = idOfHandle(database(), handle);
}

// Makes one getter and one setter per variable. The literal u"" joins the stringized suffix into a
// UTF-16 name, such as u"Dimadec", for the rule lookup. The check comes before assertWriteEnabled
// so that a bad value leaves the record as it was. Storing a value equal to the present one still
// counts as a change.
#define ODDB_DIMSTYLE_DEFINE(Suffix, member, kind)                                    \
  OdDimVarType::kind OdDbDimStyleTableRecord::fetch##Suffix() const {                 \
    assertReadEnabled();                                                              \
    return OdDbDimStyleTableRecordImpl::getImpl(this)->m_vars.member;                 \
  }                                                                                   \
  void OdDbDimStyleTableRecord::store##Suffix(const OdDimVarType::kind& value) {      \
    if (!restoringFromUndo(this)) checkValue(this, u"" #Suffix, value);               \
    assertWriteEnabled();                                                             \
    OdDbDimStyleTableRecordImpl* record = OdDbDimStyleTableRecordImpl::getImpl(this); \
    record->noteChange();                                                             \
    record->m_vars.member = value;                                                    \
  }
ODDB_DIMSTYLE_ACCESSORS(ODDB_DIMSTYLE_DEFINE)
#undef ODDB_DIMSTYLE_DEFINE

OdDimensionInfo OdDbDimStyleTableRecord::dimensionVariables() const {
  assertReadEnabled();
  return OdDbDimStyleTableRecordImpl::getImpl(this)->m_vars;
}

// No variable is checked against its rule, so callers can bring in values that the single setters
// would refuse. The whole set counts as one change.
void OdDbDimStyleTableRecord::assignDimensionVariables(const OdDimensionInfo& vars) {
  assertWriteEnabled(false, false);
  OdDbDimStyleTableRecordImpl* record = OdDbDimStyleTableRecordImpl::getImpl(this);
  record->noteChange();
  record->m_vars = vars;
}

// Replaces the set in one step and counts as a single change, however many variables differ.
void OdDbDimStyleTableRecord::setDefaults(int measurement) {
  assertWriteEnabled();
  OdDbDimStyleTableRecordImpl* record = OdDbDimStyleTableRecordImpl::getImpl(this);
  record->noteChange();
  record->m_vars.setDefaults(measurement);
}

// An index other than 0 or 1 gives dimblk even with dimsah on. The result is null when the block
// chosen in the end is not set.
OdDbObjectId OdDbDimStyleTableRecord::arrowBlockIdFor(int index) const {
  assertReadEnabled();
  const OdDimensionInfo& vars = OdDbDimStyleTableRecordImpl::getImpl(this)->m_vars;
  if (vars.dimsah) {
    if (index == 0 && !vars.dimblk1.isNull()) return vars.dimblk1;
    if (index == 1 && !vars.dimblk2.isNull()) return vars.dimblk2;
  }
  return vars.dimblk;
}

OdDbObjectId OdDbDimStyleTableRecord::fetchDimltypeRaw() const {
  return OdDbDimStyleTableRecordImpl::getImpl(this)->m_vars.dimltype;
}
OdDbObjectId OdDbDimStyleTableRecord::fetchDimltex1Raw() const {
  return OdDbDimStyleTableRecordImpl::getImpl(this)->m_vars.dimltex1;
}
OdDbObjectId OdDbDimStyleTableRecord::fetchDimltex2Raw() const {
  return OdDbDimStyleTableRecordImpl::getImpl(this)->m_vars.dimltex2;
}

namespace {
// Gives null both when the application has no data and when the key is absent, so callers test for
// null before reading the item's type.
OdResBufPtr styleXdataValue(const OdDbObject* object, const OdChar* appName, int key) {
  OdResBufPtr chain = object->xdataForApplication(OdString(appName));
  return chain.isNull() ? OdResBufPtr() : odFindXdataKeyValue(chain.get(), key);
}
}  // namespace

// Missing data, or a value that is not a 1070 item, reads as false.
bool OdDbDimStyleTableRecord::fetchDimtaln() const {
  assertReadEnabled();
  OdResBufPtr value = styleXdataValue(this, u"ACAD_DSTYLE_DIMTALN", 392);
  return !value.isNull() && value->restype() == 1070 && value->getInt16() != 0;
}

double OdDbDimStyleTableRecord::fetchDimbreak() const {
  assertReadEnabled();
  OdResBufPtr value = styleXdataValue(this, u"ACAD_DSTYLE_DIMBREAK", 391);
  // A value of another type is treated as missing, so getDouble is called on 1040 items alone.
  if (!value.isNull() && value->restype() == 1040) return value->getDouble();
  OdDbDatabase* db = hostDatabase();
  // The condition is the whole of db && MEASUREMENT != 0: a metric drawing gives 3.75, while an
  // imperial one, or a style without a database, gives 0.125.
  return db && db->getMEASUREMENT() != 0 ? 3.75 : 0.125;
}

OdUInt32 OdDbDimStyleTableRecord::changeCount() const {
  assertReadEnabled();
  return OdDbDimStyleTableRecordImpl::getImpl(this)->m_changeCounter;
}

bool OdDbDimStyleTableRecord::isAnnotative() const { return odDbHasAnnotativeMark(this); }

// Only erasing is refused, so unerasing goes straight to the base class. A style outside a
// database is current nowhere and passes on as well.
OdResult OdDbDimStyleTableRecord::eraseHook(bool erasing) {
  if (erasing) {
    OdDbDatabase* db = hostDatabase();
    if (db && db->getDIMSTYLE() == selfId()) return eCannotBeErased;
  }
  return OdDbSymbolTableRecord::eraseHook(erasing);
}

bool odDimStyleIsModified(const OdDbObject* object) {
  OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(object);
  // The null test must come first: getImpl is an unchecked static_cast, valid only once the cast
  // above has shown the object to be a dimension style.
  return !style.isNull() && OdDbDimStyleTableRecordImpl::getImpl(object)->m_styleModified;
}
