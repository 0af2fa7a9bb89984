// The extents memo a picture holds while it draws: the fast extents of a drawing's entities that
// drew text or took many primitives or points are measured once, and only those, only on the
// memo's thread, only while it lives; while it lives, wide polylines are measured by the outline
// the picture draws.
#include <memory>
#include <thread>
#include <vector>
#include "DbDatabaseTestSupport.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiModule.h"
#include "gi/metafile/OdGiStoredPolyline.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdRxDictionary.h"
#include "tests/support/QuietFontServices.h"

namespace {

// Strings measure one unit a character wide and one tall (or as nothing at all).
class UnitFonts : public KxQuietFontServices {
 public:
  bool measureNothing = false;
  void measureTextBox(OdGiContext&, const OdGiTextStyle&, const OdChar*, OdInt32 length, OdUInt32,
                      OdGePoint3d& minPoint, OdGePoint3d& maxPoint, OdGePoint3d* end) override {
    const double width = measureNothing ? 0.0 : length;
    minPoint.set(0, 0, 0);
    maxPoint.set(width, measureNothing ? 0.0 : 1.0, 0);
    if (end) end->set(width, 0, 0);
  }
};

// A line class of its own that draws a label (or, without one, a polyline) at x = `at` and
// counts how often it was drawn.
class KxCountedLabel : public OdDbLine {
 public:
  KxCountedLabel() : OdDbLine(new OdDbLineImpl) {}
  OdString label;
  double at = 0.0;
  // Without a label: this many polylines of this many points each.
  int polylines = 1;
  int points = 2;
  mutable int draws = 0;
  bool drawInWorldImpl(OdGiWorldDraw* draw) const override {
    ++draws;
    if (label.isEmpty()) {
      std::vector<OdGePoint3d> vertices;
      for (int i = 0; i < points; ++i) vertices.emplace_back(at + i, i % 2, 0);
      for (int i = 0; i < polylines; ++i)
        draw->worldGeometry().drawPolyline(OdInt32(vertices.size()), vertices.data());
      return true;
    }
    OdGiTextStyle style;
    style.setTextSize(1.0);
    draw->worldGeometry().drawText(OdGePoint3d(at, 0, 0), OdGeVector3d::kZAxis,
                                   OdGeVector3d::kXAxis, label.c_str(), label.getLength(), true,
                                   &style);
    return true;
  }
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override {
    return OdDbEntity::computeGeometricExtents(extents);
  }
};
using KxCountedLabelPtr = OdSmartPtr<KxCountedLabel>;

class PictureMemoTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    odrxPutService(OdString(u"OdDbFontServices"), &m_fonts);
    m_db = newDatabase();
  }
  void TearDown() override {
    m_db.release();
    odrxRemoveService(OdString(u"OdDbFontServices"));
    DbDatabaseTest::TearDown();
  }
  KxCountedLabelPtr addLabel(const char16_t* label, double at, bool resident = true) {
    KxCountedLabelPtr entity(new KxCountedLabel(), kOdRxObjAttach);
    entity->label = OdString(label);
    entity->at = at;
    if (resident) m_db->addObjectWithOwner(entity.get(), m_db->idOfModelSpaceBlock());
    return entity;
  }
  static OdGeExtents3d extentsOf(const OdDbEntity& entity, OdResult expected = eOk) {
    OdGeExtents3d extents;
    EXPECT_EQ(entity.geometricExtents(extents), expected);
    return extents;
  }

  OdStaticRxObject<UnitFonts> m_fonts;
  OdDbDatabasePtr m_db;
};

}  // namespace

TEST_F(PictureMemoTest, OnlyTextOfTheMemosDrawingIsMeasuredOnceAndAnswersAsBefore) {
  const KxCountedLabelPtr label = addLabel(u"Room", 10.0);
  const KxCountedLabelPtr line = addLabel(u"", 20.0);
  const KxCountedLabelPtr loose = addLabel(u"Loose", 0.0, false);
  const OdGeExtents3d unmemoised = extentsOf(*label);
  EXPECT_EQ(unmemoised.minPoint(), OdGePoint3d(10, 0, 0));
  EXPECT_EQ(unmemoised.maxPoint(), OdGePoint3d(14, 1, 0));
  label->draws = line->draws = loose->draws = 0;
  {
    OdDbPictureMemo memo(m_db.get());
    for (int pass = 0; pass < 3; ++pass) {
      const OdGeExtents3d memoised = extentsOf(*label);
      EXPECT_EQ(memoised.minPoint(), unmemoised.minPoint());
      EXPECT_EQ(memoised.maxPoint(), unmemoised.maxPoint());
      extentsOf(*line);
      extentsOf(*loose);
    }
    EXPECT_EQ(label->draws, 1) << "a text of the drawing";
    EXPECT_EQ(line->draws, 3) << "cheap to measure: not kept";
    EXPECT_EQ(loose->draws, 3) << "not in a drawing: no id to know it by";
    EXPECT_EQ(memo.size(), 1u);

    // A second drawing's texts, and other threads, are not served by this memo.
    const OdDbDatabasePtr other = newDatabase();
    KxCountedLabelPtr stranger(new KxCountedLabel(), kOdRxObjAttach);
    stranger->label = OdString(u"Elsewhere");
    other->addObjectWithOwner(stranger.get(), other->idOfModelSpaceBlock());
    extentsOf(*stranger);
    extentsOf(*stranger);
    EXPECT_EQ(stranger->draws, 2);
    std::thread([&] { extentsOf(*label); }).join();
    EXPECT_EQ(label->draws, 2);
    stranger.release();
  }
  extentsOf(*label);
  EXPECT_EQ(label->draws, 3) << "the memo forgets at its end";
}

