// The traits sinks: defaults, the checked setters and the copies they keep.
#include <gtest/gtest.h>
#include <cmath>
#include "GsTestEnvironment.h"
#include "gi/OdGiDrawable.h"
#include "gs/OdGiRenderTraitsImpl.h"
#include "gs/OdGsModuleClasses.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {

// Checks that the traits sinks can be created by class name, start from fixed defaults, refuse bad
// values without changing, and keep copies rather than the caller's objects. The fixture registers
// classes around each test: the base environment first, then the drawable classes, then the
// graphics module's classes, and TearDown undoes this in reverse. Tests that create a sink with
// odrxCreateObject depend on that registration, while the spotlight test builds its sink directly.
class RenderTraitsTest : public GsTestEnvironment {
 protected:
  void SetUp() override {
    GsTestEnvironment::SetUp();
    // The result is kept because TearDown unregisters the drawable classes only when it is true.
    m_giClasses = odgiEnsureDrawableClasses();
    odgsRegisterModuleClasses();
  }
  void TearDown() override {
    odgsUnregisterModuleClasses();
    if (m_giClasses) odgiUnregisterDrawableClasses();
    GsTestEnvironment::TearDown();
  }
  bool m_giClasses = false;
};

TEST_F(RenderTraitsTest, SinksAreMadeByNameWithTheirDefaults) {
  OdSmartPtr<OdGiPointLightTraits> point = odrxCreateObject(u"OdGiPointLightTraitsImpl");
  ASSERT_FALSE(point.isNull());
  EXPECT_FALSE(point->lightOn());
  EXPECT_EQ(point->intensity(), 0.0);
  EXPECT_EQ(point->physicalIntensity(), 1500.0);
  EXPECT_EQ(point->lampColor().red, 1.0);
  EXPECT_EQ(point->attenuation().startLimit, 1.0);
  EXPECT_EQ(point->attenuation().endLimit, 10.0);
  EXPECT_EQ(point->shadowParameters().secondShort, 256);
  EXPECT_TRUE(point->lightColor().isByColor());
  EXPECT_TRUE(point->isKindOf(OdGiLightTraits::desc()))
      << "a class query finds the light interface";

  OdSmartPtr<OdGiWebLightTraitsImpl> web = odrxCreateObject(u"OdGiWebLightTraitsImpl");
  EXPECT_EQ(web->webInt1(), 3);
  EXPECT_EQ(web->data().kind, OdGiLightTraitsData::kWeb);
  OdSmartPtr<OdGiRenderEnvironmentTraits> env =
      odrxCreateObject(u"OdGiRenderEnvironmentTraitsImpl");
  EXPECT_EQ(env->envDouble2(), 100.0);
  EXPECT_EQ(env->envColor().red(), 128);
  OdSmartPtr<OdGiRenderSettingsTraits> settings = odrxCreateObject(u"OdGiRenderSettingsTraitsImpl");
  EXPECT_TRUE(settings->renderFlag4());
  EXPECT_EQ(settings->modelScale(), 1.0);
  OdSmartPtr<OdGiMentalRayRenderSettingsTraitsImpl> mentalRay =
      odrxCreateObject(u"OdGiMentalRayRenderSettingsTraitsImpl");
  // The depths come back through reference arguments. Starting at zero shows that the 4 was
  // written by the call.
  OdInt32 first = 0, second = 0, third = 0;
  mentalRay->rayTraceDepth(first, second, third);
  EXPECT_EQ(third, 4);
  EXPECT_EQ(mentalRay->memoryLimit(), 1048);
  EXPECT_TRUE(mentalRay->renderFlag1()) << "the shared part too";
  OdSmartPtr<OdGiRapidRTRenderSettingsTraits> rapid =
      odrxCreateObject(u"OdGiRapidRTRenderSettingsTraitsImpl");
  EXPECT_EQ(rapid->renderLevel(), 1);
  EXPECT_EQ(rapid->filterHeight(), 1.0f);
  // SetUp has already registered the classes, so this is a second registration and must throw.
  EXPECT_THROW(odgsRegisterModuleClasses(), OdError) << "the sinks register once";
}

