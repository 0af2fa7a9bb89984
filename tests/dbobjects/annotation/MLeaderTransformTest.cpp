// A multileader under a matrix (moved, turned, scaled, mirrored), its extents, and its parts by
// selection marker.
#include <cmath>
#include "AnnotationTestSupport.h"
#include "MLeaderTestSupport.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdRxDictionary.h"

namespace {

class MLeaderTransform : public AnnotationDrawingTest {
 protected:
  void SetUp() override {
    AnnotationDrawingTest::SetUp();
    odrxPutService(OdString(u"OdDbFontServices"), &m_fonts);
  }
  void TearDown() override {
    odrxRemoveService(OdString(u"OdDbFontServices"));
    AnnotationDrawingTest::TearDown();
  }
  OdStaticRxObject<MonospaceTestFonts> m_fonts;

  // The shared text multileader with the text "NOTE", its plane's axes and the entity's
  // dog-leg length set.
  OdDbMLeaderPtr textMLeader() {
    OdDbMLeaderPtr mleader = appendTextMLeader(m_db.get());
    OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
    impl->m_doglegLength = 2.0;
    impl->m_context.planeXAxis = OdGeVector3d::kXAxis;
    impl->m_context.planeYAxis = OdGeVector3d::kYAxis;
    impl->m_context.text->contents = u"NOTE";
    return mleader;
  }
  void setMirrorText(bool on) { OdDbDatabaseImpl::getImpl(m_db.get())->m_header.mirrtext = on; }
};

const OdGeMatrix3d kMirrorX =
    OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis));

// Text follows the matrix; mirrored, it reads forward on the root's new side unless MIRRTEXT
// asks for mirror writing.
TEST_F(MLeaderTransform, TextContentUnderTheMatrix) {
  struct Case {
    const char* name;
    OdGeMatrix3d xform;
    bool mirrorText;
    OdGeVector3d direction, normal;
  };
  const Case cases[] = {
      {"move", OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)), false, OdGeVector3d::kXAxis,
       OdGeVector3d::kZAxis},
      {"turn", OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kZAxis), false, OdGeVector3d::kYAxis,
       OdGeVector3d::kZAxis},
      {"mirror, reading forward", kMirrorX, false, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis},
      {"mirror writing", kMirrorX, true, -OdGeVector3d::kXAxis, -OdGeVector3d::kZAxis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setMirrorText(c.mirrorText);
    OdDbMLeaderPtr mleader = textMLeader();
    const OdGePoint3d connection = OdGePoint3d(10, 5, 0).transformBy(c.xform);
    ASSERT_EQ(mleader->transformBy(c.xform), eOk);
    const OdMLeaderContext& context = OdDbMLeaderImpl::getImpl(mleader.get())->m_context;
    EXPECT_TRUE(context.text->direction.isEqualTo(c.direction));
    EXPECT_TRUE(context.text->normal.isEqualTo(c.normal));
    EXPECT_TRUE(context.roots[0].connection.isEqualTo(connection));
    // The text stays beside the dog-leg's far end, beyond the landing gap.
    const OdDbMTextPtr shown =
        OdDbMLeaderImpl::getImpl(mleader.get())->makeContentMText(mleader.get(), context);
    OdGeExtents3d box;
    ASSERT_EQ(shown->geometricExtents(box), eOk);
    const OdGeVector3d along = context.roots[0].doglegDirection;
    const OdGePoint3d landing = connection + along * (2.0 + 1.0);
    // The side of the text box that faces the root.
    const double nearSide = along.x + along.y > 0
                                ? (box.minPoint() - OdGePoint3d::kOrigin).dotProduct(along)
                                : (box.maxPoint() - OdGePoint3d::kOrigin).dotProduct(along);
    EXPECT_NEAR(nearSide, (landing - OdGePoint3d::kOrigin).dotProduct(along), 1e-6);
  }
}

TEST_F(MLeaderTransform, ScaleTwoDoublesTheSizes) {
  OdDbMLeaderPtr mleader = textMLeader();
  ASSERT_EQ(mleader->transformBy(OdGeMatrix3d::scaling(2.0)), eOk);
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  const OdMLeaderContext& context = impl->m_context;
  EXPECT_DOUBLE_EQ(impl->m_doglegLength, 4.0);
  EXPECT_DOUBLE_EQ(context.roots[0].doglegLength, 4.0);
  EXPECT_DOUBLE_EQ(context.textHeight, 5.0);
  EXPECT_DOUBLE_EQ(context.arrowSize, 2.0);
  EXPECT_DOUBLE_EQ(context.landingGap, 2.0);
  EXPECT_DOUBLE_EQ(context.planeXAxis.length(), 1.0);
  EXPECT_TRUE(mleader->isPropertyOverridden(24));

  OdDbEntityPtr copy;
  OdGeMatrix3d stretch;
  stretch(0, 0) = 2.0;
  EXPECT_EQ(mleader->transformBy(stretch), eCannotScaleNonUniformly);
  EXPECT_EQ(mleader->getTransformedCopy(stretch, copy), eExplodeBeforeTransform);
  EXPECT_EQ(mleader->getTransformedCopy(OdGeMatrix3d::scaling(3.0), copy), eOk);
}

