/*
 * Takes a new value for a header or dimension variable from the caller into the database, and old
 * values back out of undo records. A setter coerces the value to the variable's kind, narrows it
 * to the stored width, checks it and compares it with the stored one, so a repeated value normally
 * ends there. Otherwise the old value goes into an undo record, reactors are told before and
 * after, and the new value is stored. Replay reads an old value from such a record and calls the
 * same setter. Changes of the text style, text size or multileader style also update the value
 * tied to them.
 */
#include "db/core/header/OdDbHeaderChange.h"
#include <cmath>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbUndoRecorder.h"
#include "db/core/header/OdDbHeaderNotify.h"
#include "db/core/header/OdDbVariableRules.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {
using Kind = OdDbHeaderVarDesc::Kind;

// Both ways of reaching a variable's kind: header variables by their description, dimension
// variables mapped onto the same kinds.
Kind dimKind(int index) {
  // Unsigned bytes share kInt8 with the header's signed ones, so the sign rule is lost here;
  // odDbSetDimensionVariable restores it by passing unsignedByte to narrowed.
  switch (odDimVarAt(index).kind) {
    case OdDimVarDesc::kInt16:
      return OdDbHeaderVarDesc::kInt16;
    case OdDimVarDesc::kBool:
      return OdDbHeaderVarDesc::kBool;
    case OdDimVarDesc::kUInt8:
      return OdDbHeaderVarDesc::kInt8;
    case OdDimVarDesc::kReal:
      return OdDbHeaderVarDesc::kReal;
    case OdDimVarDesc::kString:
      return OdDbHeaderVarDesc::kString;
    case OdDimVarDesc::kColor:
      return OdDbHeaderVarDesc::kColor;
    case OdDimVarDesc::kId:
      return OdDbHeaderVarDesc::kId;
    case OdDimVarDesc::kLineWeight:
      return OdDbHeaderVarDesc::kLineWeight;
  }
  // Reached only for a kind outside the cases above, which is then handled as a 16-bit integer.
  return OdDbHeaderVarDesc::kInt16;
}

// The kinds whose value travels as OdInt64. ofKind turns a given real into an integer only for
// these; an integer kind left out here would keep the double, which never matches the stored
// alternative.
bool isIntegerKind(Kind kind) {
  return kind == OdDbHeaderVarDesc::kBool || kind == OdDbHeaderVarDesc::kInt8 ||
         kind == OdDbHeaderVarDesc::kInt16 || kind == OdDbHeaderVarDesc::kInt32 ||
         kind == OdDbHeaderVarDesc::kInt64 || kind == OdDbHeaderVarDesc::kLineWeight ||
         kind == OdDbHeaderVarDesc::kTransparency || kind == OdDbHeaderVarDesc::kCodePage;
}

// An integer as the variable's width keeps it, so that the check and the comparison see what
// would be stored. `unsignedByte` for the dimension variables' unsigned bytes.
OdInt64 narrowed(Kind kind, OdInt64 value, bool unsignedByte) {
  // The casts wrap, they do not clamp: 70000 as kInt16 becomes 4464, and 200 as kInt8 becomes -56,
  // or stays 200 with unsignedByte. The range check that follows therefore judges the wrapped
  // number. kBool and kInt64 pass through unchanged.
  switch (kind) {
    case OdDbHeaderVarDesc::kInt8:
      return unsignedByte ? OdInt64(OdUInt8(value)) : OdInt64(OdInt8(value));
    case OdDbHeaderVarDesc::kInt16:
      return OdInt16(value);
    case OdDbHeaderVarDesc::kInt32:
    case OdDbHeaderVarDesc::kLineWeight:
    case OdDbHeaderVarDesc::kCodePage:
      return OdInt32(value);
    case OdDbHeaderVarDesc::kTransparency:
      return OdUInt32(value);
    default:
      return value;
  }
}

