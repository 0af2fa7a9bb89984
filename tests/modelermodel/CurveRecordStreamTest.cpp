// The curve, transform, point and tolerant topology records in SAT and SAB form: each reads
// its fields, writes back the same words, and survives SAT -> SAB -> SAT.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include "CurveTestStreams.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/geometry/CurveEllipse.h"
#include "modeler/model/geometry/CurveStraight.h"
#include "modeler/model/topology/TolerantTopology.h"
#include "modeler/model/records/TransformRecord.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePolyline3d.h"

namespace {

using curvetest::InputOver;
using curvetest::outputFor;
using curvetest::satWords;

using MakeRecord = std::function<std::unique_ptr<ACIS::ENTITY>(ACIS::File*)>;

// Binds a record class to the common factory signature. A table row can then name the class while
// the file is supplied later, and the round trip can build two separate records from the same row.
template <class T>
MakeRecord maker() {
  return [](ACIS::File* file) { return std::make_unique<T>(file); };
}

// One row of a round-trip table. The version and the standard form go to both the input and the
// output streams, so a row describes one exact word layout, and typeName is the name the record
// gives for that same version.
struct RecordCase {
  const char* name;
  MakeRecord make;
  const char* typeName;
  int version;
  bool standardForm;
  std::string fields;    // the record's fields after its type name, pointers all $-1
  // Left empty, it means the fields must come back word for word. It is filled only where writing
  // changes a value, such as a normal of 0 0 4 written as 0 0 1.
  std::string expected;  // the SAT written back, when it differs
};

// Reads the fields, writes them as SAT, then as SAB, reads that back and writes SAT again.
void expectRecordRoundTrip(const RecordCase& c,
                           const std::function<void(ACIS::ENTITY&)>& check = nullptr) {
  // Several rows run through the same assertions, so the trace adds the row's name to a failure
  // message.
  SCOPED_TRACE(c.name);
  ACIS::File file;
  std::unique_ptr<ACIS::ENTITY> first = c.make(&file);
  EXPECT_EQ(first->typeName(c.version), c.typeName);
  InputOver in(c.fields, false, c.version, c.standardForm);
  first->readFields(*in);
  // With no other records in the text there is nothing to link to, so the pointers are resolved
  // straight after the fields are read.
  first->resolvePointers(false);
  // The check runs before the record is written, so it must leave the fields as they were read or
  // the comparison below will see its changes.
  if (check) check(*first);
  auto sat = outputFor(false, c.version);
  sat->setStandardForm(c.standardForm);
  first->writeFields(*sat);
  // Compared word by word, because the blanks and line breaks the writer chooses need not match
  // the test text.
  EXPECT_EQ(satWords(sat->bytes()), satWords(c.expected.empty() ? c.fields : c.expected));

  // The SAB is written from the first record, not from its SAT text, so both forms come from the
  // same values in memory.
  auto sab = outputFor(true, c.version);
  sab->setStandardForm(c.standardForm);
  first->writeFields(*sab);
  // Closes the binary record. The transform test below finds the record end tag as the last byte
  // after this call.
  sab->endRecord();
  // A fresh record, so whatever the second SAT contains must have come through the SAB bytes and
  // not from the first reading.
  std::unique_ptr<ACIS::ENTITY> second = c.make(&file);
  InputOver binary(sab->bytes(), true, c.version, c.standardForm);
  second->readFields(*binary);
  second->resolvePointers(false);
  if (check) check(*second);
  auto again = outputFor(false, c.version);
  again->setStandardForm(c.standardForm);
  second->writeFields(*again);
  // Here the bytes themselves must match, blanks included, since both texts come from the same
  // writer with the same settings.
  EXPECT_EQ(again->bytes(), sat->bytes());
}

TEST(CurveRecordStream, StraightRecords) {
  const RecordCase cases[] = {
      {"unbounded", maker<ACIS::Straight>(), "straight-curve", 21800, true,
       "$-1 -1 $-1 1 2 3 0 0 5 I I ", ""},
      {"bounded", maker<ACIS::Straight>(), "straight-curve", 21800, true,
       "$-1 -1 $-1 1 2 3 0 0 1 F -2 F 10.5 ", ""},
      {"no pattern below 700", maker<ACIS::Straight>(), "straight-curve", 600, true,
       "$-1 1 2 3 0 0 1 I I ", ""},
      {"no range below 106", maker<ACIS::Straight>(), "straight-curve", 105, true,
       "$-1 1 2 3 0 0 1 ", ""},
      {"extra integer without the standard form", maker<ACIS::Straight>(), "straight-curve", 21800,
       false, "$-1 -1 $-1 7 1 2 3 0 0 1 I I ", ""},
  };
  for (const RecordCase& c : cases) expectRecordRoundTrip(c);

  // The origin is (1, 2, 3) and the direction (0, 0, 5). Parameter 1 therefore gives z = 3 + 5 =
  // 8.
  expectRecordRoundTrip(cases[0], [](ACIS::ENTITY& record) {
    auto& straight = dynamic_cast<ACIS::Straight&>(record);
    EXPECT_EQ(straight.curveKind(), 0);
    const ACIS::CurveDef& def = *straight.definition();
    EXPECT_EQ(def.evalPoint(1.0), OdGePoint3d(1, 2, 8));  // the direction is not normalised
    EXPECT_EQ(def.startParam(), -HUGE_VAL);
    EXPECT_EQ(def.endParam(), HUGE_VAL);
    EXPECT_FALSE(def.isPeriodic());
    // The inverse divides by the direction's length as well: (13 - 3) / 5 = 2, not the distance
    // 10.
    EXPECT_NEAR(def.paramOf(OdGePoint3d(1, 2, 13)), 2.0, 1e-15);
    const std::unique_ptr<OdGeCurve3d> segment = def.createGeCurve(OdGeInterval());
    // An open straight asked for without bounds still gives a line segment, and its parameters
    // stay those of the definition.
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->type(), OdGe::kLineSeg3d);
    EXPECT_EQ(segment->evalPoint(1.0), OdGePoint3d(1, 2, 8));
  });
  expectRecordRoundTrip(cases[1], [](ACIS::ENTITY& record) {
    ACIS::CurveDef& def = *dynamic_cast<ACIS::Curve&>(record).definition();
    EXPECT_DOUBLE_EQ(def.startParam(), -2.0);
    EXPECT_DOUBLE_EQ(def.endParam(), 10.5);
    OdGeNurbCurve3d nurbs;
    // The requested part lies inside the range -2 to 10.5. With the unit direction its ends are at
    // z = 3 + 1 = 4 and z = 3 + 3 = 6.
    ASSERT_TRUE(def.toNurbs(nurbs, OdGeInterval(1.0, 3.0)));
    EXPECT_EQ(nurbs.evalPoint(nurbs.startParam()), OdGePoint3d(1, 2, 4));
    EXPECT_EQ(nurbs.evalPoint(nurbs.endParam()), OdGePoint3d(1, 2, 6));
    try {
      // A straight converts on request through toNurbs but has no cached form: asking for one
      // throws code 5. The failure after the call catches the case where nothing is thrown.
      def.cachedNurbs();
      ADD_FAILURE();
    } catch (const ACIS::ABException& e) {
      EXPECT_EQ(e.code(), 5);
    }
  });
}

