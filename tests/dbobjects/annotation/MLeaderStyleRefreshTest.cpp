// A multileader takes from its style what it does not override: when it gets the drawing's
// defaults and whenever the style changes; text content taken over from a multiline text.
#include "AnnotationTestSupport.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"

namespace {

class MLeaderStyleRefresh : public AnnotationDrawingTest {
 protected:
  // A style "NOTES" in the drawing: scale 2, dog-leg 3, arrowhead 0.5, text height 0.25, landing
  // gap 0.1, no landing, its left attachment 4.
  OdDbObjectId addStyle() {
    OdDbMLeaderStylePtr style = OdDbMLeaderStyle::createObject();
    style->setDefaultsFromDatabase(m_db.get());
    style->storeScale(2.0);
    style->storeDoglegLength(3.0);
    style->storeArrowSize(0.5);
    style->storeTextHeight(0.25);
    style->storeLandingGap(0.1);
    style->storeEnableLanding(false);
    style->storeTextAttachment(4, OdDbMLeaderStyle::kLeftLeader);
    return style->addToDatabase(m_db.get(), u"NOTES");
  }
  // A multileader of that style in model space with one root and one line, closed.
  OdDbObjectId addMLeader(const OdDbObjectId& styleId, OdUInt32 overrides) {
    OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
    OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
    impl->m_styleId = styleId;
    impl->m_overrideFlags = overrides;
    mleader->applyDatabaseCurrentProperties(m_db.get());
    OdMLeaderRoot& root = impl->m_context.roots.emplace_back();
    root.doglegDirection = OdGeVector3d::kXAxis;
    root.lines.emplace_back().vertices = {OdGePoint3d(-10, -5, 0)};
    OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get())
        ->appendOdDbEntity(mleader.get());
    return mleader->selfId();
  }
  static const OdDbMLeaderImpl& implOf(const OdDbObjectPtr& object) {
    return *OdDbMLeaderImpl::getImpl(object.get());
  }
};

// The refresh itself (the drawing's defaults then put MLEADERSCALE over the style's scale).
TEST_F(MLeaderStyleRefresh, PropertiesFollowTheStyleUnlessOverridden) {
  const OdDbObjectId styleId = addStyle();
  const OdDbObjectId followsId = addMLeader(styleId, 0);
  const OdDbObjectId keepsId = addMLeader(
      styleId, OdDbMLeaderImpl::kOverrideScaleFactor | OdDbMLeaderImpl::kOverrideArrowheadSize |
                   OdDbMLeaderImpl::kOverrideTextLeftAttachment);
  for (const OdDbObjectId& id : {followsId, keepsId}) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    OdDbMLeaderImpl::getImpl(object.get())->updateFromStyle(object.get(), false, false);
  }

  OdDbObjectPtr follows = followsId.openObject();
  const OdDbMLeaderImpl& f = implOf(follows);
  EXPECT_DOUBLE_EQ(f.m_scaleFactor, 2.0);
  EXPECT_DOUBLE_EQ(f.m_context.scale, 2.0);
  EXPECT_DOUBLE_EQ(f.m_doglegLength, 6.0);  // the style's times the scale
  EXPECT_DOUBLE_EQ(f.m_context.arrowSize, 1.0);
  EXPECT_DOUBLE_EQ(f.m_arrowheadSize, 1.0);
  EXPECT_DOUBLE_EQ(f.m_context.textHeight, 0.5);
  EXPECT_DOUBLE_EQ(f.m_context.landingGap, 0.2);
  EXPECT_EQ(f.m_context.textLeftAttachment, 4);
  // A property the style switches off is marked as the entity's own from then on.
  EXPECT_FALSE(f.m_landingEnabled);
  EXPECT_TRUE(f.m_overrideFlags & OdDbMLeaderImpl::kOverrideLandingEnabled);

  OdDbObjectPtr keeps = keepsId.openObject();
  const OdDbMLeaderImpl& k = implOf(keeps);
  EXPECT_DOUBLE_EQ(k.m_scaleFactor, 1.0);
  EXPECT_DOUBLE_EQ(k.m_context.arrowSize, 4.0);
  EXPECT_DOUBLE_EQ(k.m_arrowheadSize, 4.0);  // always the context's
  EXPECT_NE(k.m_context.textLeftAttachment, 4);
}

