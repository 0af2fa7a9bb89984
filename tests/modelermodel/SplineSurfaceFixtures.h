// Models holding one spline-surface record, for the tests of the spline-surface kinds: the
// record written by the test, its round trip through the writers, and its definition.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include "modeler/model/SplineSubtype.h"
#include "modeler/model/SurfaceSpline.h"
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
