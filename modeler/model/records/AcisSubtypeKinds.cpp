// The subtype names the model reads, one line per name: {"name", &createSubtype<Class>}.
// A name missing here reads as a SubUnknown, which keeps the rest of its block as tokens.
#include <iterator>
#include "modeler/model/records/AcisSubtype.h"
#include "modeler/model/geometry/HelixSubtypes.h"
#include "modeler/model/geometry/IntcurveSubtype.h"
#include "modeler/model/geometry/IntcurveSubtypeKinds.h"
#include "modeler/model/geometry/NetLoftSkinSubtypes.h"
#include "modeler/model/geometry/OffsetTaperSubtypes.h"
#include "modeler/model/geometry/ParCurSubtypes.h"
#include "modeler/model/geometry/SilhouetteSpringSubtypes.h"
#include "modeler/model/geometry/SplineBlend.h"
#include "modeler/model/geometry/SplineCylinderLaw.h"
#include "modeler/model/geometry/SplineRevolvedSum.h"
#include "modeler/model/geometry/SplineSubtype.h"
#include "modeler/model/geometry/SplineVarBlend.h"
#include "modeler/model/geometry/SweepSubtypes.h"
#include "modeler/model/geometry/TubePipeSubtypes.h"

namespace ACIS {

// Names must be lower case and at most 64 characters: findSubtypeCreator lowers the name read, not
// the one here, so "EXACTSUR" finds "exactsur" but a row with capitals would never match. "ref"
// can't be a kind, because readSubtype takes it as a back-reference first. Several names may make
// one class, as the three for Under_Taper_spl_sur do; createSubtype drops the name, and the one
// written comes from typeName. Close spellings can differ in class: "sweepsur" makes a
// Sweep_spl_sur, "sweep_sur" a Sweep_sur. For a repeated name the first row wins.
const SubtypeKind kSubtypeKinds[] = {
    {"exactsur", &createSubtype<Exact_spl_sur>},
    {"exact_spl_sur", &createSubtype<Exact_spl_sur>},
    {"parcur", &createSubtype<Par_int_cur>},
    {"par_int_cur", &createSubtype<Par_int_cur>},
    {"exactcur", &createSubtype<Exact_int_cur>},
    {"exact_int_cur", &createSubtype<Exact_int_cur>},
    {"surfintcur", &createSubtype<Int_int_cur>},
    {"int_int_cur", &createSubtype<Int_int_cur>},
    {"offsetintcur", &createSubtype<Offset_int_cur>},
    {"offset_int_cur", &createSubtype<Offset_int_cur>},
    {"lawintcur", &createSubtype<Law_int_cur>},
    {"law_int_cur", &createSubtype<Law_int_cur>},
    {"bldcur", &createSubtype<Blend_int_cur>},
    {"blend_int_cur", &createSubtype<Blend_int_cur>},
    {"offintcur", &createSubtype<Off_int_cur>},
    {"off_int_cur", &createSubtype<Off_int_cur>},
    {"perspsil", &createSubtype<Persp_silh_int_cur>},
    {"persp_silh_int_cur", &createSubtype<Persp_silh_int_cur>},
    {"projcur", &createSubtype<Proj_int_cur>},
    {"proj_int_cur", &createSubtype<Proj_int_cur>},
    {"subsetintcur", &createSubtype<Subset_int_cur>},
    {"subset_int_cur", &createSubtype<Subset_int_cur>},
    {"offsurfintcur", &createSubtype<Off_surf_int_cur>},
    {"off_surf_int_cur", &createSubtype<Off_surf_int_cur>},
    {"exppc", &createSubtype<Exp_par_cur>},
    {"exp_par_cur", &createSubtype<Exp_par_cur>},
    {"imppc", &createSubtype<Imp_par_cur>},
    {"imp_par_cur", &createSubtype<Imp_par_cur>},
    {"lawpc", &createSubtype<Law_par_cur>},
    {"law_par_cur", &createSubtype<Law_par_cur>},
    {"rotsur", &createSubtype<Rot_spl_sur>},
    {"rot_spl_sur", &createSubtype<Rot_spl_sur>},
    {"sumsur", &createSubtype<Sum_spl_sur>},
    {"sum_spl_sur", &createSubtype<Sum_spl_sur>},
    {"subsur", &createSubtype<Sub_spl_sur>},
    {"sub_spl_sur", &createSubtype<Sub_spl_sur>},
    {"rbblnsur", &createSubtype<Rb_Blend_spl_sur>},
    {"rb_blend_spl_sur", &createSubtype<Rb_Blend_spl_sur>},
    {"g2_blend_spl_sur", &createSubtype<G2_Blend_spl_sur>},
    {"vertexblendsur", &createSubtype<Vbl_spl_sur>},
    {"vbl_surf", &createSubtype<Vbl_spl_sur>},
    {"varblendsplsur", &createSubtype<Var_blend_spl_sur>},
    {"var_blend_spl_sur", &createSubtype<Var_blend_spl_sur>},
    {"srfsrfblndsur", &createSubtype<Srf_srf_v_bl_spl_sur>},
    {"srf_srf_v_bl_spl_sur", &createSubtype<Srf_srf_v_bl_spl_sur>},
    {"cylsur", &createSubtype<Cyl_sur>},
    {"cyl_spl_sur", &createSubtype<Cyl_sur>},
    {"lawsur", &createSubtype<Law_spl_sur>},
    {"law_spl_sur", &createSubtype<Law_spl_sur>},
    {"sweepsur", &createSubtype<Sweep_spl_sur>},
    {"sweep_spl_sur", &createSubtype<Sweep_spl_sur>},
    {"sweep_sur", &createSubtype<Sweep_sur>},
    {"tubesur", &createSubtype<Tube_spl_sur>},
    {"tube_spl_sur", &createSubtype<Tube_spl_sur>},
    {"pipesur", &createSubtype<Pipe_spl_sur>},
    {"pipe_spl_sur", &createSubtype<Pipe_spl_sur>},
    {"offsur", &createSubtype<Off_spl_sur>},
    {"off_spl_sur", &createSubtype<Off_spl_sur>},
    {"tapersur", &createSubtype<Under_Taper_spl_sur>},
    {"orthosur", &createSubtype<Under_Taper_spl_sur>},
    {"ortho_spl_sur", &createSubtype<Under_Taper_spl_sur>},
    {"swepttapersur", &createSubtype<Swept_taper_spl_sur>},
    {"swept_tpr_spl_sur", &createSubtype<Swept_taper_spl_sur>},
    {"ruledtapersur", &createSubtype<Ruled_taper_spl_sur>},
    {"ruled_tpr_spl_sur", &createSubtype<Ruled_taper_spl_sur>},
    {"helixintcur", &createSubtype<Helix_int_cur>},
    {"helix_int_cur", &createSubtype<Helix_int_cur>},
    {"helix_spl_line", &createSubtype<Helix_spl_line>},
    {"helix_spl_circ", &createSubtype<Helix_spl_circ>},
    {"parasil", &createSubtype<Para_silh_int_cur>},
    {"para_silh_int_cur", &createSubtype<Para_silh_int_cur>},
    {"surfcur", &createSubtype<Surf_int_cur>},
    {"surf_int_cur", &createSubtype<Surf_int_cur>},
    {"blndsprngcur", &createSubtype<Spring_int_cur>},
    {"spring_int_cur", &createSubtype<Spring_int_cur>},
    {"netsur", &createSubtype<Net_spl_sur>},
    {"net_spl_sur", &createSubtype<Net_spl_sur>},
    {"loft_spl_sur", &createSubtype<Loft_spl_sur>},
    {"cl_loft_spl_sur", &createSubtype<Cl_loft_spl_sur>},
    {"skinsur", &createSubtype<Skin_spl_sur>},
    {"skin_spl_sur", &createSubtype<Skin_spl_sur>},
    {nullptr, nullptr},  // the end; add kinds above this line
};

// The closing null row is left out of the count: an array of three rows, the last one null, gives
// 2, and the loop that builds the lookup visits places 0 and 1. That loop turns each name into a
// string_view, which must not be made from a null pointer, so the null row has to stay single and
// last. A kind added after it would push the null row into the counted range and drop out of the
// count itself. The count is taken here because the header declares the array without its bound.
const std::size_t kSubtypeKindCount = std::size(kSubtypeKinds) - 1;

}  // namespace ACIS
