// The dimension variables an entity overrides for itself alone: the "DSTYLE" group of its
// "ACAD" extended data, a "{" ... "}" list of pairs, each a 1070 key holding the variable's DXF
// code followed by the value in the encoding of the variable's kind (1070 for integers, flags,
// colour indices and lineweights; 1040 for reals; 1000 for texts; 1005 for the handle of a
// record). Keys 5, 6 and 7 may name an arrowhead block (1000) in place of DIMBLK, DIMBLK1 and
// DIMBLK2.
#pragma once

#include "db/core/OdDimensionInfo.h"
#include "db/core/xdata/OdResBuf.h"

class OdDbAuditInfo;
class OdDbDatabase;
class OdDbObject;

// The first 1002 "{" item of a chain, or null.
const OdResBuf* odFindDstyleGroupStart(const OdResBuf* chain);
// The value item after the first 1070 key equal to `code`, walking pairs from the item after
// `groupStart` while keys are 1070 items; null when there is none.
const OdResBuf* odFindDstyleValue(const OdResBuf* groupStart, int code);
// The position (odDimVarAt) of the variable of a DXF code; -1 for a code of no variable.
int odDimVarIndexByDxfCode(int code);

// Sets the variable of DXF code `code` in `target` from a value item, when the item's group code
// is the encoding of the variable's kind; ids are looked up by handle in `db` (null id when the
// handle names nothing). False for a value of the wrong kind or a code of no variable.
bool odSetDimVarFromResBuf(OdDimensionInfo& target, int code, const OdResBuf& value,
                           OdDbDatabase* db);

// The value of the variable of DXF code `code` as one item in the encoding of its kind (a
// colour as its index, an id as its handle); null for a code of no variable.
OdResBufPtr odDimVarResBuf(const OdDimensionInfo& vars, int code);

// Writers: each reads the entity's "ACAD" data, changes it and stores it whole (the entity open
// for write). One override put under `code` (a new pair goes first in the group, which is made
// after the application name when missing); one removed (69 for a key that is no 1070 item);
// and the whole group written anew as the variables in which `wanted` differs from `style`, in
// the fixed order of the variables (no group when none differs).
void odPutDstyleOverride(OdDbObject* entity, int code, const OdResBuf& value);
void odRemoveDstyleOverride(OdDbObject* entity, int code);
void odWriteDstyleOverrides(OdDbObject* entity, const OdDimensionInfo& style,
                            const OdDimensionInfo& wanted);

// What applying the overrides found.
struct OdDstyleApplyResult {
  int applied = 0;
  // Pairs left out: a key of no variable, a value of the wrong kind, a key without a value.
  int skipped = 0;
};

// Applies the entity's overrides onto `target` (which holds the style's variables): pairs in
// order, so a code given twice keeps its later value; a bad pair is skipped and the rest
// applied.
OdDstyleApplyResult odApplyDstyleOverrides(const OdDbObject* entity, OdDimensionInfo& target,
                                           OdDbDatabase* db);

// The variables an entity that names a dimension style draws with: that style's (the
// database's standard style's when it does not open, the defaults without either), then the
// entity's own overrides. `skipped` receives the count of overrides that could not apply.
OdDimensionInfo odEffectiveDimensionVariables(const OdDbObject* entity,
                                              const OdDbObjectId& styleId, int* skipped = nullptr);

// Audits the entity's overrides, when there is a report: a pair that cannot apply (a key of no
// variable kind, a value of the wrong kind, a handle that names nothing, a key without a value)
// is reported "Removed", a value its variable's setter refuses "Set to Default" (the default of
// the drawing's MEASUREMENT). With fixes wanted those pairs go or take the default, and the other
// overrides stay; without, nothing changes.
void odAuditDstyleOverrides(OdDbObject* entity, OdDbDatabase* db, OdDbAuditInfo* audit);
