// The entity's drawing entry: the traits it hands to the sink and in which order, the drawable
// flags (entity, invisible), the traits groups a sink may decline, and the overrules that can
// take the drawing over.
#include "DbGraphicsTestSupport.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityDraw.h"
#include "db/entities/curves/OdDbLine.h"
#include "gi/OdGiDrawableOverrule.h"
#include "gi/traits/OdGiLayerTraits.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// Gives each test a line that lives in the model space of a new database, and a log that records
// the calls a traits sink receives.
class EntityDrawTest : public DbGraphicsTest {
 protected:
  void SetUp() override {
    DbGraphicsTest::SetUp();
    db = newDatabase();
    line = OdDbLine::createObject();
    // Makes the line resident in the database; a line without one hands over null references, as a
    // later test shows.
    db->addObjectWithOwner(line.get(), db->idOfModelSpaceBlock());
    // Gives the stubs readable names before anything is recorded, so the expected lines can be
    // fixed text although the addresses change from run to run.
    log.nameId(db->idOfLayerZero().stub(), "layer0");
    log.nameId(db->idOfByLayerLinetype().stub(), "byLayerLinetype");
    log.nameId(line->resolvedMaterialId().stub(), "byLayerMaterial");
  }
  void TearDown() override {
    // The overruling switch is static and shared by all tests, so it is turned off here, which
    // also covers a test that stopped at a failed assertion.
    OdRxOverrule::setIsOverruling(false);
    // The line goes before its database, and both go before the base class takes the modules down.
    line.release();
    db.release();
    DbGraphicsTest::TearDown();
  }

  // Mode 0 declines both optional groups, 1 accepts only the plot style name and 3 accepts both.
  // Calls add to the same log, so a test that compares lines after a second call clears it first.
  OdUInt32 applyTraits(int traitsMode) {
    KxRecordingTraits traits(log, traitsMode);
    return line->applyTraits(&traits);
  }

  OdDbDatabasePtr db;
  OdDbLinePtr line;
  KxDrawLog log;
};

// The order matters, since whole lists are compared. A visual style is missing here because a new
// entity has none; once set, it arrives after the plot style name.
const std::vector<std::string> kAllTraits = {
    "assignLayer layer0",          "assignTrueColor 0xC0000000", "assignLineType byLayerLinetype",
    "assignLineTypeScale 1",       "assignMaterial byLayerMaterial", "assignMapper null",
    "assignShadowFlags 0",         "assignLineWeight -1",        "assignThickness 0",
    "assignTransparency 0x0",      "assignPlotStyleName 0 null",
};

TEST_F(EntityDrawTest, NewEntityHandsOverItsTraitsInTheFixedOrder) {
  EXPECT_EQ(applyTraits(3), 0x1u);
  EXPECT_EQ(log.lines, kAllTraits);
}

TEST_F(EntityDrawTest, SinkThatDeclinesTheOptionalGroupsGetsOnlyTheCoreTraits) {
  EXPECT_EQ(applyTraits(0), 0x1u);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"assignLayer layer0", "assignTrueColor 0xC0000000",
                                                 "assignLineType byLayerLinetype", "assignLineTypeScale 1",
                                                 "assignLineWeight -1", "assignThickness 0",
                                                 "assignTransparency 0x0"}));
  // Only the plot style group.
  log.lines.clear();
  // With only this group accepted, the plot style name still comes last, after the core traits.
  applyTraits(1);
  EXPECT_EQ(log.names().back(), "assignPlotStyleName");
  EXPECT_EQ(log.only({"assignMaterial", "assignMapper", "assignShadowFlags"}).size(), 0u);
}

TEST_F(EntityDrawTest, ChangedPropertiesArriveAsStored) {
  // The colour arrives as one packed value: the index 1 sits in the low byte, and the top byte
  // changes from 0xC0 to 0xC3.
  line->setColorIndex(1);
  line->setLineweight(50);
  line->setLinetypeScale(2.5);
  line->setTransparency(0x0200007F);
  line->setCastsShadows(false);  // flags bit 1 arrives as shadow bit 0
  const OdDbObjectId visualStyle = db->idOfByBlockLinetype();  // any id: the entity does not check it
  log.nameId(visualStyle.stub(), "visualStyle");
  ASSERT_EQ(line->setVisualStyleId(visualStyle), eOk);
  applyTraits(3);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "assignLayer layer0", "assignTrueColor 0xC3000001", "assignLineType byLayerLinetype",
                           "assignLineTypeScale 2.5", "assignMaterial byLayerMaterial", "assignMapper null",
                           "assignShadowFlags 1", "assignLineWeight 50", "assignThickness 0",
                           "assignTransparency 0x200007F", "assignPlotStyleName 0 null",
                           "assignVisualStyle visualStyle"}));
}