bool sameValue(Kind kind, const OdDbHeaderValue& stored, const OdDbHeaderValue& value) {
  // Different alternatives never compare equal, and this test is what lets each std::get below run
  // without throwing.
  if (stored.index() != value.index()) return false;
  if (const auto* a = std::get_if<OdInt64>(&stored)) {
    const OdInt64 b = std::get<OdInt64>(value);
    // Flags compare by truth, because narrowed leaves them as given: 5 against a stored 1 is no
    // change.
    return kind == OdDbHeaderVarDesc::kBool ? (*a != 0) == (b != 0) : *a == b;
  }
  if (const auto* a = std::get_if<double>(&stored))
    return *a == std::get<double>(value);  // NaN: never
  if (const auto* a = std::get_if<OdGePoint2d>(&stored)) {
    const OdGePoint2d& b = std::get<OdGePoint2d>(value);
    // Points are compared by distance, not per coordinate: an offset of (3e-11, 4e-11) is 5e-11
    // long and counts as the same point.
    return std::hypot(a->x - b.x, a->y - b.y) <= 1e-10;
  }
  if (const auto* a = std::get_if<OdGePoint3d>(&stored)) {
    const OdGePoint3d& b = std::get<OdGePoint3d>(value);
    return std::hypot(a->x - b.x, a->y - b.y, a->z - b.z) <= 1e-10;
  }
  if (const auto* a = std::get_if<OdString>(&stored)) return *a == std::get<OdString>(value);
  if (const auto* a = std::get_if<OdDbObjectId>(&stored)) {
    const OdDbObjectId& b = std::get<OdDbObjectId>(value);
    // Two null ids are equal by their own test, so clearing an id that is already null is no
    // change.
    return a->sameTarget(b) || (a->isNull() && b.isNull());
  }
  if (const auto* a = std::get_if<OdCmColor>(&stored))
    return a->equalsColor(std::get<OdCmColor>(value));
  return false;
}

// Asked only by the header setter, to skip the value check; the dimension setter checks during
// undo as well.
bool replaying(const OdDbDatabase* db) { return db->isUndoing(); }

// The recorder of the open undo step, or null while nothing is recorded.
OdDbUndoRecorder* activeRecorder(OdDbDatabase* db) {
  // A nonzero suppression count or a block stops recording. The database's constructor starts the
  // count at 1, so a new database records nothing until it is lowered. The cast also yields null
  // when there is no undo filer or it is of another type.
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  if (OdDbObjectImpl::getImpl(db)->m_undoSuppression.load() != 0 || impl->isUndoBlocked())
    return nullptr;
  return dynamic_cast<OdDbUndoRecorder*>(impl->undoFiler());
}

void writeValue(OdDbDwgFiler* filer, Kind kind, int bits, const OdDbHeaderValue& value) {
  // The record carries neither the kind nor the width of the value, so readValue has to mirror
  // this switch; a change to one case here needs the same change there.
  switch (kind) {
    case OdDbHeaderVarDesc::kBool:
      filer->wrBool(std::get<OdInt64>(value) != 0);
      return;
    case OdDbHeaderVarDesc::kInt8:
      filer->wrInt8(OdInt8(std::get<OdInt64>(value)));
      return;
    case OdDbHeaderVarDesc::kInt16:
    case OdDbHeaderVarDesc::kLineWeight:  // every member of the lineweight set fits
      if (bits == 8)
        filer->wrInt8(OdInt8(std::get<OdInt64>(value)));
      else
        filer->wrInt16(OdInt16(std::get<OdInt64>(value)));
      return;
    case OdDbHeaderVarDesc::kInt32:
    case OdDbHeaderVarDesc::kTransparency:
      // A width of 8 or 16 shortens the number in the record; any other value, 0 included, writes
      // the full 32 bits.
      if (bits == 8)
        filer->wrInt8(OdInt8(std::get<OdInt64>(value)));
      else if (bits == 16)
        filer->wrInt16(OdInt16(std::get<OdInt64>(value)));
      else
        filer->wrInt32(OdInt32(std::get<OdInt64>(value)));
      return;
    case OdDbHeaderVarDesc::kReal:
    case OdDbHeaderVarDesc::kAngle:
      filer->wrDouble(std::get<double>(value));
      return;
    case OdDbHeaderVarDesc::kString:
      filer->wrString(std::get<OdString>(value));
      return;
    case OdDbHeaderVarDesc::kPoint2d:
      filer->wrPoint2d(std::get<OdGePoint2d>(value));
      return;
    case OdDbHeaderVarDesc::kPoint3d:
      filer->wrPoint3d(std::get<OdGePoint3d>(value));
      return;
    case OdDbHeaderVarDesc::kId:
      filer->wrHardPointerId(std::get<OdDbObjectId>(value));
      return;
    case OdDbHeaderVarDesc::kColor:
      std::get<OdCmColor>(value).writeDwgColor(filer);
      return;
    default:
      throw OdError(eNotApplicable);
  }
}

