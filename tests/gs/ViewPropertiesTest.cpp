// The view property objects: what a view captures of its viewport and the objects the viewport
// names, when it captures again, and what the display step draws.
#include <gtest/gtest.h>
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gs/OdGsBackgroundProperties.h"
#include "gs/OdGsBaseVectorizeView.h"
#include "gs/OdGsModuleClasses.h"
#include "gs/OdGsRenderProperties.h"
#include "gs/OdGsViewportProperties.h"
#include "tests/support/ErrorCode.h"

namespace {

// Objects of the test drawing: they live in the database under their ids.
class DbObject : public KxTestDrawableBase {
 public:
  // Reported as the drawable type, so one class can stand for geometry, a viewport or a
  // background. Left at geometry, the object serves as something that is not a background.
  int kind = kGeometry;
  bool residesInDatabase() const override { return true; }
  int drawableType() const override { return kind; }
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return true; }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits*) const override { return 0; }
};

class TestViewport : public DbObject {
 public:
  OdDbStub* backgroundId = nullptr;
  OdDbStub* visualStyleId = nullptr;
  OdDbStub* renderSettingsId = nullptr;
  double brightness = 50.0;
  TestViewport() { kind = kViewport; }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    // Any other traits object casts to null and is left untouched.
    if (OdSmartPtr<OdGiViewportTraits> vp = OdGiViewportTraits::cast(traits)) {
      vp->setBackgroundId(backgroundId);
      vp->assignVisualStyle(visualStyleId);
      vp->setRenderSettingsId(renderSettingsId);
      vp->setBrightness(brightness);
    }
    return 0;
  }
};

// A background of any kind; sets what its kind's traits take.
class TestBackground : public DbObject {
 public:
  // Three distinct colours let a test tell from a vertex colour which part of the gradient it
  // belongs to. A solid background uses top alone.
  OdCmEntityColor top{255, 0, 0}, middle{0, 255, 0}, bottom{0, 0, 255};
  double horizon = 0.5, height = 0.0;
  OdDbStub* secondary = nullptr;
  bool displayImage = false;
  explicit TestBackground(int k = kSolidBackground) { kind = k; }
  // The traits object passed in, not the kind of this drawable, decides which block runs.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    if (auto solid = OdGiSolidBackgroundTraits::cast(traits)) solid->setColor(top);
    if (auto gradient = OdGiGradientBackgroundTraits::cast(traits)) {
      gradient->setColorTop(top);
      gradient->setColorMiddle(middle);
      gradient->setColorBottom(bottom);
      gradient->setHorizon(horizon);
      gradient->setHeight(height);
    }
    if (auto ibl = OdGiIBLBackgroundTraits::cast(traits)) {
      ibl->setSecondaryBackgroundId(secondary);
      ibl->setDisplayImage(displayImage);
    }
    return 0;
  }
};

// Render settings of one kind: the common part first, then the kind's own.
class TestRenderSettings : public DbObject {
 public:
  // The grid flag belongs to the common part, so it works with either kind of settings; rapid
  // chooses which own part is written.
  bool grid = false;
  bool rapid = true;
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    if (auto common = OdGiRenderSettingsTraits::cast(traits))
      common->setGridBackgroundEnabled(grid);
    if (rapid) {
      // The 7 here and the 9 below are marks the test reads back to see which kind was written.
      if (auto own = OdGiRapidRTRenderSettingsTraits::cast(traits)) own->setRenderTarget(7);
    } else if (auto own = OdGiMentalRayRenderSettingsTraits::cast(traits)) {
      own->setShadowMode(9);
    }
    return 0;
  }
};

// Takes what a device that draws backgrounds itself would; one line per call.
class RecordingOutput : public OdGsPropertiesDirectRenderOutput {
 public:
  // Announces flat and gradient polygons; rasterImageOut drops whatever it is given.
  OdUInt32 flags = kPolygonOut | kGradientPolygonOut;
  std::vector<std::vector<OdUInt32>> flat, gradient;  // the colours of each call
  // Runs parallel to flat: entry i holds the corners of the polygon whose colour is flat[i].
  std::vector<std::vector<OdGePoint3d>> flatPoints;
  void polygonOut(int count, const OdGePoint3d* points, const OdCmEntityColor& color) override {
    flat.push_back({color.color()});
    // The points are copied, because the array belongs to the caller and need not outlive the
    // call.
    flatPoints.emplace_back(points, points + count);
  }
  void gradientPolygonOut(int count, const OdGePoint3d*, const OdCmEntityColor* colors) override {
    // One word per vertex, in the order of the call, so the result shows which edge has which
    // colour.
    std::vector<OdUInt32> words;
    for (int i = 0; i < count; ++i) words.push_back(colors[i].color());
    gradient.push_back(words);
  }
  void rasterImageOut(const OdGePoint3d*, const OdGiRasterImage*, const OdGePoint2d&) override {}
  OdUInt32 directOutputFlags() const override { return flags; }
};

