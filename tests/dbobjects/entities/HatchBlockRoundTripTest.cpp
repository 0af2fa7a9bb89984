// A hatch kept in the extended data of the block reference that stands for it in files before
// R14: the items the extended-data filer makes, the whole hatch through that data, damaged
// data, and the read's pass that puts the hatch back in the reference's place.
#include <algorithm>
#include <functional>
#include <string>
#include "OldPolylineTestSupport.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbHatchAfterLoad.h"
#include "db/entities/hatches/OdDbHatchXDataFiler.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "tests/support/ErrorCode.h"

namespace {

std::vector<int> codesAfter(const OdResBuf* head) {
  std::vector<int> codes;
  for (const OdResBuf* item = head->next(); item; item = item->next())
    codes.push_back(item->restype());
  return codes;
}

// The kind is left at its default, which stands for a line here; the other edges of the loop set
// 2, 3 or 4.
OdDbHatchEdge lineEdge(double x0, double y0, double x1, double y1) {
  OdDbHatchEdge edge;
  edge.start.set(x0, y0);
  edge.end.set(x1, y1);
  return edge;
}

// A pattern hatch with a bulged polyline loop and an edge loop of every edge kind.
OdDbHatchPtr patternHatch() {
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  OdDbHatchImpl* impl = hatch->hatchImpl();
  impl->m_patternName = OdString(u"ANSI31");
  impl->m_patternType = 0;
  impl->m_patternScale = 2.0;
  impl->m_patternAngle = 0.25;
  impl->m_patternDouble = 1;
  impl->m_hatchStyle = 1;
  impl->m_elevation = 3.0;
  impl->m_associative = 0;
  OdHatchPatternLine line;
  line.angle = 0.5;
  line.offsetY = 3.0;
  line.dashes.append(1.0);
  line.dashes.append(-0.5);
  impl->m_patternLines.append(line);
  impl->m_seedPoints = {{1, 1}, {2, 2}};
  hatch->addPolylineBoundaryLoop(OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline,
                                 {{0, 0}, {10, 0}, {10, 10}}, {0.5, 0, 0});
  OdDbHatchEdge arc;
  arc.kind = 2;
  arc.center.set(5, 5);
  arc.radius = 1;
  arc.endAngle = OdaPI;
  OdDbHatchEdge ellipse = arc;
  ellipse.kind = 3;
  ellipse.majorAxis.set(2, 0);
  ellipse.ratio = 0.5;
  ellipse.counterClockwise = false;
  OdDbHatchEdge spline;
  spline.kind = 4;
  spline.degree = 2;
  spline.rational = true;
  // Three control points of degree 2 need 3 + 2 + 1 = 6 knots, and a rational spline needs one
  // weight per control point. Change these lists together.
  spline.knots = {0, 0, 0, 1, 1, 1};
  spline.controlPoints = {{0, 0}, {1, 2}, {2, 0}};
  spline.weights = {1, 0.5, 1};
  // The round-trip test picks edges by position, 2 for the ellipse and 3 for the spline, so this
  // order matters.
  hatch->addEdgeBoundaryLoop(0, {lineEdge(0, 0, 1, 0), arc, ellipse, spline});
  return hatch;
}

class HatchBlockRoundTripTest : public OldPolylineTest {};

TEST_F(HatchBlockRoundTripTest, TheFilerKeepsOneItemPerValueAndRefusesWhatDoesNotFit) {
  // The head is just an anchor: the writer adds its items after it, and a reader made from the
  // same head begins with the first of them.
  OdResBufPtr head = OdResBuf::newRb(5000);
  OdSmartPtr<HatchXDataFiler> writer = HatchXDataFiler::createObject(head.get());
  writer->wrPoint2d(OdGePoint2d(1, 2));
  writer->wrPoint2d(OdGePoint2d(3, 4));
  writer->wrString(OdString(u"left out"));
  // Like the string, this value makes no item. The codes below hold two 1070s, for the bool and
  // the 16-bit integer, and rdUInt8 later gives 0 instead of 7 without moving on.
  writer->wrUInt8(7);
  writer->wrBool(true);
  writer->wrInt16(-3);
  writer->wrInt32(70000);
  writer->wrDbHandle(OdDbHandle(0x2A));
  EXPECT_EQ(codesAfter(head.get()),
            (std::vector<int>{1040, 1040, 1040, 1040, 1070, 1070, 1071, 1005}));
  // A 64-bit integer is refused with an error instead of being dropped silently as the string is.
  EXPECT_EQ(codeOf([&] { writer->wrInt64(1); }), eNotApplicable);

  OdSmartPtr<HatchXDataFiler> reader = HatchXDataFiler::createObject(head.get());
  EXPECT_EQ(reader->rdPoint2d(), OdGePoint2d(1, 2));
  EXPECT_EQ(reader->rdPoint2d(), OdGePoint2d(3, 4));
  EXPECT_EQ(reader->rdString(), OdString());  // takes no item: reads stay in step
  EXPECT_EQ(reader->rdUInt8(), 0);
  EXPECT_TRUE(reader->rdBool());
  EXPECT_EQ(reader->rdInt16(), -3);
  // A 16-bit read also accepts a 1071 item and keeps what fits: 70000 - 65536 = 4464.
  EXPECT_EQ(reader->rdInt16(), OdInt16(4464));  // the low 16 bits of the 1071's 70000
  EXPECT_EQ(reader->rdDbHandle(), OdDbHandle(0x2A));
  EXPECT_EQ(codeOf([&] { reader->rdInt32(); }), eInvalidResBuf);  // at the end

  OdSmartPtr<HatchXDataFiler> wrongKind = HatchXDataFiler::createObject(head.get());
  wrongKind->rdDouble();
  EXPECT_EQ(codeOf([&] { wrongKind->rdBool(); }), eInvalidResBuf);  // a 1040 where a 1070 is due
  OdResBufPtr handle = OdResBuf::newRb(5000);
  handle->setNext(OdResBuf::newRb(1005, OdDbHandle(5)).get());
  // The item is a proper handle, but turning a handle into an object id takes a database, and this
  // filer was given none.
  EXPECT_EQ(codeOf([&] { HatchXDataFiler::createObject(handle.get())->rdSoftPointerId(); }),
            eNoDatabase);
}

TEST_F(HatchBlockRoundTripTest, EveryFieldLoopAndEdgeComesBackFromTheExtendedData) {
  OdDbHatchPtr source = patternHatch();
  OdResBufPtr data = source->hatchImpl()->buildHatchXdata(source.get());
  EXPECT_EQ(data->restype(), 1001);
  EXPECT_EQ(data->next()->getString(), OdString(u"HATCH"));
  EXPECT_EQ(data->last()->getString(), OdString(u"}"));

  OdDbHatchPtr back = OdDbHatch::createObject();
  ASSERT_TRUE(back->hatchImpl()->setFromHatchXdata(back.get(), data.get(), nullptr));
  const OdDbHatchImpl* a = source->hatchImpl();
  const OdDbHatchImpl* b = back->hatchImpl();
  EXPECT_FALSE(b->m_solidFill);
  EXPECT_EQ(b->m_patternName, a->m_patternName);
  EXPECT_EQ(b->m_patternType, 0);
  EXPECT_EQ(b->m_patternScale, 2.0);
  EXPECT_EQ(b->m_patternAngle, 0.25);
  EXPECT_EQ(b->m_patternDouble, 1);
  EXPECT_EQ(b->m_hatchStyle, 1);
  EXPECT_EQ(b->m_elevation, 3.0);
  EXPECT_EQ(b->m_seedPoints, a->m_seedPoints);
  ASSERT_EQ(b->m_patternLines.size(), 1u);
  EXPECT_EQ(b->m_patternLines[0].offsetY, 3.0);
  EXPECT_EQ(b->m_patternLines[0].dashes.size(), 2u);
  ASSERT_EQ(b->m_loops.size(), 2u);
  EXPECT_EQ(b->m_loops[0].vertices, a->m_loops[0].vertices);
  EXPECT_EQ(b->m_loops[0].bulges, a->m_loops[0].bulges);
  ASSERT_EQ(b->m_loops[1].edges.size(), 4u);
  const OdDbHatchEdge& ellipse = b->m_loops[1].edges[2];
  EXPECT_EQ(ellipse.kind, 3);
  EXPECT_FALSE(ellipse.counterClockwise);
  EXPECT_EQ(ellipse.ratio, 0.5);
  const OdDbHatchEdge& spline = b->m_loops[1].edges[3];
  EXPECT_EQ(spline.degree, 2);
  EXPECT_EQ(spline.weights, (std::vector<double>{1, 0.5, 1}));
  EXPECT_EQ(spline.knots.size(), 6u);
}

TEST_F(HatchBlockRoundTripTest, DamagedOrMisplacedDataRebuildsNothing) {
  OdDbHatchPtr solid = OdDbHatch::createObject();
  solid->hatchImpl()->m_solidFill = 1;
  solid->hatchImpl()->m_patternName = OdString(u"SOLID");
  // One seed point, and it is the last thing in the data before the closing brace; the first
  // damage case counts back from the end of the chain and relies on that.
  solid->hatchImpl()->m_seedPoints = {{1, 1}};
  solid->addPolylineBoundaryLoop(OdDbHatchLoop::kPolyline, {{0, 0}, {1, 0}, {1, 1}}, {});
  struct Case {
    const char* what;
    std::function<void(OdResBuf* data)> damage;
  };
  for (const Case& c : {
           Case{"a seed point without its third value",
                [](OdResBuf* data) {
                  // The chain ends x, y, 0 of the seed point and the closing brace.
                  OdResBuf* y = data;
                  while (y->next()->next()->next()) y = y->next();
                  // The loop stops where exactly two items follow, which is y with 0 and the brace
                  // behind it. Cutting here removes both, so the reader runs out of items in the
                  // middle of the point.
                  y->setNext(nullptr);
                }},
           Case{"a pattern type out of range",
                [](OdResBuf* data) {
                  for (OdResBuf* item = data; item; item = item->next())
                    if (item->restype() == 1000 && item->getString() == OdString(u"SOLID")) {
                      // The pattern type sits two items after the name, so this depends on the
                      // order in which buildHatchXdata writes them. 7 fits a 16-bit item, so the
                      // item's kind is still right and just its value is out of range.
                      item->next()->next()->setInt16(7);
                      return;
                    }
                }},
           Case{"the hatch data nested one level too deep",
                [](OdResBuf* data) {
                  OdResBufPtr brace = OdResBuf::newRb(1002, OdString(u"{"));
                  // The new brace takes over the rest of the chain before the head is pointed at
                  // it; the other way round the link to the rest would be lost. The chain becomes
                  // 1001, {, then the old items.
                  brace->setNext(data->next());
                  data->setNext(brace.get());
                }},
       }) {
    // Built anew for each case, since the damage changes the chain in place. The rebuild has to
    // return false for it; an exception would fail the test too.
    OdResBufPtr data = solid->hatchImpl()->buildHatchXdata(solid.get());
    c.damage(data.get());
    OdDbHatchPtr back = OdDbHatch::createObject();
    EXPECT_FALSE(back->hatchImpl()->setFromHatchXdata(back.get(), data.get(), nullptr)) << c.what;
  }
}

TEST_F(HatchBlockRoundTripTest, ReadingAnOldFileTurnsTheStandInReferenceBackIntoTheHatch) {
  OdDbHatchPtr source = patternHatch();
  const OdDbObjectId block = addBlock("HatchPieces");
  addLine(block, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  OdDbBlockReferencePtr reference = addReference(block);
  reference->setPosition(OdGePoint3d(10, 0, 0));
  reference->setColorIndex(3);
  reference->setXData(source->hatchImpl()->buildHatchXdata(source.get()).get());
  const OdDbObjectId referenceId = reference->selfId();
  // The id is kept and the pointer let go before the pass runs, because the pass puts another
  // object behind that id.
  reference.release();

  // 19 is below R14, so the pass converts; the call with 21 further down must leave its reference
  // alone.
  odDbHatchesConvertAfterLoad(m_db.get(), 19, nullptr);
  OdDbObjectPtr object = referenceId.openObject();
  auto* hatch = dynamic_cast<OdDbHatch*>(object.get());
  ASSERT_NE(hatch, nullptr) << "the hatch takes the reference's id";
  EXPECT_EQ(hatch->colorIndex(), 3);
  EXPECT_EQ(hatch->hatchImpl()->m_loops[0].vertices[1], OdGePoint2d(20, 0));  // moved with it
  int references = 0, hatches = 0;
  OdDbObjectPtr space = m_db->idOfModelSpaceBlock().openObject();
  for (OdDbBlockEntityIteratorPtr it =
           static_cast<OdDbBlockTableRecord*>(space.get())->newIterator();
       !it->done(); it->step()) {
    OdDbObjectPtr entity = it->entity(OdDb::kForRead, false);
    // A comparison adds 1 or 0. Counting both kinds shows that the hatch took the reference's
    // place in the space instead of being added beside it.
    references += dynamic_cast<OdDbBlockReference*>(entity.get()) != nullptr;
    hatches += dynamic_cast<OdDbHatch*>(entity.get()) != nullptr;
  }
  EXPECT_EQ(references, 0);
  EXPECT_EQ(hatches, 1);

  // Files from R14 on hold hatches of their own: a reference there stays what it is.
  OdDbBlockReferencePtr later = addReference(block);
  later->setXData(source->hatchImpl()->buildHatchXdata(source.get()).get());
  const OdDbObjectId laterId = later->selfId();
  later.release();
  odDbHatchesConvertAfterLoad(m_db.get(), 21, nullptr);
  EXPECT_NE(dynamic_cast<OdDbBlockReference*>(laterId.openObject().get()), nullptr);
}

// Codes and texts of a chain after its head, "code:text" for texts and "code" otherwise.
std::vector<std::string> itemsOf(const OdResBuf* head) {
  std::vector<std::string> items;
  // Begins with the head itself, unlike codesAfter, so the extended data of a reference yields
  // 1001:ACAD as its first entry. A null head gives an empty list.
  for (const OdResBuf* item = head; item; item = item->next()) {
    const int code = item->restype();
    // Handles and numbers are given by code alone, so expected lists need not know the handles,
    // which depend on the database.
    const bool text = code == 1000 || code == 1001 || code == 1002;
    items.push_back(std::to_string(code) + (text ? ":" + item->getString().toUtf8() : ""));
  }
  return items;
}

class HatchBlockReplacementTest : public OldPolylineTest {
 protected:
  // A circle of radius 5 around (20, 0) in model space.
  OdDbObjectId circle() {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenterPoint(OdGePoint3d(20, 0, 0));
    circle->setRadiusValue(5);
    appendToModelSpace(circle.get());
    return circle->selfId();
  }
  // An associative hatch in model space bounded by `boundary`.
  OdDbHatchPtr hatchOn(const OdDbObjectId& boundary, bool solid) {
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    // Appended before the loop is attached: the boundary records the hatch as a persistent reactor
    // by its id, and the hatch has that id from its place in the database.
    appendToModelSpace(hatch.get());
    OdDbHatchImpl* impl = hatch->hatchImpl();
    impl->m_solidFill = solid ? 1 : 0;
    impl->m_patternType = 1;
    impl->m_patternName = OdString(solid ? u"SOLID" : u"ANSI31");
    // A pattern hatch needs at least one pattern line to have anything to draw; this one repeats
    // at 45 degrees with a spacing of 1 across a circle 10 wide.
    if (!solid) {
      OdHatchPatternLine line;
      line.angle = OdaPI / 4;
      line.offsetY = 1.0;
      impl->m_patternLines.append(line);
    }
    impl->m_seedPoints = {{20, 0}};
    hatch->appendLoopFromObjects(OdDbHatchLoop::kExternal, {boundary});
    return hatch;
  }
  static std::string blockName(const OdDbBlockReference* reference) {
    OdDbObjectPtr block = reference->blockTableRecord().openObject();
    return static_cast<OdDbBlockTableRecord*>(block.get())->getName().toUtf8();
  }
  static int pieces(const OdDbBlockReference* reference) {
    OdDbObjectPtr block = reference->blockTableRecord().openObject();
    int count = 0;
    for (OdDbBlockEntityIteratorPtr it =
             static_cast<OdDbBlockTableRecord*>(block.get())->newIterator();
         !it->done(); it->step())
      ++count;
    return count;
  }
};

// A solid associative hatch saved for R13 stands as a reference to a "*U" block of its pieces
// whose data rebuilds it on reading: same loop, associative again with the same boundary.
TEST_F(HatchBlockReplacementTest, ASavedSolidHatchComesBackFromItsStandInReference) {
  const OdDbObjectId boundary = circle();
  OdDbHatchPtr hatch = hatchOn(boundary, true);
  hatch->setColorIndex(4);
  EXPECT_TRUE(boundary.openObject()->hasPersistentReactor(hatch->selfId()));
  OdDbObjectId id;
  // Set to true so that the check for false proves that the call writes it.
  bool exchange = true;
  // The reference comes back through the return value and id stays null; it is not in model space
  // until the test appends it.
  OdDbObjectPtr replacement = hatch->replacementForVersion(OdDb::vAC13, id, exchange);
  EXPECT_TRUE(id.isNull());
  EXPECT_FALSE(exchange);
  auto* reference = dynamic_cast<OdDbBlockReference*>(replacement.get());
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(blockName(reference).substr(0, 2), "*U");
  EXPECT_GT(pieces(reference), 0);
  EXPECT_EQ(reference->colorIndex(), 4);
  const std::vector<std::string> items = itemsOf(reference->xdataForApplication(u"ACAD").get());
  ASSERT_GT(items.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 3),
            (std::vector<std::string>{"1001:ACAD", "1002:{", "1000:R14_HATCH_DATA"}));
  EXPECT_EQ(items.back(), "1002:}");
  // Making the replacement also changes the database: the boundary no longer lists the hatch as
  // its reactor, although the hatch still exists at this point.
  EXPECT_FALSE(boundary.openObject()->hasPersistentReactor(hatch->selfId()));

  // The saved file holds the reference in the hatch's place.
  const std::vector<OdDbHatchEdge> edges = hatch->hatchImpl()->m_loops[0].edges;
  hatch->setErasedState(true);
  hatch.release();
  // The variable reference is a plain pointer to the object that replacement holds, so it has to
  // be appended and its id read before replacement is released.
  appendToModelSpace(reference);
  const OdDbObjectId referenceId = reference->selfId();
  replacement.release();
  odDbHatchesConvertAfterLoad(m_db.get(), OdDb::vAC13, nullptr);
  OdDbObjectPtr object = referenceId.openObject();
  auto* back = dynamic_cast<OdDbHatch*>(object.get());
  ASSERT_NE(back, nullptr);
  const OdDbHatchImpl* impl = back->hatchImpl();
  EXPECT_TRUE(impl->m_solidFill && impl->m_associative);
  ASSERT_EQ(impl->m_loops.size(), 1u);
  // The boundary handle in the data has been turned back into the id of the same circle, which
  // works because the circle is still in this database.
  EXPECT_EQ(impl->m_loops[0].sources, std::vector<OdDbObjectId>{boundary});
  ASSERT_EQ(impl->m_loops[0].edges.size(), edges.size());
  EXPECT_EQ(impl->m_loops[0].edges[0].center, edges[0].center);
  EXPECT_EQ(back->colorIndex(), 4);
}

// Pattern hatches leave their handles in their boundary's "ASC_BOUNDS" group, a second one inside
// the group the first made. Without round-trip saving the reference stands alone and the boundary
// is left as it was; from R14 on nothing is replaced.
TEST_F(HatchBlockReplacementTest, PatternHatchesLeaveBackReferencesOnlyWithRoundTripSaving) {
  const OdDbObjectId boundary = circle();
  OdDbHatchPtr first = hatchOn(boundary, false), second = hatchOn(boundary, false);
  OdDbObjectId id;
  bool exchange = true;
  EXPECT_TRUE(first->replacementForVersion(OdDb::vAC14, id, exchange).isNull());

  OdDbObjectPtr replacement = first->replacementForVersion(OdDb::vAC12, id, exchange);
  auto* reference = dynamic_cast<OdDbBlockReference*>(replacement.get());
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(blockName(reference).substr(0, 2), "*X");
  const std::vector<std::string> data = itemsOf(reference->xdataForApplication(u"ACAD").get());
  ASSERT_GT(data.size(), 3u);
  EXPECT_EQ(data[1], "1000:HATCH");
  EXPECT_NE(std::find(data.begin(), data.end(), "1000:ASC_BOUNDS"), data.end());
  // The returned reference is dropped at once; the call is made for what it writes to the
  // boundary.
  second->replacementForVersion(OdDb::vAC12, id, exchange);
  const std::vector<std::string> bounds =
      itemsOf(boundary.openObject()->xdataForApplication(u"ACAD").get());
  // One 1070 and two 1005 handles, one handle per hatch, inside a single pair of braces. A second
  // hatch that opened a group of its own would repeat ASC_BOUNDS.
  EXPECT_EQ(bounds, (std::vector<std::string>{"1001:ACAD", "1000:ASC_BOUNDS", "1002:{", "1070",
                                              "1005", "1005", "1002:}"}));

  m_host.setSAVEROUNDTRIP(0);
  // A fresh circle, because the first one already carries extended data and the null check below
  // would fail on it.
  const OdDbObjectId other = circle();
  OdDbHatchPtr plain = hatchOn(other, false);
  // Assigning here lets go of the earlier reference, so the plain pointer must be set again right
  // away, before it is used.
  replacement = plain->replacementForVersion(OdDb::vAC12, id, exchange);
  reference = dynamic_cast<OdDbBlockReference*>(replacement.get());
  ASSERT_NE(reference, nullptr);
  EXPECT_TRUE(reference->xdataForApplication(u"ACAD").isNull());
  EXPECT_TRUE(other.openObject()->xdataForApplication(u"ACAD").isNull());
  // The reactor stays here, unlike in the solid case saved with round-trip data, where making the
  // replacement took it away.
  EXPECT_TRUE(other.openObject()->hasPersistentReactor(plain->selfId()));
}

}  // namespace