// The layout follows the stream's version, not the one the record was read with. Read at 600 and
// written at 700, the record gains the two words "-1 $-1" after its first pointer.
TEST(CurveRecordStream, PatternPointerAppearsFromVersion700) {
  ACIS::File file;
  auto straight = std::make_unique<ACIS::Straight>(&file);
  InputOver in("$-1 1 2 3 0 0 1 I I ", false, 600);
  straight->readFields(*in);
  straight->resolvePointers(false);
  auto out = outputFor(false, 700);
  straight->writeFields(*out);
  EXPECT_EQ(satWords(out->bytes()), satWords("$-1 -1 $-1 1 2 3 0 0 1 I I "));
}

TEST(CurveRecordStream, EllipseRecords) {
  // The fields after the head are centre, normal, major axis, ratio of the minor to the major
  // radius, and range. The last row has a major axis of zero length and must still come back
  // unchanged.
  const RecordCase cases[] = {
      {"full ellipse", maker<ACIS::Ellipse>(), "ellipse-curve", 21800, true,
       "$-1 -1 $-1 1 1 0 0 0 1 2 0 0 0.5 I I ", ""},
      {"arc", maker<ACIS::Ellipse>(), "ellipse-curve", 700, true,
       "$-1 -1 $-1 0 0 0 0 0 1 3 0 0 1 F 0 F 1.5707963267948966 ", ""},
      {"normal written as a unit vector", maker<ACIS::Ellipse>(), "ellipse-curve", 21800, true,
       "$-1 -1 $-1 0 0 0 0 0 4 0 2 0 0.5 I I ", "$-1 -1 $-1 0 0 0 0 0 1 0 2 0 0.5 I I "},
      {"degenerate kept as read", maker<ACIS::Ellipse>(), "ellipse-curve", 21800, true,
       "$-1 -1 $-1 5 5 5 0 0 1 0 0 0 1 I I ", ""},
  };
  for (const RecordCase& c : cases) expectRecordRoundTrip(c);

  expectRecordRoundTrip(cases[0], [](ACIS::ENTITY& record) {
    auto& ellipse = dynamic_cast<ACIS::Ellipse&>(record);
    EXPECT_EQ(ellipse.curveKind(), 1);
    ACIS::CurveDef& def = *ellipse.definition();
    EXPECT_DOUBLE_EQ(def.startParam(), 0.0);
    EXPECT_DOUBLE_EQ(def.endParam(), Oda2PI);
    EXPECT_DOUBLE_EQ(def.period(), Oda2PI);
    EXPECT_TRUE(def.isPeriodic());
    // The centre is (1, 1, 0), the major axis (2, 0, 0) and the ratio 0.5, so the minor radius is
    // 1. A quarter turn reaches (1, 1 + 1, 0).
    EXPECT_NEAR(def.evalPoint(OdaPI2).distanceTo(OdGePoint3d(1, 2, 0)), 0.0, 1e-15);
    // This point is the centre minus the major axis, half a turn from the start.
    EXPECT_NEAR(def.paramOf(OdGePoint3d(-1, 1, 0)), OdaPI, 1e-10);
    // Unbounded: [0, 2π] through toNurbs, [-π, π] through the cached curve.
    OdGeNurbCurve3d nurbs;
    ASSERT_TRUE(def.toNurbs(nurbs, OdGeInterval()));
    EXPECT_DOUBLE_EQ(nurbs.startParam(), 0.0);
    EXPECT_DOUBLE_EQ(nurbs.endParam(), Oda2PI);
    const OdGeNurbCurve3d* cached = def.cachedNurbs();
    ASSERT_TRUE(cached);
    EXPECT_DOUBLE_EQ(cached->startParam(), -OdaPI);
    EXPECT_EQ(def.cachedNurbs(), cached);  // built once
    // The NURBS parameter need not equal the ellipse's angle between the ends, so the points are
    // tested against the ellipse's equation and not against evalPoint at the same t.
    for (double t : {0.3, 1.7, 4.0}) {
      const OdGePoint3d p = nurbs.evalPoint(t);
      const double x = (p.x - 1) / 2, y = (p.y - 1) / 1;
      EXPECT_NEAR(x * x + y * y, 1.0, 1e-13) << t;
    }
    const std::unique_ptr<OdGeCurve3d> arc = def.createGeCurve(OdGeInterval(0.5, 1.0));
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->type(), OdGe::kEllipArc3d);
    // The interval passed in becomes the arc's angles without rescaling.
    EXPECT_DOUBLE_EQ(static_cast<OdGeEllipArc3d&>(*arc).endAng(), 1.0);
  });
}