// Mirrored block content: its X scale turns negative, the text alignment goes to the other side
// (overridden), and the plane's X axis is turned back with the text direction flag.
TEST_F(MLeaderTransform, MirroredBlockTurnsItsAlignment) {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(u"BOX");
  OdDbBlockTable::cast(m_db->idOfBlockTable().openObject(OdDb::kForWrite).get())->add(block.get());
  OdDbLinePtr edge = OdDbLine::createObject();
  edge->setEndPointValue(OdGePoint3d(4, 2, 0));
  block->appendOdDbEntity(edge.get());

  OdDbMLeaderPtr mleader = textMLeader();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  OdMLeaderContext& context = impl->m_context;
  context.hasText = false;
  context.text.reset();
  context.hasBlock = true;
  context.block = std::make_unique<OdMLeaderBlockContent>();
  context.block->blockId = block->selfId();
  context.block->location = OdGePoint3d(12, 4, 0);
  context.block->transform = OdGeMatrix3d::translation(OdGeVector3d(12, 4, 0));
  context.textAlignment = 0;

  ASSERT_EQ(mleader->transformBy(kMirrorX), eOk);
  EXPECT_LT(context.block->scale.sx, 0.0);
  EXPECT_EQ(context.textAlignment, 2);
  EXPECT_TRUE(mleader->isPropertyOverridden(14));
  EXPECT_TRUE(context.planeXAxis.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_TRUE(impl->m_textDirectionNegative);
  EXPECT_TRUE(context.block->location.isEqualTo(OdGePoint3d(-12, 4, 0)));
  // Mirrored back, the block reads as before.
  ASSERT_EQ(mleader->transformBy(kMirrorX), eOk);
  EXPECT_GT(context.block->scale.sx, 0.0);
  EXPECT_EQ(context.textAlignment, 0);
}

// Extents: the content (text swept by the landing gap) and the leaders with their arrowheads;
// empty text without leaders has none.
TEST_F(MLeaderTransform, ExtentsOfContentAndLeaders) {
  OdDbMLeaderPtr mleader = textMLeader();
  OdGeExtents3d extents;
  ASSERT_EQ(mleader->geometricExtents(extents), eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(OdGePoint3d(0, 0, 0)));
  OdMLeaderContext& context = OdDbMLeaderImpl::getImpl(mleader.get())->m_context;
  OdGeExtents3d text;
  ASSERT_EQ(OdDbMLeaderImpl::getImpl(mleader.get())
                ->makeContentMText(mleader.get(), context)
                ->geometricExtents(text),
            eOk);
  EXPECT_NEAR(extents.maxPoint().x, text.maxPoint().x + 1.0, 1e-9);

  // An arrowhead wider than its line (a standard triangle, 1/6 of its size either side).
  context.roots[0].lines[0].vertices = {OdGePoint3d(10, -10, 0)};
  context.arrowSize = 3.0;
  ASSERT_EQ(mleader->geometricExtents(extents), eOk);
  EXPECT_NEAR(extents.minPoint().x, 9.5, 1e-9);
  EXPECT_NEAR(extents.minPoint().y, -10.0, 1e-9);

  context.text->contents = u"";
  context.roots.clear();
  EXPECT_EQ(mleader->geometricExtents(extents), eInvalidExtents);
}

// The extents pass (which also measures multileaders inside blocks) takes the leaders without
// arrowheads and the whole content; a multileader of nothing declares nothing.
TEST_F(MLeaderTransform, ExtentsPassMeasuresLeadersAndContent) {
  OdDbMLeaderPtr mleader = appendTextMLeader(m_db.get());
  OdMLeaderContext& context = OdDbMLeaderImpl::getImpl(mleader.get())->m_context;
  context.text->contents = u"NOTE";
  context.roots[0].lines[0].vertices = {OdGePoint3d(10, -10, 0)};  // straight up to the root
  OdGeExtents3d whole, measured;
  ASSERT_EQ(mleader->geometricExtents(whole), eOk);
  ASSERT_TRUE(odEntityFastExtents(mleader.get(), measured));
  EXPECT_LT(whole.minPoint().x, 10.0);                                  // the arrowhead
  EXPECT_TRUE(measured.minPoint().isEqualTo(OdGePoint3d(10, -10, 0)));  // the bare tip
  EXPECT_TRUE(measured.maxPoint().isEqualTo(whole.maxPoint()));         // the text's far corner
  EXPECT_GT(measured.maxPoint().x, 13.0 + 4 * 2.5);

  OdDbMLeaderPtr empty = OdDbMLeader::createObject();
  OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get())
      ->appendOdDbEntity(empty.get());
  OdGeExtents3d none;
  EXPECT_FALSE(odEntityFastExtents(empty.get(), none));
}