TEST_F(EntityDrawTest, InvisibleEntityAppliesAllItsTraitsAndAnswers0x11) {
  ASSERT_EQ(line->setVisibilityValue(1), eOk);
  // 0x11 is the entity bit 0x1 with the invisible bit 0x10 added. Being invisible is only reported
  // through the result; the traits are handed over in full.
  EXPECT_EQ(applyTraits(3), 0x11u);
  EXPECT_EQ(log.lines, kAllTraits);

  // Only 1 means invisible.
  ASSERT_EQ(line->setVisibilityValue(2), eOk);
  // The value 2 is accepted without an error but reads back as 0, which makes the entity visible
  // again.
  EXPECT_EQ(line->visibilityValue(), 0);
  EXPECT_EQ(applyTraits(3), 0x1u);

  // The transient mark hides as well and is not the stored bit.
  line->setTransientHidden(true);
  EXPECT_EQ(applyTraits(3), 0x11u);
  // Looks at the stored flags directly, because the result of applyTraits is 0x11 for either way
  // of hiding.
  EXPECT_EQ(OdDbEntityImpl::getImpl(line.get())->m_flags & OdDbEntityImpl::kInvisible, 0);
  line->setTransientHidden(false);
  EXPECT_EQ(applyTraits(3), 0x1u);
}

TEST_F(EntityDrawTest, TraitsWithoutTheSubEntityInterfaceReceiveNothing) {
  // A layer's traits are drawable traits too, but lack the calls an entity needs. Each setter
  // counts, so a trait sent through the wrong interface would show.
  class LayerOnly : public OdStaticRxObject<OdGiLayerTraits> {
   public:
    void setColor(const OdCmEntityColor&) override { ++calls; }
    void setPlotStyleName(int, OdDbStub*) override { ++calls; }
    void setLineType(OdDbStub*) override { ++calls; }
    void setLineWeight(OdInt32) override { ++calls; }
    OdCmEntityColor color() const override { return OdCmEntityColor(); }
    OdInt32 lineweight() const override { return 0; }
    OdDbStub* lineType() const override { return nullptr; }
    int plotStyleNameType() const override { return 0; }
    OdDbStub* plotStyleNameId() const override { return nullptr; }
    int calls = 0;
  } traits;
  EXPECT_EQ(line->applyTraits(&traits), 0x1u);
  line->setVisibilityValue(1);
  EXPECT_EQ(line->applyTraits(&traits), 0x11u);
  // Null traits are accepted as well: nothing is handed over, and the flags are still answered,
  // here for the line made invisible above.
  EXPECT_EQ(line->applyTraits(nullptr), 0x11u);
  EXPECT_EQ(traits.calls, 0);
}

TEST_F(EntityDrawTest, EntityWithoutDatabasePassesNullReferences) {
  OdDbLinePtr loose = OdDbLine::createObject();
  KxRecordingTraits traits(log, 0);
  EXPECT_EQ(loose->applyTraits(&traits), 0x1u);
  EXPECT_EQ(log.lines[0], "assignLayer null");
  EXPECT_EQ(log.lines[2], "assignLineType null");
}

TEST_F(EntityDrawTest, OverrulesTakeOverOnlyWhileOverrulingIsOn) {
  class Hide : public OdDbVisibilityOverrule {
   public:
    bool isApplicable(const OdRxObject*) const override { return true; }
    int visibility(const OdDbEntity*) override { return 1; }
  };
  class NoTraits : public OdGiDrawableOverrule {
   public:
    bool isApplicable(const OdRxObject*) const override { return true; }
    OdUInt32 applyTraits(const OdGiDrawable*, OdGiDrawableTraits*) override { return 0x4; }
  };
  OdStaticRxObject<Hide> hide;
  OdStaticRxObject<NoTraits> noTraits;
  // Registered on the entity class, and reaches the line because its class derives from it.
  ASSERT_TRUE(OdRxOverrule::addOverrule(OdDbEntity::desc(), &hide, OdRxOverrule::kVisibility));

  EXPECT_EQ(applyTraits(0), 0x1u);  // registered but switched off
  OdRxOverrule::setIsOverruling(true);
  EXPECT_EQ(applyTraits(0), 0x11u);
  EXPECT_EQ(line->visibilityValue(), 0);  // the stored value is untouched

  ASSERT_TRUE(OdRxOverrule::addOverrule(OdDbEntity::desc(), &noTraits, OdRxOverrule::kDrawable));
  // The two calls above filled the log, so it is emptied to show that the next call records
  // nothing.
  log.lines.clear();
  // The overrule's 0x4 comes back unchanged, without the entity bit and without the invisible bit,
  // although the visibility overrule is still registered: a drawable overrule replaces the whole
  // entry.
  EXPECT_EQ(applyTraits(3), 0x4u);
  EXPECT_TRUE(log.lines.empty());
  // Both overrules are local objects registered by address, so they have to come off the class
  // before this scope ends.
  OdRxOverrule::removeOverrule(OdDbEntity::desc(), &noTraits, OdRxOverrule::kDrawable);
  OdRxOverrule::removeOverrule(OdDbEntity::desc(), &hide, OdRxOverrule::kVisibility);
}

TEST_F(EntityDrawTest, ObjectsAreDrawables) {
  EXPECT_TRUE(OdDbObject::desc()->isDerivedFrom(OdGiDrawable::desc()));
  // The checked cast and the plain conversion to the base must give the same pointer.
  EXPECT_EQ(OdGiDrawable::cast(line.get()).get(), static_cast<OdGiDrawable*>(line.get()));
  EXPECT_TRUE(line->residesInDatabase());
  EXPECT_EQ(line->objectIdOf(), line->selfId().stub());
  EXPECT_FALSE(OdDbLine::createObject()->residesInDatabase());
}

}  // namespace
