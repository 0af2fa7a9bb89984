// What a multileader draws beside its leaders, seen through its explode: lines under unframed
// text by the attachment kind of the root's side, dog-legs run on under a shorter first line,
// and the values of block content's attributes.
#include <algorithm>
#include <cstdio>
#include <string>
#include "AnnotationTestSupport.h"
#include "MLeaderTestSupport.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/text/OdDbText.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "platform/kernel/OdRxDictionary.h"
#include "tests/support/RecordingGeometry.h"

namespace {

class MLeaderDraw : public AnnotationDrawingTest {
 protected:
  OdDbMLeaderPtr textMLeader() { return appendTextMLeader(m_db.get()); }
  // The exploded lines that lie on y = 5 and start at x = 12 (the dog-leg's end), with their
  // lengths; and the longest piece starting at the connection point (the dog-leg).
  struct Along {
    std::vector<double> fromDoglegEnd;
    double dogleg = 0.0;
  };
  static Along linesAlong(const OdDbMLeaderPtr& mleader) {
    OdRxObjectPtrArray pieces;
    EXPECT_EQ(mleader->explode(pieces), eOk);
    Along along;
    for (const OdRxObjectPtr& piece : pieces) {
      const OdDbLine* line = OdDbLine::cast(piece.get());
      if (!line || std::fabs(line->startPointValue().y - 5.0) > 1e-9 ||
          std::fabs(line->endPointValue().y - 5.0) > 1e-9)
        continue;
      const double length = line->startPointValue().distanceTo(line->endPointValue());
      if (line->startPointValue().isEqualTo(OdGePoint3d(12, 5, 0)))
        along.fromDoglegEnd.push_back(length);
      if (line->startPointValue().isEqualTo(OdGePoint3d(10, 5, 0)))
        along.dogleg = std::max(along.dogleg, length);
    }
    return along;
  }
  // A block "TAG<n>" (an attribute definition "NUMBER", left on the base line) as the content at
  // x = 5, its value "42", in model space.
  OdDbMLeaderPtr blockMLeader() {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString::fromUtf8("TAG" + std::to_string(++m_blocks)));
    OdDbBlockTable::cast(m_db->idOfBlockTable().openObject(OdDb::kForWrite).get())
        ->add(block.get());
    OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
    definition->storeTag(u"NUMBER");
    definition->storeTextString(u"?");
    block->appendOdDbEntity(definition.get());

    OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
    OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
    impl->m_contentType = 1;
    impl->m_context.hasBlock = true;
    impl->m_context.block = std::make_unique<OdMLeaderBlockContent>();
    impl->m_context.block->blockId = block->selfId();
    impl->m_context.block->location = OdGePoint3d(5, 0, 0);
    impl->m_context.block->transform = OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0));
    OdMLeaderBlockAttribute& record = impl->m_blockAttributes.emplace_back();
    record.definitionId = definition->selfId();
    record.text = u"42";
    record.index = 1;
    OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get())
        ->appendOdDbEntity(mleader.get());
    return mleader;
  }
  int m_blocks = 0;
};

// A multileader explodes into its leader line, dog-leg, arrowhead and a single-line text.
TEST_F(MLeaderDraw, ExplodesIntoWhatItDraws) {
  OdDbMLeaderPtr mleader = textMLeader();
  OdDbMLeaderImpl::getImpl(mleader.get())->m_context.text->contents = u"NOTE";
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(mleader->explode(pieces), eOk);
  int lines = 0, texts = 0;
  for (const OdRxObjectPtr& piece : pieces) {
    const OdString kind = piece->isA()->dxfName();
    lines += kind == u"LINE";
    texts += kind == u"TEXT";
  }
  EXPECT_GE(lines, 2);
  EXPECT_EQ(texts, 1);
}