TEST(CurveRecordStream, TransformRecords) {
  // Nine matrix values come first, then the translation, the scale and three flag words. The scale
  // is a field of its own, so the first row has an identity matrix and still doubles lengths.
  const RecordCase cases[] = {
      {"identity scaled", maker<ACIS::Transform>(), "transform", 21800, true,
       "$-1 -1 1 0 0 0 1 0 0 0 1 0 0 0 2 no_rotate no_reflect no_shear ", ""},
      {"rotated and moved", maker<ACIS::Transform>(), "transform", 700, true,
       "$-1 -1 0 1 0 -1 0 0 0 0 1 10 20 30 1 rotate no_reflect no_shear ", ""},
  };
  for (const RecordCase& c : cases) expectRecordRoundTrip(c);
  expectRecordRoundTrip(cases[0], [](ACIS::ENTITY& record) {
    auto& t = dynamic_cast<ACIS::Transform&>(record);
    OdGeMatrix3d m;
    // Unlike matrix(), the combined matrix includes the scale: (1, 2, 3) becomes (2, 4, 6).
    t.combinedMatrix(m);
    EXPECT_EQ(OdGePoint3d(1, 2, 3).transformBy(m), OdGePoint3d(2, 4, 6));
  });

  // In SAB the fields after the head are one literal string of SAT text.
  ACIS::File file;
  auto t = std::make_unique<ACIS::Transform>(&file, OdGeMatrix3d(), 2.0, false, false, false);
  auto sab = outputFor(true, 21800);
  t->writeFields(*sab);
  sab->endRecord();
  const std::string& bytes = sab->bytes();
  // pointer (5 bytes), integer (5 bytes), then the literal tag.
  ASSERT_GT(bytes.size(), 11u);
  // The pointer takes bytes 0 to 4 and the integer bytes 5 to 9, which puts the tag at index 10. A
  // change to the record head moves it.
  EXPECT_EQ(static_cast<unsigned char>(bytes[10]), ACIS::kTagLiteral);
  EXPECT_EQ(static_cast<unsigned char>(bytes.back()), ACIS::kTagRecordEnd);
}

