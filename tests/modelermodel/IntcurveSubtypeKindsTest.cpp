// The intersection-curve subtypes that keep their defining data: each reads its fields, writes
// them back under its long name from version 21200 and its short one below, and draws through
// the approximation the file stores.
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <sstream>
#include "modeler/model/geometry/CurveIntcurve.h"
#include "modeler/model/geometry/IntcurveSubtypeKinds.h"
#include "modeler/model/geometry/SilhouetteSpringSubtypes.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::writeModel;

// The common part of every fixture: the z axis from 0 to 5 as the stored approximation, the
// planes x = 0 and y = 0 it is the intersection of, no pcurves, an open safe range and no
// discontinuities.
const std::string kZAxisOfTwoPlanes =
    "full nubs 1 open 2 0 1 1 1 0 0 0 0 0 5 0 plane 0 0 0 1 0 0 0 1 0 forward_v I I I I "
    "plane 0 0 0 0 1 0 1 0 0 forward_v I I I I nullbs nullbs I I 0 0 0 ";

std::string intcurveModel(const std::string& subtype, const std::string& fields,
                          int version = 700) {
  return acistest::satHeader(version) + "intcurve-curve $-1 -1 $-1 forward { " + subtype + " " +
         kZAxisOfTwoPlanes + fields + " } I I #\r\nEnd-of-ACIS-data \r\n";
}

// The words of the records (the writer lays fields out in lines of its own).
std::vector<std::string> recordWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(acistest::satRecords(text));
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

IntcurveDef* firstIntcurve(File& model) {
  for (int i = 0; i < model.recordCount(); ++i)
    if (auto* record = dynamic_cast<Intcurve*>(model.recordAt(i))) return &record->intcurve();
  return nullptr;
}

struct SubtypeCase {
  const char* shortName;
  const char* longName;
  const char* fields;
};

const SubtypeCase kSubtypes[] = {
    {"exactcur", "exact_int_cur", "F -1 F 6"},
    {"surfintcur", "int_int_cur", ""},
    {"offsetintcur", "offset_int_cur",
     "straight 0 0 0 0 0 1 I I 1.5 2.5 1 0 0 @8 null_law @8 null_law"},
    {"lawintcur", "law_int_cur", "@3 X*2 0 2 @8 null_law @4 X+1 0"},
    {"subsetintcur", "subset_int_cur", "tangent straight 0 0 0 0 0 1 I I"},
    {"bldcur", "blend_int_cur", "surf1"},
    {"offintcur", "off_int_cur", "0.5 0.25"},
    {"perspsil", "persp_silh_int_cur", "1 2 3"},
    {"offsurfintcur", "off_surf_int_cur",
     "F 0 F 1 I I straight 0 0 0 0 0 1 F 0 F 1 F 2 I 0.5 0.25 1"},
    {"projcur", "proj_int_cur", "straight 0 0 0 0 0 1 I I F 0 F 1 surf2"},
    {"parasil", "para_silh_int_cur", "1 0 0 0.5"},
    {"surfcur", "surf_int_cur", "surf1"},
    {"blndsprngcur", "spring_int_cur", "right"},
};

TEST(IntcurveSubtypeKinds, EachKindWritesBackWhatItReadUnderTheNameOfTheVersion) {
  for (const SubtypeCase& c : kSubtypes) {
    SCOPED_TRACE(c.longName);
    const std::string text = intcurveModel(c.shortName, c.fields);
    auto model = readModel(text);
    ASSERT_TRUE(model);
    IntcurveDef* def = firstIntcurve(*model);
    ASSERT_TRUE(def && def->intCur());
    EXPECT_EQ(recordWords(writeModel(*model, kTypeWordSat | 700)), recordWords(text));
    // Through SAB and back, then under the long name from 21200, which reads as the same kind.
    auto fromSab = readModel(writeModel(*model, kTypeWordSab | 700));
    ASSERT_TRUE(fromSab);
    EXPECT_EQ(recordWords(writeModel(*fromSab, kTypeWordSat | 700)), recordWords(text));
    const std::string later = writeModel(*model, kTypeWordSat | 21800);
    EXPECT_NE(later.find(std::string("{ ") + c.longName + " "), std::string::npos) << later;
    auto again = readModel(later);
    ASSERT_TRUE(again);
    SUBTYPE_OBJECT* subtype = firstIntcurve(*again)->subtype();
    EXPECT_EQ(typeid(*subtype), typeid(*def->subtype()));
    EXPECT_EQ(recordWords(writeModel(*again, kTypeWordSat | 700)), recordWords(text));
  }
}