TEST_F(MLeaderDraw, LinesUnderTheTextByTheAttachmentOfTheRootsSide) {
  struct Case {
    OdInt16 attachment;
    bool frame;
    bool underline;
  };
  const Case cases[] = {{0, false, false}, {1, false, false}, {5, false, true},
                        {6, false, true},  {8, false, true},  {6, true, false}};
  for (const Case& c : cases) {
    OdDbMLeaderPtr mleader = textMLeader();
    OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
    impl->m_context.textLeftAttachment = c.attachment;
    impl->m_textFrameEnabled = c.frame;
    const Along along = linesAlong(mleader);
    ASSERT_EQ(along.fromDoglegEnd.size(), c.underline ? 1u : 0u) << c.attachment;
    // Under the whole laid-out width and the landing gap.
    if (c.underline) {
      EXPECT_GT(along.fromDoglegEnd[0], 1.0 + 2.5) << c.attachment;
    }
  }
}

// A root on the right of left-aligned text whose first line is shorter than the text: with the
// leader extended to the text its dog-leg runs on by the difference, halved for centred text.
TEST_F(MLeaderDraw, DoglegRunsOnUnderAShorterFirstLine) {
  OdDbMLeaderPtr mleader = textMLeader();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  OdMLeaderContext& context = impl->m_context;
  context.text->contents = u"A\\PNOTES";  // first line shorter than the second
  context.roots[0].doglegDirection = -OdGeVector3d::kXAxis;
  context.roots[0].connection = OdGePoint3d(10, 5, 0);
  context.textRightAttachment = 1;
  const double plain = linesAlong(mleader).dogleg;
  EXPECT_DOUBLE_EQ(plain, 2.0);

  impl->m_leaderExtendedToText = true;
  const double left = linesAlong(mleader).dogleg;
  EXPECT_GT(left, 2.0 + 1.0);
  context.textAlignment = 1;
  EXPECT_NEAR(linesAlong(mleader).dogleg - 2.0, (left - 2.0) / 2.0, 1e-9);
  // A root on the left of left-aligned text is not extended.
  context.textAlignment = 0;
  context.roots[0].doglegDirection = OdGeVector3d::kXAxis;
  EXPECT_DOUBLE_EQ(linesAlong(mleader).dogleg, 2.0);
}

// The text takes its record's colour only under the text colour override, else the style's; a
// by-block result leaves the multileader's own colour.
TEST_F(MLeaderDraw, TextColourByOverrideRecordAndStyle) {
  struct Case {
    bool override;
    OdUInt16 record, style, drawn;  // colour indexes, 0 by block
  };
  const Case cases[] = {{true, 1, 5, 1}, {true, 0, 5, 3}, {false, 1, 5, 5}, {false, 1, 0, 3}};
  for (const Case& c : cases) {
    OdDbMLeaderStylePtr style = OdDbMLeaderStyle::createObject();
    style->setDefaultsFromDatabase(m_db.get());
    OdCmColor styleColor;
    styleColor.setColorIndex(c.style);
    style->storeTextColor(styleColor);
    const OdDbObjectId styleId =
        style->addToDatabase(m_db.get(), OdString::fromUtf8("S" + std::to_string(&c - cases)));
    OdDbMLeaderPtr mleader = textMLeader();
    OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
    impl->m_styleId = styleId;
    impl->m_overrideFlags = c.override ? OdUInt32(OdDbMLeaderImpl::kOverrideTextColor) : 0u;
    impl->m_context.text->color.setColorIndex(c.record);
    mleader->setColorIndex(3);
    OdRxObjectPtrArray pieces;
    ASSERT_EQ(mleader->explode(pieces), eOk);
    int texts = 0;
    for (const OdRxObjectPtr& piece : pieces)
      if (const OdDbText* text = OdDbText::cast(piece.get())) {
        ++texts;
        EXPECT_EQ(text->colorIndex(), c.drawn) << c.override << c.record << c.style;
      }
    EXPECT_GT(texts, 0);
  }
}

