// The subtype names the model reads, one line per name: {"name", &createSubtype<Class>}.
// A name missing here reads as a SubUnknown (its block must then be empty).
#include <iterator>
#include "modeler/model/AcisSubtype.h"

namespace ACIS {

const SubtypeKind kSubtypeKinds[] = {
    {nullptr, nullptr},  // the end; add kinds above this line
};

const std::size_t kSubtypeKindCount = std::size(kSubtypeKinds) - 1;

}  // namespace ACIS
