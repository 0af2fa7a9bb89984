// File topology operations: copying one face or one body of a model into a model of its own,
// splitting a model into faces or bodies, and merging models. Each copy collects the records
// the face or body needs, writes only those as SAT text (references to records left out become
// "$-1") and reads that text back as a new model.
#include <algorithm>
#include "modeler/model/AcisFile.h"
#include "modeler/model/AcisTopology.h"

namespace ACIS {

void File::collectReference(ENTITY* record) {
  if (m_collectMode == 0 || !record || dynamic_cast<Body*>(record)) return;
  if (m_collectMode == 1 && (dynamic_cast<Shell*>(record) || dynamic_cast<Face*>(record) ||
                             dynamic_cast<Lump*>(record) || dynamic_cast<Wire*>(record)))
    return;
  m_selection.push_back(record->index());
}

}  // namespace ACIS