// A leader line's colour by layer, like one by block, is the multileader's own.
TEST_F(MLeaderDraw, LeaderColourByLayerOrByBlockIsTheMultileadersOwn) {
  const struct {
    OdUInt16 line, drawn;  // colour indexes: 0 by block, 256 by layer
  } cases[] = {{256, 3}, {0, 3}, {1, 1}};
  for (const auto& c : cases) {
    OdDbMLeaderPtr mleader = textMLeader();
    OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
    impl->m_overrideFlags |= OdDbMLeaderImpl::kOverrideLineColor;
    impl->m_leaderLineColor.setColorIndex(c.line);
    mleader->setColorIndex(3);
    OdRxObjectPtrArray pieces;
    ASSERT_EQ(mleader->explode(pieces), eOk);
    int lines = 0;
    for (const OdRxObjectPtr& piece : pieces)
      if (const OdDbLine* line = OdDbLine::cast(piece.get())) {
        ++lines;
        EXPECT_EQ(line->colorIndex(), c.drawn) << c.line;
      }
    EXPECT_GT(lines, 0) << c.line;
  }
}

// A spline leader line shows its control frame, unpatterned, while SPLFRAME is on; never in an
// explode.
TEST_F(MLeaderDraw, SplineLeaderFrameBySplframe) {
  OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  impl->m_leaderLineType = 2;
  OdMLeaderRoot& root = impl->m_context.roots.emplace_back();
  root.connection = OdGePoint3d(10, 5, 0);
  root.doglegDirection = OdGeVector3d::kXAxis;
  root.lines.emplace_back().vertices = {OdGePoint3d::kOrigin, OdGePoint3d(4, 4, 0)};
  OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get())
      ->appendOdDbEntity(mleader.get());
  struct Case {
    bool splframe;
    OdGiRegenType kind;
    bool frame;
  };
  const Case cases[] = {{false, kOdGiStandardDisplay, false},
                        {true, kOdGiStandardDisplay, true},
                        {true, kOdGiForExplode, false}};
  for (const Case& c : cases) {
    OdDbDatabaseImpl::getImpl(m_db.get())->m_header.splframe = c.splframe;
    KxDrawLog log;
    log.nameId(m_db->idOfContinuousLinetype().stub(), "Continuous");
    KxRecordingWorldDraw draw(log);
    draw.setRegenType(c.kind);
    ASSERT_TRUE(mleader->drawInWorld(&draw));
    const std::vector<std::string> drawn =
        log.only({"drawNurbs", "drawPolyline", "assignLineType"});
    const auto curve = std::find(drawn.begin(), drawn.end(), "drawNurbs");
    ASSERT_NE(curve, drawn.end()) << c.splframe << c.kind;
    const std::vector<std::string> after(curve + 1, drawn.end());
    if (!c.frame) {
      EXPECT_EQ(
          std::count_if(after.begin(), after.end(),
                        [](const std::string& line) { return line.rfind("drawPolyline", 0) == 0; }),
          0)
          << c.splframe << c.kind;
      continue;
    }
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[0], "assignLineType Continuous");
    EXPECT_EQ(after[1].rfind("drawPolyline", 0), 0u);
    EXPECT_NE(after[2], "assignLineType Continuous");  // the leaders' linetype again
  }
}

TEST_F(MLeaderDraw, BlockContentShowsItsAttributeValues) {
  OdDbMLeaderPtr mleader = blockMLeader();
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(mleader->explode(pieces), eOk);
  int values = 0;
  for (const OdRxObjectPtr& piece : pieces)
    if (const OdDbText* text = OdDbText::cast(piece.get()))
      values += text->fetchTextString() == u"42" && text->fetchPosition().x >= 5.0;
  EXPECT_EQ(values, 1);
}

