/*
 * Reads and audits the dimension overrides an entity carries in its ACAD extended data: a group
 * opened by a 1002 brace, holding pairs of a 1070 key (the variable's DXF code) and a value.
 * Applying sends each pair through odSetDimVarFromResBuf, which checks it against the variable's
 * kind and changes the target only if it fits. The audit uses the same function on a scratch set,
 * then unlinks or replaces the pairs that fail and puts the chain back on the entity only if fixes
 * are wanted. All walks go pair by pair and end at the first item that is no 1070 key.
 */
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbObject.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

namespace {
constexpr int kKeyCode = 1070;
constexpr int kControlCode = 1002;

// The group code a value of the kind is stored under.
int encodingOf(OdDimVarDesc::Kind kind) {
  switch (kind) {
    case OdDimVarDesc::kReal:
      return 1040;
    case OdDimVarDesc::kString:
      return 1000;
    case OdDimVarDesc::kId:
      return 1005;
    // Colours, flags and the integer kinds share group 1070.
    default:
      return 1070;
  }
}

// The DXF code a key item holds; -1 when it holds no integer.
int keyCode(const OdResBuf& key) {
  // The error is turned into -1 so that one bad key does not end the walk over the remaining
  // pairs.
  try {
    return key.getInt16();
  } catch (const OdError&) {
    return -1;
  }
}

// The arrowhead variable (DIMBLK, DIMBLK1, DIMBLK2) a key 5, 6 or 7 names by block name.
int arrowCodeOfNameKey(int key) {
  switch (key) {
    case 5:
      return 342;
    case 6:
      return 343;
    case 7:
      return 344;
    default:
      // Zero means that the key is no arrowhead name; odSetDimVarFromResBuf uses the result
      // directly as its condition.
      return 0;
  }
}
}  // namespace

const OdResBuf* odFindDstyleGroupStart(const OdResBuf* chain) {
  for (const OdResBuf* item = chain; item; item = item->next())
    if (item->restype() == kControlCode && item->getString() == OdString(u"{")) return item;
  return nullptr;
}

const OdResBuf* odFindDstyleValue(const OdResBuf* groupStart, int code) {
  if (!groupStart) return nullptr;
  // Steps over key and value together, because a value can be a 1070 item too. In 1070 = 271, 1070
  // = 4, 1070 = 40, 1040 = 2.0, a search for code 4 finds nothing, since the 4 stands in a value's
  // place.
  for (const OdResBuf* key = groupStart->next(); key && key->restype() == kKeyCode;) {
    const OdResBuf* value = key->next();
    if (!value) return nullptr;
    if (keyCode(*key) == code) return value;
    key = value->next();
  }
  return nullptr;
}

int odDimVarIndexByDxfCode(int code) {
  for (int i = 0; i < odDimVarCount(); ++i)
    if (odDimVarAt(i).dxfCode == code) return i;
  return -1;
}

OdResBufPtr odDimVarResBuf(const OdDimensionInfo& vars, int code) {
  const int index = odDimVarIndexByDxfCode(code);
  // An unknown code gives a null pointer, which the audit tests before it links the result.
  if (index < 0) return OdResBufPtr();
  const OdDimVarDesc::Kind kind = odDimVarAt(index).kind;
  const OdDimVarValue v = odDimVarGet(vars, index);
  const int encoding = encodingOf(kind);
  switch (kind) {
    case OdDimVarDesc::kReal:
      return OdResBuf::newRb(encoding, v.real);
    case OdDimVarDesc::kString:
      return OdResBuf::newRb(encoding, v.text);
    case OdDimVarDesc::kId:
      return OdResBuf::newRb(encoding, OdDbHandle(v.id.handle()));
    case OdDimVarDesc::kColor:
      // Only the colour index is stored, as the 1070 item has no room for more.
      return OdResBuf::newRb(encoding, OdInt64(v.color.colorIndex()));
    default:
      return OdResBuf::newRb(encoding, OdInt64(OdInt16(v.integer)));
  }
}

bool odSetDimVarFromResBuf(OdDimensionInfo& target, int code, const OdResBuf& value,
                           OdDbDatabase* db) {
  // Keys 5, 6 and 7 give a block name, but the variable set is the one that holds the block's id:
  // key 6 with the text "DOT" sets code 343. A failed lookup still counts as applied and leaves a
  // null id.
  if (const int arrowCode = arrowCodeOfNameKey(code)) {
    if (value.restype() != 1000) return false;
    OdDimVarValue named;
    // A name without its "_" means the standard arrowhead ("DOT" for "_DOT"). The lookup makes
    // no block (the display asks too): the rebuild of a dimension's block makes the standard
    // arrowheads its overrides name before it asks.
    try {
      named.id = db ? odFindArrowBlock(value.getString(), db) : OdDbObjectId();
    } catch (const OdError&) {
      named.id = OdDbObjectId();
    }
    odDimVarSet(target, odDimVarIndexByDxfCode(arrowCode), named);
    return true;
  }
  const int index = odDimVarIndexByDxfCode(code);
  if (index < 0) return false;
  const OdDimVarDesc::Kind kind = odDimVarAt(index).kind;
  // The group must match exactly: a real variable given as a 1070 integer is refused, not
  // converted.
  if (value.restype() != encodingOf(kind)) return false;
  // Works on a copy of the current value and stores it at the end, so a refused item leaves the
  // target unchanged.
  OdDimVarValue v = odDimVarGet(target, index);
  try {
    switch (kind) {
      case OdDimVarDesc::kReal:
        v.real = value.getDouble();
        break;
      case OdDimVarDesc::kString:
        v.text = value.getString();
        break;
      case OdDimVarDesc::kId: {
        const OdUInt64 handle = OdUInt64(value.getHandle());
        // Handle 0 means no object and is not looked up. A handle that names nothing also ends as
        // a null id and is accepted here; the audit tells the two apart.
        v.id = db && handle ? db->getOdDbObjectId(handle) : OdDbObjectId();
        break;
      }
      case OdDimVarDesc::kColor:
        v.color.setColorIndex(value.getInt16());
        break;
      case OdDimVarDesc::kBool:
        v.integer = value.getInt16() != 0 ? 1 : 0;
        break;
      case OdDimVarDesc::kUInt8:
        // Tested before the value is taken: 255 is accepted, while 256 and -1 are refused.
        if (value.getInt16() < 0 || value.getInt16() > 255) return false;
        v.integer = value.getInt16();
        break;
      default:
        v.integer = value.getInt16();
        break;
    }
  } catch (const OdError&) {
    return false;  // the item holds no value of that kind
  }
  odDimVarSet(target, index, v);
  return true;
}