// A kind's name is matched without regard to letter case, under either of its names; a name
// that differs in one letter is an unknown block.
TEST(IntcurveSubtypeKinds, NamesReadInAnyLetterCase) {
  for (const SubtypeCase& c : kSubtypes) {
    SCOPED_TRACE(c.longName);
    auto plain = readModel(intcurveModel(c.shortName, c.fields));
    ASSERT_TRUE(plain);
    const std::type_info& kind = typeid(*firstIntcurve(*plain)->subtype());
    for (std::string name : {std::string(c.shortName), std::string(c.longName)}) {
      std::transform(name.begin(), name.end(), name.begin(),
                     [](char ch) { return char(std::toupper(static_cast<unsigned char>(ch))); });
      auto upper = readModel(intcurveModel(name, c.fields));
      ASSERT_TRUE(upper) << name;
      EXPECT_EQ(typeid(*firstIntcurve(*upper)->subtype()), kind) << name;
    }
    auto misspelt = readModel(intcurveModel(std::string(c.shortName) + "x", c.fields));
    ASSERT_TRUE(misspelt);
    EXPECT_NE(typeid(*firstIntcurve(*misspelt)->subtype()), kind);
  }
}

TEST(IntcurveSubtypeKinds, TheIntersectionOfTwoPerpendicularPlanesIsTheirLine) {
  for (const SubtypeCase& c : kSubtypes) {
    SCOPED_TRACE(c.longName);
    auto model = readModel(intcurveModel(c.longName, c.fields));
    ASSERT_TRUE(model);
    IntcurveDef* def = firstIntcurve(*model);
    ASSERT_TRUE(def);
    std::unique_ptr<OdGeCurve3d> curve = def->createGeCurve(OdGeInterval());
    ASSERT_TRUE(curve);
    std::unique_ptr<OdGeSurface> first = def->intCur()->surface(1)->createGeSurface();
    std::unique_ptr<OdGeSurface> second = def->intCur()->surface(2)->createGeSurface();
    ASSERT_TRUE(first && second);
    for (double t : {0.0, 0.25, 0.5, 1.0}) {
      const OdGePoint3d p = curve->evalPoint(t);
      EXPECT_LT(p.distanceTo(OdGePoint3d(0, 0, 5 * t)), 1e-12) << t;
      EXPECT_LT(first->closestPointTo(p).distanceTo(p), 1e-12) << t;
      EXPECT_LT(second->closestPointTo(p).distanceTo(p), 1e-12) << t;
    }
    EXPECT_FALSE(def->isPeriodic());
  }
}

TEST(IntcurveSubtypeKinds, FieldsThatDependOnTheVersion) {
  // An exact curve without extend types in its data writes both as "UNEXTENDED" from 21500.
  auto exact = readModel(intcurveModel("exactcur", "I I"));
  ASSERT_TRUE(exact);
  const auto* exactCur = dynamic_cast<Exact_int_cur*>(firstIntcurve(*exact)->intCur());
  ASSERT_TRUE(exactCur);
  EXPECT_FALSE(exactCur->range().isBounded());
  EXPECT_EQ(exactCur->firstExtendType(), 4);
  EXPECT_NE(writeModel(*exact, kTypeWordSat | 21500).find("I I UNEXTENDED UNEXTENDED"),
            std::string::npos);
  // An offset curve carries two values below 202 where a 202 file carries two laws.
  auto offset = readModel(intcurveModel("offsetintcur", kSubtypes[2].fields));
  ASSERT_TRUE(offset);
  EXPECT_EQ(writeModel(*offset, kTypeWordSat | 201).find("null_law"), std::string::npos);
  EXPECT_NE(writeModel(*offset, kTypeWordSat | 202).find("8 null_law"), std::string::npos);
  // A law curve of version 400 with equal start and end gets the approximation's span added
  // to its end.
  // (Counted strings have no "@" before version 700.)
  std::string header = acistest::satHeader(400);
  header.erase(std::remove(header.begin(), header.end(), '@'), header.end());
  auto law = readModel(header +
                       "intcurve-curve $-1 forward { lawintcur nubs 1 open 2 0 1 3 1 0 0 0 0 0 5 0 "
                       "plane 0 0 0 1 0 0 0 1 0 forward_v I I I I plane 0 0 0 0 1 0 1 0 0 "
                       "forward_v I I I I nullbs nullbs I I 0 0 0 2 2 8 null_law 0 } I I #\r\n"
                       "End-of-ACIS-data \r\n");
  ASSERT_TRUE(law);
  const auto* lawCur = dynamic_cast<Law_int_cur*>(firstIntcurve(*law)->intCur());
  ASSERT_TRUE(lawCur);
  EXPECT_EQ(lawCur->lawStart(), 2.0);
  EXPECT_EQ(lawCur->lawEnd(), 5.0);
  // From 500 the law's range is the approximation's and is not written.
  auto lawAt700 = readModel(intcurveModel("lawintcur", kSubtypes[3].fields));
  ASSERT_TRUE(lawAt700);
  const auto* lawCur700 = dynamic_cast<Law_int_cur*>(firstIntcurve(*lawAt700)->intCur());
  EXPECT_EQ(lawCur700->lawEnd(), 1.0);
  EXPECT_EQ(lawCur700->auxiliaryLawCount(), 2u);
  // A projection curve below 21200 writes a range before its surface side: the base curve's
  // when it is bounded, else the approximation's.
  auto projection = readModel(intcurveModel("projcur", kSubtypes[9].fields));
  ASSERT_TRUE(projection);
  EXPECT_NE(writeModel(*projection, kTypeWordSat | 20800).find("I I F 0 F 1 surf2"),
            std::string::npos);
  EXPECT_NE(writeModel(*projection, kTypeWordSat | 21200).find("I I surf2"), std::string::npos);
}