// Block content is drawn by its placement while that puts the block on the content's location
// (a turn the rotation field never heard of included); a placement left off the location, as
// some writers leave the identity there, gives way to the location, scale and rotation.
TEST_F(MLeaderDraw, BlockContentAtItsLocationWhateverThePlacementSays) {
  struct Case {
    OdGeMatrix3d placement;
    OdGePoint3d start, end;  // where the block's line from (0, 0) to (1, 0) lands
  };
  const OdGeMatrix3d turned = OdGeMatrix3d::translation(OdGeVector3d(30, 20, 0)) *
                              OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis);
  const Case cases[] = {{OdGeMatrix3d(), OdGePoint3d(30, 20, 0), OdGePoint3d(32, 20, 0)},
                        {turned, OdGePoint3d(30, 20, 0), OdGePoint3d(30, 21, 0)}};
  for (const Case& c : cases) {
    OdDbMLeaderPtr mleader = blockMLeader();
    OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
    OdMLeaderBlockContent& content = *impl->m_context.block;
    content.location = OdGePoint3d(30, 20, 0);
    content.scale = OdGeScale3d(2, 2, 2);
    content.transform = c.placement;
    impl->m_overrideFlags |= OdDbMLeaderImpl::kOverrideBlockScale;
    OdDbBlockTableRecordPtr block = content.blockId.openObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(OdGePoint3d::kOrigin);
    line->setEndPointValue(OdGePoint3d(1, 0, 0));
    block->appendOdDbEntity(line.get());
    block = nullptr;

    OdRxObjectPtrArray pieces;
    ASSERT_EQ(mleader->explode(pieces), eOk);
    int found = 0;
    for (const OdRxObjectPtr& piece : pieces)
      if (const OdDbLine* drawn = OdDbLine::cast(piece.get()))
        found +=
            drawn->startPointValue().isEqualTo(c.start) && drawn->endPointValue().isEqualTo(c.end);
    EXPECT_EQ(found, 1) << (&c - cases);
  }
}

// The block content taken out as an entity, with fonts to place its attributes by.
class MLeaderBlockAttributes : public MLeaderDraw {
 protected:
  void SetUp() override {
    MLeaderDraw::SetUp();
    odrxPutService(OdString(u"OdDbFontServices"), &m_fonts);
  }
  void TearDown() override {
    odrxRemoveService(OdString(u"OdDbFontServices"));
    MLeaderDraw::TearDown();
  }
  // The one attribute the block content entity carries (held by the reference until it joins a
  // drawing); null for none or more.
  static OdDbAttributePtr contentAttribute(const OdDbMLeaderPtr& mleader) {
    OdDbFullSubentPath path;
    path.objectIds.push_back(mleader->selfId());
    path.subentId.type = OdDb::kClassSubentType;
    path.subentId.index = 15004;
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(mleader->subentityObject(path));
    if (reference.isNull()) return OdDbAttributePtr();
    const std::vector<OdDbObjectPtr>& held =
        OdDbBlockReferenceImpl::getImpl(reference.get())->m_attributes.heldEntities();
    return held.size() == 1 ? OdDbAttribute::cast(held[0].get()) : OdDbAttributePtr();
  }
  OdStaticRxObject<MonospaceTestFonts> m_fonts;
};

// The block content as an entity carries its attributes as the drawing makes them. Content whose
// text direction was turned back turns them over (mirrored both ways, aligned to the other
// side), unless MIRRTEXT is on or the placement mirrors.
TEST_F(MLeaderBlockAttributes, TurnOverWithTheContent) {
  struct Case {
    bool negative, mirrtext;
    double xScale;
    bool turned;
  };
  const Case cases[] = {{false, false, 1, false},
                        {true, false, 1, true},
                        {true, true, 1, false},
                        {true, false, -1, false}};
  for (const Case& c : cases) {
    OdDbMLeaderPtr mleader = blockMLeader();
    OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
    impl->m_textDirectionNegative = c.negative;
    impl->m_context.block->transform = OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)) *
                                       OdGeMatrix3d().setToScaling(OdGeScale3d(c.xScale, 1, 1));
    OdDbDatabaseImpl::getImpl(m_db.get())->m_header.mirrtext = c.mirrtext;
    const OdDbAttributePtr attribute = contentAttribute(mleader);
    ASSERT_FALSE(attribute.isNull());
    const std::string label = std::to_string(&c - cases);
    EXPECT_EQ(attribute->fetchTextString(), OdString(u"42")) << label;
    EXPECT_EQ(attribute->fetchBackward() && attribute->fetchUpsideDown(), c.turned) << label;
    EXPECT_EQ(attribute->fetchHorizontalMode(), c.turned ? 2 : 0) << label;
  }
}