// Gives the packed word the recorder stores, so an expectation can name a colour by its channels.
OdUInt32 rgb(int r, int g, int b) { return OdCmEntityColor(r, g, b).color(); }

class ViewPropertiesTest : public GsVectorizerEnvironment {
 protected:
  void SetUp() override {
    GsVectorizerEnvironment::SetUp();
    // The classes are registered before the device, its view or any property object is made;
    // TearDown releases the device before it takes the registration back.
    odgsRegisterModuleClasses();
    m_view = &makeLoggingDevice<OdGsBaseViewVectorizer>(m_device, &m_drawing.context, m_sink);
    // The view is attached to itself. Only the display test runs a device update; the others call
    // the property methods directly, using this view.
    m_view->attachView(m_view);
  }
  void TearDown() override {
    m_device.release();
    odgsUnregisterModuleClasses();
    GsVectorizerEnvironment::TearDown();
  }
  // Gives the drawable a new id and makes the test drawing's context find it under that id. The
  // context is given the bare address, so the object must live as long as it can be looked up.
  // Returning the same object lets a call chain, as in object(red).id. A second call on one object
  // would add another id and leave the first one mapped.
  template <class T>
  T& object(T& made) {
    made.id = m_drawing.newId();
    m_drawing.context.drawables[made.id] = &made;
    return made;
  }
  // Returns null when the set holds no background. Otherwise the record lives in the sub-object,
  // which the set keeps alive after the local pointer is gone, so read it before the next update
  // of the set.
  const OdGsBackgroundRecord* backgroundRecord(const OdGsProperties& set) {
    OdGsPropertiesPtr sub = set.propertiesForType(OdGsProperties::kBackground);
    return sub.isNull() ? nullptr : static_cast<OdGsBackgroundProperties&>(*sub).record();
  }

  KxLoggingGeometrySink m_sink{m_log};
  OdSmartPtr<OdGsBaseVectorizeDevice> m_device;
  LoggingView<OdGsBaseViewVectorizer>* m_view = nullptr;
};

TEST_F(ViewPropertiesTest, TheViewportIsCapturedOnceAndAgainOnlyWhenItChanges) {
  OdStaticRxObject<TestBackground> red, blue;
  object(red);
  object(blue).top = OdCmEntityColor(0, 0, 255);
  OdStaticRxObject<TestViewport> viewport, other;
  object(viewport).backgroundId = red.id;
  object(other).backgroundId = blue.id;
  auto props = odgsCreateProperties<OdGsViewportProperties>();

  // The mask has the background bit but not the viewport bit, and the background is reached only
  // through the viewport's traits.
  props->update(&viewport, m_view, OdGsProperties::kBackground);
  EXPECT_EQ(props->traits(), nullptr) << "without the viewport bit nothing happens";
  EXPECT_EQ(backgroundRecord(*props), nullptr);

  // 3 is the viewport bit 1 together with the background bit 2.
  props->update(&viewport, m_view, 3);
  // Holding a reference keeps this object alive after the set drops it. Its address cannot be
  // reused meanwhile, so the pointer comparisons below really tell a kept capture from a rebuilt
  // one.
  const OdGsPropertiesPtr first = props->propertiesForType(OdGsProperties::kBackground);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(std::get<OdGiSolidBackgroundTraitsData>(*backgroundRecord(*props)).color.color(),
            red.top.color());
  // The set answers for the viewport kind itself; the other kinds are its sub-objects.
  EXPECT_EQ(props->propertiesForType(1).get(), props.get());
  EXPECT_TRUE(props->propertiesForType(3).isNull()) << "kinds are single bits";

  viewport.brightness += 1e-11;
  props->update(&viewport, m_view, 3);
  EXPECT_EQ(props->propertiesForType(OdGsProperties::kBackground).get(), first.get())
      << "a change within the tolerance keeps the capture";

  OdStaticRxObject<TestRenderSettings> settings;
  // The mask below leaves out the render settings, yet a change of their id is still a change of
  // the viewport's traits, so the background is rebuilt as well.
  viewport.renderSettingsId = object(settings).id;
  props->update(&viewport, m_view, 3);
  EXPECT_NE(props->propertiesForType(OdGsProperties::kBackground).get(), first.get())
      << "another render settings id clears and rebuilds";
  EXPECT_TRUE(props->propertiesForType(OdGsProperties::kRenderSettings).isNull())
      << "only the kinds asked for are built";

  // The same set can be handed another viewport and must then show that one's background.
  props->update(&other, m_view, 3);
  EXPECT_EQ(std::get<OdGiSolidBackgroundTraitsData>(*backgroundRecord(*props)).color.color(),
            blue.top.color());

  // No background in the viewport: the view's own; neither: none.
  other.backgroundId = nullptr;
  m_view->setBackground(red.id);
  props->update(&other, m_view, 3);
  EXPECT_EQ(std::get<OdGiSolidBackgroundTraitsData>(*backgroundRecord(*props)).color.color(),
            red.top.color());
  m_view->setBackground(nullptr);
  // The viewport is the same as in the last update; only the view's own background has changed,
  // and the set has to notice that too.
  props->update(&other, m_view, 3);
  EXPECT_EQ(backgroundRecord(*props), nullptr);
}

