// A view's own visual style: kept as a copy in the view's transient drawable, reported through
// the viewport and visual style traits, and read back from any drawable.
#include <gtest/gtest.h>
#include "GsTestEnvironment.h"
#include "gi/OdGiDrawable.h"
#include "gs/OdGiRenderTraitsImpl.h"
#include "gs/OdGsModuleClasses.h"
#include "gs/OdGsViewImpl.h"
#include "gs/OdGsVisualStyleDrawable.h"
#include "platform/kernel/OdError.h"
#include "tests/support/GiTestDrawables.h"

namespace {
using namespace OdGiVisualStyleProperties;
using Style = OdStaticRxObject<OdGiVisualStyleDataContainer>;

// Checks how a view stores its visual style and how its transient drawable reports it through
// traits objects. A style goes in through the view's setters, is kept as a copy, and comes out
// again through visualStyleObject, applyTraits or odgsReadDrawableVisualStyle. The fixture
// registers the classes these calls need, and the traits sink cannot be created without them.
class StyleView : public OdGsViewImpl {
 public:
  // Puts the view in the state a finished update leaves, so that a following setter can be seen to
  // invalidate it or not.
  void drawn() { markValid(); }
};

class ViewVisualStyleTest : public GsTestEnvironment {
 protected:
  void SetUp() override {
    GsTestEnvironment::SetUp();
    // The drawable classes may already be registered, so the result is kept and TearDown
    // unregisters them only if this call did it. The module classes are registered second and come
    // off first.
    m_giClasses = odgiEnsureDrawableClasses();
    odgsRegisterModuleClasses();
  }
  void TearDown() override {
    odgsUnregisterModuleClasses();
    if (m_giClasses) odgiUnregisterDrawableClasses();
    GsTestEnvironment::TearDown();
  }
  // The style lives as long as the returned pointer. In setVisualStyleObject(*configured(2)) that
  // is the end of the statement, and the view can go on using the style because it made a copy.
  static OdGiVisualStyleDataContainerPtr configured(OdInt32 type) {
    OdGiVisualStyleDataContainerPtr style = OdGiVisualStyleDataContainer::createContainer();
    style->configureForType(type);
    return style;
  }
  bool m_giClasses = false;
};

// The ids are bare numbers turned into pointers; the tests compare them and never look behind
// them.
OdDbStub* fakeId(std::uintptr_t n) { return reinterpret_cast<OdDbStub*>(n); }

TEST_F(ViewVisualStyleTest, TheViewKeepsACopyAndRedrawsOnlyOnChange) {
  auto view = OdRxObjectImpl<StyleView>::createObject();
  Style out;
  EXPECT_FALSE(view->visualStyleObject(out)) << "no style object and no style id";
  EXPECT_EQ(out.type(), 10);

  Style hidden;
  hidden.configureForType(6);
  view->drawn();
  view->setVisualStyleObject(hidden);
  EXPECT_FALSE(view->isValid());
  view->drawn();
  Style sameAgain;
  sameAgain.configureForType(6);
  view->setVisualStyleObject(sameAgain);
  EXPECT_TRUE(view->isValid()) << "an equal style must not redraw the view";

  hidden.setTraitDouble(kDisplayBrightness, 5.0);  // the view's copy is not the caller's style
  ASSERT_TRUE(view->visualStyleObject(out));
  EXPECT_TRUE(out.samePropertiesAs(sameAgain));

  view->setViewportVisualStyle(hidden);
  EXPECT_FALSE(view->isValid());
  ASSERT_TRUE(view->visualStyleObject(out));
  EXPECT_EQ(out.trait(kDisplayBrightness)->asDouble(), 5.0);
}

TEST_F(ViewVisualStyleTest, TheTransientDrawableReportsTheViewsAppearance) {
  auto view = OdRxObjectImpl<StyleView>::createObject();
  view->setBackground(fakeId(0x10));
  view->setVisualStyle(fakeId(0x20));
  view->setVisualStyleObject(*configured(2));
  OdGsTransientVisualStyleDrawable* drawable = view->visualStyleDrawable();
  ASSERT_NE(drawable, nullptr);
  EXPECT_FALSE(drawable->residesInDatabase());

  // The types 0, 1 and 2 come back as they are, 2 even with lighting off, while 7 and -3 lie
  // outside that range and are reported as 1.
  const struct {
    bool on;
    int type;
    OdInt32 reported;
  } lighting[] = {{true, 0, 0}, {false, 2, 2}, {true, 1, 1}, {true, 7, 1}, {true, -3, 1}};
  for (const auto& c : lighting) {
    view->setDefaultLighting(c.on, c.type);
    OdStaticRxObject<OdGiViewportTraitsImpl> viewport;
    EXPECT_EQ(drawable->applyTraits(&viewport), 0u);
    EXPECT_EQ(viewport.isDefaultLightingOn(), c.on);
    EXPECT_EQ(viewport.defaultLightingType(), c.reported) << c.type;
    EXPECT_EQ(viewport.backgroundId(), fakeId(0x10));
    EXPECT_EQ(viewport.currentVisualStyle(), fakeId(0x20));
  }

  OdStaticRxObject<OdGiVisualStyleTraitsImpl> styleTraits;
  drawable->applyTraits(&styleTraits);
  ASSERT_NE(styleTraits.odgiVisualStyle(), nullptr);
  EXPECT_EQ(styleTraits.odgiVisualStyle()->type(), 2);
}

TEST_F(ViewVisualStyleTest, ADrawableOutlivingItsViewNoLongerReadsIt) {
  OdGsTransientVisualStyleDrawablePtr kept;
  {
    auto view = OdRxObjectImpl<StyleView>::createObject();
    // The background is set so that null afterwards means something: the drawable has lost its
    // link to the view, whose id it would otherwise report, while the style copy belongs to the
    // drawable itself.
    view->setBackground(fakeId(0x10));
    view->setVisualStyleObject(*configured(5));
    kept = view->visualStyleDrawable();
  }
  OdStaticRxObject<OdGiViewportTraitsImpl> viewport;
  EXPECT_EQ(kept->applyTraits(&viewport), 0u);
  EXPECT_EQ(viewport.backgroundId(), nullptr);
  Style out;
  EXPECT_TRUE(odgsReadDrawableVisualStyle(kept.get(), out)) << "its own style is still there";
  EXPECT_EQ(out.type(), 5);
}

TEST_F(ViewVisualStyleTest, ReadingTheStyleADrawableSets) {
  Style target;
  target.setTraitInt(kEdgeWidth, 9);
  EXPECT_FALSE(odgsReadDrawableVisualStyle(nullptr, target));
  OdStaticRxObject<KxTestEntity> plain;
  EXPECT_FALSE(odgsReadDrawableVisualStyle(&plain, target));
  EXPECT_EQ(target.trait(kEdgeWidth)->asInt(), 9) << "a drawable without a style changes nothing";

  auto view = OdRxObjectImpl<StyleView>::createObject();
  view->setVisualStyleObject(*configured(24));
  ASSERT_TRUE(odgsReadDrawableVisualStyle(view->visualStyleDrawable(), target));
  EXPECT_TRUE(target.samePropertiesAs(*configured(24)));

  odgsUnregisterModuleClasses();
  EXPECT_THROW(odgsCreateVisualStyleTraits(), OdError) << "the sink class must be registered";
  // Registered again so that TearDown finds the classes it unregisters.
  odgsRegisterModuleClasses();
}

}  // namespace