OdDstyleApplyResult odApplyDstyleOverrides(const OdDbObject* entity, OdDimensionInfo& target,
                                           OdDbDatabase* db) {
  OdDstyleApplyResult result;
  if (!entity) return result;
  // Has to stay in scope during the walk, because start and the items behind it are plain pointers
  // into this chain.
  const OdResBufPtr data = entity->xdataForApplication(OdString(u"ACAD"));
  const OdResBuf* start = odFindDstyleGroupStart(data.get());
  if (!start) return result;
  for (const OdResBuf* key = start->next(); key && key->restype() == kKeyCode;) {
    const OdResBuf* value = key->next();
    if (!value) {
      // A key without a value counts as one skipped override and ends the walk.
      ++result.skipped;
      break;
    }
    // A pair that does not fit is counted and passed over, and the later ones still apply. If a
    // code occurs twice, the later fitting value wins.
    if (odSetDimVarFromResBuf(target, keyCode(*key), *value, db))
      ++result.applied;
    else
      ++result.skipped;
    key = value->next();
  }
  return result;
}

void odAuditDstyleOverrides(OdDbObject* entity, OdDbDatabase* db, OdDbAuditInfo* audit) {
  if (!audit || !entity) return;
  OdResBufPtr data = entity->xdataForApplication(OdString(u"ACAD"));
  if (data.isNull()) return;
  const bool fix = audit->wantsFixes();
  OdDimensionInfo defaults;
  // These defaults supply the replacement values, so they are chosen by the drawing's measurement
  // setting: 1 for any nonzero value, 0 for zero or without a database.
  defaults.setDefaults(db && db->getMEASUREMENT() != 0 ? 1 : 0);
  int errors = 0;
  bool changed = false;
  auto removed = [&] {
    ++errors;
    audit->printError(entity, OdString(u"Dimension overrides"), OdString(u"Invalid"),
                      OdString(u"Removed"));
  };
  const OdResBuf* start = nullptr;
  try {
    start = odFindDstyleGroupStart(data.get());
  } catch (const OdError&) {
    removed();
    // The group cannot be located, so all behind the chain's first item is cut off. start stays
    // null, and the loop below does not run.
    data->setNext(nullptr);
    changed = true;
  }
  // Pairs are walked from the item before each key, so a pair that cannot stay is unlinked.
  OdResBuf* before = const_cast<OdResBuf*>(start);
  while (before && before->next() && before->next()->restype() == kKeyCode) {
    OdResBuf* key = before->next();
    OdResBuf* value = key->next();
    if (!value) {
      removed();
      before->setNext(nullptr);
      changed = true;
      break;
    }
    const int code = keyCode(*key);
    const int index = odDimVarIndexByDxfCode(code);
    OdDimensionInfo scratch;
    // A pair with a code outside the variable table is kept as it is. The scratch set is new for
    // each pair, so no value of an earlier one can affect the checks.
    bool usable = index < 0 || odSetDimVarFromResBuf(scratch, code, *value, db);
    // The setter accepts an unresolved handle as a null id, so this is checked separately. Handle
    // 0 stays valid, as it states that there is no object.
    if (usable && index >= 0 && odDimVarAt(index).kind == OdDimVarDesc::kId &&
        std::holds_alternative<OdDbHandle>(value->value()) && OdUInt64(value->getHandle()) != 0 &&
        odDimVarGet(scratch, index).id.isNull())
      usable = false;  // a handle that names nothing
    if (!usable) {
      // The pair goes; the other overrides stay.
      removed();
      // before does not move, so the next turn looks at the pair that has just become its
      // neighbour.
      before->setNext(value->next());
      changed = true;
      continue;
    }
    if (index >= 0) {
      try {
        // Throws if the value has the right type but is not allowed for the variable. Such a pair
        // keeps its key and gets the default value in place of its own.
        odCheckDimVarValue(entity, index, odDimVarGet(scratch, index));
      } catch (const OdError& error) {
        ++errors;
        OdString what;
        what.format(u"Dimension overrides data with group code %d", code);
        audit->printError(entity, what, error.description(), OdString(u"Set to Default"));
        if (OdResBufPtr fallback = odDimVarResBuf(defaults, code)) {
          // The replacement takes over the rest of the chain before the key is linked to it; in
          // the reverse order the following pairs would have to be reached through an item already
          // unlinked. value then points to the replacement, so the walk continues from an item in
          // the chain.
          fallback->setNext(value->next());
          key->setNext(fallback.get());
          value = fallback.get();
          changed = true;
        }
      }
    }
    before = value;
  }
  if (errors == 0) return;
  // Errors are counted as found even without fixing. The entity receives the altered chain only
  // when fixes are wanted and a link was changed.
  audit->addErrorsFound(errors);
  if (!fix) return;
  if (changed) entity->setXData(data.get());
  audit->addErrorsFixed(errors);
}
