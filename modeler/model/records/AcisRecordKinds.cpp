// The record kinds the model reads, one line per full type name (lower case):
//   {"name", &createRecord<Class>, sizeof(Class)},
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
    {"asmheader", &createRecord<Attrib_Unknown_AsmHeader>, sizeof(Attrib_Unknown_AsmHeader)},
    {"attrib", &createRecord<Attrib>, sizeof(Attrib)},
    {"body", &createRecord<Body>, sizeof(Body)},
    {"lump", &createRecord<Lump>, sizeof(Lump)},
    {"shell", &createRecord<Shell>, sizeof(Shell)},
    {"face", &createRecord<Face>, sizeof(Face)},
    {"loop", &createRecord<Loop>, sizeof(Loop)},
    {"coedge", &createRecord<Coedge>, sizeof(Coedge)},
    {"edge", &createRecord<Edge>, sizeof(Edge)},
    {"vertex", &createRecord<Vertex>, sizeof(Vertex)},
    {"point", &createRecord<Point>, sizeof(Point)},
    {"wire", &createRecord<Wire>, sizeof(Wire)},
    {"fmesh-eye-attrib", &createRecord<Eye_attached_mesh>, sizeof(Eye_attached_mesh)},
    {"fmesh-lwd-attrib", &createRecord<Eye_attached_mesh>, sizeof(Eye_attached_mesh)},
    {"ptlist-eye-attrib", &createRecord<Eye_pointlist_header>, sizeof(Eye_pointlist_header)},
    {"ptlist-lwd-attrib", &createRecord<Eye_pointlist_header>, sizeof(Eye_pointlist_header)},
    {"f_body-eye-attrib", &createRecord<Eye_f_body>, sizeof(Eye_f_body)},
    {"f_body-lwd-attrib", &createRecord<Eye_f_body>, sizeof(Eye_f_body)},
    {"fface-eye-attrib", &createRecord<Eye_fface>, sizeof(Eye_fface)},
    {"fface-lwd-attrib", &createRecord<Eye_fface>, sizeof(Eye_fface)},
    {"copar-eye-attrib", &createRecord<Eye_copar>, sizeof(Eye_copar)},
    {"copar-lwd-attrib", &createRecord<Eye_copar>, sizeof(Eye_copar)},
    {"epar-eye-attrib", &createRecord<Eye_epar>, sizeof(Eye_epar)},
    {"epar-lwd-attrib", &createRecord<Eye_epar>, sizeof(Eye_epar)},
    {"ref_vt-eye-attrib", &createRecord<Ref_vt>, sizeof(Ref_vt)},
    {"ref_vt-lwd-attrib", &createRecord<Ref_vt>, sizeof(Ref_vt)},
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
    {"name_attrib-gen-attrib", &createRecord<Attrib_Gen_Name>, sizeof(Attrib_Gen_Name)},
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
    {"dxid-attrib", &createRecord<Attrib_DXID>, sizeof(Attrib_DXID)},
    {"persubent-acadsolidhistory-attrib", &createRecord<Adesksolidhistory_persubent>,
     sizeof(Adesksolidhistory_persubent)},
    {"color-adesk-attrib", &createRecord<Adesk_attached_color>, sizeof(Adesk_attached_color)},
    {"truecolor-adesk-attrib", &createRecord<Adesk_attached_truecolor>,
     sizeof(Adesk_attached_truecolor)},
    {"material-adesk-attrib", &createRecord<Adesk_material>, sizeof(Adesk_material)},
    {"materialmapper-adesk-attrib", &createRecord<Adesk_MaterialMapper>,
     sizeof(Adesk_MaterialMapper)},
    {"spline_data-adesk-attrib", &createRecord<Adesk_spline_data>, sizeof(Adesk_spline_data)},
    {"entityid-bsi-attrib", &createRecord<BSI_attached_entityid>, sizeof(BSI_attached_entityid)},
    {"colour-tsl-attrib", &createRecord<AttribTSL_attached_colour>,
     sizeof(AttribTSL_attached_colour)},
    {"named_attribute-st-attrib", &createRecord<AttribST_named_attribute>,
     sizeof(AttribST_named_attribute)},
    {"id_attribute-st-attrib", &createRecord<AttribST_attached_id>, sizeof(AttribST_attached_id)},
    {"id_attribute-st-attrib-attrib", &createRecord<AttribST_attached_id>,
     sizeof(AttribST_attached_id)},
    {"display_attribute-st-attrib", &createRecord<AttribST_attached_display>,
     sizeof(AttribST_attached_display)},
    {"display_attribute-st-attrib-attrib", &createRecord<AttribST_attached_display>,
     sizeof(AttribST_attached_display)},
    {"rgb_color-st-attrib", &createRecord<AttribST_attached_rgb_color>,
     sizeof(AttribST_attached_rgb_color)},
    {"ole_attribute-st-attrib", &createRecord<AttribST_ole_attribute>,
     sizeof(AttribST_ole_attribute)},
    {"pid_name-sg-attrib", &createRecord<AttribSG_pid_name>, sizeof(AttribSG_pid_name)},
    {"tag-sys-attrib", &createRecord<Attrib_Tag>, sizeof(Attrib_Tag)},
    {"vertedge-sys-attrib", &createRecord<Attrib_Vertedge>, sizeof(Attrib_Vertedge)},
    {"vblend-blend-sys-attrib", &createRecord<Attrib_Vblend>, sizeof(Attrib_Vblend)},
    {"const_blend-ffblend-blend-sys-attrib", &createRecord<Attrib_FFblend_ConstBlend>,
     sizeof(Attrib_FFblend_ConstBlend)},
    {"const_chamfer-ffblend-blend-sys-attrib", &createRecord<Attrib_FFblend_ConstChamfer>,
     sizeof(Attrib_FFblend_ConstChamfer)},
    {"const_round-ffblend-blend-sys-attrib", &createRecord<Attrib_FFblend_ConstRound>,
     sizeof(Attrib_FFblend_ConstRound)},
    {"const_round-const_blend-ffblend-blend-sys-attrib",
     &createRecord<Attrib_ConstBlend_ConstRound>, sizeof(Attrib_ConstBlend_ConstRound)},
    {"eye_refinement", &createRecord<Eye_Refinement>, sizeof(Eye_Refinement)},
    {"refinement", &createRecord<Refinement>, sizeof(Refinement)},
    {"vertex_template", &createRecord<VertexTemplate>, sizeof(VertexTemplate)},
    {"curve", &createRecord<Curve>, sizeof(Curve)},
    {"straight-curve", &createRecord<Straight>, sizeof(Straight)},
    {"ellipse-curve", &createRecord<Ellipse>, sizeof(Ellipse)},
    {"intcurve-curve", &createRecord<Intcurve>, sizeof(Intcurve)},
    {"surface", &createRecord<Surface>, sizeof(Surface)},
    {"plane-surface", &createRecord<Plane>, sizeof(Plane)},
    {"cone-surface", &createRecord<Cone>, sizeof(Cone)},
    {"sphere-surface", &createRecord<Sphere>, sizeof(Sphere)},
    {"torus-surface", &createRecord<Torus>, sizeof(Torus)},
    {"spline-surface", &createRecord<Spline>, sizeof(Spline)},
    {"pcurve", &createRecord<PCurve>, sizeof(PCurve)},
    {"transform", &createRecord<Transform>, sizeof(Transform)},
    {"tedge-edge", &createRecord<Tedge>, sizeof(Tedge)},
    {"tcoedge-coedge", &createRecord<Tcoedge>, sizeof(Tcoedge)},
    {"tvertex-vertex", &createRecord<Tvertex>, sizeof(Tvertex)},
    {"rh_entity", &createRecord<RH_Entity>, sizeof(RH_Entity)},
    {"rh_material-rh_entity", &createRecord<RH_Material>, sizeof(RH_Material)},
    {"rh_background-rh_entity", &createRecord<RH_Background>, sizeof(RH_Background)},
    {"rh_light-rh_entity", &createRecord<RH_Light>, sizeof(RH_Light)},
    {"render-rbase-attrib", &createRecord<RBase_attached_render>, sizeof(RBase_attached_render)},
};

const std::size_t kRecordKindCount = std::size(kRecordKinds);

}  // namespace ACIS
