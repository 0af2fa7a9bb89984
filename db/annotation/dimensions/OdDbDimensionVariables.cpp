// The effective dimension variables of a dimension: its style's, then its own overrides.
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdError.h"

namespace {
// The variables of the style `id` when it opens as a dimension style.
bool styleVariables(const OdDbObjectId& id, OdDimensionInfo& vars) {
  // On every false return vars is left untouched, so the caller can try another style with the
  // same object.
  if (id.isNull()) return false;
  try {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    const OdDbDimStyleTableRecord* style = OdDbDimStyleTableRecord::cast(object.get());
    if (!style) return false;
    vars = style->dimensionVariables();
    return true;
  } catch (const OdError&) {
    return false;
  }
}
}  // namespace

OdDimensionInfo OdDbDimension::effectiveDimensionVariables(int* skipped) const {
  assertReadEnabled();
  // Passes the dimension's own style id; a null id is allowed and leads to the fallbacks below.
  const auto* record = static_cast<const OdDbDimensionImpl*>(impl());
  return odEffectiveDimensionVariables(this, record->m_dimStyleId, skipped);
}

OdDimensionInfo odEffectiveDimensionVariables(const OdDbObject* entity,
                                              const OdDbObjectId& styleId, int* skipped) {
  OdDbDatabase* db = entity->hostDatabase();
  OdDimensionInfo vars;
  // The first source that works wins: the given style, the database's standard style, then
  // built-in defaults for its measurement setting, or for 0 without a database.
  if (!styleVariables(styleId, vars) && !(db && styleVariables(db->idOfStandardDimStyle(), vars)))
    vars.setDefaults(db ? db->getMEASUREMENT() : 0);
  // Overrides go on last so that they win over the style's values.
  const OdDstyleApplyResult result = odApplyDstyleOverrides(entity, vars, db);
  if (skipped) *skipped = result.skipped;
  return vars;
}
