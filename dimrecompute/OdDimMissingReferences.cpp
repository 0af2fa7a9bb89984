#include "dimrecompute/OdDimMissingReferences.h"
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbReadOmissionReport.h"
#include "platform/filers/OdDbHandle.h"
#include "platform/kernel/OdError.h"

namespace {

// The kind of record a variable of the DXF code names, when the block of a dimension with these
// variables draws it; null otherwise (the arrow blocks the other DIMSAH setting picks, the
// leader's arrow block, codes that name no record).
const OdChar* drawnReferenceKind(int code, const OdDimensionInfo& vars) {
  if (code == 340) return u"text style";
  if (code == 342) return vars.dimsah ? nullptr : u"arrow block";
  if (code == 343 || code == 344) return vars.dimsah ? u"arrow block" : nullptr;
  if (code >= 345 && code <= 347) return u"linetype";
  return nullptr;
}

// The DXF code of the arrow block variable that the old name form's key 5, 6 or 7 stands for.
int arrowCodeOfNameKey(int key) { return key >= 5 && key <= 7 ? 337 + key : 0; }

// Calls visit(code, value) for each pair of the overrides in the "ACAD" data.
template <class Visit>
void forEachOverride(const OdResBuf* acadData, Visit visit) {
  const OdResBuf* start = odFindDstyleGroupStart(acadData);
  if (!start) return;
  for (const OdResBuf* key = start->next(); key && key->restype() == 1070;) {
    const OdResBuf* value = key->next();
    if (!value) return;
    try {
      visit(int(key->getInt16()), *value);
    } catch (const OdError&) {
      // An item of another kind than its code says is the overrides' audit's to report; a name
      // no block can have leaves the arrowhead the default, as any name not found does.
    }
    key = value->next();
  }
}

}  // namespace

void odDimMakeNamedArrowBlocks(const OdDbDimension* dimension, const OdResBuf* acadData) {
  OdDbDatabase* db = dimension ? dimension->hostDatabase() : nullptr;
  if (!db) return;
  forEachOverride(acadData, [db](int code, const OdResBuf& value) {
    if (!arrowCodeOfNameKey(code) || value.restype() != 1000) return;
    const OdString name = value.getString();
    if (odFindArrowBlock(name, db).isNull()) odCreateStandardArrowBlock(name, db);
  });
}

void odDimReportMissingReferences(const OdDbDimension* dimension, const OdDimensionInfo& vars,
                                  const OdResBuf* acadData) {
  OdDbDatabase* db = dimension ? dimension->hostDatabase() : nullptr;
  if (!db || !odDbReadOmissionReportOf(db)) return;
  // The read leaves the id of an override that names nothing null, so the variables alone cannot
  // tell it from no override.
  forEachOverride(acadData, [db, &vars](int code, const OdResBuf& value) {
    if (const int arrowCode = arrowCodeOfNameKey(code)) {
      const OdString name = value.restype() == 1000 ? value.getString() : OdString();
      if (drawnReferenceKind(arrowCode, vars) && !name.isEmpty() && name != OdString(u".") &&
          odFindArrowBlock(name, db).isNull())
        odDbReportReferenceNotFound(db, OdString(u"arrow block"), name);
      return;
    }
    const OdChar* kind = drawnReferenceKind(code, vars);
    if (!kind || value.restype() != 1005) return;
    const OdDbHandle handle = value.getHandle();
    if (OdUInt64(handle) != 0 && db->getOdDbObjectId(OdUInt64(handle)).isNullOrErased())
      odDbReportReferenceNotFound(db, OdString(kind), handle.ascii());
  });
  const std::pair<int, OdDbObjectId> ids[] = {
      {340, vars.dimtxsty}, {342, vars.dimblk},   {343, vars.dimblk1}, {344, vars.dimblk2},
      {345, vars.dimltype}, {346, vars.dimltex1}, {347, vars.dimltex2}};
  for (const auto& [code, id] : ids) {
    const OdChar* kind = drawnReferenceKind(code, vars);
    if (kind && !id.isNull() && id.isNullOrErased())
      odDbReportReferenceNotFound(db, OdString(kind), odDbHandleText(id));
  }
}