// A justified attribute is placed by its alignment point for the value it shows, not where its
// definition's own text began.
TEST_F(MLeaderBlockAttributes, JustifiedValueCentredOnItsAlignmentPoint) {
  OdDbMLeaderPtr mleader = blockMLeader();
  OdDbObjectPtr object = OdDbMLeaderImpl::getImpl(mleader.get())
                             ->m_blockAttributes[0]
                             .definitionId.openObject(OdDb::kForWrite);
  OdDbAttributeDefinition* definition = OdDbAttributeDefinition::cast(object.get()).get();
  ASSERT_TRUE(definition);
  definition->storeHeight(1.0);
  definition->storeHorizontalMode(1);  // centred, in the middle
  definition->storeVerticalMode(2);
  definition->storePosition(OdGePoint3d::kOrigin);
  definition->storeAlignmentPoint(OdGePoint3d::kOrigin);
  object.release();

  const OdDbAttributePtr attribute = contentAttribute(mleader);
  ASSERT_FALSE(attribute.isNull());
  // "42" is 2 wide and 1 high; the block sits at x = 5.
  EXPECT_TRUE(attribute->fetchAlignmentPoint().isEqualTo(OdGePoint3d(5, 0, 0)));
  EXPECT_TRUE(attribute->fetchPosition().isEqualTo(OdGePoint3d(4, -0.5, 0)))
      << attribute->fetchPosition().x << " " << attribute->fetchPosition().y;
}

// An annotative definition gives a plain attribute of the height its default scale shows.
TEST_F(MLeaderBlockAttributes, AnnotativeDefinitionGivesAPlainOne) {
  const auto setScale = [&](const OdChar* name) {
    m_db->setCANNOSCALE(odDbAnnotationScales(m_db.get())->getScale(name).get());
  };
  OdDbMLeaderPtr mleader = blockMLeader();
  OdDbObjectPtr object = OdDbMLeaderImpl::getImpl(mleader.get())
                             ->m_blockAttributes[0]
                             .definitionId.openObject(OdDb::kForWrite);
  OdDbAttributeDefinition* definition = OdDbAttributeDefinition::cast(object.get()).get();
  ASSERT_TRUE(definition);
  definition->storeHeight(1.0);
  setScale(u"1:2");
  OdDbAttributeImpl::getImpl(definition)->makeAnnotative(definition);
  object.release();
  setScale(u"1:1");

  const OdDbAttributePtr attribute = contentAttribute(mleader);
  ASSERT_FALSE(attribute.isNull());
  EXPECT_FALSE(OdDbAttributeImpl::getImpl(attribute.get())->isAnnotative(attribute.get()));
  EXPECT_DOUBLE_EQ(attribute->fetchHeight(), 2.0);
}