TEST(CurveRecordStream, TransformComposition) {
  ACIS::File file;
  auto t = std::make_unique<ACIS::Transform>(&file, OdGeMatrix3d(), 2.0, false, false, false);
  OdGeMatrix3d mirror;
  // Flips x only, so the result must be a reflection while its scale stays 2.
  mirror(0, 0) = -1.0;
  t->transformBy(mirror);
  EXPECT_DOUBLE_EQ(t->scale(), 2.0);  // re-extracted
  EXPECT_TRUE(t->reflects());
  const OdGeMatrix3d& m = t->matrix();
  // Each column must have length 1 after composing, which shows that the factor 2 went into the
  // scale and was not left in the matrix.
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c)), 1.0, 1e-15);
  OdGeMatrix3d combined;
  t->combinedMatrix(combined);
  // Mirror and scale together: x becomes 1 * -1 * 2 = -2, while y and z become 2.
  EXPECT_EQ(OdGePoint3d(1, 1, 1).transformBy(combined), OdGePoint3d(-2, 2, 2));
}

TEST(CurveRecordStream, PointRecords) {
  // Without the standard form the record holds one more number, so the same head is followed by
  // four values instead of three.
  const RecordCase cases[] = {
      {"standard form", maker<ACIS::Point>(), "point", 21800, true, "$-1 -1 $-1 1 2 3 ", ""},
      {"extra integer", maker<ACIS::Point>(), "point", 21800, false, "$-1 -1 $-1 1 2 3 4 ", ""},
      {"no pattern below 700", maker<ACIS::Point>(), "point", 400, true, "$-1 0.5 2 3 ", ""},
  };
  for (const RecordCase& c : cases) expectRecordRoundTrip(c);
}

