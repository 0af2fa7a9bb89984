// The record kinds the model reads, one line per full type name (lower case):
//   {"name", &createRecord<Class>},
// A name missing here reads as its longest known base with the rest kept (or as an
// UnknownEntity) and is written back unchanged.
#include <iterator>
#include "modeler/model/stream/AcisAsmHeader.h"
#include "modeler/model/records/AcisAttributes.h"
#include "modeler/model/records/AcisRecordFactory.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/records/AttribColour.h"
#include "modeler/model/records/AttribRecords.h"
#include "modeler/model/geometry/CurveEllipse.h"
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/CurveRecord.h"
#include "modeler/model/geometry/CurveStraight.h"
#include "modeler/model/geometry/PCurveRecord.h"
#include "modeler/model/records/RefinementRecords.h"
#include "modeler/model/records/RenderRecords.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "modeler/model/geometry/SurfaceRecord.h"
#include "modeler/model/geometry/SurfaceSpline.h"
#include "modeler/model/topology/TolerantTopology.h"
#include "modeler/model/records/TransformRecord.h"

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
    {"fmesh-eye-attrib", &createRecord<Eye_attached_mesh>},
    {"fmesh-lwd-attrib", &createRecord<Eye_attached_mesh>},
    {"ptlist-eye-attrib", &createRecord<Eye_pointlist_header>},
    {"ptlist-lwd-attrib", &createRecord<Eye_pointlist_header>},
    {"f_body-eye-attrib", &createRecord<Eye_f_body>},
    {"f_body-lwd-attrib", &createRecord<Eye_f_body>},
    {"fface-eye-attrib", &createRecord<Eye_fface>},
    {"fface-lwd-attrib", &createRecord<Eye_fface>},
    {"copar-eye-attrib", &createRecord<Eye_copar>},
    {"copar-lwd-attrib", &createRecord<Eye_copar>},
    {"epar-eye-attrib", &createRecord<Eye_epar>},
    {"epar-lwd-attrib", &createRecord<Eye_epar>},
    {"ref_vt-eye-attrib", &createRecord<Ref_vt>},
    {"ref_vt-lwd-attrib", &createRecord<Ref_vt>},
    {"aggregate_analytic_solver_attribute-aggregate_geombuild_base_attribute-aggregate_body_"
     "attribute-attrib_hh-attrib",
     &createHHLeaf<0>},
    {"aggregate_advspl_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute-"
     "attrib_hh-attrib",
     &createHHLeaf<1>},
    {"aggregate_isospline_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute-"
     "attrib_hh-attrib",
     &createHHLeaf<2>},
    {"aggregate_sharped_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute-"
     "attrib_hh-attrib",
     &createHHLeaf<3>},
    {"aggregate_secndry_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute-"
     "attrib_hh-attrib",
     &createHHLeaf<4>},
    {"aggregate_simgeom_attribute-aggregate_simgeom_base_attribute-aggregate_body_attribute-attrib_"
     "hh-attrib",
     &createHHLeaf<5>},
    {"attrib_hh_coedge_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<7>},
    {"attrib_hh_curve_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<8>},
    {"attrib_hh_edge_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<9>},
    {"attrib_hh_face_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<10>},
    {"attrib_hh_loop_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<11>},
    {"attrib_hh_lump_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<12>},
    {"attrib_hh_pcurve_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<13>},
    {"attrib_hh_shell_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<14>},
    {"attrib_hh_surface_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<15>},
    {"attrib_hh_vertex_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
     "attrib",
     &createHHLeaf<16>},
    {"individual_simgeom_attribute-simgeom_base_entity_attribute-individual_entity_attribute-"
     "attrib_hh-attrib",
     &createHHLeaf<17>},
    {"aggregate_simgeom_attribute-aggregate_simgeom_base_attribute-attrib_hh-attrib",
     &createHHLeaf<5>},
    {"aggregate_stitch_attribute-aggregate_stitch_base_attribute-attrib_hh-attrib",
     &createHHLeaf<6>},
    {"name_attrib-gen-attrib", &createRecord<Attrib_Gen_Name>},
    {"integer_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kInteger>},
    {"entity_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kEntity>},
    {"pointer_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kPointer>},
    {"position_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kPosition>},
    {"real_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kReal>},
    {"string_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kString>},
    {"vector_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kVector>},
    {"int64_attrib-name_attrib-gen-attrib", &createGenValue<GenValueKind::kInt64>},
    {"dxid-attrib", &createRecord<Attrib_DXID>},
    {"persubent-acadsolidhistory-attrib", &createRecord<Adesksolidhistory_persubent>},
    {"color-adesk-attrib", &createRecord<Adesk_attached_color>},
    {"truecolor-adesk-attrib", &createRecord<Adesk_attached_truecolor>},
    {"material-adesk-attrib", &createRecord<Adesk_material>},
    {"materialmapper-adesk-attrib", &createRecord<Adesk_MaterialMapper>},
    {"spline_data-adesk-attrib", &createRecord<Adesk_spline_data>},
    {"entityid-bsi-attrib", &createRecord<BSI_attached_entityid>},
    {"colour-tsl-attrib", &createRecord<AttribTSL_attached_colour>},
    {"named_attribute-st-attrib", &createRecord<AttribST_named_attribute>},
    {"id_attribute-st-attrib", &createRecord<AttribST_attached_id>},
    {"id_attribute-st-attrib-attrib", &createRecord<AttribST_attached_id>},
    {"display_attribute-st-attrib", &createRecord<AttribST_attached_display>},
    {"display_attribute-st-attrib-attrib", &createRecord<AttribST_attached_display>},
    {"rgb_color-st-attrib", &createRecord<AttribST_attached_rgb_color>},
    {"ole_attribute-st-attrib", &createRecord<AttribST_ole_attribute>},
    {"pid_name-sg-attrib", &createRecord<AttribSG_pid_name>},
    {"tag-sys-attrib", &createRecord<Attrib_Tag>},
    {"vertedge-sys-attrib", &createRecord<Attrib_Vertedge>},
    {"vblend-blend-sys-attrib", &createRecord<Attrib_Vblend>},
    {"const_blend-ffblend-blend-sys-attrib", &createRecord<Attrib_FFblend_ConstBlend>},
    {"const_chamfer-ffblend-blend-sys-attrib", &createRecord<Attrib_FFblend_ConstChamfer>},
    {"const_round-ffblend-blend-sys-attrib", &createRecord<Attrib_FFblend_ConstRound>},
    {"const_round-const_blend-ffblend-blend-sys-attrib",
     &createRecord<Attrib_ConstBlend_ConstRound>},
    {"eye_refinement", &createRecord<Eye_Refinement>},
    {"refinement", &createRecord<Refinement>},
    {"vertex_template", &createRecord<VertexTemplate>},
    {"curve", &createRecord<Curve>},
    {"straight-curve", &createRecord<Straight>},
    {"ellipse-curve", &createRecord<Ellipse>},
    {"intcurve-curve", &createRecord<Intcurve>},
    {"surface", &createRecord<Surface>},
    {"plane-surface", &createRecord<Plane>},
    {"cone-surface", &createRecord<Cone>},
    {"sphere-surface", &createRecord<Sphere>},
    {"torus-surface", &createRecord<Torus>},
    {"spline-surface", &createRecord<Spline>},
    {"pcurve", &createRecord<PCurve>},
    {"transform", &createRecord<Transform>},
    {"tedge-edge", &createRecord<Tedge>},
    {"tcoedge-coedge", &createRecord<Tcoedge>},
    {"tvertex-vertex", &createRecord<Tvertex>},
    {"rh_entity", &createRecord<RH_Entity>},
    {"rh_material-rh_entity", &createRecord<RH_Material>},
    {"rh_background-rh_entity", &createRecord<RH_Background>},
    {"rh_light-rh_entity", &createRecord<RH_Light>},
    {"render-rbase-attrib", &createRecord<RBase_attached_render>},
};

const std::size_t kRecordKindCount = std::size(kRecordKinds);

}  // namespace ACIS
