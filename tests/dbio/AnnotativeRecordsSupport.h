// What the tests of annotative objects' records share: the drawings the program's tests make
// (tests/app/data), an object by its handle, and a DXF group's value as text.
#pragma once

#include <filesystem>
#include <string>
#include <type_traits>
#include <variant>
#include "db/core/database/OdDbDatabase.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace annotative_records {

// A drawing of tests/app/data, which the golden picture tests convert as well.
inline std::string appDataDrawing(const char* name) {
  return (std::filesystem::path(KX_TEST_DATA_DIR) / ".." / ".." / "app" / "data" / name).string();
}

inline OdDbObjectPtr openHandle(OdDbDatabase* db, OdUInt64 handle) {
  return db->getOdDbObjectId(OdDbHandle(handle)).openObject(OdDb::kForRead);
}

// A group's value as text, an id as `idText` gives it.
template <class IdText>
std::string dxfGroupText(const OdDbDxfGroup& group, IdText idText) {
  return std::visit(
      [&idText](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, OdString>)
          return value.toUtf8();
        else if constexpr (std::is_arithmetic_v<T>)
          return std::to_string(value);
        else if constexpr (std::is_same_v<T, OdGePoint3d>)
          return std::to_string(value.x) + "," + std::to_string(value.y) + "," +
                 std::to_string(value.z);
        else if constexpr (std::is_same_v<T, OdDbObjectId>)
          return idText(value);
        else
          return "?";
      },
      group.value);
}

}  // namespace annotative_records
