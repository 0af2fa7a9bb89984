// Tests set header variables through the database's by-name access, as a DXF HEADER section gives
// them (one group), rather than through the database's record.
#pragma once

#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "platform/dxf/OdDxfGroup.h"

// eOk when stored; the value is stored as given, without the checks of the typed setters.
inline OdResult kxSetHeaderVariable(OdDbDatabase* db, const OdString& name, int code,
                                    OdDxfGroup::Value value) {
  return odDbSetHeaderVariableFromDxf(db, name,
                                      std::vector<OdDxfGroup>{OdDxfGroup(code, std::move(value))});
}