TEST_F(MLeaderTransform, PathsAtMarkers) {
  OdDbMLeaderPtr mleader = textMLeader();
  struct Case {
    OdGsMarker marker;
    OdResult expected;
  };
  for (const Case& c :
       {Case{1, eOk}, Case{2, eInvalidInput}, Case{5001, eOk}, Case{5002, eInvalidInput},
        Case{10001, eOk}, Case{15001, eOk}, Case{15002, eOk}, Case{15003, eInvalidInput},
        Case{15004, eInvalidInput}, Case{15005, eInvalidInput}, Case{0, eInvalidInput}}) {
    SCOPED_TRACE(int(c.marker));
    OdDbFullSubentPathArray paths;
    const OdDbObjectIdArray stack = {m_db->idOfModelSpaceBlock()};
    EXPECT_EQ(mleader->getSubentPathsAtGsMarker(OdDb::kClassSubentType, c.marker, OdGePoint3d(),
                                                OdGeMatrix3d(), paths, &stack),
              c.expected);
    if (c.expected != eOk) continue;
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].objectIds.size(), 2u);
    EXPECT_EQ(paths[0].objectIds.last(), mleader->selfId());
    EXPECT_EQ(paths[0].subentId.index, c.marker);
  }
  OdDbFullSubentPathArray paths;
  EXPECT_EQ(mleader->getSubentPathsAtGsMarker(OdDb::kEdgeSubentType, 1, OdGePoint3d(),
                                              OdGeMatrix3d(), paths),
            eWrongSubentityType);
  // Vertical attachment of the first root: its dog-leg is not drawn and not addressed.
  OdDbMLeaderImpl::getImpl(mleader.get())->m_context.roots[0].attachmentDirection = 1;
  EXPECT_EQ(mleader->getSubentPathsAtGsMarker(OdDb::kClassSubentType, 10001, OdGePoint3d(),
                                              OdGeMatrix3d(), paths),
            eInvalidInput);
}

OdDbFullSubentPath markerPath(const OdDbMLeader* mleader, OdGsMarker marker) {
  OdDbFullSubentPath path;
  path.objectIds.push_back(mleader->selfId());
  path.subentId.type = OdDb::kClassSubentType;
  path.subentId.index = marker;
  return path;
}

// A leader line as a line or polyline to its root, a spline line with coincident points as
// nothing, the dog-leg as a line, the text as multiline text.
TEST_F(MLeaderTransform, PartsAsEntities) {
  OdDbMLeaderPtr mleader = textMLeader();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  OdMLeaderLine& line = impl->m_context.roots[0].lines[0];

  OdDbLinePtr straight = OdDbLine::cast(mleader->subentityObject(markerPath(mleader.get(), 5001)));
  ASSERT_FALSE(straight.isNull());
  EXPECT_TRUE(straight->endPointValue().isEqualTo(OdGePoint3d(10, 5, 0)));

  line.vertices = {OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0)};
  OdDbPolylinePtr bent =
      OdDbPolyline::cast(mleader->subentityObject(markerPath(mleader.get(), 5001)));
  ASSERT_FALSE(bent.isNull());
  EXPECT_EQ(bent->numVerts(), 3u);

  OdDbLinePtr dogleg = OdDbLine::cast(mleader->subentityObject(markerPath(mleader.get(), 10001)));
  ASSERT_FALSE(dogleg.isNull());
  EXPECT_TRUE(dogleg->endPointValue().isEqualTo(OdGePoint3d(12, 5, 0)));

  EXPECT_FALSE(
      OdDbMText::cast(mleader->subentityObject(markerPath(mleader.get(), 15001))).isNull());
  EXPECT_TRUE(mleader->subentityObject(markerPath(mleader.get(), 15004)).isNull());

  impl->m_leaderLineType = 2;
  EXPECT_FALSE(mleader->subentityObject(markerPath(mleader.get(), 5001)).isNull());
  line.vertices = {OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0)};
  EXPECT_TRUE(mleader->subentityObject(markerPath(mleader.get(), 5001)).isNull());
}

// A line's marker removes the root numbered as the line; other markers and entities are passed.
TEST_F(MLeaderTransform, LineMarkersRemoveRoots) {
  OdDbMLeaderPtr mleader = textMLeader();
  OdMLeaderContext& context = OdDbMLeaderImpl::getImpl(mleader.get())->m_context;
  OdDbFullSubentPathArray paths = {markerPath(mleader.get(), 15001),
                                   markerPath(mleader.get(), 5009)};
  paths.push_back(markerPath(mleader.get(), 5001));
  paths.last().objectIds = {m_db->idOfModelSpaceBlock()};
  ASSERT_EQ(mleader->addSubentPaths(paths), eOk);
  EXPECT_EQ(context.roots.size(), 1u);
  ASSERT_EQ(mleader->addSubentPaths({markerPath(mleader.get(), 5001)}), eOk);
  EXPECT_TRUE(context.roots.empty());
}

}  // namespace
