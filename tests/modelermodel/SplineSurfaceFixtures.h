// Models holding one spline-surface record, for the tests of the spline-surface kinds: the
// record written by the test, its round trip through the writers, and its definition.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include "modeler/model/geometry/SplineSubtype.h"
#include "modeler/model/geometry/SurfaceSpline.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"
#include "tests/modelermodel/CurveTestStreams.h"

namespace splinetest {

// The common fields of a spline surface at level "full": the bilinear patch through (0, 0, 0),
// (0, 3, 0), (2, 0, 0) and (2, 3, 1) over [0, 1] x [0, 1], no fit tolerance, no discontinuities.
inline const std::string kBilinearPatch =
    "full nubs 1 1 open open none none 2 2 0 1 1 1 0 1 1 1 0 0 0 0 3 0 2 0 0 2 3 1 0 "
    "0 0 0 0 0 0";

// A version 700 model of one spline-surface record whose subtype is `subtype` and `fields`.
inline std::string splineModel(const std::string& subtype, const std::string& fields) {
  return acistest::satHeader(700) + "spline-surface $-1 -1 $-1 forward { " + subtype + " " +
         fields + " } I I I I #\r\nEnd-of-ACIS-data \r\n";
}

inline ACIS::SplineDef* firstSpline(ACIS::File& model) {
  for (int i = 0; i < model.recordCount(); ++i)
    if (auto* record = dynamic_cast<ACIS::Spline*>(model.recordAt(i))) return &record->spline();
  return nullptr;
}

template <class T>
T* subtypeOf(ACIS::File& model) {
  ACIS::SplineDef* spline = firstSpline(model);
  return spline ? dynamic_cast<T*>(spline->subtype()) : nullptr;
}

// A one-face sheet on the surface record (record 5): the quarter-cylinder boundary of a ball of
// radius 1.5 in the corner of the floor z = 0 and the wall y = 0 from x = 0 to x = 4, two
// lines along x and two quarter circles.
inline std::string oneFaceBody(const std::string& surfaceRecord) {
  return acistest::satHeader(700) +
         "body $-1 -1 $-1 $1 $-1 $-1 #\r\n"
         "lump $-1 -1 $-1 $-1 $2 $0 #\r\n"
         "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\r\n"
         "face $-1 -1 $-1 $-1 $4 $2 $-1 $5 forward single #\r\n"
         "loop $-1 -1 $-1 $-1 $6 $3 #\r\n" +
         surfaceRecord +
         "\r\n"
         "coedge $-1 -1 $-1 $7 $9 $-1 $10 forward $4 $-1 #\r\n"
         "coedge $-1 -1 $-1 $8 $6 $-1 $11 forward $4 $-1 #\r\n"
         "coedge $-1 -1 $-1 $9 $7 $-1 $12 forward $4 $-1 #\r\n"
         "coedge $-1 -1 $-1 $6 $8 $-1 $13 forward $4 $-1 #\r\n"
         "edge $-1 -1 $-1 $14 0 $15 4 $6 $18 forward @7 unknown #\r\n"
         "edge $-1 -1 $-1 $15 0 $16 1.5707963267948966 $7 $19 forward @7 unknown #\r\n"
         "edge $-1 -1 $-1 $16 0 $17 4 $8 $20 forward @7 unknown #\r\n"
         "edge $-1 -1 $-1 $17 0 $14 1.5707963267948966 $9 $21 forward @7 unknown #\r\n"
         "vertex $-1 -1 $-1 $10 $22 #\r\n"
         "vertex $-1 -1 $-1 $11 $23 #\r\n"
         "vertex $-1 -1 $-1 $12 $24 #\r\n"
         "vertex $-1 -1 $-1 $13 $25 #\r\n"
         "straight-curve $-1 -1 $-1 0 1.5 0 1 0 0 I I #\r\n"
         "ellipse-curve $-1 -1 $-1 4 1.5 1.5 -1 0 0 0 0 -1.5 1 I I #\r\n"
         "straight-curve $-1 -1 $-1 4 0 1.5 -1 0 0 I I #\r\n"
         "ellipse-curve $-1 -1 $-1 0 1.5 1.5 1 0 0 0 -1.5 0 1 I I #\r\n"
         "point $-1 -1 $-1 0 1.5 0 #\r\n"
         "point $-1 -1 $-1 4 1.5 0 #\r\n"
         "point $-1 -1 $-1 4 0 1.5 #\r\n"
         "point $-1 -1 $-1 0 0 1.5 #\r\n"
         "End-of-ACIS-data \r\n";
}

// The one-face sheet on a rolling-ball blend of the floor and the wall, the ball's centre
// running along (x, 1.5, 1.5) for x in [0, 4].
inline std::string cornerBlendFaceBody() {
  const std::string support =
      "@11 blendsupsur plane 0 0 0 0 0 1 1 0 0 forward_v I I I I null_curve nullbs 0 0 0 ";
  const std::string wall =
      "@11 blendsupsur plane 0 0 0 0 1 0 1 0 0 forward_v I I I I null_curve nullbs 0 0 0 ";
  return oneFaceBody(
      "spline-surface $-1 -1 $-1 forward { rbblnsur " + support + wall +
      "straight 0 1.5 1.5 1 0 0 I I -1.5 -1.5 no_radius F 0 F 1 F 0 F 4 0 0 0 0 "
      "none F 0 F 1 I I OPEN OPEN NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0 } I I I I #");
}

// One spline-surface record of each revolved, sum, subset, blend, vertex-blend, variable
// blend, cylinder and law kind (the fuzzers' seed for them).
inline std::string blendAndSweptSurfaceRecords() {
  const std::string none = " none F 0 F 1 F 0 F 4 OPEN OPEN NON_SINGULAR NON_SINGULAR 0 0 0 0 0 0";
  const std::string support =
      "@11 blendsupsur plane 0 0 0 0 0 1 1 0 0 forward_v I I I I null_curve nullbs 0 0 0 ";
  const std::string blend = support + support +
                            "straight 0 1.5 1.5 1 0 0 I I -1.5 -1.5 single_radius two_ends "
                            "uncalibrated 0 0 1 2 rounded_chamfer radius fixed_width "
                            "uncalibrated 0 0 3 F 0 F 1 F 0 F 4 0 0 0 0" +
                            none;
  const char* const subtypes[] = {
      "rotsur straight 2 0 0 0 0 1 I I 0 0 0 0 0 1",
      "sumsur straight 0 0 0 0 0 1 I I ellipse 0 0 0 0 0 1 1 0 0 1 I I 0 0 0",
      "cylsur ellipse 0 0 0 0 0 1 2 0 0 1 I I 0 0 3 2 0 0",
  };
  std::string records;
  auto add = [&](const std::string& subtype) {
    records += "spline-surface $-1 -1 $-1 forward { " + subtype + " } I I I I #\r\n";
  };
  for (const char* subtype : subtypes) add(subtype + none);
  add("subsur F 0 F 1 F 0 F 1 spline forward { exactsur " + kBilinearPatch +
      " F 0 F 1 F 0 F 1 } I I I I");
  add("rbblnsur " + blend);
  // Versions before 21200 write it as an exact surface, which needs its approximation.
  add("g2_blend_spl_sur 1 1 " + blend.substr(0, blend.size() - none.size()) + " " + kBilinearPatch);
  add("varblendsplsur " + blend + " straight 0 0 0 1 0 0 I I convex rb_envelope");
  add("srfsrfblndsur " + blend + " straight 0 0 0 1 0 0 I I concave rb_snapshot");
  add("vertexblendsur 3 deg non_cross 0 0 1 non_smooth non_smooth 0 1 0 0 0 1 0 0 0 1 circle "
      "cross 0 0 1 smooth smooth 0 ellipse 0 0 0 0 0 1 1 0 0 1 I I torus 1 2 3 1 2 reversed "
      "pcurve non_cross 0 0 1 smooth non_smooth 0.5 plane 0 0 0 0 0 1 1 0 0 forward_v I I I I "
      "nullbs reversed 0.75 7 0.001");
  add("lawsur @10 VEC(1,2,0) 1 @4 EDGE straight 0 0 0 1 0 0 I I 0 1 1 @8 null_law " +
      kBilinearPatch);
  return acistest::satHeader(700) + records + "End-of-ACIS-data \r\n";
}

// The model read from the text writes back its words at version 700; at `version` it writes
// the same bytes again after a read of its own output, in SAT and through SAB.
inline void expectWritesBack(const std::string& text, std::uint32_t version = 700) {
  auto model = acistest::readModel(text);
  ASSERT_TRUE(model) << text;
  EXPECT_EQ(curvetest::satWords(
                acistest::satRecords(acistest::writeModel(*model, ACIS::kTypeWordSat | 700))),
            curvetest::satWords(acistest::satRecords(text)));
  const std::string sat = acistest::writeModel(*model, ACIS::kTypeWordSat | version);
  auto fromSat = acistest::readModel(sat);
  ASSERT_TRUE(fromSat) << sat;
  EXPECT_EQ(acistest::writeModel(*fromSat, ACIS::kTypeWordSat | version), sat);
  auto fromSab = acistest::readModel(acistest::writeModel(*model, ACIS::kTypeWordSab | version));
  ASSERT_TRUE(fromSab);
  EXPECT_EQ(acistest::writeModel(*fromSab, ACIS::kTypeWordSat | version), sat);
}

}  // namespace splinetest
