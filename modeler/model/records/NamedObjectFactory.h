#pragma once
// The name under which a definition object (a curve or surface definition, a parameter-space
// curve, a shader) is written and found in its creator table.
#include <string>

namespace ACIS {

class NamedObjectFactory {
 public:
  virtual ~NamedObjectFactory() = default;
  virtual std::string definitionName(int version) const = 0;
};

}  // namespace ACIS