TEST(IntcurveSubtypeKinds, ASpringCurveKeepsTheMiddleOnlyWhereItsVersionCan) {
  const std::string middle = acistest::satHeader(21800) +
                             "intcurve-curve $-1 -1 $-1 forward { spring_int_cur 21500 " +
                             kZAxisOfTwoPlanes + "0 middle } I I #\r\nEnd-of-ASM-data \r\n";
  auto model = readModel(middle);
  ASSERT_TRUE(model);
  auto* spring = dynamic_cast<Spring_int_cur*>(firstIntcurve(*model)->intCur());
  ASSERT_TRUE(spring);
  EXPECT_EQ(spring->side(), 1);
  auto at21200 = readModel(writeModel(*model, kTypeWordSat | 21200));
  ASSERT_TRUE(at21200);
  EXPECT_EQ(dynamic_cast<Spring_int_cur*>(firstIntcurve(*at21200)->intCur())->side(), 1);
  // Below 21200 the side is a left/right logical, which takes the middle as the left.
  auto at20800 = readModel(writeModel(*model, kTypeWordSat | 20800));
  ASSERT_TRUE(at20800);
  EXPECT_EQ(dynamic_cast<Spring_int_cur*>(firstIntcurve(*at20800)->intCur())->side(), 0);
  // A curve on a surface has no side before 105.
  auto surf = readModel(intcurveModel("surfcur", "surf1"));
  ASSERT_TRUE(surf);
  EXPECT_EQ(writeModel(*surf, kTypeWordSat | 104).find("surf1"), std::string::npos);
}

TEST(IntcurveSubtypeKinds, ANurbsCurveBecomesAnExactCurve) {
  File file;
  const OdGeNurbCurve3d nurbs(OdGeLineSeg3d(OdGePoint3d(1, 2, 3), OdGePoint3d(4, 6, 3)));
  Exact_int_cur* exact = exactCurveFromNurbs(&file, nurbs);
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->level(), 0);
  EXPECT_FALSE(exact->range().isBounded());
  ASSERT_TRUE(exact->approximation());
  const OdGeNurbCurve3d& approximation = exact->approximation()->curve();
  EXPECT_LT(approximation.evalPoint(approximation.startParam()).distanceTo(OdGePoint3d(1, 2, 3)),
            1e-12);
  EXPECT_LT(approximation.evalPoint(approximation.endParam()).distanceTo(OdGePoint3d(4, 6, 3)),
            1e-12);
}

TEST(IntcurveSubtypeKinds, HostileReferencesAndCountsFailTheModel) {
  // A back-reference to no block read before.
  EXPECT_FALSE(readModel(acistest::satHeader() +
                         "intcurve-curve $-1 -1 $-1 forward { ref 7 } I I #\r\n"
                         "End-of-ACIS-data \r\n"));
  EXPECT_FALSE(readModel(acistest::satHeader() +
                         "intcurve-curve $-1 -1 $-1 forward { ref -1 } I I #\r\n"
                         "End-of-ACIS-data \r\n"));
  // A nested curve of a kind without a definition, and a law count beyond the data.
  EXPECT_FALSE(readModel(intcurveModel("subsetintcur", "tangent bogus_curve 0 0 0")));
  EXPECT_FALSE(readModel(intcurveModel("lawintcur", "@8 null_law 2000000000 @8 null_law")));
  // A nested intersection curve that refers back to the block it sits in is read and written
  // back without looping.
  const std::string selfNested =
      intcurveModel("subsetintcur", "curvature intcurve forward { ref 0 } I I");
  auto model = readModel(selfNested);
  ASSERT_TRUE(model);
  EXPECT_EQ(recordWords(writeModel(*model, kTypeWordSat | 700)), recordWords(selfNested));
}

}  // namespace
