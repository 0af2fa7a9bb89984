// The subtype names the model reads, one line per name: {"name", &createSubtype<Class>}.
// A name missing here reads as a SubUnknown, which keeps the rest of its block as tokens.
#include <iterator>
#include "modeler/model/AcisSubtype.h"
#include "modeler/model/IntcurveSubtype.h"
#include "modeler/model/ParCurSubtypes.h"
#include "modeler/model/SplineSubtype.h"

namespace ACIS {

const SubtypeKind kSubtypeKinds[] = {
    {"exactsur", &createSubtype<Exact_spl_sur>},
    {"exact_spl_sur", &createSubtype<Exact_spl_sur>},
    {"parcur", &createSubtype<Par_int_cur>},
    {"par_int_cur", &createSubtype<Par_int_cur>},
    {"exppc", &createSubtype<Exp_par_cur>},
    {"exp_par_cur", &createSubtype<Exp_par_cur>},
    {"imppc", &createSubtype<Imp_par_cur>},
    {"imp_par_cur", &createSubtype<Imp_par_cur>},
    {"lawpc", &createSubtype<Law_par_cur>},
    {"law_par_cur", &createSubtype<Law_par_cur>},
    {nullptr, nullptr},  // the end; add kinds above this line
};

const std::size_t kSubtypeKindCount = std::size(kSubtypeKinds) - 1;

}  // namespace ACIS