OdDbHeaderValue readValue(OdDbDwgFiler* filer, Kind kind, int bits) {
  switch (kind) {
    case OdDbHeaderVarDesc::kBool:
      return OdInt64(filer->rdBool() ? 1 : 0);
    case OdDbHeaderVarDesc::kInt8:
      // The byte comes back signed: a dimension value of 200 is read as -56, and narrowed in
      // odDbSetDimensionVariable makes it 200 again.
      return OdInt64(filer->rdInt8());
    case OdDbHeaderVarDesc::kInt16:
    case OdDbHeaderVarDesc::kLineWeight:
      return bits == 8 ? OdInt64(filer->rdInt8()) : OdInt64(filer->rdInt16());
    case OdDbHeaderVarDesc::kInt32:
    case OdDbHeaderVarDesc::kTransparency: {
      // A narrowed value is widened with its sign; a transparency word is unsigned.
      const OdInt64 value = bits == 8    ? filer->rdInt8()
                            : bits == 16 ? filer->rdInt16()
                                         : filer->rdInt32();
      // For example, a full-width word of 0xFFFFFFFF is read as -1 and leaves here as 4294967295,
      // the form narrowed gives a transparency, so the two compare equal.
      return kind == OdDbHeaderVarDesc::kTransparency ? OdInt64(OdUInt32(value)) : value;
    }
    case OdDbHeaderVarDesc::kReal:
    case OdDbHeaderVarDesc::kAngle:
      return filer->rdDouble();
    case OdDbHeaderVarDesc::kString:
      return filer->rdString();
    case OdDbHeaderVarDesc::kPoint2d:
      return filer->rdPoint2d();
    case OdDbHeaderVarDesc::kPoint3d:
      return filer->rdPoint3d();
    case OdDbHeaderVarDesc::kId:
      return filer->rdHardPointerId();
    case OdDbHeaderVarDesc::kColor: {
      OdCmColor color;
      color.readDwgColor(filer);
      return color;
    }
    default:
      throw OdError(eNotApplicable);
  }
}

void recordUndo(OdDbDatabase* db, const OdDbVariableRule& rule, Kind kind,
                const OdDbHeaderValue& old) {
  // Asking for the record also marks the database modified, so this call matters even when nothing
  // is being recorded and null comes back.
  OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(db, rule.undoCode);
  if (record.isNull()) return;
  writeValue(record.get(), kind, rule.undoBits, old);
  odDbKeepDatabaseUndoRecord(db, record);
}

// A value of the integer kinds given as a real, or the reverse, is taken as the kind asks;
// every other mismatch is refused.
OdDbHeaderValue ofKind(Kind kind, const OdDbHeaderValue& value) {
  // The fraction is cut toward zero: 2.9 becomes 2 and -2.9 becomes -2. The limit of 9e18 lies
  // just inside the 64-bit range, since casting a larger real to an integer is undefined. NaN,
  // infinities and larger reals stay doubles and are left for the setter to refuse as the wrong
  // kind.
  if (isIntegerKind(kind)) {
    if (const auto* real = std::get_if<double>(&value);
        real && std::isfinite(*real) && std::fabs(*real) < 9e18)
      return OdInt64(*real);
  } else if (kind == OdDbHeaderVarDesc::kReal || kind == OdDbHeaderVarDesc::kAngle) {
    if (const auto* integer = std::get_if<OdInt64>(&value)) return double(*integer);
  }
  return value;
}

// TEXTSTYLE and TEXTSIZE keep the current style's last height used in step with the header: a
// new style brings its height into TEXTSIZE, a new TEXTSIZE goes into the style. The second value
// changes silently (no check, notice or undo record of its own); the style's own write records
// its undo. Runs after the change is stored and told: a style that cannot be opened raises with
// the change kept.
void keepTextHeightInStep(OdDbDatabase* db, bool styleChanged) {
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  const OdDbObjectId styleId = impl->m_header.textstyle;
  if (styleId.isNull()) throw OdError(eNullObjectId);
  // The style is only read when it supplies the height, and opened for writing when it receives
  // the height.
  OdDbObjectPtr style = styleId.openObject(styleChanged ? OdDb::kForRead : OdDb::kForWrite);
  if (style.isNull()) throw OdError(eWasErased);
  OdDbTextHeightRecord* record = odDbTextHeightRecord(style.get());
  if (!record) throw OdError_NotThatKindOfClass();
  // The header field is assigned directly; going through odDbSetHeaderVariable would come back to
  // this function and write the height into the style it was just read from.
  if (styleChanged)
    impl->m_header.textsize = record->lastHeightUsed();
  else
    record->setLastHeightUsed(impl->m_header.textsize);
}