// A style of scale 0 leaves the scale to the view: 1 in model space; MLEADERSCALE then scales
// the multileader.
TEST_F(MLeaderStyleRefresh, ScaleFromTheViewAndTheDrawing) {
  const OdDbObjectId styleId = addStyle();
  {
    OdDbObjectPtr style = styleId.openObject(OdDb::kForWrite);
    OdDbMLeaderStyle::cast(style.get())->storeScale(0.0);
  }
  ASSERT_TRUE(m_db->getTILEMODE());
  OdDbDatabaseImpl::getImpl(m_db.get())->m_header.mleaderscale = 0.0;
  OdDbObjectPtr plain = addMLeader(styleId, 0).openObject();
  EXPECT_DOUBLE_EQ(implOf(plain).m_scaleFactor, 1.0);
  EXPECT_DOUBLE_EQ(implOf(plain).m_doglegLength, 3.0);

  OdDbDatabaseImpl::getImpl(m_db.get())->m_header.mleaderscale = 4.0;
  OdDbObjectPtr scaled = addMLeader(styleId, 0).openObject();
  EXPECT_DOUBLE_EQ(implOf(scaled).m_scaleFactor, 4.0);
  EXPECT_DOUBLE_EQ(implOf(scaled).m_doglegLength, 12.0);
  EXPECT_DOUBLE_EQ(implOf(scaled).m_context.arrowSize, 2.0);
}

TEST_F(MLeaderStyleRefresh, AStyleChangeReachesItsMultileaders) {
  const OdDbObjectId styleId = addStyle();
  const OdDbObjectId id = addMLeader(styleId, 0);
  {
    OdDbObjectPtr style = styleId.openObject(OdDb::kForWrite);
    EXPECT_TRUE(style->hasPersistentReactor(id));
    OdDbMLeaderStyle::cast(style.get())->storeArrowSize(0.75);
  }
  {
    OdDbObjectPtr object = id.openObject();
    EXPECT_DOUBLE_EQ(implOf(object).m_context.arrowSize, 1.5);
  }
  // An erased multileader no longer listens.
  {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    ASSERT_EQ(object->setErasedState(true), eOk);
  }
  OdDbObjectPtr style = styleId.openObject();
  EXPECT_FALSE(style->hasPersistentReactor(id));
}

// Text taken over from a multiline text: its properties, the alignment by its column, the
// content base point back by the landing gap; without text content the call is refused.
TEST_F(MLeaderStyleRefresh, TextContentFromAMultilineText) {
  OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  OdMLeaderContext& context = impl->m_context;
  context.planeXAxis = OdGeVector3d::kXAxis;
  context.planeYAxis = OdGeVector3d::kYAxis;
  context.landingGap = 0.5;
  context.textLeftAttachment = 0;

  OdDbMTextPtr text = OdDbMText::createObject();
  text->setContents(u"NOTE");
  text->setTextHeight(2.5);
  text->setAttachment(OdDbMText::kTopLeft);
  text->setLocation(OdGePoint3d(3, 4, 7));  // out of the plane: brought into it

  EXPECT_TRUE(raises(eNotApplicable,
                     [&] { impl->setTextContent(mleader.get(), context, text.get(), nullptr); }));

  impl->m_contentType = 2;
  impl->setTextContent(mleader.get(), context, text.get(), nullptr);
  ASSERT_TRUE(context.hasText && context.text);
  EXPECT_EQ(context.text->contents, OdString(u"NOTE"));
  EXPECT_DOUBLE_EQ(context.textHeight, 2.5);
  EXPECT_EQ(context.textAlignment, 0);
  EXPECT_EQ(context.text->alignment, 1);
  EXPECT_TRUE(context.text->location.isEqualTo(OdGePoint3d(3, 4, 0)));
  EXPECT_TRUE(context.contentBasePoint.isEqualTo(OdGePoint3d(2.5, 4, 0)));

  // Text of another context's scale takes its height by the ratio of the scales.
  OdMLeaderContext other;
  other.scale = 2.0;
  context.scale = 1.0;
  impl->setTextContent(mleader.get(), context, text.get(), &other);
  EXPECT_DOUBLE_EQ(context.textHeight, 1.25);
}

TEST_F(MLeaderStyleRefresh, BlockAttributesFromTheDefinitionsThatRemain) {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(u"TAG");
  OdDbBlockTable::cast(m_db->idOfBlockTable().openObject(OdDb::kForWrite).get())->add(block.get());
  OdDbObjectId erasedId;
  for (const char16_t* tag : {u"A", u"B", u"C"}) {
    OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
    definition->storeTag(tag);
    definition->storeTextString(OdString(tag) + u"-value");
    block->appendOdDbEntity(definition.get());
    if (OdString(tag) == u"B") erasedId = definition->selfId();
  }
  {
    OdDbObjectPtr erased = erasedId.openObject(OdDb::kForWrite);
    ASSERT_EQ(erased->setErasedState(true), eOk);
  }
  OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader.get());
  impl->buildBlockAttributes(block->selfId());
  ASSERT_EQ(impl->m_blockAttributes.size(), 2u);
  EXPECT_EQ(impl->m_blockAttributes[0].index, 1);
  EXPECT_EQ(impl->m_blockAttributes[0].text, OdString(u"A-value"));
  EXPECT_EQ(impl->m_blockAttributes[1].index, 2);
  EXPECT_EQ(impl->m_blockAttributes[1].text, OdString(u"C-value"));
  EXPECT_DOUBLE_EQ(impl->m_blockAttributes[1].width, 0.0);
}

}  // namespace
