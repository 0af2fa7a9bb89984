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

// A SAT box's record block: its 85 records, the header record the read adds and the word
// naming the block's file. A drawing's boxes are its commonest solids: the block must stay in
// the allocator's 6,144-byte size, which the records' file pointers and indices once kept it
// above.
constexpr std::size_t kBoxRecordBlockBytes =
    ENTITY::kHomeStep + sizeof(Attrib_Unknown_AsmHeader) + sizeof(Body) + sizeof(Lump) +
    sizeof(Shell) + 6 * sizeof(Face) + 6 * sizeof(Loop) + 24 * sizeof(Coedge) + 12 * sizeof(Edge) +
    8 * sizeof(Vertex) + 8 * sizeof(Point) + 12 * sizeof(Straight) + 6 * sizeof(Plane);
// The sum is worked out at compile time, so a class that grows stops the build here and not at run
// time. Growth counts once per record: 8 bytes more in Coedge add 24 * 8 = 192 bytes, while 8
// bytes more in the ENTITY base add 86 * 8 = 688, for the 85 records and the header record, unless
// padding takes them up.
static_assert(kBoxRecordBlockBytes <= 6144);

// A RecordCreator is a plain function pointer and can carry no data of its own, so the leaf number
// is a template argument and each number gets its own function. The name passed in is ignored: the
// number alone decides which chain the record is given.
template <int Leaf>
ENTITY* createHHLeaf(File* file, const std::string&) {
  // Leaf is a place in kHHAttributeChains, so the order of that array and the numbers in the table
  // below must change together. The rows use 0 to 17, which means the array needs at least 18
  // entries.
  return file->create<Attrib_HH_Leaf>(kHHAttributeChains[Leaf]);
}

// One class serves the eight value names ending in "-name_attrib-gen-attrib", and the template
// argument tells them apart in the same way as the leaf number above.
template <GenValueKind Kind>
ENTITY* createGenValue(File* file, const std::string&) {
  // The kind goes in through the constructor because acisReadRecord calls readFields on the
  // finished object straight afterwards, without passing on what kind of value the name stood for.
  return file->create<Attrib_Gen_Value>(Kind);
}

// This makes a table row for a record whose constructor needs a chain, which recordKind cannot do
// because its creator calls create with no arguments. The name must be the full lower-case one,
// since lookups compare it byte for byte.
template <int Leaf>
constexpr RecordKind hhLeafKind(const char* name) {
  // The class in sizeof has to be the one createHHLeaf creates. Nothing ties the two together for
  // the compiler, and findRecordSize hands this number out as the size of the object made.
  return {name, &createHHLeaf<Leaf>, sizeof(Attrib_HH_Leaf)};
}

// This is the row maker for the general value records. Being constexpr, like the other two row
// makers, it lets the table be filled in before any code runs that might look a name up.
template <GenValueKind Kind>
constexpr RecordKind genValueKind(const char* name) {
  // The size is the same for each kind of value, since the kind is a constructor argument and not
  // a different class.
  return {name, &createGenValue<Kind>, sizeof(Attrib_Gen_Value)};
}

}  // namespace

// Order matters only for a repeated name, where the first row wins. Names must be lower case, as
// acisReadRecord lowers a name before looking it up. A missing row changes the class made: without
// the row for "const_round-const_blend-ffblend-blend-sys-attrib", the first cut would leave
// "const_blend-ffblend-blend-sys-attrib", so an Attrib_FFblend_ConstBlend would be made with
// "const_round" as its unknown prefix. Bases without a row are passed over: "foo-blend-sys-attrib"
// fails at "blend-sys-attrib" and "sys-attrib", then becomes an Attrib with the prefix
// "foo-blend-sys".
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
    hhLeafKind<0>(
        "aggregate_analytic_solver_attribute-aggregate_geombuild_base_attribute-aggregate_body_"
        "attribute-attrib_hh-attrib"),
    hhLeafKind<1>(
        "aggregate_advspl_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute-"
        "attrib_hh-attrib"),
    hhLeafKind<2>(
        "aggregate_isospline_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute-"
        "attrib_hh-attrib"),
    hhLeafKind<3>(
        "aggregate_sharped_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute-"
        "attrib_hh-attrib"),
    hhLeafKind<4>(
        "aggregate_secndry_attribute-aggregate_geombuild_base_attribute-aggregate_body_attribute-"
        "attrib_hh-attrib"),
    hhLeafKind<5>("aggregate_simgeom_attribute-aggregate_simgeom_base_attribute-aggregate_body_"
                  "attribute-attrib_"
                  "hh-attrib"),
    hhLeafKind<7>(
        "attrib_hh_coedge_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
        "attrib"),
    hhLeafKind<8>(
        "attrib_hh_curve_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
        "attrib"),
    hhLeafKind<9>(
        "attrib_hh_edge_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
        "attrib"),
    hhLeafKind<10>(
        "attrib_hh_face_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
        "attrib"),
    hhLeafKind<11>(
        "attrib_hh_loop_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
        "attrib"),
    hhLeafKind<12>(
        "attrib_hh_lump_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
        "attrib"),
    hhLeafKind<13>(
        "attrib_hh_pcurve_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
        "attrib"),
    hhLeafKind<14>(
        "attrib_hh_shell_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
        "attrib"),
    hhLeafKind<15>(
        "attrib_hh_surface_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
        "attrib"),
    hhLeafKind<16>(
        "attrib_hh_vertex_geombuild-attrib_entity_geombuild-individual_entity_attribute-attrib_hh-"
        "attrib"),
    hhLeafKind<17>(
        "individual_simgeom_attribute-simgeom_base_entity_attribute-individual_entity_attribute-"
        "attrib_hh-attrib"),
    hhLeafKind<5>("aggregate_simgeom_attribute-aggregate_simgeom_base_attribute-attrib_hh-attrib"),
    hhLeafKind<6>("aggregate_stitch_attribute-aggregate_stitch_base_attribute-attrib_hh-attrib"),
    recordKind<Attrib_Gen_Name>("name_attrib-gen-attrib"),
    genValueKind<GenValueKind::kInteger>("integer_attrib-name_attrib-gen-attrib"),
    genValueKind<GenValueKind::kEntity>("entity_attrib-name_attrib-gen-attrib"),
    genValueKind<GenValueKind::kPointer>("pointer_attrib-name_attrib-gen-attrib"),
    genValueKind<GenValueKind::kPosition>("position_attrib-name_attrib-gen-attrib"),
    genValueKind<GenValueKind::kReal>("real_attrib-name_attrib-gen-attrib"),
    genValueKind<GenValueKind::kString>("string_attrib-name_attrib-gen-attrib"),
    genValueKind<GenValueKind::kVector>("vector_attrib-name_attrib-gen-attrib"),
    genValueKind<GenValueKind::kInt64>("int64_attrib-name_attrib-gen-attrib"),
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

// The count has to be taken here, where the array's bound is known; the header declares the array
// without one. Every row counts, as this table has no closing null row: KindIndex builds a
// string_view from each name below this count, so a null name must not be added. The extern
// declarations in the header are what make these two constants visible to other source files.
const std::size_t kRecordKindCount = std::size(kRecordKinds);

}  // namespace ACIS