// MLEADERSCALE from the multileader style just made current: 0 for an annotative one, else the
// style's overall scale, set through its own rules and undo. A style that cannot be opened
// leaves it as it is.
void setMLeaderScaleFromStyle(OdDbDatabase* db, const OdDbObjectId& styleId) {
  // The style's scale is read through an attached extension; without one MLEADERSCALE keeps its
  // value.
  OdDbHeaderRecordsPE* records = odDbHeaderRecordsIfAttached();
  if (!records) return;
  const OdDbObjectPtr style = styleId.openObject(OdDb::kForRead);
  bool annotative = false;
  double overallScale = 1.0;
  if (style.isNull() || !records->mleaderStyleScale(style.get(), annotative, overallScale)) return;
  static const int scaleIndex = odDbHeaderVarIndex(OdString(u"MLEADERSCALE"));
  // A nested run of the whole protocol: MLEADERSCALE gets notices and an undo record of its own
  // after those of CMLEADERSTYLE, or nothing if the scale is already the same.
  odDbSetHeaderVariable(db, scaleIndex, annotative ? 0.0 : overallScale);
}

}  // namespace

void odDbSetHeaderVariable(OdDbDatabase* db, int index, const OdDbHeaderValue& given) {
  if (!db) throw OdError(eNoDatabase);
  const OdDbVariableRule* rule = odDbHeaderVarRule(index);
  if (!rule) throw OdError(eNotApplicable);
  const Kind kind = odDbHeaderVarAt(index).kind;
  OdDbHeaderValue value = ofKind(kind, given);
  // Has to come before the fit check and the comparison, so that both see the number as stored.
  // Header bytes are signed, hence false.
  if (auto* integer = std::get_if<OdInt64>(&value)) *integer = narrowed(kind, *integer, false);
  if (!odDbHeaderValueFits(index, value)) throw OdError(eInvalidInput);
  const OdString name(rule->name);
  const OdDbHeaderValue stored = odDbHeaderVarValue(db, index);
  const bool textSize = name == u"TEXTSIZE";
  const bool textStyle = name == u"TEXTSTYLE";
  // A multileader style set again is set all the same: MLEADERSCALE follows it anew.
  const bool mleaderStyle = name == u"CMLEADERSTYLE";
  if (textSize) {
    // A height within 1e-10 of the stored one, or a NaN, is no change.
    const double d = std::get<double>(stored) - std::get<double>(value);
    // Written as a negation so that NaN returns too: both comparisons with NaN are false. A stored
    // 2.5 and a given 2.50000000005 differ by 5e-11 and also return, before the value check is
    // reached.
    if (!(d < -1e-10 || d > 1e-10)) return;
  }
  // Runs before the comparison, so a refused value raises even when it equals the stored one.
  if (!replaying(db)) odDbCheckVariableValue(db, *rule, value);
  if (!textSize && !mleaderStyle && sameValue(kind, stored, value)) return;
  odDbHeaderWillChange(db, name);
  // Precedes the store, so if writing the record raises, the variable still holds its old value.
  recordUndo(db, *rule, kind, stored);
  odDbHeaderVarStore(db, index, value);
  odDbHeaderChanged(db, name);
  if (textSize || textStyle) keepTextHeightInStep(db, textStyle);
  if (mleaderStyle) setMLeaderScaleFromStyle(db, std::get<OdDbObjectId>(value));
}

OdDbHeaderValue odDbDimensionVariableValue(const OdDbDatabase* db, int index) {
  if (!db) throw OdError(eNoDatabase);
  const OdDimVarValue value = odDimVarGet(db->dimensionVariables(), index);
  // Flags, bytes, 16-bit integers and lineweights all share the default branch. The alternative
  // chosen here also decides which kind of value odDbSetDimensionVariable accepts.
  switch (dimKind(index)) {
    case OdDbHeaderVarDesc::kReal:
      return value.real;
    case OdDbHeaderVarDesc::kString:
      return value.text;
    case OdDbHeaderVarDesc::kColor:
      return value.color;
    case OdDbHeaderVarDesc::kId:
      return value.id;
    default:
      return value.integer;
  }
}

