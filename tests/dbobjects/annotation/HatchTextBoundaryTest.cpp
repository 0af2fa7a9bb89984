// Hatch loops made from texts, multiline texts, dimensions and block references with attributes:
// the boxes those give (without fonts a character measures its height by its height).
#include <algorithm>
#include <cmath>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/annotation/text/OdDbText.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

namespace {

using Box = std::vector<OdGePoint2d>;  // the starts of a loop's line edges, in order

class HatchTextBoundary : public AnnotationDrawingTest {
 protected:
  void SetUp() override {
    AnnotationDrawingTest::SetUp();
    m_hatch = OdDbHatch::createObject();
    append(m_db->idOfModelSpaceBlock(), m_hatch.get());
  }
  void TearDown() override {
    m_hatch.release();
    AnnotationDrawingTest::TearDown();
  }

  OdDbObjectId append(const OdDbObjectId& block, OdDbEntity* entity) {
    entity->applyDatabaseCurrentProperties(m_db.get());
    return OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite).get())
        ->appendOdDbEntity(entity);
  }
  OdDbObjectId newBlock(const char16_t* name) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    return OdDbBlockTable::cast(m_db->idOfBlockTable().openObject(OdDb::kForWrite).get())
        ->add(block.get());
  }
  template <class T>
  OdSmartPtr<T> text(const char16_t* string, OdGePoint3d position, double height,
                     double rotation = 0.0) {
    OdSmartPtr<T> text = T::createObject();
    text->storeTextString(string);
    text->storePosition(position);
    text->storeHeight(height);
    text->storeRotation(rotation);
    return text;
  }
  OdDbObjectId line(const OdDbObjectId& block, OdGePoint3d a, OdGePoint3d b) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(a);
    line->setEndPointValue(b);
    return append(block, line.get());
  }
  OdDbMTextPtr mtext(const char16_t* contents, OdGePoint3d location, double height) {
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setLocation(location);
    text->setTextHeight(height);
    text->setContents(contents);
    text->setAttachment(OdDbMText::kBottomLeft);
    return text;
  }

  // The loop appended last, as the starts of its edges (all line edges, each ending where the
  // next starts).
  Box lastLoop() const {
    const std::vector<OdDbHatchEdge>& edges = m_hatch->boundaryLoopEdges(m_hatch->numLoops() - 1);
    Box starts;
    for (const OdDbHatchEdge& edge : edges) {
      EXPECT_EQ(edge.kind, 1);
      starts.push_back(edge.start);
    }
    return starts;
  }
  OdInt32 lastKind() const { return m_hatch->boundaryLoopKind(m_hatch->numLoops() - 1); }

  OdDbHatchPtr m_hatch;
};

::testing::AssertionResult sameBox(const Box& actual, const Box& expected) {
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " edges, not " << expected.size();
  for (std::size_t i = 0; i < actual.size(); ++i)
    if (!actual[i].isEqualTo(expected[i], OdGeTol(1e-9)))
      return ::testing::AssertionFailure()
             << "edge " << i << " starts at (" << actual[i].x << ", " << actual[i].y << ")";
  return ::testing::AssertionSuccess();
}

// "AB" 3 high is 6 wide: a third of the height (1) around it, turned with the text.
TEST_F(HatchTextBoundary, ATextGivesItsBoxWidenedByAThirdOfItsHeightAndMarksTheLoop) {
  const struct {
    double rotation;
    Box box;
  } cases[] = {
      {0.0, {{9, 19}, {9, 24}, {17, 24}, {17, 19}}},
      {OdaPI / 2, {{11, 19}, {6, 19}, {6, 27}, {11, 27}}},
  };
  for (const auto& c : cases) {
    OdDbTextPtr label = text<OdDbText>(u"AB", OdGePoint3d(10, 20, 0), 3.0, c.rotation);
    append(m_db->idOfModelSpaceBlock(), label.get());
    m_hatch->appendLoopFromObjects(OdDbHatchLoop::kExternal, {label->selfId()});
    EXPECT_TRUE(sameBox(lastLoop(), c.box)) << c.rotation;
    EXPECT_EQ(lastKind(), OdDbHatchLoop::kExternal | OdDbHatchLoop::kTextbox);
  }

  // Only the first object makes a text box.
  OdDbTextPtr label = text<OdDbText>(u"AB", OdGePoint3d(10, 20, 0), 3.0);
  append(m_db->idOfModelSpaceBlock(), label.get());
  const OdDbObjectId first = line(m_db->idOfModelSpaceBlock(), {0, 0, 0}, {1, 0, 0});
  m_hatch->appendLoopFromObjects(0, {first, label->selfId()});
  EXPECT_EQ(lastKind(), 0);
  EXPECT_EQ(lastLoop().size(), 5u);
}

