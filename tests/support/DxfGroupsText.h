// The DXF groups an object writes, as one line of text per group ("code value"): what field
// tests compare when they check an object's DXF output or a round trip through it.
#pragma once

#include <string>
#include <variant>

#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbObject.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace kxsupport {

inline std::string dxfGroupsText(const OdDbObject* object, int version, OdDbDatabase* db) {
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, db);
  object->writeDxfFields(filer.get());
  std::string text;
  for (const OdDbDxfGroup& g : filer->groups()) {
    text += std::to_string(g.code) + " ";
    if (const auto* s = std::get_if<OdString>(&g.value)) text += s->toUtf8();
    else if (const auto* i = std::get_if<OdInt64>(&g.value)) text += std::to_string(*i);
    else if (const auto* d = std::get_if<double>(&g.value)) text += std::to_string(*d);
    else if (const auto* p = std::get_if<OdGePoint3d>(&g.value))
      text += std::to_string(p->x) + "," + std::to_string(p->y) + "," + std::to_string(p->z);
    else if (const auto* id = std::get_if<OdDbObjectId>(&g.value)) text += std::to_string(OdUInt64(id->handle()));
    else if (const auto* b = std::get_if<bool>(&g.value)) text += *b ? "true" : "false";
    text += "\n";
  }
  return text;
}

}  // namespace kxsupport