void odDbSetDimensionVariable(OdDbDatabase* db, int index, const OdDbHeaderValue& given) {
  if (!db) throw OdError(eNoDatabase);
  const OdDbVariableRule& rule = odDbDimVarRule(index);
  const Kind kind = dimKind(index);
  OdDbHeaderValue value = ofKind(kind, given);
  if (auto* integer = std::get_if<OdInt64>(&value)) *integer = narrowed(kind, *integer, true);
  const OdDbHeaderValue stored = odDbDimensionVariableValue(db, index);
  // The stored value's alternative stands for the expected kind: a text given for a real variable
  // stops here, before the check, the undo record and the notices.
  if (stored.index() != value.index()) throw OdError(eInvalidInput);
  odDbCheckVariableValue(db, rule, value);
  if (sameValue(kind, stored, value)) return;
  OdString name(rule.name);
  name.makeUpper();
  recordUndo(db, rule, kind, stored);
  odDbHeaderWillChange(db, name);
  OdDimVarValue store;
  // Only the field matching the value's alternative is filled. A flag is reduced to 0 or 1, so a
  // given 5 is stored as 1.
  if (const auto* integer = std::get_if<OdInt64>(&value))
    store.integer = kind == OdDbHeaderVarDesc::kBool ? (*integer != 0) : *integer;
  if (const auto* real = std::get_if<double>(&value)) store.real = *real;
  if (const auto* text = std::get_if<OdString>(&value)) store.text = *text;
  if (const auto* color = std::get_if<OdCmColor>(&value)) store.color = *color;
  if (const auto* id = std::get_if<OdDbObjectId>(&value)) store.id = *id;
  odDimVarSet(db->dimensionVariables(), index, store);
  odDbHeaderChanged(db, name);
}

OdDbMemoryDwgFilerPtr odDbNewDatabaseUndoRecord(OdDbDatabase* db, OdInt16 opcode) {
  // Comes before the recorder test, so a change made while undo is off still marks the database
  // modified.
  OdDbDatabaseImpl::getImpl(db)->markDatabaseModified();
  if (!activeRecorder(db)) return OdDbMemoryDwgFilerPtr();
  OdDbMemoryDwgFilerPtr record =
      OdDbMemoryDwgFiler::createObject(OdDb::kUndoFiler, OdDb::kDHL_CURRENT, db);
  // The class tag must come first and the opcode second: odDbApplyHeaderUndoRecord takes off the
  // tag before it passes the record on.
  record->wrClass(OdDbDatabase::desc());
  record->wrInt16(opcode);
  return record;
}

void odDbKeepDatabaseUndoRecord(OdDbDatabase* db, const OdDbMemoryDwgFilerPtr& record) {
  // The recorder is looked up again here, so a record is dropped if recording stopped since it was
  // made.
  if (OdDbUndoRecorder* recorder = activeRecorder(db); recorder && !record.isNull())
    recorder->recordDatabaseChange(record);
}

void odDbHoldForDatabaseUndo(OdDbDatabase* db, const OdRxObjectPtr& object) {
  if (OdDbUndoRecorder* recorder = activeRecorder(db); recorder && !object.isNull())
    recorder->holdForUndo(object);
}

void odDbApplyHeaderUndoRecord(OdDbDatabase* db, OdDbDwgFiler* record) {
  if (!db || !record) throw OdError(eInvalidInput);
  OdRxClass* cls = record->rdClass();
  const OdResult result = db->applyPartialUndo(record, cls);
  if (result != eOk) throw OdError(result);
}

bool odDbReplayVariableUndo(OdDbDatabase* db, OdInt16 code, OdDbDwgFiler* record) {
  int variableKind = 0;
  int index = 0;
  // On false nothing has been read from the record, so the caller can still interpret the rest
  // itself.
  if (!odDbVariableOfUndoCode(code, variableKind, index)) return false;
  // Kind 1 is a dimension variable and anything else a header variable; the index counts within
  // the matching table.
  if (variableKind == 1) {
    odDbSetDimensionVariable(db, index, readValue(record, dimKind(index), 0));
  } else {
    // A header variable without a rule is read at full width, and the setter then raises
    // eNotApplicable.
    const OdDbVariableRule* rule = odDbHeaderVarRule(index);
    odDbSetHeaderVariable(
        db, index, readValue(record, odDbHeaderVarAt(index).kind, rule ? rule->undoBits : 0));
  }
  return true;
}