// The leader lines and dog-legs take the leader linetype and lineweight (the multileader's by its
// override, else the style's; by block leaves the multileader's own); the arrowheads and, after
// the leaders, whatever comes next keep the multileader's own.
TEST_F(MLeaderDraw, LeadersTakeTheLeaderLinetypeAndLineweight) {
  OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
  dashed->setName(u"Dashed");
  const OdDbObjectId dashedId =
      OdDbSymbolTable::cast(m_db->idOfLinetypeTable().openObject(OdDb::kForWrite).get())
          ->add(dashed.get());
  dashed.release();
  struct Case {
    bool override;
    OdDbObjectId linetype;
    OdInt32 lineweight;
    std::string drawnWith;  // the linetype and lineweight of lines and dog-leg
  };
  const OdDbObjectId byBlock = m_db->idOfByBlockLinetype();
  const Case cases[] = {{true, dashedId, 50, "Dashed 50"},
                        {true, byBlock, -2, "Own 9"},
                        {false, OdDbObjectId(), 50, "Dashed 9"}};
  for (const Case& c : cases) {
    OdDbMLeaderPtr mleader = textMLeader();
    OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
    impl->m_context.text->contents = u"NOTE";
    impl->m_leaderLinetypeId = c.linetype;
    impl->m_leaderLineWeight = c.lineweight;
    const OdUInt32 bits = OdDbMLeaderImpl::kOverrideLinetype | OdDbMLeaderImpl::kOverrideLineWeight;
    impl->m_overrideFlags =
        c.override ? impl->m_overrideFlags | bits : impl->m_overrideFlags & ~bits;
    // The style's: dashed, lineweight by block.
    impl->m_styleId = m_db->getCMLEADERSTYLE();
    OdDbObjectPtr style = impl->m_styleId.openObject(OdDb::kForWrite);
    ASSERT_TRUE(OdDbMLeaderStyle::cast(style.get()));
    OdDbMLeaderStyle::cast(style.get())->storeLeaderLineTypeId(dashedId);
    style.release();

    KxDrawLog log;
    log.nameId(dashedId.stub(), "Dashed");
    KxRecordingWorldDraw draw(log);
    // The multileader's own, as the entity's traits set them.
    draw.entityTraits().assignLineWeight(9);
    log.lines.clear();
    ASSERT_TRUE(mleader->drawInWorld(&draw));
    std::string linetype = "Own", lineweight = "9";
    std::vector<std::string> pens;
    for (const std::string& line :
         log.only({"assignLineType", "assignLineWeight", "drawPolyline", "drawPolygon"})) {
      const std::string value = line.substr(line.find(' ') + 1);
      if (line.rfind("assignLineType", 0) == 0)
        linetype = value == "Dashed" ? "Dashed" : "Own";
      else if (line.rfind("assignLineWeight", 0) == 0)
        lineweight = value;
      else
        pens.push_back(line.substr(0, line.find(' ')) + " " + linetype + " " + lineweight);
    }
    const std::string label = std::to_string(&c - cases);
    // The arrowhead, the leader line, the dog-leg.
    ASSERT_EQ(pens.size(), 3u) << label;
    EXPECT_EQ(pens[0], "drawPolygon Own 9") << label;
    EXPECT_EQ(pens[1], "drawPolyline " + c.drawnWith) << label;
    EXPECT_EQ(pens[2], "drawPolyline " + c.drawnWith) << label;
    EXPECT_EQ(linetype + " " + lineweight, "Own 9") << label;  // restored
  }
}

}  // namespace

// The line's first segment against the arrowhead: shorter than twice the arrowhead, the line
// keeps its end and has no arrowhead; a dog-leg's gap is left out; a spline leader through a
// repeated point is not drawn.
TEST_F(MLeaderDraw, ArrowheadsGapsAndSplinesOfLeaderLines) {
  const auto explodeKinds = [](const OdDbMLeaderPtr& mleader) {
    OdRxObjectPtrArray pieces;
    EXPECT_EQ(mleader->explode(pieces), eOk);
    std::vector<std::string> kinds;
    for (const OdRxObjectPtr& piece : pieces) {
      std::string kind = piece->isA()->dxfName().toUtf8();
      if (const OdDbLine* line = OdDbLine::cast(piece.get()))
        if (line->startPointValue().isEqualTo(OdGePoint3d::kOrigin)) kind += " from the tip";
      kinds.push_back(kind);
    }
    return kinds;
  };
  const auto count = [](const std::vector<std::string>& kinds, const std::string& kind) {
    return std::count(kinds.begin(), kinds.end(), kind);
  };
  OdDbMLeaderPtr mleader = textMLeader();
  OdMLeaderContext& context = OdDbMLeaderImpl::getImpl(mleader.get())->m_context;
  context.text->contents = u"NOTE";
  const std::vector<std::string> plain = explodeKinds(mleader);
  EXPECT_EQ(count(plain, "LINE from the tip"), 0);  // shortened by the arrowhead
  context.arrowSize = 6.0;                          // the first segment is about 11.2 long
  const std::vector<std::string> bare = explodeKinds(mleader);
  EXPECT_EQ(count(bare, "LINE from the tip"), 1);
  EXPECT_EQ(bare.size() + 1, plain.size());

  context.arrowSize = 1.0;
  context.roots[0].doglegBreaks = {{OdGePoint3d(10.5, 5, 0), OdGePoint3d(11, 5, 0)}};
  EXPECT_EQ(explodeKinds(mleader).size(), plain.size() + 1);

  context.roots[0].doglegBreaks.clear();
  OdDbMLeaderImpl::getImpl(mleader.get())->m_leaderLineType = 2;
  const std::vector<std::string> curved = explodeKinds(mleader);
  EXPECT_EQ(count(curved, "SPLINE"), 1);
  context.roots[0].lines[0].vertices = {OdGePoint3d::kOrigin, OdGePoint3d::kOrigin};
  EXPECT_EQ(count(explodeKinds(mleader), "SPLINE"), 0);
}

