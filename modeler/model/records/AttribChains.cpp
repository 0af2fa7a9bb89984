// The attribute chain check of a model read: a chain that loops would hang every walk over it.
#include <vector>
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/topology/AcisFile.h"

namespace ACIS {

void checkAttributeChains(const File& file) {
  // Each attribute is walked once: a walk that meets one seen in an earlier walk stops there
  // (that part was found to end), one that meets its own is a loop.
  const int count = file.recordCount();
  std::vector<int> seenIn(std::size_t(count), -1);
  for (int i = 0; i < count; ++i) {
    const ENTITY* record = file.recordAt(i);
    if (!record) continue;
    for (Attrib* a = record->firstAttribute(); a; a = a->nextCell().asIf<Attrib>(&file)) {
      const int number = a->index();
      if (number < 0 || number >= count || file.recordAt(number) != a) break;
      if (seenIn[std::size_t(number)] == i) throw ABException(2);
      if (seenIn[std::size_t(number)] >= 0) break;
      seenIn[std::size_t(number)] = i;
    }
  }
}

}  // namespace ACIS
