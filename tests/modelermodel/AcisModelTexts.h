// Model texts the solid model tests read: SAT of version 700, one record a line.
#pragma once

#include <string>

namespace acistest {

inline std::string satHeader(int version = 700, int records = 0) {
  return std::to_string(version) + " " + std::to_string(records) +
         " 1 0 \r\n@33 Zozo Zivoro Duvuzori ACIS Builder @12 ACIS 7.00 NT @24 Mon Dec 28 08:00:00 "
         "2026 \r\n"
         "1 9.9999999999999995e-07 1e-10 \r\n";
}

// A square region 10 x 10: one double-sided face, one loop of four coedges, four edges on
// straight curves, four vertices. Surfaces and curves are kept as records of unknown type.
inline const char* const kRegionRecords =
    "body $-1 -1 $-1 $1 $-1 $-1 #\r\n"
    "lump $-1 -1 $-1 $-1 $2 $0 #\r\n"
    "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\r\n"
    "face $-1 -1 $-1 $-1 $4 $2 $-1 $5 forward double out #\r\n"
    "loop $-1 -1 $-1 $-1 $6 $3 #\r\n"
    "plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #\r\n"
    "coedge $-1 -1 $-1 $7 $9 $-1 $10 forward $4 $-1 #\r\n"
    "coedge $-1 -1 $-1 $8 $6 $-1 $11 forward $4 $-1 #\r\n"
    "coedge $-1 -1 $-1 $9 $7 $-1 $12 forward $4 $-1 #\r\n"
    "coedge $-1 -1 $-1 $6 $8 $-1 $13 forward $4 $-1 #\r\n"
    "edge $-1 -1 $-1 $14 0 $15 10 $6 $18 forward @7 unknown #\r\n"
    "edge $-1 -1 $-1 $15 0 $16 10 $7 $19 forward @7 unknown #\r\n"
    "edge $-1 -1 $-1 $16 0 $17 10 $8 $20 forward @7 unknown #\r\n"
    "edge $-1 -1 $-1 $17 0 $14 10 $9 $21 forward @7 unknown #\r\n"
    "vertex $-1 -1 $-1 $10 $22 #\r\n"
    "vertex $-1 -1 $-1 $11 $23 #\r\n"
    "vertex $-1 -1 $-1 $12 $24 #\r\n"
    "vertex $-1 -1 $-1 $13 $25 #\r\n"
    "straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #\r\n"
    "straight-curve $-1 -1 $-1 10 0 0 0 1 0 I I #\r\n"
    "straight-curve $-1 -1 $-1 10 10 0 -1 0 0 I I #\r\n"
    "straight-curve $-1 -1 $-1 0 10 0 0 -1 0 I I #\r\n"
    "point $-1 -1 $-1 0 0 0 #\r\n"
    "point $-1 -1 $-1 10 0 0 #\r\n"
    "point $-1 -1 $-1 10 10 0 #\r\n"
    "point $-1 -1 $-1 0 10 0 #\r\n"
    "End-of-ACIS-data \r\n";

// A cone of height 2 over a circle of radius 1: the cone face has two loops, the second one
// coedge on the apex edge, which has no curve, one vertex and no partner.
inline const char* const kConeRecords =
    "body $-1 -1 $-1 $1 $-1 $-1 #\r\n"
    "lump $-1 -1 $-1 $-1 $2 $0 #\r\n"
    "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\r\n"
    "face $-1 -1 $-1 $4 $5 $2 $-1 $6 forward single #\r\n"
    "face $-1 -1 $-1 $-1 $7 $2 $-1 $8 forward single #\r\n"
    "loop $-1 -1 $-1 $9 $10 $3 #\r\n"
    "cone-surface $-1 -1 $-1 0 0 0 0 0 1 0.5 0 0 1 I I -0.44721359549995793 0.89442719099991586 "
    "0.5 forward I I I I #\r\n"
    "loop $-1 -1 $-1 $-1 $11 $4 #\r\n"
    "plane-surface $-1 -1 $-1 0 0 -1 0 0 -1 -1 0 0 forward_v I I I I #\r\n"
    "loop $-1 -1 $-1 $-1 $12 $3 #\r\n"
    "coedge $-1 -1 $-1 $10 $10 $11 $13 reversed $5 $-1 #\r\n"
    "coedge $-1 -1 $-1 $11 $11 $10 $13 forward $7 $-1 #\r\n"
    "coedge $-1 -1 $-1 $12 $12 $-1 $14 forward $9 $-1 #\r\n"
    "edge $-1 -1 $-1 $15 0 $15 6.2831853071795862 $10 $16 forward @7 unknown #\r\n"
    "edge $-1 -1 $-1 $17 1 $17 0 $12 $-1 forward @7 unknown #\r\n"
    "vertex $-1 -1 $-1 $13 $18 #\r\n"
    "ellipse-curve $-1 -1 $-1 0 0 -1 0 0 -1 1 0 0 1 I I #\r\n"
    "vertex $-1 -1 $-1 $14 $19 #\r\n"
    "point $-1 -1 $-1 1 0 -1 #\r\n"
    "point $-1 -1 $-1 0 0 1 #\r\n"
    "End-of-ACIS-data \r\n";

// A body with a partly known attribute (its base reads its own fields, the rest is kept) and a
// wholly unknown record that holds a subtype block and a pointer back to the body.
inline const char* const kUnknownRecords =
    "body $1 -1 $-1 $-1 $-1 $-1 #\r\n"
    "shade-st-attrib $-1 -1 $-1 $-1 $0 0.5 0.25 1 @3 a b #\r\n"
    "lattice_spec $-1 -1 3 1.5 $0 I { exactsur ref 0 } #\r\n"
    "End-of-ACIS-data \r\n";

// Surface, intersection-curve and parameter-space curve records side by side (the fuzzers'
// seed for them): a bilinear spline surface with an explicit pcurve on it, each analytic kind,
// a parametric intersection curve, an implicit and a law pcurve.
inline const char* const kSurfaceRecords =
    "spline-surface $-1 -1 $-1 forward { exactsur full nubs 1 1 open open none none 2 2\r\n"
    " 0 1 1 1\r\n 0 1 1 1\r\n 0 0 0\r\n 0 3 0\r\n 2 0 0\r\n 2 3 1\r\n 0\r\n"
    " 0 0 0\r\n 0 0 0\r\n F 0 F 1 F 0 F 1 } I I I I #\r\n"
    "pcurve $-1 -1 $-1 0 reversed { exppc nubs 1 open 2\r\n 0 1 1 1\r\n 0 0\r\n 1 1\r\n"
    " 0.25\r\n spline forward { ref 0 } I I I I\r\n } 0 0.5 #\r\n"
    "plane-surface $-1 -1 $-1 0 0 1 0 0 1 1 0 0 reverse_v I I I I #\r\n"
    "cone-surface $-1 -1 $-1 0 0 0 0 0 1 2 0 0 0.5 I I 0 1 2 forward I I I I #\r\n"
    "cone-surface $-1 -1 $-1 0 0 0 0 0 1 0.5 0 0 1 I I -0.44721359549995793 "
    "0.89442719099991586 0.5 reversed I I I I #\r\n"
    "sphere-surface $-1 -1 $-1 1 2 3 -2 1 0 0 0 0 1 forward_v I I I I #\r\n"
    "torus-surface $-1 -1 $-1 0 0 0 0 0 1 -1 2 1 0 0 forward_v I I I I #\r\n"
    "intcurve-curve $-1 -1 $-1 reversed { parcur full nubs 2 open 2\r\n 0 2 1 2\r\n"
    " 0 0 0\r\n 1 2 0\r\n 2 0 0\r\n 0\r\n null_surface\r\n null_surface\r\n"
    " nullbs\r\n nullbs\r\n I I\r\n 0 0 0\r\n surf1 } I I #\r\n"
    "pcurve $-1 -1 $-1 0 forward { imppc forward { parcur full nubs 1 open 2\r\n 0 1 1 1\r\n"
    " 0 0 0\r\n 1 0 0\r\n 0\r\n plane 0 0 0 0 0 1 1 0 0 forward_v I I I I\r\n"
    " plane 0 0 0 0 1 0 1 0 0 forward_v I I I I\r\n nubs 1 open 2\r\n 0 1 1 1\r\n"
    " 0 0\r\n 1 0\r\n\r\n nubs 1 open 2\r\n 0 1 1 1\r\n 0 2\r\n 1 2\r\n\r\n I I\r\n"
    " 0 0 0\r\n surf1 } I I surf2 } 0 0 #\r\n"
    "pcurve $-1 -1 $-1 0 forward { lawpc nubs 1 open 2\r\n 0 1 1 1\r\n 0 0\r\n 1 0\r\n"
    " 0 plane 0 0 0 0 0 1 1 0 0 forward_v I I I I\r\n @10 VEC(1,2,0)\r\n 0\r\n"
    " 0.5 2 } 0 0 #\r\n"
    "End-of-ACIS-data \r\n";

// The region's face and first edge with colour, material and mapper attributes, then records of
// the other attribute families, the refinement settings and a vertex template (the fuzzers'
// seed for them).
inline const char* const kAttributeRecords =
    "body $-1 -1 $-1 $1 $-1 $-1 #\r\n"
    "lump $-1 -1 $-1 $-1 $2 $0 #\r\n"
    "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\r\n"
    "face $5 -1 $-1 $-1 $4 $2 $-1 $-1 forward double out #\r\n"
    "loop $-1 -1 $-1 $-1 $9 $3 #\r\n"
    "color-adesk-attrib $-1 -1 $6 $-1 $3 252 #\r\n"
    "truecolor-adesk-attrib $-1 -1 $7 $5 $3 -1023410171 #\r\n"
    "material-adesk-attrib $-1 -1 $8 $6 $3 7 1 #\r\n"
    "materialmapper-adesk-attrib $-1 -1 $-1 $7 $3 1 2 3 1 0 0 0.5 0 1 0 0 0 0 1 0 0 0 0 1 #\r\n"
    "coedge $-1 -1 $-1 $9 $9 $-1 $10 forward $4 $-1 #\r\n"
    "edge $11 -1 $-1 $12 0 $12 1 $9 $-1 forward @7 unknown #\r\n"
    "rgb_color-st-attrib $-1 -1 $13 $-1 $10 1 0.5 0 #\r\n"
    "vertex $-1 -1 $-1 $10 $14 #\r\n"
    "tag-sys-attrib $-1 -1 $-1 $11 $10 origin_live $12 #\r\n"
    "point $-1 -1 $-1 0 0 0 #\r\n"
    "Spline_Data-adesk-attrib $-1 -1 $-1 $-1 $0 2 0 0 0 1 2 3 0 0 1 1 0 0 0.5 #\r\n"
    "colour-tsl-attrib $-1 -1 $-1 $-1 $0 5 #\r\n"
    "entityId-bsi-attrib $-1 -1 $-1 $-1 $0 4 5 #\r\n"
    "named_attribute-st-attrib $-1 -1 $-1 $-1 $0 @4 name #\r\n"
    "id_attribute-st-attrib $-1 -1 $-1 $-1 $0 17 #\r\n"
    "display_attribute-st-attrib $-1 -1 $-1 $-1 $0 1 #\r\n"
    "ole_attribute-st-attrib $-1 -1 $-1 $-1 $0 #\r\n"
    "pid_name-sg-attrib $-1 -1 $-1 $-1 $0 @3 pid 9 1 2 #\r\n"
    "vblend-blend-sys-attrib $-1 -1 $-1 $-1 $0 2.5 slope_continuous bl_v_auto_linear #\r\n"
    "vertedge-sys-attrib $-1 -1 $-1 $-1 $0 2 $0 $12 #\r\n"
    "const_chamfer-ffblend-blend-sys-attrib $-1 -1 $-1 $-1 $0 concave $3 $3 0 0 0 0 free set "
    "0 0 default plane 0 0 0 0 0 1 1 0 0 forward_v I I I I 0 0 1 2 #\r\n"
    "const_round-const_blend-ffblend-blend-sys-attrib $-1 -1 $-1 $-1 $0 cusp $-1 $-1 0 0 0 0 set "
    "set 0 0 default null_surface 0 0 0.25 #\r\n"
    "eye_refinement $-1 -1 @4 grid 2 @6 gridar 0.5 @10 end_fields #\r\n"
    "vertex_template $-1 -1 3 4 5 6 #\r\n"
    "End-of-ACIS-data \r\n";

// Intersection curves of the kinds that keep their defining data, each the z axis through
// the planes x = 0 and y = 0 (the fuzzers' seed for them).
inline const char* const kIntcurveSubtypeRecords =
    "intcurve-curve $-1 -1 $-1 forward { exactcur full nubs 1 open 2 0 1 1 1 0 0 0 0 0 5 0 "
    "plane 0 0 0 1 0 0 0 1 0 forward_v I I I I plane 0 0 0 0 1 0 1 0 0 forward_v I I I I "
    "nullbs nullbs I I 0 0 0 F -1 F 6 } I I #\r\n"
    "intcurve-curve $-1 -1 $-1 forward { surfintcur full nubs 1 open 2 0 1 1 1 0 0 0 0 0 5 0 "
    "null_surface null_surface nullbs nullbs I I 0 0 0 } I I #\r\n"
    "intcurve-curve $-1 -1 $-1 reversed { offsetintcur full nubs 1 open 2 0 1 1 1 0 0 0 0 0 5 0 "
    "null_surface null_surface nullbs nullbs I I 0 0 0 straight 0 0 0 0 0 1 I I 1.5 2.5 1 0 0 "
    "@8 null_law @8 null_law } I I #\r\n"
    "intcurve-curve $-1 -1 $-1 forward { lawintcur full nubs 1 open 2 0 1 1 1 0 0 0 0 0 5 0 "
    "null_surface null_surface nullbs nullbs I I 0 0 0 @3 X*2 0 1 @4 X+1 0 } I I #\r\n"
    "intcurve-curve $-1 -1 $-1 forward { subsetintcur full nubs 1 open 2 0 1 1 1 0 0 0 0 0 5 0 "
    "null_surface null_surface nullbs nullbs I I 0 0 0 tangent intcurve forward { ref 0 } I I } "
    "I I #\r\n"
    "intcurve-curve $-1 -1 $-1 forward { bldcur full nubs 1 open 2 0 1 1 1 0 0 0 0 0 5 0 "
    "null_surface null_surface nullbs nullbs I I 0 0 0 surf1 } I I #\r\n"
    "intcurve-curve $-1 -1 $-1 forward { offintcur full nubs 1 open 2 0 1 1 1 0 0 0 0 0 5 0 "
    "null_surface null_surface nullbs nullbs I I 0 0 0 0.5 0.25 } I I #\r\n"
    "intcurve-curve $-1 -1 $-1 forward { perspsil full nubs 1 open 2 0 1 1 1 0 0 0 0 0 5 0 "
    "null_surface null_surface nullbs nullbs I I 0 0 0 1 2 3 } I I #\r\n"
    "intcurve-curve $-1 -1 $-1 forward { offsurfintcur full nubs 1 open 2 0 1 1 1 0 0 0 0 0 5 0 "
    "null_surface null_surface nullbs nullbs I I 0 0 0 F 0 F 1 I I straight 0 0 0 0 0 1 F 0 F 1 "
    "F 2 I 0.5 0.25 1 } I I #\r\n"
    "intcurve-curve $-1 -1 $-1 forward { projcur full nubs 1 open 2 0 1 1 1 0 0 0 0 0 5 0 "
    "null_surface null_surface nullbs nullbs I I 0 0 0 straight 0 0 0 0 0 1 I I F 0 F 1 surf2 } "
    "I I #\r\n"
    "End-of-ACIS-data \r\n";

}  // namespace acistest
