// Tables of simple Unicode case mappings (internal to the kernel's string code).
#pragma once

#include <cstddef>

namespace odcase {

struct CaseMapEntry {
  char16_t from;
  char16_t to;
};

extern const CaseMapEntry kUpperMap[];
extern const CaseMapEntry kLowerMap[];
extern const CaseMapEntry kFoldMap[];
extern const std::size_t kUpperMapSize;
extern const std::size_t kLowerMapSize;
extern const std::size_t kFoldMapSize;

}  // namespace odcase