// Not only text: what takes many primitives or points to measure (a surface's wires, a sampled
// spline) is measured once too; a line or a short polyline is measured again.
TEST_F(PictureMemoTest, WhatTakesManyPrimitivesOrPointsIsMeasuredOnce) {
  struct Case {
    int polylines, points;
    int draws;  // in three measures
  };
  for (const Case& c : {Case{1, 2, 3}, Case{2, 10, 3}, Case{40, 2, 1}, Case{1, 200, 1}}) {
    SCOPED_TRACE(testing::Message() << c.polylines << " polylines of " << c.points << " points");
    const KxCountedLabelPtr shape = addLabel(u"", 5.0);
    shape->polylines = c.polylines;
    shape->points = c.points;
    const OdGeExtents3d unmemoised = extentsOf(*shape);
    shape->draws = 0;
    OdDbPictureMemo memo(m_db.get());
    for (int pass = 0; pass < 3; ++pass) {
      const OdGeExtents3d measured = extentsOf(*shape);
      EXPECT_EQ(measured.minPoint(), unmemoised.minPoint());
      EXPECT_EQ(measured.maxPoint(), unmemoised.maxPoint());
    }
    EXPECT_EQ(shape->draws, c.draws);
  }
}

// A block's draw done lets go of what its measuring read back and of those entities' boxes;
// a text held for no block keeps its box.
TEST_F(PictureMemoTest, ABlocksDrawDoneForgetsTheBoxesOfTheEntitiesHeldForIt) {
  const KxCountedLabelPtr held = addLabel(u"Held", 0.0);
  const KxCountedLabelPtr other = addLabel(u"Other", 10.0);
  OdDbPictureMemo memo(m_db.get());
  extentsOf(*held);
  extentsOf(*other);
  ASSERT_EQ(memo.size(), 2u);
  const OdDbStub* record = m_db->idOfModelSpaceBlock().stub();
  memo.holdReadBack(record, {OdSmartPtr<OdDbObject>(held.get())});
  EXPECT_EQ(memo.readBackHeld(), 1u);
  memo.letGoReadBack(record);
  EXPECT_EQ(memo.readBackHeld(), 0u);
  EXPECT_EQ(memo.size(), 1u);
  held->draws = other->draws = 0;
  extentsOf(*held);
  extentsOf(*other);
  EXPECT_EQ(held->draws, 1) << "measured again";
  EXPECT_EQ(other->draws, 0) << "still kept";
}

// Once an anonymous block is measured its texts' boxes go: the block's box, which the memo
// keeps, is what is asked again. A named block's texts keep theirs.
TEST_F(PictureMemoTest, AnAnonymousBlocksTextBoxesGoOnceTheBlockIsMeasured) {
  const auto addBlockWithLabel = [&](const char16_t* name, const char16_t* text) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(OdString(name));
    OdDbObjectId id;
    {
      OdDbObjectPtr table = m_db->idOfBlockTable().openObject(OdDb::kForWrite);
      id = OdDbBlockTable::cast(table.get())->addRecord(record.get());
    }
    KxCountedLabelPtr label(new KxCountedLabel(), kOdRxObjAttach);
    label->label = OdString(text);
    OdDbObjectPtr block = id.openObject(OdDb::kForWrite);
    OdDbBlockTableRecord::cast(block.get())->appendOdDbEntity(label.get());
    return std::pair{id, label};
  };
  const auto [anonymous, inAnonymous] = addBlockWithLabel(u"*U", u"Tag");
  const auto [named, inNamed] = addBlockWithLabel(u"Door", u"Tag");
  const auto measure = [](const OdDbObjectId& id) {
    OdDbObjectPtr record = id.openObject(OdDb::kForRead);
    OdGeExtents3d box;
    EXPECT_EQ(OdDbBlockTableRecord::cast(record.get())->geometricExtents(box), eOk);
    EXPECT_EQ(box.maxPoint(), OdGePoint3d(3, 1, 0));
  };
  OdDbPictureMemo memo(m_db.get());
  for (int pass = 0; pass < 2; ++pass) {
    measure(anonymous);
    measure(named);
  }
  EXPECT_EQ(memo.blockCount(), 2u);
  EXPECT_EQ(memo.size(), 1u) << "the named block's text only";
  EXPECT_EQ(inAnonymous->draws, 1);
  EXPECT_EQ(inNamed->draws, 1);
  inAnonymous->draws = inNamed->draws = 0;
  extentsOf(*inAnonymous);
  extentsOf(*inNamed);
  EXPECT_EQ(inAnonymous->draws, 1) << "measured again on its own";
  EXPECT_EQ(inNamed->draws, 0);
}