TEST_F(RenderTraitsTest, SpotlightRefusesHotspotAndFalloffOutOfOrderOrTooWide) {
  OdGiSpotLightTraitsImplStatic spot;
  // Each row is a pair and whether it is accepted. Equal angles (0.5, 0.5) pass, 0.5 with 0.4 is
  // out of order, 2.8 is too wide and -0.1 too small. NaN has its own row because it compares
  // false with everything, so a test for hotspot > falloff alone would let it through.
  const struct {
    double hotspot, falloff;
    bool taken;
  } cases[] = {{0.5, 0.4, false},  {0.4, 0.5, true}, {0.4, 2.8, false},
               {-0.1, 0.5, false}, {0.5, 0.5, true}, {NAN, 0.5, false}};
  for (const auto& c : cases) {
    // Resets to a known accepted pair, so a refusal shows as 0.1 and 0.2 surviving. Without it,
    // the row (0.4, 2.8) would find 0.4 and 0.5 left by the row before.
    spot.setHotspotAndFalloff(0.1, 0.2);
    EXPECT_EQ(spot.setHotspotAndFalloff(c.hotspot, c.falloff), c.taken)
        << c.hotspot << " " << c.falloff;
    EXPECT_EQ(spot.hotspot(), c.taken ? c.hotspot : 0.1) << "a refused pair stores nothing";
    EXPECT_EQ(spot.falloff(), c.taken ? c.falloff : 0.2);
  }
}

TEST_F(RenderTraitsTest, ViewportSinkTakesOnlyTheVisualStyleAsSubEntityTraits) {
  OdSmartPtr<OdGiViewportTraitsImpl> vp = odrxCreateObject(u"OdGiViewportTraitsImpl");
  vp->assignFillType(kOdGiFillAlways);
  vp->assignLineWeight(50);
  // Only the pointer value is stored and compared here; nothing reads the address.
  auto* style = reinterpret_cast<OdDbStub*>(0x40);
  vp->assignVisualStyle(style);
  // The assigned fill type and line weight are dropped: the getters do not return kOdGiFillAlways
  // or 50. The visual style is the one assignment that shows, both in its getter and in the stored
  // viewport values.
  EXPECT_EQ(vp->currentFillType(), kOdGiFillNever);
  EXPECT_EQ(vp->traitsModeValue(), 3);
  EXPECT_EQ(vp->currentLineWeight(), 0);
  EXPECT_EQ(vp->currentVisualStyle(), style);
  EXPECT_EQ(vp->values().visualStyleId, style);
  EXPECT_EQ(vp->lightingDirection(), OdGeVector3d(0, 0, 1));
  EXPECT_EQ(vp->brightness(), 50.0);
}

TEST_F(RenderTraitsTest, ViewportSinkCopiesToneOperatorValuesNeverTheObject) {
  OdSmartPtr<OdGiViewportTraitsImpl> vp = odrxCreateObject(u"OdGiViewportTraitsImpl");
  OdStaticRxObject<OdGiPhotographicExposureParameters> exposure;
  exposure.setExposure(10.0);
  exposure.setSecondSwitch(true);
  vp->setToneOperatorParameters(exposure);
  const OdGiToneOperatorParameters* kept = vp->values().toneOperatorParameters.get();
  ASSERT_NE(kept, static_cast<const OdGiToneOperatorParameters*>(&exposure)) << "its own copy";
  ASSERT_NE(dynamic_cast<const OdGiPhotographicExposureParameters*>(kept), nullptr)
      << "a plain kept object becomes a photographic one";

  OdStaticRxObject<OdGiToneOperatorParameters> plain;
  // Reading into a plain object can transfer only the base part, here the second switch. The
  // exposure has no place in it, so the call must cope with a kept object of a richer type than
  // its target.
  vp->toneOperatorParameters(plain);
  EXPECT_TRUE(plain.secondSwitch()) << "the base values reach a plain object";
  OdStaticRxObject<OdGiPhotographicExposureParameters> back;
  vp->toneOperatorParameters(back);
  EXPECT_EQ(back.exposure(), 10.0);

  // The kept object follows the type of the argument in both directions, so the exposure of 10
  // must not linger behind a plain object.
  vp->setToneOperatorParameters(plain);
  EXPECT_EQ(dynamic_cast<const OdGiPhotographicExposureParameters*>(
                vp->values().toneOperatorParameters.get()),
            nullptr)
      << "a plain object makes the kept one plain again";
}

TEST_F(RenderTraitsTest, GroundPlaneColoursAreBoundsChecked) {
  OdSmartPtr<OdGiGroundPlaneBackgroundTraits> ground =
      odrxCreateObject(u"OdGiGroundPlaneBackgroundTraitsImpl");
  // Index 5 is accepted and 6 refused, which fixes the upper bound; -1 tests the lower one. Setter
  // and getter both check.
  ground->setColor(5, OdCmEntityColor(1, 2, 3));
  EXPECT_EQ(ground->color(5), OdCmEntityColor(1, 2, 3));
  EXPECT_THROW(ground->setColor(6, OdCmEntityColor(1, 2, 3)), OdError_InvalidIndex);
  EXPECT_THROW(ground->color(-1), OdError_InvalidIndex);
}

}  // namespace