// A multiline text gives its laid-out box grown by a quarter of its height on every side.
TEST_F(HatchTextBoundary, AMultilineTextGivesItsBoxGrownByAQuarterOfItsHeight) {
  OdDbMTextPtr note = mtext(u"ABCD", OdGePoint3d(0, 0, 0), 2.0);
  append(m_db->idOfModelSpaceBlock(), note.get());
  OdGePoint3d tight[4];
  note->boxCorners(tight, 0.0, 0.0);
  m_hatch->appendLoopFromObjects(0, {note->selfId()});
  const Box box = lastLoop();
  ASSERT_EQ(box.size(), 4u);
  EXPECT_EQ(lastKind(), OdDbHatchLoop::kTextbox);
  // Top left, top right, bottom right, bottom left.
  EXPECT_TRUE(box[0].isEqualTo(OdGePoint2d(tight[0].x - 0.5, tight[0].y + 0.5), OdGeTol(1e-9)));
  EXPECT_TRUE(box[2].isEqualTo(OdGePoint2d(tight[3].x + 0.5, tight[3].y - 0.5), OdGeTol(1e-9)));
  EXPECT_GT(box[1].x, box[0].x);
  EXPECT_LT(box[3].y, box[0].y);
}

// A block of two lines and an attribute definition, inserted with one attribute: the lines and
// the attribute's box; the definition gives nothing.
TEST_F(HatchTextBoundary, ABlockReferenceGivesItsEntitiesAndItsAttributesBoxesButNoDefinition) {
  const OdDbObjectId block = newBlock(u"TAGGED");
  line(block, {0, 0, 0}, {10, 0, 0});
  line(block, {10, 0, 0}, {10, 10, 0});
  OdDbAttributeDefinitionPtr definition =
      text<OdDbAttributeDefinition>(u"DEF", OdGePoint3d(50, 50, 0), 1.0);
  definition->storeTag(u"TAG");
  append(block, definition.get());

  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(block);
  reference->setPosition(OdGePoint3d(100, 0, 0));
  append(m_db->idOfModelSpaceBlock(), reference.get());
  OdDbAttributePtr attribute = text<OdDbAttribute>(u"V", OdGePoint3d(102, 2, 0), 3.0);
  attribute->storeTag(u"TAG");
  reference->appendAttribute(attribute.get());

  m_hatch->appendLoopFromObjects(0, {reference->selfId()});
  EXPECT_TRUE(sameBox(lastLoop(), {{100, 0}, {110, 0}, {101, 1}, {101, 6}, {106, 6}, {106, 1}}));
  EXPECT_EQ(lastKind(), 0);
}

// A dimension gives the boxes of the multiline texts of the block it shows, nothing of its lines.
TEST_F(HatchTextBoundary, ADimensionGivesOnlyTheBoxesOfItsTexts) {
  const OdDbObjectId block = newBlock(u"*D");
  line(block, {0, 0, 0}, {20, 0, 0});
  OdDbMTextPtr measure = mtext(u"20", OdGePoint3d(8, 1, 0), 2.0);
  append(block, measure.get());
  OdGePoint3d tight[4];
  measure->boxCorners(tight, 0.5, 0.5);

  OdDbRotatedDimensionPtr dimension = OdDbRotatedDimension::createObject();
  static_cast<OdDbDimensionImpl*>(OdDbObjectImpl::getImpl(dimension.get()))->m_blockId = block;
  append(m_db->idOfModelSpaceBlock(), dimension.get());
  m_hatch->appendLoopFromObjects(0, {dimension->selfId()});
  EXPECT_TRUE(sameBox(lastLoop(), {{tight[0].x, tight[0].y},
                                   {tight[1].x, tight[1].y},
                                   {tight[3].x, tight[3].y},
                                   {tight[2].x, tight[2].y}}));
  EXPECT_EQ(lastKind(), 0);
}

}  // namespace
