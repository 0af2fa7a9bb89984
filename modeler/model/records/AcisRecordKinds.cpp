// The record kinds the model reads, one line per full type name (lower case):
//   recordKind<Class>("name"),
// A name missing here reads as its longest known base with the rest kept (or as an
// UnknownEntity) and is written back unchanged.
#include <iterator>
#include "modeler/model/geometry/CurveEllipse.h"
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/CurveRecord.h"
#include "modeler/model/geometry/CurveStraight.h"
#include "modeler/model/geometry/PCurveRecord.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "modeler/model/geometry/SurfaceRecord.h"
#include "modeler/model/geometry/SurfaceSpline.h"
#include "modeler/model/records/AcisAttributes.h"
#include "modeler/model/records/AcisRecordFactory.h"
#include "modeler/model/records/AttribColour.h"
#include "modeler/model/records/AttribRecords.h"
#include "modeler/model/records/RefinementRecords.h"
#include "modeler/model/records/RenderRecords.h"
#include "modeler/model/records/TransformRecord.h"
#include "modeler/model/stream/AcisAsmHeader.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/topology/TolerantTopology.h"

namespace ACIS {
namespace {

template <int Leaf>
ENTITY* createHHLeaf(File* file, const std::string&) {
  return file->create<Attrib_HH_Leaf>(kHHAttributeChains[Leaf]);
}

template <GenValueKind Kind>
ENTITY* createGenValue(File* file, const std::string&) {
  return file->create<Attrib_Gen_Value>(Kind);
}

}  // namespace

const RecordKind kRecordKinds[] = {
    recordKind<Attrib_Unknown_AsmHeader>("asmheader"),
    recordKind<Attrib>("attrib"),
    recordKind<Body>("body"),
    recordKind<Lump>("lump"),
    recordKind<Shell>("shell"),
    recordKind<Face>("face"),
    recordKind<Loop>("loop"),
    recordKind<Coedge>("coedge"),
    recordKind<Edge>("edge"),
    recordKind<Vertex>("vertex"),
    recordKind<Point>("point"),
    recordKind<Wire>("wire"),
    recordKind<Eye_attached_mesh>("fmesh-eye-attrib"),
    recordKind<Eye_attached_mesh>("fmesh-lwd-attrib"),
    recordKind<Eye_pointlist_header>("ptlist-eye-attrib"),
    recordKind<Eye_pointlist_header>("ptlist-lwd-attrib"),
    recordKind<Eye_f_body>("f_body-eye-attrib"),
    recordKind<Eye_f_body>("f_body-lwd-attrib"),
    recordKind<Eye_fface>("fface-eye-attrib"),
    recordKind<Eye_fface>("fface-lwd-attrib"),
    recordKind<Eye_copar>("copar-eye-attrib"),
    recordKind<Eye_copar>("copar-lwd-attrib"),
    recordKind<Eye_epar>("epar-eye-attrib"),
    recordKind<Eye_epar>("epar-lwd-attrib"),
    recordKind<Ref_vt>("ref_vt-eye-attrib"),
    recordKind<Ref_vt>("ref_vt-lwd-attrib"),
    {"aggregate_analytic_solver_attribute-aggregate_geombuild_base_attribute-aggregate_body_"
     "attribute-attrib_hh-attrib",
     &createHHLeaf<0>, sizeof(Attrib_HH_Leaf)},
    {"aggregate_advspl_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute-"
     "attrib_hh-attrib",
     &createHHLeaf<1>, sizeof(Attrib_HH_Leaf)},
    {"aggregate_isospline_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute-"
     "attrib_hh-attrib",
     &createHHLeaf<2>, sizeof(Attrib_HH_Leaf)},
    {"aggregate_sharped_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute-"
     "attrib_hh-attrib",
     &createHHLeaf<3>, sizeof(Attrib_HH_Leaf)},
    {"aggregate_secndry_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute-"
     "attrib_hh-attrib",
     &createHHLeaf<4>, sizeof(Attrib_HH_Leaf)},
    {"aggregate_simgeom_attribute-aggregate_simgeom_base_attribute-aggregate_body_attribute-attrib_"
     "hh-attrib",
     &createHHLeaf<5>, sizeof(Attrib_HH_Leaf)},
    {"attrib_hh_coedge_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<7>, sizeof(Attrib_HH_Leaf)},
    {"attrib_hh_curve_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<8>, sizeof(Attrib_HH_Leaf)},
    {"attrib_hh_edge_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<9>, sizeof(Attrib_HH_Leaf)},
    {"attrib_hh_face_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<10>, sizeof(Attrib_HH_Leaf)},
    {"attrib_hh_loop_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<11>, sizeof(Attrib_HH_Leaf)},
    {"attrib_hh_lump_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<12>, sizeof(Attrib_HH_Leaf)},
    {"attrib_hh_pcurve_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<13>, sizeof(Attrib_HH_Leaf)},
    {"attrib_hh_shell_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<14>, sizeof(Attrib_HH_Leaf)},
    {"attrib_hh_surface_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<15>, sizeof(Attrib_HH_Leaf)},
    {"attrib_hh_vertex_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<16>, sizeof(Attrib_HH_Leaf)},
    {"individual_simgeom_attribute-simgeom_base_entity_attribute-individual_entity_attribute-"
     "attrib_hh-attrib",
     &createHHLeaf<17>, sizeof(Attrib_HH_Leaf)},
    {"aggregate_simgeom_attribute-aggregate_simgeom_base_attribute-attrib_hh-attrib",
     &createHHLeaf<5>, sizeof(Attrib_HH_Leaf)},
    {"aggregate_stitch_attribute-aggregate_stitch_base_attribute-attrib_hh-attrib",
     &createHHLeaf<6>, sizeof(Attrib_HH_Leaf)},
    recordKind<Attrib_Gen_Name>("name_attrib-gen-attrib"),
    {"integer_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kInteger>,
     sizeof(Attrib_Gen_Value)},
    {"entity_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kEntity>,
     sizeof(Attrib_Gen_Value)},
    {"pointer_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kPointer>,
     sizeof(Attrib_Gen_Value)},
    {"position_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kPosition>,
     sizeof(Attrib_Gen_Value)},
    {"real_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kReal>,
     sizeof(Attrib_Gen_Value)},
    {"string_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kString>,
     sizeof(Attrib_Gen_Value)},
    {"vector_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kVector>,
     sizeof(Attrib_Gen_Value)},
    {"int64_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kInt64>,
     sizeof(Attrib_Gen_Value)},
    recordKind<Attrib_DXID>("dxid-attrib"),
    recordKind<Adesksolidhistory_persubent>("persubent-acadsolidhistory-attrib"),
    recordKind<Adesk_attached_color>("color-adesk-attrib"),
    recordKind<Adesk_attached_truecolor>("truecolor-adesk-attrib"),
    recordKind<Adesk_material>("material-adesk-attrib"),
    recordKind<Adesk_MaterialMapper>("materialmapper-adesk-attrib"),
    recordKind<Adesk_spline_data>("spline_data-adesk-attrib"),
    recordKind<BSI_attached_entityid>("entityid-bsi-attrib"),
    recordKind<AttribTSL_attached_colour>("colour-tsl-attrib"),
    recordKind<AttribST_named_attribute>("named_attribute-st-attrib"),
    recordKind<AttribST_attached_id>("id_attribute-st-attrib"),
    recordKind<AttribST_attached_id>("id_attribute-st-attrib-attrib"),
    recordKind<AttribST_attached_display>("display_attribute-st-attrib"),
    recordKind<AttribST_attached_display>("display_attribute-st-attrib-attrib"),
    recordKind<AttribST_attached_rgb_color>("rgb_color-st-attrib"),
    recordKind<AttribST_ole_attribute>("ole_attribute-st-attrib"),
    recordKind<AttribSG_pid_name>("pid_name-sg-attrib"),
    recordKind<Attrib_Tag>("tag-sys-attrib"),
    recordKind<Attrib_Vertedge>("vertedge-sys-attrib"),
    recordKind<Attrib_Vblend>("vblend-blend-sys-attrib"),
    recordKind<Attrib_FFblend_ConstBlend>("const_blend-ffblend-blend-sys-attrib"),
    recordKind<Attrib_FFblend_ConstChamfer>("const_chamfer-ffblend-blend-sys-attrib"),
    recordKind<Attrib_FFblend_ConstRound>("const_round-ffblend-blend-sys-attrib"),
    recordKind<Attrib_ConstBlend_ConstRound>("const_round-const_blend-ffblend-blend-sys-attrib"),
    recordKind<Eye_Refinement>("eye_refinement"),
    recordKind<Refinement>("refinement"),
    recordKind<VertexTemplate>("vertex_template"),
    recordKind<Curve>("curve"),
    recordKind<Straight>("straight-curve"),
    recordKind<Ellipse>("ellipse-curve"),
    recordKind<Intcurve>("intcurve-curve"),
    recordKind<Surface>("surface"),
    recordKind<Plane>("plane-surface"),
    recordKind<Cone>("cone-surface"),
    recordKind<Sphere>("sphere-surface"),
    recordKind<Torus>("torus-surface"),
    recordKind<Spline>("spline-surface"),
    recordKind<PCurve>("pcurve"),
    recordKind<Transform>("transform"),
    recordKind<Tedge>("tedge-edge"),
    recordKind<Tcoedge>("tcoedge-coedge"),
    recordKind<Tvertex>("tvertex-vertex"),
    recordKind<RH_Entity>("rh_entity"),
    recordKind<RH_Material>("rh_material-rh_entity"),
    recordKind<RH_Background>("rh_background-rh_entity"),
    recordKind<RH_Light>("rh_light-rh_entity"),
    recordKind<RBase_attached_render>("render-rbase-attrib"),
};

const std::size_t kRecordKindCount = std::size(kRecordKinds);

}  // namespace ACIS