TEST(CurveRecordStream, TolerantTopologyRecords) {
  // Edge fields: head, start, start param, end, end param, coedge, curve, sense, convexity.
  const std::string edge = "$-1 -1 $-1 $-1 0 $-1 1 $-1 $-1 forward @7 unknown ";
  // Coedge fields: head, next, previous, partner, edge, sense, loop, [owner tail], pcurve.
  const std::string coedge2180 = "$-1 -1 $-1 $-1 $-1 $-1 $-1 forward $-1 0 $-1 ";
  // The 21500 layout lacks the 0 that the 21800 layout has between the two pointers after the
  // sense. Using the wrong string would shift the words that follow.
  const std::string coedge2150 = "$-1 -1 $-1 $-1 $-1 $-1 $-1 forward $-1 $-1 ";
  const std::string vertex = "$-1 -1 $-1 $-1 2 $-1 ";
  // In the first row the integer after the tolerance is read as 77 but written as 21301, so the
  // value read is not kept. The checks below use rows 3, 4 and 5 by index.
  const RecordCase cases[] = {
      {"tedge 21500", maker<ACIS::Tedge>(), "tedge-edge", 21500, true, edge + "0.001 77 ",
       edge + "0.001 21301 "},
      {"tedge 21400", maker<ACIS::Tedge>(), "tedge-edge", 21400, true, edge + "0.001 ", ""},
      {"tvertex 21500", maker<ACIS::Tvertex>(), "tvertex-vertex", 21500, true,
       vertex + "0.5 0.25 0.125 ", ""},
      {"tvertex 21400", maker<ACIS::Tvertex>(), "tvertex-vertex", 21400, true, vertex + "0.01 ",
       ""},
      {"tcoedge without own curve", maker<ACIS::Tcoedge>(), "tcoedge-coedge", 21800, true,
       coedge2180 + "0 1 $-1 0 ", ""},
      {"tcoedge with own curve", maker<ACIS::Tcoedge>(), "tcoedge-coedge", 21800, true,
       coedge2180 + "0 1 $-1 1 straight 0 0 0 1 0 0 I I ", ""},
      {"tcoedge 21500", maker<ACIS::Tcoedge>(), "tcoedge-coedge", 21500, true,
       coedge2150 + "0.25 0.75 $-1 ", ""},
  };
  for (const RecordCase& c : cases) expectRecordRoundTrip(c);

  expectRecordRoundTrip(cases[3], [](ACIS::ENTITY& record) {
    auto& v = dynamic_cast<ACIS::Tvertex&>(record);
    // A 21400 vertex stores a single tolerance, and reading it fills all three values with 0.01.
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(v.toleranceValue(i), 0.01);
  });
  expectRecordRoundTrip(cases[4], [](ACIS::ENTITY& record) {
    auto& c = dynamic_cast<ACIS::Tcoedge&>(record);
    EXPECT_EQ(c.ownCurve().definitionName(21800), "null_curve");  // a stand-in
    EXPECT_DOUBLE_EQ(c.endParam(), 1.0);
  });
  expectRecordRoundTrip(cases[5], [](ACIS::ENTITY& record) {
    auto& c = dynamic_cast<ACIS::Tcoedge&>(record);
    EXPECT_EQ(c.ownCurve().definitionName(21800), "straight");
    // The curve inside the coedge starts at the origin with direction (1, 0, 0), so parameter 2
    // gives (2, 0, 0).
    EXPECT_EQ(c.ownCurve().evalPoint(2.0), OdGePoint3d(2, 0, 0));
  });

  // SAB carries the own curve whatever the flag: the stand-in is written by name.
  ACIS::File file;
  auto tc = std::make_unique<ACIS::Tcoedge>(&file);
  InputOver in(coedge2180 + "0 1 $-1 0 ", false, 21800);
  tc->readFields(*in);
  tc->resolvePointers(false);
  auto sab = outputFor(true, 21800);
  tc->writeFields(*sab);
  // The SAT input held only the flag 0 and no curve name, so the name found in the bytes was added
  // by the binary writer.
  EXPECT_NE(sab->bytes().find("null_curve"), std::string::npos);
}

TEST(CurveRecordStream, CurveDefinitionsByName) {
  ACIS::File file;
  // The calls below share this stream and each carries on where the last one stopped, so the order
  // of the words must match the order of the calls. The mixed case of the first name shows that
  // case is ignored.
  InputOver in(
      "NULL_Curve straight 1 1 1 0 1 0 I I ellipse 0 0 0 0 0 1 1 0 0 1 I I "
      "intcurve bogus ",
      false, 21800);
  const std::unique_ptr<ACIS::CurveDef> null = ACIS::curveDefinitionByName(&file, *in);
  EXPECT_EQ(null->definitionName(21800), "null_curve");
  EXPECT_EQ(null->startPoint(), OdGePoint3d());
  EXPECT_EQ(null->endPoint(), OdGePoint3d());
  EXPECT_EQ(ACIS::curveDefinitionByName(&file, *in)->definitionName(0), "straight");
  EXPECT_EQ(ACIS::curveDefinitionByName(&file, *in)->definitionName(0), "ellipse");
  // The order of the codes matters: the second call continues in the same stream from where the
  // first exception left it.
  for (int code : {2, 6}) {  // an intersection curve with a bad sense, then an unknown name
    try {
      ACIS::curveDefinitionByName(&file, *in);
      ADD_FAILURE();
    } catch (const ACIS::ABException& e) {
      EXPECT_EQ(e.code(), code);
    }
  }
}