TEST_F(ViewPropertiesTest, BackgroundsRecaptureOnRealChangesAndNeverNestImageBasedOnes) {
  OdStaticRxObject<TestBackground> gradient(OdGiDrawable::kGradientBackground);
  object(gradient);
  auto props = odgsCreateProperties<OdGsBackgroundProperties>();
  props->update(&gradient, m_view, OdGsProperties::kBackground);
  const OdGsBackgroundRecord* captured = props->record();
  ASSERT_NE(captured, nullptr);
  EXPECT_EQ(props->drawer()->drawerIndex(), OdGsBackground::kGradient);
  // The same tolerance applies to a background's own values: a step of 1e-11 keeps the record,
  // while the move to 0.8 below is taken over exactly.
  gradient.horizon += 1e-11;
  props->update(&gradient, m_view, OdGsProperties::kBackground);
  EXPECT_EQ(props->record(), captured);
  gradient.horizon = 0.8;
  props->update(&gradient, m_view, OdGsProperties::kBackground);
  EXPECT_EQ(std::get<OdGiGradientBackgroundTraitsData>(*props->record()).horizon, 0.8);

  OdStaticRxObject<DbObject> notABackground;
  auto fresh = odgsCreateProperties<OdGsBackgroundProperties>();
  // Handed straight to the property object, a drawable of the wrong kind raises an error. The
  // display test at the end of this group shows the same kind of object, named by a viewport,
  // simply leaving no background.
  EXPECT_EQ(codeOf([&] { fresh->update(&notABackground, m_view, 2); }), eInvalidInput);

  OdStaticRxObject<TestBackground> solid, innerIbl(OdGiDrawable::kImageBasedLightingBackground),
      ibl(OdGiDrawable::kImageBasedLightingBackground);
  object(solid);
  object(innerIbl);
  // The secondary background of the outer one is itself image based, the one kind that may not be
  // nested.
  object(ibl).secondary = innerIbl.id;
  auto nesting = odgsCreateProperties<OdGsBackgroundProperties>();
  nesting->update(&ibl, m_view, 2);
  EXPECT_EQ(nesting->nested(), nullptr) << "an image-based background never nests another";
  // The same property object is updated again, so this also checks that a changed secondary id is
  // noticed and the nested background is built then.
  ibl.secondary = solid.id;
  nesting->update(&ibl, m_view, 2);
  ASSERT_NE(nesting->nested(), nullptr);
  EXPECT_EQ(nesting->nested()->drawer()->drawerIndex(), OdGsBackground::kSolid);
}