// A background mask on the text record hides what lies under the text, as a filled box drawn
// before the words: in the record's colour, or the drawing's background when the record asks for
// it; an explode keeps only the words.
TEST_F(MLeaderDraw, TextBackgroundMaskIsDrawnUnderTheText) {
  class BackgroundContext : public OdStaticRxObject<OdGiContext> {
   public:
    OdUInt32 screenBackground() const override { return 0x00112233; }
  };
  const std::string record = KxDrawLog::hex(OdCmEntityColor(OdUInt8(200), 0, 0).color());
  const std::string screen = KxDrawLog::hex(OdCmEntityColor(0x33, 0x22, 0x11).color());
  struct Case {
    bool fill, useBackground;
    OdGiRegenType kind;
    std::string colour;  // of the mask; empty for none
  };
  const Case cases[] = {{false, false, kOdGiStandardDisplay, ""},
                        {true, false, kOdGiStandardDisplay, record},
                        {true, true, kOdGiStandardDisplay, screen},
                        {true, false, kOdGiForExplode, ""}};
  for (const Case& c : cases) {
    OdDbMLeaderPtr mleader = textMLeader();
    OdMLeaderTextContent& text = *OdDbMLeaderImpl::getImpl(mleader.get())->m_context.text;
    text.backgroundFill = c.fill;
    text.useBackgroundColor = c.useBackground;
    text.backgroundColor.assignRgb(200, 0, 0);
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    BackgroundContext context;
    draw.setContext(&context);
    draw.setRegenType(c.kind);
    mleader->drawInWorld(&draw);
    const std::vector<std::string> drawn =
        log.only({"drawPolygon", "drawText", "assignTrueColor", "assignFillType"});
    const auto mask = std::find_if(drawn.begin(), drawn.end(), [](const std::string& line) {
      return line.rfind("drawPolygon 4", 0) == 0;
    });
    const auto words = std::find_if(drawn.begin(), drawn.end(), [](const std::string& line) {
      return line.rfind("drawText", 0) == 0;
    });
    ASSERT_NE(words, drawn.end()) << c.fill << c.useBackground << c.kind;
    if (c.colour.empty()) {
      EXPECT_EQ(mask, drawn.end()) << c.fill << c.kind;
      continue;
    }
    ASSERT_NE(mask, drawn.end()) << c.useBackground;
    EXPECT_LT(mask - drawn.begin(), words - drawn.begin());
    ASSERT_GE(mask - drawn.begin(), 2);
    EXPECT_EQ(*(mask - 1), "assignFillType 1");
    EXPECT_EQ(*(mask - 2), "assignTrueColor " + c.colour) << c.useBackground;
    // The box reaches past the text's top-left corner, its location (13, 6), by the margin.
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(mask->c_str(), "drawPolygon 4 (%lf,%lf", &x, &y), 2);
    EXPECT_LT(x, 13.0);
    EXPECT_GT(y, 6.0);
  }
}
