// The record kinds the model reads, one line per full type name (lower case):
//   {"name", &createRecord<Class>},
// A name missing here reads as its longest known base with the rest kept (or as an
// UnknownEntity) and is written back unchanged.
#include <iterator>
#include "modeler/model/AcisAsmHeader.h"
#include "modeler/model/AcisRecordFactory.h"
#include "modeler/model/AcisTopology.h"

namespace ACIS {

const RecordKind kRecordKinds[] = {
    {"asmheader", &createRecord<Attrib_Unknown_AsmHeader>},
    {"attrib", &createRecord<Attrib>},
    {"body", &createRecord<Body>},
    {"lump", &createRecord<Lump>},
    {"shell", &createRecord<Shell>},
    {"face", &createRecord<Face>},
    {"loop", &createRecord<Loop>},
    {"coedge", &createRecord<Coedge>},
    {"edge", &createRecord<Edge>},
    {"vertex", &createRecord<Vertex>},
    {"point", &createRecord<Point>},
    {"wire", &createRecord<Wire>},
};

const std::size_t kRecordKindCount = std::size(kRecordKinds);

}  // namespace ACIS