TEST_F(ViewPropertiesTest, BackgroundsPaintTheViewsField) {
  OdStaticRxObject<TestBackground> solid, gradient(OdGiDrawable::kGradientBackground),
      ibl(OdGiDrawable::kImageBasedLightingBackground);
  object(solid);
  object(gradient);
  object(ibl).secondary = solid.id;
  // Each call captures into a new property object and paints into a new output, so no result
  // depends on an earlier call, and changes to the background or the view's style between calls
  // take effect.
  const auto paint = [&](TestBackground& background) {
    auto props = odgsCreateProperties<OdGsBackgroundProperties>();
    props->update(&background, m_view, OdGsProperties::kBackground);
    RecordingOutput output;
    props->display(*m_view, &output, OdGsProperties::kBackground);
    return output;
  };

  RecordingOutput out = paint(solid);
  ASSERT_EQ(out.flat.size(), 1u);
  EXPECT_EQ(out.flat[0][0], solid.top.color());
  // The corners run round the rectangle: 0 to 1 is the long side, 0 to 3 the short one.
  const std::vector<OdGePoint3d>& field = out.flatPoints[0];
  ASSERT_EQ(field.size(), 4u);
  // The 10 by 10 field widened to the 2:1 view.
  EXPECT_NEAR((field[1] - field[0]).length(), 20.0, 1e-9);
  EXPECT_NEAR((field[3] - field[0]).length(), 10.0, 1e-9);

  // No height: one band from bottom to top, twice the field high, nothing beyond it.
  out = paint(gradient);
  const OdUInt32 t = gradient.top.color(), m = gradient.middle.color(), b = gradient.bottom.color();
  // The middle colour does not appear at all while the height is 0.
  EXPECT_EQ(out.gradient, (std::vector<std::vector<OdUInt32>>{{b, b, t, t}}));
  EXPECT_TRUE(out.flat.empty());
  // A quarter height: two halves meeting in the middle colour, flat colour above and below.
  gradient.height = 0.25;
  out = paint(gradient);
  // The halves come bottom first and share the middle colour along their common edge, so the
  // gradient has no step there.
  EXPECT_EQ(out.gradient, (std::vector<std::vector<OdUInt32>>{{b, b, m, m}, {m, m, t, t}}));
  // The flat parts come in the other order, the top one before the bottom one.
  EXPECT_EQ(out.flat, (std::vector<std::vector<OdUInt32>>{{t}, {b}}));

  out = paint(ibl);
  EXPECT_EQ(out.flat.size(), 1u) << "the background behind it is drawn";
  // With its image displayed, the image-based background no longer lets the solid one behind it be
  // painted.
  ibl.displayImage = true;
  EXPECT_TRUE(paint(ibl).flat.empty());

  // A visual style that hides backgrounds.
  OdGiVisualStyleDataContainerPtr style = OdGiVisualStyleDataContainer::createContainer();
  // Clearing all display settings also clears the one that shows backgrounds. The same solid
  // background gave one polygon above, so only the style can account for the empty result.
  style->displayStyle().setDisplaySettings(0);
  m_view->setVisualStyleObject(*style);
  EXPECT_TRUE(paint(solid).flat.empty());
}

TEST_F(ViewPropertiesTest, RenderSettingsTakeEitherKindAndPaintTheirGrid) {
  OdStaticRxObject<TestRenderSettings> settings;
  object(settings);
  // The combined sink accepts both kinds of traits and records in kinds which of them was written.
  OdStaticRxObject<OdGiCombinedRenderSettingsTraitsImpl> sink;
  settings.applyTraits(&sink);
  EXPECT_EQ(sink.data().kinds, OdGiCombinedRenderSettingsTraitsData::kRapidRT);
  EXPECT_EQ(sink.data().rapidRT.renderTarget, 7);
  // The part that was not written keeps its default values.
  EXPECT_TRUE(sink.data().mentalRay == OdGiMentalRayRenderSettingsTraitsValues());
  settings.rapid = false;
  // A second sink is used so that the kind recorded in the first cannot carry over.
  OdStaticRxObject<OdGiCombinedRenderSettingsTraitsImpl> mentalRay;
  settings.applyTraits(&mentalRay);
  EXPECT_EQ(mentalRay.data().kinds, OdGiCombinedRenderSettingsTraitsData::kMentalRay);
  EXPECT_EQ(mentalRay.data().mentalRay.shadowMode, 9);

  auto props = odgsCreateProperties<OdGsRenderSettingsProperties>();
  props->update(&settings, m_view, OdGsProperties::kRenderSettings);
  // The output collects over both display calls. It is empty after the first, so all 64 polygons
  // counted below come from the second.
  RecordingOutput output;
  props->display(*m_view, &output, OdGsProperties::kRenderSettings);
  EXPECT_TRUE(output.flat.empty()) << "no grid unless enabled";
  settings.grid = true;
  // Display works from the captured values, so the changed setting shows only after another
  // update.
  props->update(&settings, m_view, OdGsProperties::kRenderSettings);
  props->display(*m_view, &output, OdGsProperties::kRenderSettings);
  ASSERT_EQ(output.flat.size(), 64u);
  // The first two polygons differ, grey and then dark red, which shows that the grid alternates
  // its colours from the start.
  EXPECT_EQ(output.flat[0][0], rgb(128, 128, 128));
  EXPECT_EQ(output.flat[1][0], rgb(128, 0, 0));
}

