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

}  // namespace acistest