TEST(CurveRecordStream, CurveRecordsFromGeCurves) {
  ACIS::File file;
  // A circle has no kind of its own and becomes an ellipse record. Parameter 0 lies at the centre
  // plus the radius along x: 1 + 2 = 3.
  const OdGeCircArc3d circle(OdGePoint3d(1, 0, 0), OdGeVector3d::kZAxis, 2.0);
  ACIS::Curve* c = ACIS::makeCurveRecord(&file, circle);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->curveKind(), 1);
  EXPECT_NEAR(c->definition()->evalPoint(0.0).distanceTo(OdGePoint3d(3, 0, 0)), 0.0, 1e-15);
  ACIS::Curve* s =
      ACIS::makeCurveRecord(&file, OdGeLineSeg3d(OdGePoint3d(1, 1, 1), OdGePoint3d(4, 5, 1)));
  EXPECT_EQ(s->curveKind(), 0);
  // The whole vector between the end points, (3, 4, 0), serves as the direction, so parameter 1 is
  // the segment's end.
  EXPECT_EQ(s->definition()->evalPoint(1.0), OdGePoint3d(4, 5, 1));
  // makeCurveRecord enters its record in the file: two calls have given two records, and the test
  // holds only plain pointers to them.
  EXPECT_EQ(file.recordCount(), 2);
  // A NURBS curve becomes an intersection curve whose exact subtype holds it as its
  // approximation.
  ACIS::Curve* n = ACIS::makeCurveRecord(
      &file, OdGeNurbCurve3d(OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 4))));
  EXPECT_EQ(n->curveKind(), 2);
  OdGeNurbCurve3d back;
  ASSERT_TRUE(n->definition()->toNurbs(back, OdGeInterval()));
  EXPECT_LT(back.evalPoint(back.endParam()).distanceTo(OdGePoint3d(0, 0, 4)), 1e-12);
  try {
    // A polyline is not among the curves that can become a record, and the call throws instead of
    // returning null.
    ACIS::makeCurveRecord(&file, OdGePolyline3d());
    ADD_FAILURE();
  } catch (const ACIS::ABException& e) {
    EXPECT_EQ(e.code(), 2);
  }
}

TEST(CurveRecordStream, ReversedGeCurvesRunTheOtherWay) {
  OdGeLineSeg3d line(OdGePoint3d(1, 0, 0), OdGeVector3d(2, 0, 0));
  line.setInterval(OdGeInterval(0.0, 3.0));
  // Both points are taken first because the reversal changes the line in place. They are (1, 0, 0)
  // and (1 + 3 * 2, 0, 0) = (7, 0, 0).
  const OdGePoint3d start = line.evalPoint(0.0), end = line.evalPoint(3.0);
  ACIS::reverseGeLine(line);
  OdGeInterval interval;
  line.getInterval(interval);
  // Reversing negates the parameters: 0 to 3 becomes -3 to 0, and the point once at t is now at
  // -t. The old end at 3 is therefore found at -3.
  EXPECT_DOUBLE_EQ(interval.lowerBound(), -3.0);
  EXPECT_EQ(line.evalPoint(-3.0), end);
  EXPECT_EQ(line.evalPoint(0.0), start);

  OdGeEllipArc3d e(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 2.0, 1.0, 0.2, 1.1);
  const OdGePoint3d a = e.evalPoint(0.2), b = e.evalPoint(1.1);
  ACIS::reverseGeEllipse(e);
  // The same rule holds for angles: 0.2 to 1.1 becomes -1.1 to -0.2, so the arc now starts at its
  // former end.
  EXPECT_DOUBLE_EQ(e.startAng(), -1.1);
  EXPECT_NEAR(e.evalPoint(-1.1).distanceTo(b), 0.0, 1e-15);
  EXPECT_NEAR(e.evalPoint(-0.2).distanceTo(a), 0.0, 1e-15);
}

}  // namespace