TEST_F(ViewPropertiesTest, AViewWithoutAViewportFollowsItsOwnAppearance) {
  // No viewport drawable is attached in this test, and the view has no background or style yet;
  // the update still succeeds.
  EXPECT_TRUE(m_view->updateViewportProperties(3));
  EXPECT_TRUE(m_view->propertiesForType(OdGsProperties::kBackground).isNull());
  EXPECT_EQ(m_view->visualStyleDrawable(), nullptr) << "nothing to report, nothing made";

  OdStaticRxObject<TestBackground> solid;
  m_view->setBackground(object(solid).id);
  // The capture has to come before the display, which paints only what was captured.
  m_view->updateViewportProperties(3);
  RecordingOutput output;
  EXPECT_TRUE(m_view->displayViewportProperties(&output, 3));
  EXPECT_EQ(output.flat.size(), 1u);

  // A style id that opens nothing: the view's own style stands in for it.
  OdGiVisualStyleDataContainerPtr style = OdGiVisualStyleDataContainer::createContainer();
  style->configureForType(2);
  m_view->setVisualStyleObject(*style);
  // The new id is never entered in the context's drawables, so opening it finds nothing.
  m_view->setVisualStyle(m_drawing.newId());
  // The viewport bit goes along with the style bit, since without it an update does nothing.
  m_view->updateViewportProperties(1 | OdGsProperties::kVisualStyle);
  OdGsPropertiesPtr sub = m_view->viewportSubProperty(OdGsProperties::kVisualStyle);
  ASSERT_FALSE(sub.isNull());
  const OdGiVisualStyle* captured = static_cast<OdGsVisualStyleProperties&>(*sub).visualStyle();
  ASSERT_NE(captured, nullptr);
  // Compared by properties, not by address, so the check holds whether the view copies its style
  // or shares it.
  EXPECT_TRUE(captured->samePropertiesAs(*style));
}

// The display step of a device's view: the viewport's background goes under the geometry,
// filled over the whole field, but only outside the 2D render mode; a background the system
// cannot read leaves no background and the view still draws.
TEST_F(ViewPropertiesTest, TheDisplayDrawsTheViewportsBackgroundUnderTheGeometry) {
  OdStaticRxObject<TestBackground> solid, gradient(OdGiDrawable::kGradientBackground);
  object(solid);
  object(gradient);
  OdStaticRxObject<DbObject> notABackground;
  object(notABackground);
  OdStaticRxObject<TestViewport> viewport;
  object(viewport);
  // Starts from the view's current information and changes only the viewport id, so attaching
  // again keeps the other settings.
  OdGsClientViewInfo info = m_view->storedClientViewInfo();
  info.viewportObjectId = viewport.id;
  m_view->attachToDevice(m_device.get(), &info);
  KxTestEntity& line = m_drawing.entity();
  line.color.setColorIndex(1);
  line.draw = [](OdGiWorldDraw& wd) {
    const OdGePoint3d points[] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)};
    wd.worldGeometry().drawPolyline(2, points);
  };
  m_view->add(&line, nullptr);

  struct Case {
    int mode;
    OdDbStub* background;
    const char* first;  // how the first primitive drawn starts
  };
  // The solid background covers the 800 by 400 device exactly. The gradient band is 800 high,
  // twice the field, and about 894.4 wide, the diagonal of 800 by 400. The third case repeats the
  // solid background in mode 0, where it is not drawn. The last two name an object that is no
  // background and an id with no object, so the line is the first thing drawn.
  const Case cases[] = {
      {1, solid.id, "drawPolygon 4 (0,400,0) (800,400,0) (800,0,0) (0,0,0) | color=0xC2FF0000"},
      {1, gradient.id, "drawShell 4 (-47.2136,600,0) (847.214,600,0) (847.214,-200,0)"},
      {0, solid.id, "drawPolyline"},
      {1, notABackground.id, "drawPolyline"},
      {1, m_drawing.newId(), "drawPolyline"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    viewport.backgroundId = c.background;
    m_view->setMode(static_cast<OdGsView::RenderMode>(c.mode));
    // Makes the next update draw again; with the log cleared as well, its front line is the first
    // primitive of this case.
    m_view->invalidate();
    m_log.lines.clear();
    m_device->update();
    ASSERT_FALSE(m_log.lines.empty());
    // rfind with position 0 matches only at the start of the line, so each case needs to give just
    // the beginning of its primitive.
    EXPECT_EQ(m_log.lines.front().rfind(c.first, 0), 0u) << m_log.lines.front();
    // Where no background is drawn, the first and the last line both belong to the geometry.
    EXPECT_EQ(m_log.lines.back().rfind("drawPolyline", 0), 0u) << "the geometry comes last";
    EXPECT_EQ(m_view->renderMode(), c.mode) << "the mode comes back";
  }
}

}  // namespace