TEST_F(PictureMemoTest, TextThatMeasuresNothingIsKeptAsNothing) {
  const KxCountedLabelPtr blank = addLabel(u" ", 0.0);
  m_fonts.measureNothing = true;
  OdDbPictureMemo memo(m_db.get());
  extentsOf(*blank, eNullExtents);
  extentsOf(*blank, eNullExtents);
  EXPECT_EQ(blank->draws, 1);
}

TEST_F(PictureMemoTest, TheStandardTextStyleIsFoundOnceForTheMemosDrawingOnly) {
  const OdDbObjectId standard = m_db->idOfStandardTextStyle();
  ASSERT_FALSE(standard.isNull());
  const OdDbDatabasePtr other = newDatabase();
  OdDbPictureMemo memo(m_db.get());
  EXPECT_TRUE(memo.standardTextStyle().isNull());
  EXPECT_EQ(m_db->idOfStandardTextStyle(), standard);
  EXPECT_EQ(memo.standardTextStyle(), standard);
  EXPECT_EQ(m_db->idOfStandardTextStyle(), standard);
  EXPECT_NE(other->idOfStandardTextStyle(), standard);
  EXPECT_EQ(memo.standardTextStyle(), standard);
}

// What measuring made is kept within the memo's budget; alone, anything is kept, however big.
TEST_F(PictureMemoTest, MadeThingsAreKeptWithinTheBudgetOrAlone) {
  struct KxSized : OdDbPictureMemo::Made {
    explicit KxSized(std::size_t size) : size(size) {}
    std::size_t bytes() const override { return size; }
    std::size_t size;
  };
  constexpr std::size_t budget = OdDbPictureMemo::kMadeBudget;
  const KxCountedLabelPtr huge = addLabel(u"a", 0.0), half = addLabel(u"b", 1.0),
                          rest = addLabel(u"c", 2.0), over = addLabel(u"d", 3.0);
  OdDbPictureMemo memo(m_db.get());
  memo.keepMade(*huge, std::make_unique<KxSized>(3 * budget));
  memo.keepMade(*half, std::make_unique<KxSized>(budget / 2));
  EXPECT_EQ(memo.madeCount(), 1u) << "nothing more beside what is over the budget";
  EXPECT_NE(memo.takeMade(*huge), nullptr);
  EXPECT_EQ(memo.takeMade(*huge), nullptr) << "taken once";
  memo.keepMade(*half, std::make_unique<KxSized>(budget / 2));
  memo.keepMade(*rest, std::make_unique<KxSized>(budget / 2));
  memo.keepMade(*over, std::make_unique<KxSized>(1));
  EXPECT_EQ(memo.madeCount(), 2u);
  EXPECT_EQ(memo.takeMade(*over), nullptr);
  EXPECT_NE(memo.takeMade(*half), nullptr);
  memo.keepMade(*over, std::make_unique<KxSized>(1));
  EXPECT_NE(memo.takeMade(*over), nullptr) << "room again once taken";
}

namespace {

// A line class of its own that draws a polyline two units wide from (0, 0) to (10, 0).
class KxWidePolyline : public OdDbLine {
 public:
  KxWidePolyline() : OdDbLine(new OdDbLineImpl) {}
  bool drawInWorldImpl(OdGiWorldDraw* draw) const override {
    OdGiRPlPlineProc pline;
    OdGiRPlPlineProc::Segment first, last;
    first.start = OdGePoint2d(0, 0);
    first.end = last.start = OdGePoint2d(10, 0);
    pline.segments = {first, last};
    pline.constantWidth = 2.0;
    draw->worldGeometry().drawPline(pline);
    return true;
  }
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override {
    return OdDbEntity::computeGeometricExtents(extents);
  }
};

// Zoomed to its centre line alone, a picture would cut a wide polyline's edges off.
TEST_F(PictureMemoTest, APictureMeasuresAWidePolylineByItsOutline) {
  // The outline is measured by the geometry pipeline's extents accumulator.
  odLoadGiModule();
  struct Release {
    ~Release() { odReleaseGiModule(); }
  } release;
  OdSmartPtr<KxWidePolyline> wide(new KxWidePolyline(), kOdRxObjAttach);
  m_db->addObjectWithOwner(wide.get(), m_db->idOfModelSpaceBlock());
  EXPECT_DOUBLE_EQ(extentsOf(*wide).maxPoint().y, 0.0) << "its geometric extents: the centre line";
  OdDbPictureMemo memo(m_db.get());
  const OdGeExtents3d drawn = extentsOf(*wide);
  EXPECT_DOUBLE_EQ(drawn.minPoint().y, -1.0);
  EXPECT_DOUBLE_EQ(drawn.maxPoint().y, 1.0);
}

}  // namespace