namespace {

// A texture compared by value.
class ValueTexture : public OdRxObject {
 public:
  int value = 0;
  // The cast gives null for a null pointer or another class, so a texture never equals a missing
  // one.
  bool isEqualTo(const OdRxObject* other) const override {
    const auto* texture = dynamic_cast<const ValueTexture*>(other);
    return texture && texture->value == value;
  }
};

TEST(ViewPropertiesComparison, ValuesDifferOnlyBeyondTheirTolerances) {
  using Values = OdGiViewportTraitsValues;
  // Each case changes one field of a copy that otherwise equals the base; same says whether the
  // two must still count as equal. A change that counts as equal causes no new capture.
  const struct {
    const char* what;
    std::function<void(Values&)> change;
    bool same;
  } viewportCases[] = {
      {"brightness within 1e-10", [](Values& v) { v.brightness += 5e-11; }, true},
      {"brightness beyond", [](Values& v) { v.brightness += 1e-9; }, false},
      {"lighting direction within", [](Values& v) { v.lightingDirection.x += 5e-11; }, true},
      {"contrast beyond", [](Values& v) { v.contrast -= 1e-6; }, false},
      {"ambient colour", [](Values& v) { v.ambientLightColor = OdCmEntityColor(1, 0, 0); }, false},
      {"lighting type", [](Values& v) { v.defaultLightingType = 2; }, false},
      {"a field not followed", [](Values& v) { v.lightingValue = 0.9; }, true},
      {"exposure instead of plain tone",
       [](Values& v) {
         v.toneOperatorParameters =
             OdRxObjectImpl<OdGiPhotographicExposureParameters>::createObject();
       },
       false},
  };
  for (const auto& c : viewportCases) {
    Values base, changed;
    // Each side gets its own tone operator object, so the cases expected to be equal pass only if
    // the objects are compared by content and not by address.
    base.toneOperatorParameters = OdRxObjectImpl<OdGiToneOperatorParameters>::createObject();
    changed.toneOperatorParameters = OdRxObjectImpl<OdGiToneOperatorParameters>::createObject();
    c.change(changed);
    EXPECT_EQ(OdGsViewportProperties::traitsEqual(base, changed), c.same) << c.what;
  }

  // Declared before the values that point to them, so the textures outlive those references. The
  // first two are separate objects with the same value.
  OdStaticRxObject<ValueTexture> texture, sameTexture, otherTexture;
  otherTexture.value = 1;
  OdGiRenderEnvironmentTraitsValues a, b;
  a.envTexture = &texture;
  b.envTexture = &sameTexture;
  EXPECT_TRUE(OdGsRenderEnvironmentProperties::sameValues(a, b)) << "textures compare by value";
  b.envTexture = &otherTexture;
  EXPECT_FALSE(OdGsRenderEnvironmentProperties::sameValues(a, b));
  b.envTexture.release();
  EXPECT_FALSE(OdGsRenderEnvironmentProperties::sameValues(a, b)) << "a texture removed";
  // The equal texture is put back first, so the small difference in the number is the only one
  // left.
  b.envTexture = &sameTexture;
  b.envDouble2 += 5e-11;
  EXPECT_TRUE(OdGsRenderEnvironmentProperties::sameValues(a, b));

  OdGiCombinedRenderSettingsTraitsData x, y;
  // The two records start out equal, and a difference of 5e-11 is within the tolerance.
  y.shared.modelScale += 5e-11;
  EXPECT_TRUE(OdGsRenderSettingsProperties::sameValues(x, y));
  // The tiny difference in scale remains, so it is the file name alone that makes the records
  // unequal.
  y.mentalRay.exportMIFileName = OdString(u"other");
  EXPECT_FALSE(OdGsRenderSettingsProperties::sameValues(x, y));
}

}  // namespace
